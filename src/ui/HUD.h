// HUD: the in-combat overlay on "Panel_HUD" (inside "Canvas_HUD_Screen"): score, wave number,
// gun-heat bar, hit indicators, fire buttons, the menu button, the centre-camera button with its
// gyroscope indicator, and the two panels that hold the power-up buttons. Nearly everything is
// static and acts on the single instance; the flows, combat and the screens push what it shows.
// The shield row (HealthBar), the centre message (HUDMessage) and the off-screen markers are
// overlay parts of their own.
//
// The fire-button and panel rules decide which on-screen controls exist in each input mode, and
// correct the two layout settings in memory when they conflict (saved with the next settings save).
//
// Contents: settings enumerations · instance · showing · texts · combat feedback · controls ·
// scene handlers · layout rules · component.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {
class Camera;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

class HealthBar;
enum class e_inputMode;

class HUD : public engine::Component {
 public:
  // Which on-screen fire buttons show. Count is the number of choices, not a choice.
  enum class e_FireButtons { Both = 0, Left = 1, Right = 2, None = 3, Count = 4 };
  // Where the power-up buttons sit. Side: the side without a fire button (resolved to Left or
  // Right the first time the fire buttons are laid out).
  enum class e_PowerupButtonPosition { Bottom = 0, Side = 1, Left = 2, Right = 3 };
  // When the aim assist helps: in the first waves only, always, or never.
  enum class e_AimAssist { FirstWaves = 0, Always = 1, Off = 2 };

  static constexpr const char* c_ObjectName = "Panel_HUD";
  static constexpr const char* c_CanvasName = "Canvas_HUD_Screen";
  // The hit pulse: seconds, and the indicator's scale at its start and end.
  static constexpr float c_HitPulseSeconds = 0.125f;
  static constexpr float c_HitPulseFrom = 0.8f;
  static constexpr float c_HitPulseTo = 1.2f;
  // The wave label's fade, real seconds.
  static constexpr float c_WaveFadeSeconds = 0.5f;
  // Bottom panel: the first this many buttons fill group "1", the rest group "2".
  static constexpr int c_ButtonsInFirstRow = 3;

  // --- Instance -------------------------------------------------------------------------------
  // The cached HUD; else the one on "Panel_HUD" (cached). Empty while there is none.
  static HUD* Instance();
  // The world camera of the canvas on "Canvas_HUD_Screen" (nullptr for an overlay canvas).
  static engine::Camera* Camera();

  // --- Showing and hiding -----------------------------------------------------------------------
  // For a new game: no power-up buttons, the controls of the input mode, the shield row unless the
  // mode has no shields, the wave label where waves are shown.
  static void Init();
  // Visible, interactable and taking pointers; re-lays the controls and the power-up buttons.
  static void Show();
  // Invisible and letting pointers through.
  static void Hide();
  static void ShowMenuButton();
  static void HideMenuButton();

  // --- Texts ----------------------------------------------------------------------------------
  static void SetScore(int score);
  static void SetWave(int waveNum);
  // The wave label ("Wave 3", "Bonus Wave 1"); only where waves are shown.
  static void SetWave(int waveNum, bool bonus);
  static void SetWaveText(const std::string& text);
  // Fades the wave label in / out over 0.5 s of real time.
  static void ShowWave();
  static void HideWave();

  // --- Combat feedback --------------------------------------------------------------------------
  // The heat bar: level 0..1, and whether the guns are overheated. Every frame by the gun.
  static void SetHeatBar(float level, bool overheated);
  // The hit indicator's pulse, in its plain or critical form.
  static void ShowHit();
  static void ShowHit(bool critical);

