/*
 * Keeps one screen open at a time and remembers which one it is. Start files each Menu component's
 * object in the static MenuObjs under its m_type; the static calls then reach screens and their
 * controls by e_Menu value and find nothing before that. ShowMenu hides everything, opens the new
 * screen and updates CurrentMenu and PreviousMenu, which Back and the key handling rely on. Escape
 * and the pad's back button go either to the pause menu, in combat, or to the open screen's own
 * Back.
 */
#include "ui/Menus.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/i18n/LocalizationManager.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "foundation/Extensions.h"
#include "foundation/GameState.h"
#include "foundation/SoundManager.h"
#include "ui/ExtensionsUI.h"
#include "ui/HUD.h"
#include "ui/MenuGame.h"
#include "ui/MenuMain.h"
#include "ui/MenuTextEntryDialog.h"
#include "ui/MenuYesNoDialog.h"
#include "ui/TermCatalog.h"

using engine::GameObject;
using e_Menu = Menus::e_Menu;

namespace {

// Indexed by the value of e_Menu, so the order must match the numbers in RegisterType. The values
// 15 and 27 have no screen name and hold empty strings to keep the later names in place.
constexpr const char* c_MenuNames[Menus::c_MenuCount] = {
    "none",         "Main",          "Settings",           "Controls",        "Difficulty",   "Game",
    "AskShowVideo", "WaveResults",   "About",              "HighScores",      "YesNoDialog",  "InfoDialog",
    "TextEntryDialog", "GameResults", "Notification",      "",                "PreWave",      "BuyBonds",
    "PowerupIntro", "KelpfallAd",    "BondAward",          "ReplayWave",      "CompetitiveResults",
    "GyroCalibration", "Play",       "Shop",               "SelectPlanes",    "",             "Italy01Ad",
    "PracticeMode", "SelectWorld"};

int Index(e_Menu menu) { return static_cast<int>(menu); }

bool InTable(e_Menu menu) { return Index(menu) >= 0 && Index(menu) < Menus::c_MenuCount; }

}  // namespace

// For log messages: a value outside the table or with an empty name comes back as its number, so
// 15 gives "15".
std::string Menus::MenuName(e_Menu menu) {
  if (InTable(menu) && c_MenuNames[Index(menu)][0] != '\0') return c_MenuNames[Index(menu)];
  return std::to_string(Index(menu));
}

// The first call searches the scene, inactive objects included, and keeps what it finds. A search
// without a result is repeated on the next call.
Menus* Menus::Instance() {
  if (Menus* cached = instance.Get()) return cached;
  Menus* found = GameObject::FindObjectOfType<Menus>(true);
  instance.Reset(found);
  return found;
}

// --- Opening and closing -------------------------------------------------------------------------

void Menus::ShowMenu(e_Menu menu) {
  // A value without a screen leaves what is shown alone: hiding first would leave the player
  // with nothing to press while CurrentMenu still named the old screen.
  GameObject* obj = GetMenuObj(menu);
  if (!obj) {
    engine::Log::Error("Menus.ShowMenu: No obj found for menu " + MenuName(menu));
    return;
  }
  // With false, CurrentMenu still names the screen being left, which the choice of PreviousMenu
  // below needs. Hiding that screen also brings the HUD's menu button back, so the button is
  // hidden after this call and not before.
  HideAllMenus(false);
  HUD::HideMenuButton();

  obj->SetActive(true);
  Menu* screen = obj->GetComponent<Menu>();
  // Numbers this opening. If Init opens another screen, the nested call raises the counter: this
  // call holds 5, the nested one makes it 6, and the mismatch below ends this call before it can
  // make its own screen visible or overwrite CurrentMenu.
  const long serial = ++s_showSerial;
  if (screen) screen->Init();
  // Init may have opened another screen (the daily award from Main): that one stays, this one
  // stays hidden.
  if (serial != s_showSerial || !obj->ActiveInHierarchy()) return;
  if (auto* group = obj->GetComponent<engine::CanvasGroup>()) {
    group->SetInteractable(true);
    group->SetBlocksRaycasts(true);
    group->SetAlpha(1.0f);
  }
  SoundManager::PlayClip("KnifeSlashUp");
  if (auto* animator = obj->GetComponent<engine::Animator>()) animator->SetBool(OpenTriggerHash, true);

  // A fixed BackMenu wins; otherwise the screen being left becomes the way back if it allows that.
  // If neither applies, PreviousMenu keeps its value, so a screen with m_allowBack off is skipped:
  // going from Settings through such a screen to a third one, Back leads to Settings. Only one
  // step is remembered, not a stack.
  if (screen && screen->BackMenu != e_Menu::none) {
    PreviousMenu = screen->BackMenu;
  } else if (Menu* current = GetMenu(CurrentMenu); current && current->m_allowBack) {
    PreviousMenu = CurrentMenu;
  }
  CurrentMenu = menu;
  CurrentMenuTime = 0.0f;
  NudgeCanvasOrder();
  SelectFirstControl(*obj);
  // Raised last, so subscribers already see the new CurrentMenu, PreviousMenu and focus.
  OnMenuShown.Raise(menu);
}

