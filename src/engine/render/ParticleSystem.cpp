#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

constexpr float c_Gravity = 9.81f;  // units per second²
// Grows by one for each system that wakes with randomSeed 0, so the seeds differ but repeat when
// systems wake in the same order.
std::uint32_t s_seedCounter = 0;

// The systems the frame steps, in no set order (removal moves the last one into the gap), and
// the engine whose frames step them.
struct SteppedList {
  std::vector<ParticleSystem*> systems;
  Engine* engine = nullptr;
};
SteppedList& Stepped() {
  static SteppedList list;
  return list;
}

// IsAlive(false) of every system a watcher asked a ticket for, with a generation per slot so a
// ticket of a system that has gone reads "not alive": one word a slot, the generation above the
// alive bit, so asking reads one place. Slots are reused.
struct AliveTable {
  std::vector<std::uint32_t> words;
  std::vector<std::uint32_t> free;
};
AliveTable& Alive() {
  static AliveTable table;
  return table;
}

// Asks for the cache lines of `bytes` at `at`, without waiting for them.
void Prefetch(const void* at, std::size_t bytes) {
  const char* first = static_cast<const char*>(at);
  for (std::size_t offset = 0; offset < bytes; offset += 64) __builtin_prefetch(first + offset);
}

// The ends may come in either order: (5, 2) draws from 2 to 5. Equal ends use no random number, so
// widening a range shifts the later draws for the same seed.
float RangeOf(Random::Generator& random, const Vector2& range) {
  return range.x == range.y ? range.x : random.Range(Mathf::Min(range.x, range.y), Mathf::Max(range.x, range.y));
}

// A unit direction within `halfAngle` degrees of +z, spread evenly over the cap.
Vector3 RandomInCone(Random::Generator& random, float halfAngleDeg) {
  // Equal steps in z cover equal areas of a sphere, so z is drawn evenly; drawing the angle evenly
  // would crowd directions around +z. A half-angle of 60 gives z from 0.5 to 1.
  const float cosMax = std::cos(Mathf::Clamp(halfAngleDeg, 0.0f, 180.0f) * Mathf::c_Deg2Rad);
  const float z = random.Range(cosMax, 1.0f);
  const float phi = random.Range(0.0f, 2.0f * Mathf::c_PI);
  // Rounding could take 1 - z * z just below zero, and the root would then be NaN.
  const float r = std::sqrt(Mathf::Max(0.0f, 1.0f - z * z));
  return Vector3(r * std::cos(phi), r * std::sin(phi), z);
}

Vector3 RandomOnSphere(Random::Generator& random) { return RandomInCone(random, 180.0f); }

std::shared_ptr<Texture> MakeSoftDot() {
  constexpr int c_Size = 32;
  auto texture = std::make_shared<Texture>(c_Size, c_Size, TextureFormat::RGBA8, true);
  texture->SetName("Default-Particle");
  std::vector<Color32> pixels(c_Size * c_Size);
  for (int y = 0; y < c_Size; ++y) {
    for (int x = 0; x < c_Size; ++x) {
      // Sampling at pixel centres keeps the dot symmetric: x = 0 gives -0.969 and x = 31 gives
      // 0.969.
      const float dx = (x + 0.5f) / c_Size * 2.0f - 1.0f, dy = (y + 0.5f) / c_Size * 2.0f - 1.0f;
      // Falls from the centre to zero at the circle that touches the edges, so the corners are
      // fully clear. The next line eases both ends of the ramp: d = 0.25 becomes 0.0625 * 2.5 =
      // 0.156.
      const float d = Mathf::Clamp01(1.0f - std::sqrt(dx * dx + dy * dy));
      const float a = d * d * (3.0f - 2.0f * d);
      pixels[static_cast<std::size_t>(y * c_Size + x)] =
          Color32(255, 255, 255, static_cast<std::uint8_t>(a * 255.0f + 0.5f));
    }
  }
  texture->SetPixels32(pixels.data());
  texture->SetWrapMode(TextureWrapMode::Clamp);
  texture->Apply();
  return texture;
}

