/*
 * Runs a text question as a routine: it waits for its turn, fills the prompt and the field, opens
 * the screen and then looks at Result once a frame until an answer stands. The buttons and Back
 * only set Result and close; the waiting routine notices. Result and the field are shared by all
 * questions, so a caller must read them as soon as its await returns, before the next question
 * overwrites them.
 */
#include "ui/MenuTextEntryDialog.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "foundation/Extensions.h"
#include "foundation/GUIDebug.h"
#include "ui/DialogTextFit.h"
#include "ui/DialogTurns.h"

using e_DialogResult = Menus::e_DialogResult;

namespace {

DialogTurns s_turns;
bool s_clearRegistered = false;

engine::Text* PromptLabel(MenuTextEntryDialog& dialog) {
  // Found once by the child name "Text" and then kept; a failed search stores null, so the next
  // call searches again.
  if (engine::Text* label = dialog.m_label.Get()) return label;
  engine::Transform* child = Extensions::FindRecursive(dialog.GetTransform(), "Text");
  engine::Text* label = child ? child->GetGameObject().GetComponent<engine::Text>() : nullptr;
  dialog.m_label.Reset(label);
  return label;
}

engine::InputField* Field() {
  MenuTextEntryDialog* dialog = MenuTextEntryDialog::Instance();
  if (!dialog) return nullptr;
  if (!dialog->m_inputField) dialog->m_inputField.Reset(dialog->GetComponentInChildren<engine::InputField>(true));
  return dialog->m_inputField.Get();
}

// Only ASCII white space counts. Bytes from 0x80 up never match, so trimming cannot cut into a
// UTF-8 character.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

const char* ResultName(e_DialogResult result) {
  switch (result) {
    case e_DialogResult::Null: return "Null";
    case e_DialogResult::Yes: return "Yes";
    case e_DialogResult::No: return "No";
    case e_DialogResult::OK: return "OK";
    case e_DialogResult::Cancel: return "Cancel";
  }
  return "Null";
}

}  // namespace

MenuTextEntryDialog* MenuTextEntryDialog::Instance() {
  if (MenuTextEntryDialog* cached = s_instance.Get()) return cached;
  MenuTextEntryDialog* found = engine::GameObject::FindObjectOfType<MenuTextEntryDialog>(true);
  s_instance.Reset(found);
  return found;
}

// The empty second text also wipes what an earlier question left in the field.
engine::Routine MenuTextEntryDialog::GetUserInput(std::string query) { co_await GetUserInput(std::move(query), {}); }

// Both strings are taken by value because the routine may be suspended before it uses them;
// references could outlive the caller's strings.
engine::Routine MenuTextEntryDialog::GetUserInput(std::string query, std::string inputString) {
  DialogTurns::Ticket turn(s_turns);
  co_await engine::WaitUntil([&turn] { return turn.IsServed(); });
  SetText(query);
  if (engine::InputField* field = Field()) field->SetText(inputString);
  // Reset only once the turn has come, or a waiting question would wipe the answer of the open
  // one. It must also precede the loop, which would end at once on an old OK.
  Result = e_DialogResult::Null;
  Menus::ShowMenu(Menus::e_Menu::TextEntryDialog);
  if (!Menus::GetMenuObj(Menus::e_Menu::TextEntryDialog)) {
    Result = e_DialogResult::Cancel;
    co_return;
  }
  // A question that another screen has replaced can no longer be answered: it is
  // cancelled, so its caller goes on and the questions waiting behind it get their turn.
  while (Result == e_DialogResult::Null) {
    // Reached only while Result is Null, so a screen closed by a button, which sets Result first,
    // is not taken for a replaced one.
    if (!Menus::IsShowing(Menus::e_Menu::TextEntryDialog)) {
      Result = e_DialogResult::Cancel;
      break;
    }
    co_await engine::NextFrame();
  }
  // The ticket lives until the routine ends, so the turn is held through this frame too.
  co_await engine::NextFrame();
}

std::string MenuTextEntryDialog::InputText() {
  engine::InputField* field = Field();
  if (!field) return {};
  const std::string& text = field->GetText();
  // Keeps the half-open range [begin, end). "  Ann B " has 8 characters: begin stops at 2, end at
  // 7, and substr(2, 5) gives "Ann B". For nothing but blanks begin meets end and the result is
  // empty.
  std::size_t begin = 0, end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

void MenuTextEntryDialog::Show() { Menus::ShowMenu(Menus::e_Menu::TextEntryDialog); }

void MenuTextEntryDialog::OKClicked() {
  // Set before Close: the other way round, the waiting routine could find the screen gone with no
  // answer and cancel.
  Result = e_DialogResult::OK;
  Close();
}

void MenuTextEntryDialog::CancelClicked() {
  Result = e_DialogResult::Cancel;
  Close();
}

void MenuTextEntryDialog::Back() {
  // Once an answer stands Back does nothing, so an OK cannot turn into a Cancel.
  if (Result == e_DialogResult::Null) CancelClicked();
}

void MenuTextEntryDialog::SetText(const std::string& value) {
  Menus::SetText(Menus::e_Menu::TextEntryDialog, value);
  if (MenuTextEntryDialog* dialog = Instance()) DialogTextFit::Schedule(*dialog, PromptLabel(*dialog));
}

engine::Routine MenuTextEntryDialog::Test(std::string prompt, std::string input) {
  Menus* menus = Menus::Instance();
  if (!menus) co_return;
  co_await menus->StartRoutine(GetUserInput(std::move(prompt), std::move(input)));
  // The text is logged after a Cancel as well, since InputText reads the field whatever Result
  // says.
  GUIDebug::Log("Response: {0} text: {1}", {ResultName(Result), InputText()});
}

void MenuTextEntryDialog::Awake() {
  if (!s_clearRegistered) {
    s_clearRegistered = true;
    engine::Application::RegisterStaticClear(&MenuTextEntryDialog::ClearStatics);
  }
  s_instance.Reset(this);
}

void MenuTextEntryDialog::OnDestroy() {
  // Only the instance that is cached clears the cache; an older dialog destroyed late must not
  // drop a newer one that has taken its place in Awake.
  if (s_instance == this) s_instance.Reset();
}

void MenuTextEntryDialog::ClearStatics() {
  // Lets the next Awake register the clear again.
  s_clearRegistered = false;
  s_instance.Reset();
  s_turns.Clear();
  Result = e_DialogResult::Null;
}

void MenuTextEntryDialog::RegisterType() {
  engine::TypeRegistry::Register<MenuTextEntryDialog>("MenuTextEntryDialog")
      .Base<Menu>()
      .Field("m_inputField", &MenuTextEntryDialog::m_inputField)
      .Field("m_label", &MenuTextEntryDialog::m_label)
      .Method("OKClicked", &MenuTextEntryDialog::OKClicked)
      .Method("CancelClicked", &MenuTextEntryDialog::CancelClicked);
}
