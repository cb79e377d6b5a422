#include "scenery/SceneryTypes.h"

#include "scenery/CloudGenerator.h"
#include "scenery/Gradients.h"
#include "scenery/Offset.h"
#include "scenery/OffsetUVs.h"
#include "scenery/ScrollingTerrain.h"

void RegisterSceneryTypes() {
  CloudGenerator::RegisterType();
  Gradients::RegisterType();
  ScrollingTerrain::RegisterType();
  Offset::RegisterType();
  OffsetUVs::RegisterType();
}
