// Pilot names: the shipped tables (their sizes, in alphabetical order, one clean name a line),
// the three forms of a name and the share with a middle initial, every entry reachable (the
// last one too), and a one-name table that cannot hang the middle initial.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/platform/Regex.h"
#include "online/Names.h"
#include "support/TempFolder.h"

namespace {

// Draws pilot names on a headless engine and checks them against the tables they come from. Names
// keeps its tables in static state, so the fixture resets them before and after a test. Two tests
// read the shipped tables, and the third puts in tiny ones whose entries can all be drawn in a few
// hundred tries.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

class NamesTest : public ::testing::Test {
 protected:
  NamesTest() {
    engine::EngineOptions options;
    options.headless = true;
    options.assetsDir = BRACKWING_GAME_ASSETS;
    options.dataDir = m_data.Path();
    m_engine = std::make_unique<engine::Engine>(options, std::make_unique<engine::ManualClock>());
    // Empty tables bring back the shipped ones: the first test finds 1208 first names right after
    // this call.
    Names::SetTablesForTests({}, {});
    // A fixed seed makes the draws repeat from run to run, so the share and coverage checks do not
    // depend on luck.
    engine::Random::InitState(1944);
  }
  ~NamesTest() override { Names::SetTablesForTests({}, {}); }

  // Declared before the engine and so destroyed after it: the data folder outlives its user.
  test::TempFolder m_data;
  std::unique_ptr<engine::Engine> m_engine;
};

TEST_F(NamesTest, TheShippedTablesHoldTheirCommonNamesInAlphabeticalOrder) {
  struct Table {
    const char* name;
    const std::vector<std::string>& names;
    std::size_t size;
  };
  const Table tables[] = {{"FirstNames", Names::FirstNames(), 1208}, {"LastNames", Names::LastNames(), 1000}};
  for (const Table& table : tables) {
    ASSERT_EQ(table.names.size(), table.size) << table.name;
    // Order ignores case: "Dean" comes before "DeLeon", though a plain comparison puts the capital
    // L first. Equal neighbours pass here, so the set below has to catch duplicates.
    EXPECT_TRUE(std::is_sorted(table.names.begin(), table.names.end(), [](const std::string& a, const std::string& b) {
      return Lower(a) < Lower(b);
    })) << table.name;
    EXPECT_EQ(std::set<std::string>(table.names.begin(), table.names.end()).size(), table.size) << table.name;
    for (const std::string& name : table.names) {
      EXPECT_FALSE(name.empty()) << table.name;
      // The cast matters because isupper is undefined for a negative char, which a non-ASCII byte
      // can be.
      EXPECT_TRUE(std::isupper(static_cast<unsigned char>(name.front()))) << table.name << ": " << name;
      // Space, comma and full stop separate the parts of a full name, so an entry holding one
      // would blur its form.
      EXPECT_EQ(name.find_first_of(" \t\r,."), std::string::npos) << table.name << ": " << name;
    }
  }
}

TEST_F(NamesTest, ANameHasOneOfItsThreeFormsAndAQuarterOrSoHaveAnInitial) {
  const auto plain = engine::Regex::Create("^[A-Z][a-z]+ [A-Z][A-Za-z]+$");
  const auto initial = engine::Regex::Create("^[A-Z][a-z]+ [A-Z]\\. [A-Z][A-Za-z]+$");
  const auto reversed = engine::Regex::Create("^[A-Z][A-Za-z]+, [A-Z][a-z]+( [A-Z]\\.)?$");
  ASSERT_TRUE(plain && initial && reversed);
  constexpr int c_Draws = 4000;
  int initials = 0;
  for (int i = 0; i < c_Draws; ++i) {
    const std::string name = Names::GetFullName();
    const bool withInitial = initial->IsFullMatch(name);
    EXPECT_TRUE(withInitial || plain->IsFullMatch(name)) << name;
    initials += withInitial ? 1 : 0;
    const std::string backwards = Names::GetFullName(true);
    EXPECT_TRUE(reversed->IsFullMatch(backwards)) << backwards;
  }
  // Allows 840 to 1080 initials in 4000 draws. The cast avoids an integer division, which would
  // give 0.
  EXPECT_NEAR(initials / static_cast<double>(c_Draws), 0.24, 0.03);
}

TEST_F(NamesTest, EveryEntryCanBeDrawnAndAOneNameTableCannotHangTheInitial) {
  Names::SetTablesForTests({"Ann", "Bob", "Cy"}, {"Xu", "Young"});
  std::set<std::string> given, family, initials;
  for (int i = 0; i < 600; ++i) {
    const std::string first = Names::GetFirstName();
    given.insert(first.substr(0, first.find(' ')));
    // "Ann B." gives the name "Ann" and the letter "B"; a plain "Ann" has no space and is skipped.
    if (first.size() > 3 && first.find(' ') != std::string::npos) {
      const std::string letter = first.substr(first.find(' ') + 1, 1);
      EXPECT_NE(letter, first.substr(0, 1)) << "the initial comes from another entry: " << first;
      initials.insert(letter);
    }
    family.insert(Names::GetLastName());
  }
  EXPECT_EQ(given, (std::set<std::string>{"Ann", "Bob", "Cy"}));
  EXPECT_EQ(family, (std::set<std::string>{"Xu", "Young"}));
  // Since an initial differs from the name's own letter, A must have come with Bob or Cy.
  EXPECT_EQ(initials, (std::set<std::string>{"A", "B", "C"}));

  Names::SetTablesForTests({"Solo"}, {"Flyer"});
  // With one entry there is no other to lend an initial, so the plain form must come back and the
  // draw must end.
  for (int i = 0; i < 200; ++i) EXPECT_EQ(Names::GetFullName(), "Solo Flyer");
}

}  // namespace
