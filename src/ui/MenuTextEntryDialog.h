// MenuTextEntryDialog: a question with a text field (screen TextEntryDialog), e.g. the pilot's
// name for the score table. The asking routine awaits GetUserInput, then reads Result (OK or
// Cancel) and InputText. Questions asked while one is open wait their turn; one that another
// screen replaces is cancelled.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "ui/Menus.h"

namespace engine {
class InputField;
class Text;
}  // namespace engine

class MenuTextEntryDialog : public Menu {
 public:
  static MenuTextEntryDialog* Instance();
  // Null while open; OK or Cancel afterwards.
  static inline Menus::e_DialogResult Result = Menus::e_DialogResult::Null;

  static engine::Routine GetUserInput(std::string query);
  static engine::Routine GetUserInput(std::string query, std::string inputString);
  // The field's text without leading and trailing white space. The dialog does not judge it:
  // an empty entry is OK too, and the caller decides.
  static std::string InputText();

  static void Show();
  void OKClicked();
  void CancelClicked();
  static void SetText(const std::string& value);
  // Debug aid: asks and logs the answer.
  static engine::Routine Test(std::string prompt, std::string input);

  // Back cancels.
  void Back() override;
  void Awake() override;
  void OnDestroy() override;
  static void RegisterType();

  engine::Ref<engine::InputField> m_inputField;
  engine::Ref<engine::Text> m_label;

 private:
  static void ClearStatics();
  static inline engine::Ref<MenuTextEntryDialog> s_instance;
};
