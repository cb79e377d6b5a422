// The seven worlds' scenery templates over the game's own assets: each loads without a single
// logged error and has its own sun, its surface on "Background" with the world's tag and its top
// at the floor, a scrolling ground tile, islands that keep clear of the gunner, trees that share
// one material, and cloud emitters with a full sky from the first frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "scenery/CloudGenerator.h"
#include "scenery/Island.h"
#include "scenery/IslandData.h"
#include "scenery/IslandGroup.h"
#include "foundation/Extensions.h"
#include "foundation/GameTypes.h"
#include "scenery/ScrollingTerrain.h"
#include "scenery/TreeCard.h"
#include "support/HeadlessEngine.h"
#include "ui/GameAssetsEngine.h"

namespace {

using namespace engine;

class SceneryWorldsTest : public test::GameAssetsTest {
 protected:
  SceneryWorldsTest() {
    RenderSystem::Install(*m_engine, RenderOptions{});
    InstallPhysics(*m_engine);
    RegisterGameTypes();
    Random::InitState(7);
  }
};

TEST_F(SceneryWorldsTest, EveryWorldsSceneryLoadsWhole) {
  struct Case {
    const char* name;
    const char* tag;
    float floor;
  };
  const Case cases[] = {
      {"World01", "Water", -300}, {"World02", "Water", -300}, {"World03", "Water", -300}, {"World04", "Water", -300},
      {"World05", "Water", -300}, {"World06", "Dirt", -250},  {"World07", "Water", -300},
  };
  // A brighter light elsewhere (the level's own) must not outshine the world's sun or moon.
  GameObject* levelLight = GameObject::Create("LevelLight");
  auto* other = levelLight->AddComponent<Light>();
  other->SetIntensity(2.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::LogCapture errors(LogType::Error);
    test::LogCapture warnings(LogType::Warning);
    auto tmpl = Resources::Load<Template>(std::string("Templates/Scenery/") + c.name);
    ASSERT_NE(tmpl, nullptr);
    GameObject* scenery = tmpl->Instantiate();
    ASSERT_NE(scenery, nullptr);
    m_engine->StepFrames(2, 0.02);
    for (const std::string& message : errors.Messages()) ADD_FAILURE() << message;
    for (const std::string& message : warnings.Messages()) ADD_FAILURE() << message;

    Transform* sun = scenery->GetTransform().Find("Sun");
    ASSERT_NE(sun, nullptr);
    EXPECT_EQ(Light::MainLight(), sun->GetGameObject().GetComponent<Light>());

    // The surface ray of the world, straight ahead and down from the gunner, meets the surface.
    Transform* surface = scenery->GetTransform().Find("Surface");
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->GetGameObject().Layer(), Layers::NameToLayer("Background"));
    EXPECT_EQ(surface->GetGameObject().Tag(), c.tag);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3::Zero(), Vector3(0, -1, 4), hit, 20000.0f, Layers::GetMask({"Background"})));
    EXPECT_EQ(hit.Tag(), c.tag);
    EXPECT_NEAR(hit.point.y, c.floor, 0.1f);

    Transform* ground = scenery->GetTransform().Find("Ground");
    ASSERT_NE(ground, nullptr);
    auto* tile = ground->GetGameObject().GetComponent<ScrollingTerrain>();
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->m_tileSize, 1000);
    EXPECT_NEAR(ground->Position().y, c.floor, 1e-3f);
    EXPECT_GT(tile->offsetSpeed.z, 0.0f) << "the ground passes at the world's speed";

    // Trees: every template usable, all drawn with the first one's material as the merge does.
    IslandData* data = IslandData::Data();
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->TreeCards().size(), data->m_treePrefabs.size());
    for (const TreeCard* card : data->TreeCards()) {
      EXPECT_EQ(card->SourceMaterial(), data->TreeCards().front()->SourceMaterial()) << card->GetGameObject().Name();
    }

    // Islands: built, with forests, and none under the guns.
    std::vector<IslandGroup*> groups;
    scenery->GetComponentsInChildren(groups);
    ASSERT_FALSE(groups.empty());
    int islands = 0, forests = 0;
    for (IslandGroup* group : groups) {
      EXPECT_EQ(group->m_islands.size(), static_cast<std::size_t>(group->m_islandCount))
          << group->GetGameObject().Name();
      for (const Ref<Island>& island : group->m_islands) {
        ASSERT_TRUE(island);
        ++islands;
        forests += island->m_trees.empty() ? 0 : 1;
        const Bounds box = island->m_box->GetBounds();
        EXPECT_FALSE(box.Min().x < 0 && box.Max().x > 0 && box.Min().z < 0 && box.Max().z > 0)
            << island->GetGameObject().Name() << " stands over the gunner";
        EXPECT_LT(island->m_terrainMesh->GetBounds().Max().y + island->Position().y, 0.0f)
            << "no hill rises to the gunner's height";
      }
    }
    EXPECT_GT(islands, 0);
    EXPECT_GT(forests, islands / 2);

    // Clouds: a full sky at once, from an atlas of 4 × 2 tiles.
    std::vector<CloudGenerator*> emitters;
    scenery->GetComponentsInChildren(emitters);
    ASSERT_FALSE(emitters.empty());
    for (CloudGenerator* emitter : emitters) {
      const auto prewarmed = static_cast<std::size_t>(emitter->m_emissionRate * emitter->m_lifetime);
      EXPECT_GE(emitter->clouds.size() + 1, prewarmed) << emitter->GetGameObject().Name();
      EXPECT_GT(emitter->clouds.size(), 2u) << emitter->GetGameObject().Name();
      EXPECT_FLOAT_EQ(emitter->m_UVtileSize.x, 0.25f);
      EXPECT_FLOAT_EQ(emitter->m_UVtileSize.y, 0.5f);
      const Material* material = emitter->GetComponent<MeshRenderer>()->MaterialFor(0);
      ASSERT_NE(material, nullptr);
      EXPECT_NE(material->MainTexture(), nullptr) << "the atlas recipe made a picture";
    }

    Object::Destroy(scenery);
    m_engine->StepFrames(1, 0.02);
    EXPECT_EQ(Light::MainLight(), other) << "the sun is handed back with its world";
  }
}

