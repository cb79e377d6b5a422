// Island: the grid and its heights, the split of each cell along the diagonal away from its
// highest corner, the box and centre of the land, the forest by area and height with its
// channel-2 roots, tints and tilt, and islands without land.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <set>
#include <tuple>

#include "IslandFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "foundation/Extensions.h"
#include "scenery/Island.h"
#include "scenery/TreeCard.h"
#include "support/HeadlessEngine.h"
#include "support/MathExpect.h"

namespace {

using namespace engine;

class IslandBuildTest : public test::IslandTest {
 protected:
  // An island of a fixed shape, built at the world origin.
  Island* Shaped(const Vector3& size, const Vector2& offset1 = Vector2(12.5f, 40.25f),
                 const Vector2& offset2 = Vector2(71.0f, 3.5f), float detail = 75.0f) {
    GameObject* object = GameObject::Create("Island");
    auto* island = object->AddComponent<Island>();
    island->m_size = size;
    island->m_heightNoise1Offset = offset1;
    island->m_heightNoise2Offset = offset2;
    island->m_heightNoise2Amplitude = detail;
    island->Build();
    return island;
  }

  static const Mesh* Forest(const Island& island) {
    if (island.m_trees.empty() || !island.m_trees.front()) return nullptr;
    return island.m_trees.front()->GetComponent<MeshFilter>()->SharedMesh().get();
  }
};

TEST_F(IslandBuildTest, GridCoversTheFootprintInFortyMetreCellsWithTheHeightField) {
  MakeData();
  Island* island = Shaped(Vector3(500, 300, 500));
  EXPECT_TRUE(test::Near(island->segments, Vector2(12, 12)));
  const Mesh& mesh = *island->m_terrainMesh;
  ASSERT_EQ(mesh.VertexCount(), 169);
  EXPECT_EQ(mesh.Triangles().size(), 12u * 12u * 6u);
  EXPECT_EQ(mesh.Name(), "IslandMesh_12345");
  EXPECT_TRUE(mesh.Colors32().empty());
  EXPECT_TRUE(mesh.Uv0().empty());

  // Vertex i × 13 + j at (40i, height, 40j), before the island is centred on its land.
  const Vector3 shift = island->GetComponentInChildren<MeshFilter>()->GetTransform().LocalPosition();
  for (int i = 0; i <= 12; ++i) {
    for (int j = 0; j <= 12; ++j) {
      const Vector3 v = mesh.Vertices()[static_cast<std::size_t>(i * 13 + j)];
      ASSERT_FLOAT_EQ(v.x, 40.0f * i);
      ASSERT_FLOAT_EQ(v.z, 40.0f * j);
      ASSERT_FLOAT_EQ(v.y, island->GetVertexHeight(i, j));
      ASSERT_FLOAT_EQ(v.y, island->GetLocalHeight(Vector3(40.0f * i, 0, 40.0f * j)));
      ASSERT_TRUE(test::Near(island->GridPointToWorldPos(i, j), v));
    }
  }
  EXPECT_FLOAT_EQ(island->GetVertexHeight(13, 0), 0.0f) << "outside the grid";

  // Heights: -40 on and outside the inscribed ellipse; at the centre the falloff is 1.
  const Vector3 size = island->m_size;
  for (const Vector3& p : {Vector3(0, 0, 250), Vector3(250, 0, 0), Vector3(500, 0, 500), Vector3(-80, 0, 900)}) {
    EXPECT_FLOAT_EQ(island->GetLocalHeight(p), -40.0f) << p.x << "," << p.z;
  }
  const Vector3 middle(250, 0, 250);
  const Vector2 at(250.0f / 1600.0f, 250.0f / 1600.0f);
  const float s = Extensions::Noise(at, island->m_heightNoise1Offset, 4.0f);
  const float d = Extensions::Noise(at, island->m_heightNoise2Offset, 10.0f);
  EXPECT_NEAR(island->GetLocalHeight(middle), -40.0f + (size.y + 40.0f) * s * s * s + 75.0f * d, 1e-3f);
  // The world form still finds the footprint after the island was centred on its land.
  ASSERT_GT(shift.Magnitude(), 1.0f);
  island->SetPosition(Vector3(900, -500, 300));
  const Transform& terrain = *island->GetTransform().Find("terrain");
  EXPECT_NEAR(island->GetHeight(terrain.TransformPoint(middle)), island->GetLocalHeight(middle), 1e-3f);
}

TEST_F(IslandBuildTest, EachCellIsSplitAlongTheDiagonalThroughItsHighestCornersNeighbours) {
  struct Case {
    float h[4];
    int highest;
  };
  const Case cases[] = {
      {{1, 1, 1, 1}, 0}, {{0, 5, 5, 1}, 1}, {{0, 1, 2, 9}, 3}, {{7, 2, 7, 7}, 0}, {{-3, -2, -1, -1}, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Island::GetHighestVertIndex(Vector3(0, c.h[0], 0), Vector3(0, c.h[1], 1), Vector3(1, c.h[2], 1),
                                          Vector3(1, c.h[3], 0)),
              c.highest);
  }

  MakeData();
  Island* island = Shaped(Vector3(1200, 400, 880));
  const Mesh& mesh = *island->m_terrainMesh;
  const int segX = static_cast<int>(island->segments.x), segZ = static_cast<int>(island->segments.y);
  const std::vector<std::uint32_t>& tris = mesh.Triangles();
  ASSERT_EQ(tris.size(), static_cast<std::size_t>(segX * segZ * 6));

  // The far corner cell lies wholly outside the ellipse: four equal corners, so c0 counts as
  // the highest and the cell is (c1, c2, c3), (c3, c0, c1).
  const std::uint32_t c0 = 0, c1 = 1, c2 = static_cast<std::uint32_t>(segZ + 2),
                      c3 = static_cast<std::uint32_t>(segZ + 1);
  const std::uint32_t flat[6] = {c1, c2, c3, c3, c0, c1};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(tris[static_cast<std::size_t>(k)], flat[k]);

  // Everywhere: the highest corner lies in one triangle only, the opposite corner likewise, the
  // two share the other diagonal, and both face up (clockwise seen from above).
  int cell = 0;
  for (int i = 0; i < segX; ++i) {
    for (int j = 0; j < segZ; ++j, ++cell) {
      const std::uint32_t c[4] = {static_cast<std::uint32_t>(i * (segZ + 1) + j),
                                  static_cast<std::uint32_t>(i * (segZ + 1) + j + 1),
                                  static_cast<std::uint32_t>((i + 1) * (segZ + 1) + j + 1),
                                  static_cast<std::uint32_t>((i + 1) * (segZ + 1) + j)};
      int h = 0;
      for (int k = 1; k < 4; ++k) {
        if (island->GetVertexHeight(static_cast<int>(c[k] / (segZ + 1)), static_cast<int>(c[k] % (segZ + 1))) >
            island->GetVertexHeight(static_cast<int>(c[h] / (segZ + 1)), static_cast<int>(c[h] % (segZ + 1))))
          h = k;
      }
      const std::uint32_t* first = &tris[static_cast<std::size_t>(cell * 6)];
      const std::set<std::uint32_t> a(first, first + 3), b(first + 3, first + 6);
      ASSERT_NE(a.count(c[h]), b.count(c[h])) << "cell " << i << "," << j;
      ASSERT_NE(a.count(c[(h + 2) % 4]), b.count(c[(h + 2) % 4])) << "cell " << i << "," << j;
      ASSERT_TRUE(a.count(c[(h + 1) % 4]) && b.count(c[(h + 1) % 4]) && a.count(c[(h + 3) % 4]) &&
                  b.count(c[(h + 3) % 4]))
          << "cell " << i << "," << j;
      for (int t = 0; t < 2; ++t) {
        const Vector3& p0 = mesh.Vertices()[first[3 * t]];
        const Vector3& p1 = mesh.Vertices()[first[3 * t + 1]];
        const Vector3& p2 = mesh.Vertices()[first[3 * t + 2]];
        // Clockwise seen from above: the face normal of the engine's winding points up.
        ASSERT_GT(Vector3::Cross(p1 - p0, p2 - p0).y, 0.0f) << "cell " << i << "," << j;
      }
    }
  }
}

// The terrain renderer draws a copy without the sea floor: every triangle with a corner above
// the island's sea level, with the same corners and normals, and none wholly at or below it.
TEST_F(IslandBuildTest, TheDrawnTerrainKeepsEveryTriangleAboveTheSeaLevelAndNoneBelow) {
  MakeData();
  Island* island = Shaped(Vector3(2000, 300, 1200));
  const Mesh& full = *island->m_terrainMesh;
  ASSERT_NE(island->m_drawnTerrain, nullptr);
  const Mesh& drawn = *island->m_drawnTerrain;
  const auto* renderer = island->GetComponentInChildren<MeshFilter>()->GetComponent<MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  EXPECT_EQ(renderer->DrawnMesh().get(), &drawn);

  using Corner = std::tuple<float, float, float, float, float, float>;  // position, normal
  using Triangle = std::array<Corner, 3>;
  auto triangles = [](const Mesh& mesh, bool aboveOnly) {
    std::multiset<Triangle> out;
    const auto& v = mesh.Vertices();
    const auto& n = mesh.Normals();
    const auto& index = mesh.Triangles();
    for (std::size_t t = 0; t + 2 < index.size(); t += 3) {
      Triangle triangle;
      bool above = false;
      for (int k = 0; k < 3; ++k) {
        const Vector3& p = v[index[t + k]];
        const Vector3& q = n[index[t + k]];
        triangle[static_cast<std::size_t>(k)] = Corner(p.x, p.y, p.z, q.x, q.y, q.z);
        above = above || p.y > 0.0f;
      }
      if (above || !aboveOnly) out.insert(triangle);
    }
    return out;
  };
  const auto expected = triangles(full, true);
  ASSERT_FALSE(expected.empty());
  EXPECT_LT(expected.size(), full.Triangles().size() / 3) << "this shape has sea floor to leave out";
  EXPECT_EQ(triangles(drawn, false), expected);
  EXPECT_LT(drawn.VertexCount(), full.VertexCount()) << "only the corners the kept triangles use";
}

TEST_F(IslandBuildTest, BoxEnclosesTheLandAndTheIslandIsCentredOnIt) {
  MakeData();
  Island* island = Shaped(Vector3(1600, 450, 1200));
  ASSERT_TRUE(island->HasLand());
  BoxCollider* box = island->m_box.Get();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetGameObject().Name(), "BoxColl");
  EXPECT_EQ(box->GetGameObject().Layer(), Layers::NameToLayer("IslandBox"));
  GameObject* terrain =
      island->GetTransform().Find("terrain") ? &island->GetTransform().Find("terrain")->GetGameObject() : nullptr;
  ASSERT_NE(terrain, nullptr);
  EXPECT_EQ(terrain->Layer(), Layers::NameToLayer("Background"));
  ASSERT_FALSE(island->m_trees.empty());
  ASSERT_NE(island->m_trees.front().Get(), nullptr);
  EXPECT_EQ(island->m_trees.front()->Layer(), Layers::NameToLayer("Ignore Raycast"));
  EXPECT_EQ(&island->m_trees.front()->GetTransform().Parent()->GetGameObject(), terrain);

