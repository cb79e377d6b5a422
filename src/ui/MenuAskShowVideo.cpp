/*
 * Registers the screen with Menu as its base and adds nothing of its own.
 */
#include "ui/MenuAskShowVideo.h"

#include "engine/core/Reflection.h"

void MenuAskShowVideo::RegisterType() { engine::TypeRegistry::Register<MenuAskShowVideo>("MenuAskShowVideo").Base<Menu>(); }
