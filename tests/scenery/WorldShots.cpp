// scenery_world_shots: renders each world from the gunner's view (the camera at the origin,
// looking along +z, 300 m above the sea) with the world's own sky, ambient light and fog, and
// writes one PNG per world and a contact sheet of all of them. For looking at the scenery after
// changing it; it needs a GL context (SDL's offscreen driver works without any X server):
//
//   SDL_VIDEODRIVER=offscreen build/<dir>/tests/scenery/scenery_world_shots [out-dir] [World01 ...]
//
// Output: <out-dir>/<World>.png (1280 × 720) and <out-dir>/contact.png; out-dir defaults to
// /tmp/worlds. --quality low|medium|high renders at that engine quality level (high by default),
// with the worlds' quality switches applied as world loading applies them. --size WxH renders at
// that size instead. With --textures it also writes every scenery
// picture made from a recipe (assets/Textures/Scenery/*.recipe.json) to <out-dir>/textures/<name>.png. The world
// resource "Worlds/<name>" is used when it exists, else the scenery template alone under a neutral sky. Exit code 1
// when no GL context can be made.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFile.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "foundation/GameTypes.h"
#include "foundation/QualitySwitch.h"
#include "foundation/World.h"
#include "support/OffscreenGl.h"

using namespace engine;

namespace {

// 1280 × 720 unless --size says otherwise.
int s_width = 1280;
int s_height = 720;
constexpr int c_Thumb = 3;  // the contact sheet shows each shot at a third of its size

struct Shot {
  std::string name;
  std::string path;
};

bool MakeContactSheet(const std::vector<Shot>& shots, const std::string& path) {
  const int w = s_width / c_Thumb, h = s_height / c_Thumb, columns = 3, gap = 4;
  const int rows = static_cast<int>((shots.size() + columns - 1) / columns);
  const int sheetW = columns * w + (columns + 1) * gap, sheetH = rows * h + (rows + 1) * gap;
  std::vector<std::uint8_t> sheet(static_cast<std::size_t>(sheetW * sheetH * 4), 24);
  for (std::size_t i = 3; i < sheet.size(); i += 4) sheet[i] = 255;
  for (std::size_t n = 0; n < shots.size(); ++n) {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    if (!ImageFile::Read(shots[n].path, width, height, rgba) || width != s_width || height != s_height) continue;
    // Rows run bottom first: the first row of shots goes at the top of the sheet.
    const int column = static_cast<int>(n) % columns, row = rows - 1 - static_cast<int>(n) / columns;
    const int x0 = gap + column * (w + gap), y0 = gap + row * (h + gap);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        for (int c = 0; c < 4; ++c) {
          int sum = 0;
          for (int dy = 0; dy < c_Thumb; ++dy) {
            for (int dx = 0; dx < c_Thumb; ++dx) {
              sum += rgba[static_cast<std::size_t>(((y * c_Thumb + dy) * width + x * c_Thumb + dx) * 4 + c)];
            }
          }
          sheet[static_cast<std::size_t>(((y0 + y) * sheetW + x0 + x) * 4 + c)] =
              static_cast<std::uint8_t>(sum / (c_Thumb * c_Thumb));
        }
      }
    }
  }
  return ImageFile::WritePng(path, sheetW, sheetH, 4, sheet.data());
}

}  // namespace