// Also called for screens that are not open, by HideAllMenus, so the sound and the HUD button are
// tied to the current screen. The object itself stays active: hiding works through the canvas
// group and the animator, which is why IsShowing cannot go by the active state alone.
void Menus::HideMenu(e_Menu menu, bool setCurrent) {
  GameObject* obj = GetMenuObj(menu);
  if (!obj) return;
  if (menu == CurrentMenu) {
    SoundManager::PlayClip("KnifeSlashDown");
    // ShowMenu passes false to keep the old value until it has worked out PreviousMenu.
    if (setCurrent) CurrentMenu = e_Menu::none;
    HUD::ShowMenuButton();
  }
  // A hidden screen keeps no focus: Return or Space would otherwise reach a button no one sees.
  if (engine::EventSystem* events = engine::EventSystem::Current()) {
    if (engine::GameObject* selected = events->CurrentSelectedGameObject();
        selected && selected->GetTransform().IsChildOf(obj->GetTransform())) {
      events->SetSelectedGameObject(nullptr);
    }
  }
  if (auto* group = obj->GetComponent<engine::CanvasGroup>()) {
    group->SetInteractable(false);
    group->SetBlocksRaycasts(false);
    group->SetAlpha(0.0f);
  }
  if (obj->ActiveInHierarchy()) {
    if (auto* animator = obj->GetComponent<engine::Animator>()) animator->SetBool(OpenTriggerHash, false);
  }
}

// The loop may start at 0, none: BuildScreenTable never fills that slot, so HideMenu returns at
// once for it, as for every value without a screen.
void Menus::HideAllMenus(bool setCurrent) {
  for (int v = 0; v < c_MenuCount; ++v) HideMenu(static_cast<e_Menu>(v), setCurrent);
}

void Menus::Back() {
  if (CurrentMenu == e_Menu::Main) {
    // Run on the manager and not on the main screen, which the question hides.
    if (Menus* menus = Instance()) menus->StartRoutine(menus->QuitConfirm());
    return;
  }
  // Without a usable way back, or with one that would only reopen the same screen, the pause menu
  // is the target during a game and the main menu otherwise.
  if (PreviousMenu == CurrentMenu || PreviousMenu == e_Menu::none) {
    PreviousMenu = GameState::InGame() ? e_Menu::Game : e_Menu::Main;
  }
  ShowMenu(PreviousMenu);
}

engine::Routine Menus::QuitConfirm() {
  co_await MenuYesNoDialog::QueryUserFocusNo(TermCatalog::Translate("MainMenu/QuitConfirm"));
  // Opening the question hid the main menu, so any answer but Yes has to open it again.
  if (MenuYesNoDialog::Result == e_DialogResult::Yes) {
    engine::Application::Quit();
  } else {
    MenuMain::Show();
  }
}

// Switches the screen objects on or off, except BuyBonds, and leaves CurrentMenu as it is. While
// the objects are off, IsShowing returns false, so a yes/no question open at that time is answered
// No on its next check.
void Menus::Enable(bool state) {
  for (int v = 0; v < c_MenuCount; ++v) {
    if (static_cast<e_Menu>(v) == e_Menu::BuyBonds) continue;
    if (GameObject* obj = GetMenuObj(static_cast<e_Menu>(v))) obj->SetActive(state);
  }
}