// Needs at least one key, in ascending time; SizeAt() and TintAt() check for an empty list first.
// With keys (0.2, 1) and (0.6, 3), life 0.5 gives t = 0.75 and the value 2.5.
template <typename Key, typename Value, typename Get>
Value KeyedAt(const std::vector<Key>& keys, float life, Get get) {
  if (life <= keys.front().time) return get(keys.front());
  for (std::size_t i = 1; i < keys.size(); ++i) {
    if (life <= keys[i].time) {
      const float span = keys[i].time - keys[i - 1].time;
      // Two keys at almost the same time make a jump: the later value is taken instead of dividing
      // by a span near zero.
      const float t = span > 1e-6f ? (life - keys[i - 1].time) / span : 1.0f;
      return get(keys[i - 1]) + (get(keys[i]) - get(keys[i - 1])) * t;
    }
  }
  return get(keys.back());
}

}  // namespace

ParticleSystem::ParticleSystem() : m_billboards(std::make_shared<Mesh>("Particles")) { m_billboards->MarkDynamic(); }
ParticleSystem::~ParticleSystem() {
  Unstep();
  if (m_aliveSlot != c_NoSlot) {
    AliveTable& table = Alive();
    table.words[m_aliveSlot] = ((table.words[m_aliveSlot] >> 1) + 1) << 1;
    table.free.push_back(m_aliveSlot);
  }
}

ParticleSystem::AliveTicket ParticleSystem::WatchAlive() {
  AliveTable& table = Alive();
  if (m_aliveSlot == c_NoSlot) {
    if (!table.free.empty()) {
      m_aliveSlot = table.free.back();
      table.free.pop_back();
    } else {
      m_aliveSlot = static_cast<std::uint32_t>(table.words.size());
      table.words.push_back(0);
    }
    table.words[m_aliveSlot] = (table.words[m_aliveSlot] & ~1u) | (IsAlive(false) ? 1u : 0u);
  }
  return AliveTicket{m_aliveSlot, table.words[m_aliveSlot] >> 1};
}

bool ParticleSystem::IsAlive(const AliveTicket& ticket) {
  const AliveTable& table = Alive();
  return ticket.slot < table.words.size() && table.words[ticket.slot] == ((ticket.generation << 1) | 1u);
}

void ParticleSystem::RegisterType() {
  // The numbers follow the order of the enumerators in the header, so moving an enumerator there
  // needs the same change here.
  TypeRegistry::RegisterEnum<e_SimulationSpace>("ParticleSystem.e_SimulationSpace", {{"Local", 0}, {"World", 1}});
  TypeRegistry::RegisterEnum<e_Shape>("ParticleSystem.e_Shape", {{"Point", 0}, {"Sphere", 1}, {"Cone", 2}});
  TypeRegistry::RegisterEnum<e_RenderMode>("ParticleSystem.e_RenderMode", {{"Billboard", 0}, {"Stretched", 1}});
  TypeRegistry::Register<ColorKey>("ParticleSystem.ColorKey")
      .Field("time", &ColorKey::time)
      .Field("color", &ColorKey::color);
  TypeRegistry::Register<FloatKey>("ParticleSystem.FloatKey")
      .Field("time", &FloatKey::time)
      .Field("value", &FloatKey::value);
  TypeRegistry::Register<MainModule>("ParticleSystem.MainModule")
      .Field("duration", &MainModule::duration)
      .Field("looping", &MainModule::looping)
      .Field("playOnAwake", &MainModule::playOnAwake)
      .Field("startDelay", &MainModule::startDelay)
      .Field("startLifetime", &MainModule::startLifetime)
      .Field("startSpeed", &MainModule::startSpeed)
      .Field("startSize", &MainModule::startSize)
      .Field("startRotation", &MainModule::startRotation)
      .Field("angularVelocity", &MainModule::angularVelocity)
      .Field("startColor", &MainModule::startColor)
      .Field("startColor2", &MainModule::startColor2)
      .Field("gravityModifier", &MainModule::gravityModifier)
      .Field("drag", &MainModule::drag)
      .Field("simulationSpace", &MainModule::simulationSpace)
      .Field("maxParticles", &MainModule::maxParticles)
      .Field("sizeOverLifetime", &MainModule::sizeOverLifetime)
      .Field("colorOverLifetimeStart", &MainModule::colorOverLifetimeStart)
      .Field("colorOverLifetimeEnd", &MainModule::colorOverLifetimeEnd)
      .Field("randomSeed", &MainModule::randomSeed)
      .Field("colorOverLifetimeKeys", &MainModule::colorOverLifetimeKeys)
      .Field("sizeOverLifetimeKeys", &MainModule::sizeOverLifetimeKeys)
      .Field("renderMode", &MainModule::renderMode)
      .Field("lengthScale", &MainModule::lengthScale)
      .Field("velocityScale", &MainModule::velocityScale);
  TypeRegistry::Register<Burst>("ParticleSystem.Burst").Field("time", &Burst::time).Field("count", &Burst::count);
  TypeRegistry::Register<EmissionModule>("ParticleSystem.EmissionModule")
      .Field("enabled", &EmissionModule::enabled)
      .Field("rateOverTime", &EmissionModule::rateOverTime)
      .Field("bursts", &EmissionModule::bursts);
  TypeRegistry::Register<ShapeModule>("ParticleSystem.ShapeModule")
      .Field("shape", &ShapeModule::shape)
      .Field("radius", &ShapeModule::radius)
      .Field("angle", &ShapeModule::angle);
  TypeRegistry::Register<ParticleSystem>("ParticleSystem")
      .Base<Renderer>()
      .Field("main", &ParticleSystem::m_main)
      .Field("emission", &ParticleSystem::m_emission)
      .Field("shape", &ParticleSystem::m_shape)
      .Method("Play", &ParticleSystem::PlayAll)
      .Method("Stop", &ParticleSystem::StopAll)
      .Method("Emit", &ParticleSystem::Emit);
}

