// The screens and overlay pieces the game state and its flows drive, built in code in the current
// scene: the screen manager on "Canvas_UI" with bare main, pause and results screens, the cover
// art (cleared, as a world load leaves it), the HUD panel with its wave label, and the HUD
// message. A recorder writes down, in the order they happen, what became visible and every call
// that still goes to a stand-in, under the names of the calls that caused them:
//   "MenuMain.Show" … a screen opened (Menus::OnMenuShown), by the class that opens it;
//   "CovertArt.Show"                   the cover began to fade in;
//   "HUDMessage.Show(<text>)"          the HUD message came up with <text>;
//   "HUD.HideWave"                     the wave label began to fade out.
// Build it before the GameState, so its launch finds the main menu.
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/StandIns.h"
#include "ui/CovertArt.h"
#include "ui/HUD.h"
#include "ui/HUDMessage.h"
#include "ui/MenuCompetitiveResults.h"
#include "ui/MenuGame.h"
#include "ui/MenuGameResults.h"
#include "ui/MenuMain.h"
#include "ui/MenuWaveResults.h"
#include "ui/Menus.h"

namespace test {

class FlowScreens {
 public:
  using e_Menu = Menus::e_Menu;

  FlowScreens() {
    engine::GameObject* canvas = engine::GameObject::Create("Canvas_UI");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    AddScreen<MenuMain>(*canvas, e_Menu::Main);
    AddScreen<MenuGame>(*canvas, e_Menu::Game);
    AddScreen<MenuWaveResults>(*canvas, e_Menu::WaveResults);
    AddScreen<MenuGameResults>(*canvas, e_Menu::GameResults);
    AddScreen<MenuCompetitiveResults>(*canvas, e_Menu::CompetitiveResults);
    m_menus = canvas->AddComponent<Menus>();
    m_menus->BuildScreenTable();
    Menus::OnMenuShown.Subscribe(*m_menus, [this](e_Menu menu) { Shown(menu); });

    engine::GameObject* cover = engine::GameObject::Create("CovertArt");
    cover->AddComponent<engine::RectTransform>();
    cover->AddComponent<engine::Canvas>();
    cover->AddComponent<engine::CanvasGroup>();
    cover->AddComponent<CovertArt>();

    engine::GameObject* hud = engine::GameObject::Create("Panel_HUD");
    hud->AddComponent<engine::RectTransform>();
    hud->AddComponent<engine::CanvasGroup>();
    engine::GameObject* scoreAndWave = Child(*hud, "ScoreAndWave");
    scoreAndWave->AddComponent<engine::CanvasGroup>();
    Child(*scoreAndWave, "ScoreText")->AddComponent<engine::Text>();
    engine::GameObject* wave = Child(*scoreAndWave, "WaveText");
    wave->AddComponent<engine::Text>();
    m_waveGroup = wave->AddComponent<engine::CanvasGroup>();
    Child(*hud, "MenuButton")->AddComponent<engine::CanvasGroup>();
    hud->AddComponent<HUD>();

    engine::GameObject* message = engine::GameObject::Create("HUDMessage");
    message->AddComponent<engine::RectTransform>();
    m_messageText = Child(*message, "MessageText")->AddComponent<engine::Text>();
    message->AddComponent<HUDMessage>();

    canvas->AddComponent<Watcher>()->screens = this;
    StandIns::Listen([this](std::string_view call) {
      Observe();
      m_events.emplace_back(call);
    });
    Reset();
  }
  ~FlowScreens() { StandIns::Listen(nullptr); }
  FlowScreens(const FlowScreens&) = delete;
  FlowScreens& operator=(const FlowScreens&) = delete;

  // Forgets what was recorded (and the stand-in calls), clears the cover as a loaded world
  // leaves it and shows the wave label, so each effect can be seen again.
  void Reset() {
    Observe();
    m_events.clear();
    m_coverFade = -1;
    StandIns::Clear();
    if (engine::CanvasGroup* group = CovertArt::CanvasGroup()) group->SetAlpha(0.0f);
    if (engine::Canvas* canvas = CovertArt::Canvas()) canvas->SetEnabled(false);
    m_coverWasOn = false;
    m_waveGroup->SetAlpha(1.0f);
    m_waveAlpha = 1.0f;
  }

