// Powerup: one kind of power-up in the catalogue on the scene object "Powerups" — its numbers,
// icons, sounds, price and keys (scene data), its running timer and the countdown of timed kinds.
//
// The uses a player owns and each kind's level live in Player; a use makes the kind one level
// stronger for the rest of the game, and the effect of a use is sized by the level it had before.
// The overlay button (PowerupButton) follows a power-up through its events: OnLevelChanged,
// OnResourceText (the countdown or shells label) and OnActivated (one use shown as spent).
//
// Contents: kinds · constants · price and texts · level · timer · activation · component · fields.
#pragma once

#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Resources.h"
#include "engine/core/Routine.h"
#include "engine/input/KeyCode.h"
#include "engine/render/Sprite.h"
#include "input/ZuveZazInput.h"

class PowerupButton;

class Powerup : public engine::Component {
 public:
  // --- Kinds ----------------------------------------------------------------------------------
  // Index of Player::PowerupCounts, Player::PowerupLevels and Scorecard::PowerupsUsed. Count is
  // the number of kinds, not a kind. The value names form the term keys of names and texts.
  enum class e_Type {
    None = 0,
    FlakAttack = 1,
    WaterCooling = 2,
    ExplosiveShells = 3,
    Rockets = 4,
    FighterSupport = 5,
    RapidFire = 6,
    ShieldBoost = 7,
    Count = 8
  };
  // "FlakAttack", ...; "None" for a value outside the kinds.
  static std::string_view TypeName(e_Type type);

  // --- Constants ------------------------------------------------------------------------------
  static constexpr float c_maxLevel = 9.0f;
  // A timed effect lasts this many times longer at the highest level than at level 0.
  static constexpr float c_maxLevelTimeMult = 2.0f;

  // --- Price and texts ------------------------------------------------------------------------
  // War bonds for `count` uses: count × m_price less 10 % from 3 uses and 20 % from 10, cut to
  // a whole number (3 at 10: 27; 9: 81; 10: 80). Worked in whole numbers, so 81 stays 81.
  int Price(int count) const;
  // The translations of "Powerups/<type>_Title" and "_Desc"; the description's "{0}" is
  // m_resource.
  std::string Name() const;
  std::string Description() const;

  // --- Level ----------------------------------------------------------------------------------
  // Player::PowerupLevel of the type. Setting clamps to 0..9, stores and raises OnLevelChanged
  // with the stored level; a type beyond the level array is ignored.
  int Level() const;
  void Level(int value);
  // Level / 9, 0..1.
  float LevelValue() const;

  // --- Timer ----------------------------------------------------------------------------------
  // Running: m_timer above 0 (seconds, or shells for explosive shells).
  bool Active() const { return m_timer > 0.0f; }
  float Time() const { return m_timer; }
  // Stores the value (never below 0) and shows its whole part on the button.
  void Time(float value);
  // Adds m_resource × (1 at level 0 .. 2 at level 9) seconds and (re)starts the countdown.
  void CountdownTimer();
  // Adds `seconds` to what is left and (re)starts the countdown on the overlay's object.
  void CountdownTimer(float seconds);

  // --- Activation -----------------------------------------------------------------------------
  // The start of a use (run by Powerups::Use): counted on the score card, one use shown as
  // spent, the start sound, and one frame later the level one higher (held at 9).
  engine::Routine iActivate();
  // The end of a use: the button's label cleared and the end sound.
  void Finish();
  // A wave ended: every running effect stops at its next check.
  void WaveEndedHandler();

  // Raised with the new level whenever the level is set.
  engine::Event<int> OnLevelChanged;
  // Raised with the text the button's resource label should show ("" clears it).
  engine::Event<const std::string&> OnResourceText;
  // Raised when a use starts: the button shows one use fewer.
  engine::Event<> OnActivated;

  // --- Component ------------------------------------------------------------------------------
  // Signed on to the wave end from its first enabling until it goes: a disabled power-up still
  // ends with its wave.
  void OnEnable() override;
  void OnDestroy() override;
  static void RegisterType();

  // --- Fields ---------------------------------------------------------------------------------
  e_Type m_type = e_Type::None;  // scene
  // Scene: the effect's size at level 0 — seconds (water cooling, rapid fire, shield boost) or
  // shells (explosive shells); also the value put into the description.
  float m_resource = 0.0f;
  int m_intialCount = 1;                             // uses granted at a game start, an introduction or a random award
  engine::ResourceRef<engine::Sprite> m_iconActive;  // scene
  engine::ResourceRef<engine::Sprite> m_iconInactive;  // scene
  int m_price = 10;                                    // war bonds for one use
  // Scene, optional: played by clip name (the last part of the path) through the sound manager.
  engine::ResourceRef<engine::AudioClip> m_startSound;
  engine::ResourceRef<engine::AudioClip> m_endSound;
  engine::Ref<PowerupButton> m_button;                                    // set by the button when it is prepared
  engine::KeyCode m_hotKey = engine::KeyCode::None;                       // scene
  ZuveZazInput::e_Button m_blasterButton = ZuveZazInput::e_Button::none;  // scene
  float m_timer = 0.0f;
  engine::RoutineHandle m_countdownTimer;

 private:
  engine::Routine iCountdownTimer();
  void ShowText(const std::string& text);

  engine::EventToken m_waveEndedToken = 0;
  bool m_subscribed = false;
};
