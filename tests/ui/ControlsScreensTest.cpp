// The controls screen and the gyroscope calibration screen as the game ships them
// (Templates/UI/Canvas_UI): which controls each input mode shows, sensitivities that survive a
// change of mode, the mouse-button caption, the fire and power-up layout rules through the lists,
// the Samsung warning, the question on leaving gyroscope mode without a gyroscope, and the
// calibration picture that animates during a pause and closes on Escape.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "engine/anim/Animation.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/ScriptedPermissionService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "foundation/Extensions.h"
#include "foundation/Hardware.h"
#include "input/InputMode.h"
#include "ui/MenuControls.h"
#include "ui/MenuGyroCalibration.h"
#include "ui/MenuMain.h"
#include "ui/MenuSettings.h"
#include "ui/MenuYesNoDialog.h"
#include "ui/TermCatalog.h"

namespace {

using e_Menu = Menus::e_Menu;
using e_FireButtons = HUD::e_FireButtons;
using e_Pup = HUD::e_PowerupButtonPosition;

// Each test starts from the same in-memory settings, device facts and input support. The helpers
// look a control up by name at every call, so they keep no pointer across a change of screen. The
// ones that read answer false, null or an empty string for a missing control, while the ones that
// act fail the test.
class ControlsScreensTest : public test::ScreensTest {
 protected:
  // The settings are written straight to the fields, so a value a test later finds in the store
  // should come from the screen and not from this setup. Tests that need other values change them
  // before Open, because the screen is expected to show what it finds on opening.
  ControlsScreensTest() {
    LoadShippedCanvas();
    settings = GameSettings::Instance();
    settings->m_touchSensitivity = 0.15f;
    settings->m_mouseSensitivity = 1.0f;
    settings->m_mouseButtonFires = true;
    settings->m_invertHor = settings->m_invertVer = false;
    // Both with Bottom is the starting pair because it leaves the fire list at its longest; any
    // side place for the power-ups takes Both away.
    settings->m_fireButtons = e_FireButtons::Both;
    settings->m_powerupButtonPos = e_Pup::Bottom;
    engine::DeviceInfo::SetInputSupport(true, true, true);
    // A desktop machine, so the warning about phones with a home button stays out of the way until
    // a test sets its own device.
    Hardware::SetDeviceOverride(Hardware::DeviceFacts{"Linux PC", "Linux", 8192});
  }
  // Input support, the device override, the edition and the time scale are global and would
  // outlive the test. The time scale matters most: the calibration test sets it to 0, and a later
  // test would run with game time standing still.
  ~ControlsScreensTest() override {
    engine::DeviceInfo::SetInputSupport(false, false, true);
    Hardware::SetDeviceOverride(std::nullopt);
    BuildInfo::SetSKU(BuildInfo::e_SKU::standard);
    engine::Time::SetTimeScale(1.0f);
  }

