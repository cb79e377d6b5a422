// BuildInfo: the version text by release state and debug build, the debug build as a build
// setting that neither a missing, an auto-made nor a scene-set BuildInfo can turn on, and the
// stored last version.
#include <gtest/gtest.h>

#include "SceneText.h"
#include "ScratchDataFolder.h"
#include "engine/core/GameObject.h"
#include "engine/storage/PlainStore.h"
#include "foundation/BuildInfo.h"
#include "foundation/GameTypes.h"
#include "support/HeadlessEngine.h"

namespace {

using namespace engine;

// The debug build setting is static and outlives a test, so the fixture saves it before each test
// and puts it back afterwards. Tests can then change it freely without affecting the ones that
// follow.
class BuildInfoTest : public test::HeadlessEngineTest {
 protected:
  void SetUp() override {
    // Scene text names its components by type, so the game types are registered before a test
    // builds a scene.
    RegisterGameTypes();
    m_setting = BuildInfo::DebugBuildSetting();
  }
  void TearDown() override { BuildInfo::SetDebugBuildSetting(m_setting); }

  bool m_setting = false;
};

TEST_F(BuildInfoTest, VersionStringNamesTheStateUnlessReleasedAndMarksDebugBuilds) {
  struct Case {
    BuildInfo::e_state state;
    bool debugBuild;
    const char* suffix;
  };
  const Case cases[] = {
      {BuildInfo::e_state::Release, false, ""},
      {BuildInfo::e_state::Release, true, ""},  // a released state is never a debug build
      {BuildInfo::e_state::Beta, false, " Beta"},
      {BuildInfo::e_state::Beta, true, " Beta (Debug)"},
      {BuildInfo::e_state::Alpha, true, " Alpha (Debug)"},
  };
  // Asked before the loop creates a BuildInfo: the plain version number needs no object, while the
  // suffix depends on one.
  EXPECT_EQ(BuildInfo::Version(), BRACKWING_PROJECT_VERSION);
  for (const Case& c : cases) {
    BuildInfo::SetDebugBuildSetting(c.debugBuild);
    GameObject* object = GameObject::Create("BuildInfo");
    // The state is assigned after AddComponent returns, so VersionString must use the current
    // value. With Beta and the setting on, it gives the version followed by " Beta (Debug)".
    object->AddComponent<BuildInfo>()->m_state = c.state;
    EXPECT_EQ(BuildInfo::VersionString(), std::string(BRACKWING_PROJECT_VERSION) + c.suffix)
        << BuildInfo::StateName(c.state) << (c.debugBuild ? " debug" : " release");
    // Destroyed at once so that the next case finds its own BuildInfo and not this one's state.
    Object::DestroyImmediate(object);
  }
}

TEST_F(BuildInfoTest, WithoutABuildInfoTheGameIsAReleaseBuildWhateverTheSetting) {
  BuildInfo::SetDebugBuildSetting(true);
  EXPECT_FALSE(BuildInfo::Debug());
  EXPECT_EQ(GameObject::Find("BuildInfo"), nullptr) << "asking about the debug build made a BuildInfo";
}

TEST_F(BuildInfoTest, AnAutoMadeBuildInfoFollowsTheBuildSetting) {
  // The made object is in the Alpha state, which allows debug builds, so Debug() shows the setting
  // itself. Destroying it ends each pass, and the second pass must make a new one instead of
  // returning the cached pointer.
  for (bool setting : {false, true}) {
    BuildInfo::SetDebugBuildSetting(setting);
    BuildInfo* made = BuildInfo::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetGameObject().Name(), "BuildInfo");
    EXPECT_EQ(BuildInfo::State(), BuildInfo::e_state::Alpha);
    EXPECT_EQ(BuildInfo::Debug(), setting);
    EXPECT_EQ(BuildInfo::Instance(), made) << "the made one is cached";
    Object::DestroyImmediate(&made->GetGameObject());
  }
}

TEST_F(BuildInfoTest, ASceneCannotTurnAReleaseRunIntoADebugOneButSetsTheEdition) {
  BuildInfo::SetDebugBuildSetting(false);
  // Capturing starts before the scene is built, because the refused field is reported during the
  // build.
  test::LogCapture log(LogType::Error);
  test::BuildSceneText("Loading", R"({ "objects": [ { "name": "BuildInfo", "components": [
      { "type": "BuildInfo", "m_debugBuild": true, "m_state": "Beta", "m_sku": "Vazuva" } ] } ] })");
  // Beta could be a debug build, so false here comes from the setting and not from the state.
  EXPECT_FALSE(BuildInfo::Debug());
  EXPECT_TRUE(log.Contains("m_debugBuild")) << "the field is not settable from data";
  // The refused field comes first in the scene text, yet the state and edition after it still
  // apply.
  EXPECT_TRUE(BuildInfo::VazuvaSKU());
  EXPECT_FALSE(BuildInfo::StandardSKU());
  EXPECT_EQ(BuildInfo::State(), BuildInfo::e_state::Beta);
}

TEST_F(BuildInfoTest, LastVersionRunIsTheStoredEntryOrEmpty) {
  test::ScratchDataFolder data;
  EXPECT_EQ(BuildInfo::LastVersionRun(), "");
  BuildInfo::SetLastVersionRun("0.9.1");
  EXPECT_EQ(BuildInfo::LastVersionRun(), "0.9.1");
  EXPECT_EQ(PlainStore::Instance().GetString("lastVersionRun"), "0.9.1");
  // Replaces the text under the same key with a number, which must read as "" and not as "3".
  PlainStore::Instance().SetInt("lastVersionRun", 3);
  EXPECT_EQ(BuildInfo::LastVersionRun(), "") << "an entry of the wrong type reads as absent";
}

}  // namespace
