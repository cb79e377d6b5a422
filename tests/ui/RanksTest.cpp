// The rank table: the rank reached after each wave (promotions every 2 waves, then 3 past wave
// 10, 4 past 20, 5 past 40, up to General of the Army), the promotion waves, and the insignia
// pictures the resources answer for every rank.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "GameAssetsEngine.h"
#include "combat/Ranks.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "foundation/GameTypes.h"

namespace {

TEST(RanksTest, TheRankAfterAWaveFollowsThePromotionSteps) {
  struct Case {
    int wave;
    int rank;
    const char* name;
  };
  // The pairs sit on the edges of the steps: wave 2 keeps rank 1 because the next promotion is at
  // 3, wave 13 keeps rank 6 until 14, and 47 keeps 15 until 48. Zero and negative waves give rank
  // 0, and waves past 73 stay at rank 21.
  for (const Case& c :
       {Case{-7, 0, "Private"}, Case{0, 0, "Private"}, Case{1, 1, "Private First Class"},
        Case{2, 1, "Private First Class"}, Case{3, 2, "Corporal"}, Case{11, 6, "First Sergeant"},
        Case{13, 6, "First Sergeant"}, Case{23, 10, "Chief Warrant Officer"}, Case{47, 15, "Lt. Colonel"},
        Case{72, 20, "General"}, Case{73, 21, "General of the Army"}, Case{500, 21, "General of the Army"}}) {
    SCOPED_TRACE(c.wave);
    const Ranks::Rank rank = Ranks::RankAtWave(c.wave);
    EXPECT_EQ(rank.Index, c.rank);
    EXPECT_EQ(rank.Name, c.name);
    EXPECT_EQ(rank.Points, 0);
  }
}

TEST(RanksTest, PromotionsFallOnExactlyTheWavesOfTheTable) {
  // The wave of the last promotion sets the next gap: 9 leads to 11, but 11 is past 10 and leads
  // to 14; likewise 23 leads to 27 and 43 to 48. The 21 entries carry rank 0 up to 21.
  const std::set<int> expected = {1, 3, 5, 7, 9, 11, 14, 17, 20, 23, 27, 31, 35, 39, 43, 48, 53, 58, 63, 68, 73};
  std::set<int> promoted;
  // The range starts below zero and runs well past 73, so a promotion outside the table also fails
  // the comparison.
  for (int wave = -3; wave <= 120; ++wave) {
    if (Ranks::PromotionAtWave(wave)) promoted.insert(wave);
  }
  EXPECT_EQ(promoted, expected);
}

TEST(RanksTest, TheTableHoldsTwentyTwoRanksInOrder) {
  const std::vector<Ranks::Rank>& ranks = Ranks::AllRanks();
  // MaxRank is the highest index, so the size is one more; asserting it first keeps the indexing
  // below in bounds.
  ASSERT_EQ(static_cast<int>(ranks.size()), Ranks::MaxRank() + 1);
  for (int i = 0; i <= Ranks::MaxRank(); ++i) EXPECT_EQ(ranks[static_cast<std::size_t>(i)].Index, i);
  EXPECT_EQ(ranks.back().Name, "General of the Army");
}

class RankInsigniaTest : public test::GameAssetsTest {
 protected:
  RankInsigniaTest() { RegisterGameTypes(); }
};

TEST_F(RankInsigniaTest, EveryRankHasItsOwnInsigniaPicture) {
  EXPECT_EQ(Ranks::InsigniaPath(3), "Ranks/Ranks_03");
  EXPECT_EQ(Ranks::InsigniaPath(21), "Ranks/Ranks_21");
  // A set drops equal pixel data, so its final size reaches the number of ranks only if every
  // picture differs.
  std::set<std::vector<std::uint8_t>> pictures;
  for (int rank = 0; rank <= Ranks::MaxRank(); ++rank) {
    SCOPED_TRACE(rank);
    std::shared_ptr<engine::Sprite> insignia = Ranks::GetInsignia(rank);
    ASSERT_NE(insignia, nullptr);
    engine::Texture* texture = insignia->GetTexture();
    ASSERT_EQ(texture->Width(), 128);
    std::vector<std::uint8_t> pixels = texture->RawData();
    int opaque = 0;
    // Pixels are four bytes each with alpha last, so the count starts at byte 3 and steps by 4.
    for (std::size_t i = 3; i < pixels.size(); i += 4) opaque += pixels[i] > 200 ? 1 : 0;
    EXPECT_GT(opaque, 500) << "a mark that can be seen";
    EXPECT_EQ(pixels[3], 0) << "clear around the mark";
    // The move empties the buffer, so it has to follow the last read of the pixels.
    pictures.insert(std::move(pixels));
  }
  EXPECT_EQ(static_cast<int>(pictures.size()), Ranks::MaxRank() + 1) << "no two ranks look alike";
}

}  // namespace
