// Event<Args...>: a small multicast event. Subscribing returns a token for unsubscribing; it is
// safe to subscribe or unsubscribe while the event is being raised (changes apply to the next
// raise), and a handler bound to an object is skipped once that object is destroyed.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

using EventToken = std::uint64_t;

template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  EventToken Subscribe(Handler handler) { return Add(std::move(handler), nullptr); }
  // The handler is dropped once `owner` is destroyed.
  EventToken Subscribe(const Object& owner, Handler handler) { return Add(std::move(handler), owner.Liveness()); }

  void Unsubscribe(EventToken token) {
    for (auto& slot : m_slots) {
      if (slot.token == token) slot.dead = true;
    }
    if (m_raiseDepth == 0) Compact();
  }

  void Clear() {
    for (auto& slot : m_slots) slot.dead = true;
    if (m_raiseDepth == 0) Compact();
  }

  void Raise(Args... args) {
    ++m_raiseDepth;
    // Handlers added during this raise sit past `count` and wait for the next one.
    const std::size_t count = m_slots.size();
    for (std::size_t i = 0; i < count; ++i) {
      if (m_slots[i].dead) continue;
      if (m_slots[i].owned && !(m_slots[i].owner && m_slots[i].owner->object)) {
        m_slots[i].dead = true;
        continue;
      }
      // Copy: the handler may unsubscribe itself (which only marks the slot) or add slots
      // (which may reallocate the vector under us).
      Handler handler = m_slots[i].handler;
      handler(args...);
    }
    if (--m_raiseDepth == 0) Compact();
  }

  std::size_t SubscriberCount() const {
    std::size_t n = 0;
    for (auto& slot : m_slots) n += slot.dead ? 0 : 1;
    return n;
  }

 private:
  struct Slot {
    EventToken token;
    Handler handler;
    std::shared_ptr<LivenessCell> owner;
    bool owned = false;
    bool dead = false;
  };

  EventToken Add(Handler handler, std::shared_ptr<LivenessCell> owner) {
    EventToken token = ++m_nextToken;
    bool owned = static_cast<bool>(owner);
    m_slots.push_back(Slot{token, std::move(handler), std::move(owner), owned, false});
    return token;
  }

  void Compact() {
    std::erase_if(m_slots, [](const Slot& slot) { return slot.dead; });
  }

  std::vector<Slot> m_slots;
  EventToken m_nextToken = 0;
  int m_raiseDepth = 0;
};

}  // namespace engine
