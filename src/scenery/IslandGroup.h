// IslandGroup: builds a cluster of islands when its world is created — scattered around a centre
// with a Gaussian spread, kept from overlapping by a box test on the islands' "IslandBox" boxes,
// then lowered with the whole group to the world's island height (world y -500 unless the world
// says otherwise: an island's own sea level ends up there).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

class Island;

class IslandGroup : public engine::Component {
 public:
  // Stored only: every group is built as a cluster.
  enum class e_type { cluster = 0, chain = 1, ring = 2, count = 3 };

  static constexpr float c_GroupHeight = -500.0f;  // world y of a built group, unless set
  static constexpr int c_Passes = 99;              // placement passes per island
  static constexpr int c_CandidatesPerPass = 100;
  static constexpr float c_SizeGrowth = 100.0f;  // metres the cluster grows after a failed pass

  engine::Vector2 islandCountRange = engine::Vector2(3, 20);  // counts of groups made by the editor tool
  int m_seed = 12345;                                         // names the group only
  e_type m_type = e_type::cluster;
  int m_islandCount = 0;                       // islands to build
  float m_density = 0.0f;                      // 0 spreads the islands widest, 1 packs them closest
  std::vector<engine::Ref<Island>> m_islands;  // the islands placed
  float m_size = 0.0f;                         // cluster size, metres; grows while islands fail to find room
  // World y the built group is lowered to: the islands' own sea level. Their land rises at most
  // about 250 m above it, so a world whose sea lies higher sets it just below its sea surface.
  float m_islandHeight = c_GroupHeight;

  void Start() override;

  // Destroys the existing children, builds the cluster, lowers the group and logs the result.
  void Build();
  // The editor tool: a new group of a random (or the given) type, count and density, built and
  // added to the islands' data.
  static IslandGroup* Create();
  static IslandGroup* Create(e_type type);
  // Whether a box of `size` at `center` turned by `rotation` overlaps an island box.
  static bool SpaceIsOccupied(const engine::Vector3& center, const engine::Vector3& size,
                              const engine::Quaternion& rotation);

  // The boxes on "IslandBox" only answer the placement's overlap tests (which name their layer):
  // nothing collides with them. A world keeps such a box around the gun position, so otherwise
  // every round would strike it as it leaves the muzzle. Call once physics is installed.
  static void KeepIslandBoxesOutOfCollisions();

  static void RegisterType();

 private:
  void BuildCluster();
  // A free place for the island, or the zero vector when none was found.
  engine::Vector3 GetRandomPosition(Island& island);
  // One pass of candidates at the cluster size `s`; the zero vector when all were occupied.
  engine::Vector3 TryPass(Island& island, float s);
};
