#include "scenery/ScrollingTerrain.h"

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "foundation/World.h"

using namespace engine;

void ScrollingTerrain::Start() { offsetSpeed.z = World::ScrollSpeed(); }

float ScrollingTerrain::AlongOwnAxis() const {
  const Transform& transform = GetTransform();
  return Vector3::Dot(transform.LocalPosition(), transform.LocalRotation() * Vector3::Forward());
}

void ScrollingTerrain::Update() {
  Transform& transform = GetTransform();
  const float tile = static_cast<float>(m_tileSize);
  transform.Translate(offsetSpeed * Time::DeltaTime(), Space::Self);
  // The wrap is measured along the tile's own z, the line it slides on: an unturned tile is
  // kept within [0, tile] of z, a turned one within a tile length of its own line. Measured in
  // world z instead, a tile turned round would "wrap" the wrong way every frame and run off.
  if (tile <= 0.0f) return;
  if (AlongOwnAxis() < 0.0f) transform.Translate(Vector3(0.0f, 0.0f, tile), Space::Self);
  if (AlongOwnAxis() > tile) transform.Translate(Vector3(0.0f, 0.0f, -tile), Space::Self);
}

void ScrollingTerrain::RegisterType() {
  TypeRegistry::Register<ScrollingTerrain>("ScrollingTerrain")
      .Base<Component>()
      .Field("m_tileSize", &ScrollingTerrain::m_tileSize)
      .Field("offsetSpeed", &ScrollingTerrain::offsetSpeed);
}
