/*
 * Keeps its own Euler angles and writes the whole world rotation from them every Update, so a turn
 * made by other code after Start is overwritten.
 */
#include "scenery/Rotate.h"

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

using namespace engine;

namespace {
constexpr float c_DegreesPerSecond = 100.0f;
}

void Rotate::Start() { angle = GetTransform().Rotation().EulerAngles(); }

void Rotate::Update() {
  angle.y += Time::DeltaTime() * c_DegreesPerSecond;
  GetTransform().SetRotation(Quaternion::Euler(angle));
}

void Rotate::RegisterType() { TypeRegistry::Register<Rotate>("Rotate").Base<Component>(); }
