// SmokeGenerator: segments laid by distance, the mesh's layout (two ribbon vertices a segment,
// four a card), the widening, the fade along the trail, the card gaps, settings of 0, a trail on
// the viewpoint's vertical line, the arrays kept from frame to frame, the settings looked for
// only once some exist, and the engine smoke as the game spawns it (fade, detach, return, and a
// fresh start from the pool).
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "FxTestSupport.h"
#include "combat/SmokeGenerator.h"
#include "engine/core/Random.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "foundation/GameSettings.h"

// Counts the allocations made while `s_countAllocations` is set, to hold the trail to its
// promise of reusing its arrays. Replacing the global allocator covers the whole binary; it only
// counts, and only while a test asks it to.
namespace {
std::atomic<bool> s_countAllocations{false};
std::atomic<long> s_allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  if (s_countAllocations.load(std::memory_order_relaxed)) ++s_allocations;
  if (void* memory = std::malloc(size ? size : 1)) return memory;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (s_countAllocations.load(std::memory_order_relaxed)) ++s_allocations;
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }

namespace {

using namespace engine;

class SmokeGeneratorTest : public fxtest::FxTest {
 protected:
  // A bare trail object at `start`; the viewpoint is the origin (no camera).
  SmokeGenerator* MakeTrail(const Vector3& start = Vector3(500, 100, 0)) {
    m_object = GameObject::Create("Trail");
    m_object->GetTransform().SetPosition(start);
    m_object->AddComponent<MeshFilter>();
    auto* trail = m_object->AddComponent<SmokeGenerator>();
    Step();
    return trail;
  }
  // Moves the object by `step` along z and runs a frame, `frames` times.
  void Fly(int frames, float step) {
    for (int i = 0; i < frames; ++i) {
      Transform& transform = m_object->GetTransform();
      transform.SetPosition(transform.Position() + Vector3(0, 0, step));
      Step();
    }
  }
  static const Mesh& MeshOf(SmokeGenerator* trail) { return *trail->GetMesh(); }
  // The ribbon width at segment k: the distance between its two vertices.
  static float WidthAt(SmokeGenerator* trail, int k) {
    const auto& v = MeshOf(trail).Vertices();
    return Vector3::Distance(v[static_cast<std::size_t>(2 * k)], v[static_cast<std::size_t>(2 * k + 1)]);
  }
  static int AlphaAt(SmokeGenerator* trail, int k) {
    return MeshOf(trail).Colors32()[static_cast<std::size_t>(2 * k)].a;
  }

