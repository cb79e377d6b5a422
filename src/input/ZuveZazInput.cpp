#include "input/ZuveZazInput.h"

#include <algorithm>
#include <cmath>

#include "combat/Player.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/BlasterDevice.h"
#include "engine/platform/PermissionService.h"
#include "engine/storage/PlainStore.h"
#include "foundation/GameSettings.h"
#include "input/InputMode.h"
#include "ui/MenuInfoDialog.h"
#include "ui/TermCatalog.h"

using namespace engine;

namespace {

constexpr const char* c_ButtonNames[ZuveZazInput::c_ButtonCount] = {
    "buttonX", "buttonY", "buttonA", "buttonB", "buttonC",  "buttonD",  "buttonE",
    "buttonF", "fire",    "thumb1",  "thumb2",  "forward1", "forward2", "backward",
};

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool AnyAnswerPending() {
  for (const char* permission : ZuveZazInput::c_Permissions) {
    if (PermissionService::Instance().IsPending(permission)) return true;
  }
  return false;
}

}  // namespace

ZuveZazInput* ZuveZazInput::Instance() {
  if (ZuveZazInput* cached = instance.Get()) return cached;
  ZuveZazInput* found = GameObject::FindObjectOfType<ZuveZazInput>(true);
  if (!found) found = GameObject::Create("ZuveZazInput")->AddComponent<ZuveZazInput>();
  instance.Reset(found);
  return found;
}

std::string ZuveZazInput::ButtonName(e_Button button) {
  const int index = static_cast<int>(button);
  if (index < 0 || index >= c_ButtonCount) return "none";
  return c_ButtonNames[index];
}

ZuveZazInput::ButtonState ZuveZazInput::GetButton(e_Button button) {
  const int index = static_cast<int>(button);
  if (index < 0 || index >= c_ButtonCount) return {};
  const BlasterButtonState state = BlasterDevice::Instance().GetButton(index);
  return {state.held, state.down, state.up};
}

bool ZuveZazInput::GetButtonDown(e_Button button) { return GetButton(button).down; }

Vector3 ZuveZazInput::Rotation() {
  const BlasterDevice& device = BlasterDevice::Instance();
  if (!device.IsConnected()) return Vector3::Zero();
  // A device that reports garbage must not turn the view into NaNs.
  const Vector3 angles = device.Orientation();
  return Finite(angles) ? angles : Vector3::Zero();
}

bool ZuveZazInput::Connected() { return BlasterDevice::Instance().IsConnected(); }

bool ZuveZazInput::PermissionsGranted() {
  for (const char* permission : c_Permissions) {
    if (!PermissionService::Instance().IsGranted(permission)) return false;
  }
  return true;
}

Routine ZuveZazInput::iGetAndroidPermissions() {
  if (PermissionsGranted()) co_return;
  co_await MenuInfoDialog::iShowInfo(TermCatalog::Translate("Help/PermissionsReason"));
  for (const char* permission : c_Permissions) {
    if (!PermissionService::Instance().IsGranted(permission)) PermissionService::Instance().Request(permission);
  }
  // The callers start the blaster right after this routine: without the answers in, a first run
  // that grants everything would start it only at the next launch. Real time, so that an
  // unanswered request cannot hold a paused game's start for ever either.
  float waited = 0.0f;
  while (AnyAnswerPending() && waited < c_PermissionAnswerSeconds) {
    co_await NextFrame();
    waited += Time::UnscaledDeltaTime();
  }
  if (AnyAnswerPending()) Log::Warning("The Bluetooth permissions were not answered; the blaster stays off");
  if (StorageResult saved = PlainStore::Instance().SetBool(c_AskedForPermissionsKey, true); !saved) {
    Log::Warning("Could not store " + std::string(c_AskedForPermissionsKey) + ": " + saved.message);
  }
}

void ZuveZazInput::Init() {
  if (!PermissionsGranted()) return;
  // The object must exist to hear the connect notification, which switches the mode.
  Instance();
  BlasterDevice& device = BlasterDevice::Instance();
  if (!device.IsConnected()) device.Start(false, false);
  if (device.IsConnected()) InputMode::Mode(e_inputMode::Blaster);
}

void ZuveZazInput::StartGame() {
  if (InputMode::BlasterMode()) BlasterDevice::Instance().SendGameState(BlasterGameState::GameStart);
}

void ZuveZazInput::EndGame(bool victory) {
  if (InputMode::BlasterMode()) {
    BlasterDevice::Instance().SendGameState(victory ? BlasterGameState::Victory : BlasterGameState::Defeat);
  }
}

void ZuveZazInput::TakeDamage(float /*duration*/) {
  ZuveZazInput* input = Instance();
  // A newer message replaces the one running: the older one's "none" would end it early.
  input->m_health.Stop();
  input->m_health = input->StartRoutine(input->iChangeHealth(static_cast<int>(BlasterDamageState::TakingDamage)));
}

void ZuveZazInput::Heal(float /*duration*/) {
  ZuveZazInput* input = Instance();
  input->m_health.Stop();
  input->m_health = input->StartRoutine(input->iChangeHealth(static_cast<int>(BlasterDamageState::Healing)));
}

int ZuveZazInput::HealthPercent(int health, int playerHP) {
  if (playerHP <= 0) return 0;
  const long long percent = static_cast<long long>(std::max(health, 0)) * 100 / playerHP;
  return static_cast<int>(std::min(percent, 100LL));
}

Routine ZuveZazInput::iChangeHealth(int damageState) {
  const auto health = static_cast<std::uint8_t>(HealthPercent(Player::Health(), GameSettings::PlayerHP));
  if (InputMode::BlasterMode()) {
    BlasterDevice::Instance().SendHealth(health, static_cast<BlasterDamageState>(damageState));
  }
  co_await WaitForSeconds(c_HealthMessageSeconds);
  if (InputMode::BlasterMode()) BlasterDevice::Instance().SendHealth(health, BlasterDamageState::None);
}

void ZuveZazInput::Start() {
  if (!instance.Get()) instance.Reset(this);
  if (instance.Get() != this || m_subscribed) return;
  BlasterDevice& device = BlasterDevice::Instance();
  m_connectToken = device.connected.Subscribe(*this, [this] { OnDeviceConnected(); });
  m_disconnectToken = device.disconnected.Subscribe(*this, [this] { OnDeviceDisconnected(); });
  m_subscribed = true;
}

void ZuveZazInput::Update() {
  // In Blaster mode the pad is the blaster's alone (see the header).
  if (instance.Get() == this) Input::SetGamepadsIgnored(InputMode::BlasterMode());
}

void ZuveZazInput::OnDeviceConnected() {
  Log::Info("Zuvezaz Device Connected");
  InputMode::Mode(e_inputMode::Blaster);
}

void ZuveZazInput::OnDeviceDisconnected() {
  // The mode stays: the player may plug the blaster back in, and the view settles straight ahead.
  Log::Info("Zuvezaz Device Disconnected");
}

void ZuveZazInput::OnDestroy() {
  // The subscriptions are owned by this object and go with it (unsubscribing by token could hit
  // another device's handlers once a test has installed a new one).
  m_subscribed = false;
  if (instance.Get() == this) {
    instance.Reset(nullptr);
    Input::SetGamepadsIgnored(false);
  }
}

void ZuveZazInput::OnApplicationQuit() { instance.Reset(nullptr); }

void ZuveZazInput::RegisterType() { TypeRegistry::Register<ZuveZazInput>("ZuveZazInput").Base<Component>(); }
