#include "engine/render/ParticleStore.h"

#include <algorithm>
#include <bit>
#include <memory>
#include <new>
#include <vector>

namespace engine {

namespace particle_store {

namespace {

// Blocks of up to this many particles are cut from chunks; bigger ones (a rain of thousands) are
// their own allocations, given back to the heap when they empty.
constexpr std::uint32_t c_ChunkedMost = 1024;
constexpr std::size_t c_ChunkParticles = 4096;  // 240 KB a chunk

// 1, 2, 3, 4, 6, 8, 12, 16, ...: two sizes per power of two, so a block wastes at most a third.
std::size_t ClassOf(std::uint32_t capacity) {
  if (capacity <= 1) return 0;
  const int k = std::bit_width(capacity) - 1;
  const bool power = (capacity & (capacity - 1)) == 0;
  return static_cast<std::size_t>(power ? 2 * k - 1 : 2 * k);
}

// The largest block size that is at most `count` (count >= 1).
std::uint32_t LargestAtMost(std::uint32_t count) {
  if (count <= 4) return count;
  const int k = std::bit_width(count) - 1;  // 2^k <= count < 2^(k+1)
  const std::uint32_t threeHalves = std::uint32_t{3} << (k - 1);
  return count >= threeHalves ? threeHalves : std::uint32_t{1} << k;
}

struct Store {
  std::vector<std::unique_ptr<Particle[]>> chunks;
  std::size_t chunkUsed = c_ChunkParticles;  // of the last chunk
  std::vector<std::vector<Particle*>> free;  // by ClassOf
  std::size_t taken = 0;
  std::size_t held = 0;
};

Store& Instance() {
  // Never destroyed: a system that outlives the statics at exit still gives its block back.
  static Store* const store = new Store;
  return *store;
}

}  // namespace

std::uint32_t CapacityFor(std::uint32_t count) {
  if (count <= 4) return std::max<std::uint32_t>(count, 1);
  const int k = std::bit_width(count - 1);  // 2^(k-1) < count <= 2^k
  const std::uint32_t threeQuarters = std::uint32_t{3} << (k - 2);
  return count <= threeQuarters ? threeQuarters : std::uint32_t{1} << k;
}

Particle* Take(std::uint32_t count) {
  Store& store = Instance();
  const std::uint32_t capacity = CapacityFor(count);
  store.taken += capacity;
  if (capacity > c_ChunkedMost) {
    store.held += capacity;
    return new Particle[capacity];
  }
  const std::size_t kind = ClassOf(capacity);
  if (kind < store.free.size() && !store.free[kind].empty()) {
    Particle* block = store.free[kind].back();
    store.free[kind].pop_back();
    return block;
  }
  if (store.chunkUsed + capacity > c_ChunkParticles) {
    // The rest of the last chunk goes to the lists of the sizes that fit, largest first, so no
    // room is lost.
    if (!store.chunks.empty()) {
      Particle* rest = store.chunks.back().get() + store.chunkUsed;
      std::size_t left = c_ChunkParticles - store.chunkUsed;
      while (left > 0) {
        const std::uint32_t piece = LargestAtMost(static_cast<std::uint32_t>(left));
        const std::size_t pieceKind = ClassOf(piece);
        if (store.free.size() <= pieceKind) store.free.resize(pieceKind + 1);
        store.free[pieceKind].push_back(rest);
        rest += piece;
        left -= piece;
      }
    }
    store.chunks.push_back(std::make_unique<Particle[]>(c_ChunkParticles));
    store.chunkUsed = 0;
    store.held += c_ChunkParticles;
  }
  Particle* block = store.chunks.back().get() + store.chunkUsed;
  store.chunkUsed += capacity;
  return block;
}

void Give(Particle* block, std::uint32_t count) {
  if (!block) return;
  Store& store = Instance();
  const std::uint32_t capacity = CapacityFor(count);
  store.taken -= capacity;
  if (capacity > c_ChunkedMost) {
    store.held -= capacity;
    delete[] block;
    return;
  }
  const std::size_t kind = ClassOf(capacity);
  if (store.free.size() <= kind) store.free.resize(kind + 1);
  store.free[kind].push_back(block);
}

std::size_t ParticlesTaken() { return Instance().taken; }
std::size_t ParticlesHeld() { return Instance().held; }

}  // namespace particle_store

void ParticleBlock::reserve(std::size_t count) {
  if (count <= m_capacity) return;
  const auto wanted = static_cast<std::uint32_t>(std::min<std::size_t>(count, std::uint32_t{1} << 31));
  Particle* bigger = particle_store::Take(wanted);
  std::copy(m_data, m_data + m_size, bigger);
  particle_store::Give(m_data, m_capacity);
  m_data = bigger;
  m_capacity = particle_store::CapacityFor(wanted);
}

void ParticleBlock::truncate(std::size_t count) {
  if (count >= m_size) return;
  m_size = static_cast<std::uint32_t>(count);
  if (m_size == 0) Release();
}

void ParticleBlock::Release() {
  particle_store::Give(m_data, m_capacity);
  m_data = nullptr;
  m_size = 0;
  m_capacity = 0;
}

}  // namespace engine
