/*
 * Fills the practice plane list with one check row per aircraft spec and turns each switch of a
 * row into an edit of the stored skip list. Init empties the content root, builds the rows anew
 * and closes them with a Back button. Each row carries its position in the spec list, and
 * PlaneChecked turns that number back into a prefab name through a second list, so both lists must
 * keep the same order.
 */
#include "ui/MenuSelectPlanes.h"

#include <algorithm>
#include <string>
#include <vector>

#include "combat/Practice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/storage/PlainStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "foundation/AirplaneSpec.h"
#include "foundation/Extensions.h"
#include "foundation/GUIDebug.h"
#include "foundation/GameSettings.h"
#include "ui/ExtensionsUI.h"
#include "ui/MultiToggle.h"
#include "ui/TermCatalog.h"

using e_Menu = Menus::e_Menu;

namespace {

bool Contains(const std::vector<std::string>& list, const std::string& name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

// A row that reads as present but cannot be used.
void Grey(engine::GameObject& row) {
  // A group the row already carries is reused; one is added only when none is found.
  auto* group = row.GetComponent<engine::CanvasGroup>();
  if (!group) group = row.AddComponent<engine::CanvasGroup>();
  group->SetAlpha(0.5f);
  group->SetInteractable(false);
}

}  // namespace

void MenuSelectPlanes::Show() { Menus::ShowMenu(e_Menu::SelectPlanes); }
void MenuSelectPlanes::Hide() { Menus::HideMenu(e_Menu::SelectPlanes); }

void MenuSelectPlanes::Init() {
  const engine::Template* row = m_checkButtonPrefab.Get();
  engine::Transform* content = m_contentRoot.Get();
  // Leaves before anything is destroyed, so with a reference missing the content keeps whatever it
  // held.
  if (!row || !content) return;
  // Only the list: the tip timer and the launch handler of the running game are left alone.
  Practice::LoadPlanePrefabs();
  // The Back button sits under the same root as the rows, so everything goes; otherwise each
  // opening would add a second set below the first.
  Extensions::DestroyChildren(*content);

  const std::vector<std::string> included = GameSettings::PracticeModePlanes();
  const std::vector<std::string> available = Practice::AvailablePrefabNames();
  GUIDebug::Log("includePlanes count: {0}", {static_cast<int>(included.size())});

  const std::vector<AirplaneSpec> specs = Practice::AllPlaneSpecs();
  for (std::size_t i = 0; i < specs.size(); ++i) {
    const AirplaneSpec& spec = specs[i];
    engine::GameObject* copy = row->Instantiate(content);
    // A row that could not be made is passed over without shifting the others: the index below
    // comes from the spec's position, not from a count of rows.
    if (!copy) continue;
    copy->SetName(spec.Name.empty() ? spec.PrefabName : spec.Name);
    if (auto* toggle = copy->GetComponent<MultiToggle>()) {
      // Matched by PrefabName even where the row shows Name, since PlaneChecked stores prefab
      // names as well.
      ExtensionsUI::SetValue(*toggle, Contains(included, spec.PrefabName));
      toggle->index = static_cast<int>(i);
      toggle->onIndexedValueChanged.Subscribe(*this, [this](int idx, bool state) { PlaneChecked(idx, state); });
      if (!Contains(available, spec.PrefabName)) ExtensionsUI::SetValue(*toggle, false);
    }
    Menus::SetButtonText(copy, spec.Name.empty() ? spec.PrefabName : spec.Name, "Text");
    if (!Contains(available, spec.PrefabName)) Grey(*copy);
  }

  if (const engine::Template* button = m_buttonPrefab.Get()) {
    if (engine::GameObject* back = button->Instantiate(content)) {
      back->SetName("Button_Back");
      Menus::SetButtonText(back, TermCatalog::Translate("SettingsMenu/Back"), "Text");
      if (auto* click = back->GetComponent<engine::Button>()) click->OnClick().AddListener(*this, [this] { Back(); });
    }
  }
}

void MenuSelectPlanes::PlaneChecked(int idx, bool state) {
  const std::vector<std::string> names = Practice::AllPrefabNames();
  // The names are fetched again on each change, so the index is checked against the list as it is
  // now.
  if (idx < 0 || idx >= static_cast<int>(names.size())) return;
  const std::string& name = names[static_cast<std::size_t>(idx)];
  GameSettings* settings = GameSettings::Instance();
  if (!settings) return;
  std::vector<std::string>& skip = settings->m_practiceSkipPlanes;
  // The list holds what is switched off, so on removes and off adds. With {A} stored, switching B
  // off gives {A, B}, a repeated off changes nothing, and switching B on gives {A} again.
  if (state) {
    std::erase(skip, name);
  } else if (!Contains(skip, name)) {
    skip.push_back(name);
  }
  // skip refers to the settings' own list, so the running game has the change already; this writes
  // the whole list out.
  engine::PlainStore::Instance().SetStringList("PracticeSkipPlanes", skip);
}

void MenuSelectPlanes::RegisterType() {
  engine::TypeRegistry::Register<MenuSelectPlanes>("MenuSelectPlanes")
      .Base<Menu>()
      .Field("m_checkButtonPrefab", &MenuSelectPlanes::m_checkButtonPrefab)
      .Field("m_buttonPrefab", &MenuSelectPlanes::m_buttonPrefab)
      .Field("m_contentRoot", &MenuSelectPlanes::m_contentRoot);
}