  GameObject* m_object = nullptr;
};

TEST_F(SmokeGeneratorTest, SegmentsComeByDistanceAndTheMeshHasTwoVerticesASegmentAndFourACard) {
  SmokeGenerator* trail = MakeTrail();
  Step(50);
  EXPECT_EQ(trail->SegmentCount(), 0) << "a still object adds no smoke";
  Fly(1, 2.0f);
  EXPECT_EQ(trail->SegmentCount(), 0) << "2 units is not yet more than a fifth of the spacing";
  Fly(1, 0.5f);
  EXPECT_EQ(trail->SegmentCount(), 1);
  EXPECT_EQ(MeshOf(trail).VertexCount(), 0) << "one segment draws nothing";
  Fly(1, 10.0f);
  EXPECT_EQ(trail->SegmentCount(), 1) << "the second needs more than 10 units";
  Fly(1, 0.5f);
  ASSERT_EQ(trail->SegmentCount(), 2);
  EXPECT_EQ(MeshOf(trail).VertexCount(), 4);

  Fly(200, 11.0f);
  const int segments = trail->SegmentCount();
  const int cards = trail->CardCount();
  ASSERT_GT(cards, 10);
  EXPECT_EQ(MeshOf(trail).VertexCount(), 2 * segments + 4 * cards);
  EXPECT_EQ(MeshOf(trail).IndexCount(), static_cast<std::size_t>(6 * (segments + cards)));
  int counted = 0;
  for (int k = 0; k < segments; ++k) counted += trail->Segment(k).card ? 1 : 0;
  EXPECT_EQ(counted, cards);
}

TEST_F(SmokeGeneratorTest, ANewSegmentIsAThinSliverThatWidensToFullInThreeSeconds) {
  SmokeGenerator* trail = MakeTrail();
  Fly(3, 11.0f);
  ASSERT_EQ(trail->SegmentCount(), 3);
  EXPECT_NEAR(WidthAt(trail, 0), 2.25f, 1e-3f) << "15 x 0.15 at birth";
  EXPECT_NEAR(WidthAt(trail, 1), 2.25f, 1e-3f) << "its age counts from when it was left behind";
  EXPECT_NEAR(WidthAt(trail, 2), 2.25f + (15.0f - 2.25f) * 0.02f / 3.0f, 1e-3f);
  Step(150);  // 3 s standing
  EXPECT_NEAR(WidthAt(trail, 0), 2.25f, 1e-3f) << "the newest follows the object and stays at birth width";
  EXPECT_NEAR(WidthAt(trail, 1), 15.0f, 1e-3f);
}

TEST_F(SmokeGeneratorTest, TheOldestSegmentIsClearTheYoungHalfOpaqueAndTheRestFadesLinearly) {
  SmokeGenerator* trail = MakeTrail();
  Fly(4, 11.0f);
  ASSERT_EQ(trail->SegmentCount(), 4);
  EXPECT_EQ(AlphaAt(trail, 3), 0) << "the oldest";
  EXPECT_EQ(AlphaAt(trail, 1), 255);
  Step(750);  // 15 s: segment 1 is three quarters through its 20 s
  ASSERT_EQ(trail->SegmentCount(), 4);
  EXPECT_NEAR(AlphaAt(trail, 1), 127, 2) << "halfway through its fade";
  EXPECT_EQ(AlphaAt(trail, 3), 0);

  trail->Fade(1.0f);
  Step(25);
  EXPECT_NEAR(trail->FadedStartColor().a, 0.5f, 0.03f);
  Step(30);
  EXPECT_EQ(trail->FadedStartColor().a, 0.0f);
  for (const Color32& colour : MeshOf(trail).Colors32()) EXPECT_EQ(colour.a, 0);
}

TEST_F(SmokeGeneratorTest, EveryEighthToEleventhSegmentCarriesACard) {
  Random::InitState(4242);
  SmokeGenerator* trail = MakeTrail();
  trail->m_lifetime = 100.0f;
  Fly(400, 11.0f);
  int last = -1;
  int gaps = 0;
  for (int k = trail->SegmentCount() - 1; k >= 0; --k) {
    const auto& segment = trail->Segment(k);
    if (!segment.card) continue;
    if (last >= 0) {
      EXPECT_GE(segment.index - last, 8);
      EXPECT_LE(segment.index - last, 11);
      ++gaps;
    }
    last = segment.index;
    EXPECT_GE(segment.cardScale, 0.5f);
    EXPECT_LE(segment.cardScale, 1.1f);
  }
  EXPECT_GT(gaps, 30);
}

TEST_F(SmokeGeneratorTest, TheSmokeSwitchOffEmptiesTheMeshAndStopsTheTrail) {
  SmokeGenerator* trail = MakeTrail();
  Fly(10, 11.0f);
  ASSERT_GT(MeshOf(trail).VertexCount(), 0);
  GameSettings* settings = GameSettings::Instance();
  ASSERT_NE(settings, nullptr);
  settings->m_enableSmoke = false;
  const int segments = trail->SegmentCount();
  Fly(10, 11.0f);
  EXPECT_EQ(MeshOf(trail).VertexCount(), 0);
  EXPECT_EQ(trail->SegmentCount(), segments);
  settings->m_enableSmoke = true;
  Fly(2, 11.0f);
  EXPECT_GT(MeshOf(trail).VertexCount(), 0);
}

// Benches and menu-less scenes have no settings object: every trail's frame used to search all
// the loaded objects for one. Without one there is no search; one that turns up later (switching
// the smoke off) still counts from its first frame on.
TEST_F(SmokeGeneratorTest, TrailsLookForSettingsOnlyOnceSomeExist) {
  SmokeGenerator* trail = MakeTrail();
  ASSERT_EQ(GameSettings::Existing(), 0);
  for (int i = 0; i < 20; ++i) GameObject::Create("Scenery");
  const std::uint64_t searches = SmokeGenerator::SettingsSearchCount();
  Fly(30, 11.0f);
  EXPECT_EQ(SmokeGenerator::SettingsSearchCount(), searches) << "nothing to find, so nothing is searched";
  ASSERT_GT(MeshOf(trail).VertexCount(), 0) << "without settings the smoke is on";

  GameObject* holder = GameObject::Create("Settings");
  holder->SetActive(false);
  auto* settings = holder->AddComponent<GameSettings>();
  settings->m_enableSmoke = false;
  Fly(3, 11.0f);
  EXPECT_EQ(SmokeGenerator::SettingsSearchCount(), searches + 3) << "one exists but is not active: once a frame";
  EXPECT_GT(MeshOf(trail).VertexCount(), 0);

  holder->SetActive(true);
  Fly(1, 11.0f);
  EXPECT_EQ(MeshOf(trail).VertexCount(), 0) << "the settings' smoke switch, found the frame they appear";
  const std::uint64_t found = SmokeGenerator::SettingsSearchCount();
  Fly(10, 11.0f);
  EXPECT_EQ(SmokeGenerator::SettingsSearchCount(), found) << "found settings are kept";
  settings->m_enableSmoke = true;
  Fly(2, 11.0f);
  EXPECT_GT(MeshOf(trail).VertexCount(), 0);
}

// Settings of 0 (and a fade that starts at the very end) used to give 0 / 0 on the way to a
// width or an alpha.
TEST_F(SmokeGeneratorTest, SettingsOfZeroGiveNoBrokenVertices) {
  struct Case {
    const char* name;
    float timeToFullWidth, fadeOutStart, lifetime, fade;
  };
  const Case cases[] = {
      {"no widening time", 0, 0.5f, 20, -1}, {"fade from birth", 3, 0, 20, -1},     {"fade at the end", 3, 1, 20, -1},
      {"no lifetime", 3, 0.5f, 0, -1},       {"a fade of no time", 3, 0.5f, 20, 0},
  };
  for (const Case& c : cases) {
    SmokeGenerator* trail = MakeTrail();
    trail->m_timeToFullWidth = c.timeToFullWidth;
    trail->m_fadeOutStart = c.fadeOutStart;
    trail->m_lifetime = c.lifetime;
    if (c.fade >= 0) trail->Fade(c.fade);
    for (int frame = 0; frame < 40; ++frame) {
      Fly(1, 11.0f);
      for (const Vector3& v : MeshOf(trail).Vertices()) {
        ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) << c.name;
      }
      for (int k = 0; k < trail->SegmentCount(); ++k) {
        ASSERT_TRUE(std::isfinite(trail->Segment(k).leftDir.x)) << c.name;
      }
    }
    if (c.lifetime > 0) {
      EXPECT_GT(MeshOf(trail).VertexCount(), 0) << c.name;
    }
    Object::Destroy(m_object);
    Step();
  }
}

