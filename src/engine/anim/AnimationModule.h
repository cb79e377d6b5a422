// The animation module's start-up: registering its types for data files and its clip loader.
//
//   engine::InstallAnimation(engine);   // once, after making the engine (the app does this)
#pragma once

namespace engine {

class Engine;

// Registers Ease, AnimationClip (with its tracks and keys), Animation and Animator for data
// files. Idempotent.
void RegisterAnimationTypes();

// Registers the types and lets Resources load clips from files of their own
// (Resources::Load<AnimationClip>("Animations/Door") reads assets/Animations/Door.json, one clip
// object; its name defaults to the file's). Once per engine.
void InstallAnimation(Engine& engine);

}  // namespace engine
