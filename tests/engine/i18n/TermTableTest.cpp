/*
 * Feeds text straight to the term table's parser and looks the results up by full key, heading and
 * name joined by a slash. The first test covers well-formed input and expects a silent log; the
 * second covers damaged input, where bad lines are skipped and logged with file name and line
 * number while the good terms around them are kept.
 */
#include <gtest/gtest.h>

#include "engine/i18n/TermTable.h"
#include "support/HeadlessEngine.h"

namespace {

using engine::TermTable;

// A raw string, so \n, \t and \s reach the parser as two characters each and it is the parser that
// turns them into whitespace.
constexpr std::string_view c_File = R"(# comment
[MainMenu]
QuitConfirm = Really quit?
  Padded   =   spaces around go   
Escapes = one\ntwo\tthree \\n \x
Kept = \sleading and trailing\s
Empty =
Tips/Tip01 = a whole key under another heading
Equals = a = b
Block = <<<
First line

Third line
>>>
[ HUD ]
Wave = Wave
QuitConfirm = not the same key as MainMenu's
Wave = Wave again
)";

TEST(TermTableTest, ReadsHeadingsKeysEscapesAndBlocks) {
  test::LogCapture log;
  TermTable table;
  table.Parse(c_File, "en.txt");

  struct Case {
    const char* key;
    const char* text;
  };
  const Case cases[] = {
      {"MainMenu/QuitConfirm", "Really quit?"},
      {"MainMenu/Padded", "spaces around go"},
      {"MainMenu/Escapes", "one\ntwo\tthree \\n \\x"},
      {"MainMenu/Kept", " leading and trailing "},
      {"MainMenu/Empty", ""},
      {"Tips/Tip01", "a whole key under another heading"},
      {"MainMenu/Equals", "a = b"},
      {"MainMenu/Block", "First line\n\nThird line"},
      {"HUD/QuitConfirm", "not the same key as MainMenu's"},
      {"HUD/Wave", "Wave again"},  // a later duplicate replaces the earlier text
  };
  for (const auto& c : cases) {
    const std::string* text = table.Find(c.key);
    ASSERT_NE(text, nullptr) << c.key;
    EXPECT_EQ(*text, c.text) << c.key;
  }
  // A bare name finds nothing; the heading is part of the key.
  EXPECT_EQ(table.Find("Wave"), nullptr);
  EXPECT_EQ(table.Keys().front(), "MainMenu/QuitConfirm");
  EXPECT_EQ(table.Keys().back(), "HUD/QuitConfirm");  // the duplicate keeps its first place
  // Seven terms under MainMenu, one under Tips and two under HUD. The second Wave adds none.
  EXPECT_EQ(table.Size(), 10u);
  EXPECT_TRUE(log.Messages().empty());
}

TEST(TermTableTest, SkipsWhatIsNotATermAndClosesAnOpenBlockAtTheEnd) {
  test::LogCapture log;
  TermTable table;
  // The byte order mark must be dropped, or the first heading would not be recognised and Good
  // would lose its A/ prefix. The lines end in \r\n, and no \r may reach a text.
  table.Parse("\xEF\xBB\xBF[A]\r\nGood = yes\r\njust words\r\n= no name\r\nOpen = <<<\r\nline\r\n", "bad.txt");
  ASSERT_NE(table.Find("A/Good"), nullptr);
  EXPECT_EQ(*table.Find("A/Good"), "yes");
  ASSERT_NE(table.Find("A/Open"), nullptr);
  EXPECT_EQ(*table.Find("A/Open"), "line\n");
  EXPECT_EQ(table.Size(), 2u);
  EXPECT_TRUE(log.Contains("bad.txt:3"));
  EXPECT_TRUE(log.Contains("bad.txt:4"));
  // An unclosed block is reported at the line that opened it, not at the end of the file.
  EXPECT_TRUE(log.Contains("bad.txt:5"));
}

}  // namespace
