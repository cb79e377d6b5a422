#include "combat/SmokeGenerator.h"

#include "combat/FXManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "foundation/GameSettings.h"
#include "scenery/Offset.h"

using namespace engine;

namespace {
constexpr float c_DetachSeconds = 5.0f;   // fade and return of a trail let go of
constexpr float c_SideDistance = 300.0f;  // from here out a segment leans fully towards the viewpoint
constexpr float c_MinLength = 1e-6f;

std::uint64_t s_settingsSearches = 0;

// The smoke switch of the settings, never made here: a trail must not create the settings object
// (its Awake resets the game's settings). Benches and menu-less scenes have none, and a search
// walks every loaded object: none is made while no GameSettings exists at all, and at most one a
// frame while one exists but is not found (inactive, on its way out).
bool SmokeEnabled() {
  static Ref<GameSettings> s_settings;
  static int s_lookedAtFrame = -1;
  if (!s_settings && GameSettings::Existing() > 0 && s_lookedAtFrame != Time::FrameCount()) {
    s_lookedAtFrame = Time::FrameCount();
    ++s_settingsSearches;
    s_settings.Reset(GameObject::FindObjectOfType<GameSettings>());
  }
  const GameSettings* settings = s_settings.Get();
  return !settings || settings->m_enableSmoke;
}

Vector3 SafeNormalized(const Vector3& v, const Vector3& fallback) {
  const float length = v.Magnitude();
  return length > c_MinLength ? v / length : fallback;
}
}  // namespace

// --- Interface ------------------------------------------------------------------------------------

std::uint64_t SmokeGenerator::SettingsSearchCount() { return s_settingsSearches; }

void SmokeGenerator::Fade(float seconds) {
  if (m_inPool) return;
  StartRoutine(iFade(seconds));
}

Routine SmokeGenerator::iFade(float seconds) {
  const float startAlpha = startColor.a;
  if (seconds <= 0.0f) {
    // Nothing to spread the fade over: gone at once rather than a 0 / 0 alpha.
    m_fadedStartColor.a = 0.0f;
    co_return;
  }
  float remaining = seconds;
  while (remaining > 0.0f) {
    co_await NextFrame();
    remaining = Mathf::Max(0.0f, remaining - Time::DeltaTime());
    m_fadedStartColor.a = startAlpha * remaining / seconds;
  }
}

void SmokeGenerator::Detach() {
  if (Offset* offset = GetComponent<Offset>()) offset->SetToPlayerSpeed();
  Fade(c_DetachSeconds);
  // Moves the trail under the manager now, so it stops following the engine it came from.
  FXManager::Despawn(&GetTransform(), c_DetachSeconds);
}

void SmokeGenerator::Clear() {
  if (m_mesh) m_mesh->Clear();
  m_head = 0;
  m_count = 0;
  m_cardCount = 0;
}

void SmokeGenerator::SetNextCardSegment() {
  m_nextCardSegment =
      Random::Range(static_cast<int>(m_AddPosterCardsEvery.x), static_cast<int>(m_AddPosterCardsEvery.y));
}

void SmokeGenerator::SetZOffsetSpeed(float speed) { m_offsetSpeed = Vector3(0.0f, 0.0f, speed); }

void SmokeGenerator::FaceGunCamera() {
  GameObject* camera = GameObject::Find("Main Camera");
  if (!camera) return;
  m_posterTo.Reset(&camera->GetTransform());
  m_posterToPos = camera->GetTransform().Position();
}

const SmokeGenerator::TrailSegment& SmokeGenerator::Segment(int k) const {
  return m_ring[(m_head + m_count - 1 - static_cast<std::size_t>(k)) % m_ring.size()];
}

void SmokeGenerator::AddDebugGizmo(int k) const {
  if (!DebugDraw::Enabled() || k < 0 || static_cast<std::size_t>(k) >= m_count) return;
  const TrailSegment& s = Segment(k);
  const float length = m_width * 0.5f;
  DebugDraw::Ray(s.point, s.backDir.Normalized() * length, Color::White());
  DebugDraw::Ray(s.point, s.leftDir.Normalized() * length, Color::Red());
  DebugDraw::Ray(s.point, s.upDir.Normalized() * length, Color::Green());
  DebugDraw::Ray(s.point, s.posterDir.Normalized() * length, Color::Blue());
}

