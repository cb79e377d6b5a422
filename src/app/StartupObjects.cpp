#include "StartupObjects.h"

#include "engine/core/GameObject.h"
#include "foundation/BuildInfo.h"
#include "foundation/GUIDebug.h"
#include "foundation/GameSettings.h"
#include "foundation/GameState.h"

void CreateStartupObjects() {
  BuildInfo::Instance();
  GameSettings::Instance();
  // The scene data of a debug build shows the overlay and the frame time; a release build
  // switches both off at the first frame whatever is set here.
  GUIDebug* debug = engine::GameObject::Create("GUIDebug")->AddComponent<GUIDebug>();
  debug->m_displayDebug = true;
  debug->m_displayFPS = true;
  GameState::Instance();
}