// Both tests are needed: a hidden screen can still be active, and a screen switched off by Enable
// can still be CurrentMenu.
bool Menus::IsShowing(e_Menu menu) {
  if (menu == e_Menu::none || CurrentMenu != menu) return false;
  GameObject* obj = GetMenuObj(menu);
  return obj && obj->ActiveInHierarchy();
}

// --- Screens and their controls --------------------------------------------------------------------

GameObject* Menus::GetMenuObj(e_Menu menu) {
  // The size check covers the time before Start has built the table and after ClearStatics has
  // emptied it; any lookup then gives null.
  if (!InTable(menu) || static_cast<std::size_t>(Index(menu)) >= MenuObjs.size()) return nullptr;
  return MenuObjs[static_cast<std::size_t>(Index(menu))].Get();
}

Menu* Menus::GetMenu(e_Menu menu) {
  GameObject* obj = GetMenuObj(menu);
  return obj ? obj->GetComponent<Menu>() : nullptr;
}

// Searches all levels below the screen. Both failures are logged here, so callers can simply skip
// a null.
GameObject* Menus::FindObject(e_Menu menu, std::string_view objName) {
  GameObject* obj = GetMenuObj(menu);
  if (!obj) {
    engine::Log::Error("Menus.FindObject: No obj found for menu " + MenuName(menu));
    return nullptr;
  }
  engine::Transform* child = Extensions::FindRecursive(obj->GetTransform(), objName);
  if (!child) {
    engine::Log::Error("Menus.FindObject: No child object found named " + std::string(objName));
    return nullptr;
  }
  return &child->GetGameObject();
}

void Menus::SetText(e_Menu menu, const std::string& newText, std::string_view textObjName) {
  if (GameObject* obj = FindObject(menu, textObjName)) SetText(newText, obj);
}

void Menus::SetText(const std::string& newText, GameObject* textObj) {
  if (!textObj) {
    engine::Log::Error("SetText: textObj cannot be null.");
    return;
  }
  auto* label = textObj->GetComponent<engine::Text>();
  if (!label) {
    engine::Log::Error("SetText: No Text component found on object " + textObj->Name());
    return;
  }
  label->SetText(newText);
}

// The button is found first and the label only inside it, so labels of the same name under other
// buttons are not touched.
void Menus::SetButtonText(e_Menu menu, std::string_view buttonName, const std::string& newText,
                          std::string_view textObjName) {
  if (GameObject* obj = FindObject(menu, buttonName)) SetButtonText(obj, newText, textObjName);
}

void Menus::SetButtonText(GameObject* buttonObj, const std::string& newText, std::string_view textObjName) {
  if (!buttonObj) return;
  engine::Transform* child = Extensions::FindRecursive(buttonObj->GetTransform(), textObjName);
  if (!child) {
    engine::Log::Error("SetButtonText: No child object found named " + std::string(textObjName));
    return;
  }
  SetText(newText, &child->GetGameObject());
}

void Menus::SetCheckboxState(e_Menu menu, std::string_view checkboxName, bool state) {
  GameObject* obj = FindObject(menu, checkboxName);
  auto* toggle = obj ? obj->GetComponent<engine::Toggle>() : nullptr;
  // A missing object is logged twice, by FindObject and here; an object without a Toggle is logged
  // only here.
  if (!toggle) {
    engine::Log::Error("SetCheckboxState: No child object found named " + std::string(checkboxName));
    return;
  }
  ExtensionsUI::SetValue(*toggle, state);
}

void Menus::SetDropDownValue(e_Menu menu, std::string_view ddlName, int index) {
  GameObject* obj = FindObject(menu, ddlName);
  auto* dropdown = obj ? obj->GetComponent<engine::Dropdown>() : nullptr;
  if (!dropdown) {
    // The same wording as the toggle's: the log readers search for it.
    engine::Log::Error("SetCheckboxState: No child object found named " + std::string(ddlName));
    return;
  }
  ExtensionsUI::SetValue(*dropdown, index);
}

