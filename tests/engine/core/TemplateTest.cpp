/*
 * Loads templates from the test assets, or parses one from text, makes copies of them and checks
 * the poses, hook order, references and messages that result. SetUp registers the Probe component
 * under the type name the template text uses, and every Probe writes its hooks into one shared
 * list. The loaded templates show here only through the expected values, so a change to those
 * assets has to be matched in these numbers and labels.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "support/HeadlessEngine.h"
#include "support/MathExpect.h"

using namespace engine;

namespace {

void ExpectNear(const Vector3& got, const Vector3& expected) { EXPECT_TRUE(test::Near(got, expected, 1e-4f)); }

// One list for all probes, so the order between objects shows as well. It outlives a test, hence
// the clear in SetUp.
std::vector<std::string> g_hooks;

class Probe : public Component {
 public:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }

  std::string m_label;
  Ref<GameObject> m_target;

 private:
  // The label is read when the hook runs, so an entry such as "Awake barrel" also proves that the
  // fields were filled in before Awake.
  void Note(const char* hook) { g_hooks.push_back(std::string(hook) + " " + m_label); }
};

class TemplateTest : public test::HeadlessEngineTest {
 protected:
  void SetUp() override {
    TypeRegistry::Register<Probe>("TtProbe")
        .Base<Component>()
        .Field("label", &Probe::m_label)
        .Field("target", &Probe::m_target);
    g_hooks.clear();
  }

  static std::shared_ptr<Template> Load(std::string_view name) {
    return Resources::Load<Template>("Templates/TemplateTest/" + std::string(name));
  }
  static GameObject* Below(GameObject* root, std::string_view path) {
    Transform* found = root->GetTransform().Find(path);
    return found ? &found->GetGameObject() : nullptr;
  }
};

TEST_F(TemplateTest, InstantiateAtAWorldPoseOrKeepingTheTemplatePoseUnderAParent) {
  auto turret = Load("Turret");
  ASSERT_NE(turret, nullptr);
  EXPECT_EQ(turret->Path(), "Templates/TemplateTest/Turret");
  GameObject* deck = GameObject::Create("Deck");
  deck->GetTransform().SetPosition(Vector3(10, 0, 0));
  deck->GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));

  // The pose is a world one even with a parent. Taken as local to the deck, which is turned 90
  // degrees and stands at x 10, (1, 2, 3) would end up at (13, 2, -1).
  GameObject* placed = Instantiate(*turret, Vector3(1, 2, 3), Quaternion::Euler(0, 45, 0), &deck->GetTransform());
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->GetTransform().Parent(), &deck->GetTransform());
  ExpectNear(placed->GetTransform().Position(), Vector3(1, 2, 3));
  EXPECT_LT(Quaternion::Angle(placed->GetTransform().Rotation(), Quaternion::Euler(0, 45, 0)), 0.01f);

  // Given only a parent, the copy keeps the template root's own pose as its local pose.
  GameObject* mounted = turret->Instantiate(&deck->GetTransform());
  ExpectNear(mounted->GetTransform().LocalPosition(), Vector3(0, 1, 0));
  EXPECT_LT(Quaternion::Angle(mounted->GetTransform().LocalRotation(), Quaternion::Euler(0, 30, 0)), 0.01f);
  // The barrel keeps its local pose under the copy's root, so it follows the deck.
  ExpectNear(Below(mounted, "Barrel")->GetTransform().Position(),
             deck->GetTransform().TransformPoint(Vector3(0, 1, 0) + Quaternion::Euler(0, 30, 0) * Vector3(0, 0, 2)));

  GameObject* loose = turret->Instantiate();
  EXPECT_EQ(loose->GetTransform().Parent(), nullptr);
  EXPECT_EQ(loose->GetScene(), SceneManager::Current().GetActiveScene());
  EXPECT_EQ(loose->Name(), "Turret");
}

TEST_F(TemplateTest, CopyWakesAsItIsMadeAndStartsBeforeItsFirstUpdate) {
  auto turret = Load("Turret");
  turret->Instantiate();
  // No frame has run yet: Instantiate itself calls Awake on the whole copy, parent before child,
  // and only then OnEnable.
  EXPECT_EQ(g_hooks, (std::vector<std::string>{"Awake turret", "Awake barrel", "OnEnable turret", "OnEnable barrel"}));
  g_hooks.clear();
  Step();
  EXPECT_EQ(g_hooks, (std::vector<std::string>{"Start turret", "Start barrel", "Update turret", "Update barrel"}));
}

TEST_F(TemplateTest, NestedTemplatesTakeTheirOverridesAndEveryCopyPointsIntoItself) {
  auto ship = Load("Ship");
  ASSERT_NE(ship, nullptr);
  GameObject* first = ship->Instantiate();
  // Two copies, so that a reference leading into the other copy would fail the comparisons below.
  GameObject* second = ship->Instantiate();
  for (GameObject* copy : {first, second}) {
    GameObject* front = Below(copy, "Front");
    GameObject* back = Below(copy, "Back");
    ASSERT_TRUE(front && back);
    // The position differs from the (0, 1, 0) a plain turret has, while the 30 degree yaw is still
    // the turret's: an override replaces just what it names.
    ExpectNear(front->GetTransform().LocalPosition(), Vector3(0, 0, 5));
    EXPECT_LT(Quaternion::Angle(front->GetTransform().LocalRotation(), Quaternion::Euler(0, 30, 0)), 0.01f);
    EXPECT_EQ(Below(copy, "Front/Barrel")->GetComponent<Probe>()->m_label, "front barrel");
    EXPECT_EQ(Below(copy, "Back/Barrel")->GetComponent<Probe>()->m_label, "barrel");
    // The ship's path is in the ship's file; each turret's "Barrel" is in that turret's copy.
    EXPECT_EQ(copy->GetComponent<Probe>()->m_target.Get(), Below(copy, "Front/Barrel"));
    EXPECT_EQ(front->GetComponent<Probe>()->m_target.Get(), Below(copy, "Front/Barrel"));
    EXPECT_EQ(back->GetComponent<Probe>()->m_target.Get(), Below(copy, "Back/Barrel"));
  }
}

// A field that cannot be read is named in full (file, object path, type and field) and left
// as it was; the others are read. Only the messages spell the places out.
TEST_F(TemplateTest, AFieldThatCannotBeReadIsNamedByFileObjectTypeAndField) {
  test::LogCapture log(LogType::Error);
  auto tmpl = Template::FromText("Templates/TemplateTest/Fields", "Templates/TemplateTest/Fields.json", R"({ "root": {
      "name": "Gun", "children": [ { "name": "Body", "components": [
        { "type": "TtProbe", "nope": 1, "label": 12, "target": "." } ] } ] } })");
  ASSERT_NE(tmpl, nullptr);
  GameObject* gun = tmpl->Instantiate();
  ASSERT_NE(gun, nullptr);
  const Probe* probe = Below(gun, "Body")->GetComponent<Probe>();
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->m_label, "");
  // "." stands for the template's root, not for the object that holds the component: the probe
  // sits on Body, yet its target is Gun.
  EXPECT_EQ(probe->m_target.Get(), gun);
  EXPECT_TRUE(log.Contains("Templates/TemplateTest/Fields.json: Gun/Body: TtProbe has no field 'nope'"));
  EXPECT_TRUE(log.Contains("Templates/TemplateTest/Fields.json: Gun/Body: TtProbe.label: "));
  // One message for the unknown field and one for the number given as a label; the readable target
  // adds none.
  EXPECT_EQ(log.Messages().size(), 2u);
}

TEST_F(TemplateTest, TemplateThatContainsItselfIsRefusedAndTheRestIsBuilt) {
  // Capturing starts before the load, so the message counts whether loading or instantiating logs
  // it.
  test::LogCapture log(LogType::Error);
  GameObject* a = Load("CycleA")->Instantiate();
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(log.Contains("contains itself"));
  // A, its copy of B, and in place of the second A a plain object named after the template.
  GameObject* b = Below(a, "B");
  ASSERT_NE(b, nullptr);
  // The plain object standing in for the second A has no children, which shows that the nesting
  // stops there.
  ASSERT_EQ(b->GetTransform().ChildCount(), 1);
  EXPECT_EQ(b->GetTransform().GetChild(0)->ChildCount(), 0);
}

}  // namespace
