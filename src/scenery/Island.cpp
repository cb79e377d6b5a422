#include "scenery/Island.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "foundation/Extensions.h"
#include "foundation/Numbers.h"
#include "scenery/DrawGizmo.h"
#include "scenery/IslandData.h"
#include "scenery/TreeCard.h"

using namespace engine;

namespace {

// The noises take metres through this divisor before their own scale.
constexpr float c_NoiseSpan = 1600.0f;

int LayerOrDefault(const char* name) {
  const int layer = Layers::NameToLayer(name);
  return layer < 0 ? 0 : layer;
}

}  // namespace

Island* Island::Create(int seed) {
  GameObject* object = GameObject::Create("Island_" + std::to_string(seed));
  auto* island = object->AddComponent<Island>();
  island->BuildRandom(seed);
  return island;
}

void Island::BuildRandom() { BuildRandom(Random::Range(1, 100000)); }

void Island::BuildRandom(int seed) {
  // The seed goes into names only; the draws below use Random as the caller left it, so repeating
  // an island takes the same generator state.
  m_seed = seed;
  GetGameObject().SetName("Island_" + std::to_string(seed));

  // The draws come in this order so a seeded generator gives the same island every time.
  m_heightNoise1Offset.x = Random::Range(0.0f, 100.0f);
  m_heightNoise1Offset.y = Random::Range(0.0f, 100.0f);
  m_heightNoise2Offset.x = Random::Range(0.0f, 100.0f);
  m_heightNoise2Offset.y = Random::Range(0.0f, 100.0f);

  const float sx = Random::Range(sizeRange.x, sizeRange.y);
  // Keeps the shorter side at least minAspectRatio of the longer, within the size range. With a
  // ratio of 0.5 and a range of 1000 to 4000, an sx of 3000 draws sz from 1500 to 4000.
  const float zLow = Mathf::Clamp(sx * minAspectRatio, sizeRange.x, sizeRange.y);
  const float zHigh = Mathf::Clamp(sx / minAspectRatio, sizeRange.x, sizeRange.y);
  const float sz = Random::Range(zLow, zHigh);
  // The larger of the two, as the islands have always been drawn: with the default ranges the
  // peak may reach the full height range whatever the footprint.
  const float upper = std::max(std::min(sx, sz) * maxHeightRatio, heightRange.y);
  const float sy = Random::Range(heightRange.x, upper);
  m_size = Vector3(sx, sy, sz);
  Build();
}

float Island::EdgeDistance(const Vector3& p, const Vector3& size) {
  const float hx = size.x * 0.5f;
  const float hz = size.z * 0.5f;
  // The negated tests also catch NaN; a footprint without area would divide by zero below.
  if (!(hx > 0.0f) || !(hz > 0.0f)) return 0.0f;
  // Distance from the middle, scaled so that the ellipse inside the footprint has radius 1. On a
  // 2000 by 1000 footprint, x 1500 and z 500 give dx 0.5 and dz 0, which answers 0.5; the corners
  // answer 0.
  const float dx = std::abs(p.x - hx) / hx;
  const float dz = std::abs(p.z - hz) / hz;
  return 1.0f - Mathf::Clamp01(std::sqrt(dx * dx + dz * dz));
}

float Island::GetLocalHeight(const Vector3& p) const {
  const float e = EdgeDistance(p);
  const float a = Numbers::SmoothStep(e);
  // Outside the footprint's ellipse the edge weight is nothing and the sum below is the sea
  // floor whatever the noises say (the noises are finite, so the zero products are exact):
  // a fifth of every grid and many tree candidates need no noise.
  if (a == 0.0f) return Mathf::Lerp(IslandFloor, m_size.y, 0.0f) + 0.0f * m_heightNoise2Amplitude;
  const Vector2 at(p.x / c_NoiseSpan, p.z / c_NoiseSpan);
  const float s = Extensions::Noise(at, m_heightNoise1Offset, m_heightNoise1Scale);
  const float d = Extensions::Noise(at, m_heightNoise2Offset, m_heightNoise2Scale);
  return Mathf::Lerp(IslandFloor, m_size.y, a * Numbers::EaseInExponential(s)) + a * d * m_heightNoise2Amplitude;
}

