// CloudGenerator: the prewarmed sky, the one-in one-out rate rule, the fade and shrink over a
// cloud's life, the card geometry in the emitter's space, the atlas tiles, the brightened own
// material and a reuse from a pool.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/PoolManager.h"
#include "engine/core/Random.h"
#include "engine/core/SpawnPool.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "scenery/CloudGenerator.h"
#include "foundation/GameTypes.h"
#include "support/HeadlessEngine.h"
#include "support/MathExpect.h"

namespace {

using namespace engine;

// Steps a headless engine by chosen time deltas and reads back the emitter's cloud list and the
// mesh it builds. Emitters come from Emitter or SingleCloud, or from a template in the pool test.
// A setting that shapes the prewarmed sky has to be written before the first Step, because that
// frame starts the component. A Step of 0.0 seconds starts or redraws an emitter without ageing
// its clouds, which keeps the expected ages exact. The random state and the time scale are shared
// by the whole process, so SetUp seeds the one and TearDown restores the other.
class CloudGeneratorTest : public test::HeadlessEngineTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(RenderSystem::Install(GetEngine(), RenderOptions{}));
    RegisterGameTypes();
    // The tile tests depend on which tiles the clouds draw; a fixed seed makes every run draw the
    // same ones.
    Random::InitState(1234);
  }
  // Runs even when an ASSERT leaves a test early, so the paused scale of 0 cannot leak into the
  // next test.
  void TearDown() override { Time::SetTimeScale(1.0f); }

  // Returns an emitter that has not started yet: the caller may still change its fields until the
  // next Step. The scene holds the object, so the pointer is only good until the object is
  // destroyed.
  static CloudGenerator* Emitter(float rate, float lifetime) {
    GameObject* sky = GameObject::Create("Clouds");
    sky->AddComponent<MeshFilter>();
    sky->AddComponent<MeshRenderer>();
    auto* clouds = sky->AddComponent<CloudGenerator>();
    clouds->m_emissionRate = rate;
    clouds->m_lifetime = lifetime;
    return clouds;
  }

  // A started emitter holding only the one cloud of the given age (no further ones come with a
  // rate of 0 while it lives).
  CloudGenerator* SingleCloud(float age, float lifetime) {
    CloudGenerator* clouds = Emitter(0.0f, lifetime);
    clouds->m_emitterSize = Vector2(0, 0);
    // Both ends of the size range are equal, so the card is exactly 100 wide at birth and the
    // width checks need no allowance for chance.
    clouds->m_startSize = Vector2(100, 100);
    // Start has to run before Clear and AddCloud. It prewarms one cloud of the full lifetime even
    // at rate 0, and that one would otherwise sit beside the cloud under test.
    Step(1, 0.0);
    clouds->Clear();
    clouds->AddCloud(age);
    return clouds;
  }
};

TEST_F(CloudGeneratorTest, StartFillsTheSkyAsIfItHadRunAWholeLifetime) {
  struct Case {
    float rate;
    std::size_t count;
    float youngest;  // age of the newest prewarmed cloud
    const char* what;
  };
  const Case cases[] = {
      {2.0f, 40, 0.5f, "rate 2 over 20 s: ages 20, 19.5, ..., 0.5"},
      {0.0f, 1, 20.0f, "rate 0: one cloud of the full lifetime"},
      {-3.0f, 1, 20.0f, "a negative rate behaves as 0 and does not loop"},
  };
  for (const Case& c : cases) {
    CloudGenerator* clouds = Emitter(c.rate, 20.0f);
    Step(1, 0.0);
    ASSERT_EQ(clouds->clouds.size(), c.count) << c.what;
    // The list runs newest first, so front() is the youngest: one birth interval old, 1 / 2 = 0.5
    // s at rate 2.
    EXPECT_FLOAT_EQ(clouds->clouds.front().age, c.youngest) << c.what;
    EXPECT_FLOAT_EQ(clouds->clouds.back().age, 20.0f) << c.what;
    const Mesh* mesh = clouds->GetComponent<MeshFilter>()->GetMesh();
    EXPECT_EQ(mesh, clouds->m_mesh) << c.what;
    // Each cloud is one card of four vertices and two triangles: 40 clouds give 160 vertices and
    // 240 indices.
    EXPECT_EQ(mesh->VertexCount(), static_cast<int>(4 * c.count)) << c.what;
    EXPECT_EQ(mesh->Triangles().size(), 6 * c.count) << c.what;
    EXPECT_EQ(mesh->Uv0().size(), 4 * c.count) << c.what;
    EXPECT_EQ(mesh->Colors32().size(), 4 * c.count) << c.what;
    // Destroy only marks the object; the empty step below carries it out, so the next case starts
    // without this emitter.
    GameObject::Destroy(&clouds->GetGameObject());
    Step(1, 0.0);
  }
}

