// Real pictures through OpenGL: SDL's offscreen video driver gives a GL context through EGL
// and Mesa without any X server. Each test renders a small scene to a PNG and checks pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/render/UiDrawList.h"
#include "support/OffscreenGl.h"

using namespace engine;

namespace {

// Some tests name pixels directly, such as (150, 70), and those positions hold only for this frame
// size.
constexpr int c_Width = 160;
constexpr int c_Height = 120;

struct Picture : test::Picture {
  using test::Picture::At;
  // Looks up the pixel under a point from WorldToScreenPoint, with y counted upwards from the
  // bottom row. The fraction is cut off and z plays no part. The using line above keeps the base
  // overload, which this one would otherwise hide.
  Color32 At(const Vector3& screen) const { return At(static_cast<int>(screen.x), static_cast<int>(screen.y)); }
};

// Compares red, green and blue, each within the tolerance, and leaves alpha out. With the default
// of 4 an expected 179 accepts 175 to 183.
testing::AssertionResult Near(const Color32& got, const Color32& expected, int tolerance = 4) {
  auto off = [tolerance](int a, int b) { return std::abs(a - b) > tolerance; };
  if (off(got.r, expected.r) || off(got.g, expected.g) || off(got.b, expected.b)) {
    return testing::AssertionFailure() << "got (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b)
                                       << "), expected (" << int(expected.r) << ", " << int(expected.g) << ", "
                                       << int(expected.b) << ")";
  }
  return testing::AssertionSuccess();
}

std::unique_ptr<Engine> MakeEngine() { return test::MakeOffscreenEngine(BRACKWING_TEST_ASSETS, ::testing::TempDir()); }

RenderOptions WindowOptions() { return test::OffscreenRenderOptions(c_Width, c_Height); }

// Gives each test an engine of its own with a renderer that draws into an offscreen context. Where
// no such context can be made, the tests are skipped, not failed.
class RenderGlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_engine = MakeEngine();
    if (!RenderSystem::Install(*m_engine, WindowOptions())) {
      // TearDown still runs after a skip; it then resets an empty pointer, which does nothing.
      m_engine.reset();
      GTEST_SKIP() << "no OpenGL 3.3 context can be made here";
    }
    ASSERT_EQ(Screen::Width(), c_Width);
    ASSERT_EQ(Screen::Height(), c_Height);
  }
  void TearDown() override { m_engine.reset(); }

  void Step(int frames = 1) { m_engine->StepFrames(frames, 0.02); }

  // Renders one frame and reads back the PNG it saved.
  Picture Shoot() {
    // Named after the running test, so tests don't overwrite each other's pictures. Two shots in
    // one test share the file, so it has to be read back before the next shot.
    const std::string path =
        ::testing::TempDir() + "/render-gl/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png";
    // The request has to come before the step, since the frame that follows is the one saved. That
    // step also moves time on by 0.02 s.
    Renderer::CaptureScreenshot(path);
    Step();
    Picture picture;
    EXPECT_TRUE(picture.Read(path)) << path;
    EXPECT_EQ(picture.width, c_Width);
    EXPECT_EQ(picture.height, c_Height);
    if (picture.rgba.empty()) picture.rgba.assign(static_cast<std::size_t>(c_Width * c_Height * 4), 0);
    return picture;
  }

  // Clears to plain black, without a sky, so a pixel that nothing covers reads (0, 0, 0).
  static Camera* CameraAt(const Vector3& position) {
    Camera* camera = test::RenderTest::MakeCamera(position);
    camera->SetClearFlags(Camera::e_ClearFlags::SolidColor);
    camera->SetBackgroundColor(Color::Black());
    return camera;
  }
  static std::shared_ptr<Material> Make(const char* shader, const Color& color = Color::White()) {
    auto material = std::make_shared<Material>(shader);
    material->SetMainColor(color);
    return material;
  }
  // The front looks along -z, towards a camera at z = -10. White as vertex colour leaves the
  // material's colour as it is, and the other way round.
  static MeshRenderer* QuadAt(const char* name, const Vector3& at, float size, std::shared_ptr<Material> material,
                              const Color32& vertexColor = {255, 255, 255, 255}) {
    return test::RenderTest::MakeMeshObject(name, test::RenderTest::Quad(size, size, vertexColor), std::move(material),
                                            at);
  }

  std::unique_ptr<Engine> m_engine;
};

