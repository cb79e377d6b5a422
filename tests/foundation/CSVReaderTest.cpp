// CSVReader and SpecData: cell typing, comment and blank lines, quoted commas, line breaks of
// every kind, fields set by column name through the type registry (with each field type's
// reading rules and failures), and whole tables loaded into records from small fixtures.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/platform/Regex.h"
#include "foundation/AirplaneSpec.h"
#include "foundation/BuildInfo.h"
#include "foundation/CSVReader.h"
#include "foundation/SpecData.h"
#include "support/HeadlessEngine.h"

namespace {

using Value = CSVReader::Value;

// A record with one field of each kind the table reader converts.
struct TestRecord : SpecData {
  std::string Label;
  int Count = 0;
  float Scale = 0.0f;
  bool Enabled = false;
  EnemyPlane::e_Class Kind = EnemyPlane::e_Class::Fighter;

  static void RegisterType() {
    AirplaneSpec::RegisterType();
    engine::TypeRegistry::Register<TestRecord>("TestRecord")
        .Field("Label", &TestRecord::Label)
        .Field("Count", &TestRecord::Count)
        .Field("Scale", &TestRecord::Scale)
        .Field("Enabled", &TestRecord::Enabled)
        .Field("Kind", &TestRecord::Kind);
  }
  bool Equals(const TestRecord* other) const { return other && other->Label == Label; }
};

// Debug logging (where the table reader reports) is on for these tests.
class CSVReaderTest : public test::HeadlessEngineTest {
 protected:
  void SetUp() override {
    m_debugSetting = BuildInfo::DebugBuildSetting();
    BuildInfo::SetDebugBuildSetting(true);
    engine::GameObject::Create("BuildInfo")->AddComponent<BuildInfo>();
  }
  void TearDown() override { BuildInfo::SetDebugBuildSetting(m_debugSetting); }

  bool m_debugSetting = false;
};

TEST(CSVReaderCells, CellsAreWholeNumbersThenDecimalsThenText) {
  struct Case {
    const char* cell;
    Value expected;
  };
  const Case cases[] = {
      {"42", 42},
      {" -7 ", -7},
      {"+3", 3},
      {"2147483647", 2147483647},
      {"2147483648", 2147483648.0},  // beyond the int range: a decimal
      {"2.5", 2.5},
      {"-.5", -0.5},
      {"5.", 5.0},
      {"1.5e2", 150.0},
      {"1E-2", 0.01},
      {"inf", std::string("inf")},
      {"nan", std::string("nan")},
      {"0x10", std::string("0x10")},
      {"1e", std::string("1e")},
      {"12 Squadron", std::string("12 Squadron")},
      {"\"quoted\"", std::string("quoted")},
      {"\"\"\"doubly\"\"\"", std::string("doubly")},
      {"back\\\\slash\\", std::string("backslash")},
      {"  spaced  ", std::string("  spaced  ")},  // text keeps its blanks; setting a field trims
  };
  for (const Case& c : cases) {
    const auto rows = CSVReader::Parse(std::string("Value,Key\n") + c.cell + ",k");
    ASSERT_EQ(rows.size(), 1u) << c.cell;
    EXPECT_EQ(rows[0].at("Value"), c.expected) << c.cell;
  }
}

TEST(CSVReaderCells, RowsKeepOnlyColumnsBothTheHeaderAndTheLineHave) {
  const auto rows = CSVReader::Parse("A,B,C\n1,2\n1,2,3,4\nx,\"a, \"\"b\"\", c\",z");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].size(), 2u);
  EXPECT_FALSE(rows[0].contains("C"));
  EXPECT_EQ(rows[1].size(), 3u);
  // An even number of quotes after a comma up to the line's end: commas inside quotes hold.
  EXPECT_EQ(rows[2].at("B"), Value(std::string("a, \"\"b\"\", c")));
  EXPECT_EQ(rows[2].at("C"), Value(std::string("z")));
}

