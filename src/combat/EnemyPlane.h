// EnemyPlane: the component on every enemy aircraft template — fighters, bombers, flying bombs,
// the giant static target and the special targets. Copies come from the plane pool, are set up
// by the wave that launches them and fly under rigid-body physics: each physics step runs the
// handler of the plane's state, then pushes it forward with engine power × throttle.
//
// Axes: the player sits at the origin looking along +z. Planes start far out (z up to 5000),
// face -z, attack from z 1000 and count as past the player below z -200; y is height.
//
// Contents: enumerations · constants and events · properties · virtual operations · flight
// (EnemyPlaneFlight.cpp) · damage and death (EnemyPlaneDamage.cpp) · component · fields.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"

class AirplaneSpec;
class Bullet;
class Contrail;
class Engine;
class OffScreenMarker;
class TargetComponent;
class Wave;

namespace engine {
class Collider;
class GameObject;
class Rigidbody;
class Transform;
}  // namespace engine

class EnemyPlane : public engine::Component {
 public:
  // --- Enumerations -------------------------------------------------------------------------
  enum class e_state {
    approaching = 0,
    attacking = 1,
    stunned = 2,
    passed = 3,
    dying = 4,
    exploded = 5,
    wrecked = 6,
    despawned = 7,
    special = 8,
  };
  // What kind of target a plane is; the aircraft table's Class column and the plane-type table
  // use these names.
  enum class e_Class { Fighter = 0, Bomber = 1, Drone = 2, UFO = 3, V2 = 4, Static = 5 };
  // Whose markings a plane carries (the kill markers of the results screen).
  enum class e_nation { Germany = 0, Japan = 1, Italy = 2 };
  // Declared by the aircraft data; nothing reads them.
  enum class e_Dir { Left = 0, Right = 1 };
  enum class e_Location { Fuselage = 0, Engine = 1, Cockpit = 2 };

  // --- Constants and events -----------------------------------------------------------------
  static constexpr float StunTime = 3.0f;  // seconds a stun lasts
  static constexpr float c_StunnedDrag = 8.0f;  // 1/s, on top of the template's drag while stunned
  // z at or below which an attack run may start (the off-screen markers read it too).
  static inline int AttackDistance = 1000;
  // Debug builds: a sphere marks each plane's weave target.
  static inline bool ShowWeaveTarget = false;
  // Raised on an ordinary kill (not on an air explosion of a critical kill).
  static inline engine::Event<> OnKilled;

  EnemyPlane();
  ~EnemyPlane() override;

  // --- Properties ---------------------------------------------------------------------------
  // The plane's own copy of its aircraft-table row, fetched on first use. A model without a row
  // gets an empty row (every number 0) after the table has logged the miss; HasSpec says so.
  AirplaneSpec& Spec();
  bool HasSpec();
  // Replaces the copy with a fresh one from the table (each launch).
  void LoadSpec();

  e_state State() const { return m_state; }
  // The transition rules: restarts the end-of-wave check first, then applies the change.
  void State(e_state value);
  bool IsAlive() const { return m_health > 0.0f; }
  // Approaching, attacking, stunned or special.
  bool Active() const;
  // The row's class is UFO or V2.
  bool Special();
  float Distance() const;        // world z
  float DistanceFactor() const;  // Distance / GameSettings::MaxDistance
  // Gain on the weave's sideways pull. The rows' WeavePower was tuned on bodies of mass 1 whose
  // drag held the top speed at throttle 0.1; the templates now weigh 10 to 50 with a drag that
  // holds full throttle at three times the top speed, which left a plain pull sliding fighters
  // sideways at a third of their tuned speed and slower to build. Every template's mass x drag
  // (its sideways damping) is EnginePower / (3 x MaxSpeed), so one gain brings each row back to
  // its tuned weave: light fighters about 80 u/s sideways in the first waves and 250 at weave
  // speed 5, the heavy twins a third of that. If tools/make_plane_templates.py changes its mass
  // or drag rule, measure again (the flight tests hold the band).
  static constexpr float WeavePull = 5.5f;
  float WeaveSpeed() const { return m_weaveSpeed; }
  void WeaveSpeed(float value) { m_weaveSpeed = value; }
  // The wave that launched this plane, while that wave object lives.
  std::shared_ptr<Wave> GetWave() const { return m_wave.lock(); }
  void SetWave(const std::shared_ptr<Wave>& wave) { m_wave = wave; }

  // Uniform scale from m_farScale at z >= 5000 to 1 at z <= 0.
  void SetScale();
  void SetContrails(float opacity);
  void RemoveOffScreenMarker();
  // The EnemyPlane on that transform or its nearest ancestor, or nullptr.
  static EnemyPlane* Get(engine::Transform* transform);

  // --- Virtual operations, in slot order ---------------------------------------------------
  // Awake (below) is the creation handler.
  virtual void Approaching();
  virtual void Weaving();
  virtual void Specialing() {}
  virtual void Passing() {}
  virtual void Die(bool criticalHit);
  virtual void ApplyDamage(float dmg);
  virtual void ApplyDamage(float dmg, bool crit);

