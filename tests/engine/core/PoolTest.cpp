// Spawn pools: reuse, spawn/despawn callbacks, delayed despawns against the game clock, and
// copies or pools that go away under the pool's feet.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PoolManager.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/SpawnPool.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace {

using namespace engine;

// Records what the pool tells the copy it sits on, and how the copy stood at that moment.
class PoolProbe final : public Component {
 public:
  void Awake() override { ++awakes; }
  void OnSpawned() override {
    ++spawns;
    // Noted inside the callback, because by the time Spawn returns a test could no longer tell
    // what the copy looked like when it was told.
    activeAtSpawn = GetGameObject().ActiveInHierarchy();
    positionAtSpawn = GetTransform().Position();
  }
  void OnDespawned() override {
    ++despawns;
    activeAtDespawn = GetGameObject().ActiveInHierarchy();
  }

  // Counts belong to one copy and carry on over reuse. A copy with awakes at 1 and spawns at 2 was
  // handed out again, while a new copy starts from zero.
  int awakes = 0;
  int spawns = 0;
  int despawns = 0;
  bool activeAtSpawn = false;
  bool activeAtDespawn = false;
  Vector3 positionAtSpawn;
};

EngineOptions TestOptions() {
  EngineOptions options;
  options.assetsDir = BRACKWING_TEST_ASSETS;
  return options;
}

class PoolTest : public ::testing::Test {
 protected:
  // The engine takes ownership of the clock. Frame lengths are then given by Step, so delays can
  // be counted in frames without waiting in real time.
  PoolTest() : m_engine(TestOptions(), std::make_unique<ManualClock>()) {}

  void SetUp() override {
    // The test templates carry PoolProbe components, so the type has to be known by name before
    // they are turned into copies.
    TypeRegistry::Register<PoolProbe>("PoolProbe").Base<Component>();
    m_pool = PoolManager::Current().Create("Pool_Projectiles");
    // Shell: a root with a probe and a child "Tracer" with its own probe.
    m_shell = Resources::Load<Template>("Templates/PoolTest/Shell");
    // Flash: a root with a probe, saved at local position (1, 2, 3).
    m_flash = Resources::Load<Template>("Templates/PoolTest/Flash");
    // A fatal failure in SetUp keeps the test body from running, so the tests can use the pool and
    // templates without checking them again.
    ASSERT_NE(m_pool, nullptr);
    ASSERT_TRUE(m_shell && m_flash);
  }

  // Frames last 0.02 s, so 5 frames make 0.1 s at normal time scale.
  void Step(int frames = 1) { m_engine.StepFrames(frames, 0.02); }

  // Expects a probe on the copy's root and dereferences it unchecked; shells and flashes both have
  // one.
  static PoolProbe& Probe(GameObject* copy) { return *copy->GetComponent<PoolProbe>(); }
  // Looks the child up by name, so it is meant for shells, whose "Tracer" has a probe of its own.
  static PoolProbe& ChildProbe(GameObject* copy) {
    return *copy->GetTransform().Find("Tracer")->GetGameObject().GetComponent<PoolProbe>();
  }
  GameObject* SpawnShell(const Vector3& at = Vector3::Zero()) {
    return m_pool->Spawn(m_shell, at, Quaternion::Identity());
  }

  // Declared first, so it is built before the other members and destroyed after them: the template
  // handles are released while the engine still exists.
  Engine m_engine;
  // Not owned by the fixture. One test destroys this pool through the manager, after which the
  // pointer must not be used.
  SpawnPool* m_pool = nullptr;
  std::shared_ptr<Template> m_shell;
  std::shared_ptr<Template> m_flash;
};

