// MenuPreWave: the pre-wave power-up shop (screen PreWave). It names the wave ahead and shows one
// tile (BuyPowerupButton) per power-up unlocked so far; a tile opens the buy panel with packs of
// 1, 3 and 10. Ready starts or resumes play. In practice games the pause menu opens it to top up
// power-ups, and Ready (like Back) returns to the game.
//
// A purchase spends the bonds first and grants only what was paid for: a press the balance cannot
// cover, a second press of the same pack after the panel closed, or a pack button left over from
// another power-up buys nothing.
//
// Contents: BuyPowerupButton (tile) · MenuPreWave: statics · screen · buy panel · buttons · fields.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "combat/Powerup.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "ui/Menus.h"

namespace engine {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

// One power-up's tile in the shop: name, icon, stock and level.
class BuyPowerupButton : public engine::Component {
 public:
  // Name (in the language's font), active icon, the stock (yellow, red at 0) and the level bar.
  void Prep(Powerup& powerup);
  // Opens the shop's buy panel for this tile's power-up (bound to the tile's click).
  void Button_GetUpgrade();
  Powerup* GetPowerup() const { return m_powerup.Get(); }

  void Awake() override;
  static void RegisterType();

  engine::Ref<Powerup> m_powerup;
  engine::Ref<engine::Text> m_titleText;      // child "text_Title"
  engine::Ref<engine::Text> m_countText;      // child "text_Count"
  engine::Ref<engine::Image> m_icon;          // child "ImageIcon"
  engine::Ref<engine::Image> m_levelFillBar;  // scene
};

class MenuPreWave : public Menu {
 public:
  // The packs on the buy panel's three buttons, in button order.
  static constexpr std::array<int, 3> c_PackSizes = {1, 3, 10};

  // --- Statics --------------------------------------------------------------------------------
  // Opens the shop; continuing: Ready resumes an interrupted game (a retry or a continued save).
  static void Show(bool continuing);
  // Hides the shop and clears the current screen.
  static void Hide();
  // The screen the scene holds (set at creation); nullptr without one.
  static MenuPreWave* Instance();
  // How many tiles the shop shows now: the power-ups unlocked at the current wave, or every
  // slot in practice, never more than the catalogue holds.
  static int TileCount();
  // Ready resumes an interrupted game (kept until the next Show).
  static inline bool m_continuing = false;

  // --- Screen ---------------------------------------------------------------------------------
  // Title, buy captions, bonds, tiles; the open panel's prices.
  void Init() override;
  // In practice back to the game; between waves of a running game the quit flow (the game is
  // saved first, so Continue on the mode screen picks it up); otherwise the main menu.
  void Back() override;

  // --- Buy panel ------------------------------------------------------------------------------
  void ShowBuyPowerupsPanel(Powerup& powerup);
  // Closes the panel (forgetting its power-up) and rebuilds the tiles.
  void HideBuyPanels();
  bool BuyPanelOpen() const;
  Powerup* PickedPowerup() const { return m_pickedPowerup.Get(); }

  // --- Buttons (bound in data) ----------------------------------------------------------------
  // Buys `count` of the picked power-up: the bonds are spent first; nothing is granted or saved
  // when they cannot be.
  void Button_BuyPowerup(int count);
  void Button_BuyBonds();
  void Button_Ready();

  // --- Component ------------------------------------------------------------------------------
  void Awake() override;
  static void RegisterType();

  // --- Fields ---------------------------------------------------------------------------------
  engine::TemplateRef m_powerupButtonPrefab;                          // scene: the tile
  engine::Ref<engine::Text> m_titleText;                              // child "text_Title"
  engine::Ref<engine::GameObject> m_buyPowerupsPanel;                 // scene
  engine::Ref<engine::Text> m_buyPowerupsPanelTitleText;              // "Panel_Info/text_Title"
  engine::Ref<engine::Text> m_buyPowerupsPanelDescriptionText;        // "Panel_Info/text_Description"
  engine::Ref<engine::Image> m_buyPowerupsPanelIcon;                  // "Panel_Info/ImageIcon"
  std::vector<engine::Ref<engine::GameObject>> m_buyPowerupButtons;   // scene: packs 1, 3, 10
  static inline engine::Ref<engine::Transform> m_powerupButtonsRoot;  // "Panel_GetMorePowerups"
  static inline engine::Ref<engine::Text> m_coinsText;                // "Player_Coins_text"
  engine::Ref<Powerup> m_pickedPowerup;

 private:
  void BindPanel();
  void SetTitle();
  void SetCoins();
  void RebuildTiles();
  // The panel's texts for `powerup` and each pack's price, caption colour and clickability.
  void RefreshBuyPanel(Powerup& powerup);
  void SetPackButtonsInteractable(bool interactable);
  engine::Routine iRefreshBuyPanel(engine::Ref<Powerup> powerup);

  engine::RoutineHandle m_refresh;
  static inline engine::Ref<MenuPreWave> s_instance;
};