const Material& ParticleSystem::DefaultMaterial() {
  static const Material material = [] {
    Material m("Sprites/Default");
    m.SetName("Default-Particle");
    m.SetMainTexture(MakeSoftDot());
    return m;
  }();
  return material;
}

void ParticleSystem::Awake() {
  Renderer::Awake();
  m_random.Seed(m_main.randomSeed != 0 ? m_main.randomSeed : 0x9E3779B9u + 7919u * ++s_seedCounter);
  m_emitter = &GetTransform();
  m_bounds = Bounds(m_emitter->Position(), Vector3::Zero());
  CopyStepFields();
}

void ParticleSystem::CopyStepFields() {
  m_gravity = c_Gravity * m_main.gravityModifier;
  m_drag = m_main.drag;
  m_grow = Mathf::Max(m_main.sizeOverLifetime.x, m_main.sizeOverLifetime.y);
  if (!m_main.sizeOverLifetimeKeys.empty()) {
    m_grow = 0.0f;
    for (const FloatKey& key : m_main.sizeOverLifetimeKeys) m_grow = Mathf::Max(m_grow, key.value);
  }
  m_lengthScale = m_main.lengthScale;
  m_velocityScale = m_main.velocityScale;
  m_local = m_main.simulationSpace == e_SimulationSpace::Local;
  m_stretched = m_main.renderMode == e_RenderMode::Stretched;
  m_stepCopiesStale = false;
}

void ParticleSystem::OnEnable() {
  Renderer::OnEnable();
  // As an effect taken from a pool: each activation plays the effect again.
  if (m_main.playOnAwake) {
    Clear(false);
    Play(false);
  }
  UpdateStepping();
}

void ParticleSystem::OnDisable() {
  Renderer::OnDisable();
  Unstep();
}

// --- Stepping ---------------------------------------------------------------------------------------

std::size_t ParticleSystem::SteppedCount() { return Stepped().systems.size(); }

void ParticleSystem::UpdateStepping() {
  // Every change of the playing state and the particles ends here, so the watchers' byte too.
  if (m_aliveSlot != c_NoSlot) {
    std::uint32_t& word = Alive().words[m_aliveSlot];
    word = (word & ~1u) | (IsAlive(false) ? 1u : 0u);
  }
  const bool wanted = IsEnabledCalled() && !m_paused && (m_playing || !m_particles.empty());
  if (!wanted) {
    Unstep();
    return;
  }
  if (m_steppedIndex != c_NotStepped || !Engine::HasCurrent()) return;
  SteppedList& list = Stepped();
  Engine& engine = Engine::Current();
  if (list.engine != &engine) {
    // The first system of this engine: its frames step the list from now on, until it shuts down.
    list.engine = &engine;
    engine.lateUpdated.Subscribe([] { StepAll(Time::DeltaTime()); });
    engine.RegisterStaticClear([] {
      SteppedList& stepped = Stepped();
      for (ParticleSystem* system : stepped.systems) system->m_steppedIndex = c_NotStepped;
      stepped.systems.clear();
      stepped.engine = nullptr;
    });
  }
  m_steppedIndex = list.systems.size();
  list.systems.push_back(this);
}