// The gun camera and an enemy rocket both sit on x 0: the sideways lean was a zero vector there
// and the ribbon had no width at all.
TEST_F(SmokeGeneratorTest, ATrailStraightBelowTheViewpointKeepsItsWidth) {
  SmokeGenerator* trail = MakeTrail(Vector3(0, -80, 100));
  Fly(3, 11.0f);
  ASSERT_EQ(trail->SegmentCount(), 3);
  EXPECT_NEAR(WidthAt(trail, 0), 2.25f, 1e-3f);
  Step(150);
  EXPECT_NEAR(WidthAt(trail, 1), 15.0f, 1e-3f);
  EXPECT_NEAR(std::abs(trail->Segment(1).leftDir.x), 1.0f, 1e-4f) << "laid flat, facing the viewpoint above";
}

// Rebuilding the mesh every frame from new arrays churned the allocator with every trail in the
// sky; a trail that is no longer than it has been reuses everything.
TEST_F(SmokeGeneratorTest, ASteadyTrailAllocatesNothingFromFrameToFrame) {
  SmokeGenerator* trail = MakeTrail();
  trail->m_lifetime = 2.0f;
  for (int i = 0; i < 500; ++i) {  // 10 s: as long as it gets, segments added and removed every frame
    Fly(1, 11.0f);
    (void)MeshOf(trail).VertexCount();  // drawn every frame, as in a window
  }
  const int segments = trail->SegmentCount();
  ASSERT_GT(segments, 50);
  s_allocations = 0;
  for (int i = 0; i < 200; ++i) {
    Transform& transform = m_object->GetTransform();
    transform.SetPosition(transform.Position() + Vector3(0, 0, 11.0f));
    s_countAllocations = true;
    trail->LateUpdate();
    ASSERT_GT(MeshOf(trail).VertexCount(), 0);  // a draw reads it: the mesh is made then
    s_countAllocations = false;
  }
  EXPECT_EQ(s_allocations.load(), 0);
  EXPECT_NEAR(trail->SegmentCount(), segments, 2);
}

// Headless frames draw nothing, so the trail leaves its mesh to be made when read. Read later,
// after the trail's fields and the object itself have changed, the mesh is still the one of
// that frame: byte for byte what a window drawing every frame gets.
TEST_F(SmokeGeneratorTest, AMeshReadAfterItsFrameIsTheOneThatFrameMade) {
  const auto flight = [&](bool readEveryFrame) {
    Random::InitState(77);
    SmokeGenerator* trail = MakeTrail();
    trail->m_AddPosterCardsEvery = Vector2(2, 4);  // cards on the trail too
    for (int i = 0; i < 120; ++i) {
      Fly(1, 11.0f);
      if (readEveryFrame) (void)MeshOf(trail).VertexCount();
    }
    return trail;
  };
  SmokeGenerator* drawn = flight(true);
  const Mesh& reference = MeshOf(drawn);
  const std::vector<Vector3> vertices = reference.Vertices();
  const std::vector<Color32> colors = reference.Colors32();
  const std::vector<Vector2> uvs = reference.Uv0();
  const std::vector<std::uint32_t> triangles = reference.Triangles(0);
  ASSERT_GT(drawn->CardCount(), 0);
  m_object->SetActive(false);

  SmokeGenerator* headless = flight(false);
  EXPECT_TRUE(headless->GetMesh()->HasPendingFill()) << "made although nothing read it";
  headless->m_width *= 3.0f;
  headless->m_lifetime = 1.0f;
  m_object->GetTransform().SetPosition(Vector3(-800, 0, 0));
  const Mesh& late = MeshOf(headless);
  EXPECT_EQ(late.Vertices(), vertices);
  EXPECT_EQ(late.Colors32(), colors);
  EXPECT_EQ(late.Uv0(), uvs);
  EXPECT_EQ(late.Triangles(0), triangles);
}