SmokeGenerator::TrailSegment& SmokeGenerator::At(std::size_t k) {
  return m_ring[(m_head + m_count - 1 - k) % m_ring.size()];
}

// --- Component ------------------------------------------------------------------------------------

SmokeGenerator::~SmokeGenerator() {
  // The pending fill reads this trail: it runs while the trail is still here, for whoever
  // still holds the mesh.
  if (m_meshOwner) m_meshOwner->FillPending();
}

void SmokeGenerator::Awake() { StartTrail(); }

void SmokeGenerator::Start() {
  m_position = GetTransform().Position();
  if (MeshFilter* filter = GetComponent<MeshFilter>()) {
    m_mesh = filter->GetMesh();
    m_meshOwner = filter->SharedMesh();
    m_mesh->MarkDynamic();
  }
  SetNextCardSegment();
}

void SmokeGenerator::OnSpawned() { StartTrail(); }

void SmokeGenerator::OnDespawned() {
  Clear();
  m_inPool = true;
}

void SmokeGenerator::StartTrail() {
  // The mesh keeps showing the trail that was until the next LateUpdate: made before it goes.
  if (m_mesh) m_mesh->FillPending();
  m_inPool = false;
  m_time = 0.0f;
  m_head = 0;
  m_count = 0;
  m_cardCount = 0;
  m_fadedStartColor = startColor;
  m_distanceSinceLastSegment = 0.0f;
  if (!m_posterTo) {
    if (Camera* camera = Camera::Current()) m_posterTo.Reset(&camera->GetTransform());
  }
  m_posterToPos = m_posterTo ? m_posterTo->Position() : Vector3::Zero();
  m_lastPosition = GetTransform().Position();
  m_birthPosition = m_lastPosition;
}

void SmokeGenerator::LateUpdate() {
  const float dt = Time::DeltaTime();
  m_time += dt;
  if (m_mesh) m_mesh->Clear();
  if (!SmokeEnabled()) return;

  m_position = GetTransform().Position();
  m_birthPosition += m_offsetSpeed * dt;
  m_distanceSinceLastSegment += Vector3::Distance(m_lastPosition, m_position);
  while (m_count > 0 && m_ring[m_head].time + m_lifetime < m_time) RemoveOldest();
  const bool firstDue = m_count == 0 && m_distanceSinceLastSegment > m_SegmentSpacing / 5.0f;
  if (firstDue || (m_count > 0 && m_distanceSinceLastSegment > m_SegmentSpacing)) AddSegment();
  m_lastPosition = m_position;
  Rebuild(dt);
}

void SmokeGenerator::RemoveOldest() {
  if (m_ring[m_head].card) --m_cardCount;
  m_head = (m_head + 1) % m_ring.size();
  --m_count;
}

void SmokeGenerator::AddSegment() {
  if (m_count > 0) At(0).time = m_time;
  if (m_count == m_ring.size()) {
    // Full: unroll into a ring twice the size, oldest first.
    std::vector<TrailSegment> grown(m_ring.empty() ? 64 : m_ring.size() * 2);
    for (std::size_t i = 0; i < m_count; ++i) grown[i] = m_ring[(m_head + i) % m_ring.size()];
    m_ring.swap(grown);
    m_head = 0;
  }
  TrailSegment segment;
  segment.point = m_position;
  const Vector3 from = m_count >= 2 ? At(0).point : m_birthPosition;
  segment.backDir = SafeNormalized(m_position - from, Vector3::Back());
  segment.time = m_time;
  segment.index = m_index;
  segment.opacity = opacity;
  SetFacing(segment);
  if (m_AddPosterCardsEvery.y > 0.0f && m_index - m_lastCardSegment >= m_nextCardSegment) {
    segment.card = true;
    ++m_cardCount;
    segment.cardRot = static_cast<float>(Random::Range(0, 270));
    segment.cardScale = Random::Range(m_posterCardScale.x + 1.0f, m_posterCardScale.y + 1.0f);
    m_lastCardSegment = m_index;
    SetNextCardSegment();
  }
  segment.u = m_TextureTilesPerSegment * static_cast<float>(m_index);
  m_ring[(m_head + m_count) % m_ring.size()] = segment;
  ++m_count;
  m_distanceSinceLastSegment = 0.0f;
  ++m_index;
}

