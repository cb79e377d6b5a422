// Canvas draw lists as the renderer gets them: kept while nothing changes, remade from the first
// changed graphic on (and then the same as a list built from nothing), and not built at all for
// the null renderer of headless runs, which also gathers and culls no world renderers.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"

namespace {

using engine::Canvas;
using engine::Image;
using engine::RectTransform;
using engine::UiDrawList;
using engine::Vector2;

// Keeps a copy of every UI list it is asked to draw.
class ListBackend final : public engine::RenderBackend {
 public:
  explicit ListBackend(std::vector<UiDrawList>& lists) : m_lists(lists) {}
  const char* Name() const override { return "lists"; }
  void BeginFrame(int, int, const engine::FrameEnvironment&) override { m_lists.clear(); }
  void BeginView(const engine::RenderView&) override {}
  void Draw(const engine::DrawItem&) override {}
  void DrawDebug(std::span<const engine::DebugVertex>, std::span<const engine::DebugVertex>, bool) override {}
  void DrawUi(const UiDrawList& list) override { m_lists.push_back(list); }
  bool ReadPixels(int&, int&, std::vector<std::uint8_t>&) override { return false; }
  void Present() override {}
  void Shutdown() override {}

 private:
  std::vector<UiDrawList>& m_lists;
};

// Every vertex, index and command, so two lists compare in one line with a readable difference.
std::string Describe(const UiDrawList& list) {
  std::string s;
  for (const auto& v : list.vertices) {
    s += std::to_string(v.position.x) + "," + std::to_string(v.position.y) + " " + std::to_string(v.uv.x) + "," +
         std::to_string(v.uv.y) + " " + std::to_string(v.color.r) + "." + std::to_string(v.color.g) + "." +
         std::to_string(v.color.b) + "." + std::to_string(v.color.a) + "\n";
  }
  for (std::uint32_t i : list.indices) s += std::to_string(i) + " ";
  s += "\n";
  for (const auto& c : list.commands) {
    s += "cmd " + std::to_string(c.firstIndex) + "+" + std::to_string(c.indexCount) + " tex " +
         std::to_string(reinterpret_cast<std::uintptr_t>(c.texture)) + " mode " +
         std::to_string(static_cast<int>(c.mode)) + " clip " + std::to_string(c.clipped) + " " +
         std::to_string(c.clip.x) + "," + std::to_string(c.clip.y) + "," + std::to_string(c.clip.width) + "," +
         std::to_string(c.clip.height) + " shadow " + std::to_string(c.shadowOffset.x) + "\n";
  }
  return s;
}

class DrawListTest : public test::UiTest {
 protected:
  void Install(std::unique_ptr<engine::RenderBackend> backend) {
    engine::RenderOptions options;
    options.headless = backend == nullptr;
    engine::RenderSystem::Install(GetEngine(), options, std::move(backend));
  }

  // The list the renderer got last frame (one canvas).
  std::string Drawn() const {
    return m_lists.size() == 1 ? Describe(m_lists[0]) : "lists: " + std::to_string(m_lists.size());
  }

  Image* MakeImage(engine::Component& parent, const std::string& name, Vector2 position, Vector2 size = {60, 40}) {
    RectTransform* rect = MakeRect(parent, name, {0, 0}, {0, 0}, position, size, {0, 0});
    return rect->GetGameObject().AddComponent<Image>();
  }

