// The settings and about screens as the game ships them (Templates/UI/Canvas_UI): the volume label
// reads the whole percentage a float stands for; each control shows and stores its setting; the
// delete button only from the main menu, and Yes there empties both saves but keeps the war bonds;
// the about screen's lines, its patch notes and the feedback mail with its escaped device lines.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "combat/Campaign.h"
#include "combat/Player.h"
#include "engine/core/Screen.h"
#include "engine/core/Template.h"
#include "engine/platform/Config.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Url.h"
#include "engine/storage/PlainStore.h"
#include "engine/storage/TaggedFileReader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "foundation/GUIDebug.h"
#include "foundation/Hardware.h"
#include "foundation/SaveGame.h"
#include "online/Device.h"
#include "online/WarBonds.h"
#include "ui/MenuAbout.h"
#include "ui/MenuGame.h"
#include "ui/MenuMain.h"
#include "ui/MenuPlay.h"
#include "ui/MenuSettings.h"
#include "ui/MenuYesNoDialog.h"
#include "ui/Notifications.h"
#include "ui/TermCatalog.h"

namespace {

using e_Menu = Menus::e_Menu;

class SettingsScreensTest : public test::ScreensTest {
 protected:
  SettingsScreensTest() {
    // Only these two screens' own load errors are this fixture's business.
    LoadShippedCanvas([](const std::string& message) {
      return message.find("Settings") != std::string::npos || message.find("About") != std::string::npos;
    });
    // A deployment's addresses; the development ones live in the assets' settings file.
    engine::Config::Set("FeedbackMailAddress", "gunners@brackwing.test");
    engine::Config::Set("WebSiteLink", "https://brackwing.test/");
    engine::GameObject::Create(Player::c_ObjectName)->AddComponent<Player>();
    engine::GameObject::Create("GUIDebug")->AddComponent<GUIDebug>();
    engine::Platform::SetUrlOpenerForTests([this](const std::string& url) {
      m_opened.push_back(url);
      return true;
    });
  }
  ~SettingsScreensTest() override {
    engine::Platform::SetUrlOpenerForTests({});
    engine::Config::Set("FeedbackMailAddress", "");
    engine::Config::Set("WebSiteLink", "");
    Hardware::SetDeviceOverride(std::nullopt);
    BuildInfo::SetDebug(false);
  }

  std::string TextOf(engine::GameObject* obj) {
    auto* text = obj ? obj->GetComponent<engine::Text>() : nullptr;
    return text ? text->GetText() : "<no label>";
  }
  std::string VolumeLabel() { return TextOf(At("Menu_Settings/Volume/ValueBox/Value")); }
  engine::Slider* Volume() { return At("Menu_Settings/Volume")->GetComponent<engine::Slider>(); }
  engine::GameObject* DeleteButton() { return At("Menu_Settings/btn_DeleteSaves"); }
  engine::GameObject* DebugButton() { return At("Menu_Settings/btn_ShowDebug"); }

  // A campaign at wave 4 and an arcade game at wave 2, with 37 earned and 12 bought war bonds.
  void WriteSavesAndBonds() {
    for (auto [mode, wave] : {std::pair{e_GameMode::Campaign, 4}, std::pair{e_GameMode::Arcade, 2}}) {
      GameSettings::GameMode = mode;
      Player::LastCompletedWave(wave);
      ASSERT_TRUE(static_cast<bool>(SaveGame::Save()));
    }
    GameSettings::GameMode = e_GameMode::Arcade;
    Player::CoinsEarned(37);
    Player::CoinsPurchased(12);
    ASSERT_TRUE(static_cast<bool>(WarBonds::Save()));
    ASSERT_TRUE(Campaign::Exists());
    ASSERT_TRUE(SaveGame::Exists(e_GameMode::Arcade));
  }
  // The Play screen's label for a mode ("New Arcade" / "Continue Arcade").
  std::string PlayLabel(const char* button) {
    MenuPlay::Show();
    Step();
    return TextOf(&Menus::FindObject(e_Menu::Play, button)->GetTransform().Find("Text")->GetGameObject());
  }

