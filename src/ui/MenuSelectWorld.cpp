#include "ui/MenuSelectWorld.h"

#include <algorithm>
#include <vector>

#include "combat/Practice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "foundation/Extensions.h"
#include "foundation/GUIDebug.h"
#include "foundation/GameState.h"
#include "foundation/World.h"
#include "ui/TermCatalog.h"

using e_Menu = Menus::e_Menu;

void MenuSelectWorld::Show() { Menus::ShowMenu(e_Menu::SelectWorld); }
void MenuSelectWorld::Hide() { Menus::HideMenu(e_Menu::SelectWorld); }
bool MenuSelectWorld::Loading() { return s_loading; }

void MenuSelectWorld::Init() {
  const engine::Template* button = m_buttonPrefab.Get();
  engine::Transform* content = m_contentRoot.Get();
  if (!button || !content) return;
  Practice::LoadPlanePrefabs();
  Extensions::DestroyChildren(*content);

  const std::vector<std::string> models = World::GetPrefabNames(true);
  const std::vector<std::string> names = World::GetWorldNames(true);
  const std::vector<std::string> offered = World::GetWorldNames(false);
  for (std::size_t i = 0; i < names.size() && i < models.size(); ++i) {
    const std::string& name = names[i];
    const std::string model = models[i];
    engine::GameObject* copy = button->Instantiate(content);
    if (!copy) continue;
    copy->SetName(name);
    if (auto* click = copy->GetComponent<engine::Button>()) {
      click->OnClick().AddListener(*this, [this, model] { ButtonClicked(model); });
    }
    Menus::SetButtonText(copy, model == World::s_lastLoaded ? "***" + name + "***" : name, "Text");
    if (std::find(offered.begin(), offered.end(), name) == offered.end()) {
      auto* group = copy->GetComponent<engine::CanvasGroup>();
      if (!group) group = copy->AddComponent<engine::CanvasGroup>();
      group->SetAlpha(0.5f);
      group->SetInteractable(false);
    }
  }

  if (engine::GameObject* back = button->Instantiate(content)) {
    back->SetName("Button_Back");
    Menus::SetButtonText(back, TermCatalog::Translate("SettingsMenu/Back"), "Text");
    if (auto* click = back->GetComponent<engine::Button>()) click->OnClick().AddListener(*this, [this] { Back(); });
  }
}

void MenuSelectWorld::ButtonClicked(const std::string& name) {
  // A second press while the first world is being built would start a second build over it.
  if (s_loading) {
    GUIDebug::Log("SelectWorld: {0} is still loading; {1} ignored", {World::s_lastLoaded, name});
    return;
  }
  // Hosted by the game state, not this screen: closing the list (Back, resume, the HUD switching
  // the screens off) must not stop a world half way through its build.
  GameState* host = GameState::Instance();
  if (!host) return;
  s_loading = true;
  host->StartRoutine(iLoadWorld(name));
}

engine::Routine MenuSelectWorld::iLoadWorld(std::string name) {
  struct Done {
    ~Done() { s_loading = false; }
  } done;
  co_await World::iLoad(name);
  // The player may have left the list while the world was built; then the list stays closed.
  if (Menus::CurrentMenu == e_Menu::SelectWorld) Show();
}

void MenuSelectWorld::RegisterType() {
  engine::TypeRegistry::Register<MenuSelectWorld>("MenuSelectWorld")
      .Base<Menu>()
      .Field("m_buttonPrefab", &MenuSelectWorld::m_buttonPrefab)
      .Field("m_contentRoot", &MenuSelectWorld::m_contentRoot)
      .Method("ButtonClicked", &MenuSelectWorld::ButtonClicked);
}
