/*
 * Lets a level scene run when it is opened directly. Awake decides whether the object stays and
 * wakes its children; Start then chooses what to launch from the active scene's name. A name with
 * neither word, or no active scene, launches nothing.
 */
#include "foundation/QuickStart.h"

#include <string>

#include "combat/Competitive.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "foundation/BuildInfo.h"
#include "foundation/GUIDebug.h"
#include "input/Tutorial.h"

void QuickStart::Awake() {
  if (engine::SceneManager::Current().IsSceneLoaded(c_LoadingScene)) {
    GUIDebug::Log("QuickStart Self-destructing");
    engine::Object::Destroy(&GetGameObject());
    // Without this return the loop below would still wake the children beside the loading scene's
    // own objects.
    return;
  }
  engine::Transform& transform = GetTransform();
  for (int i = 0; i < transform.ChildCount(); ++i) transform.GetChild(i)->GetGameObject().SetActive(true);
}

void QuickStart::Start() {
  const engine::Scene* active = engine::SceneManager::Current().GetActiveScene();
  const std::string name = active ? active->Name() : std::string();
  // The tutorial scene's name may contain "Level" too; the tutorial wins.
  if (name.find("Tutorial") != std::string::npos) {
    Tutorial::Play();
  } else if (name.find("Level") != std::string::npos && BuildInfo::VazuvaSKU()) {
    Competitive::Load();
  }
}

void QuickStart::RegisterType() { engine::TypeRegistry::Register<QuickStart>("QuickStart").Base<engine::Component>(); }
