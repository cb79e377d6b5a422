/*
 * Drives the in-game overlay: score and wave texts, heat bar, hit indicators, fire buttons and
 * power-up buttons. The static calls reach the component through Instance(), a cached reference,
 * and act on widgets that Bind looks up by name in Awake; a widget that was not found is skipped.
 * The score is polled in Update, while the wave, heat and hit displays change when they are
 * called. LayOutFireButtons and SidePanelOnLeft hold the rules for which side gets what, and the
 * Apply methods carry them out. LayOutFireButtons may rewrite the settings it is given, so Show
 * lays out the fire buttons before it places the power-up buttons.
 */
#include "ui/HUD.h"

#include "combat/FXManager.h"
#include "combat/Gun.h"
#include "combat/Player.h"
#include "combat/Powerups.h"
#include "combat/Scorecard.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputTypes.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/Extensions.h"
#include "foundation/GUIDebug.h"
#include "foundation/GameSettings.h"
#include "foundation/SoundManager.h"
#include "foundation/World.h"
#include "input/InputMode.h"
#include "ui/HealthBar.h"
#include "ui/MenuGame.h"
#include "ui/PowerupButton.h"
#include "ui/Menus.h"
#include "ui/TermCatalog.h"
#include "ui/TermText.h"

using namespace engine;

namespace {

// Accepts null, so the result of a failed lookup by name can be passed straight in and comes out
// as null.
template <typename T>
T* ComponentOn(Transform* transform) {
  return transform ? transform->GetGameObject().GetComponent<T>() : nullptr;
}

GameObject* ObjectOf(Transform* transform) { return transform ? &transform->GetGameObject() : nullptr; }

// Alpha alone would leave an invisible panel that still takes presses, so interaction and raycast
// blocking change with it.
void SetGroupVisible(CanvasGroup* group, bool visible) {
  if (!group) return;
  group->SetAlpha(visible ? 1.0f : 0.0f);
  group->SetInteractable(visible);
  group->SetBlocksRaycasts(visible);
}

}  // namespace

// --- Instance -----------------------------------------------------------------------------------

HUD* HUD::Instance() {
  if (HUD* cached = instance.Get()) return cached;
  GameObject* object = GameObject::Find(c_ObjectName);
  HUD* found = object ? object->GetComponent<HUD>() : nullptr;
  // A failed search stores null, so the next call searches again and finds an overlay that has
  // appeared since.
  instance.Reset(found);
  return found;
}

// Reads the camera from the canvas object, so it does not depend on the overlay component being
// there.
Camera* HUD::Camera() {
  GameObject* object = GameObject::Find(c_CanvasName);
  Canvas* canvas = object ? object->GetComponent<Canvas>() : nullptr;
  return canvas ? canvas->WorldCamera() : nullptr;
}

// --- Showing and hiding -------------------------------------------------------------------------

void HUD::Init() {
  RemoveAllPowerupButtons();
  SetInputMode();
  if (HealthBar* row = HealthBar::Instance()) {
    // The health row is left out of the competitive, blitz and practice modes.
    row->Visible(!(GameSettings::CompetitiveOrBlitzMode() || GameSettings::PracticeMode()));
  }
  if (HUD* hud = Instance()) {
    if (Text* wave = hud->m_waveText.Get()) wave->SetEnabled(GameSettings::ShowWaveMode());
  }
}

void HUD::Show() {
  HUD* hud = Instance();
  if (!hud) return;
  SetGroupVisible(hud->m_canvas.Get(), true);
  if (GameObject* gyro = hud->m_gyroIndicator.Get()) gyro->SetActive(true);
  // This step can change a panel position of Side in the settings to Left or Right. The two
  // power-up steps below read that position, so they come after it.
  SetFireButtons();
  SetPowerupButtonsPos();
  ShowMenuButton();
  hud->ReAddPowerupButtons();
  Menus::Enable(false);
}

void HUD::Hide() {
  HUD* hud = Instance();
  if (!hud) return;
  SetGroupVisible(hud->m_canvas.Get(), false);
  if (GameObject* gyro = hud->m_gyroIndicator.Get()) gyro->SetActive(false);
}

void HUD::ShowMenuButton() {
  if (HUD* hud = Instance()) Menus::HideCanvasGroup(hud->m_menuButton.Get(), true);
}

