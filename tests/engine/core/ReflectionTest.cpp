/*
 * Tests the type registry and what is built on it: setting fields from JSON, adding components by
 * name, SendMessage and EventBinding. SetUp registers the sample types before each test, since the
 * registry knows nothing of them until then. Field tests go through SetField, which finds the
 * field by its registered name and runs the reader stored with it. Message tests have the listener
 * components append to one shared list, so both the receivers reached and their order can be
 * compared.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/EventBinding.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Template.h"
#include "engine/core/TextAsset.h"
#include "engine/core/Transform.h"
#include "support/HeadlessEngine.h"

using namespace engine;

namespace {

enum class e_Mode { Single, Burst, Auto };

struct Range {
  // The two defaults differ, so a test can see which member a partial JSON object left alone.
  float min = 0.0f;
  float max = 1.0f;
};

// One field of every kind a data file can set.
class Gadget : public Component {
 public:
  bool m_flag = false;
  int m_count = 5;
  // Narrower than int, so the reader has to check the range: 200 fits, while 300 and -1 must be
  // refused.
  std::uint8_t m_small = 1;
  float m_speed = 1.5f;
  double m_precise = 0.0;
  std::string m_label = "none";
  e_Mode m_mode = e_Mode::Single;
  Vector2 m_size = Vector2(1, 1);
  Vector3 m_offset = Vector3(0, 0, 0);
  Quaternion m_turn = Quaternion::Identity();
  Color m_tint = Color::White();
  LayerMask m_mask;
  // Starts non-empty so that the tests can tell replacing from appending: reading [1, 2, 3] must
  // not leave the 9 in front, and [] must clear it.
  std::vector<int> m_counts = {9};
  std::vector<std::string> m_names;
  Range m_range;
  std::vector<Range> m_ranges;
  TemplateRef m_shell;
  ResourceRef<TextAsset> m_notes;
  EventBinding m_onFire;
};

class TurboGadget : public Gadget {
 public:
  float m_boost = 0.0f;
};

// Counts its Updates: proves a component made by name got its lifecycle hooks.
class Ticker : public Component {
 public:
  void Update() override { ++updates; }
  int updates = 0;
};

// Message receivers. A and B take an int "Hit"; C takes a float one.
struct Received {
  std::vector<std::string> calls;
};
// Filled by the listeners and cleared in SetUp, because it outlives each test.
Received g_received;

class ListenerA : public Component {
 public:
  void Hit(int amount) { g_received.calls.push_back("A.Hit " + std::to_string(amount)); }
  // std::to_string prints a float with six decimals, which is why 2 is expected as "2.000000".
  void Aim(float degrees) { g_received.calls.push_back("A.Aim " + std::to_string(degrees)); }
  void Say(const std::string& text) { g_received.calls.push_back("A.Say " + text); }
  void Ping() { g_received.calls.push_back("A.Ping"); }
};
class ListenerB : public Component {
 public:
  void Hit(int amount) { g_received.calls.push_back("B.Hit " + std::to_string(amount)); }
  void Arm(bool armed) { g_received.calls.push_back(std::string("B.Arm ") + (armed ? "on" : "off")); }
};
class ListenerC : public Component {
 public:
  // Same method name as in the other two listeners but a different argument type, so matching by
  // name alone would wrongly reach it.
  void Hit(float amount) { g_received.calls.push_back("C.Hit " + std::to_string(amount)); }
};

// Runs before each test and once more inside one of them, so registering a type that is already
// known has to be harmless.
void RegisterTestTypes() {
  // Ties each name to its number, so data can give either: "Burst" or 1 for the same value.
  TypeRegistry::RegisterEnum<e_Mode>("ReflMode", {{"Single", 0}, {"Burst", 1}, {"Auto", 2}});
  TypeRegistry::Register<Range>("ReflRange").Field("min", &Range::min).Field("max", &Range::max);
  // Data files use the names given here, without the m_ prefix of the members.
  TypeRegistry::Register<Gadget>("ReflGadget")
      .Base<Component>()
      .Field("flag", &Gadget::m_flag)
      .Field("count", &Gadget::m_count)
      .Field("small", &Gadget::m_small)
      .Field("speed", &Gadget::m_speed)
      .Field("precise", &Gadget::m_precise)
      .Field("label", &Gadget::m_label)
      .Field("mode", &Gadget::m_mode)
      .Field("size", &Gadget::m_size)
      .Field("offset", &Gadget::m_offset)
      .Field("turn", &Gadget::m_turn)
      .Field("tint", &Gadget::m_tint)
      .Field("mask", &Gadget::m_mask)
      .Field("counts", &Gadget::m_counts)
      .Field("names", &Gadget::m_names)
      .Field("range", &Gadget::m_range)
      .Field("ranges", &Gadget::m_ranges)
      .Field("shell", &Gadget::m_shell)
      .Field("notes", &Gadget::m_notes)
      .Field("onFire", &Gadget::m_onFire);
  // Naming Gadget as the base is what lets lookups on this type find "speed" and the other
  // inherited fields.
  TypeRegistry::Register<TurboGadget>("ReflTurboGadget").Base<Gadget>().Field("boost", &TurboGadget::m_boost);
  TypeRegistry::Register<Ticker>("ReflTicker").Base<Component>();
  TypeRegistry::Register<ListenerA>("ReflListenerA")
      .Base<Component>()
      .Method("Hit", &ListenerA::Hit)
      .Method("Aim", &ListenerA::Aim)
      .Method("Say", &ListenerA::Say)
      .Method("Ping", &ListenerA::Ping);
  TypeRegistry::Register<ListenerB>("ReflListenerB")
      .Base<Component>()
      .Method("Hit", &ListenerB::Hit)
      .Method("Arm", &ListenerB::Arm);
  TypeRegistry::Register<ListenerC>("ReflListenerC").Base<Component>().Method("Hit", &ListenerC::Hit);
}

class ReflectionTest : public test::HeadlessEngineTest {
 protected:
  void SetUp() override {
    RegisterTestTypes();
    g_received.calls.clear();
  }

  // Sets one field of `component` from JSON text as a file load would; false with `error`.
  static bool SetField(Component& component, std::string_view field, std::string_view json,
                       std::string* error = nullptr) {
    // Looks up the object's actual type, not Component: a TurboGadget passed in here finds its own
    // "boost".
    const TypeInfo* type = TypeRegistry::Of(component);
    if (!type) return false;
    const FieldInfo* info = type->FindField(field);
    auto value = JsonValue::Parse(json);
    // A mistyped field name or broken test JSON is reported as a failure of its own. Returning
    // false alone would look like a properly refused value to the tests that expect a refusal.
    if (!info || !value) {
      ADD_FAILURE() << "no field " << field << " or bad test JSON " << json;
      return false;
    }
    // Carries the reason back out when the reader refuses the value.
    FieldContext context;
    const bool ok = info->read(static_cast<Object*>(&component), *value, context);
    if (error) *error = context.Error();
    return ok;
  }

  // Makes a new object on each call. The engine owns it, so callers keep just the reference.
  Gadget& NewGadget() { return *GameObject::Create("Gadget")->AddComponent<Gadget>(); }
};

// Every member of a fresh Gadget still at its default (a failed read must not touch any).
void ExpectDefaults(const Gadget& g) {
  // A plain Gadget outside the engine supplies the expected values, so the defaults are written
  // down in the class alone.
  const Gadget d;
  EXPECT_EQ(g.m_flag, d.m_flag);
  EXPECT_EQ(g.m_count, d.m_count);
  EXPECT_EQ(g.m_small, d.m_small);
  EXPECT_EQ(g.m_speed, d.m_speed);
  EXPECT_EQ(g.m_precise, d.m_precise);
  EXPECT_EQ(g.m_label, d.m_label);
  EXPECT_EQ(g.m_mode, d.m_mode);
  EXPECT_EQ(g.m_size, d.m_size);
  EXPECT_EQ(g.m_offset, d.m_offset);
  // Compares the rotations by the angle between them, not component by component.
  EXPECT_FLOAT_EQ(Quaternion::Angle(g.m_turn, d.m_turn), 0.0f);
  EXPECT_TRUE(g.m_tint.ExactlyEquals(d.m_tint));
  EXPECT_EQ(g.m_mask.value, d.m_mask.value);
  EXPECT_EQ(g.m_counts, d.m_counts);
  EXPECT_EQ(g.m_names, d.m_names);
  EXPECT_EQ(g.m_range.min, d.m_range.min);
  EXPECT_EQ(g.m_range.max, d.m_range.max);
  EXPECT_TRUE(g.m_ranges.empty());
  EXPECT_EQ(g.m_shell.Path(), d.m_shell.Path());
}

TEST_F(ReflectionTest, EveryFieldTypeReadsFromJson) {
  struct Case {
    const char* field;
    const char* json;
    std::function<bool(const Gadget&)> holds;
  };
  // Layers become one bit each in a mask, so the pair of names gives bits 5 and 10, which is 1024
  // + 32 = 1056. A bare number is taken as the mask itself: 6 sets bits 1 and 2.
  const Case cases[] = {
      {"flag", "true", [](const Gadget& g) { return g.m_flag; }},
      {"count", "-12", [](const Gadget& g) { return g.m_count == -12; }},
      {"small", "200", [](const Gadget& g) { return g.m_small == 200; }},
      {"speed", "2.25", [](const Gadget& g) { return g.m_speed == 2.25f; }},
      {"speed", "3", [](const Gadget& g) { return g.m_speed == 3.0f; }},
      {"precise", "0.1", [](const Gadget& g) { return g.m_precise == 0.1; }},
      {"label", "\"hello\"", [](const Gadget& g) { return g.m_label == "hello"; }},
      {"mode", "\"Burst\"", [](const Gadget& g) { return g.m_mode == e_Mode::Burst; }},
      {"mode", "2", [](const Gadget& g) { return g.m_mode == e_Mode::Auto; }},
      {"size", "[3, 4]", [](const Gadget& g) { return g.m_size == Vector2(3, 4); }},
      {"offset", "[1, 2, 3]", [](const Gadget& g) { return g.m_offset == Vector3(1, 2, 3); }},
      // An object sets the members it names and leaves the others.
      {"offset", "{\"y\": 4}", [](const Gadget& g) { return g.m_offset == Vector3(0, 4, 0); }},
      {"turn", "[0, 90, 0]",
       [](const Gadget& g) { return Quaternion::Angle(g.m_turn, Quaternion::Euler(0, 90, 0)) < 0.01f; }},
      {"tint", "\"#ff000080\"",
       [](const Gadget& g) {
         // The last two hex digits are alpha: 80 is 128 of 255, about 0.502. The comparison leaves
         // room for rounding.
         return g.m_tint.r == 1.0f && g.m_tint.g == 0.0f && std::abs(g.m_tint.a - 128 / 255.0f) < 1e-4f;
       }},
      {"tint", "[0, 0.5, 1]", [](const Gadget& g) { return g.m_tint.ExactlyEquals(Color(0, 0.5f, 1, 1)); }},
      {"mask", "[\"UI\", \"Enemy\"]", [](const Gadget& g) { return g.m_mask.value == ((1u << 5) | (1u << 10)); }},
      {"mask", "\"Water\"", [](const Gadget& g) { return g.m_mask.value == (1u << 4); }},
      {"mask", "6", [](const Gadget& g) { return g.m_mask.value == 6u; }},
      {"counts", "[1, 2, 3]",
       [](const Gadget& g) {
         return g.m_counts == std::vector<int>{1, 2, 3};
       }},
      {"counts", "[]", [](const Gadget& g) { return g.m_counts.empty(); }},
      {"names", "[\"a\", \"b\"]",
       [](const Gadget& g) {
         return g.m_names == std::vector<std::string>{"a", "b"};
       }},
      {"range", "{\"max\": 4}", [](const Gadget& g) { return g.m_range.min == 0.0f && g.m_range.max == 4.0f; }},
      {"ranges", "[{\"min\": 1}, {\"max\": 2}]",
       [](const Gadget& g) {
         // Items start from Range's defaults of 0 and 1, so {"min": 1} ends as 1 to 1 and {"max":
         // 2} as 0 to 2.
         return g.m_ranges.size() == 2 && g.m_ranges[0].min == 1.0f && g.m_ranges[0].max == 1.0f &&
                g.m_ranges[1].min == 0.0f && g.m_ranges[1].max == 2.0f;
       }},
      {"shell", "\"Templates/Some/Shell\"", [](const Gadget& g) { return g.m_shell.Path() == "Templates/Some/Shell"; }},
      {"notes", "null", [](const Gadget& g) { return !g.m_notes.HasPath(); }},
  };
  for (const Case& c : cases) {
    // A new gadget per case, so a value set by one case cannot make a later one pass.
    Gadget& gadget = NewGadget();
    std::string error;
    EXPECT_TRUE(SetField(gadget, c.field, c.json, &error)) << c.field << " = " << c.json << ": " << error;
    EXPECT_TRUE(c.holds(gadget)) << c.field << " = " << c.json;
  }
}

TEST_F(ReflectionTest, WrongValueFailsWithAReasonAndLeavesEveryFieldAlone) {
  // Types are not bent to fit: 1 is no bool, "3" no int and 2.5 no count. Vectors need their exact
  // length, and an object may name known members only. Some lists begin with a good item and fail
  // later, which shows whether a reader stores parts before it has checked the whole.
  const std::pair<const char*, const char*> cases[] = {
      {"flag", "1"},
      {"count", "2.5"},
      {"count", "\"3\""},
      {"small", "300"},
      {"small", "-1"},
      {"speed", "\"fast\""},
      {"label", "5"},
      {"mode", "\"Sideways\""},
      {"mode", "1.5"},
      {"size", "[1, 2, 3]"},
      {"offset", "[1, 2]"},
      {"offset", "{\"w\": 1}"},
      {"turn", "[0, 90]"},
      {"tint", "\"#12\""},
      {"tint", "[1, 0]"},
      {"mask", "\"NoSuchLayer\""},
      {"counts", "[1, \"two\", 3]"},
      {"counts", "3"},
      {"range", "{\"mid\": 1}"},
      {"ranges", "[{\"min\": 1}, {\"min\": \"x\"}]"},
      {"shell", "5"},
      {"onFire", "[{\"method\": 3}]"},
  };
  for (const auto& [field, json] : cases) {
    Gadget& gadget = NewGadget();
    std::string error;
    EXPECT_FALSE(SetField(gadget, field, json, &error)) << field << " = " << json;
    EXPECT_FALSE(error.empty()) << field << " = " << json;
    // After [1, "two", 3] the counts must still be {9}, not {1} or an empty list.
    ExpectDefaults(gadget);
  }
  // A list says which item was wrong.
  std::string error;
  // Items are numbered from zero, so "two" is reported as [1].
  SetField(NewGadget(), "counts", "[1, \"two\", 3]", &error);
  EXPECT_NE(error.find("[1]"), std::string::npos) << error;
  // An unknown enum name lists the names there are.
  SetField(NewGadget(), "mode", "\"Sideways\"", &error);
  EXPECT_NE(error.find("Burst"), std::string::npos) << error;
}

TEST_F(ReflectionTest, DerivedTypesFindBaseFieldsAndRegisteringTwiceChangesNothing) {
  auto* turbo = GameObject::Create("Turbo")->AddComponent<TurboGadget>();
  const TypeInfo* type = TypeRegistry::Of(*turbo);
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->name, "ReflTurboGadget");
  EXPECT_TRUE(type->IsA("ReflGadget"));
  EXPECT_TRUE(type->IsA("Component"));
  // A field of the base set through the derived type, then one of its own.
  EXPECT_TRUE(SetField(*turbo, "speed", "7"));
  EXPECT_TRUE(SetField(*turbo, "boost", "2"));
  EXPECT_EQ(turbo->m_speed, 7.0f);
  EXPECT_EQ(turbo->m_boost, 2.0f);

  const std::size_t fields = TypeRegistry::Find("ReflGadget")->fields.size();
  // If registering added to the existing entry, the gadget would now have twice its fields and the
  // listener eight methods, not four.
  RegisterTestTypes();
  EXPECT_EQ(TypeRegistry::Find("ReflGadget")->fields.size(), fields);
  EXPECT_EQ(TypeRegistry::Find("ReflListenerA")->methods.size(), 4u);
}

TEST_F(ReflectionTest, AddComponentByNameMakesTheTypeWithItsHooks) {
  GameObject* object = GameObject::Create("Ticking");
  Component* added = object->AddComponent("ReflTicker");
  // Covers both a null result and a component of the wrong type, as dynamic_cast gives null for
  // either.
  ASSERT_NE(dynamic_cast<Ticker*>(added), nullptr);
  // Two frames must bring two Updates, so the component made by name was entered for its per-frame
  // hook.
  Step(2);
  EXPECT_EQ(static_cast<Ticker*>(added)->updates, 2);

  test::LogCapture log(LogType::Error);
  EXPECT_EQ(object->AddComponent("NoSuchType"), nullptr);
  // Being registered is not enough: an object already has its Transform, and a GameObject is not a
  // component. Each of the three refusals logs one error.
  EXPECT_EQ(object->AddComponent("Transform"), nullptr);
  EXPECT_EQ(object->AddComponent("GameObject"), nullptr);
  EXPECT_EQ(log.Messages().size(), 3u);
  EXPECT_TRUE(log.Contains("NoSuchType"));
  EXPECT_EQ(object->Components().size(), 2u);  // Transform and the ticker
}

TEST_F(ReflectionTest, SendMessageReachesEveryComponentWithAMatchingHandler) {
  GameObject* object = GameObject::Create("Target");
  object->AddComponent<ListenerA>();
  object->AddComponent<ListenerB>();
  object->AddComponent<ListenerC>();

  object->SendMessage("Hit", 3);  // A and B take an int; C's float handler is not a receiver
  EXPECT_EQ(g_received.calls, (std::vector<std::string>{"A.Hit 3", "B.Hit 3"}));
  g_received.calls.clear();

  // The argument's type picks the receiver: a float reaches C alone, although A and B also have a
  // Hit.
  object->SendMessage("Hit", 2.5f);
  // Wrapped so that the argument is a std::string like the handler's parameter; a bare literal
  // would arrive as a const char*.
  object->SendMessage("Say", std::string("hi"));
  object->SendMessage("Arm", true);
  object->SendMessage("Ping");
  EXPECT_EQ(g_received.calls, (std::vector<std::string>{"C.Hit 2.500000", "A.Say hi", "B.Arm on", "A.Ping"}));
}

TEST_F(ReflectionTest, SendMessageWithNoReceiverDoesNothingQuietly) {
  GameObject* object = GameObject::Create("Target");
  object->AddComponent<ListenerB>();
  test::LogCapture log(LogType::Warning);
  object->SendMessage("NobodyListens");
  object->SendMessage("Ping");    // a method of another type
  object->SendMessage("Arm", 1);  // B's Arm takes a bool
  EXPECT_TRUE(g_received.calls.empty());
  // Having no receiver is normal for a message, so not even a warning is logged. EventBinding
  // differs here and does warn.
  EXPECT_TRUE(log.Messages().empty());
}

TEST_F(ReflectionTest, EventBindingCallsTheRegisteredMethodWithItsArgument) {
  GameObject* target = GameObject::Create("Target");
  target->AddComponent<ListenerA>();
  target->AddComponent<ListenerB>();
  GameObject* panel = GameObject::Create("Panel");

  EventBinding binding;
  binding.AddCall(*target, "Hit", 4);                // the first component with a Hit: A
  binding.AddCall(*target, "ReflListenerB.Hit", 5);  // the type named
  binding.AddCall(*target, "Aim", 2);                // an int argument serves a float method
  binding.AddCall(*target, "Say", std::string("go"));
  binding.AddCall(*panel, "SetActive", false);  // the object's own method
  int listened = 0;
  binding.AddListener([&] { ++listened; });
  // Runs the stored calls in the order they were added. A bare method name stops at the first
  // component that has it, so B never hears the 4 and gets just the 5 addressed to its type.
  binding.Invoke();

  EXPECT_EQ(g_received.calls, (std::vector<std::string>{"A.Hit 4", "B.Hit 5", "A.Aim 2.000000", "A.Say go"}));
  EXPECT_FALSE(panel->ActiveSelf());
  EXPECT_EQ(listened, 1);
}

TEST_F(ReflectionTest, EventBindingSkipsAGoneTargetAndWarnsWhenNothingAnswers) {
  GameObject* gone = GameObject::Create("Gone");
  gone->AddComponent<ListenerA>();
  GameObject* plain = GameObject::Create("Plain");
  EventBinding binding;
  binding.AddCall(*gone, "Ping");
  binding.AddCall(*plain, "Ping");
  binding.AddCall(*plain, "SetActive", 3);  // SetActive takes a bool
  // Destroyed after the binding was set up, and the Step carries out the deferred destruction, so
  // Invoke meets a target that no longer exists.
  Object::Destroy(gone);
  Step();

  // Opened after the setup, so that it holds just what Invoke logs.
  test::LogCapture log(LogType::Warning);
  binding.Invoke();
  EXPECT_TRUE(g_received.calls.empty());
  // Three calls but two warnings: the one to the destroyed object is skipped silently, while the
  // missing Ping and the SetActive with an int each log one.
  ASSERT_EQ(log.Messages().size(), 2u);
  EXPECT_TRUE(log.Contains("Plain"));
  // The 3 was not converted to a bool. An int may serve a float parameter, but not this one.
  EXPECT_TRUE(plain->ActiveSelf());
}

}  // namespace
