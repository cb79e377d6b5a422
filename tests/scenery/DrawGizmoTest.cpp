// The debug shapes: arcs, rectangles, boxes and arrows as the lines the debug drawing keeps for
// the frame, collider outlines where the physics has the shapes, island vertex spheres within
// their budget — and nothing at all when the run is not a debug one.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "IslandFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/DebugDraw.h"
#include "scenery/DrawCollider.h"
#include "scenery/DrawGizmo.h"
#include "scenery/Island.h"
#include "support/MathExpect.h"

namespace {

using namespace engine;

// Vertices a wire sphere adds: three circles of 32 lines.
constexpr std::size_t c_SphereVertices = 3 * 32 * 2;

// The lines of this frame as pairs of end points.
std::vector<std::pair<Vector3, Vector3>> Lines() {
  std::vector<std::pair<Vector3, Vector3>> lines;
  const auto& v = DebugDraw::Lines();
  for (std::size_t i = 0; i + 1 < v.size(); i += 2) lines.emplace_back(v[i].position, v[i + 1].position);
  return lines;
}

bool AllFinite() {
  for (const DebugVertex& v : DebugDraw::Lines()) {
    if (!std::isfinite(v.position.x) || !std::isfinite(v.position.y) || !std::isfinite(v.position.z)) return false;
  }
  return true;
}

// The island fixture's folder, but an engine without a render system: nothing ends the frame's
// lines, so a test reads what the frame's components drew after stepping it.
class DrawGizmoTest : public test::IslandTest {
 protected:
  DrawGizmoTest() {
    m_engine.reset();
    engine::EngineOptions options;
    options.headless = true;
    options.assetsDir = m_assets.Path();
    options.dataDir = m_data.Path();
    m_engine = std::make_unique<engine::Engine>(options, std::make_unique<engine::ManualClock>());
    engine::InstallPhysics(*m_engine);
    RegisterGameTypes();
    DebugDraw::SetEnabled(true);
    DebugDraw::Clear();
  }
  ~DrawGizmoTest() override {
    DebugDraw::Clear();
    DebugDraw::SetEnabled(true);
  }
};

TEST_F(DrawGizmoTest, AnArcOutlinesItsSectorForEveryWidthAndDirectionOfSweep) {
  struct Case {
    float degrees;
    std::size_t points;  // on the rim
  };
  // 4° a step; less than 2° still one step, negative sweeps the same sector, past a whole
  // turn stops at one.
  const Case cases[] = {{60, 16}, {30, 9}, {1, 2}, {0.2f, 2}, {-30, 9}, {180, 46}, {100000, 46}};
  const Vector3 centre(10, 5, -3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    DebugDraw::Clear();
    DrawGizmo::Arc(centre, Vector3(0, 0, 2), Vector3::Up(), c.degrees, 50.0f, DrawGizmo::c_green);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), c.points + 1) << "centre to the first point, rim, last point to the centre";
    ASSERT_TRUE(AllFinite());
    EXPECT_TRUE(test::Near(lines.front().first, centre));
    EXPECT_TRUE(test::Near(lines.back().first, centre));
    const float half = std::min(std::fabs(c.degrees), 180.0f);
    for (std::size_t i = 1; i < lines.size() - 1; ++i) {
      EXPECT_NEAR(Vector3::Distance(lines[i].first, centre), 50.0f, 1e-3f);
      EXPECT_TRUE(test::Near(lines[i].first, lines[i - 1].second)) << "the rim is one line";
    }
    // The two sides bound the sector: each `half` degrees off forward, one either side.
    const Vector3 first = lines.front().second - centre, last = lines.back().second - centre;
    EXPECT_NEAR(Vector3::Angle(first, Vector3::Forward()), half, 1e-2f);
    EXPECT_NEAR(Vector3::Angle(last, Vector3::Forward()), half, 1e-2f);
    if (half > 0.5f && half < 179.5f) {
      EXPECT_LT(first.x * last.x, 0.0f);
    }
  }
  for (const DebugVertex& v : DebugDraw::Lines()) EXPECT_EQ(v.color, Color32(DrawGizmo::c_green));
}

