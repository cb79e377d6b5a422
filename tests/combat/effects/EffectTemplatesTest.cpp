// The shipped effects: the main scene's manager holds one template per effect type, in type
// order; every template loads without a complaint, spawns, and (but for the two that their
// callers hand back) returns itself to the pool; a second take starts it again. The guns' muzzle
// flash answers Emit. The pictures the effects draw with are written to "fx-look/textures/" in
// the test's temporary folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "FxTestSupport.h"
#include "combat/FxTextures.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture.h"

namespace {

using namespace engine;
using FxType = FXManager::FxType;

class EffectTemplatesTest : public fxtest::FxTest {
 protected:
  EffectTemplatesTest() : FxTest(fxtest::GameAssets()) {}

  FXManager* LoadManager() {
    auto tmpl = Resources::Load<Template>("Templates/Combat/FXManager");
    EXPECT_NE(tmpl, nullptr);
    if (!tmpl) return nullptr;
    GameObject* object = tmpl->Instantiate();
    Step();
    return object ? object->GetComponent<FXManager>() : nullptr;
  }

  // The effects that stay on what they are attached to until their caller lets go: an engine
  // takes its fire back and lets go of its smoke, a contrail lives as long as its plane.
  static bool ReturnedByTheirCaller(FxType type) {
    return type == FxType::EngineFire || type == FxType::EngineSmoke || type == FxType::Contrail;
  }
};

TEST_F(EffectTemplatesTest, TheManagerHoldsOneTemplatePerTypeInTypeOrder) {
  test::LogCapture log;
  FXManager* manager = LoadManager();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(FXManager::Instance(), manager);
  ASSERT_EQ(manager->m_effects.size(), 24u);
  for (int i = 0; i < FXManager::c_NumFxTypes; ++i) {
    const auto type = static_cast<FxType>(i);
    EXPECT_EQ(manager->m_effects[static_cast<std::size_t>(i)].Path(), "Templates/FX/" + FXManager::TypeName(type));
    EXPECT_NE(FXManager::GetFXPrefab(type), nullptr) << FXManager::TypeName(type);
  }
  EXPECT_TRUE(log.Messages().empty()) << log.Messages().front();
}

TEST_F(EffectTemplatesTest, EveryEffectSpawnsCleanlyAndTheShortOnesReturnThemselves) {
  LoadManager();
  GameObject::Create("Main Camera")->AddComponent<AudioListener>();  // the gun camera, at the origin
  GameObject* plane = GameObject::Create("Plane");
  plane->GetTransform().SetPosition(Vector3(200, 100, 2500));
  test::LogCapture log;
  std::vector<Transform*> effects;
  for (int i = 0; i < FXManager::c_NumFxTypes; ++i) {
    const auto type = static_cast<FxType>(i);
    const bool attached = ReturnedByTheirCaller(type);
    Transform* effect = attached ? FXManager::AddFXToGameObject(type, *plane)
                                                    : FXManager::AddFXAtPosition(type, Vector3(-300, 50, 2000));
    ASSERT_NE(effect, nullptr) << FXManager::TypeName(type);
    effects.push_back(effect);
  }
  Step(50 * 35);  // 35 s: past the longest smoke and a parachute's drift out of range (about 32 s)
  for (int i = 0; i < FXManager::c_NumFxTypes; ++i) {
    const auto type = static_cast<FxType>(i);
    EXPECT_EQ(IsOut(effects[static_cast<std::size_t>(i)]), ReturnedByTheirCaller(type)) << FXManager::TypeName(type);
  }
  EXPECT_TRUE(log.Messages().empty()) << log.Messages().front();

  // Taken again, an explosion is the same copy, playing from its start.
  Transform* again = FXManager::AddFXAtPosition(FxType::BigExplosion, Vector3(0, 0, 3000));
  EXPECT_EQ(again, effects[static_cast<std::size_t>(FxType::BigExplosion)]);
  Step();
  int particles = 0;
  std::vector<ParticleSystem*> systems;
  again->GetGameObject().GetComponentsInChildren<ParticleSystem>(systems);
  for (ParticleSystem* system : systems) particles += system->ParticleCount();
  EXPECT_GT(particles, 30);
}

TEST_F(EffectTemplatesTest, ABulletHitIsSteppedOnlyWhileItIsOutAndPlaysAgainOnItsNextTake) {
  LoadManager();
  const std::size_t idle = ParticleSystem::SteppedCount();
  // Steps until the copy is back in the pool; the particles alive after each frame.
  auto playOut = [this](Transform* hit) {
    std::vector<int> counts;
    std::vector<ParticleSystem*> systems;
    hit->GetGameObject().GetComponentsInChildren<ParticleSystem>(systems);
    EXPECT_EQ(systems.size(), 3u) << "flash, sparks and smoke";
    for (ParticleSystem* system : systems) EXPECT_TRUE(system->IsStepped());
    while (IsOut(hit) && counts.size() < 500) {
      Step();
      int alive = 0;
      for (ParticleSystem* system : systems) alive += system->ParticleCount();
      counts.push_back(alive);
    }
    for (ParticleSystem* system : systems) EXPECT_FALSE(system->IsStepped()) << "back in the pool";
    return counts;
  };
  Transform* first = FXManager::AddFXAtPosition(FxType::BulletHit, Vector3(0, 0, 1500));
  ASSERT_NE(first, nullptr);
  const std::vector<int> once = playOut(first);
  ASSERT_GE(once.size(), 2u);
  EXPECT_LT(once.size(), 60u) << "back within about a second (the longest smoke)";
  EXPECT_EQ(ParticleSystem::SteppedCount(), idle);

  Transform* second = FXManager::AddFXAtPosition(FxType::BulletHit, Vector3(300, 0, 1500));
  EXPECT_EQ(second, first) << "the same copy";
  const std::vector<int> twice = playOut(second);
  ASSERT_GE(twice.size(), 2u);
  // A flash and ten sparks at once, three puffs of smoke a moment later.
  for (const std::vector<int>* counts : {&once, &twice}) {
    EXPECT_EQ((*counts)[0], 11);
    EXPECT_EQ((*counts)[1], 14);
  }
  EXPECT_LT(twice.size(), 60u);
  EXPECT_EQ(ParticleSystem::SteppedCount(), idle);
}

TEST_F(EffectTemplatesTest, TheMuzzleFlashShowsOneShortStarPerEmit) {
  auto tmpl = Resources::Load<Template>("FX/MuzzleFlash");
  ASSERT_NE(tmpl, nullptr);
  test::LogCapture log;
  GameObject* muzzle = GameObject::Create("Muzzle1");
  GameObject* flash = tmpl->Instantiate(&muzzle->GetTransform());
  ASSERT_NE(flash, nullptr);
  auto* particles = flash->GetComponent<ParticleSystem>();
  ASSERT_NE(particles, nullptr);
  Step(5);
  EXPECT_EQ(particles->ParticleCount(), 0) << "nothing until the gun fires";
  particles->Emit(1);
  EXPECT_EQ(particles->ParticleCount(), 1);
  Step(4);  // 0.08 s
  EXPECT_EQ(particles->ParticleCount(), 0);
  EXPECT_TRUE(log.Messages().empty()) << log.Messages().front();
}

TEST_F(EffectTemplatesTest, EveryPictureRecipeMakesAVisiblePicture) {
  const std::string folder = ::testing::TempDir() + "/fx-look/textures/";
  std::filesystem::create_directories(folder);
  for (const std::string& name : FxTextures::Names()) {
    auto texture = Resources::Load<Texture>(std::string(FxTextures::c_Folder) + name);
    ASSERT_NE(texture, nullptr) << name;
    const std::vector<std::uint8_t>& rgba = texture->RawData();
    const int count = static_cast<int>(rgba.size() / 4);
    int seen = 0;
    for (int i = 0; i < count; ++i) seen += rgba[static_cast<std::size_t>(i) * 4 + 3] > 32 ? 1 : 0;
    EXPECT_GT(seen, count / 50) << name << " is all but empty";
    EXPECT_LT(seen, count) << name << " has no edge";
    // Kept to be looked at after changing a recipe.
    texture->WritePng(folder + name + ".png");
  }
  EXPECT_EQ(FxTextures::Generate("NoSuchPicture"), nullptr);
}

}  // namespace