// Unlike the setters above, this one logs nothing when the screen, the child or its Slider is
// missing, and it uses the transform's own Find instead of the recursive search.
void Menus::SetSliderValue(e_Menu menu, std::string_view sliderName, float value) {
  GameObject* obj = GetMenuObj(menu);
  if (!obj) return;
  engine::Transform* child = obj->GetTransform().Find(sliderName);
  auto* slider = child ? child->GetGameObject().GetComponent<engine::Slider>() : nullptr;
  if (slider) slider->SetValue(value);
}

// --- Canvas groups ----------------------------------------------------------------------------------

void Menus::AbleCanvasGroupButtons(engine::CanvasGroup* grp, bool state) {
  if (!grp) return;
  std::vector<engine::Button*> buttons;
  // With false, inactive children are left out, so their buttons keep the state they had.
  grp->GetGameObject().GetComponentsInChildren(buttons, false);
  for (engine::Button* button : buttons) button->SetEnabled(state);
}

// A hidden group also lets pointers through: its disabled buttons would otherwise still catch
// the clicks on their spot (the HUD's pause button, hidden at game end and under every screen).
void Menus::HideCanvasGroup(engine::CanvasGroup* grp, bool toState) {
  // Despite the name, toState true shows the group and false hides it.
  if (!grp) return;
  grp->SetAlpha(toState ? 1.0f : 0.0f);
  grp->SetBlocksRaycasts(toState);
  AbleCanvasGroupButtons(grp, toState);
}

engine::Routine Menus::FadeCanvasGroup(engine::CanvasGroup* grp, bool toState) {
  if (!grp) co_return;
  // The group can be destroyed during the waits; the Ref then tests false and the fade ends
  // without touching it.
  engine::Ref<engine::CanvasGroup> group(grp);
  // The buttons switch at the start of the fade, not at its end, so a group fading out stops
  // taking clicks on them right away.
  AbleCanvasGroupButtons(grp, toState);
  // Starts from the present alpha, so a fade begun halfway does not jump: from 0.4 to 1, half the
  // time gives 0.4 + 0.6 × 0.5 = 0.7.
  const float start = grp->Alpha();
  const float end = toState ? 1.0f : 0.0f;
  float elapsed = 0.0f;
  while (elapsed < c_FadeSeconds) {
    if (!group) co_return;
    group->SetAlpha(start + (end - start) * std::min(1.0f, elapsed / c_FadeSeconds));
    co_await engine::NextFrame();
    // Unscaled time keeps the fade running while game time is stopped.
    elapsed += engine::Time::UnscaledDeltaTime();
  }
  // The loop ends without having written the last step, so the exact end value is set here.
  if (group) group->SetAlpha(end);
  co_await engine::NextFrame();
}

// Writes the sorting order twice and ends on the value it had: 10 becomes 9 and then 10 again.
// Nothing happens without an object named Canvas_UI that has a Canvas.
void Menus::NudgeCanvasOrder() {
  GameObject* root = GameObject::Find("Canvas_UI");
  auto* canvas = root ? root->GetComponent<engine::Canvas>() : nullptr;
  if (!canvas) return;
  const int order = canvas->SortingOrder();
  canvas->SetSortingOrder(order - 1);
  canvas->SetSortingOrder(order);
}

// --- Component --------------------------------------------------------------------------------------

void Menus::Awake() {
  if (!s_clearRegistered) {
    s_clearRegistered = true;
    engine::Application::RegisterStaticClear(&Menus::ClearStatics);
  }
  // The first manager keeps the place; a second one does not take it over, and Start deals with
  // it.
  if (!instance) instance.Reset(this);
  // Escape and the pad's back button reach every screen through the event system.
  m_backToken = engine::EventSystem::BackPressed().Subscribe(*this, [this] { OnBackPressed(); });
  // Only the screen on show: every other one is filled again when it opens.
  engine::LocalizationManager::LanguageChanged().Subscribe(*this, [] {
    if (Menu* screen = GetMenu(CurrentMenu)) screen->LanguageChanged();
  });
}

