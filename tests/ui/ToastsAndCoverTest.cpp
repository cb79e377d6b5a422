// The toast: a message shown once per installation; the tips in turn, wrapping, and not at all
// when switched off; a tip's close timer that also closes a pausing message shown meanwhile and
// so resumes the game; the pause a toast
// takes given back only by that toast; working in real time during a pause; hidden under the
// pause menu and back after it. The notices: help that returns where it came from, the blitz
// help filled safely, a missing label reported. The cover art: fades in game time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "ScreensFixture.h"
#include "combat/Player.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/i18n/TextFormat.h"
#include "engine/storage/TaggedFile.h"
#include "engine/ui/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "ui/CovertArt.h"
#include "ui/MenuGame.h"
#include "ui/Notifications.h"
#include "ui/TermCatalog.h"
#include "ui/ToastMessage.h"

namespace {

using e_Menu = Menus::e_Menu;

class ToastTest : public test::ScreensTest {
 protected:
  // The toast as the game ships it.
  ToastTest() {
    AddManager();
    auto shipped = engine::Resources::Load<engine::Template>("Templates/UI/Toast");
    EXPECT_NE(shipped, nullptr);
    if (shipped) engine::Instantiate(*shipped, &m_canvas->GetTransform());
    toast = ToastMessage::Instance();
    EXPECT_NE(toast, nullptr);
    if (toast) text = toast->m_text.Get();
    EXPECT_NE(text, nullptr);
    Step();
  }
  static float Alpha() { return ToastMessage::Instance()->m_toastGroup->Alpha(); }
  // Steps `seconds` of real time (the game may be paused).
  void StepSeconds(float seconds) { Step(static_cast<int>(seconds / 0.02f + 0.5f)); }

  ToastMessage* toast = nullptr;
  engine::Text* text = nullptr;
};

TEST_F(ToastTest, AOnceOnlyMessageShowsOncePerInstallation) {
  ToastMessage::ShowOnce("Ju390", false);
  EXPECT_TRUE(ToastMessage::Visible());
  EXPECT_EQ(text->GetText(), TermCatalog::Translate("Message/Ju390"));
  ToastMessage::Hide();
  EXPECT_TRUE(engine::TaggedFile::EntryExists("MessagesShown/Ju390", GameSettings::PlainSaveSettings));
  ToastMessage::ShowOnce("Ju390", true);
  EXPECT_FALSE(ToastMessage::Visible());
  EXPECT_FALSE(GameState::Paused());
}

TEST_F(ToastTest, TipsComeInTurnAndWrapAfterTheLast) {
  // The shipped "Tips" category: the prefix and tips 01 to 10.
  struct Case {
    int stored;
    const char* shown;  // nullptr: no tip
    int storedAfter;
  };
  const Case cases[] = {{1, "Tips/Tip01", 2}, {7, "Tips/Tip07", 8}, {10, "Tips/Tip10", 11}, {11, "Tips/Tip01", 2}};
  for (const Case& c : cases) {
    ToastMessage::Hide();
    Player::TipNum(c.stored);
    ToastMessage::ShowTip();
    EXPECT_TRUE(ToastMessage::Visible()) << c.stored;
    EXPECT_EQ(text->GetText(), TermCatalog::Translate("Tips/Tip") + " " + TermCatalog::Translate(c.shown)) << c.stored;
    EXPECT_EQ(Player::TipNum(), c.storedAfter) << c.stored;
  }
  ToastMessage::Hide();
  GameSettings::s_showTips = false;
  ToastMessage::ShowTip();
  EXPECT_FALSE(ToastMessage::Visible());
  GameSettings::s_showTips = true;
}

// The close timer belongs to the box, not to the text that started it.
TEST_F(ToastTest, ATipsTimerClosesThePausingMessageShownMeanwhileAndTheGameResumes) {
  Player::TipNum(1);
  ToastMessage::ShowTip();
  StepSeconds(7.2f);
  EXPECT_FALSE(ToastMessage::Visible());

  ToastMessage::ShowTip();
  StepSeconds(3.0f);
  ToastMessage::Show("A Ju 390 is inbound!", true);
  EXPECT_TRUE(GameState::Paused());
  StepSeconds(3.8f);  // 6.8 s after the tip: still up
  EXPECT_TRUE(ToastMessage::Visible());
  StepSeconds(0.4f);  // past the tip's 7 s, in real time though the game is paused
  EXPECT_FALSE(ToastMessage::Visible());
  EXPECT_FALSE(GameState::Paused());
}

TEST_F(ToastTest, HideGivesBackOnlyThePauseItsToastTook) {
  // Paused by the pause menu, not by the toast: closing the toast leaves the pause.
  GameState::Pause();
  ToastMessage::Show("Not pausing", false);
  ToastMessage::Hide();
  EXPECT_TRUE(GameState::Paused());
  GameState::Unpause();

  // A pausing toast resumes once; a later Hide does not resume a pause taken since.
  ToastMessage::Show("Pausing");
  EXPECT_TRUE(GameState::Paused());
  ToastMessage::Hide();
  EXPECT_FALSE(GameState::Paused());
  GameState::Pause();
  ToastMessage::Hide();
  EXPECT_TRUE(GameState::Paused());
  GameState::Unpause();
}

TEST_F(ToastTest, ItOpensInRealTimeDuringAPauseAndHidesUnderThePauseMenu) {
  GameState::Pause();
  ToastMessage::Show("Paused already", false);
  Step(8);  // 0.16 s of real time, none of game time
  EXPECT_FLOAT_EQ(toast->GetTransform().LocalScale().x, 1.0f);
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);
  GameState::Unpause();

