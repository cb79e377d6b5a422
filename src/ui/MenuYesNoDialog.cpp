/*
 * Asks the player a yes/no question on one shared screen and leaves the answer in the static
 * Result. The QueryUser forms all end in Ask, which waits for its turn, fills in the texts, opens
 * the screen through Menus and then looks once a frame until a button or Back has set Result or
 * the screen is gone. Since all questions share Result, a caller must read it as soon as its await
 * ends, before the next question resets it.
 */
#include "ui/MenuYesNoDialog.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "foundation/Extensions.h"
#include "ui/DialogTextFit.h"
#include "ui/DialogTurns.h"
#include "ui/TermCatalog.h"

using e_DialogResult = Menus::e_DialogResult;

namespace {

DialogTurns s_turns;
bool s_clearRegistered = false;

// A label already set on the dialog wins; otherwise a descendant named "Text" is looked up and
// kept in m_label. A failed search stores null, so the next call searches again.
engine::Text* QuestionLabel(MenuYesNoDialog& dialog) {
  if (engine::Text* label = dialog.m_label.Get()) return label;
  engine::Transform* child = Extensions::FindRecursive(dialog.GetTransform(), "Text");
  engine::Text* label = child ? child->GetGameObject().GetComponent<engine::Text>() : nullptr;
  dialog.m_label.Reset(label);
  return label;
}

}  // namespace

MenuYesNoDialog* MenuYesNoDialog::Instance() {
  if (MenuYesNoDialog* cached = s_instance.Get()) return cached;
  MenuYesNoDialog* found = engine::GameObject::FindObjectOfType<MenuYesNoDialog>(true);
  s_instance.Reset(found);
  return found;
}

engine::Routine MenuYesNoDialog::QueryUser(std::string query) {
  co_await QueryUser(std::move(query), TermCatalog::Translate("Common/Yes"), TermCatalog::Translate("Common/No"));
}

engine::Routine MenuYesNoDialog::QueryUser(std::string query, std::string yesText, std::string noText) {
  co_await Ask(std::move(query), std::move(yesText), std::move(noText), false);
}

engine::Routine MenuYesNoDialog::QueryUserFocusNo(std::string query) {
  co_await Ask(std::move(query), TermCatalog::Translate("Common/Yes"), TermCatalog::Translate("Common/No"), true);
}

engine::Routine MenuYesNoDialog::Ask(std::string query, std::string yesText, std::string noText, bool focusNo) {
  // The ticket is a local of the routine, so the turn is held across every wait below and given up
  // on each way out.
  DialogTurns::Ticket turn(s_turns);
  co_await engine::WaitUntil([&turn] { return turn.IsServed(); });
  SetText(query);
  Menus::SetButtonText(Menus::e_Menu::YesNoDialog, "Button_yes", yesText);
  Menus::SetButtonText(Menus::e_Menu::YesNoDialog, "Button_no", noText);
  // Reset only once the turn is served: until then Result may still hold the answer to the
  // question before. Left at an old Yes, it would end the loop below at once.
  Result = e_DialogResult::Null;
  Menus::ShowMenu(Menus::e_Menu::YesNoDialog);
  // Opening focused the first button, Yes.
  if (focusNo) {
    engine::GameObject* no = Menus::FindObject(Menus::e_Menu::YesNoDialog, "Button_no");
    engine::EventSystem* events = engine::EventSystem::Current();
    if (no && events) {
      events->SetFirstSelectedGameObject(no);
      events->SetSelectedGameObject(no);
    }
  }
  // Without the screen there is nobody to answer: the question counts as declined.
  if (!Menus::GetMenuObj(Menus::e_Menu::YesNoDialog)) {
    Result = e_DialogResult::No;
    co_return;
  }
  // A question that another screen has replaced can no longer be answered: it counts as
  // declined, so its caller goes on and the questions waiting behind it get their turn.
  while (Result == e_DialogResult::Null) {
    if (!Menus::IsShowing(Menus::e_Menu::YesNoDialog)) {
      Result = e_DialogResult::No;
      break;
    }
    co_await engine::NextFrame();
  }
  // The turn is still held during this extra frame, so a waiting question cannot reset Result yet.
  co_await engine::NextFrame();
}

void MenuYesNoDialog::Show() { Menus::ShowMenu(Menus::e_Menu::YesNoDialog); }

void MenuYesNoDialog::Hide() { Menus::HideMenu(Menus::e_Menu::YesNoDialog); }

// Result is set before the screen hides. The loop in Ask tests Result first, so it takes the
// answer and does not mistake the closed screen for a replaced question.
void MenuYesNoDialog::YesClicked() {
  Result = e_DialogResult::Yes;
  Hide();
}

void MenuYesNoDialog::NoClicked() {
  Result = e_DialogResult::No;
  Hide();
}

// Only an open question is declined; a Back that arrives after Yes was clicked leaves the Yes
// standing.
void MenuYesNoDialog::Back() {
  if (Result == e_DialogResult::Null) NoClicked();
}

void MenuYesNoDialog::SetText(const std::string& value) {
  Menus::SetText(Menus::e_Menu::YesNoDialog, value);
  if (MenuYesNoDialog* dialog = Instance()) DialogTextFit::Schedule(*dialog, QuestionLabel(*dialog));
}

void MenuYesNoDialog::Awake() {
  if (!s_clearRegistered) {
    s_clearRegistered = true;
    engine::Application::RegisterStaticClear(&MenuYesNoDialog::ClearStatics);
  }
  s_instance.Reset(this);
}

void MenuYesNoDialog::OnDestroy() {
  // Another dialog may have taken the reference over in its Awake; that one stays.
  if (s_instance == this) s_instance.Reset();
}

void MenuYesNoDialog::ClearStatics() {
  // Lets the next Awake register this function again.
  s_clearRegistered = false;
  s_instance.Reset();
  s_turns.Clear();
  Result = e_DialogResult::Null;
}

void MenuYesNoDialog::RegisterType() {
  engine::TypeRegistry::Register<MenuYesNoDialog>("MenuYesNoDialog")
      .Base<Menu>()
      .Field("m_label", &MenuYesNoDialog::m_label)
      .Method("YesClicked", &MenuYesNoDialog::YesClicked)
      .Method("NoClicked", &MenuYesNoDialog::NoClicked);
}
