/*
 * Builds a parachute's meshes in code and runs its life from spawning to its return to the effect
 * pool. Awake finds the two child objects and gives them meshes; OnSpawned then resets the state
 * and starts iOpen, which starts iBrake beside it. Update moves and tilts the chute throughout,
 * while the routines add the timed parts: growing, braking and collapsing. m_state ties them
 * together: it picks the fall speed, decides who sets the scale and lets bullets count only while
 * Open. Hits lead through OnTriggerEnter to Fail and iFail, which swaps the canopy for the
 * streamer.
 */
#include "combat/Parachute.h"

#include <cstdint>

#include "combat/Bullet.h"
#include "combat/FXManager.h"
#include "combat/Player.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

using namespace engine;

namespace {
constexpr float c_OpenSeconds = 0.125f;
constexpr float c_OpenFromScale = 0.01f;
constexpr float c_BrakeSeconds = 1.5f;
constexpr float c_BrakeFactor = 10.0f;  // the drop starts at ten times the descent
constexpr float c_RightingDegreesPerSecond = 30.0f;
constexpr float c_CollapseSeconds = 0.1125f;
const Vector3 c_CollapsedScale(0.2f, 2.5f, 0.2f);
constexpr float c_FlapSeconds = 0.1f;

// The canopy: a shallow dome over the harness, scalloped between its gores, seen from inside
// and out. Units: rim at 40 above the harness, 27 across from the centre, crown at 60.
constexpr int c_Gores = 12;
constexpr int c_Rings = 5;
constexpr float c_RimHeight = 40.0f;
constexpr float c_CrownHeight = 60.0f;
constexpr float c_Radius = 27.0f;

// The collapsed canopy: a streamer from the gathered lines up to the twisted silk, waving.
constexpr int c_FlapFrames = 4;
constexpr int c_StreamerRows = 10;
constexpr float c_StreamerBottom = 4.0f;
constexpr float c_StreamerTop = 115.0f;

// Adds the triangles of `front` once more with the winding turned, so both sides draw.
void AddBothSides(std::vector<std::uint32_t>& indices) {
  // The count is taken first because the loop appends to the same vector; testing the live size
  // would never end. Triangle 0, 1, 2 comes back as 0, 2, 1.
  const std::size_t front = indices.size();
  for (std::size_t i = 0; i < front; i += 3) {
    indices.push_back(indices[i]);
    indices.push_back(indices[i + 2]);
    indices.push_back(indices[i + 1]);
  }
}

std::shared_ptr<Mesh> MakeCanopy() {
  std::vector<Vector3> vertices;
  std::vector<std::uint32_t> indices;
  vertices.emplace_back(0.0f, c_CrownHeight, 0.0f);
  constexpr int perRing = c_Gores * 2;  // a seam and a gore's middle, which bellies out
  for (int ring = 1; ring <= c_Rings; ++ring) {
    const float t = static_cast<float>(ring) / c_Rings;  // 0 at the crown, 1 at the rim
    // A quarter circle from crown to rim: ring 5 has an angle of 90 degrees, so the radius is the
    // full 27 and the height 40, before belly and draw-in.
    const float angle = t * Mathf::c_PI * 0.5f;
    for (int i = 0; i < perRing; ++i) {
      const float around = 2.0f * Mathf::c_PI * static_cast<float>(i) / perRing;
      // At the rim a gore's middle reaches 27 * 1.07 = 28.89 and a seam only 27 * 0.92 = 24.84.
      const float belly = (i % 2 == 1) ? 1.0f + 0.07f * t : 1.0f;
      const float r = c_Radius * Mathf::Sin(angle) * belly;
      const float y = c_RimHeight + (c_CrownHeight - c_RimHeight) * Mathf::Cos(angle);
      // The rim's seams are drawn in by the lines: the scallops of a real canopy.
      const float drawIn = (ring == c_Rings && i % 2 == 0) ? 0.92f : 1.0f;
      vertices.emplace_back(r * drawIn * Mathf::Cos(around), y, r * drawIn * Mathf::Sin(around));
    }
  }
  // Vertex 0 is the crown, so ring 1 starts at 1 and ring 2 at 25. The modulo closes each ring:
  // at(1, 24) is at(1, 0).
  auto at = [](int ring, int i) { return static_cast<std::uint32_t>(1 + (ring - 1) * perRing + (i % perRing)); };
  for (int i = 0; i < perRing; ++i) {
    indices.insert(indices.end(), {0u, at(1, i + 1), at(1, i)});
  }
  for (int ring = 1; ring < c_Rings; ++ring) {
    for (int i = 0; i < perRing; ++i) {
      indices.insert(indices.end(), {at(ring, i), at(ring, i + 1), at(ring + 1, i)});
      indices.insert(indices.end(), {at(ring + 1, i), at(ring, i + 1), at(ring + 1, i + 1)});
    }
  }
  AddBothSides(indices);
  auto mesh = std::make_shared<Mesh>("ParachuteCanopy");
  mesh->SetVertices(vertices);
  mesh->SetTriangles(indices);
  mesh->RecalculateNormals();
  return mesh;
}

std::shared_ptr<Mesh> MakeStreamer(int frame) {
  std::vector<Vector3> vertices;
  std::vector<std::uint32_t> indices;
  const float phase = 2.0f * Mathf::c_PI * static_cast<float>(frame) / c_FlapFrames;
  for (int row = 0; row <= c_StreamerRows; ++row) {
    const float t = static_cast<float>(row) / c_StreamerRows;
    const float y = c_StreamerBottom + (c_StreamerTop - c_StreamerBottom) * t;
    // Gathered at the lines, widest in the bunched silk two thirds up, whipping most at the top.
    const float halfWidth = 0.6f + 7.5f * Mathf::Sin(Mathf::Min(1.0f, t * 1.4f) * Mathf::c_PI * 0.5f);
    // The square of t keeps the bottom row still and gives the top the full 9 units; phase shifts
    // the wave from frame to frame.
    const float sway = 9.0f * t * t * Mathf::Sin(phase + t * 5.0f);
    const float twist = 0.9f * Mathf::Sin(phase * 0.5f + t * 3.0f);
    const Vector3 across(Mathf::Cos(twist) * halfWidth, 0.0f, Mathf::Sin(twist) * halfWidth);
    vertices.push_back(Vector3(sway, y, 0.0f) - across);
    vertices.push_back(Vector3(sway, y, 0.0f) + across);
    if (row > 0) {
      // The first vertex of the row below: row 1 has c = 0 and joins vertices 0 to 3 into two
      // triangles.
      const auto c = static_cast<std::uint32_t>(2 * (row - 1));
      indices.insert(indices.end(), {c, c + 2, c + 1, c + 1, c + 2, c + 3});
    }
  }
  AddBothSides(indices);
  auto mesh = std::make_shared<Mesh>("ParachuteStreamer" + std::to_string(frame));
  mesh->SetVertices(vertices);
  mesh->SetTriangles(indices);
  mesh->RecalculateNormals();
  return mesh;
}
}  // namespace