TEST_F(DrawGizmoTest, ArrowsCarryTheirHeadSquareToWorldUpAndAZeroOrBrokenArrowDrawsNothing) {
  // Level, slanted, straight up and straight down: the head always lies 20° off the way back,
  // a quarter of the arrow long.
  const Vector3 directions[] = {Vector3(0, 0, 8), Vector3(3, 4, 0), Vector3(0, 10, 0), Vector3(0, -6, 0)};
  const Vector3 from(1, 2, 3);
  for (const Vector3& d : directions) {
    SCOPED_TRACE(d.y);
    DebugDraw::Clear();
    DrawGizmo::Arrow(from, d, DrawGizmo::c_green);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    ASSERT_TRUE(AllFinite());
    const Vector3 tip = from + d;
    EXPECT_TRUE(test::Near(lines[0].second, tip));
    for (int h = 1; h <= 2; ++h) {
      const Vector3 stroke = lines[h].second - lines[h].first;
      EXPECT_TRUE(test::Near(lines[h].first, tip));
      EXPECT_NEAR(stroke.Magnitude(), 0.25f * d.Magnitude(), 1e-4f);
      EXPECT_NEAR(Vector3::Angle(stroke, -d), 20.0f, 1e-2f);
    }
    EXPECT_FALSE(test::Near(lines[1].second, lines[2].second)) << "the two strokes go either way";
  }

  const float nan = std::numeric_limits<float>::quiet_NaN();
  DebugDraw::Clear();
  DrawGizmo::Arrow(from, Vector3::Zero(), DrawGizmo::c_green);
  DrawGizmo::Arrow(from, Vector3(0, nan, 1), DrawGizmo::c_green);
  DrawGizmo::Arrow(from, Vector3(0, 0, 1), DrawGizmo::c_green, nan, 20.0f);
  DrawGizmo::Arc(from, Vector3::Zero(), Vector3::Up(), 30.0f, 5.0f, DrawGizmo::c_green);
  DrawGizmo::Arc(from, Vector3::Forward(), Vector3::Up(), nan, 5.0f, DrawGizmo::c_green);
  EXPECT_TRUE(DebugDraw::Lines().empty());
}

TEST_F(DrawGizmoTest, RectanglesRunRoundTheirCornersAndFillAtHalfAlpha) {
  DrawGizmo::Rectangle(Vector3(0, 1, 0), Vector3::Forward(), Vector3::Up(), Vector2(4, 10), Color(1, 0, 0, 0.8f), true);
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 4u);
  // forward × up is −x in this left-handed space: the first corner is ahead and to the left.
  const Vector3 corners[4] = {Vector3(-2, 1, 5), Vector3(-2, 1, -5), Vector3(2, 1, -5), Vector3(2, 1, 5)};
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(test::Near(lines[i].first, corners[i]));
    EXPECT_TRUE(test::Near(lines[i].second, corners[(i + 1) % 4]));
  }
  const auto& faces = DebugDraw::Triangles();
  ASSERT_EQ(faces.size(), 6u);
  EXPECT_TRUE(test::Near(faces[0].position, corners[2]));
  EXPECT_TRUE(test::Near(faces[3].position, corners[0]));
  EXPECT_EQ(faces[0].color.a, Color32(Color(1, 0, 0, 0.4f)).a);

  // From a box: the footprint of its x and z sizes times the scale, at its centre offset.
  DebugDraw::Clear();
  GameObject* object = GameObject::Create("Box");
  object->GetTransform().SetPosition(Vector3(100, 0, 0));
  object->GetTransform().SetLocalScale(Vector3(2, 1, 3));
  auto* box = object->AddComponent<BoxCollider>();
  box->SetSize(Vector3(10, 5, 20));
  box->SetCenter(Vector3(0, 1, 0));
  DrawGizmo::Rectangle(*box, DrawGizmo::c_green);
  const auto outline = Lines();
  ASSERT_EQ(outline.size(), 4u);
  EXPECT_TRUE(test::Near(outline[0].first, Vector3(90, 1, 30)));
  EXPECT_TRUE(test::Near(outline[2].first, Vector3(110, 1, -30)));
}

