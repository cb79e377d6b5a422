// World07's volcano as the game loads it: a cone that sags between a broad foot and a narrow
// summit, with a crater sunk below its rim, a rim that is higher on one side than the other,
// and ridges and gullies down its flanks — not a pyramid of a few flat faces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "ui/GameAssetsEngine.h"

namespace {

using namespace engine;

class VolcanoMeshTest : public test::GameAssetsTest {
 protected:
  VolcanoMeshTest() { RenderSystem::Install(*m_engine, RenderOptions{}); }
};

TEST_F(VolcanoMeshTest, TheVolcanoIsARidgedConeWithACrater) {
  auto mesh = Resources::Load<Mesh>("Templates/Scenery/Props/VolcanoMesh");
  ASSERT_NE(mesh, nullptr);
  const std::vector<Vector3>& v = mesh->Vertices();
  ASSERT_GT(v.size(), 200u) << "more than a handful of faces";

  // Heights by distance from the axis (in 0.1-unit rings) and, for the rim, by direction.
  float foot = 0.0f, top = 0.0f, centre = 1e9f;
  for (const Vector3& p : v) {
    const float r = std::sqrt(p.x * p.x + p.z * p.z);
    foot = std::max(foot, r);
    top = std::max(top, p.y);
    if (r < 0.05f) centre = std::min(centre, p.y);
  }
  EXPECT_NEAR(top, 1.0f, 0.05f) << "one unit high, as the world scales it";
  EXPECT_NEAR(foot * 2.0f, 3.4f, 0.3f);
  EXPECT_LT(centre, top - 0.1f) << "the crater sinks below the rim";

  // A concave flank: half-way out from the summit the slope has already dropped below a
  // straight line from rim to foot.
  auto heightsAt = [&](float radius) {
    std::vector<float> h;
    for (const Vector3& p : v) {
      if (std::fabs(std::sqrt(p.x * p.x + p.z * p.z) - radius) < 0.06f) h.push_back(p.y);
    }
    return h;
  };
  const std::vector<float> mid = heightsAt(0.26f + (foot - 0.26f) * 0.5f);
  ASSERT_FALSE(mid.empty());
  float midMean = 0.0f;
  for (float h : mid) midMean += h;
  midMean /= static_cast<float>(mid.size());
  EXPECT_LT(midMean, 0.45f) << "a sagging cone, not a pyramid";
  // Ridges: at one distance out the height varies round the cone.
  const auto [low, high] = std::minmax_element(mid.begin(), mid.end());
  EXPECT_GT(*high - *low, 0.04f) << "ridges and gullies";
}

}  // namespace
