// The scripted gunner the end-to-end tests and the release soak play their games with. Once a
// frame while a game is on it aims at a live enemy plane in front and holds the trigger within
// range, in bursts that keep the guns from overheating. It plays through the scripted input, as a
// player would: the pointer in mouse mode, the gimbal and the fire buttons' call in the others.
// Header-only and free of GoogleTest, so that tools/soak can use it too.
#pragma once

#include <limits>

#include "combat/Bullet.h"
#include "combat/EnemyPlane.h"
#include "combat/EnemyPlaneMgr.h"
#include "combat/Engine.h"
#include "combat/Gun.h"
#include "combat/Player.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/input/scripted/ScriptedInput.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "foundation/GameSettings.h"
#include "foundation/GameState.h"
#include "input/InputMode.h"
#include "input/TouchLook.h"

namespace test {

class ScriptedGunner {
 public:
  // `step`: the seconds a frame steps (the rounds' drop is counted in whole frames);
  // `firingRange`: beyond it the rounds spread too wide to hit.
  explicit ScriptedGunner(double step, float firingRange = 2000.0f) : m_step(step), m_firingRange(firingRange) {}

  // Aims and fires for this frame; nothing outside a game.
  void Frame(engine::ScriptedInput& input) {
    if (!GameState::InGame()) return;
    engine::Vector3 aim;
    if (!ChooseTarget(aim)) {
      Trigger(input, false);
      return;
    }
    // Mouse aiming turns the view after the pointer; without it the gimbal is turned directly.
    const bool mouseAimed = InputMode::Mode() == e_inputMode::Mouse && PointMouseAt(input, aim);
    Player* player = Player::Instance();
    engine::Transform* gimbal = player ? player->GetTransform().Find("Gimbal") : nullptr;
    if (!mouseAimed && gimbal) {
      gimbal->SetRotation(engine::Quaternion::LookRotation((aim - gimbal->Position()).Normalized()));
    }
    const float heat = Gun::Heat();
    if (heat >= 0.5f) m_resting = true;
    if (heat <= 0.15f) m_resting = false;
    Trigger(input, !m_resting && aim.Magnitude() < m_firingRange);
  }

  // The trigger: the left mouse button in mouse mode, the fire buttons' call in the others.
  void Trigger(engine::ScriptedInput& input, bool held) {
    if (held != m_mouseHeld) {
      if (held) {
        input.PressMouseButton(0);
      } else {
        input.ReleaseMouseButton(0);
      }
      m_mouseHeld = held;
    }
    if (InputMode::Mode() != e_inputMode::Mouse) Gun::Firing(held);
  }

 private:
  // The plane under fire stays the target while it lives and is in front (damage spread over
  // several planes downs none); then the nearest one in front. Its aim point: where a round fired
  // now meets the plane's engine, whose hits count double (the plane itself without one), if the
  // plane flies on as it flies now. (The aim assist's marker leads the plane's middle, not its
  // engine, and it is gone from the fourth wave on.)
  bool ChooseTarget(engine::Vector3& aim) {
    const double step = m_step;
    auto aimPoint = [step](const EnemyPlane& plane) {
      engine::Vector3 at = plane.GetTransform().Position();
      for (const auto& engine : plane.m_engines) {
        if (const auto* sphere = engine ? engine->GetGameObject().GetComponent<engine::Collider>() : nullptr) {
          at = sphere->GetWorldShape().center;
          break;
        }
      }
      const engine::Rigidbody* body = plane.m_rigidbody.Get();
      const engine::Vector3 velocity = body ? body->Velocity() : engine::Vector3::Zero();
      // The flight time by fixed-point steps; after k frames a round has dropped and drifted
      // toward +z by its rate x dt² x k(k + 1) / 2.
      engine::Vector3 point = at;
      for (int i = 0; i < 6; ++i) {
        const float t = point.Magnitude() / GameSettings::BulletSpeed;
        const float frames = t / static_cast<float>(step);
        const float growth = static_cast<float>(step * step) * frames * (frames + 1.0f) * 0.5f;
        point = at + velocity * t - engine::Vector3(0.0f, -Bullet::DropRate * growth, Bullet::FallbackRate * growth);
      }
      return point;
    };
    // The gun position is the world origin looking along +z: what has flown past is out of reach.
    auto reachable = [](const EnemyPlane* plane, const engine::Vector3& point) {
      return plane && plane->IsAlive() && point.z > 0.0f;
    };
    if (EnemyPlane* locked = m_target.Get(); locked && reachable(locked, aimPoint(*locked))) {
      aim = aimPoint(*locked);
      return true;
    }
    m_target.Reset(nullptr);
    float nearest = std::numeric_limits<float>::max();
    for (EnemyPlane* plane : EnemyPlaneMgr::AllEnemyPlanes()) {
      const engine::Vector3 point = aimPoint(*plane);
      if (!reachable(plane, point) || point.Magnitude() >= nearest) continue;
      nearest = point.Magnitude();
      aim = point;
      m_target.Reset(plane);
    }
    return m_target.Get() != nullptr;
  }

  // Puts the pointer where mouse aiming turns the view onto `aim`: mouse aiming places its target
  // at the pointer's point 10 units before the fixed gun-port camera, spread by the sensitivity.
  static bool PointMouseAt(engine::ScriptedInput& input, const engine::Vector3& aim) {
    engine::GameObject* fixed = engine::GameObject::Find(TouchLook::c_FixedCameraName);
    engine::Camera* camera = fixed ? fixed->GetComponent<engine::Camera>() : nullptr;
    if (!camera || aim.z <= 0.0f) return false;
    const float spread = 1.0f + GameSettings::MouseSensitivity();
    const float depth = TouchLook::c_MouseDepth;
    engine::Vector3 point(depth * aim.x / aim.z / spread, depth * aim.y / aim.z / spread, depth);
    if (GameSettings::InvertHor()) point.x = -point.x;
    if (GameSettings::InvertVer()) point.y = -point.y;
    const engine::Vector3 screen = camera->WorldToScreenPoint(point);
    input.MoveMouse(engine::Vector2(screen.x, screen.y));
    return true;
  }

  double m_step;
  float m_firingRange;
  bool m_mouseHeld = false;
  bool m_resting = false;
  engine::Ref<EnemyPlane> m_target;
};

}  // namespace test