TEST_F(RenderGlTest, ASmallSceneShowsItsColoursWhereTheCameraPutsThem) {
  Camera* camera = test::RenderTest::MakeCamera(Vector3(0, 0, -10));
  auto sky = std::make_shared<Material>("Skybox/Gradient");
  sky->SetColor("_SkyColor", Color(0.1f, 0.3f, 0.9f));
  sky->SetColor("_HorizonColor", Color(0.9f, 0.9f, 0.8f));
  sky->SetColor("_GroundColor", Color(0.2f, 0.3f, 0.2f));
  RenderSettings::SetSkybox(sky);
  RenderSettings::SetFog(true);
  RenderSettings::SetFogColor(Color(0.8f, 0.4f, 0.2f));
  // The near quads are about 10 away, short of the fog. The far one is 310 away, past the end
  // distance, so it takes the fog colour whole: 0.8, 0.4, 0.2 become 204, 102, 51.
  RenderSettings::SetFogStartDistance(20.0f);
  RenderSettings::SetFogEndDistance(250.0f);
  RenderSettings::SetAmbientEquatorColor(Color(0.2f, 0.2f, 0.2f));
  Light* sun = GameObject::Create("Sun")->AddComponent<Light>();  // shines along +z, straight at the quads' fronts
  sun->SetColor(Color(0.5f, 0.5f, 0.5f));

  // Vertex colours on a white unlit material: the left column, red above, blue below.
  QuadAt("Red", {-4, 2, 0}, 3, Make("Unlit"), {255, 0, 0, 255});
  QuadAt("Blue", {-4, -2.5f, 0}, 2, Make("Unlit"), {0, 0, 255, 255});
  // Half-transparent white over the middle of the red quad.
  QuadAt("Glass", {-4, 2, -0.5f}, 0.8f, Make("Unlit/Transparent", Color(1, 1, 1, 0.5f)));
  // White, lit: ambient (equator, the normal is level) plus the sun head on.
  QuadAt("Lit", {0, 0, 0}, 2, Make("VertexLit"));
  // Far away to the right: black, but the fog has it all.
  QuadAt("Far", {180, 0, 300}, 400, Make("Unlit", Color::Black()));
  // Additive sparks stacked on one point in front of the fog.
  GameObject* sparks = GameObject::Create("Sparks");
  sparks->GetTransform().SetPosition(Vector3(4, -2, 0));
  auto* ps = sparks->AddComponent<ParticleSystem>();
  ps->Main().startSpeed = Vector2(0, 0);
  ps->Main().startSize = Vector2(1.5f, 1.5f);
  // With no rate and no speed, the 20 sparks from Emit are the only ones, and they add up on the
  // same pixels.
  ps->Emission().rateOverTime = 0;
  ps->Shape().shape = ParticleSystem::e_Shape::Point;
  ps->SetSharedMaterial(Make("Particles/Additive"));
  ps->Emit(20);

  // The UI pass: a yellow quad, a magenta one clipped in half, and an SDF disc with an outline.
  auto disc = std::make_shared<Texture>(32, 32, TextureFormat::R8, false);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      // Distance from the texel's centre to the middle of the disc. The value below is 0.5 at
      // radius 8, the edge, reaches 1 at radius 2 and falls to 0 at radius 14.
      const float r = std::sqrt((x + 0.5f - 16) * (x + 0.5f - 16) + (y + 0.5f - 16) * (y + 0.5f - 16));
      const float value = Mathf::Clamp01(0.5f + (8.0f - r) / 12.0f);  // radius 8, spread 6
      disc->SetPixel(x, y, Color32(static_cast<std::uint8_t>(value * 255.0f + 0.5f), 0, 0, 255));
    }
  }
  disc->Apply();
  UiDrawList ui;
  // Adds one quad and its draw command: four corners, starting at the bottom left and going up,
  // and two triangles that share a diagonal. The pointer returned goes into ui.commands and may
  // dangle once another rect is added, so finish with one command before the next call.
  auto rect = [&ui](float x0, float y0, float x1, float y1, Color32 color, float u0 = 0, float v0 = 0, float u1 = 1,
                    float v1 = 1) {
    // Indices count from the start of the whole list, so the number of vertices already there is
    // taken before the new ones go in.
    const auto base = static_cast<std::uint32_t>(ui.vertices.size());
    ui.vertices.push_back({{x0, y0}, {u0, v0}, color});
    ui.vertices.push_back({{x0, y1}, {u0, v1}, color});
    ui.vertices.push_back({{x1, y1}, {u1, v1}, color});
    ui.vertices.push_back({{x1, y0}, {u1, v0}, color});
    const auto first = static_cast<std::uint32_t>(ui.indices.size());
    ui.indices.insert(ui.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    UiDrawCommand command;
    command.firstIndex = first;
    command.indexCount = 6;
    ui.commands.push_back(command);
    return &ui.commands.back();
  };
  rect(130, 5, 155, 20, Color32(255, 255, 0, 255));
  UiDrawCommand* clipped = rect(130, 30, 155, 45, Color32(255, 0, 255, 255));
  clipped->clipped = true;
  // Keeps x from 130 to 140 of a quad that runs to 155; the test looks at 135 inside and 150
  // outside.
  clipped->clip = Rect(130, 30, 10, 15);
  // As many pixels as the disc has texels, so distances in the texture hold on the screen too,
  // around the centre (116, 96).
  UiDrawCommand* text = rect(100, 80, 132, 112, Color32(255, 255, 255, 255));
  // A plain pointer, so disc has to stay alive until the frame is drawn.
  text->texture = disc.get();
  text->mode = UiDrawMode::SdfText;
  text->outlineWidth = 3.0f;
  text->outlineColor = Color32(0, 0, 0, 255);
  text->shadowOffset = Vector2(3, -3);
  text->shadowColor = Color32(0, 0, 255, 255);
  // UI lists are drawn for one frame only, so this comes right before the shot.
  Renderer::SubmitUi(ui);
  const Picture picture = Shoot();

  // Where the camera says the quads are: -x is left and +y is up on the screen.
  const Vector3 red = camera->WorldToScreenPoint(Vector3(-5, 1, 0));  // beside the glass
  const Vector3 glass = camera->WorldToScreenPoint(Vector3(-4, 2, -0.5f));
  const Vector3 blue = camera->WorldToScreenPoint(Vector3(-4, -2.5f, 0));
  const Vector3 lit = camera->WorldToScreenPoint(Vector3(0, 0, 0));
  const Vector3 spark = camera->WorldToScreenPoint(Vector3(4, -2, 0));
  // The colour checks at these points would also pass if the drawing and WorldToScreenPoint were
  // mirrored alike, so the side is pinned on its own.
  EXPECT_LT(red.x, c_Width / 2);
  EXPECT_GT(red.y, c_Height / 2);
  EXPECT_TRUE(Near(picture.At(red), Color32(255, 0, 0, 255))) << "vertex colour";
  EXPECT_TRUE(Near(picture.At(blue), Color32(0, 0, 255, 255))) << "vertex colour";
  // Half of white plus half of red leaves red at 255 and puts green and blue at 127.5.
  EXPECT_TRUE(Near(picture.At(glass), Color32(255, 128, 128, 255))) << "half-transparent white over red";
  EXPECT_TRUE(Near(picture.At(lit), Color32(179, 179, 179, 255))) << "ambient 0.2 + sun 0.5";
  EXPECT_TRUE(Near(picture.At(150, 70), Color32(204, 102, 51, 255))) << "fully fogged";
  const Color32 s = picture.At(spark);
  // Green has room to rise from 102, while red starts at 204 and soon saturates.
  EXPECT_GT(s.g, 102 + 60) << "additive sparks brighten the fog behind them";
  // The sky: horizon colour straight ahead, bluer overhead, ground colour below.
  EXPECT_TRUE(Near(picture.At(8, 60), Color32(230, 230, 204, 255), 12)) << "horizon";
  const Color32 top = picture.At(8, 118);
  // How far the blend has gone from horizon to sky colour is left open; blue must lead clearly, as
  // it does in the full sky colour (26, 77, 230).
  EXPECT_GT(top.b, top.r + 60) << "sky overhead";
  EXPECT_TRUE(Near(picture.At(8, 2), Color32(51, 77, 51, 255), 6)) << "ground";
  // The UI pass over everything.
  EXPECT_TRUE(Near(picture.At(142, 12), Color32(255, 255, 0, 255))) << "UI quad";
  EXPECT_TRUE(Near(picture.At(135, 37), Color32(255, 0, 255, 255))) << "inside the clip";
  EXPECT_TRUE(Near(picture.At(150, 37), Color32(204, 102, 51, 255))) << "clipped away";
  EXPECT_TRUE(Near(picture.At(116, 96), Color32(255, 255, 255, 255))) << "SDF fill";
  // About 9.5 from the centre, inside the outline that reaches from 8 to 11.
  EXPECT_TRUE(Near(picture.At(116 + 9, 96), Color32(0, 0, 0, 255), 30)) << "SDF outline";
  EXPECT_TRUE(Near(picture.At(116 + 14, 96 + 4), Color32(204, 102, 51, 255))) << "outside the glyph";
  // 12.7 from the disc's centre, past the outline, but only 8.5 from the shadow's centre at (119,
  // 93).
  EXPECT_TRUE(Near(picture.At(116 + 9, 96 - 9), Color32(0, 0, 255, 255), 30)) << "its drop shadow, down and right";
  EXPECT_TRUE(Near(picture.At(116 - 9, 96 + 9), Color32(204, 102, 51, 255))) << "no shadow up and left";
}

