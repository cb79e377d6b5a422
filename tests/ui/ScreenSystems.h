// The systems the game's screens run on in a headless test: scripted input, physics, animation,
// the UI system, the null renderer and sound that plays nowhere.
#pragma once

#include <memory>

#include "engine/anim/AnimationModule.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/input/scripted/ScriptedInput.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"

namespace test {

// The scripted input, for the test to drive.
inline engine::ScriptedInput& InstallScreenSystems(engine::Engine& game) {
  engine::ScriptedInput& input = engine::InstallScriptedInput(game);
  engine::InstallPhysics(game);
  engine::InstallAnimation(game);
  engine::UiSystem::Install(game);
  engine::RenderOptions render;
  render.headless = true;
  engine::RenderSystem::Install(game, render);
  engine::AudioOptions audio;
  audio.output = engine::AudioOptions::e_Output::Silent;
  game.AddSystem(std::make_unique<engine::AudioSystem>(audio));
  return input;
}

}  // namespace test