// The hand-written splitters must cut exactly where the two patterns do.
TEST(CSVReaderCells, SplittingAgreesWithThePatterns) {
  const auto lineRegex = engine::Regex::Create(CSVReader::LINE_SPLIT_RE);
  const auto cellRegex = engine::Regex::Create(CSVReader::SPLIT_RE);
  ASSERT_TRUE(lineRegex && cellRegex);
  const auto asStrings = [](const std::vector<std::string_view>& views) {
    return std::vector<std::string>(views.begin(), views.end());
  };
  for (const char* text : {"", "a", "a\n", "\n", "a\r\nb", "a\n\rb", "a\n\nb", "a\r\rb", "a\r\n\rb", "a\n\r\nb",
                           "a\r\n\r\nb\r", "\r\n\n\r\r\n", "x\ry\nz"}) {
    EXPECT_EQ(asStrings(CSVReader::SplitLines(text)), lineRegex->Split(text)) << testing::PrintToString(text);
  }
  for (const char* line : {"", ",", "a,b", "a,,b,", "\"a,b\",c", "a,\"b,c\"", "\"a\"\"b,c\"\"d\",e", "a,\"b,c",
                           "\"\",\"\",\"\"", "x,\"y,\"z\",w\",v", "\"unclosed,a,b", "a\",b,c"}) {
    EXPECT_EQ(asStrings(CSVReader::SplitCells(line)), cellRegex->Split(line)) << line;
  }
}

// Far beyond what the guarded regular expressions would search.
TEST(CSVReaderCells, ALargeTableParsesWhole) {
  constexpr int c_Rows = 1000;
  std::string text = "PrefabName,Class,Name,HitPoints,MaxSpeed\r\n";
  for (int i = 0; i < c_Rows; ++i) {
    text += "P" + std::to_string(i) + ",Fighter,\"Plane, number " + std::to_string(i) + "\"," + std::to_string(i) +
            ",12.5\r\n";
  }
  ASSERT_GT(text.size(), engine::Regex::c_MaxInputLength);
  const auto rows = CSVReader::Parse(text);
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(c_Rows));
  EXPECT_EQ(rows.front().at("PrefabName"), Value(std::string("P0")));
  EXPECT_EQ(rows.back().at("PrefabName"), Value(std::string("P999")));
  EXPECT_EQ(rows.back().at("Name"), Value(std::string("Plane, number 999")));
  EXPECT_EQ(rows.back().at("HitPoints"), Value(999));
  EXPECT_EQ(rows.back().at("MaxSpeed"), Value(12.5));
}

// Splitting used to look ahead to the end of the line at every comma.
TEST(CSVReaderCells, AVeryWideLineSplitsIntoEveryCell) {
  constexpr int c_Commas = 8000;
  std::string header = "C0", line = "\"v,0\"";
  for (int i = 1; i <= c_Commas; ++i) {
    header += ",C" + std::to_string(i);
    line += "," + std::to_string(i);
  }
  EXPECT_EQ(CSVReader::SplitCells(line).size(), static_cast<std::size_t>(c_Commas + 1));
  const auto rows = CSVReader::Parse(header + "\n" + line);
  ASSERT_EQ(rows.size(), 1u);
  ASSERT_EQ(rows[0].size(), static_cast<std::size_t>(c_Commas + 1));
  EXPECT_EQ(rows[0].at("C0"), Value(std::string("v,0")));
  EXPECT_EQ(rows[0].at("C8000"), Value(8000));
}

TEST(CSVReaderCells, NoRowsWithoutALineBelowTheHeader) {
  for (const char* text : {"", "A,B", "A,B\n", "A,B\n#1,2\n,3"}) {
    EXPECT_TRUE(CSVReader::Parse(text).empty()) << text;
  }
}

