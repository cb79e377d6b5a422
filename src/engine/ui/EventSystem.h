// EventSystem: turns the frame's input into UI events. Pointers (the mouse buttons and every
// touch, each with its pointer id) go to the topmost raycast target under them, across canvases
// in sorting order and through canvas groups and masks: enter/exit, down/up/click, drag and
// wheel. The keyboard and gamepads drive the selected control: arrows or the d-pad or left
// stick move the selection (with key repeat), Tab / Shift+Tab step through the controls in
// reading order, Return or pad A submits, and Escape or pad B cancels — to the selected control
// when it takes a cancel, else as "back" (the onBack binding and the BackPressed event).
//
// One EventSystem is current (the most recently enabled); the UI system makes one when a canvas
// needs it and none exists. It runs after input is polled, before any Update, so game code sees
// this frame's "is the pointer over the UI".
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/EventBinding.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventData.h"

namespace engine {

class Selectable;

class EventSystem final : public Component {
 public:
  EventSystem();
  ~EventSystem() override;
  static void RegisterType();

  static EventSystem* Current();

  // --- Pointers -----------------------------------------------------------------------------
  // Whether the pointer (−1 left mouse, −2 right, −3 middle, 0+ a finger) is over a raycast
  // target of the UI now. A finger that is not down is over nothing.
  bool IsPointerOverGameObject(int pointerId = -1) const;
  // The topmost raycast target at a screen point, or nullptr.
  static GameObject* RaycastTopmost(const Vector2& screenPoint);
  // What this pointer's last event looked like, or nullptr when it has none.
  const PointerEventData* PointerData(int pointerId) const;
  // Pixels a pointer must move before a press becomes a drag.
  int DragThreshold() const { return m_dragThreshold; }
  // How many hit tests Process has run. A pointer that neither moves nor presses nor lets go
  // keeps the answer of its last test until something that can change what lies under it does
  // (see HitTargets.h), so resting over an unchanged UI adds nothing here.
  std::uint64_t HitTests() const { return m_hitTests; }
  void SetDragThreshold(int pixels) { m_dragThreshold = pixels; }

  // --- Selection ------------------------------------------------------------------------------
  GameObject* CurrentSelectedGameObject() const { return m_selected.Get(); }
  // Deselects the old object and selects the new one (nullptr: none).
  void SetSelectedGameObject(GameObject* object);
  // Selected when the keyboard or a pad first navigates and nothing is selected.
  GameObject* FirstSelectedGameObject() const { return m_firstSelected.Get(); }
  void SetFirstSelectedGameObject(GameObject* object) { m_firstSelected.Reset(object); }
  // Whether a pointer press selects the control it presses (input fields always take focus).
  bool SelectOnPointerPress() const { return m_selectOnPointerPress; }
  void SetSelectOnPointerPress(bool select) { m_selectOnPointerPress = select; }
  bool SendNavigationEvents() const { return m_sendNavigationEvents; }
  void SetSendNavigationEvents(bool send) { m_sendNavigationEvents = send; }

  // --- Back -------------------------------------------------------------------------------------
  // Escape / pad B when the selected control does not take it as a cancel.
  EventBinding& OnBack() { return m_onBack; }
  static Event<>& BackPressed();

  // --- Engine side ----------------------------------------------------------------------------
  // Handles this frame's input (the UI system calls it once a frame).
  void Process();
  void OnEnable() override;
  void OnDisable() override;

  // The event being delivered now (a handler bound from data can read the pointer id here).
  static const PointerEventData* CurrentPointerEvent();

 private:
  // Everything a hit test's answer depends on besides the point: when it is as it was, so is
  // the answer.
  struct HitKey {
    std::uint64_t targetChanges = 0;
    std::uint64_t hitPoses = 0;
    int screenWidth = 0;
    int screenHeight = 0;
    bool operator==(const HitKey&) const = default;
  };
  struct LastHit {
    Vector2 position;
    Ref<GameObject> hit;
    bool hadHit = false;
  };
  static HitKey CurrentHitKey();

  PointerEventData& DataFor(int pointerId);
  void ProcessPointers();
  void ProcessPress(PointerEventData& data, GameObject* hit);
  void ProcessRelease(PointerEventData& data, GameObject* hit, bool isTouch);
  void ProcessDrag(PointerEventData& data);
  void HandleEnterExit(PointerEventData& data, GameObject* newEnter);
  void ProcessNavigation();
  bool SendMove(float unscaledTime);
  void StepTab(bool backwards);
  void SelectFirst();

  std::map<int, PointerEventData> m_pointers;
  // Each pointer's last hit test, good while m_hitKey is the current key.
  std::map<int, LastHit> m_lastHits;
  HitKey m_hitKey;
  std::uint64_t m_hitTests = 0;
  Ref<GameObject> m_selected;
  Ref<GameObject> m_firstSelected;
  bool m_sendNavigationEvents = true;
  bool m_selectOnPointerPress = false;
  int m_dragThreshold = 10;
  float m_repeatDelay = 0.5f;  // seconds held before a move repeats
  float m_repeatRate = 10.0f;  // moves per second while held after that
  EventBinding m_onBack;

  Vector2 m_lastMove;
  int m_consecutiveMoves = 0;
  float m_lastMoveTime = -1000.0f;
  bool m_selecting = false;
};

}  // namespace engine
