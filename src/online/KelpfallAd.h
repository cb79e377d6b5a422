// KelpfallAd: the one-time start-up panel for the makers' other game (screen KelpfallAd). From
// the fifth launch, at the first start that finds the score server reachable, it shows its
// picture once and asks whether to visit the other game's store page; it is never shown again
// once displayed, whatever the answer. The debug flag TestStartupNotes shows it at every launch.
//
// A scene without the panel, or a panel without its picture, skips it for this launch: the
// start-up goes on to the main menu. Its wait also ends when another screen replaces it.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "ui/Menus.h"

namespace engine {
class Image;
}

class KelpfallAd : public Menu {
 public:
  static constexpr const char* c_ShownKey = "Kelpfall2AdShown";
  static constexpr const char* c_ImageName = "KelpfallAd";
  static constexpr const char* c_ObjectName = "panel_KelpfallAd";
  static constexpr int c_FirstLaunch = 5;

  // Null while the panel waits; Yes or No after an answer.
  static inline Menus::e_DialogResult Result = Menus::e_DialogResult::Null;

  // The cached panel, else the one on the scene object "panel_KelpfallAd"; nullptr without one.
  static KelpfallAd* Instance();
  // Whether the panel was shown ("Kelpfall2AdShown" exists). Setting true stores it; false
  // does nothing.
  static bool Shown();
  static void Shown(bool value);
  // The other game's store page (the setting OtherGameStoreLink).
  static std::string StoreLink();

  // Decides, shows and waits for the answer (see the header comment).
  static engine::Routine Show(bool force);
  // Clears and unloads the picture and hides the panel.
  static void Hide();
  void YesClicked();
  void NoClicked();

  void OnDestroy() override;
  static void RegisterType();

  engine::Ref<engine::Image> m_promoImage;

 private:
  static void ClearStatics();
  static inline engine::Ref<KelpfallAd> instance;
  static inline bool s_clearRegistered = false;
};
