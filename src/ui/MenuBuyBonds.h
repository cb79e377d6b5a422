// MenuBuyBonds: the war-bond screen (screen BuyBonds) — the balance, a random war-bond poster and
// the offer to watch a rewarded advert for 30 war bonds (row 0). The play screen opens it when a
// blitz game is out of reach, the pre-wave screen and the shop from their war-bond buttons, and
// the advert code after an advert. A busy overlay covers it while an advert is under way.
//
// Its advert handler is subscribed once for the screen's life, not once more at every opening.
#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "ui/Menus.h"

namespace engine {
class Image;
class Text;
class GameObject;
}  // namespace engine

class MenuBuyBonds : public Menu {
 public:
  // The posters are "WarBondPosters/WarBondPoster1" .. "WarBondPoster21".
  static constexpr int c_PosterCount = 21;
  static constexpr const char* c_PosterPath = "WarBondPosters/WarBondPoster";

  // The screen the war-bond screen returns to.
  static inline e_Menu s_backMenu = e_Menu::none;
  // Set at each opening.
  static MenuBuyBonds* Instance();

  // Opens the screen; Back returns to `backMenu`.
  static void Show(e_Menu backMenu);
  // The current screen as the back screen.
  static void Show();
  // Stops the screen's routines and hides it.
  static void Hide();
  // Whether the screen takes input (false before it ever opened). Setting also shows the busy
  // overlay while it does not.
  static bool Interactable();
  static void Interactable(bool value);
  // Balance label = Player::Coins.
  void SetCoins();
  // After a paid advert: the balance with its flare and the purchase sound.
  static void AddCoins();
  // Bound to the row buttons: the row index (0: the advert).
  void Button_BuyBonds(int index);
  void BuyBonds(int index);
  // The advert row: the screen is busy until the advert ends in any way, then opens afresh.
  engine::Routine iWatchAd();
  // Handler of Adverts::OnAdPlayed.
  static void AdPlayed();

  void Init() override;
  void Back() override;
  // Releases the poster.
  void Close() override;
  void Awake() override;
  void OnDestroy() override;
  static void RegisterType();

  engine::Ref<engine::Image> m_buyBondsPoster;
  engine::Ref<engine::Text> m_bondsText;
  std::vector<engine::Ref<engine::Text>> m_bondAmountTexts;
  engine::Ref<engine::GameObject> m_watchAdButton;
  engine::Ref<engine::GameObject> m_busyOverlay;

  // The poster shown now (1..21; 0 before the first).
  int m_posterNumber = 0;

 private:
  static void ClearStatics();
  static inline engine::Ref<MenuBuyBonds> s_instance;
  static inline bool s_clearRegistered = false;
  engine::EventToken m_adPlayedToken;
  bool m_subscribed = false;
};
