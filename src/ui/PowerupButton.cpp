/*
 * Ties one power-up to its button on the overlay. Create copies the overlay's template and hands
 * the power-up to Prep, which links the two both ways, fills in icon, count, level and key label,
 * and subscribes to the power-up's events. A click, the hot key or the blaster button all end in
 * Button_UsePowerup, which starts the effect and takes one from the stock. The number on the
 * button is a separate count, m_uses, which falls only when the power-up reports its activation.
 * Unsubscribe undoes the link, before another Prep and at destruction.
 */
#include "ui/PowerupButton.h"

#include "combat/Player.h"
#include "combat/Powerups.h"
#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/Extensions.h"
#include "foundation/GameSettings.h"
#include "foundation/GameState.h"
#include "foundation/SaveGame.h"
#include "input/InputMode.h"
#include "ui/HUD.h"

using namespace engine;

namespace {

// Null both when no object has the name and when the object lacks the component; the methods that
// use the results test for that, so a template may leave parts out.
template <typename T>
T* ComponentBelow(Transform& root, std::string_view name) {
  Transform* found = Extensions::FindRecursive(root, name);
  return found ? found->GetGameObject().GetComponent<T>() : nullptr;
}

// Indexed by the numeric value of ZuveZazInput::e_Button, so the order here must follow that enum.
constexpr std::string_view c_BlasterNames[] = {"buttonX", "buttonY",  "buttonA",  "buttonB",  "buttonC",
                                               "buttonD", "buttonE",  "buttonF",  "fire",     "thumb1",
                                               "thumb2",  "forward1", "forward2", "backward", "none"};

}  // namespace

// --- Creation -----------------------------------------------------------------------------------

GameObject* PowerupButton::Create(Powerup& powerup) {
  HUD* hud = HUD::Instance();
  const Template* tmpl = hud ? hud->m_powerupButton.Get() : nullptr;
  if (!tmpl) {
    Log::Warning("PowerupButton: no HUD button template; no button made");
    return nullptr;
  }
  GameObject* object = tmpl->Instantiate();
  PowerupButton* button = object ? object->GetComponent<PowerupButton>() : nullptr;
  // An object without the component is still returned, unprepared; the caller gets nullptr only
  // when there is no template or no copy.
  if (!button) {
    Log::Warningf("PowerupButton: the template {} has no PowerupButton", tmpl->Path());
    return object;
  }
  button->Prep(powerup);
  return object;
}

void PowerupButton::Prep(Powerup& powerup) {
  // Must come before m_powerup changes: the tokens are released through the power-up the button
  // still holds.
  Unsubscribe();
  m_powerup.Reset(&powerup);
  powerup.m_button.Reset(this);
  powerup.m_timer = 0.0f;
  if (Image* icon = m_iconImage.Get()) icon->SetSprite(powerup.m_iconActive.Shared());

  Count(Player::PowerupCount(powerup.m_type));
  SetLevel(powerup.LevelValue());

  const bool mouse = InputMode::MouseMode();
  const bool blaster = InputMode::BlasterMode();
  ShowHotkey(mouse || blaster);
  // With both modes on, the blaster label is written last and stays.
  if (engine::Text* hotkey = m_textHotkey.Get()) {
    if (mouse) hotkey->SetText(HotkeyLabel(powerup.m_hotKey));
    if (blaster) hotkey->SetText(BlasterLabel(powerup.m_blasterButton));
  }

  // Where the game hands out the uses itself, the button counts them rather than the stock.
  if (GameSettings::ArcadeMode() || GameSettings::CompetitiveOrBlitzMode() || GameSettings::TutorialMode()) {
    Count(powerup.m_intialCount);
    // A single use needs no number. Count has already stored the 1, and once the label is hidden
    // later calls change m_uses alone.
    if (powerup.m_intialCount == 1) {
      if (engine::Text* count = m_textCount.Get()) count->GetGameObject().SetActive(false);
    }
  }
  if (m_uses < 0) Count(0);
  if (m_uses <= 0) Enabled(false);

  m_levelToken = powerup.OnLevelChanged.Subscribe(*this, [this](int level) { LevelChangedHandler(level); });
  m_textToken = powerup.OnResourceText.Subscribe(*this, [this](const std::string& text) { Text(text); });
  // The count drops here and not in the press itself: with 3 uses, an activation shows 2.
  m_activatedToken = powerup.OnActivated.Subscribe(*this, [this] { Count(m_uses - 1); });
  m_subscribed = true;
}

