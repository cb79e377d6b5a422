// MenuInfoDialog: the information box (screen InfoDialog). Its routine ends as soon as the box
// is no longer the open screen (its OK button, or any other screen opening); it has no answer.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "ui/Menus.h"

class MenuInfoDialog : public Menu {
 public:
  static MenuInfoDialog* Instance();

  // iShowInfo(info, true) on the screen manager, waited for.
  static engine::Routine iShowInfo(std::string info);
  static engine::Routine iShowInfo(std::string info, bool allowClose);
  // Starts iShowInfo on the screen manager without waiting.
  static void ShowInfo(const std::string& info, bool allowClose);

  static void Show();
  void OKClicked();
  // Shows or hides the OK button.
  static void AllowClose(bool allow);
  static void SetText(const std::string& value);
  // Test handlers for the layout.
  void TestLongText();
  void TestShortText();

  // Back closes the box only when it may be closed.
  void Back() override;
  void OnDestroy() override;
  static void RegisterType();

  engine::Ref<engine::GameObject> m_OKButton;

 private:
  static void ClearStatics();
  static inline engine::Ref<MenuInfoDialog> instance;
  static inline bool s_allowClose = true;
};
