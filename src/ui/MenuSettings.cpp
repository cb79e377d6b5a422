#include "ui/MenuSettings.h"

#include <cmath>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/storage/PlainStore.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "foundation/BuildInfo.h"
#include "foundation/GUIDebug.h"
#include "foundation/GameSettings.h"
#include "foundation/GameState.h"
#include "foundation/Hardware.h"
#include "foundation/Music.h"
#include "foundation/SaveGame.h"
#include "ui/MenuControls.h"
#include "ui/MenuYesNoDialog.h"
#include "ui/TermCatalog.h"

using e_Menu = Menus::e_Menu;

namespace {

constexpr std::string_view c_Volume = "Volume";
constexpr std::string_view c_VolumeLabel = "Value";
constexpr std::string_view c_Music = "chk_music";
constexpr std::string_view c_Tips = "chk_tips";
constexpr std::string_view c_AimAssist = "ddl_aimAssist";
constexpr std::string_view c_Quality = "ddl_quality";
constexpr std::string_view c_ShowDebug = "btn_ShowDebug";
constexpr std::string_view c_DeleteSaves = "btn_DeleteSaves";
// The sheet's row under the two footer buttons; it goes with them.
constexpr std::string_view c_FooterRow = "Row_Footer";

// A float a slider or the settings file gives back lies up to a few ulps under the percentage
// it was set to (0.53f × 100 is 52.999996); this much is added before cutting.
constexpr double c_PercentTolerance = 1e-4;

// A direct child of the screen, as the table names them; nullptr (logged) when missing.
engine::GameObject* DirectChild(std::string_view name) {
  engine::GameObject* screen = Menus::GetMenuObj(e_Menu::Settings);
  engine::Transform* child = screen ? screen->GetTransform().Find(name) : nullptr;
  if (!child) {
    engine::Log::Error("MenuSettings: no child named " + std::string(name));
    return nullptr;
  }
  return &child->GetGameObject();
}

void SetOptions(std::string_view dropdownName, const std::vector<const char*>& terms) {
  engine::GameObject* obj = Menus::FindObject(e_Menu::Settings, dropdownName);
  auto* dropdown = obj ? obj->GetComponent<engine::Dropdown>() : nullptr;
  if (!dropdown) return;
  std::vector<std::string> options;
  options.reserve(terms.size());
  for (const char* term : terms) options.push_back(TermCatalog::Translate(term));
  dropdown->SetOptions(options);
}

void StoreSettings() {
  if (engine::StorageResult result = GameSettings::SaveSettings(); !result) {
    engine::Log::Error("MenuSettings: the settings could not be stored: " + result.message);
  }
}

}  // namespace

void MenuSettings::ArrangeFooter(bool showDelete, bool showDebug) {
  engine::GameObject* del = DirectChild(c_DeleteSaves);
  engine::GameObject* debug = DirectChild(c_ShowDebug);
  if (!del || !debug) return;
  del->SetActive(showDelete);
  debug->SetActive(showDebug);
  if (engine::GameObject* row = Menus::FindObject(e_Menu::Settings, c_FooterRow))
    row->SetActive(showDelete || showDebug);

  auto* delRect = del->GetComponent<engine::RectTransform>();
  auto* debugRect = debug->GetComponent<engine::RectTransform>();
  if (!delRect || !debugRect) return;
  if (!m_footerKnown) {
    // The layout in data: the two side by side.
    m_footerKnown = true;
    m_deletePos = delRect->AnchoredPosition();
    m_deleteSize = delRect->SizeDelta();
    m_debugPos = debugRect->AnchoredPosition();
    m_debugSize = debugRect->SizeDelta();
  }
  delRect->SetAnchoredPosition(m_deletePos);
  delRect->SetSizeDelta(m_deleteSize);
  debugRect->SetAnchoredPosition(m_debugPos);
  debugRect->SetSizeDelta(m_debugSize);
  if (showDelete == showDebug) return;
  // One button alone takes the whole row rather than leaving half of it empty.
  const float left = m_deletePos.x - m_deleteSize.x * 0.5f;
  const float right = m_debugPos.x + m_debugSize.x * 0.5f;
  engine::RectTransform* alone = showDelete ? delRect : debugRect;
  alone->SetAnchoredPosition(engine::Vector2((left + right) * 0.5f, alone->AnchoredPosition().y));
  alone->SetSizeDelta(engine::Vector2(right - left, alone->SizeDelta().y));
}

void MenuSettings::Show() { Menus::ShowMenu(e_Menu::Settings); }

void MenuSettings::Hide() { Menus::HideMenu(e_Menu::Settings); }

void MenuSettings::Init() {
  // From the pause menu a game is in progress: its save must not vanish under it.
  const e_GameState state = GameState::State();
  ArrangeFooter(state == e_GameState::Loading || state == e_GameState::MainMenu, BuildInfo::Debug());
  // Option index = the enumeration's value (e_AimAssist, Hardware::e_quality).
  SetOptions(c_AimAssist, {"SettingsMenu/AimAssist1", "SettingsMenu/AimAssist2", "SettingsMenu/AimAssist3"});
  SetOptions(c_Quality, {"SettingsMenu/QualityLow", "SettingsMenu/QualityMedium", "SettingsMenu/QualityHigh"});
  Menus::NudgeCanvasOrder();
  SetButtonText();
}

void MenuSettings::Back() { Menus::ShowMenu(GameState::InGame() ? e_Menu::Game : e_Menu::Main); }