void SmokeGenerator::SetFacing(TrailSegment& segment) const {
  const Vector3& p = segment.point;
  segment.posterDir = Vector3::Forward();
  const float q = Mathf::Clamp01(Mathf::Abs(p.x) / c_SideDistance);
  const float y = Mathf::Lerp(m_posterToPos.y, p.y, 1.0f - q);
  // A point straight above or below the viewpoint (the gun camera and enemy rockets sit on
  // x 0) has no sideways lean to take: lay it flat, facing up, rather than give it no width.
  Vector3 up = SafeNormalized(Vector3(p.x - m_posterToPos.x, p.y - y, 0.0f), Vector3::Up());
  if (p.x < 0.0f) up = -up;
  segment.upDir = up;
  segment.leftDir = SafeNormalized(Vector3::Cross(segment.posterDir, up), Vector3::Left());
}

void SmokeGenerator::Rebuild(float dt) {
  const std::size_t n = m_count;
  m_localSpaceTransform = GetTransform().WorldToLocalMatrix();
  const Vector3 drift = m_offsetSpeed * dt;
  if (n < 2) {
    // One segment has nothing to join: it follows the object and the mesh stays empty.
    if (n == 1) At(0).point = m_lastPosition + drift;
    return;
  }
  // The points move every frame; the mesh through them is only made when something reads it
  // (a draw, a test): headless frames never need it.
  for (std::size_t k = 0; k < n; ++k) {
    TrailSegment& segment = At(k);
    if (k == 0) segment.point = m_lastPosition;  // the newest point follows the object
    segment.point += drift;
  }
  m_fillInputs = {m_time, m_fadedStartColor, m_width, m_birthScale, m_timeToFullWidth, m_lifetime, m_fadeOutStart};
  if (!m_mesh) return;
  // Only `this`, so the function keeps it without allocating; the destructor runs a pending fill.
  m_mesh->FillWhenRead([this](Mesh& mesh) { FillMesh(mesh); });
}

