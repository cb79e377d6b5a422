/*
 * Runs the introduction of a newly unlocked power-up: Show fills the widgets, opens the screen,
 * starts a timed presentation and adds the starting stock. Control then passes to iPresent, which
 * reveals the icon and texts step by step and ends by unlocking the button, and from there to
 * Button_Pressed, which leaves for the pre-wave shop or the overlay. Awake has to run first, since
 * it publishes the instance that Show looks up and binds the widgets by child name. The stock is
 * tied to m_granted, which Show sets and Button_Pressed clears, so a repeated Show restarts the
 * presentation without a second grant.
 */
#include "ui/PowerupIntro.h"

#include "combat/Player.h"
#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/Extensions.h"
#include "foundation/SoundManager.h"
#include "scenery/LensFlare.h"
#include "ui/HUD.h"
#include "ui/MenuPreWave.h"

using namespace engine;
using e_Menu = Menus::e_Menu;

namespace {

// Two lookups can miss here, the child by name and the component on it, and both end as nullptr.
// The handles filled from this are tested at each use, so a layout without one of the children
// loses that part of the presentation and keeps the rest.
template <typename T>
T* Below(Transform& root, std::string_view name) {
  Transform* found = Extensions::FindRecursive(root, name);
  return found ? found->GetGameObject().GetComponent<T>() : nullptr;
}

}  // namespace

// Null until Awake has stored the screen, so callers test the result as Show does.
PowerupIntro* PowerupIntro::Instance() { return s_instance.Get(); }

// Works in a fixed order: decide whether this is a repeat, fill and hide the widgets, open the
// screen, restart the presentation, then grant. The widgets are set before ShowMenu so that the
// screen does not open with the previous power-up's name or icon.
void PowerupIntro::Show(Powerup* powerup, bool goToPreWave) {
  PowerupIntro* intro = Instance();
  if (!intro || !powerup) {
    // Nothing to present: the game goes on as the button would have taken it.
    Log::Warningf("PowerupIntro: {}; going on without an introduction",
                  intro ? "no power-up to present" : "no introduction screen");
    // The same fork as in Button_Pressed, except that the overlay path closes every menu instead
    // of the introduction alone.
    if (goToPreWave) {
      MenuPreWave::Show(false);
    } else {
      Menus::HideAllMenus();
      HUD::Show();
    }
    return;
  }
  // Must be worked out before m_powerup is overwritten below, or the comparison would hold for
  // every power-up. Showing A twice with the screen open gives false, then true; showing B over an
  // open A gives false, so B gets its own stock.
  const bool again =
      intro->m_granted && intro->m_powerup.Get() == powerup && Menus::CurrentMenu == e_Menu::PowerupIntro;

  intro->m_powerup.Reset(powerup);
  if (Text* name = intro->m_nameText.Get()) name->SetText(powerup->Name());
  if (Text* description = intro->m_descriptionText.Get()) description->SetText(powerup->Description());
  if (Image* icon = intro->m_icon.Get()) icon->SetSprite(powerup->m_iconActive.Shared());
  intro->m_goToPreWave = goToPreWave;
  // Locked here and unlocked by the last step of iPresent; Button_Pressed relies on this state to
  // turn down early presses.
  if (Button* button = intro->m_button.Get()) button->SetInteractable(false);
  intro->SetPresented(false);
  Menus::ShowMenu(e_Menu::PowerupIntro);
  // An older presentation left running would act on the new one: with a second Show 0.8 s after
  // the first, it would unlock the button 0.7 s into the new run instead of 1.5 s. On the first
  // Show the handle is still empty.
  intro->m_presentation.Stop();
  intro->m_presentation = intro->StartRoutine(intro->iPresent());

  // A repeat has restarted the presentation by now and leaves before the grant.
  if (again) return;
  intro->m_granted = true;
  Player::AddPowerup(powerup->m_type, powerup->m_intialCount, true);
}

void PowerupIntro::Button_Pressed() {
  // Never before the presentation has ended (the button is not clickable until then either).
  if (Button* button = m_button.Get(); button && !button->Interactable()) return;
  // Closes this introduction's grant, so a later Show adds stock again, even for the same
  // power-up.
  m_granted = false;
  // Normally finished by now, but without a Button component the check above lets a press through
  // while the presentation is still waiting.
  m_presentation.Stop();
  if (m_goToPreWave) {
    MenuPreWave::Show(false);
    return;
  }
  Menus::HideMenu(e_Menu::PowerupIntro);
  HUD::Show();
}

// Real time, like every screen's animation.
Routine PowerupIntro::iPresent() {
  SoundManager::PlayClip("NewPowerup01");
  Flare(m_title.Get());
  co_await WaitForSecondsRealtime(c_IconDelaySeconds);
  // The handle is read again after the wait instead of keeping a pointer across it, as the widget
  // may have gone in the meantime. The icon is activated before its flare plays because the flare
  // sits below it in the hierarchy.
  if (Image* icon = m_icon.Get()) {
    icon->GetGameObject().SetActive(true);
    Flare(&icon->GetGameObject());
  }
  co_await WaitForSecondsRealtime(c_TextDelaySeconds);
  SetPresented(true);
  if (Button* button = m_button.Get()) button->SetInteractable(true);
}

// Not symmetrical: false hides the texts and the icon, true shows the texts alone. The icon has
// its own earlier moment in iPresent, half a second before them.
void PowerupIntro::SetPresented(bool shown) {
  if (Text* name = m_nameText.Get()) name->GetGameObject().SetActive(shown);
  if (Text* description = m_descriptionText.Get()) description->GetGameObject().SetActive(shown);
  if (!shown) {
    if (Image* icon = m_icon.Get()) icon->GetGameObject().SetActive(false);
  }
}

// The flare under `object` ("LensFlare"), as the results screens play theirs.
void PowerupIntro::Flare(GameObject* object) {
  // The title is optional, so iPresent passes its handle's pointer on unchecked and a null ends
  // here.
  if (!object) return;
  Transform* flare = Extensions::FindRecursive(object->GetTransform(), "LensFlare");
  if (auto* lensFlare = flare ? flare->GetGameObject().GetComponent<LensFlare>() : nullptr) lensFlare->Play();
}

// Binds by the child names used in the layout, so renaming a child there silently leaves its
// handle empty. The title is kept as an object because only its flare is needed, and the button is
// taken from the screen object itself, not from a child.
void PowerupIntro::Awake() {
  s_instance.Reset(this);
  Transform& root = GetTransform();
  if (Transform* title = Extensions::FindRecursive(root, "text_Title")) m_title.Reset(&title->GetGameObject());
  m_nameText.Reset(Below<Text>(root, "text_Name"));
  m_descriptionText.Reset(Below<Text>(root, "text_Description"));
  m_icon.Reset(Below<Image>(root, "ImageIcon"));
  m_button.Reset(GetComponent<Button>());
}

void PowerupIntro::RegisterType() {
  // Data files reach the handler through the string "Button_Pressed", so it has to stay as they
  // spell it even if the C++ method is renamed. The widget handles are not registered, as Awake
  // finds them.
  TypeRegistry::Register<PowerupIntro>("PowerupIntro")
      .Base<Menu>()
      .Method("Button_Pressed", &PowerupIntro::Button_Pressed);
}
