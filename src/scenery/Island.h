// Island: one procedurally built island — a random footprint and peak, a height field of two
// Perlin noises under an elliptical falloff, a terrain mesh on a 40-unit grid, a box around the
// land (for the group's placement test), a centre point and merged meshes of scattered trees.
// Islands are made by island groups while a world loads and never move afterwards.
//
// Space: while an island is built it sits at the world origin and its footprint spans x from 0
// to m_size.x and z from 0 to m_size.z; height 0 is the island's own sea level (the group
// lowers it to the world's island height). Distances in metres.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class BoxCollider;
class GameObject;
class Material;
class Mesh;
class Transform;
}  // namespace engine

class TreeCard;

class Island : public engine::Component {
 public:
  static constexpr float CellSize = 40.0f;      // grid spacing, metres
  static constexpr int TreesPerSqKm = 350;      // candidate trees per square kilometre
  static constexpr float IslandFloor = -40.0f;  // height of the sea floor around an island
  static constexpr int c_MaxTreesPerMesh = 300000;

  engine::Vector2 sizeRange = engine::Vector2(500, 4000);  // footprint x and z sizes
  engine::Vector2 heightRange = engine::Vector2(50, 500);  // peak height
  engine::Vector2 segments;                                // grid cells in x and z (set by the mesh build)
  float minAspectRatio = 0.25f;                            // smallest z size as a fraction of x
  float maxHeightRatio = 0.125f;                           // peak as a fraction of the smaller side
  int m_seed = 12345;                                      // names the island and its mesh only
  engine::Vector3 m_size;                                  // footprint x, peak height, footprint z
  float m_heightNoise1Scale = 4.0f;                        // frequency of the shape noise
  engine::Vector2 m_heightNoise1Offset;
  float m_heightNoise2Scale = 10.0f;  // frequency of the detail noise
  engine::Vector2 m_heightNoise2Offset;
  float m_heightNoise2Amplitude = 75.0f;  // metres
  bool trimUnderwaterTris = false;        // drop cells below the sea floor
  float m_treeTilt = 10.0f;               // largest tilt of a tree, degrees
  std::vector<float> m_vertHeights;       // (segX + 1) × (segZ + 1), index x × (segZ + 1) + z
  engine::Vector2 m_minLand = engine::Vector2(engine::Mathf::c_Infinity, engine::Mathf::c_Infinity);
  engine::Vector2 m_maxLand = engine::Vector2(0, 0);  // land extent in x and z (vertices above 0)
  std::shared_ptr<engine::Mesh> m_terrainMesh;
  // What the terrain renderer draws: the terrain mesh without the triangles that lie wholly at
  // or below the island's sea level, which the worlds keep under their opaque sea or ground.
  std::shared_ptr<engine::Mesh> m_drawnTerrain;
  engine::Ref<engine::BoxCollider> m_box;
  std::vector<engine::Ref<engine::GameObject>> m_trees;  // the merged tree objects
  bool drawVertices = false;                             // debug runs: a sphere on the terrain's vertices
  engine::Ref<engine::Transform> m_centerPoint;          // the "Center" object

  // A new island object at the world origin, built from a random shape named by `seed`.
  static Island* Create(int seed);

  // Draws a shape (footprint, peak, noise offsets) from the shared generator and builds it.
  void BuildRandom(int seed);
  // Editor forms: a random seed from 1 to 99999.
  void BuildRandom();
  void BuildNew() { BuildRandom(); }
  void Rebuild() { BuildRandom(); }
  // Terrain, box, centre point and trees from the current shape.
  void Build();

  // The height field at a world position (metres above the island's sea level).
  float GetHeight(const engine::Vector3& worldPosition) const;
  // The height field at a point of island space.
  float GetLocalHeight(const engine::Vector3& localPosition) const;
  // The falloff: 1 at the footprint's centre, 0 on and outside its inscribed ellipse.
  float EdgeDistance(const engine::Vector3& position) const { return EdgeDistance(position, m_size); }
  static float EdgeDistance(const engine::Vector3& position, const engine::Vector3& size);
  // Which of four corners is highest (0..3); ties go to the first of them.
  static int GetHighestVertIndex(const engine::Vector3& c0, const engine::Vector3& c1, const engine::Vector3& c2,
                                 const engine::Vector3& c3);
  // The stored height of a grid vertex; 0 before the mesh is built or outside the grid.
  float GetVertexHeight(int x, int z) const;
  // (40x, stored height, 40z) in island space.
  engine::Vector3 GridPointToWorldPos(int x, int z) const;
  engine::Vector3 GridPointToWorldPos(const engine::Vector2& point) const;
  engine::Vector3 GridPointToWorldPos(const engine::Vector3& point) const;

  // Candidate trees for a footprint and peak: 350 per square kilometre, from half as many on the
  // flattest islands to one and a half times as many on the highest (peak over `heightRange.y`).
  static int TreeCandidates(const engine::Vector3& size, const engine::Vector2& heightRange);

  // Whether the land has an extent in both x and z. An island without (no vertex above its sea
  // level, or a single row of them) has no box, centre or trees, and is not placed.
  bool HasLand() const;

  // The island object's world position.
  engine::Vector3 Position() const;
  void SetPosition(const engine::Vector3& position);
  // The world position of the "Center" object (the island's position when it has none).
  engine::Vector3 Center() const;
  // The island's "BoxColl" object, or nullptr.
  engine::GameObject* BoxObject() const;

  // Debug runs with drawVertices: a wire sphere on the terrain's grid vertices above the sea,
  // every one of them on a small island; a large one (a 4 km island has ten thousand) shows an
  // even sample of at most c_MaxVertexSpheres, and no frame draws more than
  // c_MaxVertexSpheresPerFrame over all islands. Returns how many this call drew.
  static constexpr float c_VertexSphereRadius = 4.0f;  // metres: a tenth of a cell, so it shows from the guns
  static constexpr int c_MaxVertexSpheres = 1024;
  static constexpr int c_MaxVertexSpheresPerFrame = 4096;
  int DrawVertices() const;
  void LateUpdate() override;

  static void RegisterType();

 private:
  void CreateMesh();
  // The terrain mesh without its triangles wholly at or below height 0 (see m_drawnTerrain).
  std::shared_ptr<engine::Mesh> CreateDrawnMesh() const;
  void AddTrees();
  engine::GameObject* CreateTreeMesh(int count, int batch, const std::shared_ptr<engine::Material>& material);
  // A point of the box with its height, when that height lies within `altitudeRange`; else zero.
  engine::Vector3 GetRandomPosition(const engine::Vector2& altitudeRange) const;

  engine::Ref<engine::Transform> m_terrain;
};
