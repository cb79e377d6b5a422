/*
 * Checks how meshes are filled, combined, cleared and read from JSON or built as basic shapes.
 * Nearly all tests start from the one-triangle mesh made by Triangle(), whose known positions and
 * winding make the results easy to work out by hand. Two rules run through the tests: vertex data
 * has to match the vertex count, with bad input logged and left out, and front faces are wound
 * clockwise. A fill can also be postponed until the mesh is read, and the mesh must then behave as
 * if it had been filled at once.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/JsonValue.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFile.h"
#include "support/HeadlessEngine.h"
#include "support/MathExpect.h"

using namespace engine;

namespace {

// One triangle facing a camera that looks along +z (clockwise as that camera sees it).
Mesh Triangle(const Color32& color, const Vector3& uv2) {
  Mesh mesh("Triangle");
  const Vector3 v[3] = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
  // Positions come first, since colours, UVs and indices are checked against the number of
  // vertices.
  mesh.SetVertices(v);
  const Color32 c[3] = {color, color, color};
  mesh.SetColors32(c);
  const Vector3 u2[3] = {uv2, uv2, uv2};
  mesh.SetUVs(2, u2);
  const std::uint32_t t[3] = {0, 1, 2};
  mesh.SetTriangles(t);
  return mesh;
}

TEST(MeshTest, CombineKeepsCountsColoursAndTheThirdUvSetAndPlacesEachSource) {
  const Mesh red = Triangle(Color32(255, 0, 0, 255), Vector3(1, 2, 3));
  Mesh plain("Plain");  // no colours, no uv2: gets white and zeros
  const Vector3 v[3] = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
  plain.SetVertices(v);
  const int t[3] = {0, 1, 2};
  plain.SetTriangles(t);

  // The order fixes the layout of the result: red supplies vertices 0 to 2 and plain 3 to 5, so
  // the indices of plain are shifted by 3.
  const CombineInstance sources[] = {
      {&red, 0, Matrix4x4::Translate(Vector3(10, 0, 0))},
      {&plain, 0, Matrix4x4::Scale(Vector3(2, 2, 2))},
  };
  Mesh merged;
  merged.CombineMeshes(sources);
  ASSERT_EQ(merged.VertexCount(), 6);
  ASSERT_EQ(merged.SubMeshCount(), 1);
  EXPECT_EQ(merged.Triangles(0), (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5}));
  EXPECT_TRUE(test::Near(merged.Vertices()[1], Vector3(10, 1, 0)));
  // Vertex 4 is vertex 1 of the second source: (0, 1, 0) scaled by 2.
  EXPECT_TRUE(test::Near(merged.Vertices()[4], Vector3(0, 2, 0)));
  ASSERT_EQ(merged.Colors32().size(), 6u);
  EXPECT_EQ(merged.Colors32()[0], Color32(255, 0, 0, 255));
  EXPECT_EQ(merged.Colors32()[5], Color32(255, 255, 255, 255));
  ASSERT_EQ(merged.Uv2().size(), 6u);
  EXPECT_TRUE(test::Near(merged.Uv2()[2], Vector3(1, 2, 3)));
  EXPECT_TRUE(test::Near(merged.Uv2()[3], Vector3::Zero()));
  EXPECT_TRUE(test::Near(merged.GetBounds().Min(), Vector3(0, 0, 0)));
  // Red covers x from 10 to 11 and y from 0 to 1, plain covers 0 to 2 in both, so together they
  // reach from the origin to (11, 2, 0).
  EXPECT_TRUE(test::Near(merged.GetBounds().Max(), Vector3(11, 2, 0)));

  Mesh separate;
  separate.CombineMeshes(sources, /*mergeSubMeshes=*/false);
  ASSERT_EQ(separate.SubMeshCount(), 2);
  // Separate submeshes still share one vertex array, so the second one keeps its shifted indices
  // and does not start again at 0.
  EXPECT_EQ(separate.Triangles(1), (std::vector<std::uint32_t>{3, 4, 5}));
}