  // The controls screen opened as the player does, main menu → settings → controls, in `mode`.
  void Open(e_inputMode mode) {
    // The main menu and the settings are opened first because the way back is tested too: Back
    // from the controls must reach the settings, and Back from there the main menu.
    MenuMain::Show();
    // The mode is set before the screen opens, so the controls are laid out for it without passing
    // through the mode list.
    InputMode::Mode(mode);
    MenuSettings::Show();
    engine::GameObject* controls = Menus::FindObject(e_Menu::Settings, "Button_Controls");
    // A failed ASSERT returns from this helper only; the calling test runs on with whatever screen
    // is then current.
    ASSERT_NE(controls, nullptr);
    controls->GetComponent<engine::Button>()->Press();
    Step();
    ASSERT_EQ(Menus::CurrentMenu, e_Menu::Controls);
  }
  engine::GameObject* Control(const char* name) { return Menus::FindObject(e_Menu::Controls, name); }
  // False means either hidden or not found, so a renamed control passes wherever a test expects it
  // hidden. The rows that expect the same control shown are what catch that.
  bool Shown(const char* name) {
    engine::GameObject* obj = Control(name);
    // Checks the whole parent chain, so a control counts as hidden when only its row or panel is
    // switched off.
    return obj && obj->ActiveInHierarchy();
  }
  engine::Dropdown* List(const char* name) {
    engine::GameObject* obj = Control(name);
    return obj ? obj->GetComponent<engine::Dropdown>() : nullptr;
  }
  // The texts keep the order of the options, so a position in this list is also the value the
  // dropdown takes; Choose depends on that. A missing list gives an empty result.
  std::vector<std::string> Entries(const char* name) {
    std::vector<std::string> texts;
    if (engine::Dropdown* list = List(name)) {
      for (const auto& option : list->Options()) texts.push_back(option.text);
    }
    return texts;
  }
  // Picks an entry as the player does: through the list's change event.
  void Choose(const char* name, const std::string& entry) {
    // Entries are matched by their translated text and the position found is passed to SetValue.
    // With Left and Right offered, choosing Right sets value 1. The step afterwards lets the
    // screen react before the test looks at it.
    engine::Dropdown* list = List(name);
    ASSERT_NE(list, nullptr) << name;
    const std::vector<std::string> texts = Entries(name);
    for (std::size_t i = 0; i < texts.size(); ++i) {
      if (texts[i] == entry) {
        list->SetValue(static_cast<int>(i));
        Step();
        return;
      }
    }
    // Reached only when no entry matched, since a match returns from inside the loop.
    FAIL() << entry << " is not offered by " << name;
  }
  // The text the closed list displays, which is checked separately from the selected value because
  // the two could disagree. Empty when the list or its caption is missing.
  std::string Caption(const char* name) {
    engine::Dropdown* list = List(name);
    return list && list->CaptionText() ? list->CaptionText()->GetText() : "";
  }
  // Searches the whole subtree of the control for a child with the given name. Buttons use the
  // default "Text", while the number beside the slider is the child named "Value".
  std::string Label(const char* object, const char* textName = "Text") {
    engine::GameObject* obj = Control(object);
    engine::Transform* t = obj ? Extensions::FindRecursive(obj->GetTransform(), textName) : nullptr;
    auto* text = t ? t->GetGameObject().GetComponent<engine::Text>() : nullptr;
    return text ? text->GetText() : "";
  }
  void Press(const char* name) {
    engine::GameObject* obj = Control(name);
    auto* button = obj ? obj->GetComponent<engine::Button>() : nullptr;
    ASSERT_NE(button, nullptr) << name;
    button->Press();
    Step();
  }
  // Builds the entry as the list should show it: the translated list title, a blank, then the
  // translated layout name. Taking both from the catalog lets the wording change without breaking
  // the tests.
  static std::string Fire(const char* layout) {
    return TermCatalog::Translate("SettingsMenu/FireButtons") + " " +
           TermCatalog::Translate(std::string("Common/") + layout);
  }
  static std::string Pups(const char* layout) {
    return TermCatalog::Translate("SettingsMenu/PowerupButtons") + " " +
           TermCatalog::Translate(std::string("Common/") + layout);
  }
  // The default of -1 lies outside what these tests store, so a key that was not written cannot
  // pass for a stored sensitivity.
  static float Stored(const char* key) { return engine::PlainStore::Instance().GetFloat(key, -1.0f); }

