// Scene and template files: the JSON reader, then the loader that expands templates and builds
// objects from the tree, on a headless engine over the shipped assets (so an instance of a real
// template is expanded too). What was built is destroyed before the next input.
#include "FuzzSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonValue.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"

using namespace engine;

namespace {

Engine& TheEngine() {
  static Engine* engine = [] {
    EngineOptions options;
    options.headless = true;
    options.assetsDir = BRACKWING_ASSETS;
    return new Engine(options, std::make_unique<ManualClock>());
  }();
  return *engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietLog();
  Engine& engine = TheEngine();
  const std::string_view text = fuzz::Text(data, size);
  std::string error;
  auto document = JsonValue::Parse(text, &error);
  if (!document) return 0;
  (void)document->Dump(2);
  if (auto reread = JsonValue::Parse(document->Dump()); !reread) std::abort();  // what is written reads back

  std::vector<GameObject*> made;
  if (Scene* scene = SceneManager::Current().GetActiveScene())
    made = SceneLoader::BuildScene(*scene, *document, "Fuzz.json");
  if (auto tmpl = Template::FromText("Templates/Fuzz", "Templates/Fuzz.json", text)) {
    if (GameObject* copy = SceneLoader::InstantiateTemplate(*tmpl, nullptr, nullptr, nullptr)) made.push_back(copy);
  }
  for (GameObject* object : made) Object::Destroy(object);
  engine.StepFrames(1, 0.02);
  return 0;
}
