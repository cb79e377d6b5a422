#include "ui/MenuGyroCalibration.h"

#include "engine/anim/Animation.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "foundation/Extensions.h"
#include "foundation/GameState.h"
#include "ui/CovertArt.h"
#include "ui/MenuControls.h"

using e_Menu = Menus::e_Menu;

namespace {

constexpr const char* c_CanvasName = "Canvas_GyroCalibration";
constexpr const char* c_MeshName = "GyroCalibrationMesh";

}  // namespace

void MenuGyroCalibration::Show() {
  MenuGyroCalibration* screen = instance.Get();
  engine::GameObject* obj = m_obj.Get();
  if (!screen || !obj) return;
  MenuControls::Hide();
  CovertArt::Hide(0.0f);
  // The screen does not open through the manager, which is what switches a screen on again
  // after the HUD switched them all off for a game: from the pause menu it would stay dark.
  screen->GetGameObject().SetActive(true);
  obj->SetActive(true);
  // The screen can be opened from the pause menu, so the animation runs in real time: frozen
  // by the pause it would show nothing of how to hold the device.
  screen->m_playing.Stop();
  if (engine::Animation* anim = m_anim.Get()) {
    anim->Stop();
    screen->m_playing = screen->StartRoutine(Extensions::Play(anim, true));
  }
  Menus::CurrentMenu = e_Menu::GyroCalibration;
}

void MenuGyroCalibration::Hide() {
  if (MenuGyroCalibration* screen = instance.Get()) screen->m_playing.Stop();
  if (engine::GameObject* obj = m_obj.Get()) obj->SetActive(false);
  if (!GameState::InGame()) CovertArt::Show(0.0f);
  MenuControls::Show();
}

bool MenuGyroCalibration::IsOpen() {
  engine::GameObject* obj = m_obj.Get();
  return obj && obj->ActiveSelf();
}

void MenuGyroCalibration::HideMenu() { Hide(); }

void MenuGyroCalibration::Back() { Hide(); }

void MenuGyroCalibration::Awake() {
  if (!s_clearRegistered) {
    s_clearRegistered = true;
    engine::Application::RegisterStaticClear(&MenuGyroCalibration::ClearStatics);
  }
  instance.Reset(this);
  engine::Transform* canvas = Extensions::FindRecursive(GetTransform(), c_CanvasName);
  engine::GameObject* obj = canvas ? &canvas->GetGameObject() : engine::GameObject::FindIncludingInactive(c_CanvasName);
  m_obj.Reset(obj);
  engine::Transform* mesh = obj ? Extensions::FindRecursive(obj->GetTransform(), c_MeshName) : nullptr;
  m_anim.Reset(mesh ? mesh->GetGameObject().GetComponent<engine::Animation>() : nullptr);
  GetTransform().SetLocalPosition(engine::Vector3(0.0f, 0.0f, -100.0f));
  if (obj) obj->SetActive(false);
}

void MenuGyroCalibration::Update() {
  // Another screen opened over this one (the pause menu from Escape in combat, say): the
  // picture goes with it rather than staying up behind the new screen.
  if (IsOpen() && Menus::CurrentMenu != e_Menu::GyroCalibration) {
    m_playing.Stop();
    if (engine::GameObject* obj = m_obj.Get()) obj->SetActive(false);
  }
}

void MenuGyroCalibration::OnDestroy() {
  if (instance == this) instance.Reset();
}

void MenuGyroCalibration::ClearStatics() {
  s_clearRegistered = false;
  instance.Reset();
  m_obj.Reset();
  m_anim.Reset();
}

void MenuGyroCalibration::RegisterType() {
  engine::TypeRegistry::Register<MenuGyroCalibration>("MenuGyroCalibration")
      .Base<Menu>()
      .Method("HideMenu", &MenuGyroCalibration::HideMenu);
}