void HUD::HideMenuButton() {
  if (HUD* hud = Instance()) Menus::HideCanvasGroup(hud->m_menuButton.Get(), false);
}

// --- Texts --------------------------------------------------------------------------------------

void HUD::SetScore(int score) {
  HUD* hud = Instance();
  if (!hud) return;
  // Recorded even when the text widget is missing; otherwise Update would see a difference and
  // call this again every frame.
  hud->m_shownScore = score;
  if (Text* text = hud->m_scoreText.Get()) text->SetText(std::to_string(score));
}

void HUD::SetWave(int waveNum) { SetWave(waveNum, false); }

void HUD::SetWave(int waveNum, bool bonus) {
  if (!GameSettings::ShowWaveMode()) return;
  HUD* hud = Instance();
  if (!hud) return;
  Text* wave = hud->m_waveText.Get();
  if (!wave) return;
  wave->SetEnabled(true);
  // The lambda captures both values by copy, so it does not depend on this call's arguments still
  // being alive when it runs.
  TermText::Set(*wave, [bonus, waveNum] {
    return TermCatalog::Translate(bonus ? "HUD/BonusWave" : "HUD/Wave") + " " + std::to_string(waveNum);
  });
}

// Unlike SetWave, this neither checks the wave mode nor enables the text, so a string set while
// the text is disabled stays unseen.
void HUD::SetWaveText(const std::string& text) {
  HUD* hud = Instance();
  if (!hud) return;
  if (Text* wave = hud->m_waveText.Get()) wave->SetText(text);
}

void HUD::ShowWave() {
  if (HUD* hud = Instance()) hud->FadeWave(true);
}

void HUD::HideWave() {
  if (HUD* hud = Instance()) hud->FadeWave(false);
}

// The screen manager's canvas-group fade: real time, so it runs on during a pause. A new fade
// replaces one still running.
void HUD::FadeWave(bool show) {
  Text* wave = m_waveText.Get();
  // The fade needs a CanvasGroup on the wave text's own object; without one, showing and hiding do
  // nothing.
  CanvasGroup* group = wave ? wave->GetGameObject().GetComponent<CanvasGroup>() : nullptr;
  if (!group) return;
  m_waveFade.Stop();
  m_waveFade = StartRoutine(Menus::FadeCanvasGroup(group, show));
}

// --- Combat feedback ----------------------------------------------------------------------------

Color HUD::HeatBarColor(float level, bool overheated) {
  if (overheated) return Color::Red();
  // Two blends that meet at yellow: a level of 0.25 is halfway from green to yellow, 0.5 is
  // yellow, and 0.75 is halfway from yellow to red. Overheating is red whatever the level.
  if (level <= 0.5f) return Color::Lerp(Color::Green(), Color::Yellow(), 2.0f * level);
  return Color::Lerp(Color::Yellow(), Color::Red(), (level - 0.5f) * 2.0f);
}

void HUD::SetHeatBar(float level, bool overheated) {
  HUD* hud = Instance();
  if (!hud) return;
  if (RectTransform* bar = hud->m_heatBar.Get()) {
    // The width is taken from the full width saved in Bind, not from the present one, so repeated
    // calls do not compound. With a full width of 200, a level of 0.5 gives 100. The level is
    // meant to be 0 to 1.
    bar->SetSizeDelta(Vector2(hud->m_heatBarMaxWidth * level, bar->SizeDelta().y));
  }
  if (Image* image = hud->m_heatBarImage.Get()) image->SetColor(HeatBarColor(level, overheated));
}

void HUD::ShowHit() { ShowHit(false); }

void HUD::ShowHit(bool critical) {
  HUD* hud = Instance();
  if (!hud) return;
  hud->StartRoutine(hud->iHitPulse(critical ? hud->m_hitIndicatorCrit : hud->m_hitIndicator));
}

