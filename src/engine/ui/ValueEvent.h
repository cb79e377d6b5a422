// ValueEvent<T>: a control's "value changed" event. Calls written in data (an EventBinding:
// target object, method, optional argument) and listeners added in code both hear it. A call
// written without an argument whose method takes the value's type is given the new value, so
//   "onValueChanged": [ { "target": "Menus", "method": "MenuControls.SetSensitivity" } ]
// passes the slider's value; one with an argument of its own keeps it.
#pragma once

#include <functional>
#include <string>
#include <type_traits>

#include "engine/core/Event.h"
#include "engine/core/EventBinding.h"
#include "engine/core/Reflection.h"

namespace engine {

namespace value_event {
// Whether the first receiver of `call` on its target has the method taking `kind`.
bool TakesArgument(const EventBinding::Call& call, ArgumentKind kind);
}  // namespace value_event

template <typename T>
class ValueEvent {
 public:
  // The calls set in data.
  EventBinding& Calls() { return m_calls; }
  const EventBinding& Calls() const { return m_calls; }

  EventToken AddListener(std::function<void(T)> listener) { return m_listeners.Subscribe(std::move(listener)); }
  // Dropped once `owner` is destroyed.
  EventToken AddListener(const Object& owner, std::function<void(T)> listener) {
    return m_listeners.Subscribe(owner, std::move(listener));
  }
  void RemoveListener(EventToken token) { m_listeners.Unsubscribe(token); }
  void RemoveAllListeners() { m_listeners.Clear(); }
  std::size_t ListenerCount() const { return m_listeners.SubscriberCount() + m_calls.Calls().size(); }

  void Invoke(T value) {
    if (!m_calls.Calls().empty()) {
      // The calls run through a copy, so a receiver may change this event while it runs.
      EventBinding run;
      for (EventBinding::Call call : m_calls.Calls()) {
        if (call.argument == ArgumentKind::None) Fill(call, value);
        run.AddCall(std::move(call));
      }
      run.Invoke();
    }
    m_listeners.Raise(value);
  }

 private:
  static void Fill(EventBinding::Call& call, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
      if (!value_event::TakesArgument(call, ArgumentKind::Bool)) return;
      call.argument = ArgumentKind::Bool;
      call.boolValue = value;
    } else if constexpr (std::is_integral_v<T>) {
      if (value_event::TakesArgument(call, ArgumentKind::Int)) {
        call.argument = ArgumentKind::Int;
        call.intValue = static_cast<int>(value);
      } else if (value_event::TakesArgument(call, ArgumentKind::Float)) {
        call.argument = ArgumentKind::Float;
        call.floatValue = static_cast<float>(value);
      }
    } else if constexpr (std::is_floating_point_v<T>) {
      if (!value_event::TakesArgument(call, ArgumentKind::Float)) return;
      call.argument = ArgumentKind::Float;
      call.floatValue = static_cast<float>(value);
    } else if constexpr (std::is_convertible_v<T, std::string>) {
      if (!value_event::TakesArgument(call, ArgumentKind::String)) return;
      call.argument = ArgumentKind::String;
      call.stringValue = value;
    }
  }

  EventBinding m_calls;
  Event<T> m_listeners;
};

// A ValueEvent field reads like an EventBinding.
template <typename T>
struct FieldCodec<ValueEvent<T>> {
  static bool Read(const JsonValue& json, ValueEvent<T>& out, FieldContext& context) {
    return codec::ReadEventBinding(json, out.Calls(), context);
  }
};

}  // namespace engine
