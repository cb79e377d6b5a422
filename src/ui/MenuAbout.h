// MenuAbout: the about screen (screen About), reached from the main menu — the version (which
// opens the patch notes), the device id, the input modes this machine offers, a hardware line,
// a feedback mail that carries the device's details, and the logo, which opens the makers' web
// site. Links go to the system through engine::Platform, never through a shell.
//
// Filled labels under the screen: "text_Version", "text_GUID", "text_inputs", "text_hardware";
// the patch-notes button is the scene object "Button_PatchNotes".
#pragma once

#include <optional>
#include <string>

#include "ui/Menus.h"

class MenuAbout : public Menu {
 public:
  // Opens the about screen.
  static void Show();
  // Each time the screen opens: the four labels and the patch-notes button.
  void Init() override;
  void LanguageChanged() override { Init(); }

  // The text resource "PatchNotes"; nullopt when the game ships none.
  static std::optional<std::string> PatchNotesText();

  // Handlers, bound in data.
  void OnClicked();
  void VersionClicked();
  void FeedbackClicked();
  void LogoClicked();
  // Opens the feedback mail (FeedbackMailUrl) in the player's mail program.
  static void SendEmail();

  // What the screen and the mail say, as separate pieces so each can be checked on its own.
  // "Version 0.1.0 Beta (Debug)", " Competitive" added in the tournament edition.
  static std::string VersionText();
  // The available input modes by name: "Touch, Mouse".
  static std::string InputModesText();
  // "Hardware: high (16.4 GB, 1280x720)".
  static std::string HardwareText();
  // The device lines the mail starts with, ending in "My Feedback: " for the player to go on.
  static std::string MailBody();
  // "mailto:<FeedbackMailAddress>?subject=Brackwing%20Feedback&body=<the escaped body>".
  static std::string FeedbackMailUrl();
  // The name of a device tier ("low", "medium", "high").
  static std::string QualityName(int quality);

  static void RegisterType();
};
