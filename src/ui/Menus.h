// Menus: the screen manager. Every menu, dialog and results panel is a screen — an object under
// "Canvas_UI" with one Menu-derived component that names its e_Menu value. Menus finds them at
// its first frame, opens and closes them (canvas group, "Open" animator flag, sounds), keeps the
// screen that is open and the one Back returns to, answers Escape and the pad's back button (in
// combat they toggle the pause menu; outside it they go back, except on the results screens, which
// only their own buttons leave), and fills controls by object name. At most one screen is open;
// opening one hides all others.
//
// Routines that wait on dialogs and notices run on the manager's object (Instance()).
//
// Contents: e_Menu, e_DialogResult · Menu (screen base) · MenuButton · Menus.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class CanvasGroup;
class GameObject;
}  // namespace engine

class Menu;

class Menus : public engine::Component {
 public:
  // Every screen of the game; 15 and 27 are reserved and carried by no screen.
  enum class e_Menu {
    none = 0,
    Main = 1,
    Settings = 2,
    Controls = 3,
    Difficulty = 4,
    Game = 5,
    AskShowVideo = 6,
    WaveResults = 7,
    About = 8,
    HighScores = 9,
    YesNoDialog = 10,
    InfoDialog = 11,
    TextEntryDialog = 12,
    GameResults = 13,
    Notification = 14,
    PreWave = 16,
    BuyBonds = 17,
    PowerupIntro = 18,
    KelpfallAd = 19,
    BondAward = 20,
    ReplayWave = 21,
    CompetitiveResults = 22,
    GyroCalibration = 23,
    Play = 24,
    Shop = 25,
    SelectPlanes = 26,
    Italy01Ad = 28,
    PracticeMode = 29,
    SelectWorld = 30,
  };
  static constexpr int c_MenuCount = 31;

  // A dialog's answer; Null while the dialog is open.
  enum class e_DialogResult { Null = 0, Yes = 1, No = 2, OK = 3, Cancel = 4 };

  // The name of a value ("Main", "YesNoDialog"), or its number for one without a name.
  static std::string MenuName(e_Menu menu);

  // --- State ----------------------------------------------------------------------------------
  // The screen that is open; none when no screen is.
  static inline e_Menu CurrentMenu = e_Menu::none;
  // The screen Back returns to.
  static inline e_Menu PreviousMenu = e_Menu::none;
  // Seconds the current screen has been open, in game time (stands still while paused).
  static inline float CurrentMenuTime = 0.0f;
  // One entry per e_Menu value; empty where no screen exists.
  static inline std::vector<engine::Ref<engine::GameObject>> MenuObjs;
  // The animator parameter that opens and closes a screen.
  static constexpr std::string_view OpenTriggerHash = "Open";

  // Raised after every ShowMenu that opened a screen (the value opened); for the debug overlay
  // and tests that follow the screens.
  static inline engine::Event<e_Menu> OnMenuShown;

  // The cached manager, else the first Menus in the loaded scenes; nullptr without one.
  static Menus* Instance();

  // --- Opening and closing --------------------------------------------------------------------
  static void ShowMenu(e_Menu menu);
  static void HideMenu(e_Menu menu) { HideMenu(menu, true); }
  static void HideMenu(e_Menu menu, bool setCurrent);
  static void HideAllMenus() { HideAllMenus(true); }
  static void HideAllMenus(bool setCurrent);
  // The previous screen, or the quit question on Main.
  static void Back();
  // The quit question: Yes quits, anything else opens Main again.
  engine::Routine QuitConfirm();
  // Activates or deactivates every screen object but the war-bond screen's.
  static void Enable(bool state);
  // Whether `menu` is the current screen and its object is switched on, so the player can use it.
  static bool IsShowing(e_Menu menu);

  // --- Screens and their controls -------------------------------------------------------------
  static engine::GameObject* GetMenuObj(e_Menu menu);
  static Menu* GetMenu(e_Menu menu);
  // The descendant of a screen named objName (deep search); nullptr, logged, when missing.
  static engine::GameObject* FindObject(e_Menu menu, std::string_view objName);

  static void SetText(e_Menu menu, const std::string& newText) { SetText(menu, newText, "Text"); }
  static void SetText(e_Menu menu, const std::string& newText, std::string_view textObjName);
  static void SetText(const std::string& newText, engine::GameObject* textObj);
  static void SetButtonText(e_Menu menu, std::string_view buttonName, const std::string& newText) {
    SetButtonText(menu, buttonName, newText, "Text");
  }
  static void SetButtonText(e_Menu menu, std::string_view buttonName, const std::string& newText,
                            std::string_view textObjName);
  static void SetButtonText(engine::GameObject* buttonObj, const std::string& newText, std::string_view textObjName);
  // The toggle and drop-down setters do not fire change handlers; the slider setter does (a
  // settings screen refreshed through it stores the value again).
  static void SetCheckboxState(e_Menu menu, std::string_view checkboxName, bool state);
  static void SetDropDownValue(e_Menu menu, std::string_view ddlName, int index);
  static void SetSliderValue(e_Menu menu, std::string_view sliderName, float value);

  // --- Canvas groups --------------------------------------------------------------------------
  static void AbleCanvasGroupButtons(engine::CanvasGroup* grp, bool state);
  static void HideCanvasGroup(engine::CanvasGroup* grp, bool toState);
  // Fades alpha to 1 or 0 over 0.5 s of real time (runs while paused); buttons switch at once.
  static engine::Routine FadeCanvasGroup(engine::CanvasGroup* grp, bool toState);
  static constexpr float c_FadeSeconds = 0.5f;

  // Lowers and raises the sorting order of "Canvas_UI", so the engine sorts it again.
  static void NudgeCanvasOrder();

  // --- Component ------------------------------------------------------------------------------
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  // Bound to buttons in data: plays "click".
  void ButtonClick();
  static void RegisterType();

  // Builds the screen table from every Menu in the loaded scenes (inactive ones included).
  void BuildScreenTable();

  engine::Ref<engine::GameObject> m_planeIDRoot;

 private:
  static void ClearStatics();
  void OnBackPressed();
  static void TogglePauseMenu();
  static void SelectFirstControl(engine::GameObject& screen);

  static inline engine::Ref<Menus> instance;
  static inline bool s_clearRegistered = false;
  // Counts ShowMenu calls, so a screen whose Init opened another one knows to stand aside.
  static inline long s_showSerial = 0;
  engine::EventToken m_backToken;
};

// The base of every screen component.
class Menu : public engine::Component {
 public:
  using e_Menu = Menus::e_Menu;

  // Runs each time the screen opens.
  virtual void Init() {}
  // The language changed while this screen is up: fill again what the code built from terms
  // (labels bound to a term switch by themselves). Screens filled afresh at each opening need
  // nothing; those whose Init only fills call it again.
  virtual void LanguageChanged() {}
  // Hides this screen.
  virtual void Close();
  // What Escape / the back button does on this screen: the manager's Back.
  virtual void Back();

  // Bound in data.
  void ButtonClick();
  void CheckboxClick();
  static void RegisterType();

  e_Menu m_type = e_Menu::none;
  // When set, opening this screen makes it the one Back returns to.
  e_Menu BackMenu = e_Menu::none;
  // Whether this screen may become the previous screen when another opens over it.
  bool m_allowBack = true;
  // The control the keyboard and pad start on; the first button of the screen when unset.
  engine::Ref<engine::GameObject> m_firstSelected;
};

// A button's click sound, for buttons outside screens.
class MenuButton : public engine::Component {
 public:
  void Clicked();
  static void RegisterType();
};