TEST(MeshTest, CombineThroughAMirrorTurnsTrianglesSoTheyStillFaceOut) {
  Mesh source = Triangle(Color32(), Vector3());
  source.RecalculateNormals();
  // Negating a single axis reverses the winding as seen from outside. Combining has to swap two
  // corners of the triangle, or the front would become the back.
  const CombineInstance mirrored[] = {{&source, 0, Matrix4x4::Scale(Vector3(-1, 1, 1))}};
  Mesh out;
  out.CombineMeshes(mirrored);
  EXPECT_EQ(out.Triangles(0), (std::vector<std::uint32_t>{0, 2, 1}));
  // The normal goes through the mirror too and still agrees with the winding.
  const Vector3 normal = out.Normals()[0];
  // This derives the normal from the winding alone and overwrites the array, which is why the
  // combined normal was copied first. If only one of the two had been mirrored, they would now
  // point in opposite directions.
  out.RecalculateNormals();
  EXPECT_TRUE(test::Near(out.Normals()[0], normal, 1e-5f));
}

TEST(MeshTest, NormalsPointOutOfClockwiseFrontFaces) {
  Mesh mesh = Triangle(Color32(), Vector3());
  // The edges from corner 0 are (0, 1, 0) and (1, 0, 0), and their cross product is (0, 0, -1).
  mesh.RecalculateNormals();
  // A camera looking along +z sees this triangle clockwise: its front faces -z, towards it.
  EXPECT_TRUE(test::Near(mesh.Normals()[0], Vector3::Back(), 1e-6f));
}

TEST(MeshTest, RefillingKeepsTheArraysAndRejectsBadData) {
  test::LogCapture log(LogType::Error);
  Mesh mesh;
  mesh.MarkDynamic();
  std::vector<Vector3> vertices(300, Vector3(1, 1, 1));
  std::vector<std::uint32_t> indices(300);
  for (std::uint32_t i = 0; i < 300; ++i) indices[i] = i;
  mesh.SetVertices(vertices);
  mesh.SetTriangles(indices);
  // Remembered to compare addresses after the refills: Clear() must keep the storage so that a
  // mesh rebuilt each frame does not allocate.
  const Vector3* storage = mesh.Vertices().data();
  const std::uint64_t version = mesh.Version();
  for (int frame = 0; frame < 3; ++frame) {
    mesh.Clear();
    mesh.SetVertices(vertices);
    mesh.SetTriangles(indices);
  }
  EXPECT_EQ(mesh.Vertices().data(), storage) << "a refill of the same size must not reallocate";
  EXPECT_GT(mesh.Version(), version);
  EXPECT_TRUE(log.Messages().empty());

  struct Case {
    const char* what;
    std::vector<std::uint32_t> indices;
  };
  // With 300 vertices the last valid index is 299, so 300 is the first one out of range. A refused
  // list leaves the previous 300 indices in place.
  const Case bad[] = {{"index past the vertices", {0, 1, 300}}, {"not whole triangles", {0, 1}}};
  for (const Case& c : bad) {
    mesh.SetTriangles(c.indices);
    EXPECT_EQ(mesh.Triangles(0).size(), 300u) << c.what;
  }
  const std::vector<Color32> tooFew(10);
  mesh.SetColors32(tooFew);
  EXPECT_TRUE(mesh.Colors32().empty());
  // Goes through the overload for signed indices, where a negative value has to be refused too.
  const int negative[3] = {0, -1, 2};
  mesh.SetTriangles(negative);
  EXPECT_EQ(mesh.Triangles(0).size(), 300u);
  // Two bad index lists, the short colour array and the negative index make four errors.
  EXPECT_EQ(log.Messages().size(), 4u);
}

