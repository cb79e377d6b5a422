// Ref<T>: a weak handle to a scene object or component. It turns false once the object is
// destroyed, so code that holds references across frames checks before use.
#pragma once

#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) { Reset(object); }
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : m_cell(other.Cell()), m_ptr(other.Get()) {}

  void Reset(T* object = nullptr) {
    if (object) {
      m_cell = static_cast<const Object*>(object)->Liveness();
      m_ptr = object;
    } else {
      m_cell.reset();
      m_ptr = nullptr;
    }
  }

  // The object, or nullptr once it has been destroyed (or if never set).
  T* Get() const { return (m_cell && m_cell->object) ? m_ptr : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }

  bool operator==(const Ref& other) const { return Get() == other.Get(); }
  bool operator==(const T* other) const { return Get() == other; }

  const std::shared_ptr<LivenessCell>& Cell() const { return m_cell; }

 private:
  std::shared_ptr<LivenessCell> m_cell;
  T* m_ptr = nullptr;
};

}  // namespace engine
