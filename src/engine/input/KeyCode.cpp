/*
 * Turns key names into key codes and back through one table, whose index is the code's numeric
 * value. Both directions depend on that order, so a new key needs its name at its enumerator's
 * position. A name too many fails to compile, while one too few leaves an empty name at the end.
 */
#include "engine/input/KeyCode.h"

#include <array>
#include <cctype>

namespace engine {
namespace {

// In enumeration order.
constexpr std::array<std::string_view, c_KeyCodeCount> c_Names = {
    "None",
    "Backspace",
    "Tab",
    "Return",
    "Escape",
    "Space",
    "Delete",
    "Insert",
    "Home",
    "End",
    "PageUp",
    "PageDown",
    "UpArrow",
    "DownArrow",
    "LeftArrow",
    "RightArrow",
    "Alpha0",
    "Alpha1",
    "Alpha2",
    "Alpha3",
    "Alpha4",
    "Alpha5",
    "Alpha6",
    "Alpha7",
    "Alpha8",
    "Alpha9",
    "A",
    "B",
    "C",
    "D",
    "E",
    "F",
    "G",
    "H",
    "I",
    "J",
    "K",
    "L",
    "M",
    "N",
    "O",
    "P",
    "Q",
    "R",
    "S",
    "T",
    "U",
    "V",
    "W",
    "X",
    "Y",
    "Z",
    "F1",
    "F2",
    "F3",
    "F4",
    "F5",
    "F6",
    "F7",
    "F8",
    "F9",
    "F10",
    "F11",
    "F12",
    "Keypad0",
    "Keypad1",
    "Keypad2",
    "Keypad3",
    "Keypad4",
    "Keypad5",
    "Keypad6",
    "Keypad7",
    "Keypad8",
    "Keypad9",
    "KeypadPeriod",
    "KeypadDivide",
    "KeypadMultiply",
    "KeypadMinus",
    "KeypadPlus",
    "KeypadEnter",
    "Minus",
    "Equals",
    "LeftBracket",
    "RightBracket",
    "Backslash",
    "Semicolon",
    "Quote",
    "Comma",
    "Period",
    "Slash",
    "BackQuote",
    "CapsLock",
    "LeftShift",
    "RightShift",
    "LeftControl",
    "RightControl",
    "LeftAlt",
    "RightAlt",
    "LeftCommand",
    "RightCommand",
    "Menu",
    "Print",
    "Pause",
    "Mouse0",
    "Mouse1",
    "Mouse2",
};

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // tolower is undefined for negative values other than EOF, and a plain char may be signed,
    // hence the casts.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

}  // namespace

// Case is ignored, so "leftshift" finds LeftShift, but spaces count: "left shift" gives None.
KeyCode KeyCodeFromName(std::string_view name) {
  // A hundred short names: a linear scan costs less than hashing a case-folded copy.
  for (int i = 1; i < c_KeyCodeCount; ++i) {
    if (EqualsIgnoreCase(c_Names[static_cast<std::size_t>(i)], name)) return static_cast<KeyCode>(i);
  }
  // The scan starts at 1, so "None" and unknown names both end here.
  return KeyCode::None;
}

// A value outside the table reads as "None"; a negative one wraps to a huge index and does too.
std::string_view KeyCodeName(KeyCode key) {
  const auto index = static_cast<std::size_t>(key);
  return index < c_Names.size() ? c_Names[index] : c_Names[0];
}

}  // namespace engine
