/*
 * Keeps a mesh's vertex arrays and the index list of each sub-mesh consistent with one another,
 * and can put off filling them until something reads them. Setters first run a waiting fill
 * through FillPending, so that an edit lands on finished data, while Clear discards the fill
 * unrun. Vertices have to be set before other attributes and triangles, because both checks
 * measure against the current vertex count. Once uploaded, the CPU arrays may be freed, leaving
 * just the counts that IndexCount answers from. CombineMeshes and ClusteredCopy derive new
 * geometry from these arrays.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Log.h"

namespace engine {

namespace {

template <typename T, typename U>
void AssignInto(std::vector<T>& out, std::span<const U> in) {
  out.assign(in.begin(), in.end());  // keeps the capacity when it fits
}

// Empties the vector and gives its storage back (clear() and `= {}` keep the capacity).
template <typename T>
void Free(std::vector<T>& v) {
  std::vector<T>().swap(v);
}

}  // namespace

// Zero passes as well as an exact match, so an empty span is how a caller removes an optional
// attribute.
bool Mesh::CheckAttributeCount(std::size_t count, const char* what) const {
  if (count == 0 || count == m_vertices.size()) return true;
  Log::Errorf("Mesh '{}': {} {} for {} vertices; ignored", m_name, count, what, m_vertices.size());
  return false;
}

// Leaves the other attributes and the indices as they were. When the vertex count changes, set
// those again afterwards, as their checks use the new count.
void Mesh::SetVertices(std::span<const Vector3> vertices) {
  FillPending();
  AssignInto(m_vertices, vertices);
  RecalculateBounds();
  Touch();
}

void Mesh::SetNormals(std::span<const Vector3> normals) {
  FillPending();
  if (!CheckAttributeCount(normals.size(), "normals")) return;
  AssignInto(m_normals, normals);
  Touch();
}

void Mesh::SetColors32(std::span<const Color32> colors) {
  FillPending();
  if (!CheckAttributeCount(colors.size(), "colours")) return;
  AssignInto(m_colors, colors);
  Touch();
}

void Mesh::SetColors(std::span<const Color> colors) {
  FillPending();
  if (!CheckAttributeCount(colors.size(), "colours")) return;
  m_colors.resize(colors.size());
  for (std::size_t i = 0; i < colors.size(); ++i) m_colors[i] = Color32(colors[i]);
  Touch();
}

// Channel 0 is stored with two components and channel 2 with three, so two-component input to
// channel 2 gets z = 0. The overload below does the reverse and drops z for channel 0.
void Mesh::SetUVs(int channel, std::span<const Vector2> uvs) {
  FillPending();
  if (!CheckAttributeCount(uvs.size(), "texture coordinates")) return;
  if (channel == 0) {
    AssignInto(m_uv0, uvs);
  } else if (channel == 2) {
    m_uv2.resize(uvs.size());
    for (std::size_t i = 0; i < uvs.size(); ++i) m_uv2[i] = Vector3(uvs[i].x, uvs[i].y, 0.0f);
  } else {
    Log::Errorf("Mesh '{}': texture-coordinate channel {} is not kept (0 and 2 are)", m_name, channel);
    return;
  }
  Touch();
}

void Mesh::SetUVs(int channel, std::span<const Vector3> uvs) {
  FillPending();
  if (!CheckAttributeCount(uvs.size(), "texture coordinates")) return;
  if (channel == 2) {
    AssignInto(m_uv2, uvs);
  } else if (channel == 0) {
    m_uv0.resize(uvs.size());
    for (std::size_t i = 0; i < uvs.size(); ++i) m_uv0[i] = Vector2(uvs[i].x, uvs[i].y);
  } else {
    Log::Errorf("Mesh '{}': texture-coordinate channel {} is not kept (0 and 2 are)", m_name, channel);
    return;
  }
  Touch();
}

// Takes over the callers' buffers instead of copying them, and leaves each source vector empty
// whether its data was accepted or not. All sub-meshes but the first are discarded.
void Mesh::TakeArrays(std::vector<Vector3>&& vertices, std::vector<Vector3>&& normals, std::vector<Color32>&& colors,
                      std::vector<Vector2>&& uv0, std::vector<Vector3>&& uv2, std::vector<std::uint32_t>&& indices) {
  FillPending();
  auto take = [](auto& into, auto& from) {
    into = std::move(from);
    Free(from);
  };
  // What fails its check is left empty: the old contents would not match the new vertices.
  auto drop = [](auto& into, auto& from) {
    into.clear();
    Free(from);
  };
  // Vertices go in first because each check below compares with m_vertices.
  take(m_vertices, vertices);
  CheckAttributeCount(normals.size(), "normals") ? take(m_normals, normals) : drop(m_normals, normals);
  CheckAttributeCount(colors.size(), "colours") ? take(m_colors, colors) : drop(m_colors, colors);
  CheckAttributeCount(uv0.size(), "texture coordinates") ? take(m_uv0, uv0) : drop(m_uv0, uv0);
  CheckAttributeCount(uv2.size(), "texture coordinates") ? take(m_uv2, uv2) : drop(m_uv2, uv2);
  m_subMeshes.resize(1);
  CheckIndices(indices) ? take(m_subMeshes[0], indices) : drop(m_subMeshes[0], indices);
  RecalculateBounds();
  Touch();
}

// A negative count is treated as 0. Shrinking discards the index lists past the end; growing adds
// empty ones.
void Mesh::SetSubMeshCount(int count) {
  FillPending();
  m_subMeshes.resize(static_cast<std::size_t>(std::max(count, 0)));
  Touch();
}

// Accepts an empty list. With 4 vertices, indices 0 to 3 are valid, and a list of 7 indices is
// refused because it leaves a partial triangle.
bool Mesh::CheckIndices(std::span<const std::uint32_t> indices) const {
  if (indices.size() % 3 != 0) {
    Log::Errorf("Mesh '{}': {} indices is not a whole number of triangles", m_name, indices.size());
    return false;
  }
  const std::uint32_t count = static_cast<std::uint32_t>(m_vertices.size());
  for (std::uint32_t index : indices) {
    if (index >= count) {
      Log::Errorf("Mesh '{}': index {} is out of range for {} vertices", m_name, index, count);
      return false;
    }
  }
  return true;
}

void Mesh::SetTriangles(std::span<const std::uint32_t> indices, int subMesh) {
  FillPending();
  if (subMesh < 0) {
    Log::Errorf("Mesh '{}': sub-mesh {} does not exist", m_name, subMesh);
    return;
  }
  // Checked before the resize, so a refused list changes neither the sub-mesh count nor the old
  // triangles.
  if (!CheckIndices(indices)) return;
  // Setting sub-mesh 3 on a mesh that has one makes four, with 1 and 2 left empty.
  if (static_cast<std::size_t>(subMesh) >= m_subMeshes.size())
    m_subMeshes.resize(static_cast<std::size_t>(subMesh) + 1);
  AssignInto(m_subMeshes[static_cast<std::size_t>(subMesh)], indices);
  Touch();
}

// Negatives are refused before the cast so that the message shows the caller's number: -1 would
// otherwise be reported as 4294967295.
void Mesh::SetTriangles(std::span<const int> indices, int subMesh) {
  for (int index : indices) {
    if (index < 0) {
      Log::Errorf("Mesh '{}': negative index {}", m_name, index);
      return;
    }
  }
  // Same size and bit pattern for the valid (non-negative) indices.
  SetTriangles(std::span<const std::uint32_t>(reinterpret_cast<const std::uint32_t*>(indices.data()), indices.size()),
               subMesh);
}

const std::vector<std::uint32_t>& Mesh::Triangles(int subMesh) const {
  FillPending();
  // Static, so the reference returned for an unknown sub-mesh stays valid after the call.
  static const std::vector<std::uint32_t> c_None;
  if (subMesh < 0 || static_cast<std::size_t>(subMesh) >= m_subMeshes.size()) return c_None;
  return m_subMeshes[static_cast<std::size_t>(subMesh)];
}

std::size_t Mesh::IndexCount(int subMesh) const {
  // A known extent answers without running the fill. It describes a single sub-mesh, so any other
  // index counts 0.
  if (const FillExtent* extent = PendingExtent()) return subMesh == 0 ? extent->indexCount : 0;
  FillPending();
  if (subMesh < 0 || static_cast<std::size_t>(subMesh) >= m_subMeshes.size()) return 0;
  const auto i = static_cast<std::size_t>(subMesh);
  // After FreeCpuCopy the lists are empty but m_subMeshes keeps its length, so the range check
  // above still holds and the saved counts give the real sizes.
  return m_cpuCopyDropped ? m_droppedIndexCounts[i] : m_subMeshes[i].size();
}

std::size_t Mesh::IndexCount() const {
  std::size_t n = 0;
  for (int sub = 0; sub < SubMeshCount(); ++sub) n += IndexCount(sub);
  return n;
}

// Frees the arrays only when that was asked for and the mesh is not dynamic.
void Mesh::UploadedToGpu() {
  FillPending();
  if (!m_dropOnUpload || m_dynamic || m_cpuCopyDropped) return;
  FreeCpuCopy();
}

void Mesh::FreeCpuCopy() {
  FillPending();
  if (m_cpuCopyDropped) return;
  // The counts are recorded before the arrays go, since they can't be worked out afterwards.
  m_droppedVertexCount = m_vertices.size();
  m_droppedIndexCounts.resize(m_subMeshes.size());
  for (std::size_t i = 0; i < m_subMeshes.size(); ++i) {
    m_droppedIndexCounts[i] = m_subMeshes[i].size();
    Free(m_subMeshes[i]);
  }
  Free(m_vertices);
  Free(m_normals);
  Free(m_colors);
  Free(m_uv0);
  Free(m_uv2);
  m_cpuCopyDropped = true;
}

// Any earlier fill runs first, so the new one starts from its result. It replaces nothing by
// itself: it edits the mesh through the setters when it is finally run.
void Mesh::FillWhenRead(std::function<void(Mesh&)> fill) {
  FillPending();
  m_fill = std::move(fill);
}

void Mesh::FillWhenRead(std::function<void(Mesh&)> fill, std::function<FillExtent()> extent) {
  FillPending();
  m_fill = std::move(fill);
  // An extent is kept only alongside a fill; without one the arrays themselves already give the
  // counts.
  if (m_fill) m_extentOf = std::move(extent);
}

// Gives nullptr when no fill is waiting or its size was not supplied. The extent function runs
// once and its answer is cached in m_extent, so the pointer is good only until RunFill or Clear
// resets it.
const Mesh::FillExtent* Mesh::PendingExtent() const {
  if (!m_fill || !m_extentOf) return nullptr;
  if (!m_extent) m_extent = m_extentOf();
  return &*m_extent;
}

void Mesh::RunFill() const {
  // Taken out first: the fill's own setters must not run it again. Meshes are made on the
  // heap and never const objects, so filling one through a const read is well defined.
  std::function<void(Mesh&)> fill = std::move(m_fill);
  m_fill = nullptr;
  m_extentOf = nullptr;
  m_extent.reset();
  fill(const_cast<Mesh&>(*this));
}

// Drops a waiting fill without running it, as its result would be erased anyway. With
// keepVertexLayout the number of sub-meshes stays and each is emptied; otherwise exactly one
// remains. The vectors keep their capacity for refilling.
void Mesh::Clear(bool keepVertexLayout) {
  m_fill = nullptr;
  m_extentOf = nullptr;
  m_extent.reset();
  m_vertices.clear();
  m_normals.clear();
  m_colors.clear();
  m_uv0.clear();
  m_uv2.clear();
  for (auto& sub : m_subMeshes) sub.clear();
  if (!keepVertexLayout) m_subMeshes.resize(1);
  m_bounds = Bounds();
  Touch();
}

// Smooths across triangles that share a vertex index, in all sub-meshes together. Vertices at the
// same position but with different indices are not joined, so a split edge stays hard.
void Mesh::RecalculateNormals() {
  FillPending();
  m_normals.assign(m_vertices.size(), Vector3::Zero());
  for (const auto& sub : m_subMeshes) {
    for (std::size_t i = 0; i + 2 < sub.size(); i += 3) {
      const std::uint32_t a = sub[i], b = sub[i + 1], c = sub[i + 2];
      // Clockwise front faces in a left-handed space: this cross product points out of the front.
      const Vector3 face = Vector3::Cross(m_vertices[b] - m_vertices[a], m_vertices[c] - m_vertices[a]);
      // The cross product is added unnormalized, and its length is twice the triangle's area, so
      // larger faces weigh more. A right triangle with legs of 2 adds length 4, against 1 for legs
      // of 1.
      m_normals[a] += face;
      m_normals[b] += face;
      m_normals[c] += face;
    }
  }
  for (Vector3& n : m_normals) n = n.Normalized();
  Touch();
}

void Mesh::RecalculateBounds() {
  FillPending();
  if (m_vertices.empty()) {
    m_bounds = Bounds();
    return;
  }
  Vector3 lo = m_vertices[0], hi = m_vertices[0];
  for (const Vector3& v : m_vertices) {
    lo = Vector3::Min(lo, v);
    hi = Vector3::Max(hi, v);
  }
  m_bounds.SetMinMax(lo, hi);
}

// Appends every vertex of each source but only the triangles of its chosen sub-mesh. Sources
// without a mesh are skipped and get no sub-mesh, so unmerged sources A, none, B become sub-meshes
// 0 and 1.
void Mesh::CombineMeshes(std::span<const CombineInstance> sources, bool mergeSubMeshes, bool useMatrices) {
  FillPending();
  std::size_t vertexTotal = 0;
  // An attribute is kept if at least one source has it. Sources lacking it are padded below, so
  // that each kept array has one entry per vertex: zero normals, white colours, zero texture
  // coordinates.
  bool anyNormals = false, anyColors = false, anyUv0 = false, anyUv2 = false;
  for (const CombineInstance& source : sources) {
    if (!source.mesh) continue;
    source.mesh->FillPending();
    vertexTotal += source.mesh->m_vertices.size();
    anyNormals |= !source.mesh->m_normals.empty();
    anyColors |= !source.mesh->m_colors.empty();
    anyUv0 |= !source.mesh->m_uv0.empty();
    anyUv2 |= !source.mesh->m_uv2.empty();
  }
  // Build into locals first: a source may be this mesh itself.
  std::vector<Vector3> vertices, normals;
  std::vector<Color32> colors;
  std::vector<Vector2> uv0;
  std::vector<Vector3> uv2;
  std::vector<std::vector<std::uint32_t>> subMeshes(mergeSubMeshes ? 1 : 0);
  vertices.reserve(vertexTotal);
  if (anyNormals) normals.reserve(vertexTotal);
  if (anyColors) colors.reserve(vertexTotal);
  if (anyUv0) uv0.reserve(vertexTotal);
  if (anyUv2) uv2.reserve(vertexTotal);

  for (const CombineInstance& source : sources) {
    if (!source.mesh) continue;
    const Mesh& m = *source.mesh;
    // Where this source's vertices start in the combined array; adding it to the source's indices
    // makes them point there.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    const Matrix4x4 matrix = useMatrices ? source.transform : Matrix4x4::Identity();
    // Normals go through the inverse transpose so non-uniform scales keep them perpendicular.
    const Matrix4x4 normalMatrix = useMatrices ? source.transform.Inverse().Transpose() : Matrix4x4::Identity();
    for (const Vector3& v : m.m_vertices) vertices.push_back(matrix.MultiplyPoint3x4(v));
    const std::size_t n = m.m_vertices.size();
    if (anyNormals) {
      for (std::size_t i = 0; i < n; ++i) {
        normals.push_back(i < m.m_normals.size() ? normalMatrix.MultiplyVector(m.m_normals[i]).Normalized()
                                                 : Vector3::Zero());
      }
    }
    if (anyColors) {
      for (std::size_t i = 0; i < n; ++i)
        colors.push_back(i < m.m_colors.size() ? m.m_colors[i] : Color32(255, 255, 255, 255));
    }
    if (anyUv0) {
      for (std::size_t i = 0; i < n; ++i) uv0.push_back(i < m.m_uv0.size() ? m.m_uv0[i] : Vector2::Zero());
    }
    if (anyUv2) {
      for (std::size_t i = 0; i < n; ++i) uv2.push_back(i < m.m_uv2.size() ? m.m_uv2[i] : Vector3::Zero());
    }
    // A negative determinant means the transform mirrors, which would turn front faces into back
    // faces. Swapping the last two corners restores them: with base 10, triangle 0, 1, 2 becomes
    // 10, 12, 11.
    const bool mirrored = useMatrices && matrix.Determinant() < 0.0f;
    std::vector<std::uint32_t>* target = nullptr;
    if (mergeSubMeshes) {
      target = &subMeshes[0];
    } else {
      subMeshes.emplace_back();
      // Taken after the append, because growing the outer vector can move its elements.
      target = &subMeshes.back();
    }
    const std::vector<std::uint32_t>& indices = m.Triangles(source.subMeshIndex);
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
      target->push_back(base + indices[i]);
      if (mirrored) {
        target->push_back(base + indices[i + 2]);
        target->push_back(base + indices[i + 1]);
      } else {
        target->push_back(base + indices[i + 1]);
        target->push_back(base + indices[i + 2]);
      }
    }
  }
  // With nothing to combine in unmerged mode, the mesh still ends up with one empty sub-mesh.
  if (subMeshes.empty()) subMeshes.emplace_back();
  m_vertices = std::move(vertices);
  m_normals = std::move(normals);
  m_colors = std::move(colors);
  m_uv0 = std::move(uv0);
  m_uv2 = std::move(uv2);
  m_subMeshes = std::move(subMeshes);
  RecalculateBounds();
  Touch();
}

// Makes a coarse copy by merging all vertices in a grid cell into their mean and dropping
// triangles that collapse. Sub-meshes keep their numbering, even when emptied, and texture
// coordinates are not carried over. The grid is fitted to m_bounds, so that must match the
// vertices.
std::shared_ptr<Mesh> Mesh::ClusteredCopy(int cells) const {
  FillPending();
  auto out = std::make_shared<Mesh>(m_name + " (distant)");
  out->m_subMeshes.assign(m_subMeshes.size(), {});
  const Vector3 size = m_bounds.Size();
  const float longest = std::max({size.x, size.y, size.z});
  // Written as a negated comparison so that a NaN size is turned away along with zero; either
  // would spoil the division below.
  if (m_vertices.empty() || !(longest > 0.0f) || cells < 1) return out;
  const float cell = longest / static_cast<float>(cells);
  const Vector3 low = m_bounds.Min();
  // Whole cells from the low corner. With a longest side of 8 and 4 cells, a cell is 2 wide: a
  // point 5 along falls in cell 2, and one on the far edge in cell 4, one past the last full cell.
  auto step = [&](float v, float from) { return static_cast<std::int64_t>(std::floor((v - from) / cell)); };
  // The cell of each vertex, and the mean position of each cell.
  std::unordered_map<std::int64_t, std::uint32_t> cellOf;
  std::vector<std::uint32_t> cluster(m_vertices.size());
  std::vector<Vector3> sums;
  std::vector<float> counts;
  for (std::size_t i = 0; i < m_vertices.size(); ++i) {
    const Vector3& p = m_vertices[i];
    // Packs three steps into one number, which keeps cells distinct while each step is below 4096.
    // Cell (1, 2, 3) gives (1 * 4096 + 2) * 4096 + 3 = 16785411.
    const std::int64_t key = (step(p.x, low.x) * 4096 + step(p.y, low.y)) * 4096 + step(p.z, low.z);
    // A new cell takes the next cluster number, which is also its index in sums and counts.
    auto [it, fresh] = cellOf.try_emplace(key, static_cast<std::uint32_t>(sums.size()));
    if (fresh) {
      sums.push_back(Vector3::Zero());
      counts.push_back(0.0f);
    }
    sums[it->second] += p;
    counts[it->second] += 1.0f;
    cluster[i] = it->second;
  }
  // No count is zero, since a cluster is created by its first vertex.
  for (std::size_t c = 0; c < sums.size(); ++c) sums[c] = sums[c] * (1.0f / counts[c]);
  const bool colours = m_colors.size() == m_vertices.size();
  std::unordered_set<std::uint64_t> seen;
  for (std::size_t sub = 0; sub < m_subMeshes.size(); ++sub) {
    // Duplicates are dropped within a sub-mesh only; two sub-meshes may both keep the same
    // triangle.
    seen.clear();
    const std::vector<std::uint32_t>& indices = m_subMeshes[sub];
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
      std::uint32_t c[3] = {cluster[indices[t]], cluster[indices[t + 1]], cluster[indices[t + 2]]};
      // Two corners in one cell leave a line or a point, with nothing to draw.
      if (c[0] == c[1] || c[1] == c[2] || c[0] == c[2]) continue;
      // The same triangle the same way round, whichever corner it starts at.
      const int first = c[0] < c[1] ? (c[0] < c[2] ? 0 : 2) : (c[1] < c[2] ? 1 : 2);
      // Rotated to start at the lowest cluster, 21 bits for each number: (5, 2, 9) and (2, 9, 5)
      // both become 2, 9, 5. The opposite winding (2, 5, 9) gets another key, so both sides of a
      // thin sheet survive.
      const std::uint64_t key = (static_cast<std::uint64_t>(c[first]) << 42) |
                                (static_cast<std::uint64_t>(c[(first + 1) % 3]) << 21) | c[(first + 2) % 3];
      if (!seen.insert(key).second) continue;
      const Vector3 a = sums[c[0]], b = sums[c[1]], d = sums[c[2]];
      const Vector3 normal = Vector3::Cross(b - a, d - a);
      // Three different cells can still have means on one line, which gives no usable normal.
      if (normal.SqrMagnitude() <= 0.0f) continue;
      const Vector3 n = normal.Normalized();
      // Each triangle gets its own three vertices so that it can be flat shaded with the face
      // normal. Its colour is that of the first original corner, so it is uniform across the face.
      for (const Vector3& corner : {a, b, d}) {
        out->m_subMeshes[sub].push_back(static_cast<std::uint32_t>(out->m_vertices.size()));
        out->m_vertices.push_back(corner);
        out->m_normals.push_back(n);
        if (colours) out->m_colors.push_back(m_colors[indices[t]]);
      }
    }
  }
  out->RecalculateBounds();
  return out;
}

}  // namespace engine
