// The "World/Terrain" shader through real GL (offscreen): ground below the shore height takes the
// shore colour, ground above it the land colour, and steep ground above it the cliff colour.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
#include "support/OffscreenGl.h"

using namespace engine;

namespace {

constexpr int c_Width = 160;
constexpr int c_Height = 120;

TEST(TerrainShaderGlTest, GroundTakesTheShoreLandOrCliffColourByHeightAndSlope) {
  auto engine = test::MakeOffscreenEngine(BRACKWING_TEST_ASSETS, ::testing::TempDir());
  if (!RenderSystem::Install(*engine, test::OffscreenRenderOptions(c_Width, c_Height))) GTEST_SKIP() << "no OpenGL 3.3 context can be made here";

  ASSERT_NE(Shader::Find("World/Terrain"), nullptr);
  // Lit by white ambient light alone, so the band colours come through as they are.
  RenderSettings::SetAmbientSkyColor(Color::White());
  RenderSettings::SetAmbientEquatorColor(Color::White());
  RenderSettings::SetAmbientGroundColor(Color::White());
  Camera* camera = test::RenderTest::MakeCamera(Vector3(0, 0, -10));
  camera->SetClearFlags(Camera::e_ClearFlags::SolidColor);
  camera->SetBackgroundColor(Color::Black());

  const Color shore(0.8f, 0.7f, 0.4f, 1), land(0.2f, 0.6f, 0.2f, 1), cliff(0.6f, 0.6f, 0.7f, 1);
  auto terrain = [&](float shoreTop, float cliffSlope) {
    auto material = std::make_shared<Material>("World/Terrain");
    material->SetColor("_ShoreColor", shore);
    material->SetColor("_LowColor", land);
    material->SetColor("_HighColor", land);
    material->SetColor("_CliffColor", cliff);
    material->SetVector("_Heights", Vector4(shoreTop, -100, -50, 1));
    material->SetFloat("_CliffSlope", cliffSlope);
    return material;
  };
  // Three upright quads: all below the shore; above it but no slope counts as steep; above it
  // and upright ground is a cliff.
  test::RenderTest::MakeMeshObject("Shore", test::RenderTest::Quad(2, 2), terrain(100, 0.7f), Vector3(-3, 0, 0));
  test::RenderTest::MakeMeshObject("Land", test::RenderTest::Quad(2, 2), terrain(-100, -2.0f), Vector3(0, 0, 0));
  test::RenderTest::MakeMeshObject("Cliff", test::RenderTest::Quad(2, 2), terrain(-100, 0.7f), Vector3(3, 0, 0));

  const std::string path = ::testing::TempDir() + "/render-gl/terrain.png";
  Renderer::CaptureScreenshot(path);
  engine->StepFrames(1, 0.02);
  test::Picture picture;
  ASSERT_TRUE(picture.Read(path));
  auto at = [&](const Vector3& world) {
    const Vector3 p = camera->WorldToScreenPoint(world);
    return picture.At(static_cast<int>(p.x), static_cast<int>(p.y));
  };
  struct Case {
    Vector3 where;
    Color expected;
    const char* what;
  };
  const Case cases[] = {{{-3, 0, 0}, shore, "below the shore"}, {{0, 0, 0}, land, "land"}, {{3, 0, 0}, cliff, "cliff"}};
  for (const Case& c : cases) {
    const Color32 got = at(c.where);
    const Color32 want(c.expected);
    // The shader's patchiness moves a colour by up to 6 %.
    EXPECT_NEAR(got.r, want.r, 18) << c.what;
    EXPECT_NEAR(got.g, want.g, 18) << c.what;
    EXPECT_NEAR(got.b, want.b, 18) << c.what;
  }
  engine.reset();
}

}  // namespace
