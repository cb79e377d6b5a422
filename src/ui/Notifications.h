// Notifications: the notice screen (screen Notification) — a title over a text that scrolls when
// it is long: the general help, the help of one game mode and the patch notes. Closing it opens
// the screen the caller chose.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "foundation/GameSettings.h"
#include "ui/Menus.h"

namespace engine {
class Text;
}

class Notifications : public Menu {
 public:
  class Notice {
   public:
    bool localized = false;  // unused
    int guid = 0;            // unused
    bool patchNote = false;
    std::string title;
    std::string text;
    // False keeps the body in its authored font whatever the language.
    bool localize = true;
  };

  static Notifications* Instance();
  // Set when the notice is closed; the notice routine waits for it.
  static inline bool finished = false;
  // The screen closing opens (none: nothing opens).
  static inline Menus::e_Menu m_nextMenu = Menus::e_Menu::none;

  // The general help; from the pause menu it returns there, from anywhere else to Main.
  static void ShowHelp(bool modeSpecific);
  // The help of one mode; closing returns to Play.
  static void ShowGameModeHelp(e_GameMode mode);
  static void ShowNotification(const Notice* notice, Menus::e_Menu nextMenu);
  static engine::Routine iShowNotification(Notice notice, Menus::e_Menu nextMenu);
  static void ShowPatchNotes(Menus::e_Menu nextMenu);
  static engine::Routine iShowPatchNotes(Menus::e_Menu nextMenu);
  static engine::Routine iShowPatchNotesNewVersion(bool force, Menus::e_Menu nextMenu);
  // Whether the text resource "PatchNotes" exists (the about screen hides its button without).
  static bool HasPatchNotes();
  static constexpr const char* c_PatchNotesPath = "Data/PatchNotes";

  // The close button.
  void CloseNotification();
  void Back() override { CloseNotification(); }

  void Awake() override;
  void OnDestroy() override;
  static void RegisterType();

  engine::Ref<engine::Text> m_titleText;
  engine::Ref<engine::Text> m_bodyText;
  // The lowest the text's part of the sheet goes (canvas units), for a one-line help.
  static constexpr float c_MinBodyHeight = 90.0f;
  // What the tallest sheet leaves clear above and below it (canvas units).
  static constexpr float c_SheetMargin = 40.0f;

 private:
  void FindLabels();
  // The sheet grows with its text, up to the screen's height less a margin; only beyond that
  // the text scrolls.
  void FitSheetToText();
  static void ClearStatics();
  static inline engine::Ref<Notifications> s_instance;
  float m_sheetHeight = 0.0f;  // the sheet's authored height, taken at the first fit
};