  const Vector3 size((island->m_maxLand.x - island->m_minLand.x) * 1.1f, island->m_terrainMesh->GetBounds().Size().y,
                     (island->m_maxLand.y - island->m_minLand.y) * 1.1f);
  EXPECT_TRUE(test::Near(box->Size(), size, 1e-3f));

  // Every land vertex lies inside the box in world space, and the centre sits at the island's
  // origin with y 0.
  const Bounds world = box->GetBounds();
  const Transform& terrainTransform = terrain->GetTransform();
  for (const Vector3& v : island->m_terrainMesh->Vertices()) {
    if (v.y <= 0.0f) continue;
    const Vector3 p = terrainTransform.TransformPoint(v);
    ASSERT_TRUE(p.x >= world.Min().x && p.x <= world.Max().x && p.z >= world.Min().z && p.z <= world.Max().z);
  }
  EXPECT_TRUE(test::Near(island->Center(), island->Position(), 1e-3f));
  EXPECT_NEAR(world.center.x, island->Position().x, 1e-2f);
  EXPECT_NEAR(world.center.z, island->Position().z, 1e-2f);
}

TEST_F(IslandBuildTest, ForestGrowsByAreaAndHeightOnLandWithinTheTreesAltitudes) {
  struct Case {
    Vector3 size;
    int candidates;
  };
  const Case cases[] = {
      {Vector3(4000, 500, 4000), 8400},  // 5600 per area, times 1.5 for the highest islands
      {Vector3(500, 50, 500), 52},       // floor(87.5) = 87, times 0.6, truncated
      {Vector3(1000, 250, 1000), 350},   // mid height: as many as the area says
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Island::TreeCandidates(c.size, Vector2(50, 500)), c.candidates) << c.size.x;
  }

  IslandData* data = MakeData();
  Step(1);
  TreeCard* card = data->TreeCards().front();
  card->altitudeRange = Vector2(60, 400);
  Island* island = Shaped(Vector3(4000, 500, 4000));
  const Mesh* forest = Forest(*island);
  ASSERT_NE(forest, nullptr);
  const int trees = forest->VertexCount() / c_TreeVertices;
  EXPECT_GT(trees, 500);
  EXPECT_LT(trees, 8400) << "sea and heights outside the range thin the forest";

  // Each tree: its four vertices share a root on the land within the altitudes, carry tints 40 %
  // from white at most, stand 20 to 40 tall and lean no more than 10 degrees.
  ASSERT_EQ(forest->Uv2().size(), forest->Vertices().size());
  ASSERT_EQ(forest->Colors32().size(), forest->Vertices().size());
  for (int t = 0; t < trees; ++t) {
    const std::size_t v = static_cast<std::size_t>(t * c_TreeVertices);
    const Vector3 root = forest->Uv2()[v];
    for (int k = 1; k < c_TreeVertices; ++k) ASSERT_TRUE(test::Near(forest->Uv2()[v + k], root));
    ASSERT_GE(root.y, 60.0f);
    ASSERT_LE(root.y, 400.0f);
    ASSERT_NEAR(root.y, island->GetLocalHeight(root), 1e-2f);
    for (int k = 0; k < c_TreeVertices; ++k) {
      const Color32 tint = forest->Colors32()[v + k];
      ASSERT_GE(std::min({tint.r, tint.g, tint.b}), 152) << "tree " << t;
    }
    const Vector3 up = forest->Vertices()[v] - root;  // the spike's tip, (0, 1, 0) scaled and tilted
    ASSERT_GE(up.Magnitude(), 20.0f - 1e-2f);
    ASSERT_LE(up.Magnitude(), 40.0f + 1e-2f);
    ASSERT_LE(Vector3::Angle(up, Vector3::Up()), 10.0f + 1e-2f);
  }
  // Well past 65536 vertices in one mesh: the indices are 32-bit and reach the last tree.
  ASSERT_GT(forest->VertexCount(), 65536);
  std::uint32_t highest = 0;
  for (std::uint32_t index : forest->Triangles()) highest = std::max(highest, index);
  EXPECT_EQ(highest, static_cast<std::uint32_t>(forest->VertexCount() - 1));
}

