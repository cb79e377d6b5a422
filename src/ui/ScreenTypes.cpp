/*
 * Makes the screen classes known to the type registry by calling each one's own RegisterType in
 * turn. The call for Menus leads because it also registers Menu, the base that screens such as
 * PowerupIntro name in their own registration. The results screens are not in this list;
 * RegisterResultsTypes handles them.
 */
#include "ui/ScreenTypes.h"

#include "ui/CovertArt.h"
#include "ui/MenuAbout.h"
#include "ui/MenuAskShowVideo.h"
#include "ui/MenuControls.h"
#include "ui/MenuDifficulty.h"
#include "ui/MenuGame.h"
#include "ui/MenuGyroCalibration.h"
#include "ui/MenuInfoDialog.h"
#include "ui/MenuMain.h"
#include "ui/MenuPlay.h"
#include "ui/MenuPracticeMode.h"
#include "ui/MenuSelectPlanes.h"
#include "ui/MenuSelectWorld.h"
#include "ui/MenuPreWave.h"
#include "ui/MenuReplayWave.h"
#include "ui/PlaneID.h"
#include "ui/MenuSettings.h"
#include "ui/MenuShop.h"
#include "ui/PowerupIntro.h"
#include "ui/MenuTextEntryDialog.h"
#include "ui/MenuYesNoDialog.h"
#include "ui/Menus.h"
#include "ui/MultiToggle.h"
#include "ui/Notifications.h"
#include "ui/SafeArea.h"
#include "ui/ToastMessage.h"

void RegisterScreenTypes() {
  Menus::RegisterType();  // with Menu and MenuButton
  MenuMain::RegisterType();
  MenuPlay::RegisterType();
  MenuDifficulty::RegisterType();
  MenuGame::RegisterType();
  MenuPracticeMode::RegisterType();
  MenuControls::RegisterType();
  MenuGyroCalibration::RegisterType();
  MenuSelectPlanes::RegisterType();
  MenuSelectWorld::RegisterType();
  MenuShop::RegisterType();
  MenuSettings::RegisterType();
  MenuAbout::RegisterType();
  // Some calls cover a helper class as well, as this one does, while others such as
  // ReplayWaveButton need a line of their own. A class that neither has a line nor is covered by
  // another call stays unknown to data files.
  MenuPreWave::RegisterType();  // with BuyPowerupButton
  PowerupIntro::RegisterType();
  MenuReplayWave::RegisterType();
  ReplayWaveButton::RegisterType();
  PlaneID::RegisterType();
  MenuYesNoDialog::RegisterType();
  MenuInfoDialog::RegisterType();
  MenuTextEntryDialog::RegisterType();
  MenuAskShowVideo::RegisterType();
  Notifications::RegisterType();
  ToastMessage::RegisterType();
  CovertArt::RegisterType();
  SafeArea::RegisterType();
  MultiToggle::RegisterType();
}