void Menus::Start() {
  std::vector<Menus*> managers;
  GameObject::FindObjectsOfType(managers, true);
  if (managers.size() > 1) {
    engine::Log::Warning("Menus: more than one screen manager; this one (" + GetGameObject().Name() + ") goes");
    // With two or more managers front and back differ, so this picks one that is not this
    // component before it is destroyed.
    if (instance == this) instance.Reset(managers.front() == this ? managers.back() : managers.front());
    Object::Destroy(this);
  }
  BuildScreenTable();
}

// Starts from an empty table and files each screen under its m_type. Types of 0 or below and those
// past the table are ignored, and of two screens with the same type the one found last is kept. No
// screen counts as open afterwards.
void Menus::BuildScreenTable() {
  MenuObjs.assign(c_MenuCount, engine::Ref<GameObject>());
  // Inactive screens count too: a screen switched off in the scene is still one the game opens.
  std::vector<Menu*> screens;
  GameObject::FindObjectsOfType(screens, true);
  for (Menu* screen : screens) {
    const int v = Index(screen->m_type);
    if (v <= 0 || v >= c_MenuCount) continue;
    MenuObjs[static_cast<std::size_t>(v)].Reset(&screen->GetGameObject());
  }
  CurrentMenu = e_Menu::none;
  PreviousMenu = e_Menu::none;
}

void Menus::Update() {
  // Counts scaled game time, so it stands still while the game's time is stopped.
  if (CurrentMenu != e_Menu::none) CurrentMenuTime += engine::Time::DeltaTime();
  // Acts on the release, which is why OnBackPressed ignores Escape in combat.
  if (engine::Input::GetKeyUp(engine::KeyCode::Escape) && GameState::State() == e_GameState::InCombat) {
    TogglePauseMenu();
  }
}

// For the pause key in combat: it closes the pause menu if that is open and opens it over anything
// else, apart from the two dialogs.
void Menus::TogglePauseMenu() {
  if (CurrentMenu == e_Menu::YesNoDialog || CurrentMenu == e_Menu::TextEntryDialog) {
    // A question over the pause menu answers "no" rather than being buried under it.
    if (Menu* dialog = GetMenu(CurrentMenu)) dialog->Back();
  } else if (CurrentMenu == e_Menu::Game) {
    MenuGame::Hide();
  } else {
    MenuGame::Show();
  }
}

void Menus::OnBackPressed() {
  // In combat the Escape key acts on its release (Update); the pad's back button does the same
  // on its press. Outside combat back goes to the open screen.
  if (GameState::State() == e_GameState::InCombat) {
    // Looks at all three phases of the key, because Escape also raises the back event. Without
    // this test one keystroke would toggle twice, here and on the release in Update, and the pause
    // menu would close as soon as it had opened.
    const bool escape = engine::Input::GetKeyDown(engine::KeyCode::Escape) ||
                        engine::Input::GetKey(engine::KeyCode::Escape) ||
                        engine::Input::GetKeyUp(engine::KeyCode::Escape);
    if (!escape) TogglePauseMenu();
    return;
  }
  if (CurrentMenu == e_Menu::none) return;
  // A results screen is part of the game flow: the flow waits for it to close and acts on what
  // its own buttons chose. Backing out of it would leave the flow waiting behind another screen
  // (the main menu, say) and acting later on whatever game came next.
  if (CurrentMenu == e_Menu::WaveResults || CurrentMenu == e_Menu::GameResults ||
      CurrentMenu == e_Menu::CompetitiveResults) {
    return;
  }
  // Back is virtual: a screen without its own version goes to Menus::Back, while the yes/no
  // question declines.
  if (Menu* screen = GetMenu(CurrentMenu)) screen->Back();
}

void Menus::OnDestroy() {
  engine::EventSystem::BackPressed().Unsubscribe(m_backToken);
  if (instance == this) instance.Reset();
}