// The shipped trees give every triangle corner its own vertex. Merged into a forest under the
// shipped tree material (faceted from the screen) they share vertices, and still draw the same
// faces: the same corners in the same order and palette cells, with normals on the outside of
// every face that uses them, so the shader turns each facet the right way.
TEST_F(SceneryWorldsTest, ShippedTreesMergeIntoSharedVerticesThatDrawTheSameFaces) {
  auto material = Resources::Load<Material>("Materials/Scenery/Trees");
  ASSERT_NE(material, nullptr);
  Vector4 flat;
  ASSERT_TRUE(material->ResolveValue(Shader::PropertyToID("_FlatShading"), flat) && flat.x > 0.5f)
      << "merged corners need the facets from the screen";
  for (const char* name : {"Broadleaf", "Jungle", "Olive", "Palm", "Pine", "Scrub"}) {
    SCOPED_TRACE(name);
    auto source = Resources::Load<Mesh>(std::string("Templates/Scenery/Trees/") + name + "Mesh");
    ASSERT_NE(source, nullptr);
    TreeMeshBuilder builder;
    builder.SetFacetsFromScreen(true);
    builder.DrawTints(*source);
    const Vector3 root(10, 20, 30);
    builder.Append(*source, Matrix4x4::TRS(root, Quaternion::Identity(), Vector3(25, 25, 25)), root);
    Mesh forest("forest");
    builder.Finish(forest);

    const auto& from = source->Triangles();
    const auto& to = forest.Triangles();
    ASSERT_EQ(to.size(), from.size());
    EXPECT_LE(forest.VertexCount() * 3, source->VertexCount() * 2) << "at most two vertices for three corners";
    for (std::size_t t = 0; t + 2 < to.size(); t += 3) {
      const Vector3 face = Vector3::Cross(forest.Vertices()[to[t + 1]] - forest.Vertices()[to[t]],
                                          forest.Vertices()[to[t + 2]] - forest.Vertices()[to[t]]);
      for (std::size_t k = 0; k < 3; ++k) {
        const Vector3 expected = root + source->Vertices()[from[t + k]] * 25.0f;
        ASSERT_LT(Vector3::Distance(forest.Vertices()[to[t + k]], expected), 1e-3f) << "triangle " << t / 3;
        ASSERT_TRUE(forest.Uv0()[to[t + k]].ExactlyEquals(source->Uv0()[from[t + k]])) << "triangle " << t / 3;
        ASSERT_GT(Vector3::Dot(forest.Normals()[to[t + k]], face), 0.0f) << "triangle " << t / 3;
      }
    }
    for (const Vector3& r : forest.Uv2()) ASSERT_TRUE(r.ExactlyEquals(root));
    ASSERT_EQ(forest.Colors32().size(), static_cast<std::size_t>(forest.VertexCount()));
  }
}

