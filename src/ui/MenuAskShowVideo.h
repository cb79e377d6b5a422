// MenuAskShowVideo: the question before a rewarded advert (screen AskShowVideo). The game's one
// advert, on the war-bond screen, does not ask, so nothing opens this screen; it is kept so the
// screen number has its screen.
#pragma once

#include "ui/Menus.h"

class MenuAskShowVideo : public Menu {
 public:
  static void RegisterType();
};