  // --- Controls ---------------------------------------------------------------------------------
  static void SetFireButtons();
  static void SetPowerupButtonsPos();
  // The controls of the input mode: fire buttons, the full-screen fire button (gyroscope only),
  // the power-up buttons' hot-key badges (mouse only).
  static void SetInputMode();
  // Power-up buttons: all removed; one made (PowerupButton::Create) and added for a catalogue
  // index (quiet: no effect or sound); each button's count and look refreshed from the stock.
  static void RemoveAllPowerupButtons();
  static void AddPowerupButton(int powerupIndex, bool quiet);
  // Places a button object on the panel the setting selects; returns the object.
  static engine::GameObject* AddPowerupButton(engine::GameObject& button, bool quiet);
  static engine::GameObject* AddPowerupButton(engine::GameObject& button, bool quiet, engine::Transform& parent);
  static void UpdatePowerupButtonCounts();
  // Moves every listed button to the panel the current setting selects, in order, quietly.
  void ReAddPowerupButtons();
  // The buttons shown, in the order they were added.
  const std::vector<engine::Ref<engine::GameObject>>& PowerupButtons() const { return m_powerupButtons; }

  // --- Handlers bound to the scene's buttons (pointer id: −1 left mouse, −2 right, 0+ touch) ------
  void FireButtonDown(int pointerId);
  void FireButtonUp(int pointerId);
  void FullScreenButtonDown(int pointerId);
  void FullScreenButtonUp(int pointerId);
  void MenuButtonPressed();
  void CenterCameraButtonPressed();

  // --- Layout rules (what the operations above apply) ---------------------------------------------
  struct FireButtonsShown {
    bool left = false;
    bool right = false;
  };
  // Which fire buttons show in `mode`; corrects `fireButtons` and `panel` as the layout requires.
  static FireButtonsShown LayOutFireButtons(e_inputMode mode, e_FireButtons& fireButtons,
                                            e_PowerupButtonPosition& panel);
  // Whether the side panel aligns to the left (nothing is stored).
  static bool SidePanelOnLeft(e_inputMode mode, e_FireButtons fireButtons, e_PowerupButtonPosition panel);
  // Green → yellow up to half heat, yellow → red above it; red when overheated.
  static engine::Color HeatBarColor(float level, bool overheated);
  // Whether a fire-button press fires: the left mouse button or a touch, never the right button;
  // in mouse mode only while the mouse button fires; never while a screen covers the overlay.
  static bool PressFires(int pointerId);

  // --- Component --------------------------------------------------------------------------------
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationQuit() override;
  static void RegisterType();

  // --- Fields -------------------------------------------------------------------------------------
  static inline engine::Vector2 ScreenSize;  // pixels of the player's camera, at the first frame
  static inline engine::Vector2 PanelSize;   // the panel's own size (the screen in panel units), every frame
  engine::TemplateRef m_powerupButton;       // scene: the template of every power-up button
  engine::Ref<engine::RectTransform> m_heatBar;
  engine::Ref<engine::Image> m_heatBarImage;
  float m_heatBarMaxWidth = 0.0f;
  engine::Ref<engine::CanvasGroup> m_scoreAndWaveText;
  engine::Ref<engine::Text> m_scoreText;
  engine::Ref<engine::Text> m_waveText;
  engine::Ref<engine::CanvasGroup> m_canvas;
  engine::Ref<engine::CanvasGroup> m_menuButton;
  engine::Ref<engine::GameObject> m_fullScreenButton;  // scene: the gyroscope mode's fire button
  engine::Ref<engine::GameObject> m_hitIndicator;
  engine::Ref<engine::GameObject> m_hitIndicatorCrit;
  engine::Ref<engine::Transform> m_powerupButtonRoot_bottom;
  engine::Ref<engine::Transform> m_powerupButtonRoot_side;
  std::vector<engine::Ref<engine::GameObject>> m_powerupButtons;
  engine::Ref<engine::GameObject> m_fireButtonLeft;
  engine::Ref<engine::GameObject> m_fireButtonRight;
  engine::Ref<engine::GameObject> m_gyroIndicator;
  static inline engine::Ref<HealthBar> healthBar;  // registered by the shield row at its first frame

 private:
  void Bind();
  void ApplyFireButtons();
  void ApplyPowerupButtonsPos();
  void ApplyInputMode();
  engine::Routine iHitPulse(engine::Ref<engine::GameObject> indicator);
  void FadeWave(bool show);

  int m_shownScore = -1;  // the score the label holds, so an unchanged score is not rewritten
  engine::RoutineHandle m_waveFade;
  static inline engine::Ref<HUD> instance;
};