void ParticleSystem::Unstep() {
  if (m_steppedIndex == c_NotStepped) return;
  std::vector<ParticleSystem*>& systems = Stepped().systems;
  ParticleSystem* last = systems.back();
  systems[m_steppedIndex] = last;
  last->m_steppedIndex = m_steppedIndex;
  systems.pop_back();
  m_steppedIndex = c_NotStepped;
}

void ParticleSystem::PrefetchState() const {
  Prefetch(m_particles.data(), std::min(m_particles.size(), std::size_t{16}) * sizeof(Particle));
  if (m_emitting) {
    Prefetch(&m_emission, sizeof(m_emission) + 16);  // and the main module's first fields after it
    if (!m_emission.bursts.empty()) Prefetch(m_emission.bursts.data(), 64);
  }
  Prefetch(&GetGameObject(), 128);  // its destroy flag
  // World-space particles that are no longer emitted do not need the emitter at all.
  if (m_local || m_emitting) Prefetch(m_emitter, sizeof(Transform));
}

void ParticleSystem::PrefetchLines() const {
  Prefetch(this, 128);  // the component's flags and its object
  Prefetch(&m_particles, 128);
}

void ParticleSystem::StepAll(float dt) {
  std::vector<ParticleSystem*>& systems = Stepped().systems;
  // Thousands of systems a frame, each a few lines of its own object, its particles, its object
  // and its transform, all in different places: the loop waits on memory, not on arithmetic. So
  // it asks for what the systems a few places ahead will read while it steps this one: their
  // own lines first, then (once those have come) what they point to.
  constexpr std::size_t c_Far = 12, c_Near = 6;
  // A system that finishes takes itself off, and the last one moves into its place: step that
  // one next. The rule for which are stepped is the lifecycle's for LateUpdate: started, and
  // still active and enabled (not on its way out). Being on the list already means enabled on an
  // active object (OnDisable takes it off), so only the destroy flags are left to read.
  for (std::size_t i = 0; i < systems.size();) {
    const std::size_t count = systems.size();
    if (i + c_Far < count) systems[i + c_Far]->PrefetchLines();
    if (i + c_Near < count) systems[i + c_Near]->PrefetchState();
    ParticleSystem* system = systems[i];
    if (system->HasStarted() && !system->IsDestroyRequested() && !system->GetGameObject().IsDestroyRequested()) {
      system->Simulate(dt);
    }
    if (i < systems.size() && systems[i] == system) ++i;
  }
}

// Returns a scratch list that the next call on this system overwrites, so don't keep the
// reference. This system is taken out so that with-children calls don't act on it twice.
const std::vector<ParticleSystem*>& ParticleSystem::Children() const {
  m_children.clear();
  GetGameObject().GetComponentsInChildren<ParticleSystem>(m_children);
  std::erase(m_children, const_cast<ParticleSystem*>(this));
  return m_children;
}

void ParticleSystem::Play(bool withChildren) {
  if (m_paused) {
    m_paused = false;
  } else if (!m_playing || !m_emitting) {
    m_playing = true;
    m_emitting = true;
    m_time = 0.0f;
    m_delayLeft = m_main.startDelay;
    m_rateCarry = 0.0f;
    m_nextBurst = 0;
  }
  UpdateStepping();
  if (withChildren) {
    for (ParticleSystem* child : Children()) child->Play(false);
  }
}

void ParticleSystem::Stop(bool withChildren, e_StopBehavior behavior) {
  m_emitting = false;
  m_paused = false;
  if (behavior == e_StopBehavior::StopEmittingAndClear) Clear(false);
  if (m_particles.empty()) m_playing = false;
  UpdateStepping();
  if (withChildren) {
    for (ParticleSystem* child : Children()) child->Stop(false, behavior);
  }
}