  // Points at the shared settings object, which the fixture does not own. It is the object the
  // static GameSettings getters report on, so writes through it show up there.
  GameSettings* settings = nullptr;
};

TEST_F(ControlsScreensTest, EachInputModeShowsOnlyTheControlsThatApplyToIt) {
  const struct {
    e_inputMode mode;
    bool fireList, mouseButton, slider, calibrate, invert;
  } cases[] = {
      {e_inputMode::Gyro, true, false, false, true, true},
      {e_inputMode::Touch, true, false, true, false, true},
      {e_inputMode::Mouse, false, true, true, false, true},
      {e_inputMode::Blaster, false, false, false, false, false},
  };
  // One test walks through all four modes on the same canvas, so each pass also shows that
  // controls hidden for the previous mode come back when needed.
  for (const auto& c : cases) {
    SCOPED_TRACE(MenuControls::ModeName(c.mode));
    Open(c.mode);
    EXPECT_EQ(Shown("ddl_fireButtons"), c.fireList);
    EXPECT_EQ(Shown("btn_MouseButton"), c.mouseButton);
    EXPECT_EQ(Shown("sld_Sensitivity"), c.slider);
    EXPECT_EQ(Shown("btn_GyroCalibration"), c.calibrate);
    EXPECT_EQ(Shown("chk_invertHor"), c.invert);
    EXPECT_EQ(Shown("chk_invertVer"), c.invert);
    EXPECT_TRUE(Shown("ddl_InputMode"));
    EXPECT_TRUE(Shown("ddl_powerupButtons"));
    // ModeName supplies the end of the term key, as in "SettingsMenu/InputTouch", so a change to
    // its result must be matched in the catalog.
    EXPECT_EQ(Caption("ddl_InputMode"), TermCatalog::Translate("SettingsMenu/Input" + MenuControls::ModeName(c.mode)));
  }
}

// Setting the touch range on the way to mouse mode clamped the slider's 0.15 up to 0.25, and the
// change event stored that as the mouse sensitivity (and the way back stored 0.5 as touch).
TEST_F(ControlsScreensTest, TouchToMouseAndBackKeepsBothSensitivities) {
  // 2.5 lies outside the touch range of 0.01 to 0.5 and differs from the fixture's 1.0, so a value
  // that was clamped, reset or swapped between the modes would show.
  settings->m_mouseSensitivity = 2.5f;
  Open(e_inputMode::Touch);
  EXPECT_EQ(Label("sld_Sensitivity", "Value"), "1.50") << "touch shows ten times its value";

  Choose("ddl_InputMode", TermCatalog::Translate("SettingsMenu/InputMouse"));
  ASSERT_EQ(InputMode::Mode(), e_inputMode::Mouse);
  EXPECT_FLOAT_EQ(GameSettings::MouseSensitivity(), 2.5f);
  // Mouse mode shows the plain value; the factor of ten belongs to touch alone.
  EXPECT_EQ(Label("sld_Sensitivity", "Value"), "2.50");
  // The literal 2 pins the number under which mouse mode is stored, so reordering the enum would
  // fail here instead of silently changing what saved settings mean.
  EXPECT_EQ(static_cast<int>(engine::PlainStore::Instance().GetInt("InputMode", -1)), 2) << "the mode is stored";

  Choose("ddl_InputMode", TermCatalog::Translate("SettingsMenu/InputTouch"));
  EXPECT_FLOAT_EQ(GameSettings::TouchSensitivity(), 0.15f);
  EXPECT_FLOAT_EQ(GameSettings::MouseSensitivity(), 2.5f);
  EXPECT_EQ(Label("sld_Sensitivity", "Value"), "1.50");
  // The store is checked as well as the memory, since a change event fired while the slider's
  // range is switched could write a wrong value under either key.
  EXPECT_FLOAT_EQ(Stored("TouchSensitivity"), 0.15f);
  EXPECT_FLOAT_EQ(Stored("MouseSensitivity"), 2.5f);

  // A moved slider stores the value for the mode in force.
  auto* slider = Control("sld_Sensitivity")->GetComponentInChildren<engine::Slider>();
  ASSERT_NE(slider, nullptr);
  EXPECT_FLOAT_EQ(slider->MinValue(), 0.01f);
  EXPECT_FLOAT_EQ(slider->MaxValue(), 0.5f);
  // 0.3 is inside the touch range, so it is not clamped. It must reach the touch key only, and the
  // label becomes 0.3 times ten, "3.00".
  slider->SetValue(0.3f);
  EXPECT_FLOAT_EQ(Stored("TouchSensitivity"), 0.3f);
  EXPECT_FLOAT_EQ(GameSettings::MouseSensitivity(), 2.5f);
  EXPECT_EQ(Label("sld_Sensitivity", "Value"), "3.00");
}

// The caption said the right button fires when the left one does not; the game really aims with
// the held left button then and fires on Space.
TEST_F(ControlsScreensTest, TheMouseButtonCaptionSaysWhatFires) {
  Open(e_inputMode::Mouse);
  EXPECT_EQ(Label("btn_MouseButton"), TermCatalog::Translate("SettingsMenu/MouseButton1"));
  Press("btn_MouseButton");
  EXPECT_FALSE(GameSettings::MouseButtonFires());
  // The default is the opposite of the expected value, so the check passes only if false was
  // really written.
  EXPECT_FALSE(engine::PlainStore::Instance().GetBool("MouseButtonFires", true));
  const std::string off = Label("btn_MouseButton");
  EXPECT_EQ(off, TermCatalog::Translate("SettingsMenu/MouseButton2"));
  // These two checks look for English words, so they rely on the catalog giving the English text,
  // unlike the comparisons made through Translate.
  EXPECT_NE(off.find("Space"), std::string::npos) << off;
  EXPECT_EQ(off.find("right"), std::string::npos) << off;
  Press("btn_MouseButton");
  EXPECT_TRUE(GameSettings::MouseButtonFires());
}

TEST_F(ControlsScreensTest, TheInvertSwitchesShowAndStoreTheSettings) {
  // The two settings start out different, so switches wired to each other's setting would be
  // noticed.
  settings->m_invertVer = true;
  Open(e_inputMode::Touch);
  auto* hor = Control("chk_invertHor")->GetComponent<engine::Toggle>();
  auto* ver = Control("chk_invertVer")->GetComponent<engine::Toggle>();
  ASSERT_NE(hor, nullptr);
  ASSERT_NE(ver, nullptr);
  EXPECT_FALSE(hor->IsOn());
  EXPECT_TRUE(ver->IsOn());
  hor->SetIsOn(true);  // a click
  EXPECT_TRUE(GameSettings::InvertHor());
  EXPECT_TRUE(engine::PlainStore::Instance().GetBool("InvertHor", false));
  // The switch must still be on after its own change event; a handler that writes the old setting
  // back into it would turn it off again.
  EXPECT_TRUE(hor->IsOn());
  ver->SetIsOn(false);
  EXPECT_FALSE(GameSettings::InvertVer());
  EXPECT_FALSE(ver->IsOn());
}

TEST_F(ControlsScreensTest, TheLayoutListsOfferWhatTheModeAndTheOtherLayoutAllow) {
  using O = std::vector<e_FireButtons>;
  // Both is offered only with the power-ups at the bottom, and no fire button at all only in
  // gyroscope mode. The order counts as well, because it becomes the order of the list entries.
  const struct {
    e_inputMode mode;
    e_Pup pups;
    O fire;
  } fireCases[] = {
      {e_inputMode::Gyro,
       e_Pup::Bottom,
       {e_FireButtons::Both, e_FireButtons::Left, e_FireButtons::Right, e_FireButtons::None}},
      {e_inputMode::Gyro, e_Pup::Side, {e_FireButtons::Left, e_FireButtons::Right, e_FireButtons::None}},
      {e_inputMode::Touch, e_Pup::Bottom, {e_FireButtons::Both, e_FireButtons::Left, e_FireButtons::Right}},
      {e_inputMode::Touch, e_Pup::Left, {e_FireButtons::Left, e_FireButtons::Right}},
  };
  // The option functions are called directly with no screen open, so they must depend on nothing
  // but their arguments.
  for (const auto& c : fireCases) EXPECT_EQ(MenuControls::FireLocOptions(c.mode, c.pups), c.fire);
  const std::vector<e_Pup> sided{e_Pup::Bottom, e_Pup::Side};
  const std::vector<e_Pup> leftRight{e_Pup::Bottom, e_Pup::Left, e_Pup::Right};
  EXPECT_EQ(MenuControls::PupLocOptions(e_inputMode::Gyro), sided);
  EXPECT_EQ(MenuControls::PupLocOptions(e_inputMode::Touch), sided);
  EXPECT_EQ(MenuControls::PupLocOptions(e_inputMode::Mouse), leftRight);
  EXPECT_EQ(MenuControls::PupLocOptions(e_inputMode::Blaster), leftRight);

  // A fire button and the power-up column never end on the same side.
  const struct {
    // Decides which of the two choices the row makes. The "chosen" column of the other control is
    // not passed on and just repeats its old value.
    bool choosingFire;
    // In the first row the fire button moves from left to right while the power-ups are on the
    // right, so they give way to the left. The layout just chosen stands and the other one moves.
    e_FireButtons fireBefore, fireChosen, fireAfter;
    e_Pup pupsBefore, pupsChosen, pupsAfter;
  } rules[] = {
      {true, e_FireButtons::Left, e_FireButtons::Right, e_FireButtons::Right, e_Pup::Right, e_Pup::Right, e_Pup::Left},
      {true, e_FireButtons::Right, e_FireButtons::Left, e_FireButtons::Left, e_Pup::Left, e_Pup::Left, e_Pup::Right},
      {true, e_FireButtons::Right, e_FireButtons::Left, e_FireButtons::Left, e_Pup::Right, e_Pup::Right, e_Pup::Right},
      {false, e_FireButtons::Right, e_FireButtons::Right, e_FireButtons::Left, e_Pup::Bottom, e_Pup::Right,
       e_Pup::Right},
      {false, e_FireButtons::None, e_FireButtons::None, e_FireButtons::Right, e_Pup::Bottom, e_Pup::Left, e_Pup::Left},
      {false, e_FireButtons::Both, e_FireButtons::Both, e_FireButtons::Right, e_Pup::Bottom, e_Pup::Side, e_Pup::Side},
      {false, e_FireButtons::Left, e_FireButtons::Left, e_FireButtons::Left, e_Pup::Side, e_Pup::Bottom, e_Pup::Bottom},
  };
  // The current pair goes in by reference and comes back adjusted. Side counts like Left here:
  // Both with Side becomes Right. Choosing Bottom leaves the fire button as it was.
  for (const auto& r : rules) {
    e_FireButtons fire = r.fireBefore;
    e_Pup pups = r.pupsBefore;
    if (r.choosingFire) {
      MenuControls::ChooseFireButtons(r.fireChosen, fire, pups);
    } else {
      MenuControls::ChoosePowerupPosition(r.pupsChosen, fire, pups);
    }
    EXPECT_EQ(fire, r.fireAfter);
    EXPECT_EQ(pups, r.pupsAfter);
  }
}

TEST_F(ControlsScreensTest, PowerUpsAtTheSideTakeBothFromTheFireListUntilTheyReturnToTheBottom) {
  Open(e_inputMode::Touch);
  EXPECT_EQ(Caption("ddl_fireButtons"), Fire("Both"));
  Choose("ddl_powerupButtons", Pups("Side"));
  EXPECT_EQ(settings->m_powerupButtonPos, e_Pup::Side);
  // Choosing a place for the power-ups changes a second setting, and that one has to be stored
  // too, or the next start would load a pair the rules do not allow.
  EXPECT_EQ(settings->m_fireButtons, e_FireButtons::Right);
  EXPECT_EQ(engine::PlainStore::Instance().GetInt("FireButtons", -1), static_cast<int>(e_FireButtons::Right));
  EXPECT_EQ(Entries("ddl_fireButtons"), (std::vector<std::string>{Fire("Left"), Fire("Right")}));
  EXPECT_EQ(Caption("ddl_fireButtons"), Fire("Right"));
  Choose("ddl_powerupButtons", Pups("Bottom"));
  EXPECT_EQ(Entries("ddl_fireButtons"), (std::vector<std::string>{Fire("Both"), Fire("Left"), Fire("Right")}));
  // Both can be chosen again but is not brought back: the earlier choice is not remembered, so the
  // fire button stays on the right.
  EXPECT_EQ(Caption("ddl_fireButtons"), Fire("Right"));
}

TEST_F(ControlsScreensTest, StoredPowerUpPlacesShowAsTheEntryTheModeOffers) {
  // Touch and gyroscope offer only Bottom and Side, so a stored Left or Right appears as Side.
  // Mouse has no Side entry and falls back to Bottom, while Blaster offers Right itself.
  const struct {
    e_inputMode mode;
    e_Pup stored;
    const char* shown;
  } cases[] = {
      {e_inputMode::Touch, e_Pup::Left, "Side"},
      {e_inputMode::Gyro, e_Pup::Right, "Side"},
      {e_inputMode::Mouse, e_Pup::Side, "Bottom"},
      {e_inputMode::Blaster, e_Pup::Right, "Right"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(MenuControls::ModeName(c.mode));
    settings->m_powerupButtonPos = c.stored;
    settings->m_fireButtons = e_FireButtons::Left;
    Open(c.mode);
    EXPECT_EQ(Caption("ddl_powerupButtons"), Pups(c.shown));
    // A place chosen in one mode survives a look at the screen in another, because only a choice
    // by the player may write the setting.
    EXPECT_EQ(settings->m_powerupButtonPos, c.stored) << "showing stores nothing";
  }
  // The last case left the screen in blaster mode, so this is the list with separate sides.
  EXPECT_EQ(Entries("ddl_powerupButtons"), (std::vector<std::string>{Pups("Bottom"), Pups("Left"), Pups("Right")}));
}

TEST_F(ControlsScreensTest, TheTournamentEditionListsThreeModesAndSelectsTheCurrentByPosition) {
  // Set before the screen opens, as the edition decides which modes are listed; the fixture's
  // destructor puts the standard edition back.
  BuildInfo::SetSKU(BuildInfo::e_SKU::Vazuva);
  Open(e_inputMode::Blaster);
  EXPECT_EQ(Entries("ddl_InputMode"), (std::vector<std::string>{TermCatalog::Translate("SettingsMenu/InputGyro"),
                                                                TermCatalog::Translate("SettingsMenu/InputTouch"),
                                                                TermCatalog::Translate("SettingsMenu/InputBlaster")}));
  // Mouse is missing from this list, so a position is not the mode's number: 2 is the blaster
  // here, while 2 in the store means mouse. The choice of touch below checks the way back from
  // position to mode.
  EXPECT_EQ(List("ddl_InputMode")->Value(), 2);
  Choose("ddl_InputMode", TermCatalog::Translate("SettingsMenu/InputTouch"));
  EXPECT_EQ(InputMode::Mode(), e_inputMode::Touch);
}

// Choosing a fire button on the right of a Samsung phone with a home button stores it, then
// warns; the screen comes back after the warning and still leads back to the settings.
TEST_F(ControlsScreensTest, ARightHandFireButtonOnASamsungWithAHomeButtonIsStoredThenWarned) {
  Hardware::SetDeviceOverride(Hardware::DeviceFacts{"samsung SM-G930F", "Android", 4096});
  // Starting from Left makes Both a real change that adds a button on the right.
  settings->m_fireButtons = e_FireButtons::Left;
  Open(e_inputMode::Touch);
  Choose("ddl_fireButtons", Fire("Both"));
  EXPECT_EQ(settings->m_fireButtons, e_FireButtons::Both);
  EXPECT_EQ(engine::PlainStore::Instance().GetInt("FireButtons", -1), static_cast<int>(e_FireButtons::Both));
  // The warning comes up after the choice has been handled, so one step more than Choose makes is
  // needed before the dialog is current.
  Step();
  ASSERT_EQ(Menus::CurrentMenu, e_Menu::InfoDialog);
  EXPECT_EQ(Menus::FindObject(e_Menu::InfoDialog, "Text")->GetComponent<engine::Text>()->GetText(),
            TermCatalog::Translate("SettingsMenu/SamsungFireButton"));
  Menus::GetMenu(e_Menu::InfoDialog)->Close();
  StepUntil([] { return Menus::CurrentMenu == e_Menu::Controls; }, 10);
  ASSERT_EQ(Menus::CurrentMenu, e_Menu::Controls);
  // The dialog must not become the screen that Back returns to.
  Press("Button_Back");
  EXPECT_EQ(Menus::CurrentMenu, e_Menu::Settings);

  // Left never warns, and no other phone does.
  Open(e_inputMode::Touch);
  // Same phone, still set to Both from above, so this shows that the side chosen decides and not
  // the device alone.
  Choose("ddl_fireButtons", Fire("Left"));
  Step(2);
  EXPECT_EQ(Menus::CurrentMenu, e_Menu::Controls);
  // The device changes while the screen stays open, so the facts have to be looked up at the
  // moment of choosing for this case to hold.
  Hardware::SetDeviceOverride(Hardware::DeviceFacts{"samsung SM-A520F", "Android", 4096});
  Choose("ddl_fireButtons", Fire("Right"));
  Step(2);
  EXPECT_EQ(Menus::CurrentMenu, e_Menu::Controls);
}

// Choosing the blaster first asks for the Bluetooth permissions (the reason, then the requests);
// the screen comes back in blaster mode afterwards and still leads back to the settings.
TEST_F(ControlsScreensTest, ChoosingTheBlasterAsksForThePermissionsThenReopensTheScreen) {
  auto permissions =
      std::make_unique<engine::ScriptedPermissionService>(engine::ScriptedPermissionService::e_Answer::Grant);
  // The raw pointer is taken before the move hands ownership to PermissionService. It may be used
  // only until the instance is replaced at the end of the test.
  engine::ScriptedPermissionService* service = permissions.get();
  engine::PermissionService::SetInstance(std::move(permissions));
  Open(e_inputMode::Touch);
  Choose("ddl_InputMode", TermCatalog::Translate("SettingsMenu/InputBlaster"));
  // The mode is in force and stored before the player has read the reason or answered a request.
  EXPECT_EQ(InputMode::Mode(), e_inputMode::Blaster);
  EXPECT_EQ(engine::PlainStore::Instance().GetInt("InputMode", -1), static_cast<int>(e_inputMode::Blaster));
  StepUntil([] { return Menus::CurrentMenu == e_Menu::InfoDialog; }, 10);
  ASSERT_EQ(Menus::CurrentMenu, e_Menu::InfoDialog);
  EXPECT_EQ(Menus::FindObject(e_Menu::InfoDialog, "Text")->GetComponent<engine::Text>()->GetText(),
            TermCatalog::Translate("Help/PermissionsReason"));
  Menus::GetMenu(e_Menu::InfoDialog)->Close();
  StepUntil([] { return Menus::CurrentMenu == e_Menu::Controls; }, 20);
  ASSERT_EQ(Menus::CurrentMenu, e_Menu::Controls);
  // Counted only after the screen is back, when all the requests have been made.
  EXPECT_EQ(service->Requests().size(), 3u);
  EXPECT_FALSE(Shown("sld_Sensitivity"));
  EXPECT_EQ(Caption("ddl_InputMode"), TermCatalog::Translate("SettingsMenu/InputBlaster"));
  Press("Button_Back");
  EXPECT_EQ(Menus::CurrentMenu, e_Menu::Settings);
  // Destroys the scripted service, so its ready answers cannot reach a later test; the raw pointer
  // must not be used after this.
  engine::PermissionService::SetInstance(nullptr);
}

// Leaving in gyroscope mode on a device without one asks whether to aim by touch; Escape asks
// too. With a gyroscope, or in another mode, the screen just goes back.
TEST_F(ControlsScreensTest, LeavingGyroModeWithoutAGyroscopeAsksAndNoKeepsGyro) {
  // The first two rows cover both answers and both ways of leaving, by button and by Escape. The
  // third has a gyroscope and so expects no question.
  const struct {
    bool gyroscope;
    bool escape;
    std::optional<bool> yes;  // the answer; none: no question
    e_inputMode after;
  } cases[] = {
      {false, false, false, e_inputMode::Gyro},
      {false, true, true, e_inputMode::Touch},
      {true, false, std::nullopt, e_inputMode::Gyro},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "gyroscope " << c.gyroscope << ", escape " << c.escape);
    engine::DeviceInfo::SetInputSupport(c.gyroscope, true, true);
    // Sets gyroscope mode afresh for each case, which is needed because answering yes leaves the
    // game in touch mode.
    Open(e_inputMode::Gyro);
    if (c.escape) {
      // A tapped key takes effect only as frames run, so the steps are made here; Press already
      // includes its own.
      m_input->TapKey("Escape");
      Step(2);
    } else {
      Press("Button_Back");
    }
    if (c.yes.has_value()) {
      ASSERT_EQ(Menus::CurrentMenu, e_Menu::YesNoDialog);
      EXPECT_EQ(Menus::FindObject(e_Menu::YesNoDialog, "Text")->GetComponent<engine::Text>()->GetText(),
                TermCatalog::Translate("Error/Gyro"));
      auto* dialog = static_cast<MenuYesNoDialog*>(Menus::GetMenu(e_Menu::YesNoDialog));
      if (*c.yes) {
        dialog->YesClicked();
      } else {
        dialog->NoClicked();
      }
      // The answer is handled by a waiting routine over the next frames, so the settings screen
      // does not appear at once.
      StepUntil([] { return Menus::CurrentMenu == e_Menu::Settings; }, 10);
    }
    EXPECT_EQ(Menus::CurrentMenu, e_Menu::Settings);
    EXPECT_EQ(InputMode::Mode(), c.after);
    // Only yes is followed by a look at the store, since no leaves the mode as it was.
    if (c.yes.value_or(false)) {
      EXPECT_EQ(engine::PlainStore::Instance().GetInt("InputMode", -1), static_cast<int>(e_inputMode::Touch));
    }
  }
}

TEST_F(ControlsScreensTest, TheCalibrationPictureAnimatesDuringAPauseAndEscapeClosesIt) {
  Open(e_inputMode::Gyro);
  // With the scale at 0 no game time passes, so the picture can move only if it is driven by real
  // time.
  engine::Time::SetTimeScale(0.0f);  // opened from the pause menu
  Press("btn_GyroCalibration");
  ASSERT_TRUE(MenuGyroCalibration::IsOpen());
  EXPECT_EQ(Menus::CurrentMenu, e_Menu::GyroCalibration);
  EXPECT_FALSE(Menus::IsShowing(e_Menu::Controls));
  engine::Animation* anim = MenuGyroCalibration::m_anim.Get();
  ASSERT_NE(anim, nullptr);
  engine::Transform* phone = anim->GetTransform().Find("Phone");
  ASSERT_NE(phone, nullptr);
  std::vector<float> roll;
  // Six samples five steps apart, of which only the first and the last are compared. They lie 25
  // steps apart, so a swing that repeats exactly in that time would look motionless; keep this in
  // mind when changing the clip or the counts.
  for (int i = 0; i < 6; ++i) {
    Step(5);
    roll.push_back(phone->LocalEulerAngles().z);
  }
  EXPECT_NE(roll.front(), roll.back()) << "the phone swings while the game is paused";

  m_input->TapKey("Escape");
  Step(2);
  EXPECT_FALSE(MenuGyroCalibration::IsOpen());
  // One press of Escape closes one screen. If the controls screen reacted to the same press, the
  // settings would be current here.
  EXPECT_EQ(Menus::CurrentMenu, e_Menu::Controls);
  // Back from the controls screen still leads to the settings, and from there out.
  Press("Button_Back");
  EXPECT_EQ(Menus::CurrentMenu, e_Menu::Settings);
  Menus::GetMenu(e_Menu::Settings)->Back();
  EXPECT_EQ(Menus::CurrentMenu, e_Menu::Main);

  // The Done button closes it as well.
  Open(e_inputMode::Gyro);
  Press("btn_GyroCalibration");
  ASSERT_TRUE(MenuGyroCalibration::IsOpen());
  // Searches the whole scene by name, not just the calibration screen, so the test relies on no
  // other object being called "Button_Done".
  engine::GameObject* done = engine::GameObject::FindIncludingInactive("Button_Done");
  ASSERT_NE(done, nullptr);
  done->GetComponent<engine::Button>()->Press();
  Step();
  EXPECT_FALSE(MenuGyroCalibration::IsOpen());
  EXPECT_EQ(Menus::CurrentMenu, e_Menu::Controls);

  // In combat Escape brings the pause menu back, and the picture goes with the screen.
  GameState::State(e_GameState::InCombat);
  Press("btn_GyroCalibration");
  ASSERT_TRUE(MenuGyroCalibration::IsOpen());
  m_input->TapKey("Escape");
  Step(3);
  EXPECT_EQ(Menus::CurrentMenu, e_Menu::Game);
  // Open or closed is tracked apart from the current screen, so the picture has to be closed on
  // this path too and not merely covered by the pause menu.
  EXPECT_FALSE(MenuGyroCalibration::IsOpen());
}

}  // namespace
