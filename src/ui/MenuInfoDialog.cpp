/*
 * Shows a message box and lets a coroutine wait until it is gone. The routine sets the text and
 * the OK button, opens the screen, then polls Menus::CurrentMenu each frame. Whether the box may
 * be closed is kept in the static s_allowClose, which AllowClose writes and Back reads.
 */
#include "ui/MenuInfoDialog.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

namespace {
bool s_clearRegistered = false;
}

MenuInfoDialog* MenuInfoDialog::Instance() {
  if (!s_clearRegistered) {
    s_clearRegistered = true;
    engine::Application::RegisterStaticClear(&MenuInfoDialog::ClearStatics);
  }
  if (MenuInfoDialog* cached = instance.Get()) return cached;
  MenuInfoDialog* found = engine::GameObject::FindObjectOfType<MenuInfoDialog>(true);
  instance.Reset(found);
  return found;
}

engine::Routine MenuInfoDialog::iShowInfo(std::string info) {
  Menus* menus = Menus::Instance();
  // Without a screen manager the routine ends at once and no box appears.
  if (!menus) co_return;
  co_await menus->StartRoutine(iShowInfo(std::move(info), true));
}

// The text is taken by value because a coroutine may outlive its caller's string. If the screen
// does not become current, the loop is not entered and the routine ends after a single frame.
engine::Routine MenuInfoDialog::iShowInfo(std::string info, bool allowClose) {
  SetText(info);
  AllowClose(allowClose);
  Menus::ShowMenu(Menus::e_Menu::InfoDialog);
  while (Menus::CurrentMenu == Menus::e_Menu::InfoDialog) co_await engine::NextFrame();
  co_await engine::NextFrame();
}

void MenuInfoDialog::ShowInfo(const std::string& info, bool allowClose) {
  if (Menus* menus = Menus::Instance()) menus->StartRoutine(iShowInfo(info, allowClose));
}

// Opens the box with the text and close setting that were last applied.
void MenuInfoDialog::Show() { Menus::ShowMenu(Menus::e_Menu::InfoDialog); }

void MenuInfoDialog::OKClicked() { Close(); }

void MenuInfoDialog::AllowClose(bool allow) {
  MenuInfoDialog* dialog = Instance();
  // With no dialog found, s_allowClose keeps its former value too, so flag and button do not drift
  // apart.
  if (!dialog) return;
  s_allowClose = allow;
  if (engine::GameObject* ok = dialog->m_OKButton.Get()) ok->SetActive(allow);
}

void MenuInfoDialog::SetText(const std::string& value) { Menus::SetText(Menus::e_Menu::InfoDialog, value); }

void MenuInfoDialog::TestLongText() {
  SetText(
      "A long message to check the layout.\nIt runs over several lines, so the box has to grow with it and "
      "the OK button must stay in view.\n\nThird paragraph: the squadron returns at dusk.\nFourth line.\nFifth "
      "line.\nSixth line.");
}

void MenuInfoDialog::TestShortText() { SetText("Short Message."); }

void MenuInfoDialog::Back() {
  if (s_allowClose) Close();
}

void MenuInfoDialog::OnDestroy() {
  if (instance == this) instance.Reset();
}

void MenuInfoDialog::ClearStatics() {
  // Clearing this flag makes the next Instance call register the cleanup again.
  s_clearRegistered = false;
  instance.Reset();
  s_allowClose = true;
}

void MenuInfoDialog::RegisterType() {
  engine::TypeRegistry::Register<MenuInfoDialog>("MenuInfoDialog")
      .Base<Menu>()
      .Field("m_OKButton", &MenuInfoDialog::m_OKButton)
      .Method("OKClicked", &MenuInfoDialog::OKClicked)
      .Method("TestLongText", &MenuInfoDialog::TestLongText)
      .Method("TestShortText", &MenuInfoDialog::TestShortText);
}
