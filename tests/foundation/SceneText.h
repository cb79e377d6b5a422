// BuildSceneText: builds a scene from JSON written in the test (the scene file format of
// SceneLoader.h), as one load: every object wakes after the whole file exists.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "engine/core/JsonValue.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneManager.h"

namespace test {

inline engine::Scene* BuildSceneText(const char* name, std::string_view json) {
  std::string error;
  auto document = engine::JsonValue::Parse(json, &error);
  EXPECT_TRUE(document.has_value()) << name << ": " << error;
  engine::Scene* scene = engine::SceneManager::Current().CreateScene(name);
  if (document) engine::SceneLoader::BuildScene(*scene, *document, name);
  return scene;
}

}  // namespace test