void Parachute::Create(const Vector3& position) { FXManager::AddFXAtPosition(FXManager::FxType::Parachute, position); }

void Parachute::Awake() {
  m_collision.Reset(GetComponent<Collider>());
  if (!m_openObj) {
    if (Transform* open = GetTransform().Find("Open")) m_openObj.Reset(&open->GetGameObject());
  }
  if (!m_failedObj) {
    if (Transform* failed = GetTransform().Find("Failed")) m_failedObj.Reset(&failed->GetGameObject());
  }
  BuildMeshes();
}

void Parachute::BuildMeshes() {
  if (GameObject* open = m_openObj.Get()) {
    MeshFilter* filter = open->GetComponent<MeshFilter>();
    if (filter && !filter->SharedMesh()) filter->SetMesh(MakeCanopy());
  }
  if (m_failedMeshes.empty()) {
    for (int frame = 0; frame < c_FlapFrames; ++frame) m_failedMeshes.push_back(MakeStreamer(frame));
  }
  if (GameObject* failed = m_failedObj.Get()) {
    MeshFilter* filter = failed->GetComponent<MeshFilter>();
    if (filter && !filter->SharedMesh() && !m_failedMeshes.empty()) filter->SetSharedMesh(m_failedMeshes.front());
  }
}

// A pooled copy may come back collapsed, so what an earlier flight changed is put back here:
// state, visibility, the canopy's scale, health and collider.
void Parachute::OnSpawned() {
  m_state = e_State::Closed;
  if (GameObject* failed = m_failedObj.Get()) failed->SetActive(false);
  if (GameObject* open = m_openObj.Get()) {
    open->SetActive(true);
    open->GetTransform().SetLocalScale(Vector3::One());
  }
  if (Collider* collider = m_collision.Get()) collider->SetEnabled(false);
  // A random start and a random rate keep chutes spawned together from swinging in step.
  m_age = static_cast<float>(Random::Range(0, 5));
  m_health = 3;
  m_swingRate = Random::Range(1.0f, 2.5f);
  const float swing = static_cast<float>(Random::Range(20, 50));
  qStart = Quaternion::AngleAxis(swing, Vector3::Forward());
  qEnd = Quaternion::AngleAxis(-swing, Vector3::Forward());
  GetTransform().SetRotation(Quaternion::Identity());
  StartRoutine(iOpen());
}

Routine Parachute::iOpen() {
  StartRoutine(iBrake());
  float elapsed = 0.0f;
  while (elapsed < c_OpenSeconds) {
    SetScale(Mathf::Lerp(c_OpenFromScale, 1.0f, elapsed / c_OpenSeconds));
    co_await NextFrame();
    elapsed += Time::DeltaTime();
  }
  // A chute shot in the very frame it finished opening has already failed: leave it so.
  if (m_state != e_State::Closed) co_return;
  m_state = e_State::Open;
  if (Collider* collider = m_collision.Get()) collider->SetEnabled(true);
}