float Island::GetHeight(const Vector3& worldPosition) const {
  // Through the terrain's space, which is the footprint's: once the island has been centred on
  // its land, its own origin no longer is the footprint's corner.
  const Transform& space = m_terrain ? *m_terrain.Get() : GetTransform();
  return GetLocalHeight(space.InverseTransformPoint(worldPosition));
}

int Island::GetHighestVertIndex(const Vector3& c0, const Vector3& c1, const Vector3& c2, const Vector3& c3) {
  const Vector3* corners[4] = {&c0, &c1, &c2, &c3};
  int highest = 0;
  for (int k = 1; k < 4; ++k) {
    if (corners[k]->y > corners[highest]->y) highest = k;
  }
  return highest;
}

float Island::GetVertexHeight(int x, int z) const {
  const int segX = static_cast<int>(segments.x);
  const int segZ = static_cast<int>(segments.y);
  // An index equal to the segment count is valid, as each side has one more vertex than segments.
  // Outside the grid, or before a mesh exists, the answer is sea level.
  if (m_vertHeights.empty() || x < 0 || z < 0 || x > segX || z > segZ) return 0.0f;
  // Stored x by x: with 4 segments along z, the point (2, 3) is entry 2 * 5 + 3 = 13.
  return m_vertHeights[static_cast<std::size_t>(x * (segZ + 1) + z)];
}

// The point is measured from the footprint's corner; the island's own position is not added.
Vector3 Island::GridPointToWorldPos(int x, int z) const {
  return Vector3(CellSize * static_cast<float>(x), GetVertexHeight(x, z), CellSize * static_cast<float>(z));
}
Vector3 Island::GridPointToWorldPos(const Vector2& point) const {
  return GridPointToWorldPos(static_cast<int>(point.x), static_cast<int>(point.y));
}
Vector3 Island::GridPointToWorldPos(const Vector3& point) const {
  return GridPointToWorldPos(static_cast<int>(point.x), static_cast<int>(point.z));
}

bool Island::HasLand() const {
  // Written so that the starting values (+inf to 0) and NaN both answer false.
  return m_maxLand.x - m_minLand.x > 0.0f && m_maxLand.y - m_minLand.y > 0.0f;
}

Vector3 Island::Position() const { return GetTransform().Position(); }
void Island::SetPosition(const Vector3& position) { GetTransform().SetPosition(position); }

// An island that is unbuilt or has no land has no centre point and answers its own position.
Vector3 Island::Center() const { return m_centerPoint ? m_centerPoint->Position() : Position(); }

GameObject* Island::BoxObject() const { return m_box ? &m_box->GetGameObject() : nullptr; }

