// Hostile JSON: documents nested far deeper than any file of ours, numbers out of range, scenes
// whose objects nest without end. Each must be refused (or cut) with a message, never crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/JsonValue.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "support/HeadlessEngine.h"

using namespace engine;

namespace {

std::string Repeat(std::string_view piece, int times) {
  std::string out;
  out.reserve(piece.size() * static_cast<std::size_t>(times));
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// Arrays nested `levels` deep: [[[...]]].
std::string NestedArrays(int levels) { return Repeat("[", levels) + Repeat("]", levels); }

// An object tree `levels` objects deep, each the only child of the one above: what a scene or a
// template holds, written by hand or by a broken tool.
std::string NestedObjects(int levels) {
  return Repeat(R"({"name":"L","children":[)", levels - 1) + R"({"name":"Deepest"})" + Repeat("]}", levels - 1);
}

int DepthBelow(const GameObject& root) {
  int depth = 0;
  for (const Transform* t = &root.GetTransform(); t->ChildCount() > 0; t = t->GetChild(0)) ++depth;
  return depth;
}

TEST(JsonValueTest, DocumentsNestedTooDeepAreRefusedWithAReason) {
  // 200 KB of brackets (a damaged preference file once crashed every start-up), and the same depth
  // in objects; just past the limit is refused too, the limit itself is read.
  const std::string deepObjects =
      Repeat(R"({"a":)", JsonValue::c_MaxDepth + 1) + "1" + Repeat("}", JsonValue::c_MaxDepth + 1);
  for (const std::string& text : {NestedArrays(100'000), deepObjects, NestedArrays(JsonValue::c_MaxDepth + 1)}) {
    std::string error;
    EXPECT_FALSE(JsonValue::Parse(text, &error));
    EXPECT_NE(error.find("nest deeper than 256 levels"), std::string::npos) << error;
  }
  std::string error;
  auto atLimit = JsonValue::Parse(NestedArrays(JsonValue::c_MaxDepth), &error);
  ASSERT_TRUE(atLimit) << error;
  EXPECT_EQ(atLimit->Size(), 1u);
}

TEST(JsonValueTest, ATreeOfAnyDepthIsDestroyedWithoutRunningTheStackOut) {
  // Built in code, past the parser's limit: arrays and objects in turn, 200,000 levels.
  {
    JsonValue root;
    JsonValue* at = &root;
    for (int i = 0; i < 200'000; ++i) {
      at = i % 2 ? &at->Append(JsonValue::MakeObject()) : &at->Set("next", JsonValue::MakeArray());
      if (i % 3 == 0) at->Append(JsonValue("leaf"));
    }
  }
  // Copies and moves of a shallow tree still hold everything.
  JsonValue tree = *JsonValue::Parse(R"({"a":[1,[2,{"b":3}]],"c":{"d":[]}})");
  JsonValue copy = tree;
  JsonValue moved = std::move(copy);
  EXPECT_EQ(moved, tree);
  EXPECT_EQ(moved["a"][1][1]["b"].AsInt(), 3);
}

TEST(JsonValueTest, NumbersOutsideTheirRangeAreNotTakenIn) {
  // Beyond double: refused, never read as infinity.
  for (const char* text : {"[1e400]", R"({"v":-1e999})"}) {
    std::string error;
    EXPECT_FALSE(JsonValue::Parse(text, &error)) << text;
    EXPECT_NE(error.find("number overflow"), std::string::npos) << error;
  }
  // Beyond float but within double: a number, not a float.
  auto big = JsonValue::Parse("[1e39, -1e39, 3.4028234663852886e38, 0.5]");
  ASSERT_TRUE(big);
  EXPECT_FALSE((*big)[0].FitsFloat());
  EXPECT_FALSE((*big)[1].FitsFloat());
  EXPECT_EQ((*big)[0].AsFloat(7.0f), 7.0f);
  EXPECT_TRUE((*big)[2].FitsFloat());
  EXPECT_EQ((*big)[2].AsFloat(), std::numeric_limits<float>::max());
  EXPECT_EQ((*big)[3].AsFloat(), 0.5f);
}

TEST(JsonValueTest, WideObjectsAreWrittenWholeWithARepeatedKeyOnce) {
  // A save of many tags is one wide object; writing one cost a search through the members written
  // so far for every member (minutes for 200,000).
  JsonValue wide = JsonValue::MakeObject();
  for (int i = 0; i < 50'000; ++i) wide.AddMember("T" + std::to_string(i), i);
  auto reread = JsonValue::Parse(wide.Dump());
  ASSERT_TRUE(reread);
  EXPECT_EQ(*reread, wide);

  // Read back, a repeated key answers its last value; written, it stands once, where it came first.
  auto repeated = JsonValue::Parse(R"({"a":1,"b":2,"a":3})");
  ASSERT_TRUE(repeated);
  EXPECT_EQ((*repeated)["a"].AsInt(), 3);
  EXPECT_EQ(repeated->Dump(), R"({"a":3,"b":2})");
}

// Fields as a scene sets them.
class Gauge : public Component {
 public:
  float m_level = 1.0f;
  double m_precise = 2.0;
  Vector3 m_offset = Vector3(1, 2, 3);
  Color m_tint = Color::White();
};

class DeepSceneTest : public test::HeadlessEngineTest {
 protected:
  void SetUp() override {
    TypeRegistry::Register<Gauge>("DfGauge")
        .Base<Component>()
        .Field("level", &Gauge::m_level)
        .Field("precise", &Gauge::m_precise)
        .Field("offset", &Gauge::m_offset)
        .Field("tint", &Gauge::m_tint);
  }
};

TEST_F(DeepSceneTest, FloatFieldsBeyondTheFloatRangeAreRefusedByName) {
  // A double beyond the largest float does not convert: it is refused, and the field keeps its value.
  test::LogCapture log(LogType::Error);
  auto document = JsonValue::Parse(R"({"objects":[{"name":"G","components":[{"type":"DfGauge","level":1e39,
      "precise":1e39,"offset":[0,-1e39,0],"tint":[1,1,1e39]}]}]})");
  ASSERT_TRUE(document);
  auto roots = SceneLoader::BuildScene(*SceneManager::Current().GetActiveScene(), *document, "Scenes/Gauge.json");
  ASSERT_EQ(roots.size(), 1u);
  const Gauge* gauge = roots[0]->GetComponent<Gauge>();
  ASSERT_NE(gauge, nullptr);
  EXPECT_EQ(gauge->m_level, 1.0f);
  EXPECT_EQ(gauge->m_precise, 1e39) << "a double field takes it";
  EXPECT_EQ(gauge->m_offset, Vector3(1, 2, 3));
  EXPECT_EQ(gauge->m_tint, Color::White());
  for (const char* field : {"DfGauge.level", "DfGauge.offset", "DfGauge.tint"}) {
    bool named = false;
    for (const std::string& message : log.Messages()) {
      named = named || (message.find(field) != std::string::npos &&
                        message.find("beyond the range of a float") != std::string::npos);
    }
    EXPECT_TRUE(named) << field;
  }
}