  std::vector<std::string> m_opened;
};

// Floats a slider or the settings file gives back sit a hair under the percentage they were set
// to (0.53f is 0.52999997): the label still reads the whole number, cut, never one less.
TEST_F(SettingsScreensTest, TheVolumeLabelShowsTheWholePercentageCut) {
  const struct {
    float volume;
    const char* shown;
  } cases[] = {{0.53f, "53"}, {0.759f, "75"}, {1.0f, "100"}, {0.005f, "0"},
               {0.0f, "0"},   {0.29f, "29"},  {0.57f, "57"}, {0.999f, "99"}};
  for (const auto& c : cases) {
    GameSettings::SetVolume(c.volume);
    MenuSettings::Show();
    Step();
    EXPECT_EQ(VolumeLabel(), c.shown) << c.volume;
    EXPECT_FLOAT_EQ(Volume()->Value(), c.volume);
  }
  // The label is cut, not rounded; a hand-edited volume above 1 is put back on the slider's end.
  EXPECT_EQ(MenuSettings::PercentText(0.759f), "75");
  GameSettings::SetVolume(7.0f);
  MenuSettings::Show();
  EXPECT_EQ(VolumeLabel(), "100");
  EXPECT_FLOAT_EQ(engine::PlainStore::Instance().GetFloat("Volume").value_or(-1.0f), 1.0f);
  GameSettings::SetVolume(0.4f);
  MenuSettings::Show();
  GameSettings::SetVolume(std::numeric_limits<float>::quiet_NaN());
  MenuSettings::Show();
  EXPECT_EQ(VolumeLabel(), "100");
  EXPECT_FLOAT_EQ(GameSettings::Instance()->m_volume, 1.0f);
}

TEST_F(SettingsScreensTest, EachControlShowsItsStoredSettingAndStoresTheChange) {
  GameSettings::PlayMusic = false;
  GameSettings::s_showTips = true;
  GameSettings::Instance()->m_aimAssist = static_cast<int>(HUD::e_AimAssist::Off);
  engine::PlainStore::Instance().SetInt(Hardware::c_QualityKey, 0);
  MenuMain::Show();
  Click("Menu_Main/Panel/Content/Row/Button_Settings");
  ASSERT_EQ(Menus::CurrentMenu, e_Menu::Settings);

  auto* music = Menus::FindObject(e_Menu::Settings, "chk_music")->GetComponent<engine::Toggle>();
  auto* tips = Menus::FindObject(e_Menu::Settings, "chk_tips")->GetComponent<engine::Toggle>();
  auto* aim = Menus::FindObject(e_Menu::Settings, "ddl_aimAssist")->GetComponent<engine::Dropdown>();
  auto* quality = Menus::FindObject(e_Menu::Settings, "ddl_quality")->GetComponent<engine::Dropdown>();
  ASSERT_TRUE(music && tips && aim && quality);
  EXPECT_FALSE(music->IsOn());
  EXPECT_TRUE(tips->IsOn());
  // Options in the order of their enumerations, in the player's language.
  ASSERT_EQ(aim->Options().size(), 3u);
  EXPECT_EQ(aim->Options()[2].text, TermCatalog::Translate("SettingsMenu/AimAssist3"));
  EXPECT_EQ(aim->Value(), 2);
  EXPECT_EQ(aim->CaptionText()->GetText(), TermCatalog::Translate("SettingsMenu/AimAssist3"));
  ASSERT_EQ(quality->Options().size(), 3u);
  EXPECT_EQ(quality->Options()[0].text, TermCatalog::Translate("SettingsMenu/QualityLow"));
  EXPECT_EQ(quality->Value(), 0);

  // As the player changes them.
  engine::PlainStore& store = engine::PlainStore::Instance();
  music->SetIsOn(true);
  EXPECT_TRUE(GameSettings::PlayMusic);
  EXPECT_EQ(store.GetBool("PlayMusic"), std::optional<bool>(true));
  tips->SetIsOn(false);
  EXPECT_FALSE(GameSettings::s_showTips);
  EXPECT_EQ(store.GetBool("ShowTips"), std::optional<bool>(false));
  aim->SetValue(1);
  EXPECT_EQ(GameSettings::AimAssist(), 1);
  EXPECT_EQ(store.GetInt("AimAssistMode"), std::optional<int>(1));
  quality->SetValue(2);
  EXPECT_EQ(store.GetInt(Hardware::c_QualityKey), std::optional<int>(2));
  EXPECT_EQ(Hardware::Quality(), Hardware::e_quality::high);
  Volume()->SetValue(0.25f);
  EXPECT_FLOAT_EQ(GameSettings::Instance()->m_volume, 0.25f);
  EXPECT_FLOAT_EQ(store.GetFloat("Volume").value_or(-1.0f), 0.25f);
  EXPECT_EQ(VolumeLabel(), "25");
  // A toggle flipped twice comes back where it was, on screen and in the store.
  music->SetIsOn(false);
  EXPECT_FALSE(music->IsOn());
  EXPECT_EQ(store.GetBool("PlayMusic"), std::optional<bool>(false));

  Click("Menu_Settings/Panel/Content/Button_Controls");
  EXPECT_EQ(Menus::CurrentMenu, e_Menu::Controls);
}

// From the main menu the saves may go; from the pause menu a game is in progress, so the button
// is not there. The debug button shows only in a debug build, with the overlay's state. Back goes
// where the player came from, whatever was opened from Settings in between.
TEST_F(SettingsScreensTest, DeleteShowsOnlyFromTheMainMenuAndDebugOnlyInADebugBuild) {
  const struct { bool fromPause, debug; } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.fromPause ? "pause menu" : "main menu") + (c.debug ? ", debug build" : ""));
    BuildInfo::SetDebug(c.debug);
    if (c.fromPause) {
      GameState::Instance()->m_gameState = e_GameState::InCombat;
      MenuGame::Show();
      Click("Menu_Game/Panel/Content/Button_Settings");
    } else {
      GameState::Instance()->m_gameState = e_GameState::MainMenu;
      MenuMain::Show();
      Click("Menu_Main/Panel/Content/Row/Button_Settings");
    }
    ASSERT_EQ(Menus::CurrentMenu, e_Menu::Settings);
    EXPECT_EQ(DeleteButton()->ActiveInHierarchy(), !c.fromPause);
    EXPECT_EQ(DebugButton()->ActiveInHierarchy(), c.debug);
    EXPECT_EQ(At("Menu_Settings/Panel/Content/Row_Footer")->ActiveSelf(), !c.fromPause || c.debug);
    const std::string debugLabel = TextOf(At("Menu_Settings/btn_ShowDebug/Text"));
    if (c.debug) {
      EXPECT_EQ(debugLabel, TermCatalog::Translate("SettingsMenu/ShowDebug"));
      Click("Menu_Settings/btn_ShowDebug");
      EXPECT_TRUE(GUIDebug::DisplayDebug());
      EXPECT_EQ(TextOf(At("Menu_Settings/btn_ShowDebug/Text")), TermCatalog::Translate("SettingsMenu/HideDebug"));
      Click("Menu_Settings/btn_ShowDebug");
      EXPECT_FALSE(GUIDebug::DisplayDebug());
    } else {
      EXPECT_EQ(debugLabel, "") << "a release build never sets it";
    }
    // The two footer buttons side by side, or the one there alone across the row.
    if (!c.fromPause) {
      const float width = DeleteButton()->GetComponent<engine::RectTransform>()->SizeDelta().x;
      if (c.debug) {
        EXPECT_FLOAT_EQ(width, DebugButton()->GetComponent<engine::RectTransform>()->SizeDelta().x);
      } else {
        EXPECT_GT(width, 700.0f);
      }
    }
    Click("Menu_Settings/Panel/Content/Button_Controls");
    ASSERT_EQ(Menus::CurrentMenu, e_Menu::Controls);
    MenuSettings::Show();
    Click("Menu_Settings/Panel/Content/Button_Back");
    EXPECT_EQ(Menus::CurrentMenu, c.fromPause ? e_Menu::Game : e_Menu::Main);
    if (c.fromPause) MenuGame::Hide();
  }
  GameState::Instance()->m_gameState = e_GameState::MainMenu;
}