// --- Using --------------------------------------------------------------------------------------

void PowerupButton::Button_UsePowerup() {
  if (m_uses <= 0) return;
  const e_GameState state = GameState::State();
  if (state != e_GameState::InCombat && state != e_GameState::Tutorial) return;
  if (GameState::Paused()) return;
  Powerup* pup = m_powerup.Get();
  if (!pup) return;
  // Copied before the routine starts, so that nothing after it has to read through pup.
  const Powerup::e_Type type = pup->m_type;
  StartRoutine(Powerups::Use(*pup));
  // The stock never goes below 0: an arcade button fires from its own count with none in stock.
  Powerups::TakeUse(type);
  // Only practice mode writes the stock to the save; a failed write is logged and the use still
  // stands.
  if (GameSettings::PracticeMode()) {
    if (StorageResult saved = SaveGame::SavePowerups(); !saved) {
      Log::Warningf("PowerupButton: the power-up stock could not be saved: {}", saved.message);
    }
  }
  if (Player::PowerupCount(type) <= 0) Enabled(false);
}

// --- Look ---------------------------------------------------------------------------------------

void PowerupButton::Count(int value) {
  // Stored before the label is looked at, because m_uses decides whether a press works even with
  // no visible number.
  m_uses = value;
  engine::Text* label = m_textCount.Get();
  if (!label || !label->GetGameObject().ActiveSelf()) return;
  label->SetText(std::to_string(value));
  label->SetColor(value != 0 ? Color::Yellow() : Color::Red());
}

// Changes the look only: icon sprite and bar opacity, keeping the bar's colour. Presses are
// refused by m_uses, not by this flag.
void PowerupButton::Enabled(bool value) {
  m_enabled = value;
  Powerup* pup = m_powerup.Get();
  if (Image* icon = m_iconImage.Get(); icon && pup) {
    icon->SetSprite(value ? pup->m_iconActive.Shared() : pup->m_iconInactive.Shared());
  }
  if (Image* bar = m_levelFillBar.Get()) {
    Color color = bar->GetColor();
    color.a = value ? s_levelFillAlpha.x : s_levelFillAlpha.y;
    bar->SetColor(color);
  }
}

// Inside this class the plain name Text means these methods, which is why the label type is
// written engine::Text.
std::string PowerupButton::Text() const {
  const engine::Text* label = m_textResource.Get();
  return label ? label->GetText() : std::string();
}

// Longer texts get smaller type: "45" is set at 70, "100" at 50, "1200" at 38. The length is in
// bytes, so a character outside ASCII counts more than once.
float PowerupButton::ResourceFontSize(std::size_t length) {
  if (length <= 2) return 70.0f;
  if (length == 3) return 50.0f;
  return 38.0f;
}

void PowerupButton::Text(const std::string& value) {
  engine::Text* label = m_textResource.Get();
  if (!label) return;
  label->SetFontSize(ResourceFontSize(value.size()));
  label->SetText(value);
}

void PowerupButton::Finished() { Text(""); }

void PowerupButton::ShowHotkey(bool show) {
  if (GameObject* badge = m_keyboardButton.Get()) badge->SetActive(show);
}

void PowerupButton::SetLevel() {
  if (Powerup* pup = m_powerup.Get()) SetLevel(pup->LevelValue());
}

void PowerupButton::SetLevel(float value) {
  Image* bar = m_levelFillBar.Get();
  if (!bar) return;
  // Compared before the new fill is set, so the shine plays on reaching full and not on staying
  // there: 0.8 to 1 plays it, 1 to 1 does not.
  if (value >= 1.0f && bar->FillAmount() < 1.0f) {
    if (Animation* shine = m_shineFX.Get()) shine->Play();
  }
  bar->SetFillAmount(value);
}

