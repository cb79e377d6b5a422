// Rich text of labels, which may come from outside (pilot names, server answers): tags, sizes,
// colours, broken UTF-8.
#include <cstdlib>
#include <vector>

#include "FuzzSupport.h"
#include "engine/ui/RichText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietLog();
  const std::string_view text = fuzz::Text(data, size);
  std::vector<engine::RichChar> chars;
  engine::RichText::Parse(text, 24.0f, false, false, true, chars);
  for (const engine::RichChar& c : chars) {
    if (!(c.size >= 0.0f && c.size <= engine::RichText::c_MaxSize)) std::abort();
  }
  // Without tags every code point is one character, and tags never add characters.
  std::vector<engine::RichChar> plain;
  engine::RichText::Parse(text, 24.0f, false, false, false, plain);
  if (chars.size() > plain.size()) std::abort();
  (void)engine::RichText::StripTags(text);
  return 0;
}