void Island::CreateMesh() {
  const int segX = std::max(0, static_cast<int>(std::floor(m_size.x / CellSize)));
  const int segZ = std::max(0, static_cast<int>(std::floor(m_size.z / CellSize)));
  segments = Vector2(static_cast<float>(segX), static_cast<float>(segZ));
  const int rowLength = segZ + 1;
  const std::size_t vertexCount = static_cast<std::size_t>((segX + 1) * rowLength);

  std::vector<Vector3> vertices(vertexCount);
  m_vertHeights.assign(vertexCount, 0.0f);
  m_minLand = Vector2(Mathf::c_Infinity, Mathf::c_Infinity);
  m_maxLand = Vector2(0, 0);
  for (int i = 0; i <= segX; ++i) {
    for (int j = 0; j <= segZ; ++j) {
      const std::size_t n = static_cast<std::size_t>(i * rowLength + j);
      Vector3 p(CellSize * static_cast<float>(i), 0.0f, CellSize * static_cast<float>(j));
      p.y = GetLocalHeight(p);
      vertices[n] = p;
      m_vertHeights[n] = p.y;
      if (p.y > 0.0f) {
        if (p.x < m_minLand.x) {
          m_minLand.x = p.x;
        } else if (p.x > m_maxLand.x) {
          m_maxLand.x = p.x;
        }
        if (p.z < m_minLand.y) {
          m_minLand.y = p.z;
        } else if (p.z > m_maxLand.y) {
          m_maxLand.y = p.z;
        }
      }
    }
  }

  std::vector<std::uint32_t> triangles;
  triangles.reserve(static_cast<std::size_t>(segX * segZ) * 6);
  std::vector<bool> used;
  if (trimUnderwaterTris) used.assign(vertexCount, false);
  for (int i = 0; i < segX; ++i) {
    for (int j = 0; j < segZ; ++j) {
      const std::uint32_t c[4] = {
          static_cast<std::uint32_t>(i * rowLength + j), static_cast<std::uint32_t>(i * rowLength + j + 1),
          static_cast<std::uint32_t>((i + 1) * rowLength + j + 1), static_cast<std::uint32_t>((i + 1) * rowLength + j)};
      const int h = GetHighestVertIndex(vertices[c[0]], vertices[c[1]], vertices[c[2]], vertices[c[3]]);
      // Split along the diagonal through the highest corner's two neighbours: (A, B, C) and
      // (C, D, A), clockwise seen from above.
      const std::uint32_t A = c[(h + 1) % 4], B = c[(h + 2) % 4], C = c[(h + 3) % 4], D = c[h];
      bool first = true, second = true;
      if (trimUnderwaterTris) {
        if (vertices[D].y <= IslandFloor) {
          first = second = false;
        } else if (vertices[A].y <= IslandFloor && vertices[B].y <= IslandFloor && vertices[C].y <= IslandFloor) {
          first = false;
        }
      }
      if (first) triangles.insert(triangles.end(), {A, B, C});
      if (second) triangles.insert(triangles.end(), {C, D, A});
      if (trimUnderwaterTris) {
        if (first) used[A] = used[B] = used[C] = true;
        if (second) used[C] = used[D] = used[A] = true;
      }
    }
  }
  if (trimUnderwaterTris) {
    for (std::size_t n = 0; n < vertexCount; ++n) {
      if (!used[n]) vertices[n] = Vector3(m_size.x * 0.5f, 0.0f, m_size.z * 0.5f);
    }
  }

  m_terrainMesh = std::make_shared<Mesh>("IslandMesh_" + std::to_string(m_seed));
  m_terrainMesh->SetVertices(vertices);
  m_terrainMesh->SetTriangles(std::span<const std::uint32_t>(triangles));
  m_terrainMesh->RecalculateNormals();
  m_terrainMesh->RecalculateBounds();

  m_drawnTerrain = CreateDrawnMesh();
}

std::shared_ptr<Mesh> Island::CreateDrawnMesh() const {
  // Most of a footprint is sea floor (all of it outside the inscribed ellipse, and the low
  // ground inside): shaded first and then painted over by the sea, it cost more than the land.
  const std::vector<Vector3>& vertices = m_terrainMesh->Vertices();
  const std::vector<Vector3>& normals = m_terrainMesh->Normals();
  const std::vector<std::uint32_t>& triangles = m_terrainMesh->Triangles();
  std::vector<std::uint32_t> remap(vertices.size(), UINT32_MAX);
  std::vector<Vector3> keptVertices, keptNormals;
  std::vector<std::uint32_t> indices;
  for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const std::uint32_t* corner = &triangles[t];
    if (vertices[corner[0]].y <= 0.0f && vertices[corner[1]].y <= 0.0f && vertices[corner[2]].y <= 0.0f) continue;
    for (int k = 0; k < 3; ++k) {
      std::uint32_t& to = remap[corner[k]];
      if (to == UINT32_MAX) {
        to = static_cast<std::uint32_t>(keptVertices.size());
        keptVertices.push_back(vertices[corner[k]]);
        // The full mesh's normals, so the shore shades as it did.
        keptNormals.push_back(normals[corner[k]]);
      }
      indices.push_back(to);
    }
  }
  auto mesh = std::make_shared<Mesh>(m_terrainMesh->Name() + "_drawn");
  mesh->SetVertices(keptVertices);
  mesh->SetNormals(keptNormals);
  mesh->SetTriangles(std::span<const std::uint32_t>(indices));
  mesh->RecalculateBounds();
  mesh->DropCpuCopyOnUpload();
  return mesh;
}

