/*
 * Turns the input facade's pointers and keys into handler calls on UI objects: Process runs the
 * pointers first, then keyboard and gamepad navigation. A pointer's topmost hit is looked up, or
 * kept from before while nothing it depends on has changed, and then feeds press, release, drag
 * and hover handling. One PointerEventData per pointer id carries press, drag and hover state from
 * frame to frame. Both halves share the selected object: a press can clear it, and moves and Tab
 * change it. Handlers may alter the UI at each step, so objects are kept in Refs and read again
 * after events.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/HitTargets.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiWalk.h"

namespace engine {
namespace {

std::vector<EventSystem*> s_systems;  // enabled, the most recently enabled last
const PointerEventData* s_currentPointerEvent = nullptr;
constexpr float c_DoubleClickSeconds = 0.3f;

// Delivers a pointer event, publishing it for handlers bound from data.
template <typename T>
bool SendPointer(GameObject* target, PointerEventData& data, void (T::*fn)(PointerEventData&)) {
  // Saved and put back rather than cleared, so an event sent from inside a handler leaves the
  // outer event current when it returns.
  const PointerEventData* previous = s_currentPointerEvent;
  s_currentPointerEvent = &data;
  const bool handled = ui_events::Execute<T>(target, data, fn);
  s_currentPointerEvent = previous;
  return handled;
}

// Points exactly on an edge count as inside.
bool Contains(const Rect& r, const Vector2& p) {
  return p.x >= r.xMin() && p.x <= r.xMax() && p.y >= r.yMin() && p.y <= r.yMax();
}

// An object counts as its own ancestor; a null on either side gives false.
bool IsAncestorOrSelf(const GameObject* ancestor, const GameObject* object) {
  for (const GameObject* o = object; o; o = o->ParentObject()) {
    if (o == ancestor) return true;
  }
  return false;
}

// The controls the keyboard can step through, in reading order (top to bottom, then left to
// right), on the root canvas `canvas` (or every canvas when nullptr).
void NavigableInReadingOrder(Canvas* canvas, std::vector<Selectable*>& out) {
  out.clear();
  for (Selectable* s : Selectable::AllSelectables()) {
    if (!s->IsInteractable() || s->GetNavigation().mode == Navigation::e_Mode::None) continue;
    if (canvas) {
      const Graphic* g = s->GetComponent<Graphic>();
      // A control's canvas is found through the Graphic on its own object, so one without a
      // Graphic is left out when a canvas is given.
      Canvas* own = g ? g->GetCanvas() : nullptr;
      if (!own || own->RootCanvas() != canvas) continue;
    }
    out.push_back(s);
  }
  auto center = [](const Selectable* s) {
    const RectTransform* r = s->GetComponent<RectTransform>();
    return r ? r->WorldRect().center() : Vector2::Zero();
  };
  std::stable_sort(out.begin(), out.end(), [&](const Selectable* a, const Selectable* b) {
    const Vector2 ca = center(a);
    const Vector2 cb = center(b);
    // Rows a few pixels apart count as one row.
    if (Mathf::Abs(ca.y - cb.y) > 4.0f) return ca.y > cb.y;
    return ca.x < cb.x;
  });
}

// Takes the root of the nearest enabled canvas at or above the object. A null result, passed on to
// NavigableInReadingOrder, means every canvas.
Canvas* RootCanvasOf(const GameObject& object) {
  for (const GameObject* o = &object; o; o = o->ParentObject()) {
    if (Canvas* c = o->GetComponent<Canvas>(); c && c->Enabled()) return c->RootCanvas();
  }
  return nullptr;
}

}  // namespace

EventSystem::EventSystem() = default;
// Erased here too, so Current() cannot return a destroyed system; erasing one that is not listed
// does nothing.
EventSystem::~EventSystem() { std::erase(s_systems, this); }

void EventSystem::RegisterType() {
  TypeRegistry::Register<EventSystem>("EventSystem")
      .Base<Component>()
      .Field("firstSelected", &EventSystem::m_firstSelected)
      .Field("sendNavigationEvents", &EventSystem::m_sendNavigationEvents)
      .Field("selectOnPointerPress", &EventSystem::m_selectOnPointerPress)
      .Field("dragThreshold", &EventSystem::m_dragThreshold)
      .Field("repeatDelay", &EventSystem::m_repeatDelay)
      .Field("repeatRate", &EventSystem::m_repeatRate)
      .Field("onBack", &EventSystem::m_onBack);
}

// The latest enabled system wins; when it is disabled, the one enabled before it takes over again.
EventSystem* EventSystem::Current() { return s_systems.empty() ? nullptr : s_systems.back(); }

void EventSystem::OnEnable() {
  // Removing first keeps a system listed once and moves it to the end.
  std::erase(s_systems, this);
  s_systems.push_back(this);
}

void EventSystem::OnDisable() {
  std::erase(s_systems, this);
  // Exits go out before the pointer data is dropped, because the list of hovered objects lives in
  // that data. The selection stays as it is.
  for (auto& [id, data] : m_pointers) HandleEnterExit(data, nullptr);
  m_pointers.clear();
  m_lastHits.clear();
}

Event<>& EventSystem::BackPressed() {
  // Built on first use, so code can subscribe before an event system exists.
  static Event<> event;
  return event;
}

const PointerEventData* EventSystem::CurrentPointerEvent() { return s_currentPointerEvent; }

// Gives nullptr for an id that is not tracked, such as a finger that has lifted.
const PointerEventData* EventSystem::PointerData(int pointerId) const {
  auto it = m_pointers.find(pointerId);
  return it == m_pointers.end() ? nullptr : &it->second;
}

// Answers from the hit stored by the last pointer pass and makes no new hit test.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  const PointerEventData* data = PointerData(pointerId);
  return data && data->pointerCurrentRaycast;
}

GameObject* EventSystem::RaycastTopmost(const Vector2& point) {
  static std::vector<Canvas*> s_canvases;
  Canvas::GetCanvasesInDrawOrder(s_canvases);
  // Canvases are tried from the last drawn to the first, so a hit on a front canvas ends the
  // search. Inside one canvas the walk has to finish, since a later graphic may cover an earlier
  // hit.
  for (auto it = s_canvases.rbegin(); it != s_canvases.rend(); ++it) {
    GameObject* hit = nullptr;
    // Later graphics draw over earlier ones, so the last one hit is on top.
    ui_walk::WalkCanvas(**it, [&](Graphic& graphic, const ui_walk::State& state) {
      if (!graphic.RaycastTarget() || !state.blocksRaycasts) return;
      if (state.clipped && !Contains(state.clip, point)) {
        // Its pose is brought up to date all the same: a transform left stale would not count
        // the next move of its parents (a list scrolling it into view) as a change.
        graphic.GetTransform().LocalToWorldMatrix();
        return;
      }
      if (graphic.Raycast(point)) hit = &graphic.GetGameObject();
    });
    if (hit) return hit;
  }
  return nullptr;
}

// What a stored hit depends on besides the pointer's own position. ProcessPointers drops its
// stored hits once this key differs from the one they were made under.
EventSystem::HitKey EventSystem::CurrentHitKey() {
  return HitKey{hit_targets::Changes(), Transform::HitPoseVersion(), Screen::Width(), Screen::Height()};
}

// Id and button are set when the entry is created; later calls return the same entry with its
// press, click and hover state intact. Touch ids fall through to Left, which makes a finger count
// as primary.
PointerEventData& EventSystem::DataFor(int pointerId) {
  auto [it, inserted] = m_pointers.try_emplace(pointerId);
  if (inserted) {
    it->second.pointerId = pointerId;
    it->second.button = pointerId == c_PointerRightMouse    ? PointerEventData::e_Button::Right
                        : pointerId == c_PointerMiddleMouse ? PointerEventData::e_Button::Middle
                                                            : PointerEventData::e_Button::Left;
  }
  return it->second;
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
  // Selecting from inside a select or deselect handler would lose one of the two events.
  if (m_selecting) return;
  GameObject* old = m_selected.Get();
  if (old == object) return;
  m_selecting = true;
  BaseEventData data;
  if (old) ui_events::Execute<IDeselectHandler>(old, data, &IDeselectHandler::OnDeselect);
  // Changed between the two events: a deselect handler still reads the old selection, a select
  // handler already reads the new one.
  m_selected.Reset(object);
  if (object) ui_events::Execute<ISelectHandler>(object, data, &ISelectHandler::OnSelect);
  m_selecting = false;
}

void EventSystem::Process() {
  // Pointers come first, so a key pressed in the same frame goes to whatever the click left
  // selected.
  ProcessPointers();
  ProcessNavigation();
}

void EventSystem::ProcessPointers() {
  const std::vector<Pointer>& pointers = Input::Pointers();
  // Pointers no longer reported (touches took over from the mouse, the mouse went away): their
  // hover ends.
  for (auto it = m_pointers.begin(); it != m_pointers.end();) {
    const bool reported =
        std::any_of(pointers.begin(), pointers.end(), [&](const Pointer& p) { return p.pointerId == it->first; });
    if (reported) {
      ++it;
      continue;
    }
    HandleEnterExit(it->second, nullptr);
    m_lastHits.erase(it->first);
    it = m_pointers.erase(it);
  }

  // The mouse buttons share one position: one hit test serves them all.
  bool haveCached = false;
  Vector2 cachedPosition;
  GameObject* cachedHit = nullptr;
  for (const Pointer& pointer : pointers) {
    const bool isTouch = pointer.pointerId >= 0;
    PointerEventData& data = DataFor(pointer.pointerId);
    // These fields are rewritten each frame; the press, drag and hover fields carry over.
    data.position = pointer.position;
    data.delta = pointer.delta;
    data.scrollDelta = Vector2::Zero();
    data.used = false;
    // Looked at per pointer: the handlers of the one before may have changed the UI.
    if (const HitKey key = CurrentHitKey(); !(key == m_hitKey)) {
      m_lastHits.clear();
      m_hitKey = key;
    }
    GameObject* hit = nullptr;
    auto last = m_lastHits.find(pointer.pointerId);
    // A press or a release always looks afresh, as a click must land on what is there now.
    const bool keep = last != m_lastHits.end() && !pointer.pressed && !pointer.released &&
                      last->second.position.ExactlyEquals(pointer.position) &&
                      (last->second.hit || !last->second.hadHit);
    if (keep) {
      hit = last->second.hit.Get();
    } else {
      if (!haveCached || !cachedPosition.ExactlyEquals(pointer.position)) {
        cachedHit = RaycastTopmost(pointer.position);
        ++m_hitTests;
        cachedPosition = pointer.position;
        haveCached = true;
      }
      hit = cachedHit;
      LastHit& entry = m_lastHits[pointer.pointerId];
      entry.position = pointer.position;
      entry.hit.Reset(hit);
      // Tells a real miss from a hit whose object has since gone. A stored miss can be reused, but
      // an empty Ref with hadHit true forces a new test.
      entry.hadHit = hit != nullptr;
    }
    data.pointerCurrentRaycast.Reset(hit);

    if (pointer.pressed) {
      // A finger has no hover before it lands, so it enters the object before OnPointerDown is
      // sent.
      if (isTouch) HandleEnterExit(data, hit);
      ProcessPress(data, hit);
    }
    // A tap that begins and ends within one frame reports both flags; press has already run above,
    // so the release can still produce a click.
    if (pointer.released) {
      ProcessRelease(data, hit, isTouch);
    } else if (pointer.held) {
      ProcessDrag(data);
    }
    // Of the mouse ids, the left button's carries the hover, so the three buttons do not each send
    // enter and exit. A lifted finger is skipped because ProcessRelease has already sent its
    // exits.
    if (!isTouch && pointer.pointerId == c_PointerLeftMouse) {
      HandleEnterExit(data, hit);
    } else if (isTouch && !pointer.released) {
      HandleEnterExit(data, hit);
    }
  }

  const Vector2 scroll = Input::MouseScrollDelta();
  if (!scroll.ExactlyEquals(Vector2::Zero())) {
    // The wheel has no pointer of its own and uses what lies under the left button's pointer; with
    // no such entry the scroll is dropped.
    if (auto it = m_pointers.find(c_PointerLeftMouse); it != m_pointers.end()) {
      PointerEventData& data = it->second;
      data.scrollDelta = scroll;
      GameObject* target = ui_events::GetHandler<IScrollHandler>(data.pointerCurrentRaycast.Get());
      SendPointer<IScrollHandler>(target, data, &IScrollHandler::OnScroll);
    }
  }

  // A finger that lifted has no pointer any more.
  for (const Pointer& pointer : pointers) {
    if (pointer.pointerId >= 0 && pointer.released) {
      // With the entry gone, a later touch that reuses the id starts with fresh state.
      m_pointers.erase(pointer.pointerId);
      m_lastHits.erase(pointer.pointerId);
    }
  }
}

void EventSystem::ProcessPress(PointerEventData& data, GameObject* hit) {
  data.eligibleForClick = true;
  // If the pointer is also reported as held this frame, ProcessDrag then sees no movement and
  // sends no OnDrag for the jump to the press point.
  data.delta = Vector2::Zero();
  data.dragging = false;
  // Restored for each press before handlers run, so a handler that turns it off affects this press
  // alone.
  data.useDragThreshold = true;
  data.pressPosition = data.position;

  // A press anywhere but on the selected control (or inside it) drops the selection.
  GameObject* selectTarget = ui_events::GetHandler<ISelectHandler>(hit);
  // Clears without choosing a new object, and does so before OnPointerDown, so a control that
  // selects itself there keeps the selection.
  if (selectTarget != m_selected.Get()) SetSelectedGameObject(nullptr);

  GameObject* pressed = ui_events::GetHandler<IPointerDownHandler>(hit);
  if (pressed) SendPointer<IPointerDownHandler>(pressed, data, &IPointerDownHandler::OnPointerDown);
  // An object with a click handler but no down handler is still recorded as pressed; otherwise
  // ProcessRelease could not match it and would send no click.
  if (!pressed) pressed = ui_events::GetHandler<IPointerClickHandler>(hit);

  const float now = Time::UnscaledTime();
  // Time is measured from the previous press, so a chain can go on. Presses on one object at 5.0,
  // 5.2 and 5.4 s count 1, 2 and 3; the next at 5.8 s is 0.4 s later and counts 1 again. A press
  // on nothing clears lastPress and breaks the chain.
  if (pressed && data.lastPress.Get() == pressed && now - data.clickTime < c_DoubleClickSeconds) {
    ++data.clickCount;
  } else {
    data.clickCount = 1;
  }
  data.clickTime = now;
  data.pointerPress.Reset(pressed);
  data.lastPress.Reset(pressed);
  data.rawPointerPress.Reset(hit);
  GameObject* drag = ui_events::GetHandler<IDragHandler>(hit);
  data.pointerDrag.Reset(drag);
  if (drag) {
    SendPointer<IInitializePotentialDragHandler>(drag, data,
                                                 &IInitializePotentialDragHandler::OnInitializePotentialDrag);
  }
}

void EventSystem::ProcessRelease(PointerEventData& data, GameObject* hit, bool isTouch) {
  GameObject* pressed = data.pointerPress.Get();
  // The up event goes to whatever took the press, even when the pointer is now elsewhere.
  if (pressed) SendPointer<IPointerUpHandler>(pressed, data, &IPointerUpHandler::OnPointerUp);
  GameObject* clickTarget = ui_events::GetHandler<IPointerClickHandler>(hit);
  // Both ends are compared after the search for a handler, so pressing a button's label and
  // releasing on its background is still a click on the button.
  if (pressed && pressed == clickTarget && data.eligibleForClick) {
    SendPointer<IPointerClickHandler>(pressed, data, &IPointerClickHandler::OnPointerClick);
  }
  data.eligibleForClick = false;
  data.pointerPress.Reset();
  data.rawPointerPress.Reset();
  // Sent while dragging and pointerDrag are still set, so the handler can read them. A press that
  // never became a drag gets no end event.
  if (GameObject* drag = data.pointerDrag.Get(); drag && data.dragging) {
    SendPointer<IEndDragHandler>(drag, data, &IEndDragHandler::OnEndDrag);
  }
  data.dragging = false;
  data.pointerDrag.Reset();
  if (isTouch) {
    HandleEnterExit(data, nullptr);
  } else if (data.pointerId == c_PointerLeftMouse && hit != data.pointerEnter.Get()) {
    // What was entered during a drag is re-entered properly now that the button is up.
    HandleEnterExit(data, nullptr);
    HandleEnterExit(data, hit);
  }
}

void EventSystem::ProcessDrag(PointerEventData& data) {
  GameObject* drag = data.pointerDrag.Get();
  if (!drag) return;
  const bool moving = data.delta.SqrMagnitude() > 0.0f;
  if (!data.dragging) {
    const float threshold = static_cast<float>(m_dragThreshold);
    // Squared lengths avoid a square root. With a threshold of 10 pixels, a move of 6 across and 8
    // up gives 36 + 64 = 100, which just starts the drag. With the threshold off, the drag begins
    // even without movement.
    if (!data.useDragThreshold || (data.position - data.pressPosition).SqrMagnitude() >= threshold * threshold) {
      SendPointer<IBeginDragHandler>(drag, data, &IBeginDragHandler::OnBeginDrag);
      data.dragging = true;
    }
  }
  // A pointer held still during a drag sends no OnDrag.
  if (data.dragging && moving) {
    // Once a drag takes over, the press is no longer a click (a button inside a scroll list).
    if (GameObject* pressed = data.pointerPress.Get(); pressed && pressed != drag) {
      // An object that takes both the press and the drag does not come here: it keeps its press
      // and gets OnPointerUp on release.
      SendPointer<IPointerUpHandler>(pressed, data, &IPointerUpHandler::OnPointerUp);
      data.eligibleForClick = false;
      data.pointerPress.Reset();
      data.rawPointerPress.Reset();
    }
    SendPointer<IDragHandler>(drag, data, &IDragHandler::OnDrag);
  }
}

// Moves the hover by sending exits from the old object upwards, then enters from the new one
// upwards, both stopping at their nearest common ancestor. Going from button A's label to button B
// in the same panel, the label and A get exit, B gets enter, and the panel hears nothing.
void EventSystem::HandleEnterExit(PointerEventData& data, GameObject* newEnter) {
  // Nothing entered any more (or first time in): exit everything hovered.
  if (!newEnter || !data.pointerEnter) {
    // Also reached when the entered object was destroyed: its Ref is empty, but its surviving
    // ancestors in the list are still owed an exit.
    for (auto it = data.hovered.rbegin(); it != data.hovered.rend(); ++it) {
      if (GameObject* o = it->Get()) SendPointer<IPointerExitHandler>(o, data, &IPointerExitHandler::OnPointerExit);
    }
    data.hovered.clear();
    if (!newEnter) {
      data.pointerEnter.Reset();
      return;
    }
  }
  GameObject* oldEnter = data.pointerEnter.Get();
  if (oldEnter == newEnter) return;
  // Objects above both keep their hover; those only above the old one are left.
  GameObject* common = nullptr;
  // Without an old object, common stays null and the enter loop below runs up to the root.
  for (GameObject* o = oldEnter; o && !common; o = o->ParentObject()) {
    if (IsAncestorOrSelf(o, newEnter)) common = o;
  }
  for (GameObject* o = oldEnter; o && o != common; o = o->ParentObject()) {
    SendPointer<IPointerExitHandler>(o, data, &IPointerExitHandler::OnPointerExit);
    // Also clears out Refs whose object no longer exists.
    std::erase_if(data.hovered, [o](const Ref<GameObject>& h) { return h.Get() == o || !h; });
  }
  // Set between the two loops: exit handlers see the old object here, enter handlers the new one.
  data.pointerEnter.Reset(newEnter);
  for (GameObject* o = newEnter; o && o != common; o = o->ParentObject()) {
    SendPointer<IPointerEnterHandler>(o, data, &IPointerEnterHandler::OnPointerEnter);
    data.hovered.emplace_back(o);
  }
}

void EventSystem::ProcessNavigation() {
  GameObject* selected = m_selected.Get();
  // An object hidden while selected is dropped here, before keys could reach it.
  if (selected && !selected->ActiveInHierarchy()) {
    SetSelectedGameObject(nullptr);
    selected = nullptr;
  }
  if (selected) {
    BaseEventData data;
    ui_events::Execute<IUpdateSelectedHandler>(selected, data, &IUpdateSelectedHandler::OnUpdateSelected);
    // Returning here also skips Tab, submit and the back event, so Escape in such a field does not
    // leave the screen.
    if (data.used) return;  // an input field keeps the keys to itself
  }
  if (!m_sendNavigationEvents) return;

  SendMove(Time::UnscaledTime());
  if (Input::GetKeyDown(KeyCode::Tab)) {
    StepTab(Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift));
  }
  // Read again, because the move or Tab above may have changed the selection; Return in the same
  // frame then submits the new object.
  selected = m_selected.Get();
  if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter) ||
      Input::GetGamepadButtonDown(GamepadButton::South)) {
    if (selected) {
      BaseEventData data;
      ui_events::Execute<ISubmitHandler>(selected, data, &ISubmitHandler::OnSubmit);
    }
  }
  if (Input::GetKeyDown(KeyCode::Escape) || Input::GetGamepadButtonDown(GamepadButton::East)) {
    selected = m_selected.Get();
    BaseEventData data;
    // Having a cancel handler is not enough: it must also mark the event used, or both back events
    // still fire.
    const bool handled =
        selected && ui_events::Execute<ICancelHandler>(selected, data, &ICancelHandler::OnCancel) && data.used;
    if (!handled) {
      m_onBack.Invoke();
      BackPressed().Raise();
    }
  }
}

// Combines keys, d-pad and stick into one direction and decides whether it acts now or waits for
// the repeat time. Returns true when a move was acted on, including one that just made a first
// selection.
bool EventSystem::SendMove(float now) {
  Vector2 move;
  bool fresh = false;
  auto axis = [&](KeyCode negativeKey, KeyCode positiveKey, GamepadButton negativePad, GamepadButton positivePad,
                  GamepadAxis stick, float stickSign) {
    float v = 0.0f;
    // A key tapped within one frame is down without being held: it still counts.
    const bool negativeDown = Input::GetKeyDown(negativeKey) || Input::GetGamepadButtonDown(negativePad);
    const bool positiveDown = Input::GetKeyDown(positiveKey) || Input::GetGamepadButtonDown(positivePad);
    if (negativeDown || Input::GetKey(negativeKey) || Input::GetGamepadButton(negativePad)) v -= 1.0f;
    if (positiveDown || Input::GetKey(positiveKey) || Input::GetGamepadButton(positivePad)) v += 1.0f;
    fresh = fresh || negativeDown || positiveDown;
    const float s = Input::GetGamepadAxis(stick) * stickSign;
    // Opposite keys cancel to 0, and then the stick may decide. Past half its travel it counts as
    // a full step, so moves are never partial.
    if (v == 0.0f && Mathf::Abs(s) > 0.5f) v = s > 0.0f ? 1.0f : -1.0f;
    return v;
  };
  move.x = axis(KeyCode::LeftArrow, KeyCode::RightArrow, GamepadButton::DpadLeft, GamepadButton::DpadRight,
                GamepadAxis::LeftX, 1.0f);
  move.y = axis(KeyCode::DownArrow, KeyCode::UpArrow, GamepadButton::DpadDown, GamepadButton::DpadUp,
                GamepadAxis::LeftY, 1.0f);
  if (move.x == 0.0f && move.y == 0.0f) {
    // The next direction then counts as new and acts without waiting.
    m_consecutiveMoves = 0;
    return false;
  }
  // A positive dot product means less than 90 degrees apart. Going from right (1,0) to up-right
  // (1,1) gives 1 and continues the repeat; from right to up gives 0 and acts at once.
  const bool similar = m_consecutiveMoves > 0 && Vector2::Dot(move, m_lastMove) > 0.0f;
  if (!fresh && similar) {
    // With a delay of 0.5 s and a rate of 10, a held key moves at 0, 0.5, 0.6 and 0.7 s. The lower
    // bound keeps a rate of 0 from dividing by zero and makes the wait 100 s.
    const float wait = m_consecutiveMoves == 1 ? m_repeatDelay : 1.0f / Mathf::Max(m_repeatRate, 0.01f);
    if (now < m_lastMoveTime + wait) return false;
  }
  m_consecutiveMoves = (fresh || !similar) ? 1 : m_consecutiveMoves + 1;
  m_lastMove = move;
  m_lastMoveTime = now;

  GameObject* selected = m_selected.Get();
  if (!selected) {
    // With nothing selected, the move is spent on making a selection and no OnMove is sent.
    SelectFirst();
    return true;
  }
  AxisEventData data;
  data.moveVector = move;
  // An exact diagonal goes to the vertical branch, so (1,1) becomes Up; moveVector still holds
  // both parts.
  if (Mathf::Abs(move.x) > Mathf::Abs(move.y)) {
    data.moveDir = move.x > 0.0f ? MoveDirection::Right : MoveDirection::Left;
  } else {
    data.moveDir = move.y > 0.0f ? MoveDirection::Up : MoveDirection::Down;
  }
  ui_events::Execute<IMoveHandler>(selected, data, &IMoveHandler::OnMove);
  return true;
}

void EventSystem::SelectFirst() {
  // The configured object wins as long as it is active; whether it is interactable is not checked.
  if (GameObject* first = m_firstSelected.Get(); first && first->ActiveInHierarchy()) {
    SetSelectedGameObject(first);
    return;
  }
  // The first control in reading order on the frontmost canvas that has any.
  static std::vector<Canvas*> s_canvases;
  static std::vector<Selectable*> s_order;
  Canvas::GetCanvasesInDrawOrder(s_canvases);
  for (auto it = s_canvases.rbegin(); it != s_canvases.rend(); ++it) {
    // Nested canvases are skipped because their controls are gathered under their root. If no
    // canvas has a usable control, the selection stays empty.
    if (!(*it)->IsRootCanvas()) continue;
    NavigableInReadingOrder(*it, s_order);
    if (!s_order.empty()) {
      SetSelectedGameObject(&s_order.front()->GetGameObject());
      return;
    }
  }
}

void EventSystem::StepTab(bool backwards) {
  GameObject* selected = m_selected.Get();
  if (!selected) {
    SelectFirst();
    return;
  }
  static std::vector<Selectable*> s_order;
  NavigableInReadingOrder(RootCanvasOf(*selected), s_order);
  if (s_order.empty()) return;
  std::size_t index = 0;
  bool found = false;
  for (std::size_t i = 0; i < s_order.size(); ++i) {
    if (&s_order[i]->GetGameObject() == selected) {
      index = i;
      found = true;
    }
  }
  const std::size_t n = s_order.size();
  // Adding n before subtracting keeps the unsigned index from wrapping below zero: with 4
  // controls, back from 0 gives (0 + 4 - 1) % 4 = 3, and forward from 3 gives 0. If the selected
  // object is not in the list, either direction goes to the first control.
  const std::size_t next = !found ? 0 : (backwards ? (index + n - 1) % n : (index + 1) % n);
  SetSelectedGameObject(&s_order[next]->GetGameObject());
}

}  // namespace engine