TEST(MeshTest, TakingArraysKeepsTheirStorageAndChecksThemLikeTheSetters) {
  test::LogCapture log(LogType::Error);
  Mesh mesh;
  // Three submeshes beforehand, to show that taking arrays brings the mesh back to a single one.
  mesh.SetSubMeshCount(3);
  std::vector<Vector3> vertices = {{0, 0, 0}, {0, 1, 0}, {1, 0, 2}};
  std::vector<Vector3> normals(3, Vector3(0, 0, -1)), roots(3, Vector3(5, 0, 5));
  std::vector<Color32> colors(2);  // one short: left out
  std::vector<Vector2> uv0(3);
  std::vector<std::uint32_t> indices = {0, 1, 2};
  // Both addresses are noted before the move. Finding them again inside the mesh proves that the
  // arrays were taken over and not copied.
  const Vector3* storage = vertices.data();
  const std::uint32_t* indexStorage = indices.data();
  const std::uint64_t version = mesh.Version();
  mesh.TakeArrays(std::move(vertices), std::move(normals), std::move(colors), std::move(uv0), std::move(roots),
                  std::move(indices));
  EXPECT_EQ(mesh.Vertices().data(), storage);
  EXPECT_EQ(mesh.Triangles(0).data(), indexStorage);
  EXPECT_EQ(mesh.SubMeshCount(), 1);
  EXPECT_EQ(mesh.Normals().size(), 3u);
  // The array of roots ends up in the third UV set.
  EXPECT_EQ(mesh.Uv2()[2], Vector3(5, 0, 5));
  EXPECT_TRUE(mesh.Colors32().empty());
  EXPECT_EQ(mesh.GetBounds().Max(), Vector3(1, 1, 2));
  EXPECT_GT(mesh.Version(), version);
  // The short colour array is dropped with one error, and the other arrays are still taken.
  EXPECT_EQ(log.Messages().size(), 1u);

  // Indices out of range are left out whole, as SetTriangles leaves them.
  mesh.TakeArrays({{0, 0, 0}}, {}, {}, {}, {}, {0, 0, 7});
  EXPECT_EQ(mesh.VertexCount(), 1);
  EXPECT_TRUE(mesh.Triangles(0).empty());
  // The arrays replace the whole content, so an empty one clears what was there: the three normals
  // from before are gone.
  EXPECT_TRUE(mesh.Normals().empty());
  EXPECT_EQ(log.Messages().size(), 2u);
}

TEST(MeshTest, SubMeshesGrowOnDemandAndClearKeepsThemEmpty) {
  Mesh mesh = Triangle(Color32(), Vector3());
  const std::uint32_t t[3] = {2, 1, 0};
  // Writing submesh 2 of a mesh that has one creates submesh 1 as well, left empty. The total is
  // then 3 + 0 + 3 = 6 indices.
  mesh.SetTriangles(t, 2);
  EXPECT_EQ(mesh.SubMeshCount(), 3);
  EXPECT_TRUE(mesh.Triangles(1).empty());
  EXPECT_EQ(mesh.IndexCount(), 6u);
  mesh.Clear();
  // By default Clear() empties the submeshes but keeps their number; giving up the layout below
  // reduces them to one.
  EXPECT_EQ(mesh.SubMeshCount(), 3);
  EXPECT_EQ(mesh.IndexCount(), 0u);
  mesh.Clear(/*keepVertexLayout=*/false);
  EXPECT_EQ(mesh.SubMeshCount(), 1);
}

