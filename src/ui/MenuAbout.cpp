/*
 * Gathers facts about the build, the device and the settings into short texts, and uses them
 * twice: Init writes them to the screen's labels, and MailBody lists them for the feedback mail.
 * Each text is built afresh on every call and nothing is cached, so running Init again after a
 * language change is enough to refresh the screen. The mail goes from MailBody through
 * FeedbackMailUrl, which escapes it, to SendEmail, which hands the address to the system.
 */
#include "ui/MenuAbout.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/Screen.h"
#include "engine/core/TextAsset.h"
#include "engine/platform/Config.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/NumberFormat.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Url.h"
#include "foundation/BuildInfo.h"
#include "foundation/GameSettings.h"
#include "foundation/Hardware.h"
#include "input/InputMode.h"
#include "online/Device.h"
#include "ui/AboutPictures.h"
#include "ui/Notifications.h"
#include "ui/TermCatalog.h"

using e_Menu = Menus::e_Menu;

namespace {

constexpr const char* c_FeedbackAddressSetting = "FeedbackMailAddress";
constexpr const char* c_WebSiteSetting = "WebSiteLink";

// An enumeration value by its registered name, or its number when it has none.
template <typename E>
std::string NameOf(E value) {
  // Both steps can fail, an enumeration that was never registered and a value without a name;
  // either way the number is written.
  const engine::EnumInfo* info = engine::TypeRegistry::FindEnum<E>();
  const std::string* name = info ? info->NameOf(static_cast<int>(value)) : nullptr;
  return name ? *name : std::to_string(static_cast<int>(value));
}

// The search resumes behind the inserted text, so a replacement that contains `from` is not
// replaced again. `from` must not be empty: it would match at every position and the loop would
// not end.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

}  // namespace

void MenuAbout::Show() { Menus::ShowMenu(e_Menu::About); }

std::optional<std::string> MenuAbout::PatchNotesText() {
  auto notes = engine::Resources::Load<engine::TextAsset>(Notifications::c_PatchNotesPath);
  // A missing asset gives nullopt, while an asset that is present but empty gives an empty string.
  if (!notes) return std::nullopt;
  return notes->Text();
}

std::string MenuAbout::VersionText() {
  // Only the word from the catalog is translated; the version string and the suffix below read the
  // same in every language.
  std::string text = TermCatalog::Translate("About/Version") + " " + BuildInfo::VersionString();
  if (BuildInfo::VazuvaSKU()) text += " Competitive";
  return text;
}

std::string MenuAbout::InputModesText() {
  std::string text;
  for (e_inputMode mode : InputMode::AvailableInputModes(false)) {
    // The separator goes before every mode but the first, so one mode has no comma and no modes
    // give an empty text.
    if (!text.empty()) text += ", ";
    text += NameOf(mode);
  }
  return text;
}

std::string MenuAbout::QualityName(int quality) {
  switch (static_cast<Hardware::e_quality>(quality)) {
    case Hardware::e_quality::low:
      return "low";
    case Hardware::e_quality::medium:
      return "medium";
    case Hardware::e_quality::high:
      return "high";
  }
  // A value outside the three tiers is shown as its number instead of being dropped.
  return std::to_string(quality);
}

std::string MenuAbout::HardwareText() {
  const int memoryMB = Hardware::Device().systemMemoryMB;
  // Divides by 1000, not 1024, and keeps one decimal: 16384 MB becomes 16.384 and shows as "16.4".
  // If formatting fails, "0.0" stands in.
  const std::string gigabytes =
      engine::NumberFormat::Format(static_cast<double>(memoryMB) / 1000.0, "N1").value_or("0.0");
  return "Hardware: " + QualityName(static_cast<int>(Hardware::Quality())) + " (" + gigabytes + " GB, " +
         std::to_string(engine::Screen::Width()) + "x" + std::to_string(engine::Screen::Height()) + ")";
}

void MenuAbout::Init() {
  Menus::SetText(e_Menu::About, VersionText(), "text_Version");
  // The search must include inactive objects: an earlier Init may have switched the button off,
  // and a search of active ones alone could never switch it on again.
  if (engine::GameObject* notes = engine::GameObject::FindIncludingInactive("Button_PatchNotes")) {
    notes->SetActive(Notifications::HasPatchNotes());
  }
  Menus::SetText(e_Menu::About, "Device ID:\n" + Device::GUID(), "text_GUID");
  Menus::SetText(e_Menu::About, "Input Modes: " + InputModesText(), "text_inputs");
  Menus::SetText(e_Menu::About, HardwareText(), "text_hardware");
}

