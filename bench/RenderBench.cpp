// Rendering costs: a 10,000-vertex mesh rebuilt every frame (as smoke trails and cloud banks
// are), and frames of 300 meshes, each with the null backend (what headless runs pay: the
// gathering, culling and sorting) and with real OpenGL (SDL's offscreen driver, Mesa llvmpipe,
// a hidden 1280x720 window, no vsync).
// Run: build/<type>/bench/bench_render (add --benchmark_repetitions=5 for spread). The GL cases
// report an error and stop when no GL context can be made.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFile.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"

namespace {

using namespace engine;

constexpr int c_Quads = 2500;  // 10,000 vertices, 5,000 triangles

// Refills its mesh every frame with a ribbon of quads that moves a little each time.
class Ribbon : public Component {
 public:
  void Awake() override {
    m_vertices.resize(c_Quads * 4);
    m_colors.resize(c_Quads * 4);
    m_uvs.resize(c_Quads * 4);
    m_indices.resize(c_Quads * 6);
    m_mesh = GetComponent<MeshFilter>()->GetMesh();
    m_mesh->MarkDynamic();
  }
  void LateUpdate() override { Rebuild(Time::TimeSinceStart()); }
  void Rebuild(float t) {
    for (int q = 0; q < c_Quads; ++q) {
      const float x = static_cast<float>(q % 50) - 25.0f, y = static_cast<float>(q / 50) * 0.5f - 12.0f;
      const float z = 20.0f + std::sin(t + static_cast<float>(q) * 0.01f);
      Vector3* v = &m_vertices[static_cast<std::size_t>(q) * 4];
      v[0] = Vector3(x, y, z);
      v[1] = Vector3(x, y + 0.4f, z);
      v[2] = Vector3(x + 0.8f, y + 0.4f, z);
      v[3] = Vector3(x + 0.8f, y, z);
      for (int k = 0; k < 4; ++k) {
        m_colors[static_cast<std::size_t>(q * 4 + k)] = Color32(200, 200, 210, static_cast<std::uint8_t>(q % 256));
        m_uvs[static_cast<std::size_t>(q * 4 + k)] = Vector2(static_cast<float>(k & 1), static_cast<float>(k >> 1));
      }
      const auto b = static_cast<std::uint32_t>(q * 4);
      std::uint32_t* i = &m_indices[static_cast<std::size_t>(q) * 6];
      i[0] = b;
      i[1] = b + 1;
      i[2] = b + 2;
      i[3] = b;
      i[4] = b + 2;
      i[5] = b + 3;
    }
    m_mesh->Clear();
    m_mesh->SetVertices(m_vertices);
    m_mesh->SetColors32(m_colors);
    m_mesh->SetUVs(0, m_uvs);
    m_mesh->SetTriangles(m_indices);
  }

 private:
  Mesh* m_mesh = nullptr;
  std::vector<Vector3> m_vertices;
  std::vector<Color32> m_colors;
  std::vector<Vector2> m_uvs;
  std::vector<std::uint32_t> m_indices;
};

// An engine on a manual clock with the render system: null (0) or OpenGL offscreen (1).
std::unique_ptr<Engine> MakeEngine(benchmark::State& state, bool gl) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  Log::SetConsoleLevel(LogType::Warning);
  EngineOptions options;
  options.headless = !gl;
  auto engine = std::make_unique<Engine>(options, std::make_unique<ManualClock>());
  RenderOptions render;
  render.headless = !gl;
  render.hiddenWindow = true;
  render.vsync = false;
  Screen::SetSize(1280, 720);
  if (!RenderSystem::Install(*engine, render)) {
    state.SkipWithError("no OpenGL context");
    return nullptr;
  }
  GameObject* camera = GameObject::Create("Main Camera");
  camera->SetTag("MainCamera");
  camera->AddComponent<Camera>()->SetFarClipPlane(500.0f);
  return engine;
}

void BM_RebuildDynamicMesh(benchmark::State& state) {
  auto engine = MakeEngine(state, state.range(0) != 0);
  if (!engine) return;
  GameObject* object = GameObject::Create("Ribbon");
  object->AddComponent<MeshFilter>();
  object->AddComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>("Transparent/VertexColor"));
  object->AddComponent<Ribbon>();
  engine->StepFrame(1.0 / 60.0);
  for (auto _ : state) engine->StepFrame(1.0 / 60.0);
  state.counters["vertices"] = c_Quads * 4;
}
BENCHMARK(BM_RebuildDynamicMesh)->ArgName("gl")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Draw300Meshes(benchmark::State& state) {
  auto engine = MakeEngine(state, state.range(0) != 0);
  if (!engine) return;
  std::shared_ptr<Mesh> cube = MeshFile::Builtin("Cube");
  // A few materials, as a scene has: the draws are grouped by material.
  std::vector<std::shared_ptr<Material>> materials;
  for (int m = 0; m < 6; ++m) {
    auto material = std::make_shared<Material>(m % 3 == 2 ? "Unlit/Transparent" : "VertexLit");
    material->SetMainColor(Color::HSVToRGB(static_cast<float>(m) / 6.0f, 0.6f, 0.9f));
    materials.push_back(material);
  }
  for (int i = 0; i < 300; ++i) {
    GameObject* object = GameObject::Create("Box");
    object->GetTransform().SetPosition(Vector3(static_cast<float>(i % 20) * 2.0f - 19.0f,
                                               static_cast<float>(i / 20) * 1.5f - 11.0f,
                                               40.0f + static_cast<float>(i % 7)));
    object->GetTransform().SetEulerAngles(
        Vector3(static_cast<float>(i * 7 % 360), static_cast<float>(i * 13 % 360), 0));
    object->AddComponent<MeshFilter>()->SetSharedMesh(cube);
    object->AddComponent<MeshRenderer>()->SetSharedMaterial(materials[static_cast<std::size_t>(i) % materials.size()]);
  }
  engine->StepFrame(1.0 / 60.0);
  for (auto _ : state) engine->StepFrame(1.0 / 60.0);
  state.counters["draws"] = Renderer::Stats().drawCalls;
}
BENCHMARK(BM_Draw300Meshes)->ArgName("gl")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
