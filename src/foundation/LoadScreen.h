// LoadScreen: the script of the first scene, "Loading". It shows its loading indicator, waits a
// moment, brings in the level "Level01" on top of itself and hides the indicator. The loading
// scene stays for the whole run, and every world load shows its indicator again. Before it asks
// for the level it starts SoundBank's workers, so the level's sounds are made (or read) meanwhile.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class LoadScreen : public engine::Component {
 public:
  static constexpr const char* c_LevelScene = "Level01";
  // The parent name of a LoadScreen copy that only stands in for the loading scene.
  static constexpr const char* c_QuickStartName = "QuickStart";

  // The last LoadScreen created; nullptr once its object goes.
  static LoadScreen* Instance();
  // Shows or hides the indicator of Instance (nothing without one).
  static void ShowLoading(bool state);
  // The level did not load (missing or unreadable): the game cannot go on from the loading
  // screen, and the start-up watch ends the run on it. Cleared when a loading screen wakes.
  static bool LevelFailed() { return levelFailed; }

  // --- Set in the scene ---------------------------------------------------------------------
  float m_delayTime = 0.5f;  // seconds before the level is loaded
  engine::Ref<engine::GameObject> m_loadingInfo;

  void Awake() override;
  void Start() override;
  static void RegisterType();

 private:
  engine::Routine iLoadLevel();

  static inline engine::Ref<LoadScreen> instance;
  static inline bool levelFailed = false;
};
