/*
 * Runs the power-up shop: a grid of tiles, a buy panel and the way on to play. A tile keeps a Ref
 * to its power-up and hands it to the panel, which opens with its packs shut and is filled in a
 * frame later. m_pickedPowerup ties the steps together: the delayed fill checks it, a purchase
 * reads it and closing clears it. A purchase takes the bonds, adds the stock, then closes the
 * panel, which rebuilds the tiles. The instance, tile root and bonds text are static, so Awake
 * rebinds them for each new screen.
 */
#include "ui/MenuPreWave.h"

#include <algorithm>

#include "combat/EnemyPlane.h"
#include "combat/EnemyPlaneMgr.h"
#include "combat/Player.h"
#include "combat/Powerups.h"
#include "combat/Wave.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/i18n/TextFormat.h"
#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/AirplaneSpec.h"
#include "foundation/Extensions.h"
#include "foundation/GameSettings.h"
#include "foundation/GameState.h"
#include "foundation/SaveGame.h"
#include "foundation/SoundManager.h"
#include "foundation/World.h"
#include "ui/HUD.h"
#include "ui/Localization.h"
#include "ui/MenuBuyBonds.h"
#include "ui/MenuGame.h"
#include "ui/MenuMain.h"
#include "ui/TermCatalog.h"
#include "ui/TermText.h"

using namespace engine;
using e_Menu = Menus::e_Menu;

namespace {

// The buy captions: green when the pack is affordable, grey when not.
constexpr Color c_Affordable{0.24f, 0.55f, 0.16f, 1.0f};
constexpr Color c_Unaffordable{0.52f, 0.52f, 0.5f, 1.0f};

// Indexed by the numeric value of Spec().Class, so the order has to follow that enum: index 1
// gives "Bomber" and the term key "Plane/Bomber".
constexpr std::string_view c_ClassNames[] = {"Fighter", "Bomber", "Drone", "UFO", "V2", "Static"};

template <typename T>
T* ChildComponent(Transform& root, std::string_view path) {
  Transform* found = root.Find(path);
  return found ? found->GetGameObject().GetComponent<T>() : nullptr;
}

Text* LabelOf(GameObject* object, std::string_view child) {
  return object ? ChildComponent<Text>(object->GetTransform(), child) : nullptr;
}

void SetStockLabel(Text* label, int count) {
  if (!label) return;
  label->SetText(std::to_string(count));
  label->SetColor(count > 0 ? Color::Yellow() : Color::Red());
}

}  // namespace

// --- BuyPowerupButton ---------------------------------------------------------------------------

void BuyPowerupButton::Awake() {
  Transform& root = GetTransform();
  m_titleText.Reset(ChildComponent<Text>(root, "text_Title"));
  m_countText.Reset(ChildComponent<Text>(root, "text_Count"));
  m_icon.Reset(ChildComponent<Image>(root, "ImageIcon"));
}

void BuyPowerupButton::Prep(Powerup& powerup) {
  m_powerup.Reset(&powerup);
  if (Text* title = m_titleText.Get()) {
    Localization::SetFont(*title);
    // The function holds a Ref, not the reference, so it yields an empty title if the power-up is
    // gone by the time it runs.
    TermText::Set(*title, [picked = Ref<Powerup>(&powerup)] { return picked ? picked->Name() : std::string(); });
  }
  if (Image* icon = m_icon.Get()) icon->SetSprite(powerup.m_iconActive.Shared());
  SetStockLabel(m_countText.Get(), Player::PowerupCount(powerup.m_type));
  if (Image* bar = m_levelFillBar.Get()) bar->SetFillAmount(powerup.LevelValue());
}

void BuyPowerupButton::Button_GetUpgrade() {
  MenuPreWave* shop = MenuPreWave::Instance();
  Powerup* powerup = m_powerup.Get();
  if (shop && powerup) shop->ShowBuyPowerupsPanel(*powerup);
}

void BuyPowerupButton::RegisterType() {
  TypeRegistry::Register<BuyPowerupButton>("BuyPowerupButton")
      .Base<Component>()
      .Field("m_levelFillBar", &BuyPowerupButton::m_levelFillBar)
      .Method("Button_GetUpgrade", &BuyPowerupButton::Button_GetUpgrade);
}

// --- Statics ------------------------------------------------------------------------------------

MenuPreWave* MenuPreWave::Instance() { return s_instance.Get(); }