// Each program is compiled for its material's switches and the fog's curve, and the sky is drawn
// after the opaque geometry: the picture must not tell.
TEST_F(RenderGlTest, FogCurvesAndTheSkyBehindOpaqueAndBlendedDrawsComeOutAsTheirFormulas) {
  Camera* camera = test::RenderTest::MakeCamera(Vector3(0, 0, -10));
  camera->SetClearFlags(Camera::e_ClearFlags::Skybox);
  auto sky = std::make_shared<Material>("Skybox/Gradient");
  const Color skyColor(0.2f, 0.4f, 0.8f);
  for (const char* band : {"_SkyColor", "_HorizonColor", "_GroundColor"}) sky->SetColor(band, skyColor);
  sky->SetFloat("_SunSize", 0.0f);
  RenderSettings::SetSkybox(sky);
  RenderSettings::SetFog(true);
  const Color fog(1.0f, 0.5f, 0.0f);
  RenderSettings::SetFogColor(fog);
  RenderSettings::SetFogStartDistance(20.0f);
  RenderSettings::SetFogEndDistance(120.0f);
  RenderSettings::SetFogDensity(0.015f);

  // Black quads 50 away: only the fog colours them. One unlit, one lit (and glossy, so the lit
  // program takes its highlight's variant), one lit with a texture.
  const Vector3 unlitAt(-8, 0, 40), litAt(0, 0, 40), texturedAt(8, 0, 40);
  QuadAt("Unlit", unlitAt, 6, Make("Unlit", Color::Black()));
  auto glossy = Make("VertexLit", Color::Black());
  glossy->SetFloat("_Glossiness", 0.5f);
  QuadAt("Lit", litAt, 6, glossy);
  auto textured = Make("VertexLit", Color::Black());
  auto grey = std::make_shared<Texture>(1, 1, TextureFormat::RGBA8, false);
  const Color32 half(128, 128, 128, 255);
  grey->SetPixels32(&half);
  grey->Apply();
  textured->SetTexture("_MainTex", grey);
  QuadAt("Textured", texturedAt, 6, textured);
  // Half-transparent white in front of the sky, without fog.
  const Vector3 glassAt(0, 3, -5);
  auto glass = Make("Unlit/Transparent", Color(1, 1, 1, 0.5f));
  QuadAt("Glass", glassAt, 0.6f, glass);
  RenderSettings::SetFog(false);
  const Picture clear = Shoot();
  const Vector3 glassPixel = camera->WorldToScreenPoint(glassAt);
  EXPECT_TRUE(Near(clear.At(glassPixel), Color32(153, 179, 230, 255))) << "the sky under the glass";
  EXPECT_TRUE(Near(clear.At(4, 110), Color32(51, 102, 204, 255))) << "the sky where nothing is";
  EXPECT_TRUE(Near(clear.At(camera->WorldToScreenPoint(litAt)), Color32(0, 0, 0, 255))) << "no sky over opaque";

  struct Case {
    RenderSettings::e_FogMode mode;
    bool eased;
    float (*share)(float distance);  // of the fog colour
    const char* what;
  };
  const Case cases[] = {
      {RenderSettings::e_FogMode::Linear, false, [](float d) { return (d - 20.0f) / 100.0f; }, "linear"},
      {RenderSettings::e_FogMode::Linear, true,
       [](float d) {
         const float t = (d - 20.0f) / 100.0f;
         return t * t * (3.0f - 2.0f * t);
       },
       "linear, eased"},
      {RenderSettings::e_FogMode::Exponential, false, [](float d) { return 1.0f - std::exp(-0.015f * d); }, "exp"},
      {RenderSettings::e_FogMode::ExponentialSquared, false,
       [](float d) { return 1.0f - std::exp(-(0.015f * d) * (0.015f * d)); }, "exp squared"},
  };
  RenderSettings::SetFog(true);
  for (const Case& c : cases) {
    RenderSettings::SetFogMode(c.mode);
    RenderSettings::SetFogEased(c.eased);
    const Picture picture = Shoot();
    for (const Vector3& at : {unlitAt, litAt, texturedAt}) {
      const float share = c.share(Vector3::Distance(at, camera->GetTransform().Position()));
      const Color32 expected(static_cast<std::uint8_t>(fog.r * share * 255.0f + 0.5f),
                             static_cast<std::uint8_t>(fog.g * share * 255.0f + 0.5f), 0, 255);
      EXPECT_TRUE(Near(picture.At(camera->WorldToScreenPoint(at)), expected)) << c.what << " at x " << at.x;
    }
  }
  RenderSettings::SetFogMode(RenderSettings::e_FogMode::Linear);
  RenderSettings::SetFogEased(false);
  RenderSettings::SetFog(false);
  RenderSettings::SetSkybox(nullptr);
}

