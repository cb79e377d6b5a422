/*
 * Drives the blaster devices through scripted input and checks what a game would read from them:
 * connection state, button edges, orientation and outgoing messages. The scripted tests change a
 * fake device through m_device, call Step() so that PlatformSystem polls it, then read the result
 * through BlasterDevice::Instance(). Changes become visible with a poll, so a Step() or Poll() has
 * to stand between a change and its check. The null and gamepad devices are polled directly,
 * without an engine, and the gamepad gets its input from a virtual SDL joystick.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/BlasterDevice.h"
#include "engine/platform/GamepadBlasterDevice.h"
#include "engine/platform/NullBlasterDevice.h"
#include "engine/platform/PlatformSystem.h"
#include "engine/platform/ScriptedBlasterDevice.h"
#include "support/HeadlessEngine.h"

using namespace engine;

namespace {

// A headless engine whose platform system polls a scripted blaster once a frame.
class BlasterDeviceTest : public test::HeadlessEngineTest {
 protected:
  BlasterDeviceTest() {
    GetEngine().AddSystem(std::make_unique<PlatformSystem>());
    auto device = std::make_unique<ScriptedBlasterDevice>();
    m_device = device.get();
    // The raw pointer is taken before the move, because the unique_ptr is empty afterwards. The
    // subscriptions follow the replacement so that they attach to the scripted device and not to
    // whichever instance was there before.
    BlasterDevice::SetInstance(std::move(device));
    BlasterDevice::Instance().connected.Subscribe([this] { ++m_connects; });
    BlasterDevice::Instance().disconnected.Subscribe([this] { ++m_disconnects; });
  }
  // The instance is global and its event handlers capture this fixture, so the scripted device has
  // to be taken out before the fixture's counters are gone.
  ~BlasterDeviceTest() override { BlasterDevice::SetInstance(nullptr); }

  BlasterButtonState Fire() const { return BlasterDevice::Instance().GetButton(BlasterButton::Fire); }

  // Not owned: the device was handed to BlasterDevice, and this pointer is good until the instance
  // is replaced.
  ScriptedBlasterDevice* m_device = nullptr;
  int m_connects = 0;
  int m_disconnects = 0;
};

TEST_F(BlasterDeviceTest, ConnectsOnlyOnceTheSearchHasStarted) {
  // A blaster within reach is not enough. Without Start() the poll in this step must leave it
  // unconnected and raise no event.
  m_device->SetPresent(true);
  Step();
  EXPECT_FALSE(BlasterDevice::Instance().IsConnected());
  EXPECT_EQ(m_connects, 0);

  BlasterDevice::Instance().Start();
  BlasterDevice::Instance().Start();  // ignored
  EXPECT_EQ(m_device->StartCount(), 1);
  EXPECT_FALSE(BlasterDevice::Instance().IsConnected());  // news arrives with the next poll
  Step();
  EXPECT_TRUE(BlasterDevice::Instance().IsConnected());
  EXPECT_EQ(m_connects, 1);
  // The event marks the change to connected, so three further polls with the blaster still present
  // leave the count at 1.
  Step(3);
  EXPECT_EQ(m_connects, 1);
}

TEST_F(BlasterDeviceTest, DownAndUpEdgesLastExactlyOneFrame) {
  m_device->SetPresent(true);
  BlasterDevice::Instance().Start();
  Step();

  m_device->Press(BlasterButton::Fire);
  // A second button goes down in the same frame and is not released, to show at the end that
  // releasing Fire leaves it alone.
  m_device->Press(BlasterButton::ButtonY);
  Step();
  EXPECT_TRUE(Fire().held);
  EXPECT_TRUE(Fire().down);
  EXPECT_FALSE(Fire().up);
  EXPECT_TRUE(BlasterDevice::Instance().GetButton(BlasterButton::ButtonY).down);
  // No input changes before this poll, so held stays true while the down edge has to disappear.
  Step();
  EXPECT_TRUE(Fire().held);
  EXPECT_FALSE(Fire().down);
  Step(5);
  EXPECT_TRUE(Fire().held);
  EXPECT_FALSE(Fire().down);

  m_device->Release(BlasterButton::Fire);
  Step();
  EXPECT_FALSE(Fire().held);
  EXPECT_TRUE(Fire().up);
  Step();
  EXPECT_FALSE(Fire().up);
  EXPECT_TRUE(BlasterDevice::Instance().GetButton(BlasterButton::ButtonY).held);  // others untouched
}

TEST_F(BlasterDeviceTest, DisconnectingClearsAHeldTriggerAndTheOrientation) {
  m_device->SetPresent(true);
  BlasterDevice::Instance().Start();
  // Pressed before the first poll, so connection, trigger and orientation all arrive in the same
  // step.
  m_device->Press(BlasterButton::Fire);
  m_device->SetOrientation(Vector3(5.0f, -30.0f, 12.5f));
  Step();
  ASSERT_TRUE(Fire().held);
  EXPECT_FLOAT_EQ(BlasterDevice::Instance().Orientation().y, -30.0f);
  EXPECT_TRUE(BlasterDevice::Instance().SendHealth(80, BlasterDamageState::TakingDamage));

  m_device->SetPresent(false);  // the trigger is still down on the lost blaster
  Step();
  EXPECT_FALSE(BlasterDevice::Instance().IsConnected());
  EXPECT_EQ(m_disconnects, 1);
  EXPECT_FALSE(Fire().held);
  EXPECT_FALSE(Fire().down);
  // Losing the device is not reported as a release: held drops to false without an up edge, so
  // code that fires on release does not run.
  EXPECT_FALSE(Fire().up);
  EXPECT_FLOAT_EQ(BlasterDevice::Instance().Orientation().y, 0.0f);
  EXPECT_FALSE(BlasterDevice::Instance().SendGameState(BlasterGameState::GameStart));

  m_device->SetPresent(true);  // back, trigger still held: a fresh press
  Step();
  EXPECT_EQ(m_connects, 2);
  EXPECT_TRUE(Fire().down);
  ASSERT_EQ(m_device->HealthMessages().size(), 1u);
  EXPECT_EQ(m_device->HealthMessages()[0].health, 80);
  // The game state sent while disconnected was refused and not kept for later; the one health
  // message, 80, dates from before the loss.
  EXPECT_TRUE(m_device->GameStateMessages().empty());
}

TEST_F(BlasterDeviceTest, NoneAndUnknownButtonsAreNeverPressed) {
  m_device->SetPresent(true);
  BlasterDevice::Instance().Start();
  // Everything in the valid index range is pressed first, so a clear state below cannot come from
  // a button that was simply left alone.
  for (int b = 0; b < BlasterDevice::c_ButtonCount; ++b) m_device->Press(static_cast<BlasterButton>(b));
  Step();
  for (int b : {static_cast<int>(BlasterButton::None), -1, 15, 99}) {
    const BlasterButtonState state = BlasterDevice::Instance().GetButton(b);
    EXPECT_FALSE(state.held || state.down || state.up) << b;
  }
  // The counterpart to the loop above: a real button, read through the same integer overload, does
  // report the press.
  EXPECT_TRUE(BlasterDevice::Instance().GetButton(static_cast<int>(BlasterButton::Backward)).held);
}

TEST(NullBlasterDeviceTest, NeverConnects) {
  NullBlasterDevice device;
  device.Start();
  device.Poll(0.02f);
  // Started and connected are separate states; a search that finds nothing stays started.
  EXPECT_TRUE(device.IsStarted());
  EXPECT_FALSE(device.IsConnected());
  EXPECT_FALSE(device.SendHealth(100, BlasterDamageState::None));
}

// SDL's virtual game controller stands in for a real pad.
class GamepadBlasterDeviceTest : public ::testing::Test {
 protected:
  // SDL builds or machines without virtual controllers skip the test instead of failing it.
  // TearDown still runs after a skip, so it must cope with a half-finished setup.
  void SetUp() override {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << SDL_GetError();
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test Pad";
    m_index = SDL_JoystickAttachVirtualEx(&desc);
    if (m_index < 0) GTEST_SKIP() << "no virtual game controllers: " << SDL_GetError();
    m_joystick = SDL_JoystickOpen(m_index);
    ASSERT_NE(m_joystick, nullptr) << SDL_GetError();
  }
  void TearDown() override {
    if (m_joystick) SDL_JoystickClose(m_joystick);
    if (m_index >= 0) SDL_JoystickDetachVirtual(m_index);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }

  SDL_Joystick* m_joystick = nullptr;
  // SDL device indices start at 0, so -1 stands for nothing attached.
  int m_index = -1;
};

TEST_F(GamepadBlasterDeviceTest, ThePadIsTheBlaster) {
  GamepadBlasterDevice device;
  int disconnects = 0;
  device.disconnected.Subscribe([&] { ++disconnects; });
  device.Start();
  device.Poll(0.02f);
  ASSERT_TRUE(device.IsConnected());
  EXPECT_FALSE(device.UsesGyroscope());

  // SDL axes run from -32768 to 32767, so this is a trigger pulled all the way. The right stick
  // below gets the same full deflection.
  SDL_JoystickSetVirtualAxis(m_joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  SDL_JoystickSetVirtualButton(m_joystick, SDL_CONTROLLER_BUTTON_Y, 1);
  SDL_JoystickSetVirtualButton(m_joystick, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 1);
  SDL_JoystickSetVirtualAxis(m_joystick, SDL_CONTROLLER_AXIS_RIGHTX, 32767);
  device.Poll(0.5f);
  EXPECT_TRUE(device.GetButton(BlasterButton::Fire).down);
  EXPECT_TRUE(device.GetButton(BlasterButton::ButtonY).down);
  EXPECT_TRUE(device.GetButton(BlasterButton::ButtonC).held);
  EXPECT_FALSE(device.GetButton(BlasterButton::ButtonA).held);
  // Full right stick for half a second turns the yaw by half the stick rate.
  EXPECT_NEAR(device.Orientation().y, GamepadBlasterDevice::c_StickDegreesPerSecond * 0.5f, 0.5f);
  EXPECT_TRUE(device.SendHealth(60, BlasterDamageState::TakingDamage));
  // Stick forward lifts the aim: pitch is z, and roll (x) never moves.
  SDL_JoystickSetVirtualAxis(m_joystick, SDL_CONTROLLER_AXIS_RIGHTX, 0);
  // SDL counts a stick pushed forward as negative, so full forward is -32768 and must come out as
  // a positive pitch: a quarter of a second gives a quarter of the stick rate.
  SDL_JoystickSetVirtualAxis(m_joystick, SDL_CONTROLLER_AXIS_RIGHTY, -32768);
  device.Poll(0.25f);
  EXPECT_NEAR(device.Orientation().z, GamepadBlasterDevice::c_StickDegreesPerSecond * 0.25f, 0.5f);
  EXPECT_EQ(device.Orientation().x, 0.0f);

  // Pulls the pad out in the middle of the test. Both members are reset so that TearDown does not
  // close or detach a second time.
  SDL_JoystickClose(m_joystick);
  m_joystick = nullptr;
  SDL_JoystickDetachVirtual(m_index);
  m_index = -1;
  device.Poll(0.02f);
  EXPECT_FALSE(device.IsConnected());
  EXPECT_EQ(disconnects, 1);
  EXPECT_FALSE(device.GetButton(BlasterButton::Fire).held);
  EXPECT_FLOAT_EQ(device.Orientation().y, 0.0f);
}

}  // namespace