TEST_F(IslandBuildTest, TreeCopyCarriesItsRootInChannelTwoAndItsOwnTints) {
  IslandData* data = MakeData();
  Step(1);
  const TreeCard* card = data->TreeCards().front();
  Transform* copy = card->Create(Vector3(100, 20, 300), Quaternion::Euler(0, 0, 5), 30.0f);
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(test::Near(copy->LocalScale(), Vector3(30, 30, 30)));
  const Mesh* mesh = copy->GetGameObject().GetComponent<MeshFilter>()->SharedMesh().get();
  ASSERT_NE(mesh, card->SourceMesh()) << "the template's mesh stays untouched";
  ASSERT_EQ(mesh->Uv2().size(), static_cast<std::size_t>(c_TreeVertices));
  for (const Vector3& root : mesh->Uv2()) EXPECT_TRUE(test::Near(root, Vector3(100, 20, 300)));
  ASSERT_EQ(mesh->Colors32().size(), static_cast<std::size_t>(c_TreeVertices));
  for (const Color32& tint : mesh->Colors32()) EXPECT_GE(std::min({tint.r, tint.g, tint.b}), 152);
  EXPECT_TRUE(card->SourceMesh()->Uv2().empty());
}

TEST_F(IslandBuildTest, IslandWithoutLandHasNoBoxAndNothingNotANumber) {
  MakeData();
  struct Case {
    Vector3 size;
    float detail;
    const char* what;
  };
  const Case cases[] = {
      {Vector3(500, 0, 500), 0.0f, "nothing rises above the sea"},
      {Vector3(80, 10000, 80), 0.0f, "one land vertex: an extent of zero width"},
  };
  for (const Case& c : cases) {
    test::LogCapture log;
    Island* island = Shaped(c.size, Vector2(12.5f, 40.25f), Vector2(71.0f, 3.5f), c.detail);
    if (c.size.x == 80) {
      ASSERT_GT(island->GetVertexHeight(1, 1), 0.0f) << "the fixture needs its one land vertex";
    }
    EXPECT_FALSE(island->HasLand()) << c.what;
    EXPECT_EQ(island->m_box.Get(), nullptr) << c.what;
    EXPECT_EQ(island->BoxObject(), nullptr) << c.what;
    EXPECT_TRUE(island->m_trees.empty()) << c.what;
    const Vector3 center = island->Center();
    EXPECT_TRUE(std::isfinite(center.x) && std::isfinite(center.y) && std::isfinite(center.z)) << c.what;
    EXPECT_TRUE(test::Near(island->Position(), Vector3::Zero())) << c.what;
    EXPECT_TRUE(log.Contains("has no land")) << c.what;
    Object::Destroy(&island->GetGameObject());
    Step(1);
  }
}