TEST_F(CSVReaderTest, FieldsTakeCellsByTheirOwnType) {
  TestRecord::RegisterType();
  const engine::TypeInfo& type = *engine::TypeRegistry::Find<TestRecord>();
  struct Case {
    const char* column;
    const char* cell;
    bool ok;
    std::function<bool(const TestRecord&)> check;
  };
  const Case cases[] = {
      {"Label", " Flight Leader ", true, [](auto& r) { return r.Label == "Flight Leader"; }},
      {"Label", "007", true, [](auto& r) { return r.Label == "7"; }},  // the cell's value as text
      // A number the field cannot take keeps the field as it was and fails.
      {"Count", "2.5", false, [](auto& r) { return r.Count == 5; }},
      {"Count", "many", false, [](auto& r) { return r.Count == 5; }},
      {"Count", "2147483648", false, [](auto& r) { return r.Count == 5; }},
      {"Count", "-12", true, [](auto& r) { return r.Count == -12; }},
      {"Scale", "3", true, [](auto& r) { return r.Scale == 3.0f; }},
      {"Scale", "1e38", true, [](auto& r) { return r.Scale == 1e38f; }},
      {"Scale", "fast", false, [](auto& r) { return r.Scale == 5.0f; }},
      {"Scale", "1e39", false, [](auto& r) { return r.Scale == 5.0f; }},
      {"Enabled", "tRuE", true, [](auto& r) { return r.Enabled; }},
      {"Enabled", "2", true, [](auto& r) { return r.Enabled; }},
      {"Enabled", "0.0", true, [](auto& r) { return !r.Enabled; }},
      {"Enabled", "yes", false, [](auto& r) { return r.Enabled == true; }},  // left as it was
      {"Kind", "Bomber", true, [](auto& r) { return r.Kind == EnemyPlane::e_Class::Bomber; }},
      {"Kind", "Sta tic", true, [](auto& r) { return r.Kind == EnemyPlane::e_Class::Static; }},
      {"Kind", "2", true, [](auto& r) { return r.Kind == EnemyPlane::e_Class::Drone; }},
      {"Kind", "bomber", false, [](auto& r) { return r.Kind == EnemyPlane::e_Class::UFO; }},
      {"Kind", "6", false, [](auto& r) { return r.Kind == EnemyPlane::e_Class::UFO; }},
      {"Kind", "-1", false, [](auto& r) { return r.Kind == EnemyPlane::e_Class::UFO; }},
      {"Kind", "", true, [](auto& r) { return r.Kind == EnemyPlane::e_Class::UFO; }},
      {"Unknown", "anything", true, [](auto&) { return true; }},
  };
  for (const Case& c : cases) {
    TestRecord record;
    record.Count = 5;
    record.Scale = 5.0f;
    record.Enabled = true;
    record.Kind = EnemyPlane::e_Class::UFO;
    const auto rows = CSVReader::Parse(std::string(c.column) + ",Key\n\"" + c.cell + "\",k");
    ASSERT_EQ(rows.size(), 1u) << c.column << " " << c.cell;
    test::LogCapture errors(engine::LogType::Error);
    EXPECT_EQ(CSVReader::SetValue(&record, type, rows[0], c.column), c.ok) << c.column << " " << c.cell;
    EXPECT_TRUE(c.check(record)) << c.column << " " << c.cell;
    EXPECT_EQ(errors.Contains("Level.Load: Unable to set " + std::string(c.column) + " to '"), !c.ok) << c.cell;
  }
}

TEST_F(CSVReaderTest, AColumnMissingFromTheRowFailsAndSaysSo) {
  TestRecord::RegisterType();
  TestRecord record;
  test::LogCapture errors(engine::LogType::Error);
  EXPECT_FALSE(CSVReader::SetValue(&record, *engine::TypeRegistry::Find<TestRecord>(), {}, "Count"));
  EXPECT_TRUE(errors.Contains("Unable to set Count to 'key not found in dictionary'"));
}

