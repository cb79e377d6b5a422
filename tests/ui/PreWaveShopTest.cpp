// The pre-wave shop and the power-up introduction as shipped (Canvas_UI's screens, the shipped
// catalogue and tile template): the title, tiles and captions; prices and which packs can be
// bought; a purchase that spends first and saves; short balances, double presses and stale
// buttons that buy nothing; the practice shop; Ready and Back by situation; the introduction's
// 1.5 s lock and its one grant.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ResultsFixture.h"
#include "combat/Campaign.h"
#include "combat/Powerup.h"
#include "combat/Powerups.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/AirplaneSpec.h"
#include "foundation/SaveGame.h"
#include "support/HeadlessEngine.h"
#include "ui/HUD.h"
#include "ui/MenuGame.h"
#include "ui/MenuPreWave.h"
#include "ui/PowerupIntro.h"
#include "ui/TermCatalog.h"

namespace {

using M = Menus::e_Menu;
using P = Powerup::e_Type;

// Green and grey as the shop paints its captions, told apart by their green share.
bool LooksGreen(const engine::Color& c) { return c.g > c.r + 0.15f; }

class PreWaveShopTest : public test::ResultsTest {
 protected:
  PreWaveShopTest() {
    GameSettings::GameMode = e_GameMode::Campaign;
    Player::PowerupLevels(std::vector<int>(Player::c_PowerupSlots, 0));
    Player::PowerupCounts(std::vector<int>(Player::c_PowerupSlots, 0));
    Player::CoinsPurchased(0);
    Player::CoinsEarned(0);
    m_gameState->m_gameState = e_GameState::BetweenWaves;
  }
  ~PreWaveShopTest() override { Campaign::maxPowerupSlots = m_slots; }

  static MenuPreWave& Shop() { return *MenuPreWave::Instance(); }
  static Powerup& Get(P type) { return *Powerups::GetPowerup(type); }
  // The shop before wave `waveNum` (the wave number is the wave ahead, as Continue leaves it).
  void OpenShop(int waveNum, bool continuing = false) {
    EnemyPlaneMgr::WaveNumber(waveNum);
    MenuPreWave::Show(continuing);
    Step();
  }
  static std::vector<BuyPowerupButton*> Tiles() {
    std::vector<BuyPowerupButton*> tiles;
    for (engine::Transform* child : MenuPreWave::m_powerupButtonsRoot->Children()) {
      if (child->GetGameObject().IsDestroyRequested()) continue;
      if (auto* tile = child->GetGameObject().GetComponent<BuyPowerupButton>()) tiles.push_back(tile);
    }
    return tiles;
  }
  static BuyPowerupButton* Tile(P type) {
    for (BuyPowerupButton* tile : Tiles()) {
      if (tile->GetPowerup() && tile->GetPowerup()->m_type == type) return tile;
    }
    return nullptr;
  }
  // Opens the buy panel as a click on the tile does, and lets its prices in.
  void Pick(P type) {
    BuyPowerupButton* tile = Tile(type);
    ASSERT_NE(tile, nullptr) << Powerup::TypeName(type);
    tile->GetGameObject().GetComponent<engine::Button>()->Press();
    Step();
  }
  static engine::GameObject& Pack(int index) { return *Shop().m_buyPowerupButtons[static_cast<std::size_t>(index)]; }
  static engine::Button& PackButton(int index) { return *Pack(index).GetComponent<engine::Button>(); }
  static engine::Text& PackLabel(int index, const char* child) {
    return *Pack(index).GetTransform().Find(child)->GetGameObject().GetComponent<engine::Text>();
  }
  static void SetBonds(int bonds) {
    Player::CoinsPurchased(0);
    Player::CoinsEarned(bonds);
  }

