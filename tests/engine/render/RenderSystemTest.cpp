/*
 * Checks what the render system asks of its backend, and in what order, without drawing a pixel.
 * The fixture installs a backend that turns calls into short strings in a log the fixture owns; a
 * test builds a scene, steps one frame and compares the strings with the expected list. Most
 * expectations are whole lists, so an extra, missing or reordered call fails the test. Other
 * checks read the counters in Renderer::Stats(), the list of enabled renderers and the choice of
 * main light.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/core/Layers.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/SceneEnvironment.h"

using namespace engine;

namespace {

// Writes down what the render system asks for, in order.
class RecordingBackend final : public RenderBackend {
 public:
  struct Log {
    std::vector<std::string> calls;  // "view <camera depth>", "draw <object>", "debug <n>", "ui <order>"
  };
  // Keeps a reference, so the log must outlive any call that writes to it. The render system takes
  // ownership of the backend, which is why the strings live outside it, where the test can still
  // read them.
  explicit RecordingBackend(Log& log) : m_log(log) {}
  const char* Name() const override { return "recording"; }
  void BeginFrame(int, int, const FrameEnvironment& env) override {
    m_log.calls.push_back(env.hasLight ? "frame lit" : "frame");
  }
  void BeginView(const RenderView& view) override {
    // The entry carries the viewport in pixels, so a camera covering half the screen each way
    // reads "view 640x360" on a 1280x720 screen.
    m_log.calls.push_back("view " + std::to_string(view.viewportWidth) + "x" + std::to_string(view.viewportHeight));
  }
  // The mesh's name is logged, not the object's, which is what lets a test see one mesh drawn in
  // place of another.
  void Draw(const DrawItem& item) override { m_log.calls.push_back("draw " + item.mesh->Name()); }
  // The numbers are vertex counts: a single line logs "debug 2 0". Shapes drawn without the depth
  // test are marked "overlay", so the two kinds can be told apart.
  void DrawDebug(std::span<const DebugVertex> lines, std::span<const DebugVertex> triangles, bool depthTest) override {
    m_log.calls.push_back("debug " + std::to_string(lines.size()) + " " + std::to_string(triangles.size()) +
                          (depthTest ? "" : " overlay"));
  }
  void DrawUi(const UiDrawList& list) override { m_log.calls.push_back("ui " + std::to_string(list.sortingOrder)); }
  bool ReadPixels(int&, int&, std::vector<std::uint8_t>&) override { return false; }
  void Present() override {}
  // Leaves the log alone. The fixture's m_log is destroyed before its HeadlessEngineTest base, so
  // a write during teardown run by that base would reach a dead object.
  void Shutdown() override {}

 private:
  Log& m_log;
};

class RenderSystemTest : public test::HeadlessEngineTest {
 protected:
  RenderSystemTest() {
    Screen::SetSize(1280, 720);
    RenderSystem::Install(GetEngine(), RenderOptions{}, std::make_unique<RecordingBackend>(m_log));
  }

  // The calls of the next frame only.
  std::vector<std::string> Frame() {
    // Cleared before the step, so entries left by an earlier step, such as a bare Step() in a
    // test, don't show up in the result.
    m_log.calls.clear();
    Step();
    return m_log.calls;
  }

  // Builds a new quad on each call, because the name is set on the mesh and a shared one would
  // give all its objects the same "draw" entry. The object gets the same name, so GameObject::Find
  // works with it too.
  static MeshRenderer* Named(const std::string& name, const std::shared_ptr<Material>& material, const Vector3& at) {
    auto mesh = test::RenderTest::Quad(1, 1);
    mesh->SetName(name);
    return test::RenderTest::MakeMeshObject(name, mesh, material, at);
  }

  RecordingBackend::Log m_log;
};

TEST_F(RenderSystemTest, OpaqueFirstThenTransparentFarToNearThenDebugShapes) {
  // The wall at 80 comes first despite being farthest, since opaque draws precede transparent
  // ones. The panes at 50 and 5 follow far to near. The pane at 70 would lead them by distance,
  // but its sorting order of 1 puts it last. The box has 12 edges of 2 vertices, hence "debug 24
  // 0".
  test::RenderTest::MakeCamera(Vector3::Zero());
  auto opaque = std::make_shared<Material>("VertexLit");
  auto glass = std::make_shared<Material>("Unlit/Transparent");
  Named("near glass", glass, {0, 0, 5});
  Named("far glass", glass, {0, 0, 50});
  Named("wall", opaque, {0, 0, 80});
  MeshRenderer* onTop = Named("glass on top", glass, {0, 0, 70});
  onTop->SetSortingOrder(1);
  DebugDraw::WireBox(Vector3(0, 0, 10), Vector3::One());
  DebugDraw::Line(Vector3::Zero(), Vector3::One(), Color::Red(), 0.0f, /*depthTest=*/false);
  EXPECT_EQ(Frame(),
            (std::vector<std::string>{"frame", "view 1280x720", "draw wall", "draw far glass", "draw near glass",
                                      "draw glass on top", "debug 24 0", "debug 2 0 overlay"}));
  // Shapes without a duration last one frame.
  EXPECT_EQ(Frame(), (std::vector<std::string>{"frame", "view 1280x720", "draw wall", "draw far glass",
                                               "draw near glass", "draw glass on top"}));
  EXPECT_EQ(Renderer::Stats().drawCalls, 4);
  // Four quads of two triangles each; the debug shapes are gone by this second frame.
  EXPECT_EQ(Renderer::Stats().triangles, 8u);
}

