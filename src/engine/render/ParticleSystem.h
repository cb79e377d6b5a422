// ParticleSystem: a simple CPU particle emitter drawn as camera-facing billboards — muzzle
// flashes, sparks, explosions, splashes and smoke puffs. It emits at a rate and in bursts
// from a point, a sphere or a cone, and each particle flies with a start speed under gravity
// and drag, growing or shrinking and changing colour over its life (two-point blends, or keyed
// curves for a swell-then-fade), drawn square or stretched along its motion. Particles live in world
// space (they stay behind when the emitter moves) or in the emitter's space.
//
// The frame steps only the systems with work to do (playing, or with particles left, and not
// paused), from one list in one loop right after the components' LateUpdate; a system that is done
// costs nothing per frame, however many pooled effects hold one.
//
// Data files set the three modules: { "type": "ParticleSystem", "materials": ["..."],
//   "main": { "duration": 1, "looping": false, "startLifetime": [0.5, 1], ... },
//   "emission": { "enabled": true, "rateOverTime": 0, "bursts": [ { "time": 0, "count": 30 } ] },
//   "shape": { "shape": "Sphere", "radius": 0.5 } }
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Random.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/ParticleStore.h"
#include "engine/render/Renderer.h"

namespace engine {

class Mesh;

class ParticleSystem : public Renderer {
 public:
  enum class e_SimulationSpace : std::uint8_t { Local, World };
  enum class e_Shape : std::uint8_t { Point, Sphere, Cone };
  enum class e_StopBehavior : std::uint8_t { StopEmitting, StopEmittingAndClear };
  // Billboard: a square facing the camera. Stretched: a quad whose long side lies along the
  // particle's motion as the camera sees it (sparks, streaks of debris, droplets).
  enum class e_RenderMode : std::uint8_t { Billboard, Stretched };

  // One key of a curve over a particle's life: `time` 0 at birth, 1 at death. Between keys the
  // value is blended linearly; before the first and after the last it holds.
  struct ColorKey {
    float time = 0.0f;
    Color color = Color::White();
  };
  struct FloatKey {
    float time = 0.0f;
    float value = 1.0f;
  };

  // Ranges are (min, max), both included; equal ends give that value.
  struct MainModule {
    float duration = 5.0f;  // seconds of one emission cycle
    bool looping = true;
    bool playOnAwake = true;
    float startDelay = 0.0f;              // seconds before the first emission
    Vector2 startLifetime{5.0f, 5.0f};    // seconds
    Vector2 startSpeed{5.0f, 5.0f};       // units per second along the shape's direction
    Vector2 startSize{1.0f, 1.0f};        // units, a billboard's width and height
    Vector2 startRotation{0.0f, 0.0f};    // degrees about the view axis
    Vector2 angularVelocity{0.0f, 0.0f};  // degrees per second
    Color startColor = Color::White();
    Color startColor2 = Color::White();  // each particle takes a random blend of the two
    float gravityModifier = 0.0f;        // × 9.81 units per second², world down
    float drag = 0.0f;                   // speed × 1 / (1 + drag × dt) each step
    e_SimulationSpace simulationSpace = e_SimulationSpace::Local;
    int maxParticles = 1000;
    Vector2 sizeOverLifetime{1.0f, 1.0f};           // size multiplier at birth and at death (linear)
    Color colorOverLifetimeStart = Color::White();  // colour multiplier at birth ...
    Color colorOverLifetimeEnd = Color::White();    // ... and at death (linear)
    std::uint32_t randomSeed = 0;                   // 0: a different seed per system, same every run
    // When given, these replace the two-point blends above (a fireball that flashes white, turns
    // orange and ends as grey smoke; a flash that swells and then shrinks).
    std::vector<ColorKey> colorOverLifetimeKeys;
    std::vector<FloatKey> sizeOverLifetimeKeys;
    e_RenderMode renderMode = e_RenderMode::Billboard;
    // Stretched: length = size × lengthScale + speed × velocityScale; width = size.
    float lengthScale = 1.0f;
    float velocityScale = 0.0f;
  };

  struct Burst {
    float time = 0.0f;  // seconds into the cycle
    int count = 10;
  };

  struct EmissionModule {
    bool enabled = true;
    float rateOverTime = 10.0f;  // particles per second
    std::vector<Burst> bursts;
  };

  struct ShapeModule {
    e_Shape shape = e_Shape::Cone;
    float radius = 1.0f;  // units: sphere radius, or the cone's base radius
    float angle = 25.0f;  // degrees: the cone's half-angle about the emitter's +z
  };

  ParticleSystem();
  ~ParticleSystem() override;
  static void RegisterType();

  // Changes through Main() reach the next step (it reads copies of the few fields motion needs).
  MainModule& Main() {
    m_stepCopiesStale = true;
    return m_main;
  }
  EmissionModule& Emission() { return m_emission; }
  ShapeModule& Shape() { return m_shape; }

  // --- Playing (each with its child systems by default) ----------------------------------------
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true, e_StopBehavior behavior = e_StopBehavior::StopEmitting);
  void Pause(bool withChildren = true);
  void Clear(bool withChildren = true);
  // Play() / Stop() with the children, for event bindings in data files.
  void PlayAll() { Play(true); }
  void StopAll() { Stop(true); }
  // Emits `count` particles now, playing or not.
  void Emit(int count);
  bool IsPlaying() const { return m_playing && !m_paused; }
  bool IsEmitting() const { return m_playing && m_emitting && !m_paused; }
  bool IsPaused() const { return m_paused; }
  // Still emitting or with particles left (here or, with children, below).
  bool IsAlive(bool withChildren = true) const;
  int ParticleCount() const { return static_cast<int>(m_particles.size()); }
  // Seconds into the current cycle.
  float TimeInCycle() const { return m_time; }