TEST_F(CloudGeneratorTest, RateRuleKeepsAboutRateTimesLifetimeAlive) {
  CloudGenerator* steady = Emitter(2.0f, 20.0f);
  CloudGenerator* single = Emitter(0.0f, 5.0f);
  Step(1, 0.0);
  const double dt = 1.0 / 60.0;
  // 3600 frames are 60 s, three lifetimes of the steady emitter and twelve of the single one, so
  // none of the prewarmed clouds is left to hold the count up.
  for (int frame = 0; frame < 3600; ++frame) {
    Step(1, dt);
    ASSERT_EQ(single->clouds.size(), 1u) << "frame " << frame << ": the old one goes as the new one comes";
    ASSERT_LE(single->clouds.front().age, 5.0f + 2 * dt) << "frame " << frame;
  }
  // Rate times lifetime is 2 × 20 = 40; the band of two either side allows for births and deaths
  // that fall in different frames.
  EXPECT_GE(steady->clouds.size(), 38u);
  EXPECT_LE(steady->clouds.size(), 42u);
  for (std::size_t i = 1; i < steady->clouds.size(); ++i) {
    ASSERT_LE(steady->clouds[i - 1].age, steady->clouds[i].age) << "newest first";
  }

  Time::SetTimeScale(0.0f);  // paused: nothing ages, nothing is born
  const float newest = steady->clouds.front().age;
  const std::size_t count = steady->clouds.size();
  Step(120, dt);
  EXPECT_FLOAT_EQ(steady->clouds.front().age, newest);
  // The count may fall but not rise: a cloud already past its life may still be taken out while
  // time stands still.
  EXPECT_LE(steady->clouds.size(), count);
}

TEST_F(CloudGeneratorTest, CloudsFadePastTheFadeStartAndShrinkToTheEndSize) {
  struct Case {
    // The frame adds its 0.1 s before drawing, so each age is given 0.1 s short: 4.9 is drawn at
    // 5.0, t = 0.5. Width follows 100 × (1 − 0.8t), which gives 60 there and 33.6 at t = 0.83.
    float age;    // before a 0.1 s frame, lifetime 10 s
    int alpha;    // of the vertex colours, 0..255
    float width;  // of the card, world units (start size 100, end size 0.2)
    const char* what;
  };
  const Case cases[] = {
      {-0.1f, 102, 100.0f, "a newborn keeps its colour's alpha at full size"},
      {4.9f, 102, 60.0f, "t = 0.5, before the fade start: the colour's alpha stays"},
      {8.2f, 128, 33.6f, "t = 0.83, halfway through the fade: 0.5 replaces the colour's alpha"},
      {10.0f, 0, 20.0f, "t just past 1: still drawn, invisible, at end size"},
  };
  for (const Case& c : cases) {
    CloudGenerator* clouds = SingleCloud(c.age, 10.0f);
    // An alpha of 0.4 is 102 of 255, well apart from the 0.5 of the half-done fade, so the test
    // can tell replacing the alpha from multiplying it: a product would give 51.
    clouds->clouds.front().color = Color(1, 1, 1, 0.4f);
    Step(1, 0.1);
    ASSERT_EQ(clouds->clouds.size(), 1u) << c.what;
    const Mesh& mesh = *clouds->m_mesh;
    ASSERT_EQ(mesh.VertexCount(), 4) << c.what;
    for (const Color32& color : mesh.Colors32()) EXPECT_NEAR(color.a, c.alpha, 1) << c.what;
    // Vertices 0 and 2 are the two top corners, 0 and 1 the two on the left side, so these
    // distances are the card's width and its height, half as much.
    EXPECT_NEAR((mesh.Vertices()[0] - mesh.Vertices()[2]).Magnitude(), c.width, 1e-2f) << c.what;
    EXPECT_NEAR((mesh.Vertices()[0] - mesh.Vertices()[1]).Magnitude(), c.width / 2.0f, 1e-2f) << c.what;
    GameObject::Destroy(&clouds->GetGameObject());
    Step(1, 0.0);
  }
}

