// Gun: the player's twin machine guns on the scene object "PlayerGun". Reads the trigger every
// frame, runs an endless fire loop that alternates the two barrels, heats up while firing and
// overheats, makes the barrels glow with heat, and follows the aim gimbal within fixed limits.
//
// Overheat is a two-state cycle: normal (heat below 1, may fire) → overheated at heat 1 (cannot
// fire, steam hiss) → normal once the heat is back at exactly 0.
//
// Contents: instance · trigger and heat · aiming · bullets · component · fields.
#pragma once

#include <array>
#include <memory>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SpawnPool.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"

class Gun : public engine::Component {
 public:
  static constexpr const char* c_ObjectName = "PlayerGun";
  static constexpr const char* c_PoolName = "Pool_Projectiles";

  // --- Instance -------------------------------------------------------------------------------
  // The cached instance; else the Gun on the scene object "PlayerGun". Never created.
  static Gun* Instance();

  // --- Trigger and heat -----------------------------------------------------------------------
  // The trigger is held and the guns are not overheated. False without a gun.
  static bool Firing();
  // Holds or releases the trigger (the overlay's fire buttons, the controls screen).
  static void Firing(bool value);
  // Barrel heat 0..1.
  static float Heat();
  static void Heat(float value);
  // Seconds of continuous fire from cold to overheated at multiplier 1.
  static float HeatRate();
  static void HeatRate(float value);
  // Called when a fire button is released: the brass shells of the last burst bounce.
  static void StopFiring();

  // --- Aiming ---------------------------------------------------------------------------------
  // Recentres the view of the current aiming device.
  static void Center();
  // `angle` (degrees) limited to `range` either side of 0, on the 0..360 circle: 50 by 30
  // gives 30, 300 by 36 gives 324.
  static float ClampAngle(float angle, float range);

  // --- Bullets --------------------------------------------------------------------------------
  // A bullet from the projectile pool at the current muzzle; the barrels then swap.
  void SpawnBullet();
  // Stops the bullet and returns it to the projectile pool.
  void DespawnBullet(engine::Transform& bullet);
  // The fire interval now, seconds: 0.1 up to half heat, 0.25 at full heat (defaults).
  float FireInterval() const;

  // --- Component ------------------------------------------------------------------------------
  void Start() override;
  void OnEnable() override;
  void Update() override;
  void LateUpdate() override;
  static void RegisterType();

  // --- Fields (those marked "scene" are set on the component in the scene) ---------------------
  float m_heat = 0.0f;
  float m_heatRate = 6.0f;  // seconds
  bool m_overheated = false;
  engine::TemplateRef m_bullet;             // scene: the bullet template
  engine::Ref<engine::Transform> m_gimbal;  // scene: the aim gimbal the input controllers turn
  bool m_firing = false;
  engine::Ref<engine::SpawnPool> m_pool;
  float m_fireRate = 10.0f;                                  // shots per second at multiplier 1 and low heat
  float m_maxHeatDelay = 0.15f;                              // seconds added to the fire interval at full heat
  std::array<engine::Ref<engine::Transform>, 2> m_guns;      // "Gun_R", "Gun_L"
  std::array<engine::Ref<engine::Animation>, 2> m_gunAnims;  // recoil
  std::array<engine::Ref<engine::Transform>, 2> m_muzzles;   // "Muzzle1", "Muzzle2"
  std::array<engine::Ref<engine::ParticleSystem>, 2> m_muzzleFlashes;
  std::array<engine::Ref<engine::ParticleSystem>, 2> m_ejectingShells;
  int m_currentBarrel = 0;
  engine::Ref<engine::AudioSource> m_steamSound;
  int m_shotsLastFired = 0;
  engine::Vector2 m_rotationLimits{30.0f, 36.0f};  // degrees of pitch (x) and yaw (y)
  engine::Ref<engine::Camera> m_gunCamera;
  engine::ResourceRef<engine::Material> m_barrelMaterial;    // scene
  engine::Color m_barrelGlowColor{1.0f, 0.35f, 0.1f, 1.0f};  // scene: the glow at full heat
  engine::RoutineHandle m_fireGunsRoutine;
  // scene: the turret ring and pod under the guns, pivoting at the gunner's eye like the guns and
  // turned with them, so aiming low never sinks the barrels through the ring's floor.
  engine::Ref<engine::Transform> m_mount;

 private:
  // This gun's trigger is held and it is not overheated (Firing, for this copy).
  bool IsFiring() const { return m_firing && !m_overheated; }
  // The endless fire loop; started when the gun is enabled.
  engine::Routine FireGuns();
  // The brass shells of the last burst.
  engine::Routine iStopFiring();
  void ReadTrigger();
  void GunHeat();
  void Bind();

  bool m_bound = false;
  static inline engine::Ref<Gun> instance;
};