  std::vector<UiDrawList> m_lists;
};

TEST_F(DrawListTest, AnUnchangedCanvasKeepsItsListAndAChangedOneMatchesAFreshBuild) {
  Install(std::make_unique<ListBackend>(m_lists));
  Canvas* canvas = MakeCanvas();
  // Plain images (their commands merge into one), a faded group, a mask and a label, so a
  // change can fall before, inside or after a merged command and a clip.
  std::vector<Image*> images;
  for (int i = 0; i < 4; ++i) images.push_back(MakeImage(*canvas, "Plain" + std::to_string(i), {10.0f + 70 * i, 10}));
  RectTransform* group = MakeRect(*canvas, "Group", {0, 0}, {0, 0}, {0, 100}, {400, 100}, {0, 0});
  auto* canvasGroup = group->GetGameObject().AddComponent<engine::CanvasGroup>();
  canvasGroup->SetAlpha(0.5f);
  for (int i = 0; i < 3; ++i) images.push_back(MakeImage(*group, "Faded" + std::to_string(i), {10.0f + 70 * i, 10}));
  RectTransform* masked = MakeRect(*canvas, "Masked", {0, 0}, {0, 0}, {0, 300}, {100, 100}, {0, 0});
  masked->GetGameObject().AddComponent<engine::RectMask2D>();
  for (int i = 0; i < 2; ++i) images.push_back(MakeImage(*masked, "Clipped" + std::to_string(i), {50.0f * i, 50}));
  engine::Text* label = MakeRect(*canvas, "Label", {0, 0}, {0, 0}, {500, 500}, {300, 60}, {0, 0})
                            ->GetGameObject()
                            .AddComponent<engine::Text>();
  label->SetText("Wave 1");
  label->SetFontSize(30);
  const int graphics = static_cast<int>(images.size()) + 1;

  Step(2);
  ASSERT_EQ(m_lists.size(), 1u);
  EXPECT_FALSE(m_lists[0].vertices.empty());
  const std::string first = Drawn();
  Step();
  EXPECT_EQ(canvas->ReusedGraphics(), graphics);
  EXPECT_EQ(canvas->BuiltGraphics(), 0);
  EXPECT_EQ(Drawn(), first);

  struct Change {
    const char* what;
    std::function<void()> apply;
    int built;  // graphics made again: the changed one and all after it (-1: not checked)
  };
  const Change changes[] = {
      {"recolour the last plain image", [&] { images[3]->SetColor(engine::Color(1, 0, 0, 1)); }, graphics - 3},
      {"move the first image's Transform",
       [&] {
         images[0]->GetTransform().SetLocalPosition({5, 5, 0});
       },
       graphics},
      {"fade the group", [&] { canvasGroup->SetAlpha(0.25f); }, graphics - 4},
      // The walk no longer meets it: the graphics after it are one place earlier than before.
      {"hide a faded image", [&] { images[5]->GetGameObject().SetActive(false); }, graphics - 6},
      {"show it again", [&] { images[5]->GetGameObject().SetActive(true); }, graphics - 5},
      {"resize the mask",
       [&] {
         masked->SetSizeDelta({60, 100});
       },
       3},
      {"scale the masked branch",
       [&] {
         masked->SetLocalScale({2, 2, 1});
       },
       3},
      {"new label text", [&] { label->SetText("Wave 12"); }, 1},
      {"put the first image last", [&] { images[0]->GetTransform().SetAsLastSibling(); }, graphics},
      {"destroy a plain image", [&] { engine::Object::Destroy(&images[2]->GetGameObject()); }, -1},
  };
  for (const Change& change : changes) {
    change.apply();
    Step();
    if (change.built >= 0) {
      EXPECT_EQ(canvas->BuiltGraphics(), change.built) << change.what;
    }
    // The frame after keeps all of it (a destroyed object is gone by then: not checked).
    Step();
    if (change.built >= 0) {
      EXPECT_EQ(canvas->BuiltGraphics(), 0) << change.what;
    }
    const std::string kept = Drawn();
    // The same frame built from nothing: a canvas shown again starts its list afresh.
    canvas->SetEnabled(false);
    canvas->SetEnabled(true);
    Step();
    EXPECT_EQ(canvas->ReusedGraphics(), 0) << change.what;
    EXPECT_EQ(kept, Drawn()) << change.what;
  }
}

TEST_F(DrawListTest, TheNullRendererGetsNoUiMeshesAndCullsNothingWhileRectanglesStayCurrent) {
  Install(nullptr);
  auto* camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
  auto mesh = std::make_shared<engine::Mesh>("Quad");
  const engine::Vector3 corners[4] = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
  mesh->SetVertices(corners);
  const std::uint32_t triangles[6] = {0, 1, 2, 0, 2, 3};
  mesh->SetTriangles(triangles);
  engine::GameObject* quad = engine::GameObject::Create("Quad");
  quad->GetTransform().SetPosition({0, 0, 10});
  quad->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
  auto* renderer = quad->AddComponent<engine::MeshRenderer>();
  renderer->SetSharedMaterial(std::make_shared<engine::Material>());
  ASSERT_TRUE(camera->IsVisible(renderer->WorldBounds()));

  Canvas* canvas = MakeCanvas();
  Image* image = MakeImage(*canvas, "Box", {100, 100}, {200, 100});
  auto* label = MakeRect(*canvas, "Label", {0, 0}, {0, 0}, {400, 400}, {300, 60}, {0, 0})
                    ->GetGameObject()
                    .AddComponent<engine::Text>();
  label->SetText("Nobody reads this");
  Step(3);
  EXPECT_EQ(image->MeshVersion(), 0u);
  EXPECT_EQ(label->MeshVersion(), 0u);
  EXPECT_EQ(engine::Renderer::Stats().cameras, 1);
  EXPECT_EQ(engine::Renderer::Stats().drawCalls, 0);
  EXPECT_EQ(engine::Renderer::Stats().culled, 0);
  EXPECT_EQ(engine::Renderer::Stats().uiLists, 0);
  EXPECT_FALSE(renderer->IsVisible());

  // Rectangles, hit tests and text fitting do not wait for a mesh.
  image->GetComponent<RectTransform>()->SetSizeDelta({300, 100});
  EXPECT_EQ(engine::EventSystem::RaycastTopmost({350, 150}), &image->GetGameObject());
  label->SetBestFit(true);
  label->SetBestFitSizes(10, 200);
  EXPECT_GT(label->FontSizeUsed(), 30.0f);
  // Whoever asks for the list gets it, current.
  const UiDrawList& list = canvas->DrawList();
  EXPECT_NE(image->MeshVersion(), 0u);
  ASSERT_GE(list.vertices.size(), 4u);
  EXPECT_FLOAT_EQ(list.vertices[3].position.x, 400.0f);  // the image's bottom-right corner
}

}  // namespace
