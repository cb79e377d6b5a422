/*
 * Lists the waves that can be replayed and restarts the campaign at the one pressed. Init throws
 * the old rows away and clones one per wave from HighestWave down to 1, handing each its number
 * through Prep; the row keeps that number until ButtonPressed uses it. The row root, the instance
 * and the way the list was opened are static, and Awake has to find the root before Init can build
 * anything.
 */
#include "ui/MenuReplayWave.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include "combat/EnemyPlane.h"
#include "combat/EnemyPlaneMgr.h"
#include "combat/Wave.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/i18n/TextFormat.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Text.h"
#include "foundation/AirplaneSpec.h"
#include "foundation/Extensions.h"
#include "foundation/GameSettings.h"
#include "foundation/GameState.h"
#include "foundation/SaveGame.h"
#include "ui/Localization.h"
#include "ui/MenuGame.h"
#include "ui/MenuPreWave.h"
#include "ui/TermCatalog.h"

using namespace engine;
using e_Menu = Menus::e_Menu;

namespace {

constexpr std::string_view c_ClassNames[] = {"Fighter", "Bomber", "Drone", "UFO", "V2", "Static"};
constexpr std::string_view c_RowFormat = "<b>{0}:</b> {1} {2} (x {3})";

}  // namespace

// --- ReplayWaveButton ---------------------------------------------------------------------------

void ReplayWaveButton::Awake() {
  if (!m_text) {
    Transform* label = GetTransform().Find("text_Title");
    m_text.Reset(label ? label->GetGameObject().GetComponent<Text>() : nullptr);
  }
}

void ReplayWaveButton::Prep(int w) {
  // Set before the label check, so a row without a label still starts its wave.
  m_waveNum = w;
  Text* label = m_text.Get();
  if (!label) return;
  std::string planeName;
  std::string planeClass;
  if (EnemyPlane* info = Wave::GetPlaneInfo(w); info && info->HasSpec()) {
    planeName = info->Spec().Name;
    const auto index = static_cast<std::size_t>(info->Spec().Class);
    if (index < std::size(c_ClassNames))
      planeClass = TermCatalog::Translate("Plane/" + std::string(c_ClassNames[index]));
  }
  Localization::SetFont(*label);
  label->SetText(TextFormat::Format(c_RowFormat, {w, planeName, planeClass, Wave::GetPlaneCount(w)}));
  // Other rows keep the template's colour; no reset is needed because Init prepares fresh copies.
  if (Wave::IsBonusWave(w)) label->SetColor(c_BonusColor);
}

void ReplayWaveButton::ButtonPressed() {
  // The current wave is aborted before the number changes; there may be none, and the shared_ptr
  // keeps it alive through Abort.
  if (std::shared_ptr<Wave> wave = EnemyPlaneMgr::CurrentWave()) wave->Abort();
  EnemyPlaneMgr::WaveNumber(m_waveNum);
  MenuReplayWave::Hide();
  // With AddPowerupEvery at 3 the shop opens from wave 5 on (3 + 1 < 5), while wave 4 goes
  // straight into play.
  if (GameSettings::AddPowerupEvery() + 1 < m_waveNum) {
    MenuPreWave::Show(true);  // its Ready goes on with the game
  } else {
    GameState::State(e_GameState::GameContinuing);
  }
}

void ReplayWaveButton::RegisterType() {
  TypeRegistry::Register<ReplayWaveButton>("ReplayWaveButton")
      .Base<Component>()
      .Field("m_text", &ReplayWaveButton::m_text)
      .Method("ButtonPressed", &ReplayWaveButton::ButtonPressed);
}

// --- MenuReplayWave -----------------------------------------------------------------------------

MenuReplayWave* MenuReplayWave::Instance() { return s_instance.Get(); }

void MenuReplayWave::Show(bool fromResults) {
  s_fromResults = fromResults;
  Menus::ShowMenu(e_Menu::ReplayWave);
}

void MenuReplayWave::Hide() { Menus::HideMenu(e_Menu::ReplayWave); }

// A saved 0 gives 1, 12 gives 12 and 1000 gives 250, so Init has at least one row to build.
int MenuReplayWave::HighestWave() { return std::clamp(SaveGame::WaveNumber(), 1, c_MaxRows); }

void MenuReplayWave::Init() {
  Transform* root = m_waveButtonsRoot.Get();
  if (!root) return;
  Extensions::DestroyChildren(*root);
  const Template* row = m_waveButtonPrefab.Get();
  if (!row) {
    Log::Warning("MenuReplayWave: no row template; the list stays empty");
    return;
  }
  for (int w = HighestWave(); w >= 1; --w) {
    GameObject* copy = row->Instantiate(root);
    if (!copy) continue;
    copy->SetName("Wave_" + std::to_string(w));
    Transform& t = copy->GetTransform();
    t.SetLocalRotation(Quaternion::Identity());
    t.SetLocalScale(Vector3::One());
    if (ReplayWaveButton* button = copy->GetComponent<ReplayWaveButton>()) button->Prep(w);
  }
}

void MenuReplayWave::Back() {
  // The flag set by the last Show picks the way out: Menus::Back after the results, the pause menu
  // otherwise.
  if (s_fromResults) {
    Menus::Back();
    return;
  }
  MenuGame::Show();
}

void MenuReplayWave::Awake() {
  s_instance.Reset(this);
  Transform* root = Extensions::FindRecursive(GetTransform(), "ReplayWaveButtonsRoot");
  m_waveButtonsRoot.Reset(root);
}

void MenuReplayWave::OnDestroy() {
  // Cleared only by its owner: if a newer screen has already woken and taken the slot, destroying
  // the older one must not empty it.
  if (s_instance.Get() == this) s_instance.Reset();
}

void MenuReplayWave::RegisterType() {
  TypeRegistry::Register<MenuReplayWave>("MenuReplayWave")
      .Base<Menu>()
      .Field("m_waveButtonPrefab", &MenuReplayWave::m_waveButtonPrefab);
}
