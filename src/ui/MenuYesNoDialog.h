// MenuYesNoDialog: the yes/no question (screen YesNoDialog). The asking routine awaits
// QueryUser and then reads Result; nothing comes back through the routine itself.
//
//   co_await MenuYesNoDialog::QueryUser(TermCatalog::Translate("MainMenu/QuitConfirm"));
//   if (MenuYesNoDialog::Result == Menus::e_DialogResult::Yes) ...
//
// Questions asked while one is open wait their turn, each caller reading its own answer; a
// question that another screen replaces is answered No.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "ui/Menus.h"

namespace engine {
class Text;
}

class MenuYesNoDialog : public Menu {
 public:
  static MenuYesNoDialog* Instance();
  // Null while a question is open; Yes or No afterwards, until the next question.
  static inline Menus::e_DialogResult Result = Menus::e_DialogResult::Null;

  // Asks with the labels "Common/Yes" and "Common/No". The focus starts on Yes.
  static engine::Routine QueryUser(std::string query);
  static engine::Routine QueryUser(std::string query, std::string yesText, std::string noText);
  // For a question whose Yes cannot be undone (quitting, deleting a save): the focus starts on
  // No, so Return or Space pressed without looking keeps things as they are.
  static engine::Routine QueryUserFocusNo(std::string query);

  static void Show();
  static void Hide();
  void YesClicked();
  void NoClicked();
  // The question, with the text fit a moment later.
  static void SetText(const std::string& value);

  // Back answers "no".
  void Back() override;
  void Awake() override;
  void OnDestroy() override;
  static void RegisterType();

  engine::Ref<engine::Text> m_label;

 private:
  static engine::Routine Ask(std::string query, std::string yesText, std::string noText, bool focusNo);
  static void ClearStatics();
  static inline engine::Ref<MenuYesNoDialog> s_instance;
};