TEST_F(SettingsScreensTest, YesToDeletingEmptiesBothSavesButKeepsTheWarBonds) {
  WriteSavesAndBonds();
  const std::string continued = TermCatalog::Translate("GameSelect/Continue") + " ";
  EXPECT_EQ(PlayLabel("Button_Campaign"), continued + TermCatalog::Translate("GameMode/Campaign"));

  for (bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "yes" : "no");
    GameSettings::GameMode = e_GameMode::Campaign;  // whatever was set up last
    MenuMain::Show();
    Click("Menu_Main/Panel/Content/Row/Button_Settings");
    Click("Menu_Settings/btn_DeleteSaves");
    ASSERT_EQ(Menus::CurrentMenu, e_Menu::YesNoDialog);
    EXPECT_EQ(TextOf(Menus::FindObject(e_Menu::YesNoDialog, "Text")),
              TermCatalog::Translate("SettingsMenu/ConfirmReset"));
    EXPECT_EQ(engine::EventSystem::Current()->CurrentSelectedGameObject(),
              Menus::FindObject(e_Menu::YesNoDialog, "Button_no"))
        << "Return by habit keeps the saves";
    Click(yes ? "Dialog_YesNo/Panel/Buttons/Button_yes" : "Dialog_YesNo/Panel/Buttons/Button_no");
    Step(3);
    EXPECT_EQ(Menus::CurrentMenu, e_Menu::Settings) << "either answer comes back here";
    EXPECT_EQ(Campaign::Exists(), !yes);
    EXPECT_EQ(SaveGame::Exists(e_GameMode::Arcade), !yes);
  }
  EXPECT_EQ(GameSettings::GameMode, e_GameMode::Arcade);
  const std::string fresh = TermCatalog::Translate("GameSelect/New") + " ";
  EXPECT_EQ(PlayLabel("Button_Campaign"), fresh + TermCatalog::Translate("GameMode/Campaign"));
  EXPECT_EQ(PlayLabel("Button_Arcade"), fresh + TermCatalog::Translate("GameMode/Arcade"));
  // The bonds stay in the campaign file, alone, for the next launch to read.
  engine::TaggedFileReader reader(WarBonds::Filename(), GameSettings::EncryptedSaveSettings);
  ASSERT_TRUE(reader.IsOpen());
  EXPECT_EQ(reader.Read<int>(WarBonds::c_CoinsEarnedTag), std::optional<int>(37));
  EXPECT_EQ(reader.Read<int>(WarBonds::c_CoinsPurchasedTag), std::optional<int>(12));
  EXPECT_FALSE(reader.HasTag("WaveNumber"));
}

