// Mesh: vertices and triangles built at run time (terrain, merged trees, smoke ribbons, cloud
// cards) or loaded from a small JSON file, drawn through a MeshFilter and MeshRenderer.
// Attributes: positions, normals, 8-bit colours, texture coordinates in channel 0 (2-D) and in
// channel 2 (3-D, e.g. a tree's root position); one index list of 32-bit indices per sub-mesh.
//
// Refilling every frame is cheap: Clear() keeps the arrays' capacity, the setters copy into
// it, and the backend re-uploads into buffers it keeps. A mesh rebuilt every frame can also
// leave the filling to its first reader (FillWhenRead), so frames nobody draws cost nothing.
// Front faces wind clockwise.
//
// Contents: attributes · triangles and sub-meshes · filled when read · recalculating · combining ·
// bookkeeping.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/GpuLink.h"

namespace engine {

class Mesh;

// One source of Mesh::CombineMeshes: a mesh (one sub-mesh of it) placed by a matrix.
struct CombineInstance {
  const Mesh* mesh = nullptr;
  int subMeshIndex = 0;
  Matrix4x4 transform = Matrix4x4::Identity();  // usually the source object's LocalToWorldMatrix
};

class Mesh {
 public:
  Mesh() = default;
  explicit Mesh(std::string name) : m_name(std::move(name)) {}

  const std::string& Name() const { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }

  // --- Attributes ----------------------------------------------------------------------------
  // Setting the positions also recalculates the bounds. Other attributes must match the
  // vertex count (or be empty: none); a mismatch is logged and ignored.
  void SetVertices(std::span<const Vector3> vertices);
  const std::vector<Vector3>& Vertices() const {
    FillPending();
    return m_vertices;
  }
  // Also right once the CPU copy is gone (DropCpuCopyOnUpload).
  int VertexCount() const {
    if (const FillExtent* extent = PendingExtent()) return static_cast<int>(extent->vertexCount);
    FillPending();
    return static_cast<int>(m_cpuCopyDropped ? m_droppedVertexCount : m_vertices.size());
  }

  void SetNormals(std::span<const Vector3> normals);
  const std::vector<Vector3>& Normals() const {
    FillPending();
    return m_normals;
  }

  void SetColors32(std::span<const Color32> colors);
  void SetColors(std::span<const Color> colors);  // stored as 8-bit
  const std::vector<Color32>& Colors32() const {
    FillPending();
    return m_colors;
  }

  // Channel 0 takes 2-D coordinates, channel 2 3-D ones; other channels are not kept (logged).
  void SetUVs(int channel, std::span<const Vector2> uvs);
  void SetUVs(int channel, std::span<const Vector3> uvs);
  const std::vector<Vector2>& Uv0() const {
    FillPending();
    return m_uv0;
  }
  const std::vector<Vector3>& Uv2() const {
    FillPending();
    return m_uv2;
  }

  // Takes the vectors' storage instead of copying it: a big mesh built once (merged forests)
  // then never holds two copies at its peak. The same checks as the setters (attributes that
  // do not match the vertex count, and bad indices, are logged and left out); the indices
  // become the only sub-mesh. The vectors are left empty.
  void TakeArrays(std::vector<Vector3>&& vertices, std::vector<Vector3>&& normals, std::vector<Color32>&& colors,
                  std::vector<Vector2>&& uv0, std::vector<Vector3>&& uv2, std::vector<std::uint32_t>&& indices);

  // --- Triangles and sub-meshes -----------------------------------------------------------------
  int SubMeshCount() const {
    if (PendingExtent()) return 1;
    FillPending();
    return static_cast<int>(m_subMeshes.size());
  }
  // Grows with empty sub-meshes or drops the last ones.
  void SetSubMeshCount(int count);
  // Three indices per triangle into the vertices set before. An index out of range, or a
  // count that is not a multiple of three, is logged and the sub-mesh is left as it was.
  // Setting sub-mesh n grows the sub-mesh count to n + 1.
  void SetTriangles(std::span<const std::uint32_t> indices, int subMesh = 0);
  void SetTriangles(std::span<const int> indices, int subMesh = 0);
  // The indices of one sub-mesh (empty for a sub-mesh that does not exist).
  const std::vector<std::uint32_t>& Triangles(int subMesh = 0) const;
  // How many indices one sub-mesh has, and all of them; right once the CPU copy is gone too.
  std::size_t IndexCount(int subMesh) const;
  std::size_t IndexCount() const;

  // Empties every attribute and index list, keeping their capacity for the next fill.
  // Sub-meshes stay (emptied) when `keepVertexLayout`; otherwise the mesh is left with one.
  // A pending fill is dropped unrun.
  void Clear(bool keepVertexLayout = true);

  // --- Filled when read --------------------------------------------------------------------------
  // For a mesh its owner rebuilds every frame (smoke trails): `fill` runs once, at the first
  // read of anything in the mesh (attributes, indices, counts, bounds, version: a draw, a test)
  // or before any other change to it, so every reader sees what running it now would give.
  // Clear drops it unrun: a frame that nothing draws (headless) costs nothing. The fill sets
  // attributes and indices of sub-mesh 0 through the setters, and must itself check that what
  // it captured still exists. A second FillWhenRead runs the first before it takes its place.
  void FillWhenRead(std::function<void(Mesh&)> fill);
  // What a pending fill will give, worked out without making its arrays.
  struct FillExtent {
    Bounds bounds;
    std::size_t vertexCount = 0;
    std::size_t indexCount = 0;  // of sub-mesh 0, the only one a fill makes
  };
  // The same, for a big mesh that drops its arrays once uploaded (forests): `extent` (asked at
  // most once) says what the fill will give, so the bounds and counts, which are all a frame's
  // culling and gathering of draws read, need no fill. Each such mesh is then filled at its own
  // upload and freed before the next is made, instead of all of them in the frame that first
  // gathers them. `extent` must agree with the fill.
  void FillWhenRead(std::function<void(Mesh&)> fill, std::function<FillExtent()> extent);
  bool HasPendingFill() const { return static_cast<bool>(m_fill); }
  // Runs the pending fill now, if there is one.
  void FillPending() const {
    if (m_fill) RunFill();
  }

