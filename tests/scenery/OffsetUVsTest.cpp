// OffsetUVs: a scrolling texture moves the renderer's own "_MainTex" offset, wrapped into
// [0, 1); a spinning one turns its own mesh's texture coordinates counter-clockwise.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/math/Vector2.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "scenery/OffsetUVs.h"
#include "support/HeadlessEngine.h"

namespace {

using namespace engine;

// Runs OffsetUVs on a three-vertex mesh and checks texture offsets and coordinates after whole
// numbers of frames. The fixture keeps one shared mesh and one shared material, and its helper
// hangs them on a new object and sets the speeds before the first frame. The tests then read the
// renderer's and filter's current material and mesh, and compare the fixture's originals to see
// that they were not changed. The rotation formula is also tested alone, without an engine.
void ExpectNear(const Vector2& got, const Vector2& expected, const char* what = "", float tolerance = 1e-4f) {
  EXPECT_NEAR(got.x, expected.x, tolerance) << what;
  EXPECT_NEAR(got.y, expected.y, tolerance) << what;
}

class OffsetUVsTest : public test::HeadlessEngineTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(RenderSystem::Install(GetEngine(), RenderOptions{}));
    m_mesh = std::make_shared<Mesh>("Sea");
    const Vector3 vertices[3] = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    m_mesh->SetVertices(vertices);
    // One point right of the centre, the centre itself and a corner, so a quarter turn has an
    // easily worked result for each.
    const Vector2 uvs[3] = {{1, 0.5f}, {0.5f, 0.5f}, {0, 0}};
    m_mesh->SetUVs(0, uvs);
    const int triangles[3] = {0, 1, 2};
    m_mesh->SetTriangles(triangles);
    m_material = std::make_shared<Material>("VertexLit");
  }

  OffsetUVs* Animated(const Vector2& scroll, float spinDegreesPerSecond) {
    GameObject* sea = GameObject::Create("Sea");
    sea->AddComponent<MeshFilter>()->SetSharedMesh(m_mesh);
    sea->AddComponent<MeshRenderer>()->SetSharedMaterial(m_material);
    auto* uvs = sea->AddComponent<OffsetUVs>();
    uvs->m_offsetSpeed = scroll;
    uvs->m_rotateSpeed = spinDegreesPerSecond;
    return uvs;
  }

  std::shared_ptr<Mesh> m_mesh;
  std::shared_ptr<Material> m_material;
};

TEST_F(OffsetUVsTest, ScrollMovesTheOwnMaterialsOffsetAndWrapsIt) {
  OffsetUVs* uvs = Animated(Vector2(0.1f, -0.25f), 0.0f);
  auto* renderer = uvs->GetComponent<MeshRenderer>();

  Step(10, 0.1);
  // After 1 s the y offset is -0.25, which wraps up to 0.75.
  ExpectNear(renderer->SharedMaterial()->MainTextureOffset(), Vector2(0.1f, 0.75f), "after 1 s");
  // These bring the total to 105 frames, or 10.5 s: x reaches 1.05 and wraps to 0.05, y reaches
  // -2.625 and wraps to 0.375. The wider tolerance allows for rounding that builds up over the
  // frames.
  Step(95, 0.1);
  ExpectNear(renderer->SharedMaterial()->MainTextureOffset(), Vector2(0.05f, 0.375f), "after 10.5 s", 1e-3f);
  // The shared material and the mesh's coordinates are left as they were.
  ExpectNear(m_material->MainTextureOffset(), Vector2::Zero(), "shared material");
  ExpectNear(uvs->GetComponent<MeshFilter>()->SharedMesh()->Uv0()[0], Vector2(1, 0.5f), "coordinates");
}

TEST_F(OffsetUVsTest, SpinWithoutScrollTurnsTheOwnMeshAboutTheCentre) {
  OffsetUVs* uvs = Animated(Vector2::Zero(), 90.0f);
  // The mesh is already a separate one before the first frame. The pointer is kept across the
  // steps, so the turn must show in this same mesh.
  const Mesh* own = uvs->GetComponent<MeshFilter>()->SharedMesh().get();
  ASSERT_NE(own, m_mesh.get());

  Step(10, 0.1);  // 90 degrees counter-clockwise about (0.5, 0.5), a little at a time
  ASSERT_EQ(own->Uv0().size(), 3u);
  ExpectNear(own->Uv0()[0], Vector2(0.5f, 1.0f), "right of the centre goes above it", 1e-3f);
  ExpectNear(own->Uv0()[1], Vector2(0.5f, 0.5f), "the centre stays", 1e-3f);
  // The corner lies (-0.5, -0.5) from the centre; a quarter turn counter-clockwise makes that
  // (0.5, -0.5), which is the point (1, 0).
  ExpectNear(own->Uv0()[2], Vector2(1.0f, 0.0f), "the corner goes round", 1e-3f);
  ExpectNear(m_mesh->Uv0()[0], Vector2(1, 0.5f), "the shared mesh is untouched");
  ExpectNear(uvs->GetComponent<MeshRenderer>()->SharedMaterial()->MainTextureOffset(), Vector2::Zero(), "no offset");
}

TEST(OffsetUVsRotateTest, TurnsCounterClockwiseAboutTheCentre) {
  struct Case {
    Vector2 point;
    float degrees;
    Vector2 center;
    Vector2 expected;
  };
  // The second row has offset (1, 0) from its centre, which half a turn makes (-1, 0), giving (0,
  // 1). A negative angle turns clockwise.
  const Case cases[] = {
      {{1, 0}, 90, {0, 0}, {0, 1}},
      {{2, 1}, 180, {1, 1}, {0, 1}},
      {{0.3f, 0.7f}, 0, {0.5f, 0.5f}, {0.3f, 0.7f}},
      {{1, 1}, -90, {0, 0}, {1, -1}},
  };
  for (const Case& c : cases) ExpectNear(OffsetUVs::Rotate(c.point, c.degrees, c.center), c.expected);
}

}  // namespace