int main(int argc, char** argv) {
  std::string outDir = "/tmp/worlds";
  std::vector<std::string> names;
  bool textures = false;
  int quality = QualitySettings::c_High;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--textures") {
      textures = true;
    } else if (arg == "--quality" && i + 1 < argc) {
      const std::string level = argv[++i];
      const auto& levels = QualitySettings::Names();
      int found = -1;
      for (std::size_t n = 0; n < levels.size(); ++n) {
        std::string lower = levels[n];
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lower == level) found = static_cast<int>(n);
      }
      if (found < 0) {
        std::fprintf(stderr, "scenery_world_shots: --quality takes low, medium or high, not %s\n", level.c_str());
        return 2;
      }
      quality = found;
    } else if (arg == "--size" && i + 1 < argc) {
      if (std::sscanf(argv[++i], "%dx%d", &s_width, &s_height) != 2 || s_width < 64 || s_height < 64 ||
          s_width > 8192 || s_height > 8192) {
        std::fprintf(stderr, "scenery_world_shots: --size takes WIDTHxHEIGHT, such as 1024x768\n");
        return 2;
      }
    } else if (arg.rfind("World", 0) == 0) {
      names.push_back(arg);
    } else {
      outDir = arg;
    }
  }
  if (names.empty()) names = {"World01", "World02", "World03", "World04", "World05", "World06", "World07"};
  std::filesystem::create_directories(outDir);
  const std::string dataDir = (std::filesystem::temp_directory_path() / "brackwing-world-shots").string();
  std::filesystem::create_directories(dataDir);

  Engine engine(test::OffscreenEngineOptions(BRACKWING_GAME_ASSETS, dataDir), std::make_unique<ManualClock>());
  if (!RenderSystem::Install(engine, test::OffscreenRenderOptions(s_width, s_height))) {
    std::fprintf(stderr, "scenery_world_shots: no OpenGL context can be made here\n");
    return 1;
  }
  InstallPhysics(engine);
  RegisterGameTypes();
  QualitySettings::SetQualityLevel(quality);

  if (textures) {
    const std::string folder = std::string(BRACKWING_GAME_ASSETS) + "/Textures/Scenery";
    std::filesystem::create_directories(outDir + "/textures");
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      const std::string file = entry.path().filename().string();
      const std::size_t end = file.find(".recipe.json");
      if (end == std::string::npos) continue;
      const std::string name = file.substr(0, end);
      if (auto texture = Resources::Load<Texture>("Textures/Scenery/" + name)) {
        texture->WritePng(outDir + "/textures/" + name + ".png");
      }
    }
  }

  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->SetFieldOfView(55.0f);
  camera->SetFarClipPlane(12000.0f);
  camera->SetClearFlags(Camera::e_ClearFlags::Skybox);

  std::vector<Shot> shots;
  for (const std::string& name : names) {
    Random::InitState(1944);  // the same islands and clouds on every run
    const bool hasWorld = std::filesystem::exists(std::string(BRACKWING_GAME_ASSETS) + "/Worlds/" + name + ".json");
    auto tmpl = Resources::Load<Template>(hasWorld ? "Worlds/" + name : "Templates/Scenery/" + name);
    if (!tmpl) {
      std::fprintf(stderr, "scenery_world_shots: no world or scenery named %s\n", name.c_str());
      continue;
    }
    GameObject* world = tmpl->Instantiate();
    if (hasWorld) {
      World::LoadSky();
    } else {
      RenderSettings::SetFog(true);
      RenderSettings::SetFogColor(Color(0.78f, 0.84f, 0.88f, 1));
      RenderSettings::SetFogStartDistance(1000.0f);
      RenderSettings::SetFogEndDistance(5000.0f);
    }
    engine.StepFrames(4, 0.02);  // the scenery builds itself at its first frame
    QualitySwitch::SwitchAll(world);
    const Shot shot{name, outDir + "/" + name + ".png"};
    Renderer::CaptureScreenshot(shot.path);
    engine.StepFrame(0.02);
    std::printf("%s: %s (%d draw calls, %zu triangles)\n", name.c_str(), shot.path.c_str(), Renderer::Stats().drawCalls,
                Renderer::Stats().triangles);
    shots.push_back(shot);
    Object::Destroy(world);
    engine.StepFrame(0.02);
    Resources::Current().UnloadUnusedAssets();
  }
  const std::string sheet = outDir + "/contact.png";
  if (!MakeContactSheet(shots, sheet)) return 1;
  std::printf("contact sheet: %s\n", sheet.c_str());
  return 0;
}
