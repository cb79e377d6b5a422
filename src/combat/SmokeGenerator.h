// SmokeGenerator: a smoke trail behind a moving object (engine smoke, contrails, debris trails),
// one mesh rebuilt after every frame: a ribbon through the points the object left behind, turned
// towards the viewpoint, narrow at birth, widening, drifting and fading out, with poster cards
// from the atlas's corner scattered along it.
//
// Segments are laid down by distance travelled, not time, so a still object adds none. The
// texture is an atlas: the ribbon uses v 0.5..1 across and u along its length, the cards the
// quarter u 0..0.5, v 0..0.5. All points are world positions; the mesh is written in the
// object's local space each frame.
//
// Contents: segments · interface · fields · component.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Mesh;
class Transform;
}  // namespace engine

class SmokeGenerator : public engine::Component {
 public:
  // --- Segments -------------------------------------------------------------------------------
  struct TrailSegment {
    engine::Vector3 point;      // world position
    engine::Vector3 backDir;    // from the previous point towards this one
    engine::Vector3 leftDir;    // across the ribbon
    engine::Vector3 upDir;      // the card's up before its turn
    engine::Vector3 posterDir;  // the facing axis
    float time = 0.0f;          // seconds of trail time when it was left behind
    int index = 0;
    float u = 0.0f;  // texture coordinate along the trail
    bool card = false;
    float cardRot = 0.0f;    // degrees about posterDir
    float cardScale = 1.0f;  // of the ribbon width
    float opacity = 1.0f;
  };

  // --- Interface ------------------------------------------------------------------------------
  // Fades the trail out over `seconds` (at once for 0 or less); nothing while in the pool.
  void Fade(float seconds);
  // Lets go of the object it trails: drifts with the scenery (when it has an Offset), fades
  // over 5 s and goes back to the effect pool after 5 s.
  void Detach();
  // Empties the mesh and the segment list.
  void Clear();
  // A new gap to the next poster card, drawn from m_AddPosterCardsEvery.
  void SetNextCardSegment();
  // Units per second every point of the trail drifts along z (the ground's flow).
  void SetZOffsetSpeed(float speed);
  // Turns the trail towards the gun camera ("Main Camera").
  void FaceGunCamera();
  // Debug runs: segment k's directions as rays half the ribbon's width long from its point —
  // back white, left red, up green, facing blue — to see why a stretch of ribbon twists or
  // goes thin. Nothing for a segment the trail does not have.
  void AddDebugGizmo(int k) const;

  int SegmentCount() const { return static_cast<int>(m_count); }
  int CardCount() const { return m_cardCount; }
  // Segment k, newest (0) first.
  const TrailSegment& Segment(int k) const;
  engine::Mesh* GetMesh() const { return m_mesh; }
  const engine::Color& FadedStartColor() const { return m_fadedStartColor; }
  // Searches of the loaded objects for the settings so far, for all trails (tests and benches).
  static std::uint64_t SettingsSearchCount();

  // --- Fields ---------------------------------------------------------------------------------
  engine::Ref<engine::Transform> m_posterTo;           // the viewpoint the trail faces
  engine::Vector3 m_posterToPos;                       // its position when the trail started
  float m_lifetime = 20.0f;                            // seconds a segment lives
  engine::Vector3 m_offsetSpeed;                       // drift of every point, units per second
  float m_SegmentSpacing = 10.0f;                      // units travelled between two segments
  float m_TextureTilesPerSegment = 0.5f;               // u gained per segment
  float m_width = 15.0f;                               // full ribbon width, units
  float m_birthScale = 0.15f;                          // width factor of a new segment
  float m_timeToFullWidth = 3.0f;                      // seconds
  engine::Vector2 m_AddPosterCardsEvery{8.0f, 12.0f};  // segments between cards (y excluded); y <= 0: none
  engine::Vector2 m_posterCardScale{-0.5f, 0.1f};      // card size relative to the width, less 1
  engine::Color startColor = engine::Color::White();
  float opacity = 1.0f;         // given to each new segment
  float m_fadeOutStart = 0.5f;  // share of a segment's life after which it fades

  // --- Component ------------------------------------------------------------------------------
  ~SmokeGenerator() override;
  void Awake() override;
  void Start() override;
  void OnSpawned() override;
  void OnDespawned() override;
  void LateUpdate() override;

  static void RegisterType();

 private:
  void StartTrail();
  void AddSegment();
  void SetFacing(TrailSegment& segment) const;
  void RemoveOldest();
  TrailSegment& At(std::size_t k);  // newest first
  void Rebuild(float dt);
  void FillMesh(engine::Mesh& mesh);
  engine::Routine iFade(float seconds);

  engine::Vector3 m_lastPosition;
  engine::Vector3 m_birthPosition;
  float m_distanceSinceLastSegment = 0.0f;
  engine::Color m_fadedStartColor = engine::Color::White();
  engine::Mesh* m_mesh = nullptr;
  std::shared_ptr<engine::Mesh> m_meshOwner;  // kept so a fill still pending can run before the trail goes
  int m_index = 0;
  engine::Vector3 m_position;
  engine::Matrix4x4 m_localSpaceTransform = engine::Matrix4x4::Identity();
  // What the mesh is built from, as it was at this frame's LateUpdate: the mesh is filled when
  // something reads it (a draw), which may come after other code has changed the fields.
  struct FillInputs {
    float time = 0.0f;
    engine::Color fadedStartColor = engine::Color::White();
    float width = 0.0f, birthScale = 0.0f, timeToFullWidth = 0.0f, lifetime = 0.0f, fadeOutStart = 0.0f;
  } m_fillInputs;
  float m_time = 0.0f;
  int m_cardCount = 0;
  int m_lastCardSegment = 0;
  int m_nextCardSegment = 0;
  bool m_inPool = false;  // the segment list is dropped while the effect sits in its pool

  // The segments as a ring (oldest at m_head), grown by doubling and never shrunk, and the
  // arrays the mesh is filled from: a trail allocates only while it is longer than ever before.
  // The ring changes only in LateUpdate (after the mesh's Clear has dropped a pending fill),
  // StartTrail (which fills a pending one first) and Clear.
  std::vector<TrailSegment> m_ring;
  std::size_t m_head = 0;
  std::size_t m_count = 0;
  std::vector<engine::Vector3> m_vertices;
  std::vector<engine::Color32> m_colors;
  std::vector<engine::Vector2> m_uvs;
  std::vector<std::uint32_t> m_triangles;
};