void SmokeGenerator::FillMesh(Mesh& mesh) {
  const FillInputs& in = m_fillInputs;
  const std::size_t n = m_count;
  if (n < 2) return;
  const std::size_t cards = static_cast<std::size_t>(m_cardCount);
  const std::size_t vertexCount = 2 * n + 4 * cards;
  m_vertices.resize(vertexCount);
  m_colors.resize(vertexCount);
  m_uvs.resize(vertexCount);
  const float fadedAlpha = in.fadedStartColor.a;
  const float fullWidthTime = in.timeToFullWidth;
  const float fadeSpan = 1.0f - in.fadeOutStart;
  std::size_t cardVertex = 2 * n;
  for (std::size_t k = 0; k < n; ++k) {
    const TrailSegment& segment = At(k);
    const float age = k == 0 ? 0.0f : in.time - segment.time;
    // Settings of 0 (an instant trail, a trail that fades from birth, no life) must not give
    // 0 / 0: each then takes the end its limit reaches.
    const float grow = fullWidthTime > 0.0f ? Mathf::Clamp01(age / fullWidthTime) : 1.0f;
    const float width = Mathf::LerpUnclamped(in.width * in.birthScale, in.width, grow);
    const Vector3 across = segment.leftDir * (width * 0.5f);
    m_vertices[2 * k] = m_localSpaceTransform.MultiplyPoint3x4(segment.point + across);
    m_vertices[2 * k + 1] = m_localSpaceTransform.MultiplyPoint3x4(segment.point - across);
    m_uvs[2 * k] = Vector2(segment.u, 0.5f);
    m_uvs[2 * k + 1] = Vector2(segment.u, 1.0f);

    float t = 0.0f;
    if (k != n - 1) {
      const float life = in.lifetime > 0.0f ? age / in.lifetime : 1.0f;
      const float fade = fadeSpan > 0.0f ? (life - in.fadeOutStart) / fadeSpan : (life >= 1.0f ? 1.0f : 0.0f);
      t = fadedAlpha * (1.0f - fade);
    }
    Color ribbon = in.fadedStartColor;
    ribbon.a = fadedAlpha * Mathf::Clamp01(t * segment.opacity);
    const Color32 ribbon32(ribbon);
    m_colors[2 * k] = ribbon32;
    m_colors[2 * k + 1] = ribbon32;

    if (segment.card) {
      const Vector3 r = Quaternion::AngleAxis(segment.cardRot, segment.posterDir) * segment.upDir;
      const Vector3 l = SafeNormalized(Vector3::Cross(r, segment.posterDir), segment.leftDir);
      const float h = width * segment.cardScale * 0.5f;
      const Vector3 lh = l * h;
      const Vector3 rh = r * h;
      m_vertices[cardVertex] = m_localSpaceTransform.MultiplyPoint3x4(segment.point + lh + rh);
      m_vertices[cardVertex + 1] = m_localSpaceTransform.MultiplyPoint3x4(segment.point + lh - rh);
      m_vertices[cardVertex + 2] = m_localSpaceTransform.MultiplyPoint3x4(segment.point - lh + rh);
      m_vertices[cardVertex + 3] = m_localSpaceTransform.MultiplyPoint3x4(segment.point - lh - rh);
      m_uvs[cardVertex] = Vector2(0.5f, 0.5f);
      m_uvs[cardVertex + 1] = Vector2(0.5f, 0.0f);
      m_uvs[cardVertex + 2] = Vector2(0.0f, 0.5f);
      m_uvs[cardVertex + 3] = Vector2(0.0f, 0.0f);
      const Color card = in.fadedStartColor * Mathf::Clamp01(t * segment.opacity);
      const Color32 card32(card);
      for (std::size_t i = 0; i < 4; ++i) m_colors[cardVertex + i] = card32;
      cardVertex += 4;
    }
  }

  m_triangles.assign(6 * n + 6 * cards, 0u);
  std::size_t next = 0;
  // Card blocks run newest to oldest; walking from the oldest segment takes them from the last
  // block back, so the newest segment's card shows once another segment follows it.
  std::size_t cardBlock = 2 * n + 4 * cards;
  for (std::size_t k = n - 1; k >= 1; --k) {
    const auto c = static_cast<std::uint32_t>(2 * (k - 1));
    const std::uint32_t quad[6] = {c, c + 1, c + 2, c + 2, c + 1, c + 3};
    for (std::uint32_t index : quad) m_triangles[next++] = index;
    if (At(k).card) {
      cardBlock -= 4;
      const auto h = static_cast<std::uint32_t>(cardBlock);
      const std::uint32_t card[6] = {h, h + 2, h + 1, h + 1, h + 2, h + 3};
      for (std::uint32_t index : card) m_triangles[next++] = index;
    }
  }

  mesh.SetVertices(m_vertices);
  mesh.SetColors32(m_colors);
  mesh.SetUVs(0, m_uvs);
  mesh.SetTriangles(m_triangles);
}

void SmokeGenerator::RegisterType() {
  TypeRegistry::Register<SmokeGenerator>("SmokeGenerator")
      .Base<Component>()
      .Field("m_posterTo", &SmokeGenerator::m_posterTo)
      .Field("m_lifetime", &SmokeGenerator::m_lifetime)
      .Field("m_offsetSpeed", &SmokeGenerator::m_offsetSpeed)
      .Field("m_SegmentSpacing", &SmokeGenerator::m_SegmentSpacing)
      .Field("m_TextureTilesPerSegment", &SmokeGenerator::m_TextureTilesPerSegment)
      .Field("m_width", &SmokeGenerator::m_width)
      .Field("m_birthScale", &SmokeGenerator::m_birthScale)
      .Field("m_timeToFullWidth", &SmokeGenerator::m_timeToFullWidth)
      .Field("m_AddPosterCardsEvery", &SmokeGenerator::m_AddPosterCardsEvery)
      .Field("m_posterCardScale", &SmokeGenerator::m_posterCardScale)
      .Field("startColor", &SmokeGenerator::startColor)
      .Field("opacity", &SmokeGenerator::opacity)
      .Field("m_fadeOutStart", &SmokeGenerator::m_fadeOutStart);
}
