/*
 * Fills the notice screen with a title and text, opens it through Menus and, on closing, goes on
 * to the screen the caller chose. Help, mode help and patch notes each build a Notice and end in
 * ShowNotification, which stores the next screen, resets the shared `finished` flag, opens the
 * screen and then sizes its sheet. CloseNotification sets that flag, which iShowNotification polls
 * once a frame. Flag and next screen are static, so there is one notice at a time: showing another
 * replaces the text and the destination of the one before.
 */
#include "ui/Notifications.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/TextAsset.h"
#include "engine/i18n/TextFormat.h"
#include "engine/core/Transform.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "foundation/BuildInfo.h"
#include "foundation/Stats.h"
#include "ui/Localization.h"
#include "ui/TermCatalog.h"

using e_Menu = Menus::e_Menu;

namespace {

// ClearStatics sets this back to false, so the next Awake registers the clear again.
bool s_clearRegistered = false;

engine::Text* LabelNamed(std::string_view name) {
  engine::GameObject* obj = engine::GameObject::FindIncludingInactive(name);
  return obj ? obj->GetComponent<engine::Text>() : nullptr;
}

// Both branches leave `finished` true, so a routine waiting in iShowNotification ends instead of
// polling forever for a notice that never opened.
void CloseAfterFailure(const std::string& message) {
  // An exception-type log reaches the error capture, which reports it to the score server.
  engine::Log::Exception(message);
  if (Notifications* notices = Notifications::Instance()) {
    notices->CloseNotification();
  } else {
    Notifications::finished = true;
  }
}

}  // namespace

// A failed search caches null, so the next call searches again.
Notifications* Notifications::Instance() {
  if (Notifications* cached = s_instance.Get()) return cached;
  Notifications* found = engine::GameObject::FindObjectOfType<Notifications>(true);
  s_instance.Reset(found);
  return found;
}

void Notifications::ShowHelp(bool modeSpecific) {
  Notice notice;
  notice.title = TermCatalog::Translate("Help/Title");
  notice.text = TermCatalog::Translate("Help/InstructionsGlobal");
  const e_GameMode mode = GameSettings::GameMode;
  const struct {
    e_GameMode mode;
    const char* key;
  } parts[] = {{e_GameMode::Arcade, "Help/InstructionsArcade"},
               {e_GameMode::Campaign, "Help/InstructionsCampaign"},
               {e_GameMode::Blitz, "Help/InstructionsBlitz"}};
  // With modeSpecific set, a mode outside this table, such as Practice, gets the global
  // instructions alone; without it all three parts are appended in table order.
  for (const auto& part : parts) {
    if (!modeSpecific || mode == part.mode) notice.text += "\n\n" + TermCatalog::Translate(part.key);
  }
  ShowNotification(&notice, Menus::CurrentMenu == e_Menu::Game ? e_Menu::Game : e_Menu::Main);
}

void Notifications::ShowGameModeHelp(e_GameMode mode) {
  Notice notice;
  notice.title = TermCatalog::Translate("Help/Title");
  switch (mode) {
    case e_GameMode::Arcade: notice.text = TermCatalog::Translate("Help/Arcade"); break;
    case e_GameMode::Campaign: notice.text = TermCatalog::Translate("Help/Campaign"); break;
    case e_GameMode::Practice: notice.text = TermCatalog::Translate("Help/Practice"); break;
    case e_GameMode::Blitz:
      // The translation is data: TextFormat copies anything in it that is not a placeholder.
      notice.text = engine::TextFormat::Format(TermCatalog::Translate("Help/Blitz"), {10, 10, 10, 20});
      break;
    default: break;
  }
  ShowNotification(&notice, e_Menu::Play);
}

void Notifications::ShowNotification(const Notice* notice, e_Menu nextMenu) {
  Notifications* notices = Instance();
  // Awake may have run before the labels could be found, or not at all yet, so a missing one is
  // looked up again before giving up.
  if (notices && (!notices->m_titleText || !notices->m_bodyText)) notices->FindLabels();
  if (!notices || !notices->m_titleText || !notices->m_bodyText) {
    CloseAfterFailure("ShowNotification Null Reference error");
    return;
  }
  if (!notice) {
    CloseAfterFailure("ShowNotification Null Reference error: notice arg");
    return;
  }
  notices->m_titleText->SetText(notice->title);
  notices->m_bodyText->SetText(notice->text);
  if (notice->localize) Localization::SetFont(*notices->m_bodyText);
  // Stored before the screen opens, so that a close from then on finds its destination and is not
  // overwritten by this reset of the flag.
  m_nextMenu = nextMenu;
  finished = false;
  // Measured once the screen is showing: the layout skips a hidden screen, and measuring then
  // would size the sheet to the text the screen showed last time.
  Menus::ShowMenu(e_Menu::Notification);
  notices->FitSheetToText();
  if (engine::GameObject* bar = engine::GameObject::FindIncludingInactive("Notification Scrollbar Vertical")) {
    if (auto* scrollbar = bar->GetComponent<engine::Scrollbar>()) scrollbar->SetValue(1.0f);
  }
}