TEST_F(RenderGlTest, BackFacesAreCulledAndMirroredObjectsKeepTheirFronts) {
  CameraAt(Vector3(0, 0, -10));
  MeshRenderer* front = QuadAt("Front", {-3, 0, 0}, 2, Make("Unlit", Color::Green()));
  MeshRenderer* mirrored = QuadAt("Mirrored", {0, 0, 0}, 2, Make("Unlit", Color::Green()));
  // Mirroring in x reverses the winding of the triangles as seen, so culling has to swap sides for
  // this object or it would vanish.
  mirrored->GetTransform().SetLocalScale(Vector3(-1, 1, 1));
  MeshRenderer* turned = QuadAt("Turned", {3, 0, 0}, 2, Make("Unlit", Color::Green()));
  // A half turn is no mirroring: the camera really sees the back, so the quad is culled and the
  // black background shows.
  turned->GetTransform().SetEulerAngles(Vector3(0, 180, 0));
  const Picture picture = Shoot();
  Camera* camera = Camera::Main();
  for (MeshRenderer* r : {front, mirrored}) {
    EXPECT_TRUE(Near(picture.At(camera->WorldToScreenPoint(r->GetTransform().Position())), Color32(0, 255, 0, 255)))
        << r->GetGameObject().Name();
  }
  EXPECT_TRUE(Near(picture.At(camera->WorldToScreenPoint(turned->GetTransform().Position())), Color32(0, 0, 0, 255)))
      << "its back is towards the camera";
}