Routine Parachute::iBrake() {
  float elapsed = 0.0f;
  while (elapsed < c_BrakeSeconds) {
    co_await NextFrame();
    const float dt = Time::DeltaTime();
    elapsed += dt;
    // With the default rate of 50 this falls from 500 toward 50, passing 275 halfway. It comes on
    // top of the descent that Update applies in the same frames, and runs its time even if the
    // chute fails.
    const float rate = Mathf::Lerp(c_BrakeFactor * m_descendRate, m_descendRate, elapsed / c_BrakeSeconds);
    GetTransform().Translate(Vector3(0.0f, -rate * dt, 0.0f), Space::Self);
  }
}

void Parachute::Update() {
  const float dt = Time::DeltaTime();
  m_age += dt;
  const float descent = m_state == e_State::Failed ? m_fallRate : m_descendRate;
  Transform& transform = GetTransform();
  // Self space tilts the path with the swing: leaning 30 degrees, a descent of 50 goes about 43
  // down and 25 sideways. The swing is about z, so it leaves the drift along z alone.
  transform.Translate(Vector3(0.0f, -descent, Player::Speed * m_playerSpeedMult) * dt, Space::Self);
  if (m_state == e_State::Failed) {
    transform.SetRotation(
        Quaternion::RotateTowards(transform.Rotation(), Quaternion::Identity(), c_RightingDegreesPerSecond * dt));
  } else {
    // The sine's -1..1 becomes a blend of 0..1 between the two extremes; at 0.5 the chute hangs
    // upright.
    transform.SetRotation(Quaternion::Slerp(qStart, qEnd, (Mathf::Sin(m_age * m_swingRate) + 1.0f) * 0.5f));
  }
  // While Closed, iOpen is growing the canopy; setting full size here would undo that.
  if (m_state != e_State::Closed) SetScale(1.0f);
}

void Parachute::SetScale(float value) {
  const float factor = Player::GetObjectDistanceScaleFactor(GetTransform().Position(), c_ScaleDistance);
  // The test uses the distance factor alone, so the small `value` at the start of opening does not
  // send the chute back to the pool.
  if (factor <= 0.01f) {
    FXManager::Despawn(&GetTransform());
    return;
  }
  const float scale = factor * value;
  GetTransform().SetLocalScale(Vector3(scale, scale, scale));
}

void Parachute::OnTriggerEnter(Collider& other) {
  if (m_state != e_State::Open) return;
  const Bullet* bullet = other.GetGameObject().GetComponent<Bullet>();
  if (!bullet) return;
  m_health -= bullet->Damage();
  if (m_health <= 0) Fail();
}

void Parachute::Fail() {
  // Stops a second iFail from starting and working on the same objects.
  if (m_state == e_State::Failed) return;
  // Set before the routine starts, so Update's next pass uses the fall rate and iOpen, if still
  // running, sees the failure.
  m_state = e_State::Failed;
  if (Collider* collider = m_collision.Get()) collider->SetEnabled(false);
  StartRoutine(iFail());
}

Routine Parachute::iFail() {
  float elapsed = 0.0f;
  while (elapsed < c_CollapseSeconds) {
    if (GameObject* open = m_openObj.Get()) {
      // Only the canopy object is squeezed, since SetScale keeps writing the root's scale. Halfway
      // it stands at (0.6, 1.75, 0.6).
      open->GetTransform().SetLocalScale(Vector3::Lerp(Vector3::One(), c_CollapsedScale, elapsed / c_CollapseSeconds));
    }
    co_await NextFrame();
    elapsed += Time::DeltaTime();
  }
  if (GameObject* open = m_openObj.Get()) open->SetActive(false);
  GameObject* failed = m_failedObj.Get();
  if (failed) failed->SetActive(true);
  MeshFilter* filter = failed ? failed->GetComponent<MeshFilter>() : nullptr;
  // Flaps for as long as the chute is out; without frames there is nothing to flap through.
  if (!filter || m_failedMeshes.empty()) co_return;
  std::size_t frame = 0;
  while (GetGameObject().ActiveInHierarchy()) {
    filter->SetSharedMesh(m_failedMeshes[frame]);
    // Wraps 0, 1, 2, 3, 0, so at 0.1 seconds a frame one round takes 0.4.
    frame = (frame + 1) % m_failedMeshes.size();
    co_await WaitForSeconds(c_FlapSeconds);
  }
}

void Parachute::RegisterType() {
  TypeRegistry::Register<Parachute>("Parachute")
      .Base<Component>()
      .Field("m_openObj", &Parachute::m_openObj)
      .Field("m_failedObj", &Parachute::m_failedObj)
      .Field("m_descendRate", &Parachute::m_descendRate)
      .Field("m_fallRate", &Parachute::m_fallRate)
      .Field("m_playerSpeedMult", &Parachute::m_playerSpeedMult);
}