void MenuPreWave::Show(bool continuing) {
  m_continuing = continuing;
  if (MenuPreWave* shop = Instance()) {
    // The panel is closed and the pick dropped before the screen opens, so Init finds no earlier
    // pick to price. A refresh still waiting for its frame sees the cleared pick and does nothing
    // either.
    if (GameObject* panel = shop->m_buyPowerupsPanel.Get()) panel->SetActive(false);
    shop->m_pickedPowerup.Reset(nullptr);
  }
  Menus::ShowMenu(e_Menu::PreWave);
}

void MenuPreWave::Hide() { Menus::HideMenu(e_Menu::PreWave); }

int MenuPreWave::TileCount() {
  const int unlocked = GameSettings::PracticeMode() ? GameSettings::MaxPowerupSlots()
                                                    : Wave::GetPowerupCount(EnemyPlaneMgr::WaveNumber());
  // More slots than kinds (a practice game's slot count is a setting) shows every kind once.
  const int catalogue = static_cast<int>(Powerups::powerups().size());
  // RebuildTiles uses the result as its index bound, so it must not pass the catalogue: 12 slots
  // with 9 kinds give 9, a negative count gives 0.
  return std::clamp(unlocked, 0, catalogue);
}

// --- Screen -------------------------------------------------------------------------------------

void MenuPreWave::Init() {
  SetTitle();
  for (std::size_t i = 0; i < m_buyPowerupButtons.size() && i < c_PackSizes.size(); ++i) {
    if (Text* caption = LabelOf(m_buyPowerupButtons[i].Get(), "text_Buy")) {
      TermText::Set(*caption, [size = c_PackSizes[i]] {
        return TermCatalog::Translate("PreWave/Buy") + " " + std::to_string(size);
      });
    }
  }
  SetCoins();
  RebuildTiles();
  // With the panel open, its prices and colours are worked out again from the present balance;
  // after Show there is no pick and this is skipped.
  if (Powerup* picked = m_pickedPowerup.Get(); picked && BuyPanelOpen()) RefreshBuyPanel(*picked);
}

void MenuPreWave::SetTitle() {
  Text* title = m_titleText.Get();
  if (!title) return;
  if (GameSettings::PracticeMode()) {
    TermText::Set(*title, [] { return TermCatalog::Translate("GameMode/Practice"); });
    return;
  }
  const int waveNum = EnemyPlaneMgr::WaveNumber();
  std::string planeName;
  std::string classKey;
  if (EnemyPlane* info = Wave::GetPlaneInfo(waveNum); info && info->HasSpec()) {
    planeName = info->Spec().Name;
    // The cast to an unsigned index lets one comparison reject both ends: a negative class turns
    // into a huge index and leaves classKey empty.
    const auto index = static_cast<std::size_t>(info->Spec().Class);
    if (index < std::size(c_ClassNames)) classKey = "Plane/" + std::string(c_ClassNames[index]);
  }
  // The wave, name and key are copied into the function, so it does not depend on the locals of
  // SetTitle. The class travels as a key and is translated inside, so each run uses the
  // translation current at that moment; with no key the class part is empty.
  TermText::Set(*title, [waveNum, planeName, classKey] {
    const std::string planeClass = classKey.empty() ? std::string() : TermCatalog::Translate(classKey);
    return TextFormat::Format(TermCatalog::Translate("PreWave/Title"), {waveNum, planeName, planeClass});
  });
}

void MenuPreWave::SetCoins() {
  if (Text* coins = m_coinsText.Get()) coins->SetText(std::to_string(Player::Coins()));
}

void MenuPreWave::RebuildTiles() {
  Transform* root = m_powerupButtonsRoot.Get();
  if (!root) return;
  // Old tiles go before the template is checked, so a missing template leaves an empty shop and
  // not stale stock counts.
  Extensions::DestroyChildren(*root);
  const Template* tile = m_powerupButtonPrefab.Get();
  if (!tile) {
    Log::Warning("MenuPreWave: no tile template; the shop shows no power-ups");
    return;
  }
  const std::vector<Powerup*> catalogue = Powerups::powerups();
  const int tiles = TileCount();
  for (int index = 0; index < tiles; ++index) {
    Powerup* powerup = catalogue[static_cast<std::size_t>(index)];
    // A skipped entry still uses up its index: 5 unlocked with one None among them gives 4 tiles,
    // and the sixth kind is not drawn in its place.
    if (!powerup || powerup->m_type == Powerup::e_Type::None) continue;
    GameObject* object = tile->Instantiate(root);
    if (!object) continue;
    Transform& t = object->GetTransform();
    t.SetLocalRotation(Quaternion::Identity());
    t.SetLocalScale(Vector3::One());
    if (BuyPowerupButton* button = object->GetComponent<BuyPowerupButton>()) button->Prep(*powerup);
  }
}