std::string MenuAbout::MailBody() {
  const Hardware::DeviceFacts device = Hardware::Device();
  const GameSettings* settings = GameSettings::Instance();
  // Without a GameSettings instance the mail is still written, with Touch, Both and Bottom as the
  // reported values.
  const e_inputMode mode = settings ? settings->m_inputMode : e_inputMode::Touch;
  const HUD::e_FireButtons fire = settings ? settings->m_fireButtons : HUD::e_FireButtons::Both;
  const HUD::e_PowerupButtonPosition powerups =
      settings ? settings->m_powerupButtonPos : HUD::e_PowerupButtonPosition::Bottom;
  // The text is plain here, with real line breaks and blanks; FeedbackMailUrl escapes it as a
  // whole, so escaping a piece here would escape it twice.
  std::string body = "My device:";
  body += "\nGame Version: " + BuildInfo::VersionString();
  body += "\nPlatform: " + device.platform;
  body += "\nOS Version: " + engine::DeviceInfo::OperatingSystem();
  body += "\nDevice: " + device.model;
  body += "\nDevice ID: " + Device::GUID();
  body += "\nResolution: " + std::to_string(engine::Screen::Width()) + " x " + std::to_string(engine::Screen::Height());
  body += "\nMemory: " + std::to_string(device.systemMemoryMB) + " MB";
  body += "\nQuality: " + QualityName(static_cast<int>(Hardware::Quality()));
  body += "\nInput Modes: " + InputModesText();
  body += "\nActive mode: " + NameOf(mode);
  body += "\nFire Buttons: " + NameOf(fire) + "  Powerup Buttons: " + NameOf(powerups);
  // This is the system's language, which can differ from the one picked in the game.
  body += "\nLanguage: " + engine::DeviceInfo::SystemLanguageName();
  body += "\n\nMy Feedback: ";
  return body;
}

std::string MenuAbout::FeedbackMailUrl() {
  // Mail programs read "+" in a mailto body literally, so blanks go as "%20" (the escape writes
  // them so already; a "+" would only come from a form-style escape).
  const std::string body = ReplaceAll(engine::Url::Escape(MailBody()), "+", "%20");
  // The subject does not pass through Escape; only its blanks are replaced, so "A B Feedback"
  // becomes "A%20B%20Feedback".
  const std::string subject = ReplaceAll(engine::DeviceInfo::ProductName() + " Feedback", " ", "%20");
  return "mailto:" + engine::Config::Get(c_FeedbackAddressSetting) + "?subject=" + subject + "&body=" + body;
}

void MenuAbout::SendEmail() {
  // Tested before the link is built, since without an address the mail would open with no
  // recipient. This case and a refused link are reported in the log alone.
  if (engine::Config::Get(c_FeedbackAddressSetting, "").empty()) {
    engine::Log::Warning("MenuAbout: no feedback address is set, so no mail is opened");
    return;
  }
  if (!engine::Platform::OpenUrl(FeedbackMailUrl())) engine::Log::Warning("MenuAbout: the feedback mail was refused");
}

void MenuAbout::OnClicked() { Menus::Back(); }

void MenuAbout::VersionClicked() { Notifications::ShowPatchNotes(e_Menu::About); }

void MenuAbout::FeedbackClicked() { SendEmail(); }

void MenuAbout::LogoClicked() {
  if (!engine::Platform::OpenUrl(engine::Config::Get(c_WebSiteSetting))) {
    engine::Log::Warning("MenuAbout: the web-site link was refused");
  }
}

void MenuAbout::RegisterType() {
  // Data binds the handlers by these strings, so a renamed method must keep its string or its
  // button loses the handler.
  engine::TypeRegistry::Register<MenuAbout>("MenuAbout")
      .Base<Menu>()
      .Method("OnClicked", &MenuAbout::OnClicked)
      .Method("VersionClicked", &MenuAbout::VersionClicked)
      .Method("FeedbackClicked", &MenuAbout::FeedbackClicked)
      .Method("LogoClicked", &MenuAbout::LogoClicked);
  if (engine::Engine::HasCurrent()) AboutPictures::Register(engine::Engine::Current().GetResources());
}