  int m_slots = Campaign::maxPowerupSlots;
};

TEST_F(PreWaveShopTest, TheShopNamesTheWaveAheadAndShowsATileForEachUnlockedPowerUp) {
  SetBonds(42);
  Player::AddPowerup(P::WaterCooling, 2, false);
  OpenShop(11);
  ASSERT_EQ(Menus::CurrentMenu, M::PreWave);
  EnemyPlane* plane = ::Wave::GetPlaneInfo(11);
  ASSERT_TRUE(plane && plane->HasSpec());
  const std::string title = Shop().m_titleText->GetText();
  EXPECT_NE(title.find("11"), std::string::npos) << title;
  EXPECT_NE(title.find(plane->Spec().Name), std::string::npos) << title;
  EXPECT_EQ(MenuPreWave::m_coinsText->GetText(), "42");
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(PackLabel(i, "text_Buy").GetText(),
              TermCatalog::Translate("PreWave/Buy") + " " +
                  std::to_string(MenuPreWave::c_PackSizes[static_cast<std::size_t>(i)]));
  }
  // Wave 11 has unlocked two slots: the first two of the catalogue.
  const std::vector<BuyPowerupButton*> tiles = Tiles();
  ASSERT_EQ(tiles.size(), 2u);
  EXPECT_EQ(tiles[0]->GetPowerup()->m_type, P::FlakAttack);
  EXPECT_EQ(tiles[1]->GetPowerup()->m_type, P::WaterCooling);
  EXPECT_EQ(tiles[0]->m_titleText->GetText(), Get(P::FlakAttack).Name());
  EXPECT_EQ(tiles[0]->m_countText->GetText(), "0");
  EXPECT_EQ(tiles[0]->m_countText->GetColor(), engine::Color::Red()) << "none in stock";
  EXPECT_EQ(tiles[1]->m_countText->GetText(), "2");
  EXPECT_EQ(tiles[1]->m_countText->GetColor(), engine::Color::Yellow());
  EXPECT_EQ(tiles[1]->m_icon->GetSprite(), Get(P::WaterCooling).m_iconActive.Get());
  EXPECT_FALSE(Shop().BuyPanelOpen());
}

TEST_F(PreWaveShopTest, APackCanBeBoughtOnlyWithAtLeastItsPriceInBonds) {
  // Water cooling: 10 bonds a use; packs of 1, 3 and 10 cost 10, 27 and 80.
  const struct {
    int bonds;
    bool affordable[3];
  } cases[] = {{9, {false, false, false}},
               {26, {true, false, false}},
               {27, {true, true, false}},
               {79, {true, true, false}},
               {80, {true, true, true}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bonds);
    SetBonds(c.bonds);
    OpenShop(11);
    Pick(P::WaterCooling);
    ASSERT_TRUE(Shop().BuyPanelOpen());
    EXPECT_EQ(Shop().m_buyPowerupsPanelTitleText->GetText(), Get(P::WaterCooling).Name());
    EXPECT_EQ(Shop().m_buyPowerupsPanelDescriptionText->GetText(), Get(P::WaterCooling).Description());
    const char* prices[] = {"10", "27", "80"};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(PackLabel(i, "text_Price").GetText(), prices[i]);
      EXPECT_EQ(PackButton(i).IsInteractable(), c.affordable[i]) << "pack " << i;
      EXPECT_EQ(LooksGreen(PackLabel(i, "text_Buy").GetColor()), c.affordable[i]) << "pack " << i;
    }
    Shop().HideBuyPanels();
  }
}

TEST_F(PreWaveShopTest, BuyingThreeSpendsTwentySevenBondsAndTheStockSurvivesAReload) {
  SetBonds(100);
  OpenShop(11);
  Pick(P::WaterCooling);
  PackButton(1).Press();
  Step();
  EXPECT_EQ(Player::Coins(), 73);
  EXPECT_EQ(Player::PowerupCount(P::WaterCooling), 3);
  EXPECT_FALSE(Shop().BuyPanelOpen()) << "the panel closes after a purchase";
  EXPECT_EQ(MenuPreWave::m_coinsText->GetText(), "73");
  ASSERT_NE(Tile(P::WaterCooling), nullptr);
  EXPECT_EQ(Tile(P::WaterCooling)->m_countText->GetText(), "3") << "the tiles are rebuilt";
  // The purchase saved the game: the stock comes back from the file.
  Player::PowerupCounts(std::vector<int>(Player::c_PowerupSlots, 0));
  ASSERT_TRUE(SaveGame::Load());
  EXPECT_EQ(Player::PowerupCount(P::WaterCooling), 3);
}

