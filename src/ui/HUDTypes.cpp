/*
 * Passes each overlay component to the type registry, then the picture recipes to the resources.
 */
#include "ui/HUDTypes.h"

#include "engine/core/Engine.h"
#include "ui/HUD.h"
#include "ui/HUDMessage.h"
#include "ui/HUDPictures.h"
#include "ui/HUDProgressBar.h"
#include "ui/HealthBar.h"
#include "ui/OffScreenMarker.h"
#include "ui/PowerupButton.h"

void RegisterHUDTypes() {
  HUD::RegisterType();
  HealthBar::RegisterType();
  HUDMessage::RegisterType();
  OffScreenMarker::RegisterType();
  PowerupButton::RegisterType();
  HUDProgressBar::RegisterType();
  // Recipes live in an engine's resources, so without a running engine only types are registered.
  if (engine::Engine::HasCurrent()) HUDPictures::Register(engine::Engine::Current().GetResources());
}