void ParticleSystem::Pause(bool withChildren) {
  m_paused = true;
  UpdateStepping();
  if (withChildren) {
    for (ParticleSystem* child : Children()) child->Pause(false);
  }
}

void ParticleSystem::Clear(bool withChildren) {
  m_particles.clear();
  UpdateBounds();
  UpdateStepping();
  if (withChildren) {
    for (ParticleSystem* child : Children()) child->Clear(false);
  }
}

bool ParticleSystem::IsAlive(bool withChildren) const {
  // A system waiting out its start delay already counts as emitting, and so as alive.
  if (IsEmitting() || !m_particles.empty()) return true;
  if (withChildren) {
    for (ParticleSystem* child : Children()) {
      if (child->IsAlive(false)) return true;
    }
  }
  return false;
}

void ParticleSystem::ReserveFor(int count) {
  // The room at once rather than a block size at a time; no more than maxParticles allow, and
  // no more than 100,000 ahead whatever a data file asks for (past that it grows as it goes).
  const std::int64_t wanted = static_cast<std::int64_t>(m_particles.size()) + Mathf::Clamp(count, 0, 100000);
  const std::int64_t room = std::min<std::int64_t>(wanted, m_main.maxParticles);
  if (room > 0) m_particles.reserve(static_cast<std::size_t>(room));
}

void ParticleSystem::Emit(int count) {
  ReserveFor(count);
  for (int i = 0; i < count; ++i) SpawnOne();
  UpdateBounds();
  UpdateStepping();
}

void ParticleSystem::SpawnOne() {
  if (static_cast<int>(m_particles.size()) >= m_main.maxParticles) return;
  Vector3 direction = Vector3::Forward();
  Vector3 position = Vector3::Zero();
  switch (m_shape.shape) {
    case e_Shape::Point:
      direction = RandomOnSphere(m_random);
      break;
    case e_Shape::Sphere:
      direction = RandomOnSphere(m_random);
      position = direction * (m_shape.radius * std::cbrt(m_random.Value()));
      break;
    case e_Shape::Cone: {
      direction = RandomInCone(m_random, m_shape.angle);
      const float r = m_shape.radius * std::sqrt(m_random.Value());
      const float phi = m_random.Range(0.0f, 2.0f * Mathf::c_PI);
      position = Vector3(r * std::cos(phi), r * std::sin(phi), 0.0f);
      break;
    }
  }
  Particle p;
  const float speed = RangeOf(m_random, m_main.startSpeed);
  p.lifetime = Mathf::Max(1e-4f, RangeOf(m_random, m_main.startLifetime));
  p.size = RangeOf(m_random, m_main.startSize);
  p.rotation = RangeOf(m_random, m_main.startRotation);
  p.angularVelocity = RangeOf(m_random, m_main.angularVelocity);
  p.color = Color::Lerp(m_main.startColor, m_main.startColor2, m_random.Value());
  if (m_main.simulationSpace == e_SimulationSpace::World) {
    const Transform& t = Emitter();
    p.position = t.TransformPoint(position);
    p.velocity = t.TransformDirection(direction) * speed;
  } else {
    p.position = position;
    p.velocity = direction * speed;
  }
  m_particles.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
  if (m_paused || dt <= 0.0f) return;
  if (m_stepCopiesStale) CopyStepFields();
  // Emission.
  if (m_playing && m_emitting) {
    float step = dt;
    if (m_delayLeft > 0.0f) {
      const float waited = Mathf::Min(m_delayLeft, step);
      m_delayLeft -= waited;
      step -= waited;
    }
    while (step > 0.0f && m_emitting) {
      const float duration = Mathf::Max(1e-3f, m_main.duration);
      const float part = Mathf::Min(step, duration - m_time);
      m_time += part;
      step -= part;
      if (m_emission.enabled) {
        m_rateCarry += m_emission.rateOverTime * part;
        const int due = static_cast<int>(m_rateCarry);
        m_rateCarry -= static_cast<float>(due);
        for (int i = 0; i < due; ++i) SpawnOne();
        while (m_nextBurst < m_emission.bursts.size() && m_emission.bursts[m_nextBurst].time <= m_time + 1e-6f) {
          const int count = m_emission.bursts[m_nextBurst].count;
          ReserveFor(count);
          for (int i = 0; i < count; ++i) SpawnOne();
          ++m_nextBurst;
        }
      }
      if (m_time >= duration - 1e-6f) {
        if (m_main.looping) {
          m_time = 0.0f;
          m_nextBurst = 0;
        } else {
          m_emitting = false;
        }
      }
    }
  }
  // Motion.
  Vector3 gravity = Vector3::Down() * m_gravity;
  // No gravity is none in any frame; turning it into the emitter's space costs a rotation inverse.
  if (m_local && m_gravity != 0.0f) gravity = Emitter().InverseTransformDirection(gravity);
  const float damping = m_drag > 0.0f ? 1.0f / (1.0f + m_drag * dt) : 1.0f;
  // Motion, deaths and bounds in one pass: the survivors close up in order.
  if (!m_particles.empty()) {
    BoundsBuilder bounds(*this);
    std::size_t kept = 0;
    for (std::size_t i = 0, n = m_particles.size(); i < n; ++i) {
      // In place: a copy out and back goes through the stack field by field, and reading it back
      // whole stalls on every particle.
      Particle& p = m_particles[i];
      p.age += dt;
      p.velocity = (p.velocity + gravity * dt) * damping;
      p.position += p.velocity * dt;
      p.rotation += p.angularVelocity * dt;
      if (p.age >= p.lifetime) continue;
      if (kept != i) m_particles[kept] = p;
      bounds.Add(m_particles[kept++]);
    }
    m_particles.truncate(kept);
    if (kept > 0) m_bounds = bounds.Result();
  }
  if (m_playing && !m_emitting && m_particles.empty()) m_playing = false;
  UpdateStepping();
}