void MenuPreWave::Back() {
  if (GameSettings::PracticeMode()) {
    Hide();
    MenuGame::Hide();
    HUD::UpdatePowerupButtonCounts();
    return;
  }
  if (GameState::State() == e_GameState::BetweenWaves || GameState::InGame()) {
    // Between waves the wave routine waits for the screens to close; under the main menu it
    // would wait for ever and relaunch the wave over whatever the player does next. Leaving the
    // shop leaves the game, as the pause menu's Quit does; the save keeps wave and stock.
    SaveGame::Save();
    // The save just made comes before EndGame and QuitGame, so it is taken before the game is torn
    // down; the world's routines are stopped last.
    Hide();
    EnemyPlaneMgr::EndGame();
    GameState::QuitGame();
    if (World* world = World::Instance()) world->StopAllRoutines();
    return;
  }
  MenuMain::Show();
}

// --- Buy panel ----------------------------------------------------------------------------------

bool MenuPreWave::BuyPanelOpen() const {
  const GameObject* panel = m_buyPowerupsPanel.Get();
  return panel && panel->ActiveSelf();
}

void MenuPreWave::ShowBuyPowerupsPanel(Powerup& powerup) {
  // The pick is made at once and the packs stay shut until their prices are in, so a press in
  // between can neither buy the previous pick nor buy at its price.
  m_pickedPowerup.Reset(&powerup);
  SetPackButtonsInteractable(false);
  if (GameObject* panel = m_buyPowerupsPanel.Get()) panel->SetActive(true);
  // A refresh pending for an earlier tile is dropped, leaving one for the latest press. The
  // routine gets a Ref because it resumes after this call has returned, when the power-up may be
  // gone.
  m_refresh.Stop();
  m_refresh = StartRoutine(iRefreshBuyPanel(Ref<Powerup>(&powerup)));
}

// A frame later, once the panel's layout is in place.
Routine MenuPreWave::iRefreshBuyPanel(Ref<Powerup> powerup) {
  co_await NextFrame();
  // During that frame the panel may have closed or another tile may have been pressed; either
  // changes the pick, and this routine then leaves the packs shut.
  if (Powerup* pup = powerup.Get(); pup && m_pickedPowerup.Get() == pup) RefreshBuyPanel(*pup);
}

void MenuPreWave::RefreshBuyPanel(Powerup& powerup) {
  m_pickedPowerup.Reset(&powerup);
  const Ref<Powerup> picked(&powerup);
  TermText::Set(m_buyPowerupsPanelTitleText, [picked] { return picked ? picked->Name() : std::string(); });
  TermText::Set(m_buyPowerupsPanelDescriptionText, [picked] { return picked ? picked->Description() : std::string(); });
  if (Image* icon = m_buyPowerupsPanelIcon.Get()) icon->SetSprite(powerup.m_iconActive.Shared());
  const int bonds = Player::Coins();
  for (std::size_t i = 0; i < m_buyPowerupButtons.size() && i < c_PackSizes.size(); ++i) {
    GameObject* button = m_buyPowerupButtons[i].Get();
    if (!button) continue;
    const int price = powerup.Price(c_PackSizes[i]);
    // A price equal to the balance is affordable. With 50 bonds and prices of 20, 50 and 140, the
    // first two packs open and the third turns grey. This is display; SpendCoins decides at the
    // press.
    const bool affordable = bonds >= price;
    if (Button* control = button->GetComponent<Button>()) control->SetInteractable(affordable);
    if (Text* caption = LabelOf(button, "text_Buy")) caption->SetColor(affordable ? c_Affordable : c_Unaffordable);
    if (Text* label = LabelOf(button, "text_Price")) label->SetText(std::to_string(price));
  }
}

void MenuPreWave::SetPackButtonsInteractable(bool interactable) {
  // Covers every button in the list, while RefreshBuyPanel reopens just those with a pack size; a
  // fourth button would stay shut.
  for (const auto& entry : m_buyPowerupButtons) {
    Button* control = entry.Get() ? entry->GetComponent<Button>() : nullptr;
    if (control) control->SetInteractable(interactable);
  }
}

