// EventBinding: what a button press or a slider change should call, set in a data file as a list
// of calls (target object, registered method, optional argument) and/or from code as listeners.
// Invoke() runs the calls in order, then the listeners.
//
//   "onClick": [ { "target": "Menus", "method": "MenuManager.ShowScreen", "argument": 3 },
//                { "target": "Menus/Panel_Info", "method": "SetActive", "argument": false } ]
//
// A call goes to the first component of the target whose type (or a base) registered the method
// (see Reflection.h); "TypeName.Method" picks the type, and the object itself answers
// "SetActive". A target destroyed since loading is skipped.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;

// The argument a registered method takes (or that a message carries).
enum class ArgumentKind : std::uint8_t { None, Int, Float, String, Bool };

std::string_view ArgumentKindName(ArgumentKind kind);

// One message's argument, as passed to a registered method. Non-owning for strings.
struct MessageArgument {
  ArgumentKind kind = ArgumentKind::None;
  int intValue = 0;
  float floatValue = 0.0f;
  const std::string* stringValue = nullptr;
  bool boolValue = false;

  static MessageArgument Int(int value) { return {ArgumentKind::Int, value, 0.0f, nullptr, false}; }
  static MessageArgument Float(float value) { return {ArgumentKind::Float, 0, value, nullptr, false}; }
  static MessageArgument String(const std::string& value) { return {ArgumentKind::String, 0, 0.0f, &value, false}; }
  static MessageArgument Bool(bool value) { return {ArgumentKind::Bool, 0, 0.0f, nullptr, value}; }
};

class EventBinding {
 public:
  struct Call {
    Ref<GameObject> target;
    std::string targetPath;  // as written in the file, for messages
    std::string method;      // "Method" or "TypeName.Method"
    ArgumentKind argument = ArgumentKind::None;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
    bool boolValue = false;

    // The stored argument, converted to what the method takes (an int argument serves a float
    // method). False when it cannot be.
    bool ArgumentFor(ArgumentKind wanted, MessageArgument& out) const;
  };

  // Calls set from code, like those in a file.
  void AddCall(GameObject& target, std::string method);
  void AddCall(GameObject& target, std::string method, int argument);
  void AddCall(GameObject& target, std::string method, float argument);
  void AddCall(GameObject& target, std::string method, std::string argument);
  void AddCall(GameObject& target, std::string method, bool argument);
  void AddCall(Call call) { m_calls.push_back(std::move(call)); }
  void ClearCalls() { m_calls.clear(); }
  const std::vector<Call>& Calls() const { return m_calls; }

  // Listeners from code; one bound to `owner` is dropped once the owner is destroyed.
  EventToken AddListener(std::function<void()> listener) { return m_listeners.Subscribe(std::move(listener)); }
  EventToken AddListener(const Object& owner, std::function<void()> listener) {
    return m_listeners.Subscribe(owner, std::move(listener));
  }
  void RemoveListener(EventToken token) { m_listeners.Unsubscribe(token); }
  void RemoveAllListeners() { m_listeners.Clear(); }
  std::size_t ListenerCount() const { return m_listeners.SubscriberCount(); }

  bool Empty() const { return m_calls.empty() && m_listeners.SubscriberCount() == 0; }

  // Runs every call, then every listener. A call whose target is gone is skipped; one with no
  // receiver for its method logs a warning.
  void Invoke();

 private:
  std::vector<Call> m_calls;
  Event<> m_listeners;
};

}  // namespace engine
