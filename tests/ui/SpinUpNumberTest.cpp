// The count-up numbers of the results screens: the pace of a count (steps of 1, 2, 2, ... that
// grow by 7.5 % a frame), exact totals for the label, the score and the numbers carried along,
// hurried or not, the hold after a count, and the label's number format.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "GameAssetsEngine.h"
#include "combat/Scorecard.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/SpinUpNumber.h"

namespace {

using namespace engine;

class SpinUpNumberTest : public test::GameAssetsTest {
 protected:
  SpinUpNumberTest() {
    SpinUpNumber::RegisterType();
    Scorecard::Reset();
  }

  static SpinUpNumber* MakeNumber(const char* name) {
    GameObject* obj = GameObject::Create(name);
    obj->AddComponent<RectTransform>();
    obj->AddComponent<Text>();
    return obj->AddComponent<SpinUpNumber>();
  }
  // Runs a count to its end; the values it showed: the one before it, then one per frame (the
  // first step is taken as the count starts).
  std::vector<int> Count(SpinUpNumber& number, int endValue, bool quickFinish = false) {
    std::vector<int> shown = {number.Value()};
    RoutineHandle count = number.StartRoutine(number.SpinUp(endValue, quickFinish));
    if (shown.back() != number.Value()) shown.push_back(number.Value());
    for (int frame = 0; frame < 400 && count.IsRunning(); ++frame) {
      Step();
      if (shown.back() != number.Value()) shown.push_back(number.Value());
    }
    EXPECT_FALSE(count.IsRunning());
    return shown;
  }
};

TEST_F(SpinUpNumberTest, CountsReachTheirEndInAcceleratingStepsAndHandOnExactlyTheirTotal) {
  struct Case {
    int endValue;
    int steps;
  };
  for (const Case& c : {Case{10, 6}, Case{100, 28}, Case{1000, 60}}) {
    SCOPED_TRACE(c.endValue);
    Scorecard::Reset();
    SpinUpNumber* number = MakeNumber("Line");
    SpinUpNumber* total = MakeNumber("Total");
    number->m_addsToScore = true;
    number->m_dependents.emplace_back(total);
    total->Value(7);  // a total already holding other lines

    const std::vector<int> shown = Count(*number, c.endValue);
    EXPECT_EQ(static_cast<int>(shown.size()) - 1, c.steps);  // one value per step, after the 0
    EXPECT_EQ(number->Value(), c.endValue);
    EXPECT_EQ(number->m_addedPoints, c.endValue);
    EXPECT_EQ(Scorecard::TotalScore(), c.endValue);
    EXPECT_EQ(total->Value(), 7 + c.endValue);
  }
}

TEST_F(SpinUpNumberTest, TheFirstStepsOfACountAreOneThenTwos) {
  SpinUpNumber* number = MakeNumber("Line");
  const std::vector<int> shown = Count(*number, 10);
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 3, 5, 7, 9, 10}));
}

TEST_F(SpinUpNumberTest, AHurriedCountAddsTheRestAtOnceWithTheSameTotalsAndNoHold) {
  for (bool byTrigger : {true, false}) {
    SCOPED_TRACE(byTrigger ? "every number hurried" : "started hurried");
    Scorecard::Reset();
    SpinUpNumber* number = MakeNumber("Line");
    SpinUpNumber* total = MakeNumber("Total");
    number->m_addsToScore = true;
    number->m_dependents.emplace_back(total);
    RoutineHandle count = number->StartRoutine(number->SpinUp(1000, !byTrigger));
    if (byTrigger) {
      Step(10);
      ASSERT_GT(number->Value(), 0);
      ASSERT_LT(number->Value(), 1000);
      SpinUpNumber::QuickFinishTrigger();
      Step();  // the next step ends the count, without the hold
    }
    EXPECT_FALSE(count.IsRunning());
    EXPECT_EQ(number->Value(), 1000);
    EXPECT_EQ(Scorecard::TotalScore(), 1000);
    EXPECT_EQ(total->Value(), 1000);
  }
}

TEST_F(SpinUpNumberTest, AHurryReachesOnlyTheCountThatIsRunning) {
  SpinUpNumber* number = MakeNumber("Line");
  SpinUpNumber::QuickFinishTrigger();  // nothing counting yet
  const std::vector<int> shown = Count(*number, 10);
  EXPECT_EQ(shown.size(), 7u) << "the count started afterwards keeps its pace";
}

TEST_F(SpinUpNumberTest, ACountWithNothingToAddOnlyHolds) {
  SpinUpNumber* number = MakeNumber("Line");
  number->m_addsToScore = true;
  RoutineHandle count = number->StartRoutine(number->SpinUp(0, false));
  Step(2);  // 0.04 s
  EXPECT_TRUE(count.IsRunning()) << "holds 0.05 s";
  Step(1);
  EXPECT_FALSE(count.IsRunning());
  EXPECT_EQ(Scorecard::TotalScore(), 0);

  RoutineHandle hurried = number->StartRoutine(number->SpinUp(0, true));
  EXPECT_FALSE(hurried.IsRunning()) << "no hold when hurried";
}

// A number that does not start at 0, hurried, stops at its end value: hurrying never adds the
// starting value a second time.
TEST_F(SpinUpNumberTest, AHurriedCountFromAboveZeroStopsAtItsEndValue) {
  SpinUpNumber* number = MakeNumber("Line");
  SpinUpNumber* total = MakeNumber("Total");
  number->m_dependents.emplace_back(total);
  number->Value(400);
  number->StartRoutine(number->SpinUp(1000, true));
  EXPECT_EQ(number->Value(), 1000);
  EXPECT_EQ(total->Value(), 600);
}

TEST_F(SpinUpNumberTest, TheLabelShowsGroupedOrPlainNumbersAndResetShowsZero) {
  SpinUpNumber* number = MakeNumber("Line");
  Text* label = number->GetComponent<Text>();
  number->Value(1234567);
  EXPECT_EQ(label->GetText(), "1,234,567");
  number->m_formatNumbers = false;
  number->Value(1234567);
  EXPECT_EQ(label->GetText(), "1234567");
  number->Reset();
  EXPECT_EQ(number->Value(), 0);
  EXPECT_EQ(label->GetText(), "0");
}

}  // namespace