  // What was recorded, in order.
  std::vector<std::string> Events() {
    Observe();
    std::vector<std::string> events;
    for (const std::string& event : m_events) {
      if (event != c_CoverFading) events.push_back(event);
    }
    return events;
  }
  // Only the recorded events named in `watched`, in order.
  std::vector<std::string> Events(const std::vector<std::string>& watched) {
    std::vector<std::string> events;
    for (const std::string& event : Events()) {
      if (std::find(watched.begin(), watched.end(), event) != watched.end()) events.push_back(event);
    }
    return events;
  }
  int Count(std::string_view event) {
    const std::vector<std::string> events = Events();
    return static_cast<int>(std::count(events.begin(), events.end(), event));
  }

  // Closes an open screen as its player would.
  static void Close(e_Menu menu) {
    if (Menu* screen = Menus::GetMenu(menu)) screen->Close();
  }

  engine::CanvasGroup* WaveGroup() const { return m_waveGroup; }

 private:
  static constexpr const char* c_CoverFading = "(the cover began to fade)";

  // Looks once more after every frame, for what changed without any call to hook.
  class Watcher : public engine::Component {
   public:
    void LateUpdate() override {
      if (screens) screens->Observe();
    }
    FlowScreens* screens = nullptr;
  };

  template <typename T>
  static void AddScreen(engine::GameObject& canvas, e_Menu type) {
    engine::GameObject* obj = Child(canvas, "Menu_" + Menus::MenuName(type));
    obj->AddComponent<engine::CanvasGroup>();
    obj->AddComponent<T>()->m_type = type;
  }
  static engine::GameObject* Child(engine::GameObject& parent, const std::string& name) {
    engine::GameObject* obj = engine::GameObject::Create(name, &parent.GetTransform());
    obj->AddComponent<engine::RectTransform>();
    return obj;
  }

  void Shown(e_Menu menu) {
    static const std::map<e_Menu, std::string> c_Classes = {
        {e_Menu::Main, "MenuMain"},
        {e_Menu::Game, "MenuGame"},
        {e_Menu::WaveResults, "MenuWaveResults"},
        {e_Menu::GameResults, "MenuGameResults"},
        {e_Menu::CompetitiveResults, "MenuCompetitiveResults"}};
    Observe();
    auto name = c_Classes.find(menu);
    m_events.push_back((name != c_Classes.end() ? name->second : Menus::MenuName(menu)) + ".Show");
  }

  // A fade of the cover switches its canvas on at once and moves its alpha from the next frame:
  // the switch marks the place, the alpha says whether it was a fade in.
  void Observe() {
    engine::Canvas* cover = CovertArt::Canvas();
    engine::CanvasGroup* coverGroup = CovertArt::CanvasGroup();
    const bool coverOn = cover && cover->Enabled();
    if (coverOn && !m_coverWasOn) {
      m_coverFade = static_cast<int>(m_events.size());
      m_coverStart = coverGroup ? coverGroup->Alpha() : 0.0f;
      m_events.emplace_back(c_CoverFading);
    }
    m_coverWasOn = coverOn;
    if (m_coverFade >= 0 && coverGroup && coverGroup->Alpha() > m_coverStart) {
      m_events[static_cast<std::size_t>(m_coverFade)] = "CovertArt.Show";
      m_coverFade = -1;
    }
    if (!coverOn) m_coverFade = -1;

    if (m_messageText->GetGameObject().ActiveSelf() && !m_messageText->GetText().empty()) {
      m_events.push_back("HUDMessage.Show(" + m_messageText->GetText() + ")");
      m_messageText->SetText("");
    }

    const float waveAlpha = m_waveGroup->Alpha();
    if (m_waveAlpha >= 1.0f && waveAlpha < 1.0f) m_events.emplace_back("HUD.HideWave");
    m_waveAlpha = waveAlpha;
  }

  Menus* m_menus = nullptr;
  engine::CanvasGroup* m_waveGroup = nullptr;
  engine::Text* m_messageText = nullptr;
  std::vector<std::string> m_events;
  bool m_coverWasOn = false;
  int m_coverFade = -1;
  float m_coverStart = 0.0f;
  float m_waveAlpha = 1.0f;
};

}  // namespace test