TEST_F(RenderGlTest, AMeshThatDropsItsCpuCopyKeepsDrawingAndCanBeRefilled) {
  Camera* camera = CameraAt(Vector3(0, 0, -10));
  MeshRenderer* forest = QuadAt("Forest", {-2, 0, 0}, 2, Make("Unlit", Color::Green()));
  MeshRenderer* kept = QuadAt("Kept", {2, 0, 0}, 2, Make("Unlit", Color::Blue()));
  Mesh& mesh = *forest->GetComponent<MeshFilter>()->SharedMesh();
  mesh.DropCpuCopyOnUpload();
  const Bounds bounds = mesh.GetBounds();
  Step();
  ASSERT_FALSE(mesh.HasCpuCopy());
  EXPECT_TRUE(mesh.Vertices().empty());
  EXPECT_TRUE(mesh.Triangles(0).empty());
  EXPECT_EQ(mesh.VertexCount(), 4);
  EXPECT_EQ(mesh.IndexCount(0), 6u);
  EXPECT_EQ(mesh.GetBounds().extents, bounds.extents);
  EXPECT_TRUE(kept->GetComponent<MeshFilter>()->SharedMesh()->HasCpuCopy());
  for (int frame = 0; frame < 2; ++frame) {  // drawn again from the GPU copy alone
    const Picture picture = Shoot();
    EXPECT_TRUE(
        Near(picture.At(camera->WorldToScreenPoint(forest->GetTransform().Position())), Color32(0, 255, 0, 255)));
    EXPECT_TRUE(Near(picture.At(camera->WorldToScreenPoint(kept->GetTransform().Position())), Color32(0, 0, 255, 255)));
  }
  EXPECT_EQ(Renderer::Stats().triangles, 4u);

  // Refilled, it holds its arrays again until the next upload, which draws the new shape.
  const auto bigger = test::RenderTest::Quad(4, 4);
  mesh.Clear();
  mesh.SetVertices(bigger->Vertices());
  mesh.SetTriangles(bigger->Triangles(0));
  EXPECT_TRUE(mesh.HasCpuCopy());
  const Picture picture = Shoot();
  EXPECT_FALSE(mesh.HasCpuCopy());
  const Vector3 edge = camera->WorldToScreenPoint(Vector3(-3.5f, 0, 0));
  EXPECT_TRUE(Near(picture.At(edge), Color32(0, 255, 0, 255))) << "the refilled, bigger quad";
}