// The screen's m_firstSelected is taken as it is, without a test. Otherwise the first control
// found that is active and interactable gets the focus; if there is none, null is passed on, which
// clears the focus left from the screen before.
void Menus::SelectFirstControl(GameObject& screen) {
  engine::EventSystem* events = engine::EventSystem::Current();
  if (!events) return;
  GameObject* first = nullptr;
  if (Menu* menu = screen.GetComponent<Menu>()) first = menu->m_firstSelected.Get();
  if (!first) {
    std::vector<engine::Selectable*> controls;
    screen.GetComponentsInChildren(controls, false);
    for (engine::Selectable* control : controls) {
      if (control->Interactable() && control->IsActiveAndEnabled()) {
        first = &control->GetGameObject();
        break;
      }
    }
  }
  // The first control has the focus at once, marked, so Return, Tab and the arrows act from the
  // start and the player sees where.
  events->SetFirstSelectedGameObject(first);
  events->SetSelectedGameObject(first);
}

void Menus::ButtonClick() { SoundManager::PlayClip("click"); }

// Puts the shared state back to its start, including the flag that lets the next Awake register
// this function again. s_showSerial is left alone: ShowMenu only compares it with its own copy, so
// its starting value does not matter.
void Menus::ClearStatics() {
  s_clearRegistered = false;
  instance.Reset();
  CurrentMenu = e_Menu::none;
  PreviousMenu = e_Menu::none;
  CurrentMenuTime = 0.0f;
  MenuObjs.clear();
  OnMenuShown.Clear();
}

void Menus::RegisterType() {
  // Names and numbers must agree with c_MenuNames and the enum; 15 and 27 are left out here
  // because they have no name. The enum comes before Menu, whose m_type and BackMenu fields use
  // it.
  engine::TypeRegistry::RegisterEnum<e_Menu>(
      "e_Menu", {{"none", 0},          {"Main", 1},          {"Settings", 2},         {"Controls", 3},
                 {"Difficulty", 4},    {"Game", 5},          {"AskShowVideo", 6},     {"WaveResults", 7},
                 {"About", 8},         {"HighScores", 9},    {"YesNoDialog", 10},     {"InfoDialog", 11},
                 {"TextEntryDialog", 12}, {"GameResults", 13}, {"Notification", 14},  {"PreWave", 16},
                 {"BuyBonds", 17},     {"PowerupIntro", 18}, {"KelpfallAd", 19},      {"BondAward", 20},
                 {"ReplayWave", 21},   {"CompetitiveResults", 22}, {"GyroCalibration", 23}, {"Play", 24},
                 {"Shop", 25},         {"SelectPlanes", 26}, {"Italy01Ad", 28},       {"PracticeMode", 29},
                 {"SelectWorld", 30}});
  engine::TypeRegistry::Register<Menus>("Menus")
      .Base<engine::Component>()
      .Field("m_planeIDRoot", &Menus::m_planeIDRoot)
      .Method("ButtonClick", &Menus::ButtonClick);
  Menu::RegisterType();
  MenuButton::RegisterType();
}

// --- Menu -------------------------------------------------------------------------------------------

void Menu::Close() { Menus::HideMenu(m_type); }

// The default way back, through PreviousMenu; a screen that needs another answer overrides it.
void Menu::Back() { Menus::Back(); }

void Menu::ButtonClick() { SoundManager::PlayClip("click"); }

void Menu::CheckboxClick() { SoundManager::PlayClip("TypewriterSingleKey01"); }

void Menu::RegisterType() {
  // BuildScreenTable files a screen by m_type, so a screen that leaves it at none cannot be opened
  // by ShowMenu.
  engine::TypeRegistry::Register<Menu>("Menu")
      .Base<engine::Component>()
      .Field("m_type", &Menu::m_type)
      .Field("BackMenu", &Menu::BackMenu)
      .Field("m_allowBack", &Menu::m_allowBack)
      .Field("m_firstSelected", &Menu::m_firstSelected)
      .Method("Close", &Menu::Close)
      .Method("Back", &Menu::Back)
      .Method("ButtonClick", &Menu::ButtonClick)
      .Method("CheckboxClick", &Menu::CheckboxClick);
}

void MenuButton::Clicked() { SoundManager::PlayClip("click"); }

void MenuButton::RegisterType() {
  engine::TypeRegistry::Register<MenuButton>("MenuButton").Base<engine::Component>().Method("Clicked", &MenuButton::Clicked);
}
