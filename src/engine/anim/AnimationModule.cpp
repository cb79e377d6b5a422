/*
 * Connects the animation types to data files and to Resources. Installing registers the reflected
 * types first, then a loader for .json clips. The loader reads the text, parses it, fills an
 * AnimationClip through its registered fields and sorts the keys; a parse or field error is logged
 * with the resource path and gives null.
 */
#include "engine/anim/AnimationModule.h"

#include <filesystem>
#include <memory>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Easing.h"
#include "engine/core/Engine.h"
#include "engine/core/JsonValue.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"

namespace engine {
namespace {

// Problems in a clip file name the file.
class ClipFileContext final : public FieldContext {
 public:
  explicit ClipFileContext(std::string file) : m_file(std::move(file)) {}
  void Report(std::string_view message) override { Log::Errorf("{}: {}", m_file, message); }

 private:
  std::string m_file;
};

std::shared_ptr<AnimationClip> LoadClip(const std::string& fullPath, const std::string& resourcePath) {
  std::string text;
  if (!Resources::ReadTextFile(fullPath, text)) return nullptr;
  std::string error;
  std::optional<JsonValue> json = JsonValue::Parse(text, &error);
  if (!json) {
    Log::Errorf("Animation clip '{}' does not parse: {}", resourcePath, error);
    return nullptr;
  }
  auto clip = std::make_shared<AnimationClip>();
  // Set before the fields are read, so a "name" in the file replaces it. A resource path of
  // "Animations/Door" gives "Door".
  clip->name = std::filesystem::path(resourcePath).filename().string();
  ClipFileContext context(resourcePath);
  if (!codec::ReadStruct(*json, typeid(AnimationClip), clip.get(), context)) {
    Log::Errorf("Animation clip '{}': {}", resourcePath, context.Error());
    return nullptr;
  }
  // Done before the clip is handed out, because tracks are evaluated on the understanding that
  // their keys are in order.
  clip->SortKeys();
  return clip;
}

}  // namespace

void RegisterAnimationTypes() {
  Easing::RegisterType();
  AnimationClip::RegisterType();
  Animation::RegisterType();
  Animator::RegisterType();
}

void InstallAnimation(Engine& engine) {
  RegisterAnimationTypes();
  engine.GetResources().RegisterLoader<AnimationClip>({".json"}, LoadClip);
}

}  // namespace engine