TEST_F(PoolTest, DespawnedCopyIsReusedAndToldWhereItStands) {
  GameObject* shell = SpawnShell(Vector3(1, 0, 0));
  ASSERT_NE(shell, nullptr);
  EXPECT_EQ(Probe(shell).awakes, 1);
  EXPECT_EQ(Probe(shell).spawns, 1);
  // The callbacks reach components on children as well as those on the root.
  EXPECT_EQ(ChildProbe(shell).spawns, 1);
  EXPECT_TRUE(Probe(shell).activeAtSpawn);
  EXPECT_EQ(Probe(shell).positionAtSpawn, Vector3(1, 0, 0));
  EXPECT_EQ(shell->GetTransform().Parent(), &m_pool->GetTransform());
  EXPECT_TRUE(m_pool->IsSpawned(*shell));

  m_pool->Despawn(*shell);
  EXPECT_EQ(Probe(shell).despawns, 1);
  EXPECT_EQ(ChildProbe(shell).despawns, 1);
  EXPECT_TRUE(Probe(shell).activeAtDespawn) << "OnDespawned comes before the copy is deactivated";
  EXPECT_FALSE(shell->ActiveSelf());
  EXPECT_EQ(shell->GetTransform().Parent(), &m_pool->GetTransform());
  // An idle copy still belongs to the pool; it just no longer counts as spawned.
  EXPECT_TRUE(m_pool->Owns(*shell));
  EXPECT_FALSE(m_pool->IsSpawned(*shell));
  EXPECT_EQ(m_pool->SpawnedCount(), 0u);
  EXPECT_EQ(m_pool->DespawnedCount(), 1u);

  GameObject* again = SpawnShell(Vector3(5, 0, 0));
  // The same object comes back, and the unchanged awakes count below shows it was not built anew.
  EXPECT_EQ(again, shell);
  EXPECT_EQ(Probe(shell).awakes, 1);
  EXPECT_EQ(Probe(shell).spawns, 2);
  EXPECT_EQ(ChildProbe(shell).spawns, 2);
  EXPECT_TRUE(Probe(shell).activeAtSpawn);
  EXPECT_EQ(Probe(shell).positionAtSpawn, Vector3(5, 0, 0)) << "OnSpawned sees the new position";

  // Nothing idle: a second shell is a new copy, and another template never takes a shell.
  GameObject* second = SpawnShell();
  GameObject* flash = m_pool->Spawn(m_flash, Vector3::Zero(), Quaternion::Identity());
  EXPECT_NE(second, shell);
  m_pool->Despawn(*second);
  // The idle shell must not be given out for a flash, so this makes a second flash. Out are then
  // the first shell and two flashes, which is 3, with one shell idle.
  EXPECT_NE(m_pool->Spawn(m_flash, Vector3::Zero(), Quaternion::Identity()), second);
  EXPECT_NE(flash, nullptr);
  EXPECT_EQ(m_pool->SpawnedCount(), 3u);
  EXPECT_EQ(m_pool->DespawnedCount(), 1u);
}

TEST_F(PoolTest, CopyUnderAParentKeepsTheTemplatePoseAndReturnsToThePool) {
  GameObject* turret = GameObject::Create("Turret");
  // A parent away from the origin separates local from world pose: the template's (1, 2, 3) under
  // (10, 0, 0) lands at (11, 2, 3).
  turret->GetTransform().SetPosition(Vector3(10, 0, 0));

  // First made at a world pose, so the copy itself never stood at the template's pose.
  GameObject* flash = m_pool->Spawn(m_flash, Vector3(0, 50, 0), Quaternion::Identity());
  ASSERT_NE(flash, nullptr);
  EXPECT_EQ(flash->GetTransform().Position(), Vector3(0, 50, 0));
  m_pool->Despawn(*flash);

  // The second round gets a copy that has already been mounted and returned, so the pose and
  // parent have to be set afresh on reuse too.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    GameObject* mounted = m_pool->Spawn(m_flash, &turret->GetTransform());
    ASSERT_NE(mounted, nullptr);
    EXPECT_EQ(mounted->GetTransform().Parent(), &turret->GetTransform());
    EXPECT_EQ(mounted->GetTransform().LocalPosition(), Vector3(1, 2, 3));
    // The probe already saw the final world position, so the copy is placed under its parent
    // before OnSpawned is called.
    EXPECT_EQ(Probe(mounted).positionAtSpawn, Vector3(11, 2, 3));
    m_pool->Despawn(*mounted);
    EXPECT_EQ(mounted->GetTransform().Parent(), &m_pool->GetTransform());
  }
}

