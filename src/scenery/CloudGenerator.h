// CloudGenerator: emits flat cloud cards at a steady rate inside a small rectangle, drifts them
// with one shared velocity, shrinks and fades them over their lifetime, and rebuilds one mesh of
// all of them after every frame (one draw call per emitter). Starts with a full sky. The mesh is
// made when something reads it (a draw, a test): headless frames move the clouds only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Mesh;
}

class CloudGenerator : public engine::Component {
 public:
  struct Cloud {
    engine::Vector3 pos;                 // world position
    float size = 0.0f;                   // start size, world units (card width)
    std::array<engine::Vector2, 4> UVs;  // the atlas tile's corners, in vertex order
    float age = 0.0f;                    // seconds
    engine::Color color = engine::Color::White();
    // The vertex colour last made from `color` (the conversion costs more than the card).
    engine::Color madeFrom = engine::Color(-1, -1, -1, -1);
    engine::Color32 made;
  };

  float m_emissionRate = 1.0f;                                  // clouds per second; <= 0 keeps one cloud alive
  engine::Vector2 m_emissionRateRange = engine::Vector2(0, 4);  // what Density maps onto
  engine::Vector2 m_emitterSize = engine::Vector2(100, 20);     // spawn rectangle, world x by world y
  float m_lifetime = 20.0f;                                     // seconds
  engine::Vector3 m_offsetSpeed = engine::Vector3::Zero();      // drift, world units per second
  engine::Vector2 m_TextureTiles = engine::Vector2(1, 1);       // atlas columns and rows
  engine::Vector2 m_UVtileSize = engine::Vector2(1, 1);         // one tile in texture coordinates
  engine::Vector2 m_startSize = engine::Vector2(100, 150);      // range of a cloud's start size
  float m_endSize = 0.2f;                                       // end size as a fraction of the start size
  std::vector<engine::Color> m_startColorRange = {engine::Color::White(), engine::Color::White()};
  float m_fadeOutStart = 0.66f;  // fraction of the lifetime after which alpha falls to 0
  float m_brighten = 0.0f;       // the material's "_Brighten"
  engine::Mesh* m_mesh = nullptr;
  engine::Vector3 m_position = engine::Vector3::Zero();
  engine::Matrix4x4 m_localSpaceTransform = engine::Matrix4x4::Identity();
  float m_time = 0.0f;           // scaled seconds since start (or since taken from a pool)
  float m_lastCloudTime = 0.0f;  // m_time when the last cloud was added
  std::vector<Cloud> clouds;     // newest first

  // m_emissionRate over the top of m_emissionRateRange; writing lerps across the range.
  float Density() const;
  void SetDensity(float value);

  void AddCloud(float age = 0.0f);
  void Clear();
  std::array<engine::Vector2, 4> GetRandomUVTile() const;

  ~CloudGenerator() override;
  void Start() override;
  void LateUpdate() override;
  void OnSpawned() override;

  static void RegisterType();

 private:
  // Seconds between clouds; infinite for a rate of zero or less.
  float Interval() const;
  void RebuildMesh(float dt);
  void FillMesh(engine::Mesh& mesh);
  // The part of each atlas tile that is not fully transparent, from the material's texture.
  void FindTileInsets();

  // Per tile (column-major from the atlas's (0, 0) corner), the share of the tile a card draws:
  // x0, y0, x1, y1 in 0..1. Empty: whole tiles.
  std::vector<engine::Vector4> m_tileInsets;

  // What the mesh is made from, as this frame's LateUpdate saw it (the fill may come later).
  struct FillInputs {
    engine::Vector3 localLeft, localUp;
    float lifetime = 0.0f, endSize = 0.0f, fadeOutStart = 0.0f;
  } m_fillInputs;
  std::shared_ptr<engine::Mesh> m_meshOwner;  // so a pending fill can run before the emitter goes

  // Kept between frames so the rebuild allocates only when the cloud count grows.
  std::vector<engine::Vector3> m_vertices;
  std::vector<engine::Color32> m_colors;
  std::vector<engine::Vector2> m_uvs;
  std::vector<std::uint32_t> m_triangles;
};