TEST_F(DrawGizmoTest, CollidersAreOutlinedWhereThePhysicsHasThemAndOnlyInDebugRuns) {
  // Turned a quarter about y and scaled unevenly: the ball's offset turns and scales with the
  // object, its radius takes the largest axis — where the triggers hit, not where the
  // unscaled numbers would put it.
  GameObject* plane = GameObject::Create("Plane");
  plane->GetTransform().SetPosition(Vector3(100, 0, 0));
  plane->GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));
  plane->GetTransform().SetLocalScale(Vector3(2, 3, 2));
  GameObject* engineObject = GameObject::Create("Engine", &plane->GetTransform());
  auto* sphere = engineObject->AddComponent<SphereCollider>();
  sphere->SetRadius(8);
  sphere->SetCenter(Vector3(0, 0, 5));
  engineObject->AddComponent<DrawCollider>();
  Step();
  const auto& drawn = DebugDraw::Lines();
  ASSERT_EQ(drawn.size(), c_SphereVertices);
  const Vector3 centre = sphere->GetWorldShape().center;
  EXPECT_TRUE(test::Near(centre, Vector3(110, 0, 0), 1e-3f));
  for (const DebugVertex& v : drawn) {
    EXPECT_NEAR(Vector3::Distance(v.position, centre), 24.0f, 1e-3f);
    EXPECT_EQ(v.color, Color32(DrawGizmo::c_green));
  }

  // A box: its twelve edges in the object's space, centre offset and size scaled with it.
  DebugDraw::Clear();
  Object::Destroy(engineObject);
  auto* box = plane->AddComponent<BoxCollider>();
  box->SetSize(Vector3(10, 4, 6));
  box->SetCenter(Vector3(1, 0, 0));
  plane->AddComponent<DrawCollider>();
  Step();
  ASSERT_EQ(DebugDraw::Lines().size(), 24u);
  const Bounds bounds = box->GetBounds();
  for (const DebugVertex& v : DebugDraw::Lines()) {
    EXPECT_NEAR(std::fabs(v.position.x - bounds.center.x), bounds.extents.x, 1e-3f);
    EXPECT_NEAR(std::fabs(v.position.y - bounds.center.y), bounds.extents.y, 1e-3f);
  }

  // Switched off, or not a debug run: nothing.
  DebugDraw::Clear();
  plane->GetComponent<DrawCollider>()->m_always = false;
  Step();
  EXPECT_TRUE(DebugDraw::Lines().empty());
  plane->GetComponent<DrawCollider>()->m_always = true;
  DebugDraw::SetEnabled(false);
  Step();
  DrawGizmo::Arc(Vector3::Zero(), Vector3::Forward(), Vector3::Up(), 30, 5, DrawGizmo::c_green);
  DrawGizmo::Arrow(Vector3::Zero(), Vector3::Forward(), DrawGizmo::c_green);
  DrawGizmo::Rectangle(Vector3::Zero(), Vector2(1, 1), DrawGizmo::c_green, true);
  DrawGizmo::Box(plane->GetTransform(), Vector3::Zero(), Vector3::One(), DrawGizmo::c_green, true);
  EXPECT_TRUE(DebugDraw::Lines().empty());
  EXPECT_TRUE(DebugDraw::Triangles().empty());
}

