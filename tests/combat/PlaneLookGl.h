// Aircraft drawn with real OpenGL (SDL's offscreen driver) for pictures a person looks at: the
// game's assets and types, physics, silent sound, and a camera at the origin over a plain sky
// with the even light the pictures are judged in (no fog, a grey-blue ambient and a sun high
// behind the camera's left), so that a plane's own paint is what shows.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "foundation/GameTypes.h"
#include "support/OffscreenGl.h"

namespace test {

// The plain sky behind the planes.
inline constexpr engine::Color32 c_PlaneSky{150, 186, 214};

class PlaneLookGlTest : public ::testing::Test {
 protected:
  PlaneLookGlTest(int width, int height) : m_width(width), m_height(height) {}

  // Skipped where no OpenGL 3.3 context can be made.
  void SetUp() override {
    m_engine = MakeOffscreenEngine(std::string(BRACKWING_TEST_ASSETS) + "/../../assets", ::testing::TempDir());
    if (!engine::RenderSystem::Install(*m_engine, OffscreenRenderOptions(m_width, m_height))) {
      m_engine.reset();
      GTEST_SKIP() << "no OpenGL 3.3 context can be made here";
    }
    engine::InstallPhysics(*m_engine);
    engine::AudioOptions audio;
    audio.output = engine::AudioOptions::e_Output::Silent;
    m_engine->AddSystem(std::make_unique<engine::AudioSystem>(audio));
    RegisterGameTypes();
  }
  void TearDown() override { m_engine.reset(); }

  void Step(int frames = 1) { m_engine->StepFrames(frames, 0.02); }

  // The frame drawn now, saved to `path` (its folder made) and read back.
  Picture Shoot(const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    engine::Renderer::CaptureScreenshot(path);
    Step();
    Picture picture;
    EXPECT_TRUE(picture.Read(path)) << path;
    return picture;
  }

  // The main camera at the origin looking along +z over the sky, and the light.
  engine::Camera* SkyCameraAndSun(float fieldOfView) {
    engine::Camera* camera = engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
    camera->GetGameObject().SetTag("MainCamera");
    camera->SetClearFlags(engine::Camera::e_ClearFlags::SolidColor);
    camera->SetBackgroundColor(engine::Color(c_PlaneSky.r / 255.0f, c_PlaneSky.g / 255.0f, c_PlaneSky.b / 255.0f));
    camera->SetFieldOfView(fieldOfView);
    camera->SetFarClipPlane(10000.0f);
    engine::RenderSettings::SetFog(false);
    engine::RenderSettings::SetAmbientSkyColor(engine::Color(0.62f, 0.66f, 0.72f));
    engine::RenderSettings::SetAmbientEquatorColor(engine::Color(0.5f, 0.52f, 0.55f));
    engine::RenderSettings::SetAmbientGroundColor(engine::Color(0.56f, 0.58f, 0.6f));
    engine::Light* sun = engine::GameObject::Create("Sun")->AddComponent<engine::Light>();
    sun->GetTransform().SetEulerAngles(engine::Vector3(40, 20, 0));
    sun->SetIntensity(1.0f);
    return camera;
  }

  std::unique_ptr<engine::Engine> m_engine;

 private:
  int m_width, m_height;
};

}  // namespace test