// A renderer draws its mesh's distant stand-in where the mesh's box would span fewer pixels than
// the stand-in asks for, and a trimmed drawn mesh in place of the filter's at any distance.
TEST_F(RenderSystemTest, DistantStandInsAndDrawnMeshesReplaceTheFiltersMeshInTheDrawsOnly) {
  Camera* camera = test::RenderTest::MakeCamera(Vector3::Zero());
  camera->SetFieldOfView(60.0f);
  auto opaque = std::make_shared<Material>("VertexLit");
  // A unit quad's box is 1.41 across: 623.5 pixels per unit at one unit away (720 / 2 / tan 30°),
  // so 20 pixels across lie at about 44 units.
  MeshRenderer* plane = Named("plane", opaque, {0, 0, 10});
  auto mesh = std::const_pointer_cast<Mesh>(plane->GetComponent<MeshFilter>()->SharedMesh());
  std::shared_ptr<Mesh> far = mesh->ClusteredCopy(4);
  far->SetName("plane far");
  mesh->SetDistantStandIn(far, 20.0f);
  EXPECT_EQ(far->Triangles().size(), mesh->Triangles().size()) << "a quad has nothing to merge";
  MeshRenderer* island = Named("island", opaque, {3, 0, 10});
  auto trimmed = test::RenderTest::Quad(0.5f, 0.5f);
  trimmed->SetName("island trimmed");
  island->SetDrawnMesh(trimmed);

  struct Case {
    float z;
    const char* planeDraws;
  };
  // The distances bracket the switch: at 40 the box spans 1.41 * 623.5 / 40, about 22 pixels,
  // above the 20 asked for, and at 48 about 18, below it. The count compares whole strings, so
  // "draw plane far" is not taken for "draw plane".
  for (const Case& c : {Case{10, "draw plane"}, Case{40, "draw plane"}, Case{48, "draw plane far"},
                        Case{400, "draw plane far"}}) {
    plane->GetTransform().SetPosition(Vector3(0, 0, c.z));
    const std::vector<std::string> calls = Frame();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), c.planeDraws), 1) << "at " << c.z;
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "draw island trimmed"), 1) << "at " << c.z;
  }
  EXPECT_EQ(plane->WorldBounds().Size().x, 1.0f) << "bounds stay the filter mesh's";
}