TEST_F(CSVReaderTest, TablesLoadIntoRecords) {
  struct Case {
    const char* file;
    std::vector<std::string> models;  // PrefabName of each record, in table order
  };
  const Case cases[] = {
      // A repeated model replaces the earlier row and moves to the end.
      {"Data/AirplaneSpecs/Repeated", {"FW190", "ME109"}},
      // An unknown class or nation drops that row only.
      {"Data/AirplaneSpecs/UnknownNames", {"ME109", "V1"}},
      // Comments ("#", "\"#"), rows without a first cell and blank lines are skipped; line
      // breaks may be \r\n, \n\r, \n or \r.
      {"Data/AirplaneSpecs/Comments", {"ME109", "FW190", "BF110"}},
      {"Data/AirplaneSpecs/Columns", {"V1", "HE111"}},
      {"Data/AirplaneSpecs/Numbers", {"ME109", "FW190"}},
  };
  for (const Case& c : cases) {
    test::LogCapture log(engine::LogType::Log);
    const auto specs = SpecData::LoadData<AirplaneSpec>(c.file);
    std::vector<std::string> models;
    for (const auto& spec : specs) models.push_back(spec.PrefabName);
    EXPECT_EQ(models, c.models) << c.file;
    EXPECT_TRUE(log.Contains("SpecData: Created " + std::to_string(c.models.size()) + " AirplaneSpecs from "))
        << c.file;
  }
}

TEST_F(CSVReaderTest, RecordsTakeTheRowValues) {
  const auto repeated = SpecData::LoadData<AirplaneSpec>("Data/AirplaneSpecs/Repeated");
  ASSERT_EQ(repeated.size(), 2u);
  EXPECT_EQ(repeated[1].Name, "Replacement");
  EXPECT_EQ(repeated[1].HitPoints, 70);

  const auto numbers = SpecData::LoadData<AirplaneSpec>("Data/AirplaneSpecs/Numbers");
  ASSERT_EQ(numbers.size(), 2u);
  EXPECT_EQ(numbers[0].HitPoints, 60);
  EXPECT_FLOAT_EQ(numbers[0].EnginePower, 3.0f);
  EXPECT_FLOAT_EQ(numbers[0].MaxSpeed, 150.0f);
  EXPECT_EQ(numbers[0].CrewSize, 0);  // empty cells leave the defaults
  EXPECT_EQ(numbers[0].Name, "");
  EXPECT_EQ(numbers[1].Class, EnemyPlane::e_Class::Bomber);
  EXPECT_EQ(numbers[1].HitPoints, -4);
  EXPECT_FLOAT_EQ(numbers[1].EnginePower, 7.25f);
  EXPECT_FLOAT_EQ(numbers[1].MaxSpeed, 0.5f);
  EXPECT_EQ(numbers[1].Name, "Wulf");

  // Spaces in a header ("Prefab Name") are not part of the field name; a notes column is
  // ignored; a quoted comma stays in its cell.
  const auto columns = SpecData::LoadData<AirplaneSpec>("Data/AirplaneSpecs/Columns");
  ASSERT_EQ(columns.size(), 2u);
  EXPECT_EQ(columns[0].Name, "Fieseler Fi 103, V-1");
  EXPECT_EQ(columns[0].Class, EnemyPlane::e_Class::Drone);
  EXPECT_EQ(columns[0].BondsPerKill, 1);
  EXPECT_EQ(columns[1].Name, "He 111");
}