// A mesh filled when read must look to every reader as if the fill had run when it was asked
// for: whatever is read first runs it, once; a change runs it before it; Clear drops it.
TEST(MeshTest, AFillLeftToTheReaderRunsOnceAtTheFirstReadOfAnything) {
  struct Read {
    const char* what;
    void (*read)(const Mesh&);
  };
  // Each entry reads through a const reference and gets a fresh mesh in the loop, so every reader
  // is tested as the first one. A new reading method on Mesh that depends on the fill belongs in
  // this list.
  const Read reads[] = {
      {"Vertices", [](const Mesh& m) { (void)m.Vertices(); }},
      {"VertexCount", [](const Mesh& m) { (void)m.VertexCount(); }},
      {"Normals", [](const Mesh& m) { (void)m.Normals(); }},
      {"Colors32", [](const Mesh& m) { (void)m.Colors32(); }},
      {"Uv0", [](const Mesh& m) { (void)m.Uv0(); }},
      {"Uv2", [](const Mesh& m) { (void)m.Uv2(); }},
      {"SubMeshCount", [](const Mesh& m) { (void)m.SubMeshCount(); }},
      {"Triangles", [](const Mesh& m) { (void)m.Triangles(0); }},
      {"IndexCount", [](const Mesh& m) { (void)m.IndexCount(0); }},
      {"GetBounds", [](const Mesh& m) { (void)m.GetBounds(); }},
      {"Version", [](const Mesh& m) { (void)m.Version(); }},
      {"Gpu", [](const Mesh& m) { (void)m.Gpu(); }},
      {"HasCpuCopy", [](const Mesh& m) { (void)m.HasCpuCopy(); }},
      {"ClusteredCopy", [](const Mesh& m) { (void)m.ClusteredCopy(4); }},
  };
  const Mesh filled = Triangle(Color32(10, 20, 30, 40), Vector3(1, 2, 3));
  for (const Read& read : reads) {
    Mesh mesh("Filled later");
    int runs = 0;
    mesh.FillWhenRead([&](Mesh& into) {
      ++runs;
      into = Triangle(Color32(10, 20, 30, 40), Vector3(1, 2, 3));
    });
    // Asking whether a fill is pending must not trigger it, which the run count on the next line
    // confirms.
    EXPECT_TRUE(mesh.HasPendingFill()) << read.what;
    EXPECT_EQ(runs, 0) << read.what;
    read.read(mesh);
    EXPECT_EQ(runs, 1) << read.what;
    EXPECT_FALSE(mesh.HasPendingFill()) << read.what;
    EXPECT_EQ(mesh.Vertices(), filled.Vertices()) << read.what;
    EXPECT_EQ(mesh.Colors32(), filled.Colors32()) << read.what;
    EXPECT_EQ(mesh.Triangles(0), filled.Triangles(0)) << read.what;
    // Counted again after several more reads, since a fill that stayed registered would have run a
    // second time.
    EXPECT_EQ(runs, 1) << read.what;
  }

  // A setter applies to the filled mesh: the colours of the fill survive new positions.
  Mesh changed("Changed");
  changed.FillWhenRead([](Mesh& into) { into = Triangle(Color32(10, 20, 30, 40), Vector3(1, 2, 3)); });
  const Vector3 moved[3] = {{5, 0, 0}, {5, 1, 0}, {6, 0, 0}};
  // The pending fill has to run before the new positions are stored. If it ran later, it would
  // overwrite them and the bounds would start at 0 instead of 5.
  changed.SetVertices(moved);
  EXPECT_EQ(changed.Colors32(), filled.Colors32());
  EXPECT_EQ(changed.GetBounds().Min(), Vector3(5, 0, 0));

  // A source of a combination is filled before it is read.
  Mesh source("Source");
  source.FillWhenRead([](Mesh& into) { into = Triangle(Color32(10, 20, 30, 40), Vector3(1, 2, 3)); });
  Mesh combined("Combined");
  const CombineInstance one[] = {{&source, 0, Matrix4x4::Identity()}};
  combined.CombineMeshes(one);
  EXPECT_EQ(combined.VertexCount(), 3);

  // Cleared before anything read it: the fill never runs, and the mesh is empty.
  Mesh dropped("Dropped");
  int droppedRuns = 0;
  dropped.FillWhenRead([&](Mesh& into) {
    ++droppedRuns;
    into = Triangle(Color32(10, 20, 30, 40), Vector3(1, 2, 3));
  });
  // Clear() discards the whole content, so running the fill first would be wasted work.
  dropped.Clear();
  EXPECT_EQ(dropped.VertexCount(), 0);
  EXPECT_EQ(droppedRuns, 0);

  // A second fill asked for runs the first before it (its writes came first).
  Mesh twice("Twice");
  std::vector<int> order;
  twice.FillWhenRead([&](Mesh&) { order.push_back(1); });
  // Replacing the first fill would lose its writes, so both run, in the order they were asked for.
  twice.FillWhenRead([&](Mesh&) { order.push_back(2); });
  (void)twice.Vertices();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

// With its extent given, a pending fill answers bounds and counts without running; anything
// else (the arrays, a version for an upload) runs it, and Clear drops both.
TEST(MeshTest, AFillWithItsExtentAnswersBoundsAndCountsWithoutRunning) {
  const Mesh filled = Triangle(Color32(10, 20, 30, 40), Vector3(1, 2, 3));
  int runs = 0, asked = 0;
  auto fill = [&](Mesh& into) {
    ++runs;
    into = Triangle(Color32(10, 20, 30, 40), Vector3(1, 2, 3));
  };
  // Describes the result ahead of time: the bounds and two counts of 3. It has to agree with what
  // the fill produces, because readers get these values before the fill has run.
  auto extent = [&] {
    ++asked;
    return Mesh::FillExtent{filled.GetBounds(), 3, 3};
  };
  Mesh mesh("Forest");
  mesh.FillWhenRead(fill, extent);
  EXPECT_EQ(mesh.VertexCount(), 3);
  EXPECT_EQ(mesh.SubMeshCount(), 1);
  EXPECT_EQ(mesh.IndexCount(0), 3u);
  // Submesh 1 does not exist, so it has no indices, and answering that does not run the fill
  // either.
  EXPECT_EQ(mesh.IndexCount(1), 0u);
  EXPECT_EQ(mesh.GetBounds().Max(), filled.GetBounds().Max());
  EXPECT_EQ(runs, 0);
  // The first question fetches the extent and the answer is kept for the questions after it.
  EXPECT_EQ(asked, 1) << "asked once";
  (void)mesh.Gpu();  // what a backend reads to upload
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(mesh.Vertices(), filled.Vertices());
  EXPECT_EQ(mesh.VertexCount(), 3);

  // An extent of 99 that matches nothing real: if Clear() dropped the fill but kept the extent,
  // the vertex count would be 99 instead of 0.
  mesh.FillWhenRead(fill, [] { return Mesh::FillExtent{Bounds(Vector3::Zero(), Vector3::One()), 99, 99}; });
  mesh.Clear();
  EXPECT_EQ(mesh.VertexCount(), 0) << "cleared: no fill and no extent";
  EXPECT_EQ(mesh.IndexCount(0), 0u);
  EXPECT_EQ(runs, 1);
}

TEST(MeshTest, JsonMeshesReadColoursAndSplitFacesForFlatShading) {
  auto doc = JsonValue::Parse(R"({
    "vertices": [[0,0,0], [0,1,0], [1,1,0], [1,0,0]],
    "colors": ["#ff0000", "#00ff00", [0, 0, 1], [1, 1, 1, 0.5]],
    "triangles": [0, 1, 2, 0, 2, 3],
    "flatShading": true })");
  ASSERT_TRUE(doc);
  auto mesh = MeshFile::FromJson(*doc, "quad.json");
  ASSERT_NE(mesh, nullptr);
  // Flat shading gives each triangle its own corners, so the 4 shared vertices become 2 * 3 = 6.
  EXPECT_EQ(mesh->VertexCount(), 6);
  EXPECT_EQ(mesh->Colors32()[3], Color32(255, 0, 0, 255));  // corner 0 again, in the second triangle
  // Vertex 5 is corner 3, the last of the second triangle. Its alpha of 0.5 becomes 0.5 * 255 =
  // 127.5, rounded to 128.
  EXPECT_EQ(mesh->Colors32()[5], Color32(255, 255, 255, 128));
  ASSERT_EQ(mesh->Normals().size(), 6u);
  EXPECT_TRUE(test::Near(mesh->Normals()[4], Vector3::Back(), 1e-6f));

  test::LogCapture log(LogType::Error);
  // In order: index 1 with a single vertex, one colour for three vertices, and a position with two
  // components. Each gives no mesh and one error.
  const char* broken[] = {
      R"({"vertices": [[0,0,0]], "triangles": [0, 0, 1]})",
      R"({"vertices": [[0,0,0],[1,0,0],[0,1,0]], "triangles": [0, 1, 2], "colors": ["#fff"]})",
      R"({"vertices": [[0,0]], "triangles": []})",
  };
  for (const char* text : broken) EXPECT_EQ(MeshFile::FromJson(*JsonValue::Parse(text), "bad.json"), nullptr) << text;
  EXPECT_EQ(log.Messages().size(), 3u);
}

TEST(MeshTest, BuiltinShapesAreClosedAndFaceOutwards) {
  for (const char* name : {"Cube", "Sphere", "Cylinder"}) {
    auto mesh = MeshFile::Builtin(name);
    ASSERT_NE(mesh, nullptr) << name;
    const auto& v = mesh->Vertices();
    const auto& t = mesh->Triangles(0);
    ASSERT_FALSE(t.empty()) << name;
    for (std::size_t i = 0; i < t.size(); i += 3) {
      // The cross product of the two edges points to the front side of a clockwise triangle. The
      // shapes surround the origin, so the triangle's centre serves as the outward direction and
      // the dot product must be positive. A triangle without area has a zero cross product and
      // fails as well.
      const Vector3 face = Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
      const Vector3 centre = (v[t[i]] + v[t[i + 1]] + v[t[i + 2]]) / 3.0f;
      ASSERT_GT(Vector3::Dot(face, centre), 0.0f) << name << " triangle " << i / 3 << " faces inwards";
    }
  }
  // An unknown shape name gives null, not a substitute shape.
  EXPECT_EQ(MeshFile::Builtin("Teapot"), nullptr);
}

}  // namespace
