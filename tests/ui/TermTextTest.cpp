// Labels built in code from terms follow a language change until another writer takes them over,
// and a destroyed label's builder is never called again.
#include <gtest/gtest.h>

#include <string>

#include "LabelTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Localize.h"
#include "ui/TermCatalog.h"
#include "ui/TermText.h"

namespace {

using TermTextTest = test::LabelTest;

std::string WaveLine(int waveNum) { return TermCatalog::Translate("HUD/Wave") + " " + std::to_string(waveNum); }

TEST_F(TermTextTest, ABuiltLabelIsBuiltAgainOnEverySwitchEvenOnAnInactiveScreen) {
  engine::Text* label = MakeLabel("Wave", "Komika Axis SDF", "");
  engine::Text* hidden = MakeLabel("Hidden", "Komika Axis SDF", "");
  TermText::Set(*label, [] { return WaveLine(17); });
  TermText::Set(*hidden, [] { return TermCatalog::Translate("GameResults/PersonalBest"); });
  hidden->GetGameObject().SetActive(false);
  EXPECT_EQ(label->GetText(), "Wave 17");

  struct Case {
    const char* code;
    const char* wave;
    const char* best;
  };
  const Case cases[] = {{"de", "Welle 17", "Neue persönliche Bestleistung!"},
                        {"fr", "Vague 17", nullptr},
                        {"en", "Wave 17", "New personal best!"}};
  for (const Case& c : cases) {
    Switch(c.code);
    EXPECT_EQ(label->GetText(), c.wave) << c.code;
    if (c.best) {
      EXPECT_EQ(hidden->GetText(), c.best) << c.code;
    }
  }
}

TEST_F(TermTextTest, AnotherWriterTakesTheLabelOverAndAClearedLabelStaysClear) {
  engine::Text* cleared = MakeLabel("Best", "Komika Axis SDF", "");
  engine::Text* rewritten = MakeLabel("Wave", "Komika Axis SDF", "");
  engine::Text* refilled = MakeLabel("Title", "Komika Axis SDF", "");
  TermText::Set(*cleared, [] { return TermCatalog::Translate("GameResults/PersonalBest"); });
  TermText::Set(*rewritten, [] { return WaveLine(3); });
  TermText::Set(*refilled, [] { return WaveLine(3); });

  cleared->SetText("");                                  // a results screen reset for the next game
  rewritten->SetText("Tutorial");                        // the label handed to plain text
  TermText::Set(*refilled, [] { return WaveLine(4); });  // filled again: the newest builder holds
  Switch("de");
  EXPECT_EQ(cleared->GetText(), "");
  EXPECT_EQ(rewritten->GetText(), "Tutorial");
  EXPECT_EQ(refilled->GetText(), "Welle 4");
  EXPECT_FALSE(cleared->GetGameObject().GetComponent<TermText>()->Following());

  // A bound term on the same label wins over a builder left from before.
  auto* localize = rewritten->GetGameObject().AddComponent<engine::Localize>();
  TermText::Set(*rewritten, [] { return WaveLine(9); });
  localize->SetTerm("HUD/GetReady");
  Switch("en");
  EXPECT_EQ(rewritten->GetText(), engine::LocalizationManager::Translate("HUD/GetReady"));
}

TEST_F(TermTextTest, ADestroyedLabelsBuilderIsNotCalledAgain) {
  engine::Text* label = MakeLabel("Row", "Komika Axis SDF", "");
  int builds = 0;
  TermText::Set(*label, [&builds] {
    ++builds;
    return WaveLine(1);
  });
  engine::Object::DestroyImmediate(&label->GetGameObject());
  Switch("de");
  EXPECT_EQ(builds, 1);
}

}  // namespace
