#include "scenery/ScrollingTerrain.h"

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "foundation/World.h"

using namespace engine;

void ScrollingTerrain::Start() { offsetSpeed.z = World::ScrollSpeed(); }

void ScrollingTerrain::Update() {
  Transform& transform = GetTransform();
  const float tile = static_cast<float>(m_tileSize);
  transform.Translate(offsetSpeed * Time::DeltaTime(), Space::Self);
  // The wrap goes along the tile's own z, so a turned tile stays on its own line; only an
  // unturned tile is kept within [0, tile] of world z.
  if (transform.Position().z < 0.0f) transform.Translate(Vector3(0.0f, 0.0f, tile), Space::Self);
  if (transform.Position().z > tile) transform.Translate(Vector3(0.0f, 0.0f, -tile), Space::Self);
}

void ScrollingTerrain::RegisterType() {
  TypeRegistry::Register<ScrollingTerrain>("ScrollingTerrain")
      .Base<Component>()
      .Field("m_tileSize", &ScrollingTerrain::m_tileSize)
      .Field("offsetSpeed", &ScrollingTerrain::offsetSpeed);
}