  AddScreen<MenuGame>(e_Menu::Game);
  Menus::Instance()->BuildScreenTable();
  MenuGame::Show();
  EXPECT_FLOAT_EQ(Alpha(), 0.0f);
  MenuGame::Hide();
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);
  EXPECT_TRUE(ToastMessage::Visible());
}

class NoticeTest : public test::ScreensTest {
 protected:
  NoticeTest() {
    AddManager();
    AddScreen(e_Menu::Main);
    AddScreen(e_Menu::Play);
    AddScreen(e_Menu::Game);
    engine::GameObject& screen = AddScreen<Notifications>(e_Menu::Notification)->GetGameObject();
    title = Label(screen, "NotificationTitle");
    body = Label(screen, "NotificationText");
    Step();
  }
  engine::Text* title = nullptr;
  engine::Text* body = nullptr;
};

TEST_F(NoticeTest, HelpReturnsToTheScreenItWasOpenedFrom) {
  for (e_Menu from : {e_Menu::Game, e_Menu::Main}) {
    Menus::ShowMenu(from);
    Notifications::ShowHelp(true);
    EXPECT_EQ(Menus::CurrentMenu, e_Menu::Notification);
    EXPECT_EQ(title->GetText(), TermCatalog::Translate("Help/Title"));
    Notifications::Instance()->CloseNotification();
    EXPECT_EQ(Menus::CurrentMenu, from);
  }
}

TEST_F(NoticeTest, ModeHelpFillsTheBlitzNumbersAndLeavesOtherModesEmpty) {
  Notifications::ShowGameModeHelp(e_GameMode::Blitz);
  EXPECT_EQ(body->GetText(), engine::TextFormat::Format(TermCatalog::Translate("Help/Blitz"), {10, 10, 10, 20}));
  EXPECT_EQ(body->GetText().find("{0}"), std::string::npos);
  Notifications::Instance()->Back();
  EXPECT_EQ(Menus::CurrentMenu, e_Menu::Play);
  Notifications::ShowGameModeHelp(e_GameMode::Competitive);
  EXPECT_EQ(body->GetText(), "");
}

TEST_F(NoticeTest, AMissingLabelIsReportedAndTheNoticeCloses) {
  engine::Object::DestroyImmediate(&title->GetGameObject());
  Menus::ShowMenu(e_Menu::Play);
  test::LogCapture log(engine::LogType::Error);
  Notifications::Notice notice;
  notice.title = "Patch notes";
  Notifications::ShowNotification(&notice, e_Menu::Main);
  EXPECT_TRUE(log.Contains("ShowNotification Null Reference error"));
  EXPECT_TRUE(Notifications::finished);
  // The screen below stays up and usable.
  EXPECT_EQ(Menus::CurrentMenu, e_Menu::Play);
}

