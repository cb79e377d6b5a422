// ParticleStore: the memory every particle system keeps its live particles in. Blocks come in a
// few sizes (1, 2, 3, 4, 6, 8, 12, 16, ... particles) cut from large shared chunks, and a block
// given back goes on its size's list to be the next one taken. A system holds a block only while
// it has particles, so thousands of pooled effects that are done hold none, and the blocks of
// the few hundred live ones are the ones used last: they sit in a few hundred kilobytes that stay
// in the caches, instead of each system's own heap block somewhere in the whole heap.
//
// Single-threaded, like the frame that steps the systems.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

struct Particle {
  Vector3 position;  // world or emitter space, by the system's simulation space
  Vector3 velocity;
  float age = 0.0f;
  float lifetime = 1.0f;
  float size = 1.0f;
  float rotation = 0.0f;
  float angularVelocity = 0.0f;
  Color color;
};

namespace particle_store {

// The capacity of the smallest block that holds `count` particles (at least 1).
std::uint32_t CapacityFor(std::uint32_t count);
// A block of CapacityFor(count) particles, uninitialised.
Particle* Take(std::uint32_t count);
// Gives back a block Take made for `count` (the same count or any with the same capacity).
void Give(Particle* block, std::uint32_t count);

// Particles' worth of blocks taken and not given back, and of memory held from the system.
std::size_t ParticlesTaken();
std::size_t ParticlesHeld();

}  // namespace particle_store

// A system's live particles: an array in a block of the store, grown a size at a time and given
// back when it empties. Order is kept; growing moves the particles to a bigger block.
class ParticleBlock {
 public:
  ParticleBlock() = default;
  ParticleBlock(const ParticleBlock&) = delete;
  ParticleBlock& operator=(const ParticleBlock&) = delete;
  ~ParticleBlock() { Release(); }

  std::size_t size() const { return m_size; }
  bool empty() const { return m_size == 0; }
  std::size_t capacity() const { return m_capacity; }
  Particle* data() { return m_data; }
  const Particle* data() const { return m_data; }
  Particle& operator[](std::size_t i) { return m_data[i]; }
  const Particle& operator[](std::size_t i) const { return m_data[i]; }
  Particle* begin() { return m_data; }
  Particle* end() { return m_data + m_size; }
  const Particle* begin() const { return m_data; }
  const Particle* end() const { return m_data + m_size; }

  // Room for `count` particles without moving them again.
  void reserve(std::size_t count);
  void push_back(const Particle& particle) {
    if (m_size == m_capacity) reserve(m_size + 1);
    m_data[m_size++] = particle;
  }
  // Keeps the first `count` particles; with none left the block goes back to the store.
  void truncate(std::size_t count);
  void clear() { truncate(0); }

 private:
  void Release();

  Particle* m_data = nullptr;
  std::uint32_t m_size = 0;
  std::uint32_t m_capacity = 0;
};

}  // namespace engine
