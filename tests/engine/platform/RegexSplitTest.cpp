// Regex::Split: the pieces between matches, empty ones kept at either end and in the middle,
// and a text too long to search coming back whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Regex.h"

namespace {

using engine::Regex;

TEST(RegexSplitTest, PiecesBetweenMatchesKeepEmptyOnes) {
  struct Case {
    const char* pattern;
    const char* text;
    std::vector<std::string> pieces;
  };
  const Case cases[] = {
      {",", "a,,b", {"a", "", "b"}},
      {",", ",a,", {"", "a", ""}},
      {",", "abc", {"abc"}},
      {",", "", {""}},
      {R"(\r\n|\n\r|\n|\r)", "a\r\nb\n\rc\rd\ne", {"a", "b", "c", "d", "e"}},
      {"x*", "abc", {"abc"}},  // empty matches split nothing
      // Commas outside double quotes only.
      {R"(,(?=(?:[^"]*"[^"]*")*(?![^"]*")))", R"(a,"b,c",d)", {"a", "\"b,c\"", "d"}},
  };
  for (const Case& c : cases) {
    auto regex = Regex::Create(c.pattern);
    ASSERT_TRUE(regex) << c.pattern;
    EXPECT_EQ(regex->Split(c.text), c.pieces) << c.pattern << " on " << c.text;
  }
}

TEST(RegexSplitTest, ATextTooLongToSearchIsOnePiece) {
  const std::string text(Regex::c_MaxInputLength + 1, ',');
  EXPECT_EQ(Regex::Create(",")->Split(text), std::vector<std::string>{text});
}

}  // namespace
