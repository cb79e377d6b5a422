/*
 * Keeps two text counters in step with the bombing run and passes the player's steering and drop
 * button to it. The counters are driven by events: filled once at start, then rewritten when
 * Bombardier announces a change. The controls are polled in Update and write straight into the
 * bombsight, which is reached through the bombardier.
 */
#include "combat/HUDBombardier.h"

#include <string>

#include "combat/Bombardier.h"
#include "combat/Bombsight.h"
#include "combat/Player.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "foundation/GameState.h"
#include "input/InputMode.h"

using namespace engine;

void HUDBombardier::Start() {
  m_bombToken = Bombardier::OnBombCountChanged.Subscribe(*this, [this](int count) {
    if (Text* text = m_bombCountText.Get()) text->SetText(std::to_string(count));
  });
  m_targetToken = Bombardier::OnTargetCountChanged.Subscribe(*this, [this](int count) {
    if (Text* text = m_targetCountText.Get()) text->SetText(std::to_string(count));
  });
  // The handlers above run only when an event fires, so the present counts are written once here.
  if (Text* text = m_bombCountText.Get()) text->SetText(std::to_string(Bombardier::BombCount()));
  if (Text* text = m_targetCountText.Get()) text->SetText(std::to_string(Bombardier::TargetCount()));
}

void HUDBombardier::OnDestroy() {
  // The handlers capture `this`, so the subscriptions end with the component.
  Bombardier::OnBombCountChanged.Unsubscribe(m_bombToken);
  Bombardier::OnTargetCountChanged.Unsubscribe(m_targetToken);
}

void HUDBombardier::RegisterType() {
  TypeRegistry::Register<HUDBombardier>("HUDBombardier")
      .Base<Component>()
      .Field("m_bombCountText", &HUDBombardier::m_bombCountText)
      .Field("m_targetCountText", &HUDBombardier::m_targetCountText);
}

void BombardierInput::Start() {
  if (!m_bombardier) m_bombardier.Reset(Bombardier::Instance());
  // With no bombardier to control, the whole game object goes, not just this component.
  if (!m_bombardier) Object::Destroy(&GetGameObject());
}

void BombardierInput::Update() {
  Bombardier* bombardier = m_bombardier.Get();
  if (!bombardier || GameState::Paused()) return;
  if (Bombsight* sight = bombardier->m_bombsight.Get()) {
    if (InputMode::MouseMode()) {
      // Without a player camera the screen stands in for it: the pointer is still measured from
      // the middle.
      const Camera* camera = GameObject::FindObjectOfType<Player>() ? Player::Camera() : nullptr;
      const float width = camera ? static_cast<float>(camera->PixelWidth()) : static_cast<float>(Screen::Width());
      const float height = camera ? static_cast<float>(camera->PixelHeight()) : static_cast<float>(Screen::Height());
      const Vector3 mouse = Input::MousePosition();
      // Zero is the middle: on a 1920 by 1080 view a pointer at (1440, 540) gives (480, 0).
      sight->m_userTargetPos = Vector2(mouse.x - width * 0.5f, mouse.y - height * 0.5f);
    } else {
      float x = Input::GetAxis("Horizontal");
      float y = -Input::GetAxis("Vertical");
      // Each axis is cut off separately and not rescaled: with 0.1, a 0.08 becomes 0 while 0.12
      // stays 0.12.
      if (x > -m_deadZone && x < m_deadZone) x = 0.0f;
      if (y > -m_deadZone && y < m_deadZone) y = 0.0f;
      sight->m_userInput = Vector2(x, y);
    }
  }
  if (Input::GetButtonDown("Fire1")) bombardier->DropBomb();
}

void BombardierInput::RegisterType() {
  TypeRegistry::Register<BombardierInput>("BombardierInput")
      .Base<Component>()
      .Field("m_deadZone", &BombardierInput::m_deadZone)
      .Field("m_bombardier", &BombardierInput::m_bombardier);
}
