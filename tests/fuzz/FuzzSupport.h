// Shared by the fuzz harnesses: the input as text, and a quiet log (a harness runs a reader
// hundreds of thousands of times; its messages about bad input are expected, not news).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"

namespace fuzz {

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

inline void QuietLog() {
  static const bool quiet = [] {
    engine::Log::SetConsoleEnabled(false);
    return true;
  }();
  (void)quiet;
}

}  // namespace fuzz
