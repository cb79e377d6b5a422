/*
 * Counts down a timer each frame and, when it runs out, picks a target, moves the sight onto it
 * and calls the same DropBomb that serves the exercise.
 */
#include "combat/BombardierDemo.h"

#include "combat/BombTarget.h"
#include "combat/Bombardier.h"
#include "combat/Bombsight.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

void BombardierDemo::Update() {
  if (m_dropEvery <= 0.0f) return;
  // The first delay is read on the first active frame, so values set on the fields before then
  // count.
  if (!m_started) {
    m_started = true;
    m_timer = m_firstDrop;
  }
  m_timer -= Time::DeltaTime();
  if (m_timer > 0.0f) return;
  // Restarted before the checks below, so an attempt that finds nothing to aim at waits a full
  // interval too.
  m_timer = m_dropEvery;
  Bombardier* bombardier = Bombardier::Instance();
  if (!bombardier) return;
  Camera* camera = bombardier->m_camera.Get();
  Bombsight* sight = bombardier->m_bombsight.Get();
  const auto& targets = bombardier->Targets();
  if (!camera || !sight || targets.empty()) return;
  for (std::size_t tries = 0; tries < targets.size(); ++tries) {
    // m_next carries on from the last pick: at 4 with three targets, the search begins at index 1.
    BombTarget* target = targets[static_cast<std::size_t>(m_next++) % targets.size()].Get();
    // A target with a bomb already on its way is passed over, which spreads the drops.
    if (!target || target->m_killed || target->m_escaped || target->m_targetedBombCount > 0) continue;
    // The sight's world position is in screen pixels: move it by the difference.
    const Vector3 screen = camera->WorldToScreenPoint(target->GetTransform().Position());
    const Vector2 now = sight->ScreenPos();
    sight->SetPosition(sight->Position() + Vector2(screen.x - now.x, screen.y - now.y));
    bombardier->DropBomb();
    return;
  }
}

void BombardierDemo::RegisterType() {
  TypeRegistry::Register<BombardierDemo>("BombardierDemo")
      .Base<Component>()
      .Field("m_dropEvery", &BombardierDemo::m_dropEvery)
      .Field("m_firstDrop", &BombardierDemo::m_firstDrop);
}