TEST_F(DeepSceneTest, ObjectsNestedTooDeepAreCutWithAMessageAndTheRestLoads) {
  // 100 levels of children fit the parser's limit but not the loader's: it keeps 64 levels.
  test::LogCapture log(LogType::Error);
  const std::string objects = NestedObjects(100);
  auto document = JsonValue::Parse(R"({"objects":[)" + objects + R"(,{"name":"Sibling"}]})");
  ASSERT_TRUE(document);
  Scene* scene = SceneManager::Current().GetActiveScene();
  ASSERT_NE(scene, nullptr);
  auto roots = SceneLoader::BuildScene(*scene, *document, "Scenes/Deep.json");
  ASSERT_EQ(roots.size(), 2u);
  EXPECT_EQ(DepthBelow(*roots[0]), 63);
  EXPECT_EQ(roots[1]->Name(), "Sibling");
  EXPECT_TRUE(log.Contains("Scenes/Deep.json"));
  EXPECT_TRUE(log.Contains("objects nest deeper than 64 levels"));

  // A template (a world, a screen) is cut the same way.
  auto tmpl = Template::FromText("Templates/Deep", "Templates/Deep.json", R"({"root":)" + objects + "}");
  ASSERT_TRUE(tmpl);
  GameObject* copy = SceneLoader::InstantiateTemplate(*tmpl, nullptr, nullptr, nullptr);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(DepthBelow(*copy), 63);
  EXPECT_TRUE(log.Contains("Templates/Deep.json"));
}

TEST_F(DeepSceneTest, ASceneFileNestedThousandsDeepIsRefusedByName) {
  // About 11,000 levels once crashed the loader.
  const std::string path = ::testing::TempDir() + "/DeepScene.json";
  std::ofstream(path) << R"({"objects":[)" << NestedObjects(11'000) << "]}";
  test::LogCapture log(LogType::Error);
  EXPECT_FALSE(SceneLoader::ReadFile(path, "Scenes/DeepScene.json"));
  EXPECT_TRUE(log.Contains("Scenes/DeepScene.json"));
  EXPECT_TRUE(log.Contains("nest deeper than"));
  std::filesystem::remove(path);
}

}  // namespace