  // --- Flight (EnemyPlaneFlight.cpp) ----------------------------------------------------------
  // Moves the target's z to the plane's z and measures the distance to it again.
  void UpdateWeaveTargetPos();
  // Picks the next weave target in the attack box of m_weaveEndBoxIdx and flips the index.
  void SetWeaveTarget();
  // One shield lost to a plane that got past the guns.
  void HitPlayer();

  // --- Damage and death (EnemyPlaneDamage.cpp) -----------------------------------------------
  void ExplodeInAir();
  void Explode();
  void KickUp();
  void DeathRoll(float factor);
  void BailOut();
  void FadeSmoke(float fadeTime);
  // Back to the pool (or, for a copy the pool no longer knows, just despawned).
  void DespawnPlane();
  // A round reached the plane: through the body's box or through one of its engines
  // (`touched`). It strikes the first engine its line of flight crosses (a critical hit while
  // that engine runs), else the engine it touched, else the body.
  void TakeBullet(const Bullet& bullet, Engine* touched = nullptr);
  // The engine that a round's line of flight crosses first, from where it was at the previous
  // physics step on through the plane, or nullptr. The body's box reaches in front of the
  // engines, so a round on its way into an engine touches the box first, often in an earlier
  // step than the engine, or ends its step between the two.
  Engine* EngineInLineOfFire(const Bullet& bullet) const;
  // A bullet strikes a plane once: its contact with an engine also reaches the plane's body
  // object in the same step (and it may touch the body too). True for the first contact of
  // that bullet in this physics step, false for the others.
  bool ClaimBulletHit(engine::GameObject& bullet);

  // --- Component ----------------------------------------------------------------------------
  void Awake() override;
  void OnSpawned() override;
  void Update() override;
  void FixedUpdate() override;
  void OnTriggerEnter(engine::Collider& other) override;
  // Debug builds with the plane-info flag: state, range, speed, health, throttle and bank beside
  // the plane on screen.
  void OnGUI() override;
  static void RegisterType();

  // --- Fields -------------------------------------------------------------------------------
  std::string m_prefabName;       // template name, key of its aircraft-table row (template data)
  bool m_attackPlayer = true;     // makes attack runs and costs a shield when it passes
  bool m_physicsDriven = true;    // moved by forces
  float m_verticalThrust = 1.0f;  // gain of the homing force of non-fighters
  bool m_engineSmoke = true;      // damage below half health sets an engine smoking
  float m_farScale = 0.25f;       // scale at the greatest distance
  float m_passTime = 0.0f;        // template data; not read
  int m_index = 0;                // launch number within the wave, from 1
  float m_currentSpeed = 0.0f;    // forward speed, units per second
  e_state m_state = e_state::approaching;
  float m_health = 0.0f;
  float m_throttle = 0.0f;
  engine::Vector3 m_weaveTargetPos;
  float m_weaveSpeed = 1.0f;
  int m_weaveEndBoxIdx = 0;       // which of the first two attack boxes gives the next weave target
  float m_deathTimer = 0.0f;      // seconds spent dying (counted, not read)
  float m_deathValue = 1.0f;      // 1 at y >= 0 falling to 0 at the world floor
  float m_engineFadeTime = 5.0f;  // seconds over which engine sounds fade after the attack run
  float m_deathRollSpeed = 0.0f;  // only its sign is read: the direction of the death roll
  float m_weaveDistance = 0.0f;
  float m_lifetime = 0.0f;  // seconds since taken from the pool (counted, not read)
  bool m_smoked = false;    // an engine was set smoking by damage
  std::vector<engine::Ref<Engine>> m_engines;
  std::vector<engine::Ref<TargetComponent>> m_components;  // the destructible parts of a static target
  std::vector<engine::Ref<Contrail>> m_contrails;
  engine::Ref<engine::Rigidbody> m_rigidbody;
  engine::Ref<OffScreenMarker> m_offScreenMarker;
  engine::Ref<engine::Transform> m_debugWeaveTarget;

 protected:
  // The pool set-up shared by every subclass (approaching, health, velocity, steering target,
  // weave box, death roll, scale, sun glint, marker).
  void BaseSpawn();
  // The per-state part of the physics step; wrecked answers false (no engine force after it).
  bool StepState();
  // Fighters and UFOs weave; every other class homes on its steering target.
  bool Weaves();
  // A force or torque that is not finite is dropped (with one warning per plane), never handed
  // to the physics.
  void AddForce(const engine::Vector3& force);
  void AddTorque(const engine::Vector3& torque);

 private:
  void AttackingCheck();
  void StunnedDrift();
  void Fall();
  void GroundImpact();
  void PickBomberTarget();

  engine::Routine iFlyBy();
  engine::Routine iStun();
  engine::Routine iPassed();
  engine::Routine iParachute();

  std::unique_ptr<AirplaneSpec> m_spec;
  std::weak_ptr<Wave> m_wave;
  engine::Ref<engine::GameObject> m_lastBullet;
  double m_lastBulletTime = -1.0;
  bool m_reportedNonFinite = false;
};