// The debug rays start on the segment and run along its own directions, half a ribbon long.
TEST_F(SmokeGeneratorTest, TheDebugRaysOfASegmentShowItsDirectionsAndOnlyInDebugRuns) {
  SmokeGenerator* trail = MakeTrail();
  Fly(5, 11.0f);
  ASSERT_GE(trail->SegmentCount(), 3);
  DebugDraw::Clear();
  trail->AddDebugGizmo(1);
  const auto& v = DebugDraw::Lines();
  ASSERT_EQ(v.size(), 8u);
  const SmokeGenerator::TrailSegment& s = trail->Segment(1);
  const Vector3 dirs[4] = {s.backDir, s.leftDir, s.upDir, s.posterDir};
  for (int i = 0; i < 4; ++i) {
    EXPECT_LT(Vector3::Distance(v[2 * i].position, s.point), 1e-4f);
    const Vector3 ray = v[2 * i + 1].position - v[2 * i].position;
    EXPECT_NEAR(ray.Magnitude(), trail->m_width * 0.5f, 1e-3f);
    EXPECT_NEAR(Vector3::Angle(ray, dirs[i]), 0.0f, 0.05f) << i;
  }
  DebugDraw::Clear();
  trail->AddDebugGizmo(-1);
  trail->AddDebugGizmo(trail->SegmentCount());
  DebugDraw::SetEnabled(false);
  trail->AddDebugGizmo(0);
  DebugDraw::SetEnabled(true);
  EXPECT_TRUE(DebugDraw::Lines().empty());
}

// --- The engine smoke, as the game spawns it --------------------------------------------------

class EngineSmokeTest : public fxtest::FxTest {
 protected:
  EngineSmokeTest() : FxTest(fxtest::GameAssets()) {}
  void SetUp() override {
    auto tmpl = Resources::Load<Template>("Templates/Combat/FXManager");
    ASSERT_NE(tmpl, nullptr);
    tmpl->Instantiate();
    Step();
    m_engine = GameObject::Create("Engine_L");
    m_engine->GetTransform().SetPosition(Vector3(300, 200, 3000));
  }
  void Fly(int frames, float step) {
    for (int i = 0; i < frames; ++i) {
      Transform& transform = m_engine->GetTransform();
      transform.SetPosition(transform.Position() + Vector3(0, 0, step));
      Step();
    }
  }
  GameObject* m_engine = nullptr;
};

TEST_F(EngineSmokeTest, TheSmokeTrailsItsEngineAndOnceLetGoFadesDriftsAndReturnsAfterFiveSeconds) {
  Transform* smoke = FXManager::AddFXToGameObject(FXManager::FxType::EngineSmoke, *m_engine);
  ASSERT_NE(smoke, nullptr);
  auto* trail = smoke->GetGameObject().GetComponent<SmokeGenerator>();
  ASSERT_NE(trail, nullptr);
  Fly(60, -12.0f);
  EXPECT_GT(trail->SegmentCount(), 40);
  EXPECT_GT(trail->GetMesh()->VertexCount(), 80);

  trail->Detach();
  EXPECT_NE(smoke->Parent(), &m_engine->GetTransform());
  const Vector3 released = smoke->Position();
  Step(125);  // 2.5 s
  EXPECT_GT(smoke->Position().z, released.z + 1000.0f) << "it drifts back with the scenery";
  EXPECT_NEAR(trail->FadedStartColor().a, trail->startColor.a * 0.5f, 0.03f);
  EXPECT_TRUE(IsOut(smoke));
  Step(130);
  EXPECT_FALSE(IsOut(smoke)) << "back in the pool after 5 s";

  // Taken again, it starts afresh: no segments or cards of its last life, and full colour.
  Transform* again = FXManager::AddFXToGameObject(FXManager::FxType::EngineSmoke, *m_engine);
  ASSERT_EQ(again, smoke);
  EXPECT_EQ(trail->SegmentCount(), 0);
  EXPECT_EQ(trail->CardCount(), 0);
  EXPECT_EQ(trail->FadedStartColor().a, trail->startColor.a);
}

}  // namespace
