// What a level needs to load on a headless engine: the null renderer (meshes, cameras and
// materials made but never drawn), physics, and every game type its templates name.
#pragma once

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderSystem.h"
#include "foundation/GameTypes.h"

namespace test {

// False when the renderer could not be installed.
[[nodiscard]] inline bool InstallHeadlessLevel(engine::Engine& game) {
  engine::RenderOptions options;
  options.headless = true;
  if (!engine::RenderSystem::Install(game, options)) return false;
  engine::InstallPhysics(game);
  RegisterGameTypes();
  return true;
}

}  // namespace test