// The level passed in is not needed; SetLevel reads the bar's value from the power-up.
void PowerupButton::LevelChangedHandler(int /*level*/) { SetLevel(); }

// --- Hot-key labels -----------------------------------------------------------------------------

std::string PowerupButton::HotkeyLabel(KeyCode key) {
  // The number-row keys are "Alpha0".."Alpha9": their digit is what the key cap shows. Any other
  // name is shown whole (its sixth character may not exist: "Space").
  if (key >= KeyCode::Alpha0 && key <= KeyCode::Alpha9) {
    // Alpha7 lies 7 after Alpha0, which gives '7'.
    return std::string(1, static_cast<char>('0' + (static_cast<int>(key) - static_cast<int>(KeyCode::Alpha0))));
  }
  if (key == KeyCode::None) return {};
  return std::string(KeyCodeName(key));
}

std::string PowerupButton::BlasterLabel(ZuveZazInput::e_Button button) {
  const auto index = static_cast<std::size_t>(button);
  // Also catches a negative value, which becomes a huge index when made unsigned.
  if (index >= std::size(c_BlasterNames)) return {};
  std::string name(c_BlasterNames[index]);
  constexpr std::string_view prefix = "button";
  // Strips the prefix only at the start: "buttonX" becomes "X", while "fire" stays whole.
  if (name.rfind(prefix, 0) == 0) name.erase(0, prefix.size());
  return name;
}

// --- Component ----------------------------------------------------------------------------------

void PowerupButton::Bind() {
  Transform& root = GetTransform();
  if (Transform* icon = root.Find("ImageIcon")) m_iconImage.Reset(icon->GetGameObject().GetComponent<Image>());
  m_levelFillBar.Reset(ComponentBelow<Image>(root, "LevelFillBar"));
  m_shineFX.Reset(ComponentBelow<Animation>(root, "ShineFX"));
  m_textResource.Reset(ComponentBelow<engine::Text>(root, "Text_Resource"));
  m_textCount.Reset(ComponentBelow<engine::Text>(root, "Text_Count"));
  // The hot-key text is looked for below the badge, so without a badge both references stay empty.
  if (Transform* badge = Extensions::FindRecursive(root, "ImageKeyboardKey")) {
    m_keyboardButton.Reset(&badge->GetGameObject());
    m_textHotkey.Reset(ComponentBelow<engine::Text>(*badge, "HotkeyText"));
  }
}

void PowerupButton::Awake() { Bind(); }

// The hot key and the blaster button each press the button: both in one frame use it twice.
void PowerupButton::Update() {
  Powerup* pup = m_powerup.Get();
  if (!pup) return;
  if (pup->m_hotKey != KeyCode::None && Input::GetKeyDown(pup->m_hotKey)) Button_UsePowerup();
  // Fetched again because the use just made may have ended the power-up.
  pup = m_powerup.Get();
  if (pup && pup->m_blasterButton != ZuveZazInput::e_Button::none &&
      ZuveZazInput::GetButton(pup->m_blasterButton).down) {
    Button_UsePowerup();
  }
}

void PowerupButton::Unsubscribe() {
  // Makes a second call harmless, and the first call on a button that was never prepared.
  if (!m_subscribed) return;
  m_subscribed = false;
  Powerup* pup = m_powerup.Get();
  if (!pup) return;
  pup->OnLevelChanged.Unsubscribe(m_levelToken);
  pup->OnResourceText.Unsubscribe(m_textToken);
  pup->OnActivated.Unsubscribe(m_activatedToken);
  // Another button may have been prepared for the same power-up since; its link must survive this
  // one's end.
  if (pup->m_button.Get() == this) pup->m_button.Reset(nullptr);
}

void PowerupButton::OnDestroy() { Unsubscribe(); }

void PowerupButton::RegisterType() {
  // Only the press is registered, under the name data binds to; the references need no fields
  // since Bind finds them by object name.
  TypeRegistry::Register<PowerupButton>("PowerupButton")
      .Base<Component>()
      .Method("Button_UsePowerup", &PowerupButton::Button_UsePowerup);
}