TEST_F(RenderSystemTest, DisablingRenderersKeepsTheOthersAndTheirEnableOrderOnTies) {
  // Equal keys (one opaque material; one transparent material at one distance) draw in the
  // order their renderers were enabled, whatever order the list holds them in after removals.
  test::RenderTest::MakeCamera(Vector3::Zero());
  auto opaque = std::make_shared<Material>("VertexLit");
  auto glass = std::make_shared<Material>("Unlit/Transparent");
  std::vector<MeshRenderer*> walls, panes;
  for (const char* name : {"a", "b", "c", "d", "e"}) {
    walls.push_back(Named(std::string("wall ") + name, opaque, {0, 0, 20}));
    panes.push_back(Named(std::string("pane ") + name, glass, {0, 0, 20}));
  }
  // Steps a frame on each call and keeps only the draws, cutting off the five characters of "draw
  // ".
  auto draws = [&] {
    std::vector<std::string> out;
    for (const std::string& call : Frame()) {
      if (call.rfind("draw ", 0) == 0) out.push_back(call.substr(5));
    }
    return out;
  };
  walls[0]->SetEnabled(false);  // the first, a middle one and the last leave
  walls[2]->GetGameObject().SetActive(false);
  panes[4]->SetEnabled(false);
  EXPECT_EQ(draws(), (std::vector<std::string>{"wall b", "wall d", "wall e", "pane a", "pane b", "pane c", "pane d"}));
  // Ten were made and three left, whether by disabling the renderer or by deactivating its object.
  EXPECT_EQ(Renderer::AllEnabled().size(), 7u);
  // Back on, they count as enabled last; a renderer destroyed leaves no gap behind.
  walls[0]->SetEnabled(true);
  walls[2]->GetGameObject().SetActive(true);
  Object::Destroy(&panes[1]->GetGameObject());
  // Lets the requested destruction take effect before the list is examined; panes[1] is not used
  // after this. Seven plus the two walls back on, less "pane b", gives the eight expected below.
  Step();
  EXPECT_EQ(draws(),
            (std::vector<std::string>{"wall b", "wall d", "wall e", "wall a", "wall c", "pane a", "pane c", "pane d"}));
  for (std::size_t i = 0; i < Renderer::AllEnabled().size(); ++i) ASSERT_NE(Renderer::AllEnabled()[i], nullptr);
  EXPECT_EQ(Renderer::AllEnabled().size(), 8u);
}

TEST_F(RenderSystemTest, EachCameraDrawsItsLayersInViewInDepthOrder) {
  Layers::Define(8, "Gunport");
  Camera* world = test::RenderTest::MakeCamera(Vector3::Zero(), {}, "World");
  Camera* gunport = test::RenderTest::MakeCamera(Vector3::Zero(), {}, "Gunport");
  gunport->SetDepth(1);
  gunport->SetCullingMask(Layers::GetMask({"Gunport"}));
  gunport->SetClearFlags(Camera::e_ClearFlags::Depth);
  gunport->SetRect(Rect(0, 0, 0.5f, 0.5f));
  // Takes only the gunport layer out of the full mask, so "guns" is drawn by the second camera
  // alone.
  world->SetCullingMask(LayerMask{LayerMask::All().value & ~Layers::GetMask({"Gunport"}).value});
  auto material = std::make_shared<Material>();
  Named("island", material, {0, 0, 30});
  Named("behind", material, {0, 0, -30});
  Named("guns", material, {0, 0, 2})->GetGameObject().SetLayer(8);
  EXPECT_EQ(Frame(), (std::vector<std::string>{"frame", "view 1280x720", "draw island", "view 640x360", "draw guns"}));
  EXPECT_EQ(Renderer::Stats().cameras, 2);
  EXPECT_EQ(Renderer::Stats().culled, 4);  // "behind" twice, "guns" and "island" once each
  // One camera that draws it is enough: "island" counts as visible although the gunport camera
  // culls it.
  EXPECT_TRUE(GameObject::Find("island")->GetComponent<MeshRenderer>()->IsVisible());
  EXPECT_FALSE(GameObject::Find("behind")->GetComponent<MeshRenderer>()->IsVisible());
}

TEST_F(RenderSystemTest, UiListsDrawAfterTheWorldInSortingOrderForOneFrame) {
  test::RenderTest::MakeCamera(Vector3::Zero());
  UiDrawList hud, menu;
  hud.sortingOrder = 10;
  menu.sortingOrder = -5;
  // The smallest list that has something to draw: one triangle, with a command covering its three
  // indices. One command per list makes the two uiCommands counted below.
  for (UiDrawList* list : {&hud, &menu}) {
    list->vertices.resize(3);
    list->indices = {0, 1, 2};
    UiDrawCommand command;
    command.indexCount = 3;
    list->commands.push_back(command);
  }
  // Submitted during the frame (as a canvas does in LateUpdate).
  class Submitter : public Component {
   public:
    void LateUpdate() override {
      for (const UiDrawList* list : lists) Renderer::SubmitUi(*list);
    }
    // Borrowed pointers to lists on the test's stack, which must stay alive while a frame can
    // still submit them.
    std::vector<const UiDrawList*> lists;
  };
  auto* submitter = GameObject::Create("Canvas")->AddComponent<Submitter>();
  // Submitted with the higher order first, so the expected "ui -5" before "ui 10" can only come
  // from sorting.
  submitter->lists = {&hud, &menu};
  EXPECT_EQ(Frame(), (std::vector<std::string>{"frame", "view 1280x720", "ui -5", "ui 10"}));
  EXPECT_EQ(Renderer::Stats().uiCommands, 2);
  submitter->lists.clear();
  EXPECT_EQ(Frame(), (std::vector<std::string>{"frame", "view 1280x720"}));
}