Bounds ParticleSystem::WorldBounds() const {
  // Without particles the bounds are a point at the emitter, wherever it is now: a system that is
  // done is no longer stepped to move them along.
  return m_particles.empty() ? Bounds(Emitter().Position(), Vector3::Zero()) : m_bounds;
}

ParticleSystem::BoundsBuilder::BoundsBuilder(const ParticleSystem& system)
    : m_toWorld(system.m_local ? &system.Emitter().LocalToWorldMatrix() : nullptr),
      m_grow(system.m_grow),
      m_lengthScale(system.m_lengthScale),
      m_velocityScale(system.m_velocityScale),
      m_stretched(system.m_stretched) {}

void ParticleSystem::BoundsBuilder::Add(const Particle& p) {
  const Vector3 world = m_toWorld ? m_toWorld->MultiplyPoint3x4(p.position) : p.position;
  m_lo = Vector3::Min(m_lo, world);
  m_hi = Vector3::Max(m_hi, world);
  float extent = p.size * m_grow;
  if (m_stretched) {
    extent = Mathf::Max(extent, extent * m_lengthScale + p.velocity.Magnitude() * m_velocityScale);
  }
  m_largest = Mathf::Max(m_largest, extent);
}

Bounds ParticleSystem::BoundsBuilder::Result() const {
  // A billboard reaches half its diagonal from its centre.
  const float pad = m_largest * 0.7072f;
  Bounds bounds;
  bounds.SetMinMax(m_lo - Vector3(pad, pad, pad), m_hi + Vector3(pad, pad, pad));
  return bounds;
}

void ParticleSystem::UpdateBounds() {
  // Without particles WorldBounds() is the emitter's point and m_bounds is not read.
  if (m_particles.empty()) return;
  if (m_stepCopiesStale) CopyStepFields();
  BoundsBuilder bounds(*this);
  for (const Particle& p : m_particles) bounds.Add(p);
  m_bounds = bounds.Result();
}

// With keys present the two-point blend is ignored altogether, and TintAt() follows the same rule.
float ParticleSystem::SizeAt(float life) const {
  if (m_main.sizeOverLifetimeKeys.empty()) {
    return Mathf::LerpUnclamped(m_main.sizeOverLifetime.x, m_main.sizeOverLifetime.y, life);
  }
  return KeyedAt<FloatKey, float>(m_main.sizeOverLifetimeKeys, life, [](const FloatKey& k) { return k.value; });
}

