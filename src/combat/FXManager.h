// FXManager: where every short-lived combat effect is made and handed back — bullet hits,
// explosions, smoke and fire, debris, parachutes, sun glints, contrails and the small flashes on
// overlay widgets. Each effect is a copy of one of the templates in m_effects, taken from the
// pool "Pool_FX" and picked by FxType. Effects return themselves when they finish (ExplosionFX
// and friends); a caller that keeps one attached (an engine's fire) hands it back with Despawn.
//
//   FXManager::AddFXAtPosition(FXManager::FxType::BulletHit, point);   // returns by itself
//   Transform* fire = FXManager::AddFXToGameObject(FXManager::FxType::EngineFire, engineObject);
//   ...
//   FXManager::Despawn(fire);                                           // the caller lets go
//
// Every caller must accept nullptr back: a missing template or a bad type logs (debug builds)
// and spawns nothing.
//
// Contents: effect types · spawning · returning · component.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SpawnPool.h"
#include "engine/core/Template.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class FXManager : public engine::Component {
 public:
  // --- Effect types -------------------------------------------------------------------------
  // The index of each effect's template in m_effects; the order is fixed by the scene data.
  enum class FxType {
    BulletHit = 0,
    EngineSmoke = 1,
    EngineFire = 2,
    HealthBarShatter = 3,
    HealthBarAdd = 4,
    ExplosionDebris = 5,
    BigExplosion = 6,
    SunGlint = 7,
    Contrail = 8,
    Parachute = 9,
    SparkShower = 10,
    SmallExplosion = 11,
    UFOExplosion = 12,
    FlakBurst = 13,
    StunButtonAdd = 14,
    StunButtonRemove = 15,
    RocketExplosion = 16,
    V2Explosion = 17,
    WaterExplosion = 18,
    GroundExplosion = 19,
    WaterSplash = 20,
    EnemyRocketExplosion = 21,
    BulletHitArmor = 22,
    BombExplosion = 23,
    NumFxTypes = 24,
    None = 25,
  };
  static constexpr int c_NumFxTypes = static_cast<int>(FxType::NumFxTypes);
  static constexpr const char* c_PoolName = "Pool_FX";
  static constexpr const char* c_ObjectName = "FXManager";

  // Farthest distance along the flight axis (+z) at which an effect lives; an explosion that
  // drifts past it returns itself.
  static constexpr float MaxDistance = 20000.0f;

  // The value's name ("BulletHit"), or its number for a value outside the enumeration.
  static std::string TypeName(FxType type);

  // The manager: the cached one, else the component on the scene object "FXManager", else a new
  // object "FXManager" with one. The cache empties by itself when the object goes (and at quit).
  static FXManager* Instance();

  // --- Spawning -----------------------------------------------------------------------------
  // An effect of `type` at a world position with a rotation (Euler degrees), made a child of
  // `parent` (keeping its world pose) when one is given. Returns the copy's transform, or
  // nullptr: None quietly, an invalid type or a type without a template with a debug message.
  static engine::Transform* AddFXAtPosition(FxType type, const engine::Vector3& position);
  static engine::Transform* AddFXAtPosition(FxType type, const engine::Vector3& position,
                                            const engine::Vector3& eulerDegrees);
  static engine::Transform* AddFXAtPosition(FxType type, const engine::Vector3& position,
                                            const engine::Vector3& eulerDegrees, engine::Transform* parent);
  // The same from a template directly; a null template logs and gives nullptr.
  static engine::Transform* AddFXAtPosition(const std::shared_ptr<engine::Template>& prefab,
                                            const engine::Vector3& position, const engine::Vector3& eulerDegrees,
                                            engine::Transform* parent);
  // An effect at the object's current position, rotation zero, parented to it so it follows.
  static engine::Transform* AddFXToGameObject(FxType type, engine::GameObject& object);
  static engine::Transform* AddFXToGameObject(FxType type, engine::GameObject* object);

  // The template of `type`, or nullptr: None quietly; 0..23 the slot of m_effects (nullptr when
  // the slot is empty or past the end); anything else with the invalid-index message.
  static std::shared_ptr<engine::Template> GetFXPrefab(FxType type);

  // --- Returning ----------------------------------------------------------------------------
  // Hands a live effect back: it is moved under the manager at once (so it stops following what
  // it was attached to) and returned to "Pool_FX" after `delaySeconds` of game time (at once for
  // 0). nullptr, an effect already back, or an object that never came from the pool: ignored.
  static void Despawn(engine::Transform* effect);
  static void Despawn(engine::Transform* effect, float delaySeconds);
  // Returns every effect that is out of the pool, at once.
  static void Purge();

  // Whether `parent` is an ancestor of `child` (the child itself does not count).
  bool IsChildOf(const engine::Transform* child, const engine::Transform* parent) const;

  // --- Component ----------------------------------------------------------------------------
  void Awake() override;
  void Start() override;
  void OnApplicationQuit() override;

  // The pool "Pool_FX", made if it is missing (say, its object went with a scene).
  engine::SpawnPool* GetPool();

  static void RegisterType();

  // One template per FxType value, in value order (set in the scene file); exactly 24.
  std::vector<engine::TemplateRef> m_effects;

 private:
  engine::Ref<engine::SpawnPool> m_pool;
  static inline engine::Ref<FXManager> instance;
};