// Each bad row is named, by line, model and column, in every build, and the good rows load.
TEST_F(CSVReaderTest, RowsWithBadCellsAreLeftOutAndNamed) {
  BuildInfo::SetDebug(false);
  test::LogCapture errors(engine::LogType::Error);
  const auto specs = SpecData::LoadData<AirplaneSpec>("Data/AirplaneSpecs/BadCells");
  std::vector<std::string> models;
  for (const auto& spec : specs) models.push_back(spec.PrefabName);
  EXPECT_EQ(models, (std::vector<std::string>{"ME109", "FW190", "V2"}));
  ASSERT_FALSE(specs.empty());
  // The row cut short did not replace the good one.
  EXPECT_EQ(specs[0].Name, "Good");
  EXPECT_EQ(specs[0].HitPoints, 60);
  EXPECT_FLOAT_EQ(specs[0].MaxSpeed, 150.0f);
  EXPECT_EQ(specs[2].Class, EnemyPlane::e_Class::V2);
  EXPECT_EQ(specs[2].Nation, EnemyPlane::e_nation::Italy);

  const std::pair<const char*, const char*> leftOut[] = {
      {"line 5 (ME109) left out: ", "column Name: no cell on the line"},
      {"line 6 (HE111) left out: ", "column HitPoints, '2.5': not a whole number"},
      {"line 7 (JU88) left out: ", "column HitPoints, 'many': not a whole number"},
      {"line 8 (BF110) left out: ", "column MaxSpeed, 'fast': not a number"},
      {"line 9 (V1) left out: ", "column Class, '7': not a value of e_Class"},
      {"line 10 (G4M) left out: ", "column Nation, '-1': not a value of e_nation"},
      {"line 11 (ME262) left out: ", "column HitPoints, '2147483648': not a whole number"},
      {"line 12 (A6M2b) left out: ", "column MaxSpeed, '1e+39': beyond the range of a float"},
  };
  for (const auto& [line, column] : leftOut) {
    EXPECT_TRUE(errors.Contains(std::string("SpecData: Data/AirplaneSpecs/BadCells ") + line)) << line;
    EXPECT_TRUE(errors.Contains(column)) << column;
  }
}

TEST_F(CSVReaderTest, ValidationLeavesRecordsOutButStillReplacesEarlierOnes) {
  const auto specs = SpecData::LoadData<AirplaneSpec>(
      "Data/AirplaneSpecs/Repeated", [](const AirplaneSpec& spec) { return spec.Name != "Replacement"; });
  ASSERT_EQ(specs.size(), 1u);
  EXPECT_EQ(specs[0].PrefabName, "FW190");
}

// A long table of distinct models used to compare every row with every record before it.
TEST_F(CSVReaderTest, ALongTableKeepsEveryModelOnceInTheOrderOfItsLastRow) {
  constexpr int c_Models = 40000;
  std::string text = "PrefabName,Class,Name,HitPoints\n";
  for (int i = 0; i < c_Models; ++i) text += "P" + std::to_string(i) + ",Fighter,First," + std::to_string(i) + "\n";
  text += "P7,Fighter,Again,70\nP3,Fighter,Refused,30\n";
  const auto specs = SpecData::FromTable<AirplaneSpec>(
      CSVReader::ParseTable(text), "generated", [](const AirplaneSpec& spec) { return spec.Name != "Refused"; });
  ASSERT_EQ(specs.size(), static_cast<std::size_t>(c_Models - 1));
  EXPECT_EQ(specs[0].PrefabName, "P0");
  EXPECT_EQ(specs[3].PrefabName, "P4");  // P3's repeat replaced it and was itself refused
  EXPECT_EQ(specs[6].PrefabName, "P8");
  EXPECT_EQ(specs.back().PrefabName, "P7");
  EXPECT_EQ(specs.back().Name, "Again");
}

TEST_F(CSVReaderTest, ATableWithoutRecordsIsReportedWithItsName) {
  BuildInfo::SetDebug(false);  // not only in debug builds
  for (const char* file : {"Data/AirplaneSpecs/HeaderOnly", "Data/AirplaneSpecs/Missing"}) {
    test::LogCapture errors(engine::LogType::Error);
    EXPECT_TRUE(SpecData::LoadData<AirplaneSpec>(file).empty());
    EXPECT_TRUE(errors.Contains(std::string("SpecData: Failed to load any data from ") + file)) << file;
  }
}

TEST_F(CSVReaderTest, ExternalFilesReadTheSameWayAndAMissingOneGivesNoRows) {
  const std::string fixture = std::string(BRACKWING_TEST_ASSETS) + "/Data/AirplaneSpecs/Comments.csv";
  EXPECT_EQ(CSVReader::ReadExternal(fixture).size(), 3u);
  EXPECT_TRUE(CSVReader::ReadExternal(fixture + ".absent").empty());
}

}  // namespace