TEST_F(IslandBuildTest, RebuildReplacesTheTerrainBoxAndForest) {
  MakeData();
  Island* island = Shaped(Vector3(1600, 450, 1200));
  ASSERT_TRUE(island->HasLand());
  BoxCollider* oldBox = island->m_box.Get();
  island->BuildRandom(777);
  EXPECT_EQ(island->GetGameObject().Name(), "Island_777");
  ASSERT_TRUE(island->HasLand());
  EXPECT_NE(island->m_box.Get(), oldBox);
  EXPECT_FALSE(oldBox->GetGameObject().ActiveSelf()) << "out of the physics world at once";
  Step(1);
  EXPECT_EQ(island->GetTransform().ChildCount(), 2) << "one terrain and one box";
  EXPECT_TRUE(test::Near(island->Center(), island->Position(), 1e-3f)) << "centred on the new land";
}

TEST_F(IslandBuildTest, RandomShapeStaysInItsRangesAndFollowsTheSharedGenerator) {
  MakeData();
  // The z size lies within sx × 0.25 .. sx ÷ 0.25, each bound clamped into 500..4000.
  for (int n = 0; n < 12; ++n) {
    Island* island = Island::Create(100 + n);
    const Vector3 size = island->m_size;
    EXPECT_EQ(island->GetGameObject().Name(), "Island_" + std::to_string(100 + n));
    ASSERT_GE(size.x, 500.0f);
    ASSERT_LE(size.x, 4000.0f);
    ASSERT_GE(size.z, std::max(500.0f, size.x * 0.25f) - 1e-2f);
    ASSERT_LE(size.z, std::min(4000.0f, size.x * 4.0f) + 1e-2f);
    ASSERT_GE(size.y, 50.0f);
    ASSERT_LE(size.y, 500.0f);
    Object::Destroy(&island->GetGameObject());
  }
  Step(1);

  // The same seed of the shared generator gives the same island, trees and all.
  auto build = [&] {
    Random::InitState(77);
    Island* island = Island::Create(5);
    const Mesh* forest = Forest(*island);
    return std::make_pair(island->m_size, forest ? forest->VertexCount() : 0);
  };
  const auto first = build();
  const auto second = build();
  EXPECT_TRUE(test::Near(first.first, second.first));
  EXPECT_EQ(first.second, second.second);
}

}  // namespace

