// Lets a registered component field hold a clip (std::shared_ptr<AudioClip>, or a list of them):
// in a data file it is the clip's resource path ("Sounds/click"), loaded when the file is read.
// Include it in the .cpp that registers such a field.
#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Reflection.h"

namespace engine {

template <>
struct FieldCodec<std::shared_ptr<AudioClip>> {
  static bool Read(const JsonValue& json, std::shared_ptr<AudioClip>& out, FieldContext& context) {
    std::string path;
    if (!codec::ReadResourcePath(json, path, context)) return false;
    out = path.empty() ? nullptr : Resources::Load<AudioClip>(path);
    if (!path.empty() && !out) context.Report("no sound at '" + path + "'");
    return true;
  }
};

}  // namespace engine