// Takes the notice by value: the routine keeps its own copy across the waits, whatever the caller
// does with the original. If showing fails, `finished` is already true at the loop and the routine
// ends without waiting a frame.
engine::Routine Notifications::iShowNotification(Notice notice, e_Menu nextMenu) {
  finished = false;
  ShowNotification(&notice, nextMenu);
  while (!finished) co_await engine::NextFrame();
}

void Notifications::ShowPatchNotes(e_Menu nextMenu) {
  if (Menus* menus = Menus::Instance()) menus->StartRoutine(iShowPatchNotes(nextMenu));
}

bool Notifications::HasPatchNotes() { return engine::Resources::Load<engine::TextAsset>(c_PatchNotesPath) != nullptr; }

engine::Routine Notifications::iShowPatchNotes(e_Menu nextMenu) {
  auto notes = engine::Resources::Load<engine::TextAsset>(c_PatchNotesPath);
  if (!notes) {
    co_await engine::NextFrame();
    co_return;
  }
  Notice notice;
  notice.patchNote = true;
  // Keeps ShowNotification from calling SetFont on the body for this text.
  notice.localize = false;
  notice.title = TermCatalog::Translate("About/Version") + " " + BuildInfo::Version() + " " +
                 TermCatalog::Translate("Help/PatchNotes");
  notice.text = notes->Text();
  Menus* menus = Menus::Instance();
  if (!menus) co_return;
  co_await menus->StartRoutine(iShowNotification(std::move(notice), nextMenu));
}

// The first launch shows nothing, even with `force`; `force` only skips the comparison of the last
// version run with the current one.
engine::Routine Notifications::iShowPatchNotesNewVersion(bool force, e_Menu nextMenu) {
  if (Stats::GamesLaunches() == 1) co_return;
  if (!force && BuildInfo::LastVersionRun() == BuildInfo::Version()) co_return;
  co_await iShowPatchNotes(nextMenu);
}

// Bound by name in RegisterType, and also called on failure. With no next screen the notice just
// hides itself.
void Notifications::CloseNotification() {
  finished = true;
  if (m_nextMenu != e_Menu::none) {
    Menus::ShowMenu(m_nextMenu);
  } else {
    Close();
  }
}

void Notifications::FitSheetToText() {
  engine::Transform* sheetTransform = GetTransform().Find("Panel");
  engine::Text* body = m_bodyText.Get();
  if (!sheetTransform || !body) return;
  auto* sheet = sheetTransform->GetGameObject().GetComponent<engine::RectTransform>();
  engine::Transform* viewTransform = sheetTransform->Find("Scroll View");
  auto* view = viewTransform ? viewTransform->GetGameObject().GetComponent<engine::RectTransform>() : nullptr;
  if (!sheet || !view) return;
  // The sheet takes the screen's height less a margin at most (its authored height when the
  // screen is not laid out yet); the title, the margins and the button take what the scroll
  // view leaves of it.
  if (m_sheetHeight <= 0.0f) m_sheetHeight = sheet->SizeDelta().y;
  const auto* screen = GetGameObject().GetComponent<engine::RectTransform>();
  const float screenHeight = screen ? screen->GetRect().height : 0.0f;
  const float tallest = screenHeight > 0.0f ? screenHeight - 2.0f * c_SheetMargin : m_sheetHeight;
  // Taking the view as stretched over the sheet, its size delta is negative by the space around
  // it: -200 gives 200.
  const float chrome = -view->SizeDelta().y;
  // Back to the authored height before measuring, so the result does not depend on the previous
  // notice's fit.
  sheet->SetSizeDelta(engine::Vector2(sheet->SizeDelta().x, m_sheetHeight));
  engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*sheet);
  engine::Transform* contentTransform = viewTransform->Find("Viewport/Content");
  auto* content = contentTransform ? contentTransform->GetGameObject().GetComponent<engine::RectTransform>() : nullptr;
  const float textHeight = content ? content->GetRect().height : body->PreferredHeight();
  // With chrome 200 and tallest 900, text of 300 gives 500, while text of 1000 would need 1200 and
  // is held to 900, leaving the rest to scroll. The minimum is applied last, so it wins over the
  // cap on a very low screen.
  const float height = std::max(chrome + c_MinBodyHeight, std::min(chrome + textHeight, tallest));
  sheet->SetSizeDelta(engine::Vector2(sheet->SizeDelta().x, height));
  engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*sheet);
}

void Notifications::FindLabels() {
  m_titleText.Reset(LabelNamed("NotificationTitle"));
  m_bodyText.Reset(LabelNamed("NotificationText"));
}

void Notifications::Awake() {
  if (!s_clearRegistered) {
    s_clearRegistered = true;
    engine::Application::RegisterStaticClear(&Notifications::ClearStatics);
  }
  s_instance.Reset(this);
  FindLabels();
}

// Clears the cache only if it still points here, so destroying an old instance does not drop a
// newer one that has taken its place.
void Notifications::OnDestroy() {
  if (s_instance == this) s_instance.Reset();
}

void Notifications::ClearStatics() {
  s_clearRegistered = false;
  s_instance.Reset();
  finished = false;
  m_nextMenu = e_Menu::none;
}

void Notifications::RegisterType() {
  engine::TypeRegistry::Register<Notifications>("Notifications")
      .Base<Menu>()
      .Method("CloseNotification", &Notifications::CloseNotification);
}