// Several pulses may run on one indicator at once; the first to end hides it.
Routine HUD::iHitPulse(Ref<GameObject> indicator) {
  if (!indicator.Get()) co_return;
  indicator->SetActive(true);
  float elapsed = 0.0f;
  while (elapsed < c_HitPulseSeconds) {
    // Fetched again each frame, because the indicator may be destroyed while the routine is
    // suspended.
    GameObject* object = indicator.Get();
    if (!object) co_return;
    // Grows linearly with elapsed game time: a quarter of the way through the pulse, the scale is
    // a quarter of the way from c_HitPulseFrom to c_HitPulseTo.
    const float scale = c_HitPulseFrom + (c_HitPulseTo - c_HitPulseFrom) * elapsed / c_HitPulseSeconds;
    object->GetTransform().SetLocalScale(Vector3(scale, scale, scale));
    elapsed += Time::DeltaTime();
    co_await NextFrame();
  }
  if (GameObject* object = indicator.Get()) object->SetActive(false);
}

// --- Layout rules -------------------------------------------------------------------------------

HUD::FireButtonsShown HUD::LayOutFireButtons(e_inputMode mode, e_FireButtons& fireButtons,
                                             e_PowerupButtonPosition& panel) {
  FireButtonsShown shown;
  const bool noFireButtons = mode == e_inputMode::Blaster || mode == e_inputMode::Mouse;
  // These cases return before any setting is touched. Gyro with None can do without the side
  // buttons because its full-screen button fires.
  if (noFireButtons || (mode == e_inputMode::Gyro && fireButtons == e_FireButtons::None)) return shown;

  shown.left = fireButtons == e_FireButtons::Both || fireButtons == e_FireButtons::Left;
  shown.right = fireButtons == e_FireButtons::Both || fireButtons == e_FireButtons::Right;
  // Side means whichever side is free, with the left button looked at first. Bottom is left as it
  // is and never collides with a button.
  if (panel == e_PowerupButtonPosition::Side) {
    panel = shown.left ? e_PowerupButtonPosition::Right : e_PowerupButtonPosition::Left;
  }
  // A fire button and the power-up panel never share a side: the button moves across.
  if (panel == e_PowerupButtonPosition::Left && shown.left) {
    fireButtons = e_FireButtons::Right;
    shown = {false, true};
  } else if (panel == e_PowerupButtonPosition::Right && shown.right) {
    fireButtons = e_FireButtons::Left;
    shown = {true, false};
  }
  // Touch has no other way to fire: "None" still leaves a button on each side the panel is not.
  if (mode == e_inputMode::Touch && fireButtons == e_FireButtons::None) {
    // With the panel on the left only the right button shows; with the panel at the bottom both
    // do. The setting itself stays None.
    shown.right = panel != e_PowerupButtonPosition::Right;
    shown.left = panel != e_PowerupButtonPosition::Left;
  }
  return shown;
}

// Takes its arguments by value, so the settings are not changed. Where LayOutFireButtons moves the
// button away from the panel, this moves the panel away from a single button: a panel on Left with
// a fire button on Left gives false. With Both the panel stays where it is.
bool HUD::SidePanelOnLeft(e_inputMode mode, e_FireButtons fireButtons, e_PowerupButtonPosition panel) {
  if (panel == e_PowerupButtonPosition::Side) panel = e_PowerupButtonPosition::Left;
  const bool fireButtonsShown = !(mode == e_inputMode::Blaster || mode == e_inputMode::Mouse);
  if (fireButtonsShown) {
    if (panel == e_PowerupButtonPosition::Right && fireButtons == e_FireButtons::Right) {
      panel = e_PowerupButtonPosition::Left;
    } else if (panel == e_PowerupButtonPosition::Left && fireButtons == e_FireButtons::Left) {
      panel = e_PowerupButtonPosition::Right;
    }
  }
  return panel == e_PowerupButtonPosition::Left;
}

bool HUD::PressFires(int pointerId) {
  // While a screen covers the overlay its presses belong to that screen.
  if (Menus::CurrentMenu != Menus::e_Menu::none) return false;
  // Touches have ids from 0 up; any negative id other than the left mouse button's is refused.
  const bool leftMouseOrTouch = pointerId == c_PointerLeftMouse || pointerId >= 0;
  if (!leftMouseOrTouch) return false;
  // In mouse mode a press on the overlay fires only if the player's setting allows it; the other
  // modes have no such condition.
  return !InputMode::MouseMode() || GameSettings::MouseButtonFires();
}

// --- Controls -----------------------------------------------------------------------------------