TEST_F(SettingsScreensTest, TheAboutScreenShowsVersionDeviceInputsAndHardware) {
  Hardware::SetDeviceOverride(Hardware::DeviceFacts{"Test Rig 9000", "Linux", 16384});
  engine::PlainStore::Instance().SetInt(Hardware::c_QualityKey, 2);
  MenuMain::Show();
  Click("Menu_Main/Panel/Content/Row/Button_About");
  ASSERT_EQ(Menus::CurrentMenu, e_Menu::About);
  EXPECT_EQ(TextOf(Menus::FindObject(e_Menu::About, "text_Version")),
            TermCatalog::Translate("About/Version") + " " + BuildInfo::VersionString());
  BuildInfo::SetSKU(BuildInfo::e_SKU::Vazuva);
  EXPECT_EQ(MenuAbout::VersionText(),
            TermCatalog::Translate("About/Version") + " " + BuildInfo::VersionString() + " Competitive")
      << "the tournament edition says so";
  BuildInfo::SetSKU(BuildInfo::e_SKU::standard);
  EXPECT_EQ(TextOf(Menus::FindObject(e_Menu::About, "text_GUID")), "Device ID:\n" + Device::GUID());
  EXPECT_EQ(Device::GUID().size(), 32u);
  // A desktop offers the mouse; the names are the modes' own.
  const std::string inputs = TextOf(Menus::FindObject(e_Menu::About, "text_inputs"));
  EXPECT_EQ(inputs.rfind("Input Modes: ", 0), 0u) << inputs;
  EXPECT_NE(inputs.find("Mouse"), std::string::npos) << inputs;
  EXPECT_EQ(TextOf(Menus::FindObject(e_Menu::About, "text_hardware")),
            "Hardware: high (16.4 GB, " + std::to_string(engine::Screen::Width()) + "x" +
                std::to_string(engine::Screen::Height()) + ")");
  Hardware::SetDeviceOverride(Hardware::DeviceFacts{"Small", "Linux", 1450});
  EXPECT_EQ(MenuAbout::HardwareText().substr(0, 24), "Hardware: high (1.5 GB, ");

  // The game ships patch notes: the button shows, and the notes come back to About.
  ASSERT_TRUE(MenuAbout::PatchNotesText().has_value());
  EXPECT_FALSE(MenuAbout::PatchNotesText()->empty());
  Click("Menu_About/Panel/Content/Button_PatchNotes");
  Step(2);
  ASSERT_EQ(Menus::CurrentMenu, e_Menu::Notification);
  Notifications::Instance()->CloseNotification();
  Step();
  EXPECT_EQ(Menus::CurrentMenu, e_Menu::About);
  // The logo opens the web site from the settings; Back (or Escape) goes to Main, not the notes.
  Click("Menu_About/Panel/Content/Button_Logo");
  ASSERT_EQ(m_opened.size(), 1u);
  EXPECT_EQ(m_opened[0], "https://brackwing.test/");
  Click("Menu_About/Panel/Content/Button_Back");
  EXPECT_EQ(Menus::CurrentMenu, e_Menu::Main);
}