void MenuPreWave::HideBuyPanels() {
  m_refresh.Stop();
  m_pickedPowerup.Reset(nullptr);
  if (GameObject* panel = m_buyPowerupsPanel.Get()) panel->SetActive(false);
  // The tiles are rebuilt rather than updated, which is how a purchase reaches their stock counts.
  RebuildTiles();
}

// --- Buttons ------------------------------------------------------------------------------------

void MenuPreWave::Button_BuyPowerup(int count) {
  Powerup* powerup = m_pickedPowerup.Get();
  // A press after the panel closed (a double press, a stale button) has nothing to buy.
  if (!powerup || !BuyPanelOpen() || count <= 0) return;
  const int price = powerup->Price(count);
  if (!Player::SpendCoins(price)) {
    Log::Warningf("MenuPreWave: {} {} cost {} war bonds, {} held; nothing bought", count,
                  Powerup::TypeName(powerup->m_type), price, Player::Coins());
    // Nothing was granted when the spend fails, so the panel stays open and is priced again from
    // the actual balance.
    RefreshBuyPanel(*powerup);
    return;
  }
  // Granted after the spend has succeeded. HideBuyPanels at the end clears the pick, so a second
  // press of the same button stops at the check above.
  Player::AddPowerup(powerup->m_type, count, true);
  SoundManager::PlayClip("Purchase01");
  SetCoins();
  HideBuyPanels();
}

void MenuPreWave::Button_BuyBonds() { MenuBuyBonds::Show(e_Menu::PreWave); }

void MenuPreWave::Button_Ready() {
  if (GameSettings::PracticeMode()) {
    Back();
    return;
  }
  SaveGame::Save();
  Menus::HideAllMenus();  // and no current screen
  // Between waves the waiting wave routine launches the next wave once no screen is open.
  if (m_continuing) GameState::State(e_GameState::GameContinuing);
  HUD::Show();
}

// --- Component ----------------------------------------------------------------------------------

void MenuPreWave::BindPanel() {
  Transform& root = GetTransform();
  m_titleText.Reset(ChildComponent<Text>(root, "text_Title"));
  if (GameObject* panel = m_buyPowerupsPanel.Get()) {
    Transform& p = panel->GetTransform();
    m_buyPowerupsPanelTitleText.Reset(ChildComponent<Text>(p, "Panel_Info/text_Title"));
    m_buyPowerupsPanelDescriptionText.Reset(ChildComponent<Text>(p, "Panel_Info/text_Description"));
    m_buyPowerupsPanelIcon.Reset(ChildComponent<Image>(p, "Panel_Info/ImageIcon"));
  }
  Transform* tiles = Extensions::FindRecursive(root, "Panel_GetMorePowerups");
  if (!tiles) {
    // The grid may lie outside this screen's own tree, so the whole scene is searched next,
    // inactive objects included.
    if (GameObject* found = GameObject::FindIncludingInactive("Panel_GetMorePowerups")) tiles = &found->GetTransform();
  }
  // Reset even when nothing was found: the Ref is static and would otherwise keep the previous
  // screen's root.
  m_powerupButtonsRoot.Reset(tiles);
  Transform* coins = Extensions::FindRecursive(root, "Player_Coins_text");
  m_coinsText.Reset(coins ? coins->GetGameObject().GetComponent<Text>() : nullptr);
}

void MenuPreWave::Awake() {
  // The last screen to wake is the one Instance returns. The panel starts closed, so BuyPanelOpen
  // is false until a tile is pressed.
  s_instance.Reset(this);
  BindPanel();
  if (GameObject* panel = m_buyPowerupsPanel.Get()) panel->SetActive(false);
}

void MenuPreWave::RegisterType() {
  TypeRegistry::Register<MenuPreWave>("MenuPreWave")
      .Base<Menu>()
      .Field("m_powerupButtonPrefab", &MenuPreWave::m_powerupButtonPrefab)
      .Field("m_buyPowerupsPanel", &MenuPreWave::m_buyPowerupsPanel)
      .Field("m_buyPowerupButtons", &MenuPreWave::m_buyPowerupButtons)
      .Method("Button_BuyPowerup", &MenuPreWave::Button_BuyPowerup)
      .Method("Button_BuyBonds", &MenuPreWave::Button_BuyBonds)
      .Method("Button_Ready", &MenuPreWave::Button_Ready)
      .Method("HideBuyPanels", &MenuPreWave::HideBuyPanels);
  BuyPowerupButton::RegisterType();
}
