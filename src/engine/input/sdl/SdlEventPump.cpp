#include "engine/input/sdl/SdlEventPump.h"

#include <memory>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct Slot {
  int id;
  // Shared so that a dispatch keeps the running listener alive even if it removes itself or
  // adds others (which may move the slots).
  std::shared_ptr<SdlEventPump::Listener> listener;
};

struct PumpState {
  std::vector<Slot> slots;
  int nextId = 0;
  int dispatchDepth = 0;
};

PumpState& State() {
  static PumpState state;
  return state;
}

void Compact(PumpState& s) {
  std::erase_if(s.slots, [](const Slot& slot) { return !slot.listener; });
}

}  // namespace

int SdlEventPump::AddListener(Listener listener) {
  PumpState& s = State();
  const int id = ++s.nextId;
  s.slots.push_back(Slot{id, std::make_shared<Listener>(std::move(listener))});
  return id;
}

void SdlEventPump::RemoveListener(int id) {
  PumpState& s = State();
  for (auto& slot : s.slots) {
    if (slot.id == id) slot.listener = nullptr;
  }
  if (s.dispatchDepth == 0) Compact(s);
}

int SdlEventPump::ListenerCount() {
  int count = 0;
  for (const auto& slot : State().slots) count += slot.listener ? 1 : 0;
  return count;
}

void SdlEventPump::Dispatch(const SDL_Event& event) {
  PumpState& s = State();
  ++s.dispatchDepth;
  // Listeners added during the dispatch wait for the next event.
  const std::size_t count = s.slots.size();
  for (std::size_t i = 0; i < count && i < s.slots.size(); ++i) {
    if (auto listener = s.slots[i].listener) (*listener)(event);
  }
  if (--s.dispatchDepth == 0) Compact(s);
}

}  // namespace engine
