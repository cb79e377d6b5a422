#include <gtest/gtest.h>

#include <algorithm>

#include "UiTestSupport.h"
#include "engine/core/Utf8.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

namespace {

using engine::Font;
using engine::RichChar;
using engine::RichText;
using engine::Text;
using engine::Vector2;

// One line per run of equally styled characters: "text|b i size #rrggbbaa".
std::string Describe(std::string_view source) {
  std::vector<RichChar> chars;
  RichText::Parse(source, 20.0f, false, false, true, chars);
  std::string out;
  std::string run;
  std::string style;
  auto styleOf = [](const RichChar& c) {
    std::string s;
    s += c.bold ? "b" : "-";
    s += c.italic ? "i" : "-";
    s += " " + std::to_string(static_cast<int>(c.size));
    if (c.hasColor) {
      char hex[16];
      std::snprintf(hex, sizeof hex, " #%02x%02x%02x%02x", c.color.r, c.color.g, c.color.b, c.color.a);
      s += hex;
    }
    return s;
  };
  for (const auto& c : chars) {
    const std::string s = styleOf(c);
    if (s != style && !run.empty()) {
      out += run + "|" + style + "\n";
      run.clear();
    }
    style = s;
    engine::Utf8::Append(run, c.code);
  }
  if (!run.empty()) out += run + "|" + style + "\n";
  return out;
}

TEST(RichTextTest, ReadsNestedTagsAndShowsWhatIsNotATag) {
  struct Case {
    const char* source;
    const char* runs;
  };
  const Case cases[] = {
      {"plain", "plain|-- 20\n"},
      {"<b>bold <i>both</i></b> none", "bold |b- 20\nboth|bi 20\n none|-- 20\n"},
      {"<color=#ff000080>red <color=#00ff00>green</color> red</color>",
       "red |-- 20 #ff000080\ngreen|-- 20 #00ff00ff\n red|-- 20 #ff000080\n"},
      {"<COLOR=\"olive\">named</color>", "named|-- 20 #808000ff\n"},
      {"<size=30>big <size=-4>less</size> <size=150%>half again</size></size>",
       "big |-- 30\nless|-- 26\n |-- 30\nhalf again|-- 45\n"},
      {"<size=+4>up", "up|-- 24\n"},
      // Unclosed tags run to the end; closing tags with nothing open are dropped.
      {"<b>open <i>to the end", "open |b- 20\nto the end|bi 20\n"},
      {"</b>stray</color></size>", "stray|-- 20\n"},
      // Not tags: unknown names, bad values, a '<' without '>', a value on a plain tag.
      {"<u>x</u>", "<u>x</u>|-- 20\n"},
      {"<color=#zzz>bad", "<color=#zzz>bad|-- 20\n"},
      {"<size=big>s", "<size=big>s|-- 20\n"},
      {"a < b", "a < b|-- 20\n"},
      {"<b=1>x", "<b=1>x|-- 20\n"},
      {"<<b>x", "<|-- 20\nx|b- 20\n"},
      {"Волна <b>Ωμέγα</b>", "Волна |-- 20\nΩμέγα|b- 20\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(Describe(c.source), c.runs) << c.source;

  std::vector<RichChar> raw;
  RichText::Parse("<b>x</b>", 20.0f, false, false, false, raw);
  EXPECT_EQ(raw.size(), 8u);  // rich text off: tags are text
}

// Text from outside (a player's name) goes into styled labels escaped: it shows exactly as it
// is, in the style around it, and cannot open or close a tag of the label's own.
TEST(RichTextTest, EscapedTextShowsAsItIsInTheStyleAroundIt) {
  const struct {
    const char* outside;
    const char* runs;
  } cases[] = {
      {"<b>x", "<b>x|b- 20\n"},
      {"</b></color>y", "</b></color>y|b- 20\n"},
      {"<lt>", "<lt>|b- 20\n"},
      {"a<<size=90>", "a<<size=90>|b- 20\n"},
      {"plain", "plain|b- 20\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Describe("<b>" + RichText::Escape(c.outside) + "</b>"), c.runs) << c.outside;
    EXPECT_EQ(RichText::StripTags(RichText::Escape(c.outside)), engine::Utf8::Decode(c.outside)) << c.outside;
  }
  EXPECT_EQ(RichText::Escape("a<b"), "a<lt>b");
  EXPECT_EQ(Describe("<LT>"), "<|-- 20\n") << "tag names read in any case";
  EXPECT_EQ(Describe("</lt>"), "</lt>|-- 20\n") << "no closing form";
}

// Labels can hold what a player or a server sent. Each case is large enough that a parser doing
// work per '<' over the rest of the text would not finish; each still reads exactly as a short one.
TEST(RichTextTest, LargeHostileLabelsParseCorrectly) {
  constexpr std::size_t c_Repeats = 256 * 1024;
  auto repeat = [](std::string_view piece, std::size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
  };
  std::vector<RichChar> chars;

  // "<a<a<a…" with no '>' anywhere: every character is text, in order.
  const std::string openers = repeat("<a", c_Repeats);
  RichText::Parse(openers, 20.0f, false, false, true, chars);
  ASSERT_EQ(chars.size(), openers.size());
  for (std::size_t i = 0; i < chars.size(); ++i) {
    ASSERT_EQ(chars[i].code, static_cast<char32_t>(openers[i])) << i;
    ASSERT_EQ(chars[i].source, i);
    ASSERT_FALSE(chars[i].bold);
  }

  // A sea of '<' before one real tag far away: the '<' stay text, the tag still applies.
  chars.clear();
  RichText::Parse(repeat("<", c_Repeats) + "b>x", 20.0f, false, false, true, chars);
  ASSERT_EQ(chars.size(), c_Repeats);
  EXPECT_EQ(chars[c_Repeats - 2].code, U'<');
  EXPECT_FALSE(chars[c_Repeats - 2].bold);
  EXPECT_EQ(chars.back().code, U'x');
  EXPECT_TRUE(chars.back().bold);

  // '<' each followed by a long run up to one distant '>': only the last '<' opens a tag body
  // (an unknown one, so the whole text shows).
  chars.clear();
  RichText::Parse(repeat("<abc", c_Repeats) + ">", 20.0f, false, false, true, chars);
  EXPECT_EQ(chars.size(), 4 * c_Repeats + 1);

  // Tags nested far deeper than any screen needs, and sizes that would overflow, stay bounded.
  EXPECT_EQ(Describe(repeat("<b>", c_Repeats) + "x" + repeat("</b>", c_Repeats) + "y"), "x|b- 20\ny|-- 20\n");
  chars.clear();
  RichText::Parse(repeat("<size=+400>", 1000) + "x<size=" + std::string(60, '9') + ">y", 20.0f, false, false, true,
                  chars);
  ASSERT_EQ(chars.size(), 2u);
  EXPECT_EQ(chars[0].size, RichText::c_MaxSize);
  EXPECT_EQ(chars[1].size, RichText::c_MaxSize);
}

class TextTest : public test::UiTest {
 protected:
  Text* MakeText(const std::string& content, Vector2 size, float fontSize = 20.0f) {
    engine::RectTransform* rect = MakeRect(*m_canvas, "Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
    auto* text = rect->GetGameObject().AddComponent<Text>();
    text->SetFontSize(fontSize);
    text->SetText(content);
    return text;
  }
  engine::Canvas* m_canvas = MakeCanvas();
};

TEST_F(TextTest, WrapsAlignsAndTruncatesInItsRectangle) {
  Text* text = MakeText("the quick brown fox jumps over the lazy dog", {200, 1000});
  const engine::TextGenerator& layout = text->Layout();
  ASSERT_GT(layout.Lines().size(), 1u);
  for (const auto& line : layout.Lines()) EXPECT_LE(line.width, 200.0f + 0.01f);
  // Breaks fall at spaces: every line but the first starts with a letter.
  for (std::size_t i = 1; i < layout.Lines().size(); ++i) {
    EXPECT_NE(layout.Chars()[layout.Lines()[i].firstChar].code, U' ');
  }
  // Centred lines sit in the middle; lower-right ones at the right edge and the bottom.
  text->SetAlignment(engine::TextAnchor::UpperCenter);
  for (const auto& line : text->Layout().Lines()) EXPECT_NEAR(line.x + line.width * 0.5f, 0.0f, 0.01f);
  text->SetAlignment(engine::TextAnchor::LowerRight);
  const auto& last = text->Layout().Lines().back();
  EXPECT_NEAR(last.x + last.width, 100.0f, 0.01f);
  EXPECT_NEAR(last.baseline - last.descent, -500.0f, 0.01f);

  // A word longer than the line is broken inside; a short box keeps only the lines that fit.
  text->SetText("Aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa");
  EXPECT_GT(text->Layout().Lines().size(), 1u);
  text->SetText("one two three four five six seven eight nine ten eleven twelve");
  text->GetRectTransform()->SetSizeDelta(Vector2(200, 60));  // room for two lines of 20
  const auto& lines = text->Layout().Lines();
  const auto shown = std::count_if(lines.begin(), lines.end(), [](const engine::TextLine& l) { return l.visible; });
  EXPECT_EQ(shown, 2);
  EXPECT_FALSE(text->Layout().Fits());
  text->SetVerticalOverflow(Text::e_VerticalOverflow::Overflow);
  EXPECT_EQ(text->Layout().Lines().front().visible && text->Layout().Lines().back().visible, true);
}

// A face with a taller line than its box was made for (the Cyrillic face in the HUD's score
// box) truncated the only line away and the score vanished: the first line always shows, the
// lines after it still go, and the text counts as not fitting so best fit still shrinks it.
TEST_F(TextTest, ABoxShorterThanOneLineStillShowsThatLineButNoMore) {
  Text* text = MakeText("12450", {300, 10});
  ASSERT_EQ(text->Layout().Lines().size(), 1u);
  EXPECT_TRUE(text->Layout().Lines().front().visible);
  EXPECT_EQ(text->Layout().Quads().size(), 5u);
  EXPECT_FALSE(text->Layout().Fits());

  text->SetText("12450\n67890");
  const auto& lines = text->Layout().Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(lines[0].visible);
  EXPECT_FALSE(lines[1].visible);
  EXPECT_EQ(text->Layout().Quads().size(), 5u);

  text->SetText("12450");
  text->SetBestFit(true);
  text->SetBestFitSizes(2.0f, 40.0f);
  EXPECT_LT(text->FontSizeUsed(), 20.0f);
  EXPECT_TRUE(text->Layout().Fits());
}

// "Einstellung/en" on a German button: wrapping broke inside words that would have fitted on a
// line of their own. Lines break at spaces and soft break opportunities only; a word wider than
// the line makes the text not fit, so best fit shrinks it instead of splitting it.
TEST_F(TextTest, WrappingNeverSplitsAWordThatFitsOnALineOfItsOwn) {
  auto wordsFit = [](const engine::TextGenerator& layout, float width) {
    float word = 0.0f, widest = 0.0f;
    for (std::size_t i = 0; i < layout.Chars().size(); ++i) {
      const char32_t c = layout.Chars()[i].code;
      word = c == U' ' ? 0.0f : word + layout.CharPositions()[i].advance;
      widest = std::max(widest, word);
      if (c == U'-' || c == U'/' || c == 0x200B) word = 0.0f;
    }
    return widest <= width + 0.01f;
  };
  struct Case {
    const char* text;
    float width;
    bool bestFit;
  };
  const Case cases[] = {
      {"Einstellungen", 150.0f, true},
      {"Impostazioni", 140.0f, true},
      {"\xD0\x9D\xD0\xB0\xD1\x81\xD1\x82\xD1\x80\xD0\xBE\xD0\xB9\xD0\xBA\xD0\xB8", 120.0f, true},  // Настройки
      {"Spiel fortsetzen", 150.0f, true},
      {"Tippen zum Fortfahren und Weiterfliegen", 300.0f, false},
      {"Feuer-/Pausetaste und Steuerung", 240.0f, false},
      {"Un\xE2\x80\x8Bglaublich\xE2\x80\x8Blange\xE2\x80\x8BW\xC3\xB6rter", 220.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Text* text = MakeText(c.text, {c.width, 400}, 40.0f);
    text->SetHorizontalOverflow(Text::e_HorizontalOverflow::Wrap);
    text->SetBestFit(c.bestFit);
    text->SetBestFitSizes(10, 40);
    const engine::TextGenerator& layout = text->Layout();
    ASSERT_TRUE(wordsFit(layout, c.width)) << "the case needs words that fit at the size used";
    EXPECT_TRUE(layout.Fits());
    for (std::size_t l = 1; l < layout.Lines().size(); ++l) {
      const std::uint32_t first = layout.Lines()[l].firstChar;
      ASSERT_GT(first, 0u);
      const char32_t before = layout.Chars()[first - 1].code;
      EXPECT_TRUE(before == U' ' || before == U'-' || before == U'/' || before == 0x200B)
          << "line " << l << " starts inside a word";
    }
    for (const auto& line : layout.Lines()) EXPECT_LE(line.width, c.width + 0.01f);
    if (c.bestFit) {
      EXPECT_LT(text->FontSizeUsed(), 40.0f) << "shrunk rather than split";
    }
  }
  // A word too wide for the line even at the smallest size is still split, and says it does not fit.
  Text* text = MakeText("Aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", {60, 400}, 20.0f);
  EXPECT_GT(text->Layout().Lines().size(), 1u);
  EXPECT_FALSE(text->Layout().Fits());
}

// "Настройки" shrunk onto a small button ran from one edge to the other: a label shrunk to keep
// its words whole keeps a margin at both sides; one that needs no shrinking is laid out as ever.
TEST_F(TextTest, AShrunkLabelKeepsAMarginAtBothSides) {
  Text* text = MakeText("\xD0\x9D\xD0\xB0\xD1\x81\xD1\x82\xD1\x80\xD0\xBE\xD0\xB9\xD0\xBA\xD0\xB8", {150, 60}, 40.0f);
  text->SetAlignment(engine::TextAnchor::MiddleCenter);
  ASSERT_LT(text->FontSizeUsed(), 40.0f) << "the word is wider than the button at 40";
  const float margin = 40.0f * Text::c_ShrinkMargin;
  const engine::TextGenerator& layout = text->Layout();
  ASSERT_EQ(layout.Lines().size(), 1u);
  EXPECT_GE(layout.Lines()[0].x, -75.0f + margin - 0.01f);
  EXPECT_LE(layout.Lines()[0].x + layout.Lines()[0].width, 75.0f - margin + 0.01f);

  text->SetText("OK");
  EXPECT_EQ(text->FontSizeUsed(), 40.0f);
  EXPECT_NEAR(text->Layout().Lines()[0].x + text->Layout().Lines()[0].width * 0.5f, 0.0f, 0.01f);
}

TEST_F(TextTest, MeasuresPreferredSizeAndFitsTheBestSize) {
  Text* text = MakeText("Wave 12", {1000, 100}, 30.0f);
  const float width = text->PreferredWidth();
  EXPECT_GT(width, 60.0f);
  EXPECT_LT(width, 200.0f);
  text->SetFontSize(60.0f);
  EXPECT_NEAR(text->PreferredWidth(), width * 2.0f, 1.0f);
  // Line spacing and a second line grow the height.
  const float one = text->PreferredHeight();
  text->SetText("Wave 12\nWave 13");
  EXPECT_NEAR(text->PreferredHeight(), one + text->GetFont()->LineHeight() * 60.0f / Font::c_BaseSize, 0.01f);
  text->SetLineSpacing(2.0f);
  EXPECT_NEAR(text->PreferredHeight(), one + 2.0f * text->GetFont()->LineHeight() * 60.0f / Font::c_BaseSize, 0.01f);

  // Best fit: the largest size at which the text fits its box.
  text->SetText("Get ready!");
  text->GetRectTransform()->SetSizeDelta(Vector2(150, 200));
  text->SetHorizontalOverflow(Text::e_HorizontalOverflow::Overflow);
  text->SetBestFit(true);
  text->SetBestFitSizes(10, 80);
  const float fitted = text->FontSizeUsed();
  EXPECT_GE(fitted, 10.0f);
  EXPECT_LT(fitted, 80.0f);
  EXPECT_LE(text->Layout().TextWidth(), 150.0f);
  text->SetFontSize(fitted + 1.0f);
  text->SetBestFit(false);
  EXPECT_GT(text->Layout().TextWidth(), 150.0f);
}

TEST_F(TextTest, DrawsLatinCyrillicAndGreekWithFallbacksAndEffects) {
  auto latinOnly = engine::Resources::Load<Font>("Fonts/Latin Only");
  ASSERT_NE(latinOnly, nullptr);
  EXPECT_TRUE(latinOnly->HasCharacter(U'A'));
  EXPECT_FALSE(latinOnly->HasCharacter(U'Ж'));
  for (char32_t c : {U'A', U'Ж', U'Ω', U'ß', U'é'}) {
    const Font::Glyph& glyph = latinOnly->GetGlyph(c, false);
    EXPECT_NE(glyph.texture, nullptr) << static_cast<std::uint32_t>(c);
    EXPECT_GT(glyph.advance, 0.0f) << static_cast<std::uint32_t>(c);
  }
  EXPECT_EQ(latinOnly->GetGlyph(U' ', false).texture, nullptr);
  // The atlas holds distances: 0.5 on the outline, high inside the glyph, 0 far outside.
  const Font::Glyph& o = latinOnly->GetGlyph(U'l', false);
  const engine::Texture* page = o.texture;
  const engine::Color middle = page->GetPixelBilinear(o.uv.center().x, o.uv.center().y);
  EXPECT_GT(middle.r, 0.5f);
  EXPECT_LT(page->GetPixelBilinear(o.uv.x + 0.5f / Font::c_PageSize, o.uv.y + 0.5f / Font::c_PageSize).r, 0.2f);

  Text* text = MakeText("Волна <color=#ff0000>Ωμέγα</color> Wave", {600, 100}, 40.0f);
  text->SetFont(latinOnly);
  text->SetFontMaterialPath("Fonts/Test Drop");
  text->SetColor(engine::Color(0, 0, 1, 1));
  Step();
  const engine::UiDrawList& list = m_canvas->DrawList();
  // One quad per visible character, drawn as distance text with the material's shadow.
  ASSERT_EQ(list.vertices.size(), 4u * 14u);  // the spaces draw nothing
  ASSERT_FALSE(list.commands.empty());
  for (const auto& command : list.commands) {
    EXPECT_EQ(command.mode, engine::UiDrawMode::SdfText);
    EXPECT_FLOAT_EQ(command.sdfSpread, static_cast<float>(Font::c_Spread));
    EXPECT_EQ(command.shadowColor.a, 128);
    EXPECT_NEAR(command.shadowOffset.x, 4.0f, 1e-3f);  // 0.1 em of 40 units at scale 1
  }
  EXPECT_EQ(list.vertices[0].color, engine::Color32(0, 0, 255, 255));      // "В" in the label's colour
  EXPECT_EQ(list.vertices[4 * 5].color, engine::Color32(255, 0, 0, 255));  // "Ω" in the tag's
}

TEST_F(TextTest, FontTableNamesResolveAndBadEntriesFailSoft) {
  test::LogCapture log;
  EXPECT_EQ(engine::Resources::Load<Font>("Fonts/Nowhere"), nullptr);
  EXPECT_TRUE(log.Contains("Nowhere"));
  // Fallbacks that lead back to each other are cut, not followed for ever.
  auto loop = engine::Resources::Load<Font>("Fonts/Loops A");
  ASSERT_NE(loop, nullptr);
  EXPECT_NE(loop->GetGlyph(U'x', false).texture, nullptr);
}

// The game's own table maps every font name the game asks for to an installed face.
TEST(GameFontTableTest, EveryGameFontAndDropVariantLoads) {
  engine::EngineOptions options;
  options.assetsDir = BRACKWING_GAME_ASSETS;
  options.dataDir = ::testing::TempDir();
  engine::Engine engine(options, std::make_unique<engine::ManualClock>());
  engine::RegisterUiResources(engine.GetResources());
  test::LogCapture log;
  for (const char* name : {"Komika Axis SDF", "Armalite Rifle Pro SDF", "NotoSans-Regular SDF"}) {
    auto font = engine::Resources::Load<Font>(std::string("Fonts/") + name);
    ASSERT_NE(font, nullptr) << name;
    EXPECT_EQ(font->Name(), name);
    EXPECT_NE(font->GetGlyph(U'Д', false).texture, nullptr) << name;  // Cyrillic, if only from a fallback
    auto drop = engine::Resources::Load<engine::FontMaterial>(std::string("Fonts/") + name + " Drop");
    ASSERT_NE(drop, nullptr) << name;
    EXPECT_GT(drop->shadowColor.a, 0.0f) << name;
    EXPECT_NE(drop->Name().find("Drop"), std::string::npos);
  }
  EXPECT_TRUE(log.Messages().empty()) << log.Messages().front();
}

}  // namespace