// Big meshes filled at their uploads (forests) are made one after another: when one is made,
// every other is either still to be made or already on the GPU alone.
TEST_F(RenderGlTest, MeshesWithAKnownExtentAreFilledAtTheirUploadsOneAtATime) {
  Camera* camera = CameraAt(Vector3(0, 0, -10));
  const auto quad = test::RenderTest::Quad(2, 2);
  std::vector<Mesh*> meshes;
  int fills = 0;
  bool together = false;
  for (auto [name, x, color] : {std::tuple{"West", -2.0f, Color::Green()}, std::tuple{"East", 2.0f, Color::Blue()}}) {
    MeshRenderer* renderer = QuadAt(name, {x, 0, 0}, 2, Make("Unlit", color));
    Mesh& mesh = *renderer->GetComponent<MeshFilter>()->SharedMesh();
    mesh.DropCpuCopyOnUpload();
    mesh.FillWhenRead(
        [&, self = &mesh](Mesh& into) {
          ++fills;
          for (Mesh* other : meshes) {
            if (other != self && !other->HasPendingFill() && other->HasCpuCopy()) together = true;
          }
          into.SetVertices(quad->Vertices());
          into.SetTriangles(quad->Triangles(0));
        },
        [&quad] { return Mesh::FillExtent{quad->GetBounds(), 4, 6}; });
    meshes.push_back(&mesh);
  }
  const Picture picture = Shoot();
  EXPECT_EQ(fills, 2);
  EXPECT_FALSE(together);
  for (Mesh* mesh : meshes) EXPECT_FALSE(mesh->HasCpuCopy());
  EXPECT_TRUE(Near(picture.At(camera->WorldToScreenPoint(Vector3(-2, 0, 0))), Color32(0, 255, 0, 255)));
  EXPECT_TRUE(Near(picture.At(camera->WorldToScreenPoint(Vector3(2, 0, 0))), Color32(0, 0, 255, 255)));
}

// A renderer drawing a trimmed copy in place of its filter's mesh frees that mesh's arrays once
// the copy is on the GPU, if asked to; bounds and counts stay for culling and readers.
TEST_F(RenderGlTest, AMeshWhoseDrawnCopyIsOnTheGpuFreesItsArraysWhenAsked) {
  Camera* camera = CameraAt(Vector3(0, 0, -10));
  std::vector<std::pair<MeshRenderer*, bool>> renderers;
  for (auto [name, x, freeSource] : {std::tuple{"Freed", -2.0f, true}, std::tuple{"Kept", 2.0f, false}}) {
    MeshRenderer* renderer = QuadAt(name, {x, 0, 0}, 4, Make("Unlit", Color::Green()));
    auto drawn = test::RenderTest::Quad(2, 2);
    drawn->DropCpuCopyOnUpload();
    renderer->SetDrawnMesh(drawn, freeSource);
    renderers.emplace_back(renderer, freeSource);
  }
  Shoot();  // the drawn copies go to the GPU
  const Picture picture = Shoot();
  for (auto [renderer, freeSource] : renderers) {
    SCOPED_TRACE(renderer->GetGameObject().Name());
    const Mesh& source = *renderer->GetComponent<MeshFilter>()->SharedMesh();
    EXPECT_EQ(source.HasCpuCopy(), !freeSource);
    EXPECT_EQ(source.VertexCount(), 4);
    EXPECT_EQ(source.IndexCount(0), 6u);
    EXPECT_FLOAT_EQ(source.GetBounds().extents.x, 2.0f);
    const Vector3 at = renderer->GetTransform().Position();
    EXPECT_TRUE(Near(picture.At(camera->WorldToScreenPoint(at)), Color32(0, 255, 0, 255))) << "the drawn copy";
    EXPECT_TRUE(Near(picture.At(camera->WorldToScreenPoint(at + Vector3(1.5f, 1.5f, 0))), Color32(0, 0, 0, 255)))
        << "not the filter's bigger mesh";
  }
}

TEST_F(RenderGlTest, CamerasDrawInDepthOrderIntoTheirViewports) {
  Camera* world = CameraAt(Vector3::Zero());
  world->SetBackgroundColor(Color::Red());
  Camera* inset = CameraAt(Vector3::Zero());
  inset->GetGameObject().SetTag("Untagged");
  inset->SetBackgroundColor(Color::Green());
  inset->SetRect(Rect(0.5f, 0.5f, 0.5f, 0.5f));
  inset->SetDepth(1);
  Camera* behind = CameraAt(Vector3::Zero());
  behind->GetGameObject().SetTag("Untagged");
  behind->SetBackgroundColor(Color::Blue());
  // Made last but drawn first: its blue fills the frame and the red of world then covers it. In
  // order of creation, blue would end up on top.
  behind->SetDepth(-1);
  const Picture picture = Shoot();
  EXPECT_TRUE(Near(picture.At(10, 10), Color32(255, 0, 0, 255)));
  EXPECT_TRUE(Near(picture.At(150, 110), Color32(0, 255, 0, 255)));
  // Left of the inset, which starts at x = 80, and at its height: red here shows that the inset's
  // clear stays within its viewport.
  EXPECT_TRUE(Near(picture.At(70, 110), Color32(255, 0, 0, 255)));
}