void Island::Build() {
  Transform& self = GetTransform();
  // An earlier build goes at the end of the frame; switched off now, its box is out of the
  // physics world at once and it takes no part in the centring below.
  for (const char* name : {"terrain", "BoxColl"}) {
    if (Transform* old = self.Find(name)) {
      old->GetGameObject().SetName(std::string(name) + " (old)");
      old->GetGameObject().SetActive(false);
      Object::Destroy(&old->GetGameObject());
    }
  }
  m_trees.clear();
  m_box.Reset();
  m_centerPoint.Reset();

  CreateMesh();

  IslandData* data = IslandData::Data();
  GameObject* terrain = GameObject::Create("terrain", &self);
  terrain->SetLayer(LayerOrDefault("Background"));
  terrain->AddComponent<MeshFilter>()->SetMesh(m_terrainMesh);
  auto* renderer = terrain->AddComponent<MeshRenderer>();
  // The whole terrain is only read to make the drawn copy (and for its box): once that copy is
  // on the GPU, its arrays go.
  renderer->SetDrawnMesh(m_drawnTerrain, /*freeSource=*/true);
  if (data && data->m_islandMaterial) {
    renderer->SetSharedMaterial(data->m_islandMaterial.Shared());
  } else {
    Log::Warningf("{}: no IslandData with an island material in the scene; the terrain draws plain",
                  GetGameObject().Name());
  }
  m_terrain = &terrain->GetTransform();

  if (!HasLand()) {
    // Nothing rises above the sea: there is no box, centre or forest to make, and a box from
    // the untouched extent would be infinite and negative. The group leaves such islands out.
    Log::Warningf("{} has no land above its sea level", GetGameObject().Name());
    return;
  }

  const Bounds& bounds = m_terrainMesh->GetBounds();
  const Vector3 boxSize((m_maxLand.x - m_minLand.x) * 1.1f, bounds.Size().y, (m_maxLand.y - m_minLand.y) * 1.1f);
  const Vector3 boxCenter((m_maxLand.x + m_minLand.x) * 0.5f, bounds.center.y, (m_maxLand.y + m_minLand.y) * 0.5f);
  // The box goes on the layer the groups' placement test looks at, apart from the terrain's
  // "Background", which the surface ray of the world reads for the sea or ground below.
  GameObject* boxObject = GameObject::Create("BoxColl", &self);
  boxObject->SetLayer(LayerOrDefault("IslandBox"));
  auto* box = boxObject->AddComponent<BoxCollider>();
  box->SetSize(boxSize);
  box->SetCenter(boxCenter);
  m_box = box;

  GameObject* center = GameObject::Create("Center", m_terrain.Get());
  center->GetTransform().SetPosition(self.TransformPoint(Vector3(boxCenter.x, 0.0f, boxCenter.z)));
  m_centerPoint = &center->GetTransform();

  AddTrees();

  // Centre the island on its land: its origin ends up at the middle of the box.
  const Vector3 c = m_centerPoint->Position();
  const Vector3 shift(-c.x, 0.0f, -c.z);
  for (Transform* child : self.Children()) {
    if (child->GetGameObject().ActiveSelf()) child->SetPosition(child->Position() + shift);
  }
}