// The poster is drawn in bands of rows side by side; however many bands, the same bytes, and
// the shared sprite holds them.
TEST(CovertArtPosterTest, ThePosterIsTheSameDrawnInOneBandOrMany) {
  const std::vector<engine::Color32> one = CovertArt::PosterPixels(1);
  ASSERT_EQ(one.size(), 640u * 360u);
  for (int threads : {2, 3, 4, 7, 360, 1000}) EXPECT_TRUE(CovertArt::PosterPixels(threads) == one) << threads;
  const auto sprite = CovertArt::PosterSprite();
  ASSERT_NE(sprite, nullptr);
  const std::vector<std::uint8_t>& bytes = sprite->GetTexture()->RawData();
  ASSERT_EQ(bytes.size(), one.size() * 4);
  EXPECT_EQ(std::memcmp(bytes.data(), one.data(), bytes.size()), 0);
}

// Headless, nothing shows the cover: its poster has the picture's size (the layout reads it)
// and no picture. A windowed engine gets the drawn poster even while a headless one's is still
// held (tests run both kinds in one process).
TEST(CovertArtPosterTest, HeadlessEnginesGetAPosterOfTheSizeWithoutItsPictureWindowedOnesTheDrawnOne) {
  const std::vector<engine::Color32> drawn = CovertArt::PosterPixels(1);
  std::vector<std::shared_ptr<engine::Sprite>> held;
  for (const bool headless : {true, false, true}) {
    SCOPED_TRACE(headless ? "headless" : "windowed");
    engine::EngineOptions options;
    options.headless = headless;
    options.assetsDir = BRACKWING_TEST_ASSETS;
    options.dataDir = ::testing::TempDir();
    engine::Engine engine(options, std::make_unique<engine::ManualClock>());
    const auto sprite = CovertArt::PosterSprite();
    ASSERT_NE(sprite, nullptr);
    held.push_back(sprite);
    EXPECT_EQ(sprite->Size(), engine::Vector2(640, 360));
    const std::vector<std::uint8_t>& bytes = sprite->GetTexture()->RawData();
    if (headless) {
      EXPECT_LE(bytes.size(), 4u) << "no picture";
    } else {
      ASSERT_EQ(bytes.size(), drawn.size() * 4);
      EXPECT_EQ(std::memcmp(bytes.data(), drawn.data(), bytes.size()), 0);
    }
  }
  EXPECT_EQ(held[0], held[2]) << "made once while held";
}

class CovertArtTest : public test::ScreensTest {
 protected:
  CovertArtTest() {
    engine::GameObject* obj = engine::GameObject::Create("CovertArt");
    obj->AddComponent<engine::RectTransform>();
    obj->AddComponent<engine::Canvas>();
    obj->AddComponent<engine::CanvasGroup>();
    picture = Child(*obj, "Picture")->AddComponent<engine::Image>();
    obj->AddComponent<CovertArt>();
    Step();
  }
  static float Alpha() { return CovertArt::CanvasGroup()->Alpha(); }
  engine::Image* picture = nullptr;
};

TEST_F(CovertArtTest, ItStartsCoveredWithThePosterAndFadesInGameTime) {
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);
  ASSERT_NE(picture->GetSprite(), nullptr);
  CovertArt::Hide(0.0f);
  EXPECT_FLOAT_EQ(Alpha(), 0.0f);  // set on its first frame
  EXPECT_TRUE(CovertArt::Canvas()->Enabled());
  Step();
  EXPECT_FALSE(CovertArt::Canvas()->Enabled());  // a clear cover is not drawn

  CovertArt::Show();  // 1 s
  Step(25);
  EXPECT_NEAR(Alpha(), 0.5f, 0.05f);
  GameState::Pause();
  Step(25);
  EXPECT_NEAR(Alpha(), 0.5f, 0.05f);
  GameState::Unpause();
  Step(30);
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);
  EXPECT_TRUE(CovertArt::Canvas()->Enabled());
}

}  // namespace