// A second despawn of the same spawn is ignored whatever the mix of delays; an immediate one
// overrides a pending delay.
TEST_F(PoolTest, RepeatedDespawnIsNeverDoubled) {
  struct Case {
    const char* name;
    float first;
    float second;
    bool spawnedRightAfter;  // right after both calls
    bool spawnedAt60ms;      // 3 frames later: past the second delay, short of the first
  };
  // In the second case the copy is still out at 0.06 s although 0.05 s was asked for: a later,
  // shorter delay does not replace the pending one. In the third, a call without delay does win
  // over it.
  const Case cases[] = {
      {"now, then now", 0.0f, 0.0f, false, false},
      {"after 0.1 s, then after 0.05 s", 0.1f, 0.05f, true, true},
      {"after 0.1 s, then now", 0.1f, 0.0f, false, false},
      {"now, then after 0.05 s", 0.0f, 0.05f, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* shell = SpawnShell();
    m_pool->Despawn(*shell, c.first);
    m_pool->Despawn(*shell, c.second);
    EXPECT_EQ(m_pool->IsSpawned(*shell), c.spawnedRightAfter);
    Step(3);
    EXPECT_EQ(m_pool->IsSpawned(*shell), c.spawnedAt60ms);
    // Eight frames in all, 0.16 s, so both delays have run out in each case.
    Step(5);
    EXPECT_FALSE(m_pool->IsSpawned(*shell));
    EXPECT_EQ(Probe(shell).despawns, 1);
    EXPECT_EQ(m_pool->SpawnedCount(), 0u);
    EXPECT_EQ(m_pool->DespawnedCount(), 1u);
    // Returned once, so it can be handed out once.
    GameObject* first = SpawnShell();
    // Had the copy been put back twice, this spawn would return the same object as the one before.
    GameObject* second = SpawnShell();
    EXPECT_EQ(first, shell);
    EXPECT_NE(second, shell);
    m_pool->DespawnAll();
    // Destroys the idle copies so that the next case starts with a new shell whose despawn count
    // is zero.
    m_pool->Purge();
  }
}

TEST_F(PoolTest, StaleDespawnTimerLeavesARespawnedCopyAlone) {
  GameObject* shell = SpawnShell();
  m_pool->Despawn(*shell, 0.1f);
  m_pool->Despawn(*shell);  // overrides the timer
  // The same object is out again for a new spawn, while the 0.1 s asked for in its previous one
  // has yet to pass.
  ASSERT_EQ(SpawnShell(), shell);
  m_pool->Despawn(*shell, 0.3f);  // this spawn's own timer

  Step(10);  // 0.2 s: past the old 0.1 s, short of 0.3 s
  EXPECT_TRUE(m_pool->IsSpawned(*shell));
  // The one despawn counted so far is the immediate one above; the old timer has added nothing.
  EXPECT_EQ(Probe(shell).despawns, 1);
  // Sixteen frames in all make 0.32 s, past this spawn's own 0.3 s.
  Step(6);
  EXPECT_FALSE(m_pool->IsSpawned(*shell));
  EXPECT_EQ(Probe(shell).despawns, 2);
}

TEST_F(PoolTest, DelayedDespawnRunsOnGameTimeSoAPauseHoldsIt) {
  GameObject* shell = SpawnShell();
  m_pool->Despawn(*shell, 0.1f);
  Time::SetTimeScale(0.0f);
  // 20 frames would be 0.4 s at normal scale, four times the delay.
  Step(20);
  EXPECT_TRUE(m_pool->IsSpawned(*shell));

  Time::SetTimeScale(1.0f);
  // Counting starts again from zero scaled time: 0.08 s here, then 0.12 s after two more frames.
  Step(4);
  EXPECT_TRUE(m_pool->IsSpawned(*shell));
  Step(2);
  EXPECT_FALSE(m_pool->IsSpawned(*shell));
}

TEST_F(PoolTest, DespawnAllThenPurgeDestroysOnlyWhatIsInThePool) {
  GameObject* kept = SpawnShell();
  GameObject* a = SpawnShell();
  GameObject* b = SpawnShell();
  // The raw pointers cannot tell whether their objects still exist, so the checks after the purge
  // go through these.
  Ref<GameObject> refA(a), refB(b), refKept(kept);
  m_pool->Despawn(*a);
  m_pool->Despawn(*b, 0.1f);
  m_pool->Purge();  // b is still out (pending): only a goes
  EXPECT_EQ(m_pool->SpawnedCount(), 2u);
  EXPECT_EQ(m_pool->DespawnedCount(), 0u);

  m_pool->DespawnAll();  // despawns kept and b now, and b's timer must not fire later
  EXPECT_EQ(m_pool->SpawnedCount(), 0u);
  EXPECT_EQ(m_pool->DespawnedCount(), 2u);
  // 0.2 s passes b's old 0.1 s timer, and its despawn count must stay at 1.
  Step(10);
  EXPECT_EQ(Probe(b).despawns, 1);

  m_pool->Purge();
  EXPECT_EQ(m_pool->DespawnedCount(), 0u);
  // The pool's count drops at once, but the references are read after a full frame, when deferred
  // destruction is done.
  Step();
  EXPECT_FALSE(refA);
  EXPECT_FALSE(refB);
  EXPECT_FALSE(refKept);

  GameObject* fresh = SpawnShell();
  EXPECT_EQ(Probe(fresh).awakes, 1) << "after a purge the pool makes new copies";
  EXPECT_EQ(m_pool->SpawnedCount(), 1u);
}

TEST_F(PoolTest, CopyDestroyedElsewhereIsDroppedFromThePool) {
  GameObject* turret = GameObject::Create("Turret");
  // Four copies in four situations: out, out with a timer pending, idle, and mounted under another
  // object. Each is then destroyed without going through the pool.
  Ref<GameObject> spawned(SpawnShell());
  Ref<GameObject> pending(SpawnShell());
  Ref<GameObject> idle(SpawnShell());
  Ref<GameObject> underTurret(m_pool->Spawn(m_shell, &turret->GetTransform()));
  m_pool->Despawn(*pending, 0.1f);
  m_pool->Despawn(*idle);

  Object::Destroy(spawned.Get());
  Object::Destroy(pending.Get());
  Object::Destroy(idle.Get());
  // The mounted copy is not destroyed directly; it goes along with its parent.
  Object::Destroy(turret);
  Step(10);  // past the pending timer, whose copy is gone
  ASSERT_FALSE(spawned || pending || idle || underTurret);
  EXPECT_EQ(m_pool->SpawnedCount(), 0u);
  EXPECT_EQ(m_pool->DespawnedCount(), 0u);

  GameObject* fresh = SpawnShell();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(Probe(fresh).awakes, 1);
  m_pool->Despawn(*fresh);
  EXPECT_EQ(m_pool->DespawnedCount(), 1u);
}

TEST_F(PoolTest, PoolManagerHandsOutOnePoolPerNameAndDestroysItWithItsCopies) {
  // Asking for a name that is taken gives back the existing pool, not a second one.
  EXPECT_EQ(PoolManager::Current().Create("Pool_Projectiles"), m_pool);
  EXPECT_EQ(PoolManager::Current().Get("Pool_Projectiles"), m_pool);
  EXPECT_EQ(&Engine::Current().Pools(), &PoolManager::Current());
  EXPECT_EQ(PoolManager::Current().Get("Pool_FX"), nullptr);
  SpawnPool* fx = PoolManager::Current().Create("Pool_FX");
  ASSERT_NE(fx, nullptr);
  EXPECT_NE(fx, m_pool);
  EXPECT_EQ(fx->GetGameObject().Name(), "Pool_FX");
  EXPECT_EQ(fx->PoolName(), "Pool_FX");

  GameObject* turret = GameObject::Create("Turret");
  Ref<GameObject> loose(SpawnShell());
  Ref<GameObject> mounted(m_pool->Spawn(m_shell, &turret->GetTransform()));
  Ref<SpawnPool> old(m_pool);
  EXPECT_TRUE(PoolManager::Current().Destroy("Pool_Projectiles"));
  EXPECT_FALSE(PoolManager::Current().Exists("Pool_Projectiles")) << "the name is free at once";
  // The pool object may live until the frame ends, but its name is already gone, so a second
  // request finds nothing and returns false.
  EXPECT_FALSE(PoolManager::Current().Destroy("Pool_Projectiles"));
  Step();
  EXPECT_FALSE(old);
  EXPECT_FALSE(loose);
  EXPECT_FALSE(mounted) << "copies spawned under other parents go with their pool";
  // The turret itself stays; it merely loses the copy that was mounted on it.
  EXPECT_EQ(turret->GetTransform().ChildCount(), 0);

  SpawnPool* remade = PoolManager::Current().Create("Pool_Projectiles");
  ASSERT_NE(remade, nullptr);
  EXPECT_NE(remade->Spawn(m_shell, Vector3::Zero(), Quaternion::Identity()), nullptr);

  // A pool whose object is destroyed some other way (its scene unloaded, say) leaves too.
  Object::Destroy(&fx->GetGameObject());
  Step();
  // The manager was not asked to destroy this pool, yet the name must be free again, or the Create
  // below could hand out a dead pool.
  EXPECT_FALSE(PoolManager::Current().Exists("Pool_FX"));
  EXPECT_NE(PoolManager::Current().Create("Pool_FX"), nullptr);
}

TEST_F(PoolTest, PoolInATemplateRegistersUnderItsPoolName) {
  auto holder = Resources::Load<Template>("Templates/PoolTest/PoolHolder");
  ASSERT_TRUE(holder);
  // Nobody calls Create here: making the copy is enough for the pool inside the template to become
  // known to the manager.
  GameObject* object = holder->Instantiate();
  ASSERT_NE(object, nullptr);
  SpawnPool* pool = PoolManager::Current().Get("TheOnePool");
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(&pool->GetGameObject(), object);
  EXPECT_NE(pool->Spawn(m_shell, Vector3::Zero(), Quaternion::Identity()), nullptr);
}

TEST_F(PoolTest, SpawnWithoutATemplateLogsAnErrorAndGivesNull) {
  std::vector<LogType> logged;
  const int listener = Log::AddListener([&](LogType type, std::string_view) { logged.push_back(type); });
  // Both forms of Spawn are tried without a template, by pose and by parent, and each must log
  // exactly one error.
  EXPECT_EQ(m_pool->Spawn(nullptr, Vector3::Zero(), Quaternion::Identity()), nullptr);
  EXPECT_EQ(m_pool->Spawn(nullptr, &m_pool->GetTransform()), nullptr);
  Log::RemoveListener(listener);
  EXPECT_EQ(logged, (std::vector<LogType>{LogType::Error, LogType::Error}));
  EXPECT_EQ(m_pool->SpawnedCount(), 0u);
}

}  // namespace
