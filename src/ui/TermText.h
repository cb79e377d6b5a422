// TermText: keeps a label whose text is built in code from terms ("Wave 17", "Rank: Private",
// "New personal best!") in the current language: the text is built again after every language
// change, so a screen filled before the switch reads in the new language without being shown again.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

// Added to the label's object on the first Set and living as long as it; nothing runs per frame.
// Whoever writes the label by other means (a plain SetText, a Localize binding) takes it over: the
// builder is dropped at the next language change, so a cleared label is never filled back in.
class TermText : public engine::Component {
 public:
  using Builder = std::function<std::string()>;

  // Writes `build()` into the label now, and again after every language change until the label
  // is written by anything else. The builder runs later, so it captures values, not pointers.
  static void Set(engine::Text& label, Builder build);
  static void Set(const engine::Ref<engine::Text>& label, Builder build);

  // Builds and writes the text again (a language change calls it).
  void Refill();
  bool Following() const { return static_cast<bool>(m_build); }

 private:
  void Write(engine::Text& label);

  Builder m_build;
  std::string m_written;  // what the builder last wrote; anything else means another writer
  bool m_subscribed = false;
};