namespace {

std::uint64_t Fnv(std::uint64_t hash, const void* data, std::size_t bytes) {
  for (std::size_t i = 0; i < bytes; ++i) {
    hash ^= static_cast<const unsigned char*>(data)[i];
    hash *= 1099511628211ull;
  }
  return hash;
}

// A seeded island is the island the seed has always given: its heights, its forest (places,
// normals, tints) and where it leaves the shared generator, as bytes. Any change to the noise,
// the draws or their order moves a seeded world, which the --seed runs and the saved worlds'
// looks depend on.
TEST_F(IslandBuildTest, ASeededIslandIsByteForByteTheIslandItHasAlwaysBeen) {
  MakeData();
  Random::InitState(1234);
  Island* island = Island::Create(4321);
  ASSERT_NE(island, nullptr);
  const float after = Random::Value();
  std::uint64_t heights = 1469598103934665603ull;
  heights = Fnv(heights, island->m_vertHeights.data(), island->m_vertHeights.size() * sizeof(float));
  const Mesh* forest = Forest(*island);
  ASSERT_NE(forest, nullptr);
  std::uint64_t trees = 1469598103934665603ull;
  trees = Fnv(trees, forest->Vertices().data(), forest->Vertices().size() * sizeof(Vector3));
  trees = Fnv(trees, forest->Normals().data(), forest->Normals().size() * sizeof(Vector3));
  trees = Fnv(trees, forest->Colors32().data(), forest->Colors32().size() * sizeof(Color32));
  EXPECT_EQ(island->m_vertHeights.size(), 1840u);
  EXPECT_EQ(heights, 0x8583bcac090a3aa7ull);
  EXPECT_EQ(forest->VertexCount(), 24264);
  EXPECT_EQ(trees, 0xd1517cb9603b5b66ull);
  EXPECT_EQ(after, 0x1.df3c02p-9f);
}

}  // namespace