TEST_F(DrawGizmoTest, IslandVerticesAreMarkedOnTheTerrainAndLargeIslandsOnlyBySample) {
  MakeData();
  auto shaped = [](const Vector3& size, const Vector3& at) {
    GameObject* object = GameObject::Create("Island");
    auto* island = object->AddComponent<Island>();
    island->m_size = size;
    island->Build();
    object->GetTransform().SetPosition(at);
    island->drawVertices = true;
    return island;
  };
  // A small island: a sphere on every one of its 13 × 13 vertices that stands above the sea,
  // where the terrain is.
  Island* small = shaped(Vector3(500, 300, 500), Vector3(1000, -20, 2000));
  Step();
  const Transform& terrain = small->GetTransform().Find("terrain")->GetGameObject().GetTransform();
  std::size_t land = 0;
  Vector3 peak;
  for (int x = 0; x <= 12; ++x) {
    for (int z = 0; z <= 12; ++z) {
      if (small->GetVertexHeight(x, z) <= 0.0f) continue;
      ++land;
      const Vector3 at = terrain.TransformPoint(small->GridPointToWorldPos(x, z));
      if (land == 1 || at.y > peak.y) peak = at;
    }
  }
  ASSERT_GT(land, 10u);
  ASSERT_LT(land, 169u) << "the island's rim lies under the sea";
  ASSERT_EQ(DebugDraw::Lines().size(), land * c_SphereVertices);
  bool found = false;
  for (const DebugVertex& v : DebugDraw::Lines()) {
    found |= std::fabs(Vector3::Distance(v.position, peak) - Island::c_VertexSphereRadius) < 1e-3f;
  }
  EXPECT_TRUE(found) << "the peak's sphere";

  // Ten 4 km islands hold a hundred thousand vertices: each shows an even sample across its
  // whole footprint, and every frame stops at the same budget.
  DebugDraw::Clear();
  Object::Destroy(&small->GetGameObject());
  std::vector<Island*> large;
  for (int k = 0; k < 10; ++k) large.push_back(shaped(Vector3(4000, 400, 4000), Vector3(5000.0f * k, 0, 0)));
  for (int frame = 0; frame < 2; ++frame) {
    DebugDraw::Clear();
    Step();
    const std::size_t spheres = DebugDraw::Lines().size() / c_SphereVertices;
    EXPECT_LE(spheres, Island::c_MaxVertexSpheresPerFrame) << frame;
    EXPECT_GT(spheres, Island::c_MaxVertexSpheresPerFrame / 2) << frame << ": every frame draws again";
  }
  // Each on its own, in a frame of its own: together they would have passed the budget.
  for (Island* island : large) island->drawVertices = false;
  int alone = 0;
  for (Island* island : large) {
    Step();
    DebugDraw::Clear();
    const int drawn = island->DrawVertices();
    EXPECT_LE(drawn, Island::c_MaxVertexSpheres);
    EXPECT_GT(drawn, Island::c_MaxVertexSpheres / 3);
    alone += drawn;
    // The sample spans the land, not its first rows.
    Vector3 low(1e9f, 0, 1e9f), high(-1e9f, 0, -1e9f);
    for (const DebugVertex& v : DebugDraw::Lines()) {
      low = Vector3(std::min(low.x, v.position.x), 0, std::min(low.z, v.position.z));
      high = Vector3(std::max(high.x, v.position.x), 0, std::max(high.z, v.position.z));
    }
    const Vector2 extent = island->m_maxLand - island->m_minLand;
    EXPECT_GT(high.x - low.x, extent.x - 4 * Island::CellSize);
    EXPECT_GT(high.z - low.z, extent.y - 4 * Island::CellSize);
  }
  EXPECT_GT(alone, Island::c_MaxVertexSpheresPerFrame);

  DebugDraw::Clear();
  DebugDraw::SetEnabled(false);
  large[0]->drawVertices = true;
  Step();
  EXPECT_TRUE(DebugDraw::Lines().empty());
}

}  // namespace