TEST_F(CloudGeneratorTest, CardsLieAcrossTheEmittersLeftAxisAndLiveInWorldSpace) {
  CloudGenerator* clouds = SingleCloud(0.0f, 10.0f);
  Transform& transform = clouds->GetTransform();
  transform.SetPosition(Vector3(10, 20, 30));
  transform.SetEulerAngles(Vector3(0, 90, 0));
  clouds->m_offsetSpeed = Vector3(0, 0, -5);
  // The cloud was added before the emitter moved and does not follow it, so it is put at the new
  // place by hand.
  clouds->clouds.front().pos = Vector3(10, 20, 30);
  Step(1, 0.0);  // drawn where it is, at full size

  const Vector3 left = -transform.Right();
  const Vector3 pos(10, 20, 30);
  const Vector3 L = left * 50.0f;
  const Vector3 U = Vector3::Up() * 25.0f;
  // Left top, left bottom, right top, right bottom. With a start size of 100 the half width is 50
  // and the half height 25.
  const Vector3 world[4] = {pos + L + U, pos + L - U, pos - L + U, pos - L - U};
  const Mesh& mesh = *clouds->m_mesh;
  ASSERT_EQ(mesh.VertexCount(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(test::Near(mesh.Vertices()[i], transform.InverseTransformPoint(world[i]), 1e-3f)) << "vertex " << i;
  }
  const std::uint32_t triangles[6] = {0, 2, 1, 1, 2, 3};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(mesh.Triangles()[i], triangles[i]);

  // Moving the emitter moves where clouds are born, not the cloud already out; it drifts.
  transform.SetPosition(Vector3(500, 20, 30));
  Step(1, 0.2);
  // 0.2 s at −5 takes z from 30 to 29, while x stays 10 although the emitter now stands at 500.
  // back() is the oldest cloud, so a newer one could not be picked by mistake.
  EXPECT_TRUE(test::Near(clouds->clouds.back().pos, Vector3(10, 20, 29), 1e-3f));
}

// Headless frames draw nothing, so the emitter leaves its mesh to be made when read. Read late,
// after the emitter has turned and moved and its settings have changed, it is still the mesh of
// its frame: what a window drawing every frame gets.
TEST_F(CloudGeneratorTest, AMeshReadAfterItsFrameIsTheOneThatFrameMade) {
  const auto run = [&](bool readEveryFrame) {
    // Seeded again for each run, so both emitters draw the same random numbers and their meshes
    // can be compared exactly.
    Random::InitState(99);
    CloudGenerator* clouds = Emitter(2.0f, 6.0f);
    clouds->m_offsetSpeed = Vector3(0, 0, -40);
    clouds->GetTransform().SetEulerAngles(Vector3(0, 30, 0));
    for (int i = 0; i < 200; ++i) {
      Step(1, 0.05);
      // Reading the vertex count is enough to have the pending mesh made in this frame.
      if (readEveryFrame) (void)clouds->m_mesh->VertexCount();
    }
    return clouds;
  };
  CloudGenerator* drawn = run(true);
  // Copies, not references: the mesh's owner is destroyed before the comparison.
  const std::vector<Vector3> vertices = drawn->m_mesh->Vertices();
  const std::vector<Color32> colors = drawn->m_mesh->Colors32();
  const std::vector<Vector2> uvs = drawn->m_mesh->Uv0();
  const std::vector<std::uint32_t> triangles = drawn->m_mesh->Triangles();
  ASSERT_GT(vertices.size(), 40u);
  // Gone at once, so this emitter cannot step along in the second run and use up random numbers
  // meant for the other.
  Object::DestroyImmediate(&drawn->GetGameObject());

  CloudGenerator* late = run(false);
  // Has to come before any read of the mesh, since the first read makes it and ends the pending
  // state.
  EXPECT_TRUE(late->m_mesh->HasPendingFill()) << "made although nothing read it";
  late->GetTransform().SetEulerAngles(Vector3(0, -60, 0));
  late->GetTransform().SetPosition(Vector3(100, 0, 0));
  late->m_lifetime = 2.0f;
  late->m_endSize = 3.0f;
  late->m_fadeOutStart = 0.1f;
  // This first read makes the mesh, after the turn, the move and the new settings. Had the fill
  // used the live values instead of those of its frame, the vertices would differ.
  EXPECT_EQ(late->m_mesh->Vertices(), vertices);
  EXPECT_EQ(late->m_mesh->Colors32(), colors);
  EXPECT_EQ(late->m_mesh->Uv0(), uvs);
  EXPECT_EQ(late->m_mesh->Triangles(), triangles);
}

TEST_F(CloudGeneratorTest, OldestCloudsAreDrawnFirstSoNearCardsBlendOverFarOnes) {
  CloudGenerator* clouds = Emitter(1.0f, 3.0f);  // prewarmed: ages 3, 2 and 1
  Step(1, 0.0);
  ASSERT_EQ(clouds->clouds.size(), 3u);
  const std::vector<std::uint32_t>& tris = clouds->m_mesh->Triangles();
  ASSERT_EQ(tris.size(), 18u);
  // Cloud k owns vertices 4k .. 4k + 3; the list is newest first, so the oldest is k = 2.
  for (int drawn = 0; drawn < 3; ++drawn) {
    const std::uint32_t k = 2 - static_cast<std::uint32_t>(drawn);
    // The first card drawn is k = 2, with indices 8, 10, 9, 9, 10, 11; the last is k = 0, with 0,
    // 2, 1, 1, 2, 3.
    const std::uint32_t expected[6] = {4 * k, 4 * k + 2, 4 * k + 1, 4 * k + 1, 4 * k + 2, 4 * k + 3};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(tris[static_cast<std::size_t>(drawn * 6 + i)], expected[i]) << drawn;
  }
}

TEST_F(CloudGeneratorTest, EachCloudTakesOneWholeTileOfTheAtlas) {
  // 50 × 20 gives a prewarmed sky of 1000 clouds, plenty to hit each of the eight tiles.
  CloudGenerator* clouds = Emitter(50.0f, 20.0f);
  clouds->m_TextureTiles = Vector2(4, 2);
  Step(1, 0.0);
  EXPECT_TRUE(test::Near(clouds->m_UVtileSize, Vector2(0.25f, 0.5f)));

  std::set<std::pair<int, int>> tiles;
  for (const CloudGenerator::Cloud& cloud : clouds->clouds) {
    const Vector2 uv = cloud.UVs[1];  // the tile's (u, v) corner
    // Rounded rather than cut off, so a quotient a hair below a whole number still finds its
    // column: u = 0.75 gives 3, column 4.
    const int column = static_cast<int>(std::lround(uv.x / 0.25f)) + 1;
    const int row = static_cast<int>(std::lround(uv.y / 0.5f)) + 1;
    ASSERT_GE(column, 1);
    ASSERT_LE(column, 4);
    ASSERT_GE(row, 1);
    ASSERT_LE(row, 2);
    tiles.insert({column, row});
    const float u = (column - 1) * 0.25f;
    const float v = (row - 1) * 0.5f;
    // The same corner order as the card's vertices: left top, left bottom, right top, right
    // bottom.
    const Vector2 expected[4] = {{u, v + 0.5f}, {u, v}, {u + 0.25f, v + 0.5f}, {u + 0.25f, v}};
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(test::Near(cloud.UVs[i], expected[i])) << column << "," << row;
  }
  EXPECT_EQ(tiles.size(), 8u) << "every column and row, the last ones included";
  ASSERT_TRUE(tiles.count({4, 2}));  // u 0.75..1, v 0.5..1

  // The mesh carries each cloud's coordinates on its four vertices.
  const Mesh& mesh = *clouds->m_mesh;
  // No atlas is set here, so the mesh carries the whole tile; with a picture to measure, its
  // coordinates are drawn in while the cloud's own UVs stay whole.
  for (std::size_t k = 0; k < clouds->clouds.size(); ++k) {
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(test::Near(mesh.Uv0()[4 * k + i], clouds->clouds[k].UVs[i]));
  }
}

TEST_F(CloudGeneratorTest, CardsCoverOnlyTheirTilesPictureEvenOnceTheAtlasLetItsPixelsGo) {
  // Two 32 × 32 tiles: the first has a picture at x 20..23, y 10..13, the second none.
  auto atlas = std::make_shared<Texture>(64, 32, TextureFormat::RGBA8, true);
  auto paint = [](Texture& t) {
    for (int y = 10; y < 14; ++y) {
      for (int x = 20; x < 24; ++x) t.SetPixel(x, y, Color32(255, 255, 255, 200));
    }
  };
  paint(*atlas);
  int remade = 0;
  // The callback paints the pixels again if they are asked for after being dropped; the counter
  // shows whether that ever happened.
  atlas->DropCpuCopyOnUpload([&](Texture& t) {
    ++remade;
    paint(t);
    return true;
  });
  auto material = std::make_shared<Material>("Transparent/VertexColor");
  material->SetMainTexture(atlas);
  auto check = [](CloudGenerator& clouds, const char* what) {
    const Mesh& mesh = *clouds.m_mesh;
    std::set<int> seen;
    for (std::size_t k = 0; k < clouds.clouds.size(); ++k) {
      // The cloud keeps its whole tile, whose left edge is u = 0 or 0.5, so 0.25 parts the two.
      const int tile = clouds.clouds[k].UVs[1].x < 0.25f ? 0 : 1;
      seen.insert(tile);
      // 8 texels of margin around the picture, cut at the tile's edge.
      const Vector2 low = tile == 0 ? Vector2(12.0f / 64, 2.0f / 32) : Vector2(0.5f, 0);
      // In x the picture's 20..23 grows to 12..32, which is just the tile's edge; in y 10..13
      // grows to 2..22. The empty second tile keeps its full area.
      const Vector2 high = tile == 0 ? Vector2(0.5f, 22.0f / 32) : Vector2(1, 1);
      ASSERT_TRUE(test::Near(mesh.Uv0()[4 * k + 1], low)) << what << ", tile " << tile;
      ASSERT_TRUE(test::Near(mesh.Uv0()[4 * k + 2], high)) << what << ", tile " << tile;
    }
    // Without both tiles among the clouds, one half of the check would pass untested.
    EXPECT_EQ(seen.size(), 2u) << what;
  };
  CloudGenerator* first = Emitter(50.0f, 20.0f);
  first->m_TextureTiles = Vector2(2, 1);
  first->GetComponent<MeshRenderer>()->SetSharedMaterial(material);
  // This start measures the picture while the pixels are still in memory; it has to come before
  // the upload below.
  Step(1, 0.0);
  check(*first, "measured from the pixels");

  atlas->UploadedToGpu();  // as a GPU backend leaves it
  ASSERT_FALSE(atlas->HasCpuCopy());
  CloudGenerator* second = Emitter(50.0f, 20.0f);
  second->m_TextureTiles = Vector2(2, 1);
  second->GetComponent<MeshRenderer>()->SetSharedMaterial(material);
  Step(1, 0.0);
  check(*second, "a later emitter of the same atlas");
  EXPECT_EQ(remade, 0) << "the insets were kept, not measured again";
  EXPECT_FALSE(atlas->HasCpuCopy());
}

TEST_F(CloudGeneratorTest, BrightenGoesToTheRenderersOwnMaterialCopy) {
  auto shared = std::make_shared<Material>("Transparent/VertexColor");
  // Set to a value other than the emitter's, so a write to the shared material would show.
  shared->SetFloat("_Brighten", 0.0f);
  CloudGenerator* clouds = Emitter(1.0f, 5.0f);
  clouds->m_brighten = 0.35f;
  auto* renderer = clouds->GetComponent<MeshRenderer>();
  renderer->SetSharedMaterial(shared);
  Step(1, 0.02);
  EXPECT_FLOAT_EQ(renderer->MaterialFor(0)->GetFloat("_Brighten"), 0.35f);
  EXPECT_FLOAT_EQ(shared->GetFloat("_Brighten"), 0.0f) << "other clouds sharing it keep theirs";
}

TEST_F(CloudGeneratorTest, DensityMapsOntoTheRateRange) {
  CloudGenerator* clouds = Emitter(2.0f, 20.0f);
  clouds->m_emissionRateRange = Vector2(1, 5);
  // Reads 2 / 5 = 0.4, the rate over the top of the range; SetDensity(0.5) below goes between both
  // ends, 1 + 0.5 × 4 = 3. Neither needs a started emitter.
  EXPECT_FLOAT_EQ(clouds->Density(), 0.4f);
  clouds->SetDensity(0.5f);
  EXPECT_FLOAT_EQ(clouds->m_emissionRate, 3.0f);
  clouds->m_emissionRateRange = Vector2(0, 0);
  EXPECT_FLOAT_EQ(clouds->Density(), 0.0f) << "an empty range reads 0, not a division by zero";
}

TEST_F(CloudGeneratorTest, TakenAgainFromAPoolItsClockStartsOverAndCloudsKeepComing) {
  auto tmpl = Template::FromText("Templates/Clouds", "Templates/Clouds.json", R"({ "root": { "name": "Clouds",
      "components": [ { "type": "MeshFilter" }, { "type": "MeshRenderer" },
                      { "type": "CloudGenerator", "m_emissionRate": 2, "m_lifetime": 20,
                        "m_TextureTiles": [4, 2], "m_fadeOutStart": 0.66,
                        "m_startColorRange": [[1, 1, 1, 0.4], [1, 1, 1, 0.4]] } ] } })");
  ASSERT_NE(tmpl, nullptr);
  SpawnPool* pool = PoolManager::Current().Create("Pool_Clouds");
  ASSERT_NE(pool, nullptr);
  GameObject* first = pool->Spawn(tmpl, Vector3::Zero(), Quaternion::Identity());
  ASSERT_NE(first, nullptr);
  Step(1, 0.0);
  auto* clouds = first->GetComponent<CloudGenerator>();
  EXPECT_EQ(clouds->clouds.size(), 40u);
  Step(300, 0.1);  // 30 s on the clock
  pool->Despawn(*first);

  GameObject* again = pool->Spawn(tmpl, Vector3(0, 0, 100), Quaternion::Identity());
  // The pool hands back the same object, so the component pointer taken before the despawn still
  // holds.
  ASSERT_EQ(again, first);
  EXPECT_FLOAT_EQ(clouds->m_time, 0.0f);
  EXPECT_FLOAT_EQ(clouds->m_lastCloudTime, 0.0f);

  // A stale last-cloud time would hold births back for 30 s; the sky stays full instead.
  const std::size_t before = clouds->clouds.size();
  // 0.6 s at rate 2 is enough for one birth, due every 0.5 s.
  Step(6, 0.1);
  EXPECT_GE(clouds->clouds.size(), before - 1);
  EXPECT_FLOAT_EQ(clouds->clouds.front().pos.z, 100.0f) << "born at the new place";
  // Born about 0.5 s into the 0.6 s, the newest cloud is around 0.1 s old; an older one at the
  // front would mean that no birth had come.
  EXPECT_LT(clouds->clouds.front().age, 0.2f);

  const Mesh& mesh = *clouds->m_mesh;
  ASSERT_EQ(mesh.VertexCount(), static_cast<int>(4 * clouds->clouds.size()));
  for (std::size_t k = 0; k < clouds->clouds.size(); ++k) {
    const CloudGenerator::Cloud& cloud = clouds->clouds[k];
    const float t = cloud.age / 20.0f;
    // The expected fade, worked out independently of the emitter: at t = 0.83 it is 1 − 0.17 /
    // 0.34 = 0.5, and up to 0.66 it is the template's 0.4.
    const float alpha = t > 0.66f ? 1.0f - (t - 0.66f) / 0.34f : 0.4f;
    ASSERT_NEAR(mesh.Colors32()[4 * k].a, std::max(0.0f, alpha) * 255.0f, 1.5f) << "cloud " << k;
    // The tile corner has to be a whole multiple of 1/4 across and 1/2 up, so the 4 × 2 atlas
    // still holds after the reuse.
    ASSERT_NEAR(std::fmod(cloud.UVs[1].x, 0.25f), 0.0f, 1e-4f);
    ASSERT_NEAR(std::fmod(cloud.UVs[1].y, 0.5f), 0.0f, 1e-4f);
  }
}

}  // namespace