void HUD::SetFireButtons() {
  if (HUD* hud = Instance()) hud->ApplyFireButtons();
}

void HUD::ApplyFireButtons() {
  GameSettings* settings = GameSettings::Instance();
  // The settings fields go in by reference, so the layout rules may rewrite them here. A
  // GameSettings instance must exist.
  const FireButtonsShown shown =
      LayOutFireButtons(InputMode::Mode(), settings->m_fireButtons, settings->m_powerupButtonPos);
  if (GameObject* left = m_fireButtonLeft.Get()) left->SetActive(shown.left);
  if (GameObject* right = m_fireButtonRight.Get()) right->SetActive(shown.right);
}

void HUD::SetPowerupButtonsPos() {
  if (HUD* hud = Instance()) hud->ApplyPowerupButtonsPos();
}

void HUD::ApplyPowerupButtonsPos() {
  GameSettings* settings = GameSettings::Instance();
  // The bottom panel does not use the side grid, so there is nothing to align.
  if (settings->m_powerupButtonPos == e_PowerupButtonPosition::Bottom) return;
  auto* grid = ComponentOn<GridLayoutGroup>(m_powerupButtonRoot_side.Get());
  if (!grid) return;
  const bool left = SidePanelOnLeft(InputMode::Mode(), settings->m_fireButtons, settings->m_powerupButtonPos);
  // Start corner and alignment must name the same side, so that the first button sits in the
  // corner the group is aligned to.
  grid->SetStartCorner(left ? GridLayoutGroup::e_Corner::LowerLeft : GridLayoutGroup::e_Corner::LowerRight);
  grid->SetChildAlignment(left ? TextAnchor::LowerLeft : TextAnchor::LowerRight);
}

void HUD::SetInputMode() {
  HUD* hud = Instance();
  if (!hud) return;
  hud->ApplyFireButtons();
  // The full-screen button exists for gyro mode and would otherwise lie over the overlay's other
  // modes.
  if (GameObject* full = hud->m_fullScreenButton.Get()) full->SetActive(InputMode::GyroMode());
  const bool mouse = InputMode::MouseMode();
  for (const auto& entry : hud->m_powerupButtons) {
    // A listed button may have been destroyed since it was added, so the reference is tested
    // before its transform is read.
    if (PowerupButton* button = ComponentOn<PowerupButton>(entry.Get() ? &entry->GetTransform() : nullptr)) {
      button->ShowHotkey(mouse);
    }
  }
}

void HUD::RemoveAllPowerupButtons() {
  HUD* hud = Instance();
  if (!hud) return;
  if (Transform* bottom = hud->m_powerupButtonRoot_bottom.Get()) {
    // Only the contents of the bottom panel's child groups are destroyed. The groups themselves
    // must survive, because AddPowerupButton looks up "1" and "2" among them.
    for (Transform* group : bottom->Children()) Extensions::DestroyChildren(*group);
  }
  if (Transform* side = hud->m_powerupButtonRoot_side.Get()) Extensions::DestroyChildren(*side);
  hud->m_powerupButtons.clear();
}

void HUD::AddPowerupButton(int powerupIndex, bool quiet) {
  const std::vector<Powerup*> list = Powerups::powerups();
  const int count = static_cast<int>(list.size());
  // The index refers to the list returned by Powerups::powerups() and is checked before it is used
  // as a subscript.
  if (powerupIndex < 0 || powerupIndex >= count) {
    Log::Warningf("HUD: no power-up at index {} (the list holds {}); no button added", powerupIndex, count);
    return;
  }
  GameObject* button = PowerupButton::Create(*list[static_cast<std::size_t>(powerupIndex)]);
  if (button) AddPowerupButton(*button, quiet);
}

GameObject* HUD::AddPowerupButton(GameObject& button, bool quiet) {
  HUD* hud = Instance();
  if (!hud) return nullptr;
  Transform* parent = nullptr;
  if (GameSettings::Instance()->m_powerupButtonPos != e_PowerupButtonPosition::Bottom) {
    parent = hud->m_powerupButtonRoot_side.Get();
  } else if (Transform* bottom = hud->m_powerupButtonRoot_bottom.Get()) {
    // The new button is not in the list yet. If the first row held five, the fifth button would
    // see a count of four and go to "1", and the sixth would see five and go to "2".
    const bool firstRow = static_cast<int>(hud->m_powerupButtons.size()) < c_ButtonsInFirstRow;
    parent = bottom->Find(firstRow ? "1" : "2");
    if (!parent) parent = bottom;
  }
  if (!parent) {
    Log::Warning("HUD: no power-up panel to hold a button");
    return nullptr;
  }
  return AddPowerupButton(button, quiet, *parent);
}

