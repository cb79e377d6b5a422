// Tutorial: the lesson-by-lesson introduction to the controls and the rules, as texts in the toast
// box over the combat HUD with no enemy about. Its content lives in the additive scene "Tutorial"
// (this component on the root, one Lesson per direct child), loaded the first time the tutorial
// is played and unloaded when it ends; finishing the last lesson records "TutorialCompleted".
//
// Contents: playing and quitting · completion · instance · component · fields.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"

class Lesson;

namespace engine {
class AsyncOperation;
}

class Tutorial : public engine::Component {
 public:
  static constexpr const char* c_SceneName = "Tutorial";
  static constexpr const char* c_CompletedKey = "TutorialCompleted";
  static constexpr const char* c_CanvasName = "Canvas_Tutorial";

  // --- Playing and quitting -------------------------------------------------------------------
  // Game state Tutorial, the screens hidden, the HUD set up for a game; then the lessons on the
  // loaded tutorial, or the scene is loaded first (on GameState, so quitting stops the load).
  static void Play();
  // Ends a running tutorial: the toast closes, the lessons stop and the scene unloads. Nothing
  // but the toast when none is loaded. Called by every abandoned game.
  static void Quit();

  // --- Completion -----------------------------------------------------------------------------
  // Whether the player has finished the tutorial once (the entry exists; its value is not read).
  static bool Completed();
  // Records completion; the entry's value is never read, so any write counts as finished.
  static void Completed(bool value);

  // --- Instance -------------------------------------------------------------------------------
  // The first tutorial created; none once Quit has sent its scene away (the unload takes a
  // frame, and a replay in between must not run on the leaving copy).
  static Tutorial* Instance();
  // The lessons of the scene in child order (filled at the first frame).
  const std::vector<engine::Ref<Lesson>>& Lessons() const { return m_lessons; }

  // Appended to every lesson text: the translated "Tutorial/Continue" in small blue italics.
  static inline std::string continueText;

  // --- Component ------------------------------------------------------------------------------
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  static void RegisterType();

  // --- Fields ---------------------------------------------------------------------------------
  std::vector<engine::Ref<Lesson>> m_lessons;
  engine::TemplateRef m_pointerPrefab;  // scene: the arrow that points at a HUD part

 private:
  // The lessons in order, then completion and the end of the game. Hosted by this component.
  engine::Routine iPlayTutorial();
  // Loads the scene (hosted by GameState) and starts the lessons on the copy that arrives.
  static engine::Routine iLoadScene();
  // Lessons a mode has no use for (the gyroscope lesson outside Gyro mode, the touch lesson in it).
  void DisableLessonsOfOtherModes();
  static void ClearStatics();

  bool m_leaving = false;  // Quit has sent this copy's scene away

  static inline engine::Ref<Tutorial> s_instance;
  static inline std::shared_ptr<engine::AsyncOperation> s_sceneLoad;
  // Quit came while the scene was still loading: the copy that arrives goes again at once.
  static inline bool s_dropArrivingScene = false;
  static inline bool s_clearRegistered = false;
};
