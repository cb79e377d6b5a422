// ToastMessage: one small box that slides open over whatever is on screen with a short text —
// one-time messages, gameplay tips, the tutorial's lessons. It may pause the game until it is
// closed, or close itself after a time. There is no queue: a new text replaces the shown one.
// Its animations and timers run in real time, so a toast works while the game is paused.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class CanvasGroup;
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

class ToastMessage : public engine::Component {
 public:
  static ToastMessage* Instance();

  // --- Showing --------------------------------------------------------------------------------
  static void Show(const std::string& text) { Show(text, true); }
  static void Show(const std::string& text, bool pause) { Show(text, pause, 0.0f); }
  static void Show(const std::string& text, bool pause, float yPos) { Show(text, pause, yPos, false); }
  static void Show(const std::string& text, bool pause, float yPos, bool touchAnywhereToClose);
  // A timed toast that does not pause; `duration` real seconds later the toast closes, whatever
  // shows by then: a text shown meanwhile, a pausing one too, goes with it (and the game resumes).
  static void Show(const std::string& text, float duration, bool touchAnywhereToClose);
  // Shows, then waits while the toast shows (the tutorial's lessons).
  static engine::Routine iShow(std::string text, bool pause, float yOffset);
  // Closes the toast; resumes the game when this toast paused it.
  static void Hide();
  // The close button.
  void Close();
  // Hides a showing toast under a pause screen (false) and brings it back (true).
  static void Enable(bool state);

  // A message shown once per installation ("MessagesShown/" + id).
  static void ShowOnce(const std::string& messageID, bool pause);
  static engine::Routine iShowOnce(std::string messageID);
  // The next gameplay tip as a 7 s toast.
  static void ShowTip();

  static bool Visible();
  // Whether the showing box takes input: false while a pause screen has it hidden.
  static bool Interactable();
  // Moves the showing box to the lowest height from `lowest` up at which it keeps clear of the
  // overlay's controls, the power-up row and `alsoClear` (the tutorial's pointers), under the top
  // band; a box that cannot clear them all stays at `lowest`. The layout may settle a frame after
  // a change, so callers that keep a box up repeat this every frame.
  static void KeepClearOfOverlay(float lowest, const std::vector<engine::Ref<engine::GameObject>>& alsoClear = {});

  // --- State ----------------------------------------------------------------------------------
  // Whether the toast that shows paused the game (and so Hide resumes it).
  static inline bool paused = false;
  static inline bool TouchAnywhereToClose = false;
  static constexpr float defaultYPos = 80.0f;
  static constexpr float c_AnimationSeconds = 0.125f;
  static constexpr float c_TipSeconds = 7.0f;
  // What a tip leaves clear between itself and the overlay's controls (canvas units).
  static constexpr float c_OverlayClearance = 24.0f;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  static void RegisterType();

  engine::Ref<engine::CanvasGroup> m_toastGroup;
  engine::Ref<engine::RectTransform> m_dialogRect;
  engine::Ref<engine::Text> m_text;
  engine::Ref<engine::GameObject> m_fullScreenButton;
  bool m_visible = false;
  engine::RoutineHandle m_animator;

 private:
  void Animate(bool open);
  engine::Routine iAnimate(bool open);
  engine::Routine iCloseAfter(float duration);
  // The box's height (anchored position) at which it keeps clear of the overlay's controls and
  // `alsoClear` below it and of the top band above it; `lowest` without an overlay.
  float ClearOfOverlayYPos(float lowest, const std::vector<engine::Ref<engine::GameObject>>& alsoClear) const;
  void SetInteractable(bool state);
  static void ClearStatics();

  static inline engine::Ref<ToastMessage> s_instance;
};