TEST_F(RenderGlTest, TheTextureLimitHalvesMippedTexturesOnly) {
  CameraAt(Vector3(0, 0, -10));
  // A 2 × 2 checker drawn large with point sampling: black and white quarters at full size.
  auto checker = std::make_shared<Texture>(2, 2, TextureFormat::RGBA8, true);
  const Color32 k(0, 0, 0, 255), w(255, 255, 255, 255);
  // Rows run from the bottom up: white and black below, black and white above.
  const Color32 pixels[4] = {w, k, k, w};
  checker->SetPixels32(pixels);
  checker->SetFilterMode(FilterMode::Point);
  checker->Apply();
  auto material = Make("Unlit");
  material->SetMainTexture(checker);
  QuadAt("Checker", {-3, 0, 0}, 5, material);
  // The same picture without mipmaps (as UI and font textures are made) keeps its size.
  auto sharp = std::make_shared<Texture>(2, 2, TextureFormat::RGBA8, false);
  sharp->SetPixels32(pixels);
  sharp->SetFilterMode(FilterMode::Point);
  sharp->Apply();
  auto sharpMaterial = Make("Unlit");
  sharpMaterial->SetMainTexture(sharp);
  QuadAt("Sharp", {3, 0, 0}, 5, sharpMaterial);
  Camera* camera = Camera::Main();
  // Lower-left and lower-right quarters of each quad.
  const Vector3 mippedLeft = camera->WorldToScreenPoint(Vector3(-4.2f, -1.2f, 0));
  const Vector3 mippedRight = camera->WorldToScreenPoint(Vector3(-1.8f, -1.2f, 0));
  const Vector3 sharpLeft = camera->WorldToScreenPoint(Vector3(1.8f, -1.2f, 0));
  const Vector3 sharpRight = camera->WorldToScreenPoint(Vector3(4.2f, -1.2f, 0));
  Picture full = Shoot();
  EXPECT_TRUE(Near(full.At(mippedLeft), w));
  EXPECT_TRUE(Near(full.At(mippedRight), k));
  // The limit takes away the largest level, also for textures already drawn. What is left of the
  // mipped checker is one texel, the mean of two black and two white ones, 127.5. The other
  // texture has no smaller level to fall back on.
  QualitySettings::SetMasterTextureLimit(1);
  Picture half = Shoot();
  EXPECT_TRUE(Near(half.At(mippedLeft), Color32(128, 128, 128, 255), 2));
  EXPECT_TRUE(Near(half.At(mippedRight), Color32(128, 128, 128, 255), 2));
  EXPECT_TRUE(Near(half.At(sharpLeft), w));
  EXPECT_TRUE(Near(half.At(sharpRight), k));
}

// A texture that lets its pixels go once uploaded still draws, makes them again from its source
// for an upload at a new texture limit, and takes later blocks without a whole new upload.
TEST_F(RenderGlTest, ATextureWithoutItsPixelsDrawsReuploadsFromItsSourceAndTakesBlocks) {
  Camera* camera = CameraAt(Vector3(0, 0, -10));
  const Color32 k(0, 0, 0, 255), w(255, 255, 255, 255), green(0, 255, 0, 255);
  const Color32 checker[4] = {w, k, k, w};
  int mippedCalls = 0, sharpCalls = 0;
  // A checker that counts each time its source is asked for the pixels again.
  auto checkerCounting = [&checker](bool mipmaps, int& calls) {
    auto texture = std::make_shared<Texture>(2, 2, TextureFormat::RGBA8, mipmaps);
    texture->SetPixels32(checker);
    texture->SetFilterMode(FilterMode::Point);
    texture->DropCpuCopyOnUpload([&checker, &calls](Texture& t) {
      ++calls;
      t.SetPixels32(checker);
      return true;
    });
    texture->Apply();
    return texture;
  };
  auto mipped = checkerCounting(true, mippedCalls);
  auto sharp = checkerCounting(false, sharpCalls);
  for (auto [name, x, texture] : {std::tuple{"Mipped", -3.0f, mipped}, std::tuple{"Sharp", 3.0f, sharp}}) {
    auto material = Make("Unlit");
    material->SetMainTexture(texture);
    QuadAt(name, {x, 0, 0}, 5, material);
  }
  // Lower-left and lower-right quarters of each quad.
  auto at = [camera](float x) { return camera->WorldToScreenPoint(Vector3(x, -1.2f, 0)); };
  const Picture full = Shoot();
  EXPECT_FALSE(mipped->HasCpuCopy());
  EXPECT_FALSE(sharp->HasCpuCopy());
  EXPECT_TRUE(Near(full.At(at(-4.2f)), w));
  EXPECT_TRUE(Near(full.At(at(-1.8f)), k));

  QualitySettings::SetMasterTextureLimit(1);
  const Picture half = Shoot();
  QualitySettings::SetMasterTextureLimit(0);
  EXPECT_EQ(mippedCalls, 1) << "the reduced upload needs the pixels again";
  EXPECT_FALSE(mipped->HasCpuCopy()) << "and lets them go again";
  EXPECT_TRUE(Near(half.At(at(-4.2f)), Color32(128, 128, 128, 255), 2));
  EXPECT_TRUE(Near(half.At(at(-1.8f)), Color32(128, 128, 128, 255), 2));

  // The lower-right texel turns green: just that block goes to the GPU.
  sharp->SetPixelsRegion(1, 0, 1, 1, reinterpret_cast<const std::uint8_t*>(&green));
  const Picture patched = Shoot();
  EXPECT_EQ(sharpCalls, 0) << "no whole upload, so no need of the pixels";
  EXPECT_FALSE(sharp->HasCpuCopy());
  EXPECT_TRUE(sharp->PendingRegions().empty());
  EXPECT_TRUE(Near(patched.At(at(1.8f)), w));
  EXPECT_TRUE(Near(patched.At(at(4.2f)), green));
  // Read back, the pixels come from the source: it must know of such blocks (fonts redraw their
  // glyphs); this one does not, and reads the old picture.
  EXPECT_EQ(sharp->GetPixel(1, 0), k);
  EXPECT_EQ(sharpCalls, 1);
}

