// PowerupIntro: the screen (PowerupIntro) that presents the power-up a wave unlocks and grants its
// starting stock. The presentation takes 1.5 s — the title with its flare, then the icon, then
// name and description — and only then may the button be pressed; it leads on to the pre-wave
// shop or back to the overlay.
//
// The stock is granted once per introduction: showing the same power-up again while its
// introduction is still open (a repeated Continue) presents it again but grants nothing more.
#pragma once

#include "combat/Powerup.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "ui/Menus.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

class PowerupIntro : public Menu {
 public:
  // Seconds from opening to the icon, and from the icon to the texts and the button.
  static constexpr float c_IconDelaySeconds = 1.0f;
  static constexpr float c_TextDelaySeconds = 0.5f;

  // Presents `powerup`; with goToPreWave its button leads on to the pre-wave shop.
  static void Show(Powerup* powerup, bool goToPreWave);
  // The shop (not continuing) or the overlay.
  void Button_Pressed();
  // The screen the scene holds (set at creation); nullptr without one.
  static PowerupIntro* Instance();
  // The power-up presented last.
  Powerup* Presented() const { return m_powerup.Get(); }

  void Awake() override;
  static void RegisterType();

  engine::Ref<engine::GameObject> m_title;      // child "text_Title"
  engine::Ref<engine::Text> m_nameText;         // child "text_Name"
  engine::Ref<engine::Text> m_descriptionText;  // child "text_Description"
  engine::Ref<engine::Image> m_icon;            // child "ImageIcon"
  bool m_goToPreWave = false;
  engine::Ref<engine::Button> m_button;  // on the screen object

 private:
  engine::Routine iPresent();
  void Flare(engine::GameObject* object);
  void SetPresented(bool shown);

  engine::Ref<Powerup> m_powerup;
  // The introduction now open has granted its stock (cleared when its button leads on).
  bool m_granted = false;
  engine::RoutineHandle m_presentation;
  static inline engine::Ref<PowerupIntro> s_instance;
};
