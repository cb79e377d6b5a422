/*
 * Makes the object's Light the renderer's sun on enable. On disable it clears the sun only while
 * this light still holds it, so a sun set since by another object stays in place.
 */
#include "scenery/WorldSun.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"

using namespace engine;

void WorldSun::OnEnable() {
  Light* light = GetComponent<Light>();
  if (!light) {
    Log::Warningf("WorldSun on '{}' has no Light", GetGameObject().Name());
    return;
  }
  RenderSettings::SetSun(light);
}

void WorldSun::OnDisable() {
  if (Light* light = GetComponent<Light>(); light && RenderSettings::Sun() == light) RenderSettings::SetSun(nullptr);
}

void WorldSun::RegisterType() { TypeRegistry::Register<WorldSun>("WorldSun").Base<Component>(); }