// The mail program gets the subject and the device's lines with every blank as "%20" (a "+"
// would show literally), and nothing a mail link could misread.
TEST_F(SettingsScreensTest, TheFeedbackMailCarriesTheSubjectAndTheEscapedDeviceLines) {
  Hardware::SetDeviceOverride(Hardware::DeviceFacts{"Test Rig 9000+", "Linux", 16384});
  GameSettings::Instance()->m_fireButtons = HUD::e_FireButtons::Left;
  GameSettings::Instance()->m_powerupButtonPos = HUD::e_PowerupButtonPosition::Right;
  MenuMain::Show();
  Click("Menu_Main/Panel/Content/Row/Button_About");
  Click("Menu_About/Panel/Content/Button_Feedback");
  ASSERT_EQ(m_opened.size(), 1u);
  const std::string& url = m_opened[0];
  const std::string head = "mailto:gunners@brackwing.test?subject=Brackwing%20Feedback&body=";
  ASSERT_EQ(url.rfind(head, 0), 0u) << url;
  const std::string body = url.substr(head.size());
  EXPECT_EQ(body.find_first_of(" +&?#\n"), std::string::npos) << body;
  EXPECT_EQ(body.rfind("My%20device%3A%0AGame%20Version%3A%20", 0), 0u) << body;
  EXPECT_NE(body.find("%0ADevice%3A%20Test%20Rig%209000%2B%0A"), std::string::npos) << body;
  EXPECT_NE(body.find("%0AMemory%3A%2016384%20MB%0A"), std::string::npos) << body;
  EXPECT_NE(body.find("%0AFire%20Buttons%3A%20Left%20%20Powerup%20Buttons%3A%20Right%0A"), std::string::npos) << body;

  const std::string lines = engine::Url::Unescape(body);
  EXPECT_EQ(lines, MenuAbout::MailBody());
  EXPECT_NE(lines.find("\nDevice ID: " + Device::GUID() + "\n"), std::string::npos);
  EXPECT_NE(lines.find("\nResolution: " + std::to_string(engine::Screen::Width()) + " x "), std::string::npos);
  EXPECT_EQ(lines.size() - lines.rfind("\n\nMy Feedback: "), std::string("\n\nMy Feedback: ").size());
  EXPECT_TRUE(engine::Platform::IsOpenableUrl(url));

  // Without an address there is no one to write to: nothing opens.
  engine::Config::Set("FeedbackMailAddress", "");
  Click("Menu_About/Panel/Content/Button_Feedback");
  EXPECT_EQ(m_opened.size(), 1u);
}

}  // namespace
