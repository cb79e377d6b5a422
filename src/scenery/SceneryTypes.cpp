/*
 * Calls the static RegisterType of one scenery class after another, then connects the texture
 * recipes to the current engine's resources. A RegisterType such as TreeCard's gives the type
 * registry the class's name, base and fields, which is why a new component needs a line of its own
 * in this list. The type calls run with or without a current engine; the recipes depend on one.
 */
#include "scenery/SceneryTypes.h"

#include "engine/core/Engine.h"
#include "scenery/CloudGenerator.h"
#include "scenery/Contrail.h"
#include "scenery/CycleAnimation.h"
#include "scenery/CycleAnimation2.h"
#include "scenery/DrawCollider.h"
#include "scenery/LensFlare.h"
#include "scenery/Gradients.h"
#include "scenery/Island.h"
#include "scenery/IslandData.h"
#include "scenery/IslandGroup.h"
#include "scenery/KeepLevel.h"
#include "scenery/PosterToCamera.h"
#include "scenery/PlayAnim.h"
#include "scenery/XFormer.h"
#include "scenery/RotationScaler.h"
#include "scenery/RotateThis.h"
#include "scenery/Rotate.h"
#include "scenery/Offset.h"
#include "scenery/OffsetUVs.h"
#include "scenery/SceneryTextures.h"
#include "scenery/SunGlint.h"
#include "scenery/ScrollingTerrain.h"
#include "scenery/TreeCard.h"
#include "scenery/UpDownAnimation.h"
#include "scenery/WorldSun.h"

// Called before an engine is current, this registers the types but skips the recipes, and nothing
// here adds them later, so recipe pictures need a call made once the engine is up.
void RegisterSceneryTypes() {
  CloudGenerator::RegisterType();
  Gradients::RegisterType();
  ScrollingTerrain::RegisterType();
  Offset::RegisterType();
  OffsetUVs::RegisterType();
  Island::RegisterType();
  IslandData::RegisterType();
  IslandGroup::RegisterType();
  TreeCard::RegisterType();
  WorldSun::RegisterType();
  Contrail::RegisterType();
  SunGlint::RegisterType();
  LensFlare::RegisterType();
  UpDownAnimation::RegisterType();
  KeepLevel::RegisterType();
  CycleAnimation::RegisterType();
  CycleAnimation2::RegisterType();
  PosterToCamera::RegisterType();
  PlayAnim::RegisterType();
  XFormer::RegisterType();
  RotationScaler::RegisterType();
  RotateThis::RegisterType();
  Rotate::RegisterType();
  DrawCollider::RegisterType();
  // The recipes answer for "Textures/Scenery/..." pictures that no file provides.
  if (engine::Engine::HasCurrent()) SceneryTextures::Register(engine::Engine::Current().GetResources());
}