  // IsAlive(false) for a watcher that asks it every frame of many systems (an effect waiting for
  // its systems to finish): the answer sits in a small table, so asking does not reach into each
  // system. The ticket stays valid for the system's life; once the system is gone it reads false.
  struct AliveTicket {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
  };
  AliveTicket WatchAlive();
  static bool IsAlive(const AliveTicket& ticket);

  // --- Renderer -------------------------------------------------------------------------------------
  Bounds WorldBounds() const override;
  void AppendDraws(const RenderView& view, std::vector<DrawItem>& out) override;

  // The soft white dot particles draw with when the system has no material.
  static const Material& DefaultMaterial();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // Advances the simulation by `dt` seconds (the frame does it with its scaled time).
  void Simulate(float dt);

  // --- Stepping -------------------------------------------------------------------------------------
  // Whether the frame steps this system: enabled on an active object, not paused, and playing
  // or with particles left.
  bool IsStepped() const { return m_steppedIndex != c_NotStepped; }
  // How many systems the frame steps now.
  static std::size_t SteppedCount();

 private:
  // The size multiplier and colour tint at `life` (0..1).
  float SizeAt(float life) const;
  Color TintAt(float life) const;

  using Particle = engine::Particle;

  static constexpr std::size_t c_NotStepped = static_cast<std::size_t>(-1);

  // Steps every listed system that has started by `dt` seconds (the frame's scaled time).
  static void StepAll(float dt);
  // Puts the system on the frame's list or takes it off, by IsStepped's rule; called after
  // everything that can change the answer.
  void UpdateStepping();
  void Unstep();
  // Asks for the lines of this object a step reads, and then for the memory it reads outside it
  // (see StepAll).
  void PrefetchLines() const;
  void PrefetchState() const;

  // The world box of a system's particles, a particle at a time, padded by the largest quad.
  class BoundsBuilder {
   public:
    explicit BoundsBuilder(const ParticleSystem& system);
    void Add(const Particle& p);
    Bounds Result() const;

   private:
    const Matrix4x4* m_toWorld;  // emitter space to world; nullptr for world-space particles
    float m_grow;                // the largest size multiplier over a life
    float m_lengthScale;
    float m_velocityScale;
    bool m_stretched;
    Vector3 m_lo{1e30f, 1e30f, 1e30f};
    Vector3 m_hi{-1e30f, -1e30f, -1e30f};
    float m_largest = 0.0f;
  };

  // The transform of this system's object (kept from Awake: reading it through the object costs a
  // cache line more per step).
  const Transform& Emitter() const {
    if (m_emitter) return *m_emitter;
    return GetTransform();
  }

  void SpawnOne();
  // Room for `count` more particles (within maxParticles) before they are spawned.
  void ReserveFor(int count);
  // Every particle system below this one (not this one).
  const std::vector<ParticleSystem*>& Children() const;
  void UpdateBounds();

  // Copies the fields of the main module that motion and bounds read into the step's lines.
  void CopyStepFields();

  static constexpr std::uint32_t c_NoSlot = ~std::uint32_t{0};

  // What a step of a system that only moves its particles reads, in two cache lines of their own
  // (the first two members are 64-byte aligned): with thousands of systems stepped a frame, every
  // further line of the object a step reads is a cache miss per system, and the main module
  // alone spans four lines and a heap block for its curve.
  alignas(64) ParticleBlock m_particles;  // in the shared store, only while there are any
  const Transform* m_emitter = nullptr;
  Bounds m_bounds;
  float m_time = 0.0f;       // seconds into the cycle
  float m_delayLeft = 0.0f;  // seconds of start delay still to wait
  float m_rateCarry = 0.0f;  // fraction of a particle owed by the rate
  std::uint32_t m_aliveSlot = c_NoSlot;       // in the watchers' table, once one asked
  std::size_t m_nextBurst = 0;
  std::size_t m_steppedIndex = c_NotStepped;  // place on the frame's list
  // Copied from m_main by CopyStepFields (m_stepCopiesStale says they must be copied again).
  float m_gravity = 0.0f;  // units per second², signed, along world down
  float m_drag = 0.0f;
  float m_grow = 1.0f;  // the largest size multiplier over a life
  float m_lengthScale = 1.0f;
  float m_velocityScale = 0.0f;
  bool m_local = true;  // particles in the emitter's space
  bool m_stretched = false;
  bool m_stepCopiesStale = true;
  bool m_playing = false;
  bool m_emitting = false;
  bool m_paused = false;
  bool m_playedOnAwake = false;

  // An emitting step reads the emission module and the main module's duration and looping next.
  EmissionModule m_emission;
  MainModule m_main;
  ShapeModule m_shape;
  Random::Generator m_random;
  std::shared_ptr<Mesh> m_billboards;
  mutable std::vector<ParticleSystem*> m_children;  // scratch for the with-children calls
  std::vector<Vector3> m_quadVertices;              // scratch for the billboards
  std::vector<Color32> m_quadColors;
  std::vector<Vector2> m_quadUvs;
  std::vector<std::uint32_t> m_quadIndices;
};

}  // namespace engine
