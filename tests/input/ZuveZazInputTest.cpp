// The blaster layer over the scripted blaster and permissions: the health and game-start
// messages, the permission routine and Init, connecting and disconnecting, the buttons, the
// screen buttons, the debug read-out, and the pads kept from the interface in Blaster mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BlasterFixture.h"
#include "combat/Player.h"
#include "engine/core/Routine.h"
#include "engine/input/Input.h"
#include "engine/storage/PlainStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "input/ZuvezazButton.h"
#include "input/Zuvezaz_Debug.h"
#include "support/HeadlessEngine.h"
#include "ui/Menus.h"

namespace engine {
// Found by argument lookup from the comparisons of the tests below.
inline bool operator==(const ScriptedBlasterDevice::HealthMessage& a, const ScriptedBlasterDevice::HealthMessage& b) {
  return a.health == b.health && a.state == b.state;
}
// Failed expectations on the message lists print each message through this operator. The casts
// show both fields as plain numbers, such as (80, 1), rather than as a character or a dump of
// bytes.
inline std::ostream& operator<<(std::ostream& out, const ScriptedBlasterDevice::HealthMessage& m) {
  return out << "(" << int(m.health) << ", " << int(m.state) << ")";
}
}  // namespace engine

namespace {

using engine::BlasterButton;
using engine::BlasterDamageState;
using engine::BlasterGameState;
using engine::Vector3;
using Button = ZuveZazInput::e_Button;
using Health = engine::ScriptedBlasterDevice::HealthMessage;

class ZuveZazInputTest : public test::BlasterTest {
 protected:
  // Starting in Touch mode makes a later switch to Blaster visible as a change. The instance has
  // to exist and have had its frame before a test connects the blaster, or the connection would go
  // unheard.
  void SetUp() override {
    MakeAiming(e_inputMode::Touch);
    ZuveZazInput::Instance();
    Step();  // its first frame: it hears the blaster from now on
  }
  // The menu and PlayerHP are statics that outlive the fixture, and tests here change both, so
  // they are put back for the next test. The percentages expected below count on PlayerHP being 5.
  ~ZuveZazInputTest() override {
    Menus::CurrentMenu = Menus::e_Menu::none;
    GameSettings::PlayerHP = 5;
  }
  // Writes the setting directly instead of going through InputMode::Mode, so a test can rely on
  // the mode without making a mode change.
  void Blaster() { GameSettings::Instance()->m_inputMode = e_inputMode::Blaster; }
  // Runs the permission routine on a host of its own, as the launch would.
  engine::RoutineHandle AskForPermissions() {
    engine::GameObject* host = engine::GameObject::Create("PermissionHost");
    // Any component can host a routine; a screen button with no button does nothing else.
    return host->AddComponent<ZuvezazButton>()->StartRoutine(ZuveZazInput::iGetAndroidPermissions());
  }
};

// Health 4 of PlayerHP 5 gives the 80 percent. The end of the damage state is a second message
// with the same percentage and the state None.
TEST_F(ZuveZazInputTest, AShieldLostInBlasterModeShows80PercentThenNoneTwoSecondsLater) {
  ConnectBlaster();
  Blaster();
  Player::Health(4);
  ZuveZazInput::TakeDamage(2.0f);
  EXPECT_EQ(blaster->HealthMessages(), (std::vector<Health>{{80, BlasterDamageState::TakingDamage}}));
  // The two checks bracket the two seconds: at 1.9 s there is still one message, and at 2.1 s the
  // closing one has arrived.
  StepAt(50, 1.9);
  EXPECT_EQ(blaster->HealthMessages().size(), 1u);
  StepAt(50, 0.2);
  EXPECT_EQ(blaster->HealthMessages(),
            (std::vector<Health>{{80, BlasterDamageState::TakingDamage}, {80, BlasterDamageState::None}}));
  Player::Health(5);
  ZuveZazInput::Heal(2.0f);
  EXPECT_EQ(blaster->HealthMessages().back(), (Health{100, BlasterDamageState::Healing}));
  ZuveZazInput::StartGame();
  EXPECT_EQ(blaster->GameStateMessages(), (std::vector<BlasterGameState>{BlasterGameState::GameStart}));
}

// The first loss at 0 s would end at 2 s, the second at 1 s ends at 3 s. The check at 2.5 s finds
// no None yet, and the one at 3.1 s finds exactly one, with 60 percent (3 of 5). The three
// messages in total show that the first loss never sends a None of its own.
TEST_F(ZuveZazInputTest, ASecondShieldLostWithinTwoSecondsIsNotCutShortByTheFirst) {
  ConnectBlaster();
  Blaster();
  Player::Health(4);
  ZuveZazInput::TakeDamage(2.0f);
  StepAt(50, 1.0);
  Player::Health(3);
  ZuveZazInput::TakeDamage(2.0f);
  StepAt(50, 1.5);  // the first message's two seconds are over
  EXPECT_EQ(blaster->HealthMessages(),
            (std::vector<Health>{{80, BlasterDamageState::TakingDamage}, {60, BlasterDamageState::TakingDamage}}));
  StepAt(50, 0.6);
  EXPECT_EQ(blaster->HealthMessages().back(), (Health{60, BlasterDamageState::None}));
  EXPECT_EQ(blaster->HealthMessages().size(), 3u);
}

TEST_F(ZuveZazInputTest, NothingIsSentOutsideBlasterModeAndNoShieldCountDividesByZero) {
  ConnectBlaster();
  InputMode::Mode(e_inputMode::Touch);
  ZuveZazInput::TakeDamage(2.0f);
  ZuveZazInput::StartGame();
  // Runs past the two seconds, so that a delayed None message would be caught as well as an
  // immediate one.
  StepAt(50, 2.5);
  EXPECT_TRUE(blaster->HealthMessages().empty());
  EXPECT_TRUE(blaster->GameStateMessages().empty());

  // The percentage drops its fraction (1 of 3 gives 33) and stays within 0 to 100: 9 of 5 gives
  // 100 and -1 of 5 gives 0. A PlayerHP of zero or less gives 0 whatever the health.
  struct Case {
    int health, playerHP, percent;
  } cases[] = {{5, 5, 100}, {4, 5, 80}, {1, 3, 33}, {0, 5, 0}, {3, 0, 0}, {2, -4, 0}, {-1, 5, 0}, {9, 5, 100}};
  for (const Case& c : cases) {
    EXPECT_EQ(ZuveZazInput::HealthPercent(c.health, c.playerHP), c.percent) << c.health << " of " << c.playerHP;
  }
  // The same call does send once the mode is Blaster, and a PlayerHP of 0 still yields a message,
  // with 0 percent.
  Blaster();
  GameSettings::PlayerHP = 0;
  ZuveZazInput::TakeDamage(2.0f);
  EXPECT_EQ(blaster->HealthMessages(), (std::vector<Health>{{0, BlasterDamageState::TakingDamage}}));
}

TEST_F(ZuveZazInputTest, APermissionAnsweredLaterIsWaitedForSoTheBlasterStartsAtOnce) {
  // Late leaves a request open until AnswerPending. With two of the three open, the routine must
  // keep running and must not yet record that it has asked.
  permissions->Script(ZuveZazInput::c_Permissions[1], engine::ScriptedPermissionService::e_Answer::Late);
  permissions->Script(ZuveZazInput::c_Permissions[2], engine::ScriptedPermissionService::e_Answer::Late);
  blaster->SetPresent(true);
  engine::RoutineHandle asking = AskForPermissions();
  StepAt(50, 2.0);
  EXPECT_TRUE(asking.IsRunning()) << "still waiting for the player's answers";
  EXPECT_EQ(permissions->Requests().size(), 3u);
  EXPECT_FALSE(engine::PlainStore::Instance().GetBool(ZuveZazInput::c_AskedForPermissionsKey).has_value());

  permissions->AnswerPending(true);
  Step();
  EXPECT_FALSE(asking.IsRunning());
  EXPECT_EQ(engine::PlainStore::Instance().GetBool(ZuveZazInput::c_AskedForPermissionsKey), true);
  // Init comes after the routine has ended, since it starts the search only when the permissions
  // are granted. The device is already present, so the next frame finds it.
  ZuveZazInput::Init();
  EXPECT_EQ(blaster->StartCount(), 1);
  Step();
  EXPECT_EQ(InputMode::Mode(), e_inputMode::Blaster) << "found, connected, and the mode follows";
}

TEST_F(ZuveZazInputTest, ARefusedPermissionKeepsTheBlasterOffAndAllGrantedAsksNothing) {
  GrantAll();
  // Only the second permission is taken back, so the request list shows that those already granted
  // are not asked for again.
  permissions->SetGranted(ZuveZazInput::c_Permissions[1], false);
  permissions->Script(ZuveZazInput::c_Permissions[1], engine::ScriptedPermissionService::e_Answer::Deny);
  engine::RoutineHandle asking = AskForPermissions();
  StepAt(50, 0.5);
  EXPECT_FALSE(asking.IsRunning()) << "a refusal is an answer";
  EXPECT_EQ(permissions->Requests(), (std::vector<std::string>{ZuveZazInput::c_Permissions[1]}));
  ZuveZazInput::Init();
  EXPECT_EQ(blaster->StartCount(), 0);

  // With the key cleared first, the last expectation speaks for this second run alone: a run that
  // asks nothing records nothing.
  engine::PlainStore::Instance().Delete(ZuveZazInput::c_AskedForPermissionsKey);
  permissions->SetGranted(ZuveZazInput::c_Permissions[1], true);
  asking = AskForPermissions();
  EXPECT_FALSE(asking.IsRunning()) << "ends at once";
  EXPECT_EQ(permissions->Requests().size(), 1u) << "no new request";
  EXPECT_FALSE(engine::PlainStore::Instance().GetBool(ZuveZazInput::c_AskedForPermissionsKey).has_value());
}

TEST_F(ZuveZazInputTest, AConnectSwitchesToBlasterModeAndADisconnectLeavesIt) {
  test::LogCapture log(engine::LogType::Log);
  ASSERT_EQ(InputMode::Mode(), e_inputMode::Touch);
  blaster->SetPresent(true);
  Step();
  EXPECT_EQ(InputMode::Mode(), e_inputMode::Touch) << "no search has started";
  engine::BlasterDevice::Instance().Start();
  Step();
  EXPECT_EQ(InputMode::Mode(), e_inputMode::Blaster);
  EXPECT_TRUE(log.Contains("Zuvezaz Device Connected"));

  blaster->SetOrientation(Vector3(1, 2, 3));
  blaster->Press(BlasterButton::Fire);
  Step();
  EXPECT_EQ(ZuveZazInput::Rotation(), Vector3(1, 2, 3));
  EXPECT_TRUE(ZuveZazInput::GetButton(Button::fire).held);
  blaster->SetPresent(false);
  Step();
  EXPECT_TRUE(log.Contains("Zuvezaz Device Disconnected"));
  // Losing the device does not change the mode back. Only the readings reset: the rotation is zero
  // and Fire is no longer held, although the script never released it.
  EXPECT_EQ(InputMode::Mode(), e_inputMode::Blaster);
  EXPECT_EQ(ZuveZazInput::Rotation(), Vector3::Zero());
  EXPECT_FALSE(ZuveZazInput::GetButton(Button::fire).held);
}

TEST_F(ZuveZazInputTest, ButtonsReadTheBlasterAndNoneIsNeverPressed) {
  ConnectBlaster();
  // One index is cast to both enums, so BlasterButton and e_Button must keep the same values from
  // 0 up to c_ButtonCount.
  for (int b = 0; b < ZuveZazInput::c_ButtonCount; ++b) blaster->Press(static_cast<BlasterButton>(b));
  Step();
  for (int b = 0; b < ZuveZazInput::c_ButtonCount; ++b) {
    const auto state = ZuveZazInput::GetButton(static_cast<Button>(b));
    EXPECT_TRUE(state.held && state.down) << ZuveZazInput::ButtonName(static_cast<Button>(b));
  }
  // Checked while every real button is down, so an out-of-range value that read some neighbouring
  // button would show up as pressed.
  for (Button nothing : {Button::none, static_cast<Button>(-1), static_cast<Button>(99)}) {
    const auto state = ZuveZazInput::GetButton(nothing);
    EXPECT_FALSE(state.held || state.down || state.up);
    EXPECT_FALSE(ZuveZazInput::GetButtonDown(nothing));
  }
  Step();
  EXPECT_FALSE(ZuveZazInput::GetButtonDown(Button::buttonA)) << "one frame per press";
}

TEST_F(ZuveZazInputTest, AScreenButtonActsOnlyOnItsScreenAndOneWithoutAScreenEverywhere) {
  ConnectBlaster();
  int onSettings = 0, anywhere = 0;
  auto make = [](Menus::e_Menu menu, int& presses) {
    auto* button = engine::GameObject::Create("BlasterButton")->AddComponent<ZuvezazButton>();
    button->menu = menu;
    button->button = Button::buttonA;
    // The listener keeps a reference to the caller's counter, which therefore has to live as long
    // as the button can be pressed.
    button->onPress.AddListener([&presses] { ++presses; });
  };
  make(Menus::e_Menu::Settings, onSettings);
  make(Menus::e_Menu::none, anywhere);
  Step();
  // One press on each of three screens: the Settings button counts only the last, the button
  // without a screen counts all three.
  for (Menus::e_Menu current : {Menus::e_Menu::none, Menus::e_Menu::Main, Menus::e_Menu::Settings}) {
    Menus::CurrentMenu = current;
    blaster->Press(BlasterButton::ButtonA);
    Step();
    blaster->Release(BlasterButton::ButtonA);
    Step(3);
  }
  EXPECT_EQ(onSettings, 1);
  EXPECT_EQ(anywhere, 3);
}

TEST_F(ZuveZazInputTest, TheReadOutNamesTheStateAndMayBeHiddenBeforeItsFirstFrame) {
  bool held[ZuveZazInput::c_ButtonCount] = {};
  EXPECT_EQ(Zuvezaz_Debug::Describe(false, Vector3(1, 2, 3), held), "Blaster Connected: False");
  held[static_cast<int>(Button::buttonY)] = true;
  held[static_cast<int>(Button::fire)] = true;
  // The vector's x is the roll, y the yaw and z the pitch. Numbers get two decimals and a
  // thousands separator, so 1234.567 reads 1,234.57.
  EXPECT_EQ(Zuvezaz_Debug::Describe(true, Vector3(-1.5f, 1234.567f, 12.0f), held),
            "Blaster Connected: True\nPitch: 12.00  Yaw: 1,234.57  Roll: -1.50\nbuttonY\nfire");

  // Switched off by the debug flags in the same frame as it is made.
  engine::GameObject* panel = engine::GameObject::Create("Zuvezaz_Debug");
  engine::GameObject* label = engine::GameObject::Create(Zuvezaz_Debug::c_TextName, &panel->GetTransform());
  label->AddComponent<engine::RectTransform>();
  label->AddComponent<engine::Text>()->SetText("left over");
  panel->AddComponent<Zuvezaz_Debug>();
  // No frame has run since the component was added, so Show has to reach the label without any
  // set-up from a first frame.
  Zuvezaz_Debug::Show(false);
  EXPECT_FALSE(label->ActiveSelf());
  Step();
  Zuvezaz_Debug::Show(true);
  EXPECT_TRUE(label->ActiveSelf());
  EXPECT_EQ(label->GetComponent<engine::Text>()->GetText(), "") << "emptied at its first frame";
}

TEST_F(ZuveZazInputTest, InBlasterModeThePadDrivesNeitherTheInterfaceNorTheNamedButtons) {
  const int pad = input->ConnectGamepad();
  // The Touch pass proves that these pad inputs normally come through; without it, the silence
  // expected in the Blaster pass could just mean a dead pad.
  for (e_inputMode mode : {e_inputMode::Touch, e_inputMode::Blaster}) {
    SCOPED_TRACE(static_cast<int>(mode));
    const bool reads = mode != e_inputMode::Blaster;
    InputMode::Mode(mode);
    Step();
    input->SetGamepadButton(pad, engine::GamepadButton::South, true);
    input->SetGamepadButton(pad, engine::GamepadButton::East, true);
    input->SetGamepadButton(pad, engine::GamepadButton::DpadUp, true);
    Step();
    EXPECT_EQ(engine::Input::GetButtonDown("Submit"), reads);
    EXPECT_EQ(engine::Input::GetButtonDown("Fire1"), reads);
    EXPECT_EQ(engine::Input::GetGamepadButtonDown(engine::GamepadButton::East), reads);
    EXPECT_EQ(engine::Input::GetAxisRaw("Vertical") > 0.5f, reads);
    // Releasing and stepping makes the next pass's presses new ones. A button still held would
    // report no down in Blaster mode for the wrong reason.
    input->SetGamepadButton(pad, engine::GamepadButton::South, false);
    input->SetGamepadButton(pad, engine::GamepadButton::East, false);
    input->SetGamepadButton(pad, engine::GamepadButton::DpadUp, false);
    Step();
  }
}

}  // namespace