TEST_F(RenderGlTest, GlobalShaderValuesScrollTheWorldTexture) {
  CameraAt(Vector3(0, 0, -10));
  auto stripes = std::make_shared<Texture>(1, 2, TextureFormat::RGBA8, false);
  const Color32 pixels[2] = {Color32(255, 0, 0, 255), Color32(0, 0, 255, 255)};  // red below, blue above
  stripes->SetPixels32(pixels);
  stripes->SetFilterMode(FilterMode::Point);
  stripes->Apply();
  auto sea = Make("World/Scrolling");
  sea->SetMainTexture(stripes);
  sea->SetFloat("_WorldScroll", 0.5f / 100.0f);  // half the texture per 100 units travelled
  // Lit by white ambient light alone, so the texture's colours come through as they are.
  RenderSettings::SetAmbientEquatorColor(Color::White());
  QuadAt("Sea", {0, 0, 0}, 6, sea);
  // 100 units a second times 0.005 gives half a texture per second, which swaps two stripes of
  // half a texture each.
  Shader::SetGlobalFloat("_WorldOffsetSpeed", 100.0f);
  // A quarter of the way up the quad, in the middle of the lower stripe. One frame scrolls by
  // 0.01, so a frame more or less can't reach the stripe's edge, 0.25 away.
  const Vector3 lower = Camera::Main()->WorldToScreenPoint(Vector3(0, -1.5f, 0));
  EXPECT_EQ(Shoot().At(lower).r, 255);
  Step(49);  // one second of travel in all: the stripes swap
  const Color32 later = Shoot().At(lower);
  EXPECT_EQ(later.r, 0);
  EXPECT_EQ(later.b, 255);
}

// Works without the fixture, since each case needs an engine with options of its own and has to
// end that engine itself.
TEST(RenderGlScreenshotTest, TheLastFrameIsSavedWhenTheRunEnds) {
  struct Case {
    const char* what;
    int frames;       // the run's frame limit (-1: none, it ends some other way)
    int stepped;      // frames run before the engine goes
    bool savedEarly;  // written by the end of the last frame (else when the engine shuts down)
  };
  const Case cases[] = {{"frame limit", 3, 3, true}, {"no limit", -1, 2, false}};
  for (const Case& c : cases) {
    const std::string path = ::testing::TempDir() + "/render-gl/last-" + std::to_string(c.frames) + ".png";
    // A file left by an earlier run would break the checks that nothing is saved too early.
    std::filesystem::remove(path);
    auto engine = MakeEngine();
    RenderOptions options = WindowOptions();
    options.frames = c.frames;
    options.screenshotFile = path;
    if (!RenderSystem::Install(*engine, options)) GTEST_SKIP() << "no OpenGL 3.3 context can be made here";
    Camera* camera = test::RenderTest::MakeCamera(Vector3::Zero());
    camera->SetClearFlags(Camera::e_ClearFlags::SolidColor);
    camera->SetBackgroundColor(Color(0, 0.5f, 1));
    engine->StepFrames(c.stepped - 1, 0.02);
    EXPECT_FALSE(std::filesystem::exists(path)) << c.what;
    engine->StepFrame(0.02);
    // With a limit of 3 the third frame writes the file itself. Without a limit nothing marks a
    // frame as the last, so the file is still absent.
    EXPECT_EQ(std::filesystem::exists(path), c.savedEarly) << c.what;
    // Shutting down writes the picture in the case without a limit, so the file can't be read
    // before this.
    engine.reset();
    Picture picture;
    ASSERT_TRUE(picture.Read(path)) << c.what;
    EXPECT_TRUE(Near(picture.At(80, 60), Color32(0, 128, 255, 255), 2)) << c.what;
  }
}

}  // namespace