Color ParticleSystem::TintAt(float life) const {
  if (m_main.colorOverLifetimeKeys.empty()) {
    return Color::LerpUnclamped(m_main.colorOverLifetimeStart, m_main.colorOverLifetimeEnd, life);
  }
  return KeyedAt<ColorKey, Color>(m_main.colorOverLifetimeKeys, life, [](const ColorKey& k) { return k.color; });
}

void ParticleSystem::AppendDraws(const RenderView& view, std::vector<DrawItem>& out) {
  if (m_particles.empty()) return;
  const bool local = m_main.simulationSpace == e_SimulationSpace::Local;
  const Transform& t = Emitter();
  // The camera's right and up in world space are the first two rows of its view matrix.
  const Vector3 right(view.view(0, 0), view.view(0, 1), view.view(0, 2));
  const Vector3 up(view.view(1, 0), view.view(1, 1), view.view(1, 2));
  const bool stretched = m_main.renderMode == e_RenderMode::Stretched;
  const std::size_t n = m_particles.size();
  m_quadVertices.resize(n * 4);
  m_quadColors.resize(n * 4);
  m_quadUvs.resize(n * 4);
  m_quadIndices.resize(n * 6);
  for (std::size_t i = 0; i < n; ++i) {
    const Particle& p = m_particles[i];
    const float life = Mathf::Clamp01(p.age / p.lifetime);
    const float half = 0.5f * p.size * SizeAt(life);
    const Color32 color(p.color * TintAt(life));
    const Vector3 centre = local ? t.TransformPoint(p.position) : p.position;
    Vector3 r, u;
    // The motion as the camera sees it: its parts along the camera's right and up.
    const Vector3 velocity = local ? t.TransformDirection(p.velocity) : p.velocity;
    const float vx = Vector3::Dot(velocity, right), vy = Vector3::Dot(velocity, up);
    const float across = std::sqrt(vx * vx + vy * vy);
    if (stretched && across > 1e-4f) {
      // u along the motion, r a quarter turn clockwise from it, as right is from up.
      const float ca = vx / across, sa = vy / across;
      const Vector3 along = right * ca + up * sa;
      const float halfLength = half * m_main.lengthScale + 0.5f * velocity.Magnitude() * m_main.velocityScale;
      u = along * halfLength;
      r = (right * sa - up * ca) * half;
    } else {
      const float angle = p.rotation * Mathf::c_Deg2Rad;
      const float c = std::cos(angle), s = std::sin(angle);
      r = (right * c + up * s) * half;
      u = (up * c - right * s) * half;
    }
    Vector3* v = &m_quadVertices[i * 4];
    v[0] = centre - r - u;  // bottom left
    v[1] = centre - r + u;  // top left
    v[2] = centre + r + u;  // top right
    v[3] = centre + r - u;  // bottom right
    Vector2* uv = &m_quadUvs[i * 4];
    uv[0] = Vector2(0, 0);
    uv[1] = Vector2(0, 1);
    uv[2] = Vector2(1, 1);
    uv[3] = Vector2(1, 0);
    for (int k = 0; k < 4; ++k) m_quadColors[i * 4 + static_cast<std::size_t>(k)] = color;
    const auto base = static_cast<std::uint32_t>(i * 4);
    std::uint32_t* index = &m_quadIndices[i * 6];
    // Clockwise as the camera sees it.
    index[0] = base;
    index[1] = base + 1;
    index[2] = base + 2;
    index[3] = base;
    index[4] = base + 2;
    index[5] = base + 3;
  }
  m_billboards->Clear();
  m_billboards->SetVertices(m_quadVertices);
  m_billboards->SetColors32(m_quadColors);
  m_billboards->SetUVs(0, m_quadUvs);
  m_billboards->SetTriangles(m_quadIndices);

  const Material* material = MaterialFor(0);
  if (!material) material = &DefaultMaterial();
  DrawItem item;
  item.mesh = m_billboards.get();
  item.material = material;
  item.model = Matrix4x4::Identity();
  item.queue = material->RenderQueue();
  item.sortingOrder = SortingOrder();
  item.distance = Vector3::Distance(view.position, m_bounds.center);
  out.push_back(item);
}

}  // namespace engine
