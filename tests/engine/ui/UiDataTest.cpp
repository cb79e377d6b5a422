// The toolkit as the game uses it: screens written as data files, controls found by name and
// bound to methods by reflection, labels bound to term keys.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/core/Reflection.h"
#include "engine/core/Template.h"
#include "engine/i18n/LocalizationManager.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Localize.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace {

using engine::Vector2;

// What the bound calls did.
class UiProbe final : public engine::Component {
 public:
  static void RegisterType() {
    engine::TypeRegistry::Register<UiProbe>("UiProbe")
        .Base<engine::Component>()
        .Method("Clicked", &UiProbe::Clicked)
        .Method("SetLevel", &UiProbe::SetLevel)
        .Method("Chosen", &UiProbe::Chosen);
  }
  void Clicked(const std::string& what) { clicks.push_back(what); }
  void SetLevel(float level) { levels.push_back(level); }
  void Chosen(int index) { chosen.push_back(index); }
  std::vector<std::string> clicks;
  std::vector<float> levels;
  std::vector<int> chosen;
};

class UiDataTest : public test::UiTest {
 protected:
  UiDataTest() {
    UiProbe::RegisterType();
    engine::Screen::SetSize(1280, 720);
    auto menu = engine::Resources::Load<engine::Template>("Templates/UiTest/Menu");
    m_root = menu ? menu->Instantiate() : nullptr;
    Step();
  }
  template <typename T>
  T* Find(const char* path) {
    engine::Transform* t = m_root->GetTransform().Find(path);
    return t ? t->GetGameObject().GetComponent<T>() : nullptr;
  }
  engine::GameObject* m_root = nullptr;
};

TEST_F(UiDataTest, AScreenFromDataLaysOutAndCallsWhatItIsBoundTo) {
  ASSERT_NE(m_root, nullptr);
  auto* probe = m_root->GetComponent<UiProbe>();
  ASSERT_NE(probe, nullptr);
  // Scaled from 1920x1080 matching the height: two thirds; the panel is 100 reference units in.
  EXPECT_NEAR(m_root->GetComponent<engine::Canvas>()->ScaleFactor(), 2.0f / 3.0f, 1e-4f);
  auto* button = Find<engine::Button>("Panel/btn_Play");
  ASSERT_NE(button, nullptr);
  const engine::Rect panel = Find<engine::RectTransform>("Panel")->WorldRect();
  EXPECT_NEAR(panel.x, 100.0f * 2.0f / 3.0f, 0.01f);
  const engine::Rect play = button->GetComponent<engine::RectTransform>()->WorldRect();
  EXPECT_NEAR(play.height, 100.0f * 2.0f / 3.0f, 0.01f);
  EXPECT_NEAR(panel.yMax() - play.yMax(), 40.0f * 2.0f / 3.0f, 0.01f);

  Click(play.center());
  EXPECT_EQ(probe->clicks, std::vector<std::string>{"play"});

  // A call written without an argument gets the control's value.
  auto* slider = Find<engine::Slider>("Panel/sld_Sensitivity");
  ASSERT_NE(slider, nullptr);
  EXPECT_FLOAT_EQ(slider->Value(), 1.0f);
  slider->SetValue(2.5f);
  slider->SetValueWithoutNotify(3.0f);
  EXPECT_EQ(probe->levels, std::vector<float>{2.5f});

  auto* toggle = Find<engine::Toggle>("Panel/chk_Music");
  ASSERT_NE(toggle, nullptr);
  engine::GameObject& mark = toggle->GetTransform().Find("Checkmark")->GetGameObject();
  Click(Center(*toggle));
  EXPECT_FALSE(toggle->IsOn());
  EXPECT_FALSE(mark.ActiveSelf());  // SetActive(false), from the toggle's new value

  // Press and release from data: the handler taking an int gets the pointer id.
  const Vector2 fire = Find<engine::RectTransform>("Panel/FireButton")->WorldRect().center();
  Scripted().MoveMouse(fire);
  Scripted().PressMouseButton(0);
  Step();
  Scripted().ReleaseMouseButton(0);
  Step();
  Tap(0, fire);
  EXPECT_EQ(probe->chosen, (std::vector<int>{-1, 0}));
  EXPECT_EQ(probe->clicks, (std::vector<std::string>{"play", "released", "released"}));
  probe->chosen.clear();

  auto* dropdown = Find<engine::Dropdown>("Panel/ddl_InputMode");
  ASSERT_NE(dropdown, nullptr);
  EXPECT_EQ(dropdown->CaptionText()->GetText(), "Gyro");
  dropdown->SetValue(2);
  EXPECT_EQ(probe->chosen, std::vector<int>{2});
}

TEST_F(UiDataTest, LabelsBoundToTermsFollowTheLanguage) {
  ASSERT_NE(m_root, nullptr);
  auto* label = Find<engine::Text>("Panel/btn_Play/Text");
  ASSERT_NE(label, nullptr);
  ASSERT_TRUE(engine::LocalizationManager::SetCurrentLanguageCode("en"));
  EXPECT_EQ(label->GetText(), "Yes");
  ASSERT_TRUE(engine::LocalizationManager::SetCurrentLanguageCode("de"));
  EXPECT_EQ(label->GetText(), "Ja");
  ASSERT_TRUE(engine::LocalizationManager::SetCurrentLanguageCode("ru"));
  EXPECT_EQ(label->GetText(), "Да");
  // Bound to another term from code, it shows that one at once.
  label->GetComponent<engine::Localize>()->SetTerm("Common/Cancel");
  EXPECT_EQ(label->GetText(), "Отмена");
}

}  // namespace
