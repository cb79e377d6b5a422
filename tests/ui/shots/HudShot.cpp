// ui_hud_shot: renders the in-combat overlay over a world from the gunner's view — score, wave,
// shields, the heat bar, a critical hit, the centre message, the fire buttons of touch mode and
// off-screen markers near and far — and writes it as a PNG, for looking at the overlay after
// changing it. It needs a GL context (SDL's offscreen driver works without any X server):
//
//   SDL_VIDEODRIVER=offscreen build/<dir>/tests/ui/shots/ui_hud_shot [out.png] [World01]
//
// The picture defaults to /tmp/hud/hud.png. Exit code 1 when no GL context can be made.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "foundation/GameTypes.h"
#include "combat/Scorecard.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonValue.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiSystem.h"
#include "foundation/GameSettings.h"
#include "foundation/GameState.h"
#include "foundation/World.h"
#include "support/OffscreenGl.h"
#include "ui/HUD.h"
#include "ui/HUDMessage.h"
#include "ui/HealthBar.h"
#include "ui/OffScreenMarker.h"

using namespace engine;

int main(int argc, char** argv) {
  std::string out = "/tmp/hud/hud.png";
  std::string worldName = "World01";
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("World", 0) == 0) {
      worldName = arg;
    } else {
      out = arg;
    }
  }
  std::filesystem::create_directories(std::filesystem::path(out).parent_path());
  const std::string dataDir = (std::filesystem::temp_directory_path() / "brackwing-hud-shot").string();
  std::filesystem::create_directories(dataDir);

  Engine engine(test::OffscreenEngineOptions(BRACKWING_GAME_ASSETS, dataDir), std::make_unique<ManualClock>());
  // Before rendering, so the overlay's lists built in a frame are drawn in that frame.
  UiSystem::Install(engine);
  if (!RenderSystem::Install(engine, test::OffscreenRenderOptions(1280, 720))) {
    std::fprintf(stderr, "ui_hud_shot: no OpenGL context can be made here\n");
    return 1;
  }
  InstallPhysics(engine);
  RegisterGameTypes();
  GameState::Instance();
  engine.StepFrames(2, 0.02);

  Random::InitState(1944);
  GameObject* cameraObject = GameObject::Create("PlaneCamera");
  cameraObject->SetTag("MainCamera");
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->SetFieldOfView(45.0f);
  camera->SetFarClipPlane(12000.0f);
  camera->SetClearFlags(Camera::e_ClearFlags::Skybox);
  if (auto world = Resources::Load<Template>("Worlds/" + worldName)) {
    world->Instantiate();
    World::LoadSky();
  }
  // The level's overlay objects: the HUD canvas, and the marker template where the markers find it.
  auto level = JsonValue::Parse(R"({ "objects": [
    { "name": "PrefabManager",
      "components": [ { "type": "PrefabManager", "m_prefabs": ["Templates/HUD/OffScreenMarker", null, null, null] } ] },
    { "template": "Templates/HUD/Canvas_HUD_Screen", "name": "Canvas_HUD_Screen" } ] })");
  if (level) SceneLoader::BuildScene(*SceneManager::Current().CreateScene("HudShot"), *level, "HudShot");
  GameObject* markers = GameObject::Create("Markers");
  engine.StepFrames(4, 0.02);

  GameSettings::Instance()->m_inputMode = e_inputMode::Touch;
  GameSettings::Instance()->m_fireButtons = HUD::e_FireButtons::Both;
  GameSettings::Instance()->m_powerupButtonPos = HUD::e_PowerupButtonPosition::Bottom;
  HUD::Init();
  HUD::Show();
  Scorecard::TotalScore(12450);
  HUD::SetWave(7);
  HUD::ShowWave();
  HealthBar::Set(3);
  HUD::SetHeatBar(0.65f, false);
  // One near threat off the left edge, one far off the top right, one halfway below.
  struct Threat {
    Vector3 position;
  } threats[] = {{{-9000, 300, 1050}}, {{14000, 9000, 5600}}, {{1500, -9000, 3200}}};
  for (const Threat& t : threats) {
    GameObject* plane = GameObject::Create("Threat", &markers->GetTransform());
    plane->GetTransform().SetPosition(t.position);
    OffScreenMarker::Add(plane->GetTransform());
  }
  engine.StepFrames(40, 0.02);  // the wave label fades in; the markers settle
  HUDMessage::Show("WAVE 7", 4.0f);
  HUD::ShowHit(true);
  engine.StepFrames(3, 0.02);
  Renderer::CaptureScreenshot(out);
  engine.StepFrame(0.02);
  std::printf("hud: %s\n", out.c_str());
  return 0;
}