int Island::TreeCandidates(const Vector3& size, const Vector2& heightRange) {
  // At half the height range the area's count is kept, and at the full height it grows by half:
  // 2000 by 1000 metres with a TreesPerSqKm of 100 gives 200 and 300. These are tries, not trees,
  // as CreateTreeMesh rejects unsuitable places.
  const float heightShare = heightRange.y != 0.0f ? size.y / heightRange.y : 0.0f;
  const float perArea = std::floor((size.x / 1000.0f) * (size.z / 1000.0f) * static_cast<float>(TreesPerSqKm));
  const float n = perArea * Mathf::Lerp(0.5f, 1.5f, heightShare);
  return n > 0.0f ? static_cast<int>(n) : 0;
}

void Island::AddTrees() {
  IslandData* data = IslandData::Data();
  if (!data) {
    Log::Warningf("{}: no IslandData in the scene; no trees", GetGameObject().Name());
    return;
  }
  const std::vector<TreeCard*>& cards = data->TreeCards();
  if (cards.empty()) {
    Log::Warningf("{}: the IslandData has no usable tree template; no trees", GetGameObject().Name());
    return;
  }
  int n = TreeCandidates(m_size, heightRange);

  if (Transform* old = m_terrain ? m_terrain->Find("trees") : nullptr) Object::Destroy(&old->GetGameObject());
  // One material serves every tree mesh, so all templates are drawn with the first card's,
  // whatever their own is.
  const std::shared_ptr<Material> material = cards.front()->SourceMaterial();
  // Splits the tries over several meshes: 2500 with a limit of 1000 make batches of 1000, 1000 and
  // 500.
  for (int batch = 1; n > 0; ++batch) {
    const int count = std::min(n, c_MaxTreesPerMesh);
    GameObject* trees = CreateTreeMesh(count, batch, material);
    trees->SetLayer(LayerOrDefault("Ignore Raycast"));
    m_trees.emplace_back(trees);
    n -= count;
  }
}

Vector3 Island::GetRandomPosition(const Vector2& altitudeRange) const {
  const Vector3 center = m_box->Center();
  const Vector3 size = m_box->Size();
  Vector3 p;
  p.x = center.x + Random::Range(-size.x * 0.5f, size.x * 0.5f);
  p.z = center.z + Random::Range(-size.z * 0.5f, size.z * 0.5f);
  p.y = GetLocalHeight(p);
  // Zero stands for a rejected place. The caller knows it by a y that is not above 0, so a place
  // at or below sea level cannot be used even if the altitude range allows it.
  if (p.y < altitudeRange.x || p.y > altitudeRange.y) return Vector3::Zero();
  return p;
}

GameObject* Island::CreateTreeMesh(int count, int batch, const std::shared_ptr<Material>& material) {
  const std::string name = batch >= 2 ? "trees" + std::to_string(batch) : "trees";
  GameObject* object = GameObject::Create(name, m_terrain.Get());
  const std::vector<TreeCard*>& cards = IslandData::Data()->TreeCards();

  // The copies are placed in island space, where the island still sits at the world origin, so
  // their places and their channel-2 roots are the same numbers.
  TreeMeshBuilder builder;
  builder.Reserve(static_cast<std::size_t>(std::max(count, 0)));
  static const int flatShading = Shader::PropertyToID("_FlatShading");
  Vector4 flat;
  builder.SetFacetsFromScreen(material && material->ResolveValue(flatShading, flat) && flat.x > 0.5f);
  for (int k = 0; k < count; ++k) {
    const TreeCard* card = cards[static_cast<std::size_t>(Random::Range(0, static_cast<int>(cards.size())))];
    const Vector3 point = GetRandomPosition(card->altitudeRange);
    if (point.y <= 0.0f) continue;  // sea inside the box, or a height the tree does not take
    const float scale = Random::Range(card->sizeRange.x, card->sizeRange.y);
    const Mesh* source = card->SourceMesh();
    if (!source) continue;
    builder.DrawTints(*source);
    const float tilt = Random::Range(-m_treeTilt, m_treeTilt);
    const Matrix4x4 placement =
        Matrix4x4::TRS(point, Quaternion::Euler(0.0f, 0.0f, tilt), Vector3(scale, scale, scale));
    builder.Append(*source, placement, point);
  }

  auto mesh = std::make_shared<Mesh>(name + "_" + std::to_string(m_seed));
  builder.Finish(*mesh);
  // Nothing reads a forest back once it is drawn: the GPU copy is enough (megabytes a world).
  mesh->DropCpuCopyOnUpload();
  object->AddComponent<MeshFilter>()->SetMesh(mesh);
  auto* renderer = object->AddComponent<MeshRenderer>();
  if (material) renderer->SetSharedMaterial(material);
  return object;
}

