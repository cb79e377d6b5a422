// Italy01Ad: the start-up panel for the Italy01 expansion pack (screen Italy01Ad). The pack's
// content is part of every game, so the panel is never shown unforced; the debug flag
// TestStartupNotes shows it (debug builds only). Either of its buttons answers and closes it.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "ui/Menus.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class Italy01Ad : public Menu {
 public:
  static constexpr const char* c_imageName = "Italy01_Promo01";
  static constexpr const char* c_ShownKey = "Italy01AdShown";

  static inline Menus::e_DialogResult Result = Menus::e_DialogResult::Null;

  // The cached panel, else the Italy01Ad in the scene; nullptr without one.
  static Italy01Ad* Instance();
  static bool Shown();
  static void Shown(bool value);

  // Ends at once unless forced and a panel exists; forced, shows it and waits for an answer.
  static engine::Routine Show(bool force);
  static void Hide();
  void NoClicked();
  void YesClicked();

  void OnDestroy() override;
  static void RegisterType();

  engine::Ref<engine::Text> m_text;
  engine::Ref<engine::Image> m_promoImage;

 private:
  static void ClearStatics();
  static inline engine::Ref<Italy01Ad> instance;
  static inline bool s_clearRegistered = false;
};