// Each corner of every tree draws its tint from the shared generator, in order; a merged
// vertex wears the tint of the first corner merged into it. Trees after the first take their
// own tints, and the generator ends where one draw per corner leaves it.
TEST_F(SceneryWorldsTest, ForestTintsAreTheFirstMergedCornersOwnAndEveryCornerDraws) {
  auto broadleaf = Resources::Load<Mesh>("Templates/Scenery/Trees/BroadleafMesh");
  auto pine = Resources::Load<Mesh>("Templates/Scenery/Trees/PineMesh");
  ASSERT_NE(broadleaf, nullptr);
  ASSERT_NE(pine, nullptr);
  const Mesh* trees[] = {broadleaf.get(), pine.get(), broadleaf.get()};

  // What each corner draws: one AddColorNoise of white per corner, tree after tree.
  Random::InitState(4242);
  std::vector<std::vector<Color32>> drawn;
  for (const Mesh* tree : trees) {
    std::vector<Color32>& tints = drawn.emplace_back();
    for (int i = 0; i < tree->VertexCount(); ++i)
      tints.push_back(Color32(Extensions::AddColorNoise(Color::White(), TreeCard::c_colorNoise)));
  }
  const float after = Random::Value();

  Random::InitState(4242);
  TreeMeshBuilder builder;
  builder.SetFacetsFromScreen(true);
  for (const Mesh* tree : trees) {
    builder.DrawTints(*tree);
    builder.Append(*tree, Matrix4x4::Identity(), Vector3::Zero());
  }
  EXPECT_EQ(Random::Value(), after) << "one draw per corner";
  Mesh forest("forest");
  builder.Finish(forest);
  EXPECT_TRUE(forest.HasPendingFill()) << "made before anything read it (headless, nothing does)";

  const auto& to = forest.Triangles();
  std::size_t index = 0, base = 0;
  for (std::size_t t = 0; t < std::size(trees); ++t) {
    SCOPED_TRACE(t);
    const auto& from = trees[t]->Triangles();
    // The first (lowest) corner that ends up in each vertex of this tree.
    std::vector<std::uint32_t> first(static_cast<std::size_t>(forest.VertexCount()), UINT32_MAX);
    for (std::size_t k = 0; k < from.size(); ++k) first[to[index + k]] = std::min(first[to[index + k]], from[k]);
    std::size_t vertices = 0;
    for (std::size_t v = base; v < first.size() && first[v] != UINT32_MAX; ++v, ++vertices)
      ASSERT_EQ(forest.Colors32()[v], drawn[t][first[v]]) << "vertex " << v;
    ASSERT_GT(vertices, 0u);
    index += from.size();
    base += vertices;
  }
  EXPECT_EQ(base, static_cast<std::size_t>(forest.VertexCount()));
}

// A forest's bounds and counts are known before its arrays are made (so islands' forests are
// made one at a time, at their uploads), and they are the ones the arrays give.
TEST_F(SceneryWorldsTest, AForestsBoundsAndCountsNeedNoArraysAndMatchThem) {
  auto broadleaf = Resources::Load<Mesh>("Templates/Scenery/Trees/BroadleafMesh");
  auto pine = Resources::Load<Mesh>("Templates/Scenery/Trees/PineMesh");
  ASSERT_NE(broadleaf, nullptr);
  ASSERT_NE(pine, nullptr);
  TreeMeshBuilder builder;
  int placed = 0;
  for (const Mesh* tree : {broadleaf.get(), pine.get(), broadleaf.get(), pine.get()}) {
    const Vector3 root(37.0f * static_cast<float>(placed) - 50.0f, 3.5f, -11.0f * static_cast<float>(placed));
    const Matrix4x4 placement =
        Matrix4x4::TRS(root, Quaternion::Euler(0.0f, 0.0f, 4.0f * static_cast<float>(placed) - 6.0f),
                       Vector3::One() * (18.0f + 3.0f * static_cast<float>(placed)));
    builder.DrawTints(*tree);
    builder.Append(*tree, placement, root);
    ++placed;
  }
  Mesh forest("forest");
  builder.Finish(forest);
  const Bounds promised = forest.GetBounds();
  const int vertices = forest.VertexCount();
  const std::size_t indices = forest.IndexCount(0);
  EXPECT_EQ(forest.SubMeshCount(), 1);
  EXPECT_TRUE(forest.HasPendingFill()) << "bounds and counts read without making the arrays";

  ASSERT_FALSE(forest.Vertices().empty());  // made now
  EXPECT_FALSE(forest.HasPendingFill());
  EXPECT_EQ(forest.VertexCount(), vertices);
  EXPECT_EQ(forest.IndexCount(0), indices);
  EXPECT_TRUE(forest.GetBounds().center.ExactlyEquals(promised.center));
  EXPECT_TRUE(forest.GetBounds().extents.ExactlyEquals(promised.extents));
}

}  // namespace
