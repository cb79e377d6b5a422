/*
 * Pins down the exact output of the hashing, UTF-8, URL, regex and version helpers, largely by
 * walking tables of inputs and expected results. Malformed input is part of the contract: bad
 * bytes are replaced or passed through, bad escapes stay as typed, and an unreadable pattern or
 * version gives a result that tests false. The tests share no state, so each can run alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Crypto.h"
#include "engine/platform/Regex.h"
#include "engine/platform/Url.h"
#include "engine/core/Utf8.h"
#include "engine/platform/Utf8Text.h"
#include "engine/platform/Version.h"
#include "support/HeadlessEngine.h"

using namespace engine;

namespace {

TEST(CryptoTest, Md5OfKnownVectors) {
  struct Case {
    const char* text;
    const char* md5;
  };
  // RFC 1321's test suite, and UTF-8 text as the score server's key mixes in.
  const Case cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
      {"M\xC3\xBCller", "e35bc0a78f1c870124dfc1bbbd23721f"},
  };
  // The digest covers the UTF-8 bytes, so the ü in the last row counts as two, and it is written
  // as 32 lowercase hex digits.
  for (const Case& c : cases) EXPECT_EQ(Crypto::Md5Hex(c.text), c.md5) << c.text;
}

TEST(CryptoTest, RandomBytesAreFreshEachTime) {
  const auto a = Crypto::RandomBytes(32);
  const auto b = Crypto::RandomBytes(32);
  ASSERT_EQ(a.size(), 32u);
  // Two draws of 32 bytes agree by chance once in 2^256, so equal values would mean that the
  // generator repeats itself.
  EXPECT_NE(a, b);
  // Each byte takes two digits, small ones with a leading zero: 0x0A gives "0a", not "a".
  const std::uint8_t bytes[] = {0x00, 0x0A, 0xFF};
  EXPECT_EQ(Crypto::ToHex(bytes, 3), "000aff");
}

TEST(Utf8Test, MalformedSequencesAreFoundAndReplaced) {
  struct Case {
    const char* name;
    std::string text;
    bool valid;
    // Characters, not bytes: the second row has 2 + 3 + 4 = 9 bytes and length 3. In a malformed
    // sequence each byte counts as one, so "a\xE2\x82" is 1 + 2 = 3.
    std::size_t length;
  };
  const Case cases[] = {
      {"ascii", "Ace", true, 3},
      {"two, three and four bytes", "\xC3\xBC\xE2\x82\xAC\xF0\x9F\x9B\xA9", true, 3},
      {"overlong slash", "\xC0\xAF", false, 2},
      {"surrogate", "\xED\xA0\x80", false, 3},
      {"above U+10FFFF", "\xF4\x90\x80\x80", false, 4},
      {"cut short", "a\xE2\x82", false, 3},
      {"stray continuation",
       "\x80"
       "a",
       false, 2},
      {"a real U+FFFD", "\xEF\xBF\xBD", true, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8Text::IsValid(c.text), c.valid) << c.name;
    EXPECT_EQ(Utf8::Length(c.text), c.length) << c.name;
    EXPECT_TRUE(Utf8Text::IsValid(Utf8Text::Sanitise(c.text))) << c.name;
  }
  // Two bad bytes become two U+FFFD, the same count that Length gives them. The literals are split
  // because a hex escape takes all the hex digits that follow, so "\xAFb" would be read as a
  // single escape too large for a char.
  EXPECT_EQ(Utf8Text::Sanitise("a\xC0\xAF"
                               "b"),
            "a\xEF\xBF\xBD\xEF\xBF\xBD"
            "b");
  EXPECT_EQ(Utf8::Encode(Utf8::Decode("Gr\xC3\xBC\xC3\x9F"
                                              "e \xF0\x9F\x9B\xA9")),
            "Gr\xC3\xBC\xC3\x9F"
            "e \xF0\x9F\x9B\xA9");
}

TEST(Utf8Test, TruncateNeverCutsACharacter) {
  const std::string name = "Z\xC3\xBCrich\xE2\x82\xAC";  // Zürich€
  // The limit counts characters: two give Zü, which is three bytes, and seven cover the whole name
  // although it has ten bytes.
  EXPECT_EQ(Utf8Text::Truncate(name, 2), "Z\xC3\xBC");
  EXPECT_EQ(Utf8Text::Truncate(name, 7), name);
  EXPECT_EQ(Utf8Text::Truncate(name, 100), name);
  EXPECT_EQ(Utf8Text::Truncate(name, 0), "");
}

TEST(Utf8Test, LowerCaseIsTheSameInEveryLocale) {
  struct Case {
    const char* text;
    const char* lower;
  };
  // The step to lower case differs by letter: П adds 0x20, Ё adds 0x50 and Ł adds 1. × sits among
  // the Latin-1 capitals but is no letter; adding 0x20 would turn it into ÷. A byte that is not
  // UTF-8 passes through.
  const Case cases[] = {
      {"STALE Touch DETECTED!", "stale touch detected!"},
      {"\xC3\x84\xC3\x96\xC3\x9C\xC3\x97\xC3\x9F", "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x97\xC3\x9F"},  // ÄÖÜ×ß → äöü×ß
      {"\xC5\x81\xC3\x93\xC5\xBB", "\xC5\x82\xC3\xB3\xC5\xBC"},                                  // ŁÓŻ → łóż
      {"\xCE\xA3\xCE\x91", "\xCF\x83\xCE\xB1"},                                                  // ΣΑ → σα
      {"\xD0\x9F\xD0\x81", "\xD0\xBF\xD1\x91"},                                                  // ПЁ → пё
      {"bad \xFF byte", "bad \xFF byte"},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8Text::ToLower(c.text), c.lower) << c.text;
}

TEST(UrlTest, EscapingKeepsOnlyUnreservedCharacters) {
  EXPECT_EQ(Url::Escape("brackwinggames"), "brackwinggames");
  // A space becomes %20, and a real + becomes %2B because Unescape reads a bare + as a space.
  EXPECT_EQ(Url::Escape("a b&c=d/e?f+g~h.i-j_k"), "a%20b%26c%3Dd%2Fe%3Ff%2Bg~h.i-j_k");
  EXPECT_EQ(Url::Escape("M\xC3\xBCller"), "M%C3%BCller");
  // %zz has no hex digits and %4 lacks its second one, so both stay as typed.
  EXPECT_EQ(Url::Unescape("a%20b+c%26%zz%4"), "a b c&%zz%4");
  EXPECT_EQ(Url::Unescape(Url::Escape("any text \xE2\x82\xAC & more")), "any text \xE2\x82\xAC & more");
}

TEST(RegexTest, PatternsFromDataNeverThrow) {
  std::string error;
  EXPECT_FALSE(Regex::Create("(unclosed", false, &error));
  EXPECT_FALSE(error.empty());
  // error still holds the first failure's text, so the check below looks for this failure's own
  // words instead of just any text.
  EXPECT_FALSE(Regex::Create(std::string(Regex::c_MaxPatternLength + 1, 'a'), false, &error));
  EXPECT_NE(error.find("longer than"), std::string::npos) << error;

  auto regex = Regex::Create("^a+$");
  ASSERT_TRUE(regex);
  EXPECT_TRUE(regex->IsFullMatch("aaa"));
  // One character past the limit counts as no match, although ^a+$ would accept the text itself.
  EXPECT_FALSE(regex->IsMatch(std::string(Regex::c_MaxInputLength + 1, 'a')));
  auto caseless = Regex::Create("stale touch", true);
  ASSERT_TRUE(caseless);
  EXPECT_TRUE(caseless->IsMatch("Error: STALE Touch detected!"));
}

// A version pattern such as 1.4.* escapes every special character, then turns the escaped
// wildcards back into ".*" and ".".
TEST(RegexTest, EscapedWildcardPatterns) {
  auto wildcard = [](std::string pattern) {
    std::string escaped = Regex::Escape(pattern);
    for (auto [from, to] : {std::pair<std::string, std::string>{"\\*", ".*"}, {"\\?", "."}}) {
      // The search resumes after the inserted text, so a replacement is not scanned again.
      for (std::size_t at = escaped.find(from); at != std::string::npos; at = escaped.find(from, at + to.size())) {
        escaped.replace(at, from.size(), to);
      }
    }
    return *Regex::Create("^" + escaped + "$");
  };
  // Escaped, 1.4.* is 1\.4\.\* and then becomes 1\.4\..*, so the second dot is required (1.40
  // fails) and dots are literal (1x4.1 fails).
  const Regex minor = wildcard("1.4.*");
  EXPECT_TRUE(minor.IsMatch("1.4.12"));
  EXPECT_FALSE(minor.IsMatch("1.40"));
  EXPECT_FALSE(minor.IsMatch("1x4.1"));
  const Regex single = wildcard("2.?");
  EXPECT_TRUE(single.IsMatch("2.7"));
  EXPECT_FALSE(single.IsMatch("2.10"));

  const std::string special = "a+b (c) [d] {e} ^$|#\\ .";
  EXPECT_TRUE(Regex::Create("^" + Regex::Escape(special) + "$")->IsMatch(special));
}

TEST(VersionTest, ParsingAndOrder) {
  for (const char* good : {"1.4", "1.4.0", "0.1.0.7", "10.20.30"}) {
    ASSERT_TRUE(Version::Parse(good)) << good;
    EXPECT_EQ(Version::Parse(good)->ToString(), good);
  }
  // Two to four parts of plain digits are accepted; signs, spaces, empty parts and a number too
  // large for 32 bits are not.
  for (const char* bad :
       {"1", "1.2.3.4.5", "1..2", "1.-2", "1.+2", "a.b", " 1.2", "1.2 ", "", "1.2.", "99999999999.1"}) {
    EXPECT_FALSE(Version::Parse(bad)) << bad;
  }
  auto v = [](const char* text) { return *Version::Parse(text); };
  // A part left out reads as -1, as Build shows below, so 1.2 sorts before 1.2.0. Parts compare as
  // numbers, which puts 1.9 before 1.10.
  EXPECT_LT(v("1.2"), v("1.2.0"));
  EXPECT_LT(v("1.3.9"), v("1.4"));
  EXPECT_GE(v("1.4"), v("1.4"));
  EXPECT_GE(v("2.0"), v("1.4"));
  EXPECT_LT(v("1.4"), v("1.4.0"));
  EXPECT_LT(v("1.9"), v("1.10"));
  EXPECT_EQ(v("1.2.3").Build(), 3);
  EXPECT_EQ(v("1.2").Build(), -1);
}

}  // namespace