TEST_F(RenderSystemTest, WithoutACameraTheScreenIsStillClearedAndDebugShapesCanLast) {
  DebugDraw::WireSphere(Vector3::Zero(), 1.0f, Color::Green(), /*durationSeconds=*/0.05f);
  // The sphere is not drawn without a camera, yet its time runs: after three frames 0.06 s have
  // passed, more than its 0.05 s, so only the second frame shows it.
  EXPECT_EQ(Frame(), (std::vector<std::string>{"frame", "view 1280x720"}));
  test::RenderTest::MakeCamera(Vector3(0, 0, -10));
  // Three circles of 32 segments; kept while 0.05 s of real time pass (frames of 0.02 s).
  EXPECT_EQ(Frame(), (std::vector<std::string>{"frame", "view 1280x720", "debug 192 0"}));
  EXPECT_EQ(Frame(), (std::vector<std::string>{"frame", "view 1280x720"}));
  DebugDraw::SetEnabled(false);
  DebugDraw::Line(Vector3::Zero(), Vector3::One());
  EXPECT_EQ(Frame(), (std::vector<std::string>{"frame", "view 1280x720"}));
}

TEST_F(RenderSystemTest, TheSunIsTheBrightestDirectionalLightUnlessOneIsChosen) {
  auto light = [](const char* name, float intensity, Light::e_Type type) {
    auto* l = GameObject::Create(name)->AddComponent<Light>();
    l->SetIntensity(intensity);
    l->SetType(type);
    return l;
  };
  EXPECT_EQ(Light::MainLight(), nullptr);
  Light* dim = light("Dim", 0.5f, Light::e_Type::Directional);
  Light* sun = light("Sun", 1.2f, Light::e_Type::Directional);
  // The highest intensity of the three, but a point light, so it must not be picked as the sun.
  light("Lamp", 5.0f, Light::e_Type::Point);
  EXPECT_EQ(Light::MainLight(), sun);
  RenderSettings::SetSun(dim);
  EXPECT_EQ(Light::MainLight(), dim);
  // Removing the chosen light makes the choice fall back to the brightest directional one at once,
  // with no step in between.
  Object::DestroyImmediate(&dim->GetGameObject());
  EXPECT_EQ(Light::MainLight(), sun);
  EXPECT_EQ(Frame().front(), "frame lit");
}

TEST_F(RenderSystemTest, ComponentsAndTheirResourcesComeFromDataFiles) {
  auto prop = Resources::Load<Template>("Render/LitQuad");
  ASSERT_NE(prop, nullptr);
  GameObject* object = prop->Instantiate();
  ASSERT_NE(object, nullptr);
  auto* camera = object->GetComponentInChildren<Camera>();
  // Pointers are asserted rather than expected, since the lines after them dereference them and a
  // null would crash the whole run.
  ASSERT_NE(camera, nullptr);
  EXPECT_FLOAT_EQ(camera->FieldOfView(), 40.0f);
  EXPECT_EQ(camera->ClearFlags(), Camera::e_ClearFlags::SolidColor);
  auto* renderer = object->GetComponentInChildren<MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  ASSERT_NE(renderer->SharedMaterial(), nullptr);
  EXPECT_EQ(renderer->SharedMaterial()->ShaderName(), "Transparent/VertexColor");
  auto* filter = renderer->GetComponent<MeshFilter>();
  ASSERT_NE(filter->SharedMesh(), nullptr);
  EXPECT_EQ(filter->SharedMesh()->VertexCount(), 24);  // the built-in cube
  // Fog and skybox are global settings rather than parts of the object; the test sets neither
  // itself, so the values must come from the loaded data.
  EXPECT_TRUE(RenderSettings::Fog());
  EXPECT_FLOAT_EQ(RenderSettings::FogStartDistance(), 100.0f);
  ASSERT_NE(RenderSettings::Skybox(), nullptr);
  EXPECT_EQ(RenderSettings::Skybox()->ShaderName(), "Skybox/Gradient");
  EXPECT_EQ(Frame(), (std::vector<std::string>{"frame lit", "view 1280x720", "draw Cube"}));
}

}  // namespace