void MenuSettings::SetButtonText() {
  GameSettings* settings = GameSettings::Instance();
  if (!settings) return;
  if (BuildInfo::Debug()) {
    if (engine::GameObject* debug = DirectChild(c_ShowDebug)) {
      Menus::SetButtonText(
          debug, TermCatalog::Translate(GUIDebug::DisplayDebug() ? "SettingsMenu/HideDebug" : "SettingsMenu/ShowDebug"),
          "Text");
    }
  }
  Menus::SetCheckboxState(e_Menu::Settings, c_Music, GameSettings::PlayMusic);
  Menus::SetCheckboxState(e_Menu::Settings, c_Tips, GameSettings::s_showTips);
  Menus::SetDropDownValue(e_Menu::Settings, c_AimAssist, settings->m_aimAssist);
  Menus::SetDropDownValue(e_Menu::Settings, c_Quality, static_cast<int>(Hardware::Quality()));

  // A volume that is no number at all would stick the slider there; full volume is what a new
  // player hears.
  const float stored = std::isfinite(settings->m_volume) ? settings->m_volume : 1.0f;
  Menus::SetSliderValue(e_Menu::Settings, c_Volume, stored);
  // The slider tells SetVolume only when its value moves. A stored volume outside 0..1 (a
  // hand-edited file) lands on the slider's end without moving it: store what it shows.
  if (engine::GameObject* volume = DirectChild(c_Volume)) {
    if (auto* slider = volume->GetComponent<engine::Slider>(); slider && slider->Value() != settings->m_volume) {
      GameSettings::SetVolume(slider->Value());
      StoreSettings();
    }
  }
  SetVolumeText();
}

std::string MenuSettings::PercentText(float fraction) {
  if (!std::isfinite(fraction)) return "0";
  const double percent = static_cast<double>(fraction) * 100.0;
  const double whole = std::trunc(percent + (percent < 0.0 ? -c_PercentTolerance : c_PercentTolerance));
  // The label's box holds a few digits; the slider keeps the volume in 0..1 anyway.
  if (whole > 1e6 || whole < -1e6) return whole > 0.0 ? "1000000" : "-1000000";
  const auto value = static_cast<long long>(whole);
  return std::to_string(value == 0 ? 0LL : value);  // never "-0"
}

void MenuSettings::SetVolumeText() {
  const GameSettings* settings = GameSettings::Instance();
  engine::GameObject* volume = DirectChild(c_Volume);
  if (!settings || !volume) return;
  Menus::SetButtonText(volume, PercentText(settings->m_volume), c_VolumeLabel);
}

void MenuSettings::SetVolume(float newVolume) {
  GameSettings::SetVolume(newVolume);
  StoreSettings();
  SetVolumeText();
}

void MenuSettings::ToggleMusic() {
  GameSettings::PlayMusic = !GameSettings::PlayMusic;
  Music::Toggle();
  StoreSettings();
  SetButtonText();
}

void MenuSettings::ToggleTips() {
  GameSettings::s_showTips = !GameSettings::s_showTips;
  StoreSettings();
  SetButtonText();
}

void MenuSettings::SetAimAssist(int idx) {
  GameSettings* settings = GameSettings::Instance();
  if (!settings) return;
  settings->m_aimAssist = idx;
  StoreSettings();
  SetButtonText();
}

void MenuSettings::SetQuality(int quality) {
  engine::Log::Warning("Saving custom Quality setting");
  // Device-local and plain: the tier belongs to this machine, not to the player's settings.
  if (engine::StorageResult result = engine::PlainStore::Instance().SetInt(Hardware::c_QualityKey, quality); !result) {
    engine::Log::Error("MenuSettings: the quality could not be stored: " + result.message);
  }
  SetButtonText();
}

void MenuSettings::ToggleShowDebug() {
  GUIDebug::DisplayDebug(!GUIDebug::DisplayDebug());
  SetButtonText();
}

void MenuSettings::DeleteSaves() {
  if (Menus* menus = Menus::Instance()) menus->StartRoutine(iDeleteSaves());
}

engine::Routine MenuSettings::iDeleteSaves() {
  // Yes cannot be undone: Return pressed by habit must keep the saves.
  co_await MenuYesNoDialog::QueryUserFocusNo(TermCatalog::Translate("SettingsMenu/ConfirmReset"));
  if (MenuYesNoDialog::Result == Menus::e_DialogResult::Yes) {
    // SaveGame deletes the current mode's file; the campaign file keeps the war bonds alone.
    GameSettings::GameMode = e_GameMode::Campaign;
    SaveGame::Delete();
    GameSettings::GameMode = e_GameMode::Arcade;
    SaveGame::Delete();
  }
  Show();
}

void MenuSettings::ChangeControls() { MenuControls::Show(); }

void MenuSettings::RegisterType() {
  engine::TypeRegistry::Register<MenuSettings>("MenuSettings")
      .Base<Menu>()
      .Method("SetVolume", &MenuSettings::SetVolume)
      .Method("ToggleMusic", &MenuSettings::ToggleMusic)
      .Method("ToggleTips", &MenuSettings::ToggleTips)
      .Method("SetAimAssist", &MenuSettings::SetAimAssist)
      .Method("SetQuality", &MenuSettings::SetQuality)
      .Method("ToggleShowDebug", &MenuSettings::ToggleShowDebug)
      .Method("DeleteSaves", &MenuSettings::DeleteSaves)
      .Method("ChangeControls", &MenuSettings::ChangeControls);
}