GameObject* HUD::AddPowerupButton(GameObject& button, bool quiet, Transform& parent) {
  Transform& t = button.GetTransform();
  // The local values are set explicitly after the move, so a button looks the same whichever panel
  // it came from.
  t.SetParent(&parent, false);
  t.SetLocalRotation(Quaternion::Identity());
  t.SetLocalPosition(Vector3::Zero());
  t.SetLocalScale(Vector3::One());
  if (!quiet) {
    FXManager::AddFXToGameObject(FXManager::FxType::StunButtonAdd, button);
    SoundManager::PlayClip("HealthUp");
  }
  if (HUD* hud = Instance()) {
    bool listed = false;
    // A button already listed is not added twice: the size of the list decides the row, so a
    // duplicate would push later buttons to the second row too early.
    for (const auto& entry : hud->m_powerupButtons) listed = listed || entry.Get() == &button;
    if (!listed) hud->m_powerupButtons.emplace_back(&button);
  }
  return &button;
}

void HUD::ReAddPowerupButtons() {
  // Works on a copy, since AddPowerupButton appends to the member list. That list is emptied first
  // so that rows are counted from zero again, and destroyed buttons drop out on the way.
  const std::vector<Ref<GameObject>> buttons = m_powerupButtons;
  m_powerupButtons.clear();
  for (const auto& entry : buttons) {
    // Quiet, because these buttons are only being moved: no effect and no sound.
    if (GameObject* button = entry.Get()) AddPowerupButton(*button, true);
  }
  // Switching the panels off and on again makes their layouts place the moved buttons.
  for (Transform* panel : {m_powerupButtonRoot_bottom.Get(), m_powerupButtonRoot_side.Get()}) {
    if (!panel) continue;
    GameObject& object = panel->GetGameObject();
    // Remembered so that a panel that was off stays off.
    const bool active = object.ActiveSelf();
    object.SetActive(false);
    object.SetActive(active);
  }
}

void HUD::UpdatePowerupButtonCounts() {
  HUD* hud = Instance();
  if (!hud) return;
  for (const auto& entry : hud->m_powerupButtons) {
    PowerupButton* button = ComponentOn<PowerupButton>(entry.Get() ? &entry->GetTransform() : nullptr);
    Powerup* pup = button ? button->GetPowerup() : nullptr;
    if (!pup) continue;
    const int count = Player::PowerupCount(pup->m_type);
    button->Count(count);
    // A power-up that has run out keeps its button, showing zero and disabled.
    button->Enabled(count > 0);
  }
}

// --- Scene handlers -----------------------------------------------------------------------------

void HUD::FireButtonDown(int pointerId) {
  if (PressFires(pointerId)) Gun::Firing(true);
}

// Not filtered as the press is: a release stops the gun even if a menu opened or the input mode
// changed after the press, so the gun is not left firing.
void HUD::FireButtonUp(int /*pointerId*/) {
  Gun::Firing(false);
  Gun::StopFiring();
}

void HUD::FullScreenButtonDown(int pointerId) {
  // Goes through FireButtonDown, so the menu and pointer checks of PressFires hold here too.
  if (InputMode::GyroMode()) FireButtonDown(pointerId);
}

void HUD::FullScreenButtonUp(int pointerId) {
  if (InputMode::GyroMode()) FireButtonUp(pointerId);
}

void HUD::MenuButtonPressed() {
  // The menu opens only while the world is in its Ready state; presses at other times are dropped.
  if (World::State == World::e_State::Ready) MenuGame::Show();
}

void HUD::CenterCameraButtonPressed() {
  GUIDebug::Log("Center Camera button pressed");
  Gun::Center();
}

// --- Component ----------------------------------------------------------------------------------

