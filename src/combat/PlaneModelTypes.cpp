#include "combat/CombatTypes.h"
#include "combat/PlaneModelMesh.h"
#include "combat/Propellor.h"
#include "engine/core/Engine.h"

void RegisterPlaneModelTypes() {
  Propellor::RegisterType();
  // The aircraft meshes answer for "Models/Planes/<model>/<part>" when no mesh file is there.
  if (engine::Engine::HasCurrent()) PlaneModelMesh::Register(engine::Engine::Current().GetResources());
}
