// The war-bond screens and the promotion panel drawn for real (OpenGL through SDL's offscreen
// driver) at 16:9 and 4:3, over the cover art: the war-bond screen with a poster, the daily-award
// popup, and the other game's panel with its picture. Pictures go to /tmp/bonds/<name>_<aspect>.png:
//   SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0 build/<dir>/tests/ui/ui_bonds_gl_tests
// The checks catch what a broken layout or recipe does: a sheet off the screen, a poster or
// picture that does not draw, an amount that does not show.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "combat/Player.h"
#include "engine/anim/AnimationModule.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/i18n/LocalizationManager.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/storage/PlainStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "foundation/GameSettings.h"
#include "foundation/GameState.h"
#include "foundation/GameTypes.h"
#include "online/KelpfallAd.h"
#include "support/OffscreenGl.h"
#include "ScreenShotSupport.h"
#include "support/TempFolder.h"
#include "ui/MenuBondAward.h"
#include "ui/MenuBuyBonds.h"
#include "ui/MenuMain.h"
#include "ui/Menus.h"
#include "ui/TermCatalog.h"

namespace {

using namespace test::screens;

bool Gold(const Color32& c) { return c.r > 180 && c.g > 140 && c.g < 200 && c.b < 110; }
bool Dark(const Color32& c) { return c.r < 70 && c.g < 70 && c.b < 80; }
// Neither paper nor dark: a picture with colour in it.
bool Coloured(const Color32& c) { return !Paper(c) && (std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b})) > 40; }

class BondScreensScreenshotTest : public test::screens::AspectShotTest {
 protected:
  BondScreensScreenshotTest() : AspectShotTest("/tmp/bonds", 40) {}  // open animations and flares done
};

engine::Routine Award() {
  co_await MenuBondAward::iShow(30, TermCatalog::Translate("WarBonds/DailyBondAward"),
                                TermCatalog::Translate("WarBonds/DailyBondAwardInfo"));
}

TEST_P(BondScreensScreenshotTest, TheWarBondScreenTheAwardAndThePromotionPanelDraw) {
  Player::Instance();
  Player::CoinsEarned(120);
  MenuBuyBonds::Show(e_Menu::Play);
  const Picture bonds = Shoot("warbonds_poster" + std::to_string(MenuBuyBonds::Instance()->m_posterNumber));
  const Rect sheet = At(e_Menu::BuyBonds, "Panel");
  ExpectOnScreen(bonds, sheet, "the war-bond sheet");
  EXPECT_GT(bonds.Count(sheet, Paper), Area(sheet) / 4);
  const Rect poster = At(e_Menu::BuyBonds, "Panel/PosterFrame/Poster");
  // An image without its picture draws plain white.
  EXPECT_GT(bonds.Count(poster,
                        [](const Color32& c) {
                          return std::min({c.r, c.g, c.b}) < 190;
                        }),
            Area(poster) / 2)
      << "the poster draws";
  EXPECT_GT(bonds.Count(At(e_Menu::BuyBonds, "Panel/Rows/Amount0"), Gold), 1000) << "the advert row's amount";

  MenuMain::Show();
  Menus::Instance()->StartRoutine(Award());
  const Picture award = Shoot("award");
  const Rect popup = At(e_Menu::BondAward, "Panel");
  ExpectOnScreen(award, popup, "the award popup");
  const Rect badge = At(e_Menu::BondAward, "Panel/Badge");
  EXPECT_GT(award.Count(badge, Gold), Area(badge) / 3);
  EXPECT_GT(award.Count(badge, Dark), 500) << "the amount's digits";
  MenuBondAward::Hide();

  // The panel as its routine fills it, without the wait for the server.
  KelpfallAd* panel = KelpfallAd::Instance();
  ASSERT_NE(panel, nullptr);
  panel->m_promoImage->SetSprite(engine::Resources::Load<engine::Sprite>(KelpfallAd::c_ImageName));
  panel->m_promoImage->SetColor(engine::Color::White());
  Menus::ShowMenu(e_Menu::KelpfallAd);
  const Picture promo = Shoot("kelpfall");
  const Rect picture = At(e_Menu::KelpfallAd, "Panel/Promo");
  ExpectOnScreen(promo, At(e_Menu::KelpfallAd, "Panel"), "the promotion panel");
  EXPECT_GT(promo.Count(picture, Coloured), Area(picture) / 2) << "the promotion picture draws";
}

// All 21 posters side by side, to be looked at; each draws, and no two are alike.
TEST_P(BondScreensScreenshotTest, TheTwentyOnePostersDrawAndDiffer) {
  if (GetParam().width != 1280) GTEST_SKIP() << "one sheet is enough";
  engine::GameObject* sheet = engine::GameObject::Create("PosterSheet");
  sheet->AddComponent<engine::RectTransform>();
  sheet->AddComponent<engine::Canvas>()->SetSortingOrder(100);
  for (int n = 1; n <= 21; ++n) {
    engine::GameObject* cell = engine::GameObject::Create("Poster" + std::to_string(n), &sheet->GetTransform());
    auto* rect = cell->AddComponent<engine::RectTransform>();
    rect->SetAnchorMin({0.0f, 0.0f});
    rect->SetAnchorMax({0.0f, 0.0f});
    rect->SetPivot({0.0f, 0.0f});
    rect->SetSizeDelta({150.0f, 216.0f});
    rect->SetAnchoredPosition(
        {20.0f + 178.0f * static_cast<float>((n - 1) % 7), 490.0f - 236.0f * static_cast<float>((n - 1) / 7)});
    cell->AddComponent<engine::Image>()->SetSprite(
        engine::Resources::Load<engine::Sprite>(MenuBuyBonds::c_PosterPath + std::to_string(n)));
  }
  const Picture shot = Shoot("posters");
  std::vector<std::vector<std::uint8_t>> samples;
  for (int n = 1; n <= 21; ++n) {
    const Rect r = sheet->GetTransform()
                       .Find("Poster" + std::to_string(n))
                       ->GetGameObject()
                       .GetComponent<engine::RectTransform>()
                       ->WorldRect();
    EXPECT_GT(shot.Count(r, [](const Color32& c) { return std::min({c.r, c.g, c.b}) < 190; }), Area(r) / 2) << n;
    std::vector<std::uint8_t> sample;
    for (int i = 1; i < 8; ++i) {
      const Color32 c = shot.At(static_cast<int>(r.xMin() + r.width * 0.5f),
                                static_cast<int>(r.yMin() + r.height * static_cast<float>(i) / 8.0f));
      sample.insert(sample.end(), {c.r, c.g, c.b});
    }
    samples.push_back(sample);
  }
  for (std::size_t a = 0; a < samples.size(); ++a) {
    for (std::size_t b = a + 1; b < samples.size(); ++b) EXPECT_NE(samples[a], samples[b]) << a + 1 << " and " << b + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(Aspects, BondScreensScreenshotTest,
                         ::testing::Values(Size{1280, 720, "16x9"}, Size{1024, 768, "4x3"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
