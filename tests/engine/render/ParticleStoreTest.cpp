#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/render/ParticleStore.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

namespace {

// A particle that says whose it is and which one: block `owner`, place `index`.
Particle Marked(int owner, int index) {
  Particle p;
  p.position = Vector3(static_cast<float>(owner), static_cast<float>(index), 0.0f);
  p.age = static_cast<float>(owner * 1000 + index);
  return p;
}

TEST(ParticleStoreTest, BlockSizesGrowByAThirdOrAHalfAndHoldWhatIsAsked) {
  const std::uint32_t expected[][2] = {{0, 1},  {1, 1},  {3, 3},     {4, 4},      {5, 6},
                                       {7, 8},  {9, 12}, {13, 16},   {17, 24},    {100, 128},
                                       {1000, 1024}, {1025, 1536}, {100000, 131072}};
  for (const auto& [count, capacity] : expected) {
    EXPECT_EQ(particle_store::CapacityFor(count), capacity) << count;
  }
}

// Blocks of several systems side by side in the shared chunks: each one's particles stay its
// own, in order, while the others grow (and move), shrink, empty and come back.
TEST(ParticleStoreTest, EachBlockKeepsItsParticlesWhileTheOthersGrowShrinkAndEmpty) {
  const std::size_t takenBefore = particle_store::ParticlesTaken();
  constexpr int c_Blocks = 12;
  std::vector<std::unique_ptr<ParticleBlock>> blocks;
  std::vector<int> counts(c_Blocks, 0);
  for (int b = 0; b < c_Blocks; ++b) blocks.push_back(std::make_unique<ParticleBlock>());
  std::mt19937 random(5);
  auto check = [&](int step) {
    for (int b = 0; b < c_Blocks; ++b) {
      ASSERT_EQ(blocks[b]->size(), static_cast<std::size_t>(counts[b])) << "block " << b << " at step " << step;
      ASSERT_GE(blocks[b]->capacity(), blocks[b]->size());
      for (int i = 0; i < counts[b]; ++i) {
        ASSERT_EQ((*blocks[b])[i].age, static_cast<float>(b * 1000 + i)) << "block " << b << " at step " << step;
      }
    }
  };
  for (int step = 0; step < 3000; ++step) {
    const int b = static_cast<int>(random() % c_Blocks);
    switch (random() % 4) {
      case 0:
      case 1: {  // grows, sometimes by far more than one size (a burst reserved at once)
        const int more = 1 + static_cast<int>(random() % (random() % 8 == 0 ? 1500 : 12));
        if (random() % 2) blocks[b]->reserve(static_cast<std::size_t>(counts[b] + more));
        for (int i = 0; i < more; ++i) blocks[b]->push_back(Marked(b, counts[b] + i));
        counts[b] += more;
        break;
      }
      case 2:  // the oldest die: keep the first ones (the block closes up in place)
        counts[b] = counts[b] > 0 ? static_cast<int>(random() % static_cast<unsigned>(counts[b])) : 0;
        blocks[b]->truncate(static_cast<std::size_t>(counts[b]));
        break;
      default:
        if (random() % 3 == 0) {  // the system goes and a new one takes its place
          blocks[b] = std::make_unique<ParticleBlock>();
        } else {
          blocks[b]->clear();
        }
        counts[b] = 0;
        break;
    }
    check(step);
    if (::testing::Test::HasFatalFailure()) return;
  }
  blocks.clear();
  EXPECT_EQ(particle_store::ParticlesTaken(), takenBefore) << "every block went back";
}

class ParticleStoreSystemTest : public test::RenderTest {};

// Done systems hold no room (thousands of pooled effects wait with none), and a destroyed one
// gives back what it held.
TEST_F(ParticleStoreSystemTest, SystemsHoldRoomOnlyWhileTheyHaveParticles) {
  const std::size_t before = particle_store::ParticlesTaken();
  GameObject* object = GameObject::Create("Sparks");
  auto* ps = object->AddComponent<ParticleSystem>();
  ps->Stop(false, ParticleSystem::e_StopBehavior::StopEmittingAndClear);
  ps->Main().startLifetime = Vector2(0.1f, 0.1f);
  ps->Main().looping = false;
  ps->Main().duration = 0.1f;
  ps->Emission().rateOverTime = 0.0f;
  ps->Emission().bursts = {{0.0f, 10}};
  ps->Play();
  Step();
  ASSERT_EQ(ps->ParticleCount(), 10);
  EXPECT_EQ(particle_store::ParticlesTaken(), before + particle_store::CapacityFor(10))
      << "a burst's room is taken at once, not a size at a time";
  Step(10);
  EXPECT_EQ(ps->ParticleCount(), 0);
  EXPECT_EQ(particle_store::ParticlesTaken(), before) << "done, it holds nothing";

  ps->Emit(3);
  EXPECT_GT(particle_store::ParticlesTaken(), before);
  Object::DestroyImmediate(object);
  EXPECT_EQ(particle_store::ParticlesTaken(), before) << "destroyed, its room is back";
}

}  // namespace
