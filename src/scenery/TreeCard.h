// TreeCard: the component of a tree template — the range of sizes a copy is scaled to and the
// ground heights it may stand at. Islands scatter copies of the templates and merge them into one
// mesh per batch; each copy's vertices carry the tree's root position (texture channel 2) and a
// tint of their own (vertex colours), which the world shaders and the merged mesh keep.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"

namespace engine {
class GameObject;
class Material;
class Transform;
}  // namespace engine

class TreeCard : public engine::Component {
 public:
  static constexpr float c_colorNoise = 0.4f;  // how far each vertex's tint goes from white

  engine::Vector2 sizeRange = engine::Vector2(20, 40);       // uniform scale of a copy
  engine::Vector2 altitudeRange = engine::Vector2(0, 1000);  // ground heights it may stand at, metres

  // A copy of this tree's object at the pose and uniform scale, with its own mesh carrying the
  // root position and the colour noise. Returns the copy's transform (nullptr without a mesh).
  engine::Transform* Create(const engine::Vector3& position, const engine::Quaternion& rotation, float scale) const;
  // Gives every vertex of the object's own mesh the texture coordinate `position` in channel 2.
  static void AddPositionData(engine::GameObject& object, const engine::Vector3& position);

  // The mesh and material a copy draws with (those of this object).
  const engine::Mesh* SourceMesh() const;
  std::shared_ptr<engine::Material> SourceMaterial() const;

  static void RegisterType();
};

// Merges tree copies straight into one mesh's arrays, with the same vertices, colours and
// channel-2 positions that copying the object, tinting it and combining would give — islands
// place thousands of trees while a world loads, too many for one scene object each.
// Trees are only noted as they come (source, placement, tints); Finish sizes the arrays
// exactly once every tree is known and moves them into the mesh. Sizing up front from the
// number of trees asked for reserved several times what the trees that fit on land need.
class TreeMeshBuilder {
 public:
  // Expected number of trees asked for (a hint for the bookkeeping, not the vertex arrays).
  void Reserve(std::size_t trees);
  // Draws the per-vertex tints (one AddColorNoise each, in vertex order) for the next tree; the
  // draws come first so that the shared generator is used in the order a copy would use it.
  // Only the tints of corners that stay vertices once merged are kept, so SetFacetsFromScreen
  // comes before the first tree.
  void DrawTints(const engine::Mesh& source);
  // Adds the source placed by `placement`, with `root` in channel 2 and the tints drawn last.
  // The source must outlive the builder's Finish.
  void Append(const engine::Mesh& source, const engine::Matrix4x4& placement, const engine::Vector3& root);
  std::size_t TreeCount() const { return m_forest.trees.size(); }
  // Whether the trees' material takes its facets from the screen (_FlatShading): then a
  // source's corners that share a place and a palette cell become one vertex, with a normal
  // that only says which side is out. Otherwise only corners that agree in normal too.
  void SetFacetsFromScreen(bool on) { m_facetsFromScreen = on; }
  // Fills `mesh` (one sub-mesh, 32-bit indices) and empties the builder. The arrays are made
  // when the mesh is first read (a draw, its bounds, a test): nothing reads a forest headless.
  // What they are made from is the builder's own, so the sources may go before that.
  void Finish(engine::Mesh& mesh);

 private:
  // A source mesh with its corners merged: which source vertex each merged one came from
  // first (for its tint), its place, texture coordinate and normal, and the triangles over the
  // merged vertices.
  struct Merged {
    std::vector<std::uint32_t> first;
    std::vector<engine::Vector3> positions;
    std::vector<engine::Vector2> uv0;
    std::vector<engine::Vector3> normals;
    std::vector<std::uint32_t> indices;
  };
  std::size_t MergedSource(const engine::Mesh& source);  // its index in m_forest.merged

  // A tree's tints as drawn: the shared generator as it stood before the corners' draws (three
  // each: hue, saturation, value) and the source whose kept corners wear them. The numbers are
  // made, and turned into colours, only when the mesh is.
  struct Drawn {
    std::size_t source;  // in Forest::merged
    engine::Random::Generator from;
  };
  struct Tree {
    std::size_t merged;  // in Forest::merged
    engine::Matrix4x4 placement;
    engine::Vector3 root;
    std::optional<Drawn> tints;  // none: white
  };
  // Everything the forest's arrays are made from.
  struct Forest {
    std::vector<Tree> trees;
    std::vector<std::pair<const engine::Mesh*, Merged>> merged;  // a handful of sources (the pointer only names them)
    void Build(engine::Mesh& mesh) const;
    engine::Mesh::FillExtent Extent() const;  // what Build gives, without its arrays
  };
  Forest m_forest;
  std::optional<Drawn> m_lastTints;  // the last DrawTints, for the next Append
  bool m_facetsFromScreen = false;
};