int Island::DrawVertices() const {
  if (!DebugDraw::Enabled() || m_vertHeights.empty()) return 0;
  // One budget for all islands of a frame: a world of large islands must still draw in a frame.
  static int s_frame = -1;
  static int s_drawnThisFrame = 0;
  if (s_frame != Time::FrameCount()) {
    s_frame = Time::FrameCount();
    s_drawnThisFrame = 0;
  }
  const int limit = std::min(c_MaxVertexSpheres, c_MaxVertexSpheresPerFrame - s_drawnThisFrame);
  const int segX = static_cast<int>(segments.x);
  const int segZ = static_cast<int>(segments.y);
  if (limit <= 0 || segX < 0 || segZ < 0) return 0;
  // Only the land's vertices: the rest lie under the worlds' opaque sea, where a mark would
  // spend the budget on nothing to see. An even sample of them, every step-th both ways.
  auto landVertices = [&](int step) {
    long long n = 0;
    for (int x = 0; x <= segX; x += step) {
      for (int z = 0; z <= segZ; z += step) n += GetVertexHeight(x, z) > 0.0f ? 1 : 0;
    }
    return n;
  };
  int step = 1;
  while (landVertices(step) > limit && step <= std::max(segX, segZ)) ++step;
  const Transform& space = m_terrain ? *m_terrain.Get() : GetTransform();
  int drawn = 0;
  for (int x = 0; x <= segX && drawn < limit; x += step) {
    for (int z = 0; z <= segZ && drawn < limit; z += step) {
      if (GetVertexHeight(x, z) <= 0.0f) continue;
      DebugDraw::WireSphere(space.TransformPoint(GridPointToWorldPos(x, z)), c_VertexSphereRadius, DrawGizmo::c_green);
      ++drawn;
    }
  }
  s_drawnThisFrame += drawn;
  return drawn;
}

void Island::LateUpdate() {
  if (drawVertices) DrawVertices();
}

// m_size and the noise offsets are left out: BuildRandom draws them.
void Island::RegisterType() {
  TypeRegistry::Register<Island>("Island")
      .Base<Component>()
      .Field("sizeRange", &Island::sizeRange)
      .Field("heightRange", &Island::heightRange)
      .Field("minAspectRatio", &Island::minAspectRatio)
      .Field("maxHeightRatio", &Island::maxHeightRatio)
      .Field("m_seed", &Island::m_seed)
      .Field("m_heightNoise1Scale", &Island::m_heightNoise1Scale)
      .Field("m_heightNoise2Scale", &Island::m_heightNoise2Scale)
      .Field("m_heightNoise2Amplitude", &Island::m_heightNoise2Amplitude)
      .Field("trimUnderwaterTris", &Island::trimUnderwaterTris)
      .Field("m_treeTilt", &Island::m_treeTilt)
      .Field("drawVertices", &Island::drawVertices);
}
