// Url: percent-escaping of URL parts and form values (RFC 3986: letters, digits and "-._~"
// stay, every other byte becomes %XX in upper-case hex).
#pragma once

#include <string>
#include <string_view>

namespace engine {

class Url {
 public:
  static std::string Escape(std::string_view text);
  // Decodes %XX and, as forms do, "+" as a space. A malformed escape is kept as written.
  static std::string Unescape(std::string_view text);
};

}  // namespace engine
