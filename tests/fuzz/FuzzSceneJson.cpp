// Scene and template files: the JSON reader, then the loader that expands templates and builds
// objects from the tree, on a headless engine over the shipped assets (so an instance of a real
// template is expanded too). What was built is destroyed before the next input.
#include "FuzzSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/EventBinding.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonValue.h"
#include "engine/core/Layers.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"

using namespace engine;

namespace {

// A component with a field of every kind a file can set, so the field readers are fuzzed too.
enum class e_Mode { Single, Burst };

class Probe : public Component {
 public:
  float m_float = 0.0f;
  double m_double = 0.0;
  int m_int = 0;
  std::uint8_t m_byte = 0;
  bool m_bool = false;
  std::string m_text;
  e_Mode m_mode = e_Mode::Single;
  Vector2 m_v2;
  Vector3 m_v3;
  Vector4 m_v4;
  Quaternion m_rotation = Quaternion::Identity();
  Color m_color;
  LayerMask m_mask;
  Ref<GameObject> m_target;
  std::vector<float> m_floats;
  std::vector<std::string> m_texts;
  std::vector<Vector3> m_points;
  EventBinding m_onEvent;
  void Poke(const std::string&) {}
};

void RegisterProbe() {
  TypeRegistry::RegisterEnum<e_Mode>("FzMode", {{"Single", 0}, {"Burst", 1}});
  TypeRegistry::Register<Probe>("FzProbe")
      .Base<Component>()
      .Field("float", &Probe::m_float)
      .Field("double", &Probe::m_double)
      .Field("int", &Probe::m_int)
      .Field("byte", &Probe::m_byte)
      .Field("bool", &Probe::m_bool)
      .Field("text", &Probe::m_text)
      .Field("mode", &Probe::m_mode)
      .Field("v2", &Probe::m_v2)
      .Field("v3", &Probe::m_v3)
      .Field("v4", &Probe::m_v4)
      .Field("rotation", &Probe::m_rotation)
      .Field("color", &Probe::m_color)
      .Field("mask", &Probe::m_mask)
      .Field("target", &Probe::m_target)
      .Field("floats", &Probe::m_floats)
      .Field("texts", &Probe::m_texts)
      .Field("points", &Probe::m_points)
      .Field("onEvent", &Probe::m_onEvent)
      .Method("Poke", &Probe::Poke);
}

Engine& TheEngine() {
  static Engine* engine = [] {
    EngineOptions options;
    options.headless = true;
    options.assetsDir = BRACKWING_ASSETS;
    auto* made = new Engine(options, std::make_unique<ManualClock>());
    RegisterProbe();
    return made;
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
