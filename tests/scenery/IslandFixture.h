// A headless engine with physics over a small folder of its own: one spike-shaped tree
// template (a fixed number of vertices, its tip first, so a forest's vertex count says how many
// trees it holds and where each one points), its material and a terrain material, and the
// IslandData that names them.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderSystem.h"
#include "scenery/IslandData.h"
#include "foundation/GameTypes.h"
#include "support/TempFolder.h"

namespace test {

class IslandTest : public ::testing::Test {
 protected:
  // Enough that a forest of a thousand spikes passes 65536 vertices.
  static constexpr int c_TreeVertices = 72;

  // A cone: the tip at (0, 1, 0), then a ring of base vertices, a fan of sides between them.
  static std::string SpikeMesh() {
    std::string vertices = "[0, 1, 0]", uv = "[0.5, 0.9]", triangles;
    const int ring = c_TreeVertices - 1;
    for (int k = 0; k < ring; ++k) {
      const float a = 6.2831853f * static_cast<float>(k) / static_cast<float>(ring);
      vertices += ", [" + std::to_string(0.2f * std::cos(a)) + ", 0, " + std::to_string(0.2f * std::sin(a)) + "]";
      uv += ", [0.5, 0.1]";
      if (!triangles.empty()) triangles += ", ";
      triangles += "0, " + std::to_string(1 + (k + 1) % ring) + ", " + std::to_string(1 + k);
    }
    return R"({ "vertices": [)" + vertices + R"(], "uv": [)" + uv + R"(], "triangles": [)" + triangles + "] }";
  }

  IslandTest() {
    Write("Trees/SpikeMesh.json", SpikeMesh());
    Write("Trees/Leaves.json", R"({ "shader": "VertexLit" })");
    Write("Trees/Spike.json", R"({ "root": { "name": "Spike", "components": [
        { "type": "MeshFilter", "mesh": "Trees/SpikeMesh" },
        { "type": "MeshRenderer", "materials": ["Trees/Leaves"] },
        { "type": "TreeCard", "sizeRange": [20, 40], "altitudeRange": [0, 1000] } ] } })");
    Write("Land.json", R"({ "shader": "VertexLit", "properties": { "_Color": "#6b8f4a" } })");

    engine::EngineOptions options;
    options.headless = true;
    options.assetsDir = m_assets.Path();
    options.dataDir = m_data.Path();
    m_engine = std::make_unique<engine::Engine>(options, std::make_unique<engine::ManualClock>());
    engine::RenderSystem::Install(*m_engine, engine::RenderOptions{});
    engine::InstallPhysics(*m_engine);
    RegisterGameTypes();
    engine::Random::InitState(1944);
  }
  ~IslandTest() override { m_engine.reset(); }

  // The world's IslandData with the spike tree, or with the trees given.
  IslandData* MakeData(std::vector<std::string> trees = {"Trees/Spike"}) {
    engine::GameObject* object = engine::GameObject::Create("IslandData");
    auto* data = object->AddComponent<IslandData>();
    for (const std::string& tree : trees) data->m_treePrefabs.emplace_back(tree);
    data->m_islandMaterial.SetPath("Land");
    return data;
  }

  void Step(int frames = 1, double dt = 0.02) { m_engine->StepFrames(frames, dt); }

  void Write(const std::string& relative, const std::string& text) {
    const std::string path = m_assets / relative;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << text;
  }

  TempFolder m_assets;
  TempFolder m_data;
  std::unique_ptr<engine::Engine> m_engine;
};

}  // namespace test