TEST_F(PreWaveShopTest, ABalanceShortOfThePriceBuysAndSavesNothing) {
  SetBonds(20);
  OpenShop(11);
  Pick(P::WaterCooling);
  ASSERT_FALSE(PackButton(1).IsInteractable());
  Shop().Button_BuyPowerup(3);  // as a binding would call it, past the shut button
  Step();
  EXPECT_EQ(Player::Coins(), 20);
  EXPECT_EQ(Player::PowerupCount(P::WaterCooling), 0) << "nothing granted";
  // Nothing saved: the file holds no stock (the bond store may keep its own entries there), so
  // reading it leaves the stock in memory as it is.
  Player::PowerupCounts(std::vector<int>(Player::c_PowerupSlots, 5));
  SaveGame::LoadPowerups();
  EXPECT_EQ(Player::PowerupCount(P::WaterCooling), 5) << "nothing saved";
}

TEST_F(PreWaveShopTest, ADoublePressOrAStaleButtonNeverBuysForFreeOrTwice) {
  SetBonds(60);
  OpenShop(11);
  Pick(P::WaterCooling);
  // Two presses of the 3-pack in one frame: one purchase.
  PackButton(1).Press();
  Shop().Button_BuyPowerup(3);
  Step();
  EXPECT_EQ(Player::Coins(), 33);
  EXPECT_EQ(Player::PowerupCount(P::WaterCooling), 3);

  // A pick changed to the flak barrage (15 a use): until its prices are in, the packs are shut,
  // and once they are, a pack buys the flak barrage at its own price.
  Pick(P::WaterCooling);
  Shop().ShowBuyPowerupsPanel(Get(P::FlakAttack));
  EXPECT_FALSE(PackButton(0).IsInteractable());
  PackButton(0).Press();
  EXPECT_EQ(Player::Coins(), 33);
  Step();
  EXPECT_EQ(PackLabel(0, "text_Price").GetText(), "15");
  PackButton(0).Press();
  Step();
  EXPECT_EQ(Player::Coins(), 18);
  EXPECT_EQ(Player::PowerupCount(P::FlakAttack), 1);
  EXPECT_EQ(Player::PowerupCount(P::WaterCooling), 3);
  // After the panel closed its buttons buy nothing.
  Shop().Button_BuyPowerup(1);
  EXPECT_EQ(Player::Coins(), 18);
  EXPECT_EQ(Player::PowerupCount(P::FlakAttack), 1);
}

TEST_F(PreWaveShopTest, ThePracticeShopShowsEverySlotButNeverMoreTilesThanTheCatalogue) {
  GameSettings::GameMode = e_GameMode::Practice;
  const struct {
    int slots;
    std::size_t tiles;
  } cases[] = {{6, 6u}, {7, 7u}, {12, 7u}, {0, 0u}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slots);
    Campaign::maxPowerupSlots = c.slots;
    test::LogCapture warnings(engine::LogType::Warning);
    OpenShop(3);
    EXPECT_EQ(Tiles().size(), c.tiles);
    for (const std::string& message : warnings.Messages()) {
      EXPECT_EQ(message.find("no power-up at index"), std::string::npos) << message;
    }
    EXPECT_EQ(Shop().m_titleText->GetText(), TermCatalog::Translate("GameMode/Practice"));
  }
}

TEST_F(PreWaveShopTest, ReadyBetweenWavesOnlyClosesTheShopAndAfterARetryResumesTheGame) {
  OpenShop(8);
  Shop().Button_Ready();
  EXPECT_EQ(Menus::CurrentMenu, M::none);
  EXPECT_FALSE(WasEver(e_GameState::GameContinuing)) << "the waiting wave routine goes on by itself";
  EXPECT_TRUE(SaveGame::Exists()) << "the game in progress is saved";

  OpenShop(8, /*continuing=*/true);
  Shop().Button_Ready();
  EXPECT_EQ(Menus::CurrentMenu, M::none);
  EXPECT_TRUE(WasEver(e_GameState::GameContinuing));
}