void HUD::Bind() {
  Transform& panel = GetTransform();
  auto below = [&panel](std::string_view name) { return Extensions::FindRecursive(panel, name); };
  if (GameObject* heat = GameObject::FindIncludingInactive("HeatBar")) {
    m_heatBar.Reset(heat->GetComponent<RectTransform>());
    m_heatBarImage.Reset(heat->GetComponent<Image>());
    // The full width is the bar's size at this moment, so it has to be read before SetHeatBar
    // first resizes the bar.
    if (RectTransform* bar = m_heatBar.Get()) m_heatBarMaxWidth = bar->SizeDelta().x;
  }
  m_scoreAndWaveText.Reset(ComponentOn<CanvasGroup>(below("ScoreAndWave")));
  m_scoreText.Reset(ComponentOn<Text>(below("ScoreText")));
  m_waveText.Reset(ComponentOn<Text>(below("WaveText")));
  m_canvas.Reset(GetComponent<CanvasGroup>());
  m_menuButton.Reset(ComponentOn<CanvasGroup>(below("MenuButton")));
  m_hitIndicator.Reset(ObjectOf(below("HitIndicator")));
  m_hitIndicatorCrit.Reset(ObjectOf(below("HitIndicatorCrit")));
  m_powerupButtonRoot_bottom.Reset(below("Panel_Powerups_Bottom"));
  m_powerupButtonRoot_side.Reset(below("Panel_Powerups_Side"));
  // These three are found by exact path from the panel, so moving them in the hierarchy breaks the
  // link even if their names stay.
  m_fireButtonLeft.Reset(ObjectOf(panel.Find("FireButtons/FireButtonLeft")));
  m_fireButtonRight.Reset(ObjectOf(panel.Find("FireButtons/FireButtonRight")));
  m_gyroIndicator.Reset(ObjectOf(panel.Find("CenterCameraButton/GyroIndicator")));
}

void HUD::Awake() {
  // An overlay that is already cached and alive keeps its place.
  if (!instance.Get()) instance.Reset(this);
  Bind();
  // Must follow Bind: Hide works through the canvas group and gyro indicator that Bind has just
  // stored.
  Hide();
  if (GameObject* hit = m_hitIndicator.Get()) hit->SetActive(false);
  if (GameObject* crit = m_hitIndicatorCrit.Get()) crit->SetActive(false);
  m_powerupButtons.clear();
}

void HUD::Start() {
  if (auto* rect = GetComponent<RectTransform>()) PanelSize = rect->Size();
  // The player's camera gives the size in pixels when there is one; the window's size stands in
  // for it. Unlike PanelSize, ScreenSize is not refreshed in Update.
  if (engine::Camera* camera = Player::Camera()) {
    ScreenSize = Vector2(static_cast<float>(camera->PixelWidth()), static_cast<float>(camera->PixelHeight()));
  } else {
    ScreenSize = Vector2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
  }
  SetFireButtons();
}

void HUD::Update() {
  // The panel follows the window (a desktop window can be resized); the markers read it.
  if (auto* rect = GetComponent<RectTransform>()) PanelSize = rect->Size();
  const int score = Scorecard::TotalScore();
  // Comparing with the last shown score means the text is set only when the number changes.
  if (score != m_shownScore) SetScore(score);
}

void HUD::OnApplicationQuit() { instance.Reset(nullptr); }

// The methods are registered under the names by which data can refer to them, so renaming a string
// here breaks those references. Of the widget references only the two fields listed are
// registered; Bind fills the others by lookup.
void HUD::RegisterType() {
  TypeRegistry::Register<HUD>("HUD")
      .Base<Component>()
      .Field("m_powerupButton", &HUD::m_powerupButton)
      .Field("m_fullScreenButton", &HUD::m_fullScreenButton)
      .Method("FireButtonDown", &HUD::FireButtonDown)
      .Method("FireButtonUp", &HUD::FireButtonUp)
      .Method("FullScreenButtonDown", &HUD::FullScreenButtonDown)
      .Method("FullScreenButtonUp", &HUD::FullScreenButtonUp)
      .Method("MenuButtonPressed", &HUD::MenuButtonPressed)
      .Method("CenterCameraButtonPressed", &HUD::CenterCameraButtonPressed);
}