  // --- Recalculating -------------------------------------------------------------------------
  // Each vertex's normal: the normalised sum of the (area-weighted) face normals of the
  // triangles that use it. Vertices shared between faces give smooth shading; split them
  // for flat faces.
  void RecalculateNormals();
  void RecalculateBounds();
  const Bounds& GetBounds() const {  // local space
    if (const FillExtent* extent = PendingExtent()) return extent->bounds;
    FillPending();
    return m_bounds;
  }
  void SetBounds(const Bounds& bounds) {
    FillPending();
    m_bounds = bounds;
  }

  // --- Combining -----------------------------------------------------------------------------
  // Replaces this mesh's contents with the sources, each transformed by its matrix (when
  // `useMatrices`). Colours, normals and both texture-coordinate channels are kept when any
  // source has them (sources without get white, zero normals and zero coordinates); with
  // `mergeSubMeshes` everything becomes one sub-mesh, otherwise one sub-mesh per source.
  // Mirroring matrices (negative determinant) have their triangles turned so faces stay front.
  void CombineMeshes(std::span<const CombineInstance> sources, bool mergeSubMeshes = true, bool useMatrices = true);

  // --- Distance detail ------------------------------------------------------------------------
  // A coarser copy drawn in this mesh's place where the whole mesh would look fewer than
  // `pixels` across (MeshRenderer decides per view); it has the same sub-meshes, so the same
  // materials. Bounds, culling and readers keep using this mesh.
  void SetDistantStandIn(std::shared_ptr<const Mesh> standIn, float pixels) {
    m_standIn = std::move(standIn);
    m_standInPixels = pixels;
  }
  const Mesh* DistantStandIn() const { return m_standIn.get(); }
  float DistantStandInPixels() const { return m_standInPixels; }
  // A coarse copy by vertex clustering: corners move to the mean of their cell in a grid of
  // `cells` steps along the bounds' longest side, triangles that collapse are dropped and
  // repeated ones kept once. Faces stay flat: each has vertices of its own with its face normal
  // and the colour of its first source corner. Texture coordinates are not kept.
  std::shared_ptr<Mesh> ClusteredCopy(int cells) const;

  // --- Bookkeeping -----------------------------------------------------------------------------
  // A hint that the mesh changes often (the GL backend then keeps streaming buffers).
  void MarkDynamic() { m_dynamic = true; }
  bool IsDynamic() const { return m_dynamic; }
  // Bumped by every change; the backend re-uploads when it differs from what it has.
  std::uint64_t Version() const {
    FillPending();
    return m_version;
  }
  GpuLink& Gpu() const {
    FillPending();
    return m_gpu;
  }

  // For a big static mesh that nothing reads back (merged forests): once a GPU backend has
  // uploaded it, the attribute and index arrays are freed; counts, sub-meshes and bounds stay,
  // and the mesh still draws. Reading it then gives empty arrays (and CombineMeshes nothing);
  // refilling it (Clear, then the setters) brings the CPU copy back until the next upload.
  // Headless runs never upload, so they keep everything. Dynamic meshes ignore this.
  void DropCpuCopyOnUpload() { m_dropOnUpload = true; }
  bool HasCpuCopy() const {
    FillPending();
    return !m_cpuCopyDropped;
  }
  // Backend hook, after an upload: frees the arrays if DropCpuCopyOnUpload asked for it.
  void UploadedToGpu();
  // Frees the arrays now, as an upload of a mesh that asked for it does (counts, sub-meshes
  // and bounds stay): for a mesh whose drawn copy is on the GPU (MeshRenderer::SetDrawnMesh).
  void FreeCpuCopy();

 private:
  void RunFill() const;
  const FillExtent* PendingExtent() const;
  bool CheckAttributeCount(std::size_t count, const char* what) const;
  bool CheckIndices(std::span<const std::uint32_t> indices) const;
  void Touch() {
    ++m_version;
    m_cpuCopyDropped = false;  // whatever changed now lives in the arrays again
  }

  std::string m_name;
  std::vector<Vector3> m_vertices;
  std::vector<Vector3> m_normals;
  std::vector<Color32> m_colors;
  std::vector<Vector2> m_uv0;
  std::vector<Vector3> m_uv2;
  std::vector<std::vector<std::uint32_t>> m_subMeshes = std::vector<std::vector<std::uint32_t>>(1);
  Bounds m_bounds;
  bool m_dynamic = false;
  bool m_dropOnUpload = false;
  bool m_cpuCopyDropped = false;
  std::size_t m_droppedVertexCount = 0;
  std::vector<std::size_t> m_droppedIndexCounts;  // per sub-mesh
  std::uint64_t m_version = 1;
  std::shared_ptr<const Mesh> m_standIn;
  float m_standInPixels = 0.0f;
  mutable GpuLink m_gpu;
  mutable std::function<void(Mesh&)> m_fill;  // see FillWhenRead
  mutable std::function<FillExtent()> m_extentOf;
  mutable std::optional<FillExtent> m_extent;  // m_extentOf's answer, once asked
};

}  // namespace engine