TEST_F(PreWaveShopTest, InPracticeReadyAndBackReturnToTheGameWithTheNewCounts) {
  GameSettings::GameMode = e_GameMode::Practice;
  m_gameState->m_gameState = e_GameState::InCombat;
  SetBonds(50);
  for (bool ready : {true, false}) {
    SCOPED_TRACE(ready ? "Ready" : "Back");
    MenuGame::Show();
    ASSERT_TRUE(GameState::Paused());
    OpenShop(3);
    if (ready) {
      Shop().Button_Ready();
    } else {
      Shop().Back();  // in combat Escape toggles the pause menu instead
    }
    EXPECT_EQ(Menus::CurrentMenu, M::none);
    EXPECT_FALSE(GameState::Paused());
    EXPECT_EQ(GameState::State(), e_GameState::InCombat);
  }
}

// Back between waves: the shop used to open the main menu over the wave routine, which went on
// waiting for the screens to close and then launched the next wave into the menus. Back now
// leaves the game as the pause menu's Quit does, with the game saved.
TEST_F(PreWaveShopTest, BackBetweenWavesLeavesTheGameForTheMainMenuAndNoWaveFollows) {
  m_gameState->m_gameState = e_GameState::InCombat;
  FlyWave(7, {.hits = 20, .kills = 2});
  m_gameState->m_gameState = e_GameState::InCombat;
  GameState::State(e_GameState::WaveComplete);
  StepUntil([] { return Menus::CurrentMenu == M::WaveResults; }, 400);
  ASSERT_EQ(Menus::CurrentMenu, M::WaveResults);
  StepUntil([] { return MenuWaveResults::Finished; }, 3000);
  Wave().Button_Continue();
  ASSERT_EQ(Menus::CurrentMenu, M::PreWave);
  m_input->TapKey("Escape");
  Step();
  EXPECT_EQ(GameState::State(), e_GameState::MainMenu);
  EXPECT_EQ(Menus::CurrentMenu, M::Main);
  Step(300);
  EXPECT_EQ(GameState::State(), e_GameState::MainMenu) << "no wave launched under the menu";
  EXPECT_FALSE(WasEver(e_GameState::InCombat));
  EXPECT_EQ(SaveGame::WaveNumber(), 8) << "Continue picks the game up at the wave ahead";
}

TEST_F(PreWaveShopTest, TheIntroductionHoldsItsButtonForOneAndAHalfSecondsAndGrantsItsStockOnce) {
  Powerup& water = Get(P::WaterCooling);
  water.m_intialCount = 2;
  EnemyPlaneMgr::WaveNumber(9);
  PowerupIntro::Show(&water, /*goToPreWave=*/true);
  PowerupIntro& intro = *PowerupIntro::Instance();
  ASSERT_EQ(Menus::CurrentMenu, M::PowerupIntro);
  EXPECT_EQ(Player::PowerupCount(P::WaterCooling), 2);
  EXPECT_EQ(intro.m_nameText->GetText(), water.Name());
  EXPECT_EQ(intro.m_icon->GetSprite(), water.m_iconActive.Get());
  EXPECT_FALSE(intro.m_icon->GetGameObject().ActiveSelf());

  // A second Show of the same introduction presents it again and grants nothing more.
  Step(10);
  PowerupIntro::Show(&water, true);
  EXPECT_EQ(Player::PowerupCount(P::WaterCooling), 2);

  engine::Button& button = *intro.m_button;
  Step(52);  // 1.04 s
  EXPECT_TRUE(intro.m_icon->GetGameObject().ActiveSelf()) << "the icon after a second";
  EXPECT_FALSE(intro.m_nameText->GetGameObject().ActiveSelf());
  Step(20);  // 1.44 s
  EXPECT_FALSE(button.IsInteractable());
  button.Press();
  intro.Button_Pressed();
  EXPECT_EQ(Menus::CurrentMenu, M::PowerupIntro) << "pressed during the presentation";
  Step(5);  // 1.54 s
  EXPECT_TRUE(button.IsInteractable());
  EXPECT_TRUE(intro.m_descriptionText->GetGameObject().ActiveSelf());
  button.Press();
  EXPECT_EQ(Menus::CurrentMenu, M::PreWave);
  EXPECT_FALSE(MenuPreWave::m_continuing);

  // A later introduction of the same power-up is a new one: it grants again, and without the
  // shop after it the overlay returns.
  PowerupIntro::Show(&water, false);
  EXPECT_EQ(Player::PowerupCount(P::WaterCooling), 4);
  Step(80);
  button.Press();
  EXPECT_EQ(Menus::CurrentMenu, M::none);
}

}  // namespace
