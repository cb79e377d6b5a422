// The generated aircraft models: every description builds a closed, sane, rightly sized and
// rightly oriented body; broken descriptions are refused with a message naming the mistake.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "PlaneModelTestSupport.h"
#include "combat/PlaneModelDesc.h"
#include "combat/PlaneModelMesh.h"
#include "engine/core/JsonValue.h"
#include "engine/core/Resources.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Mesh.h"
#include "support/HeadlessEngine.h"

using namespace engine;
using test::PlaneCase;

namespace {

// Counts each directed edge of the mesh by vertex position: a closed, consistently wound
// surface uses every edge once in each direction.
testing::AssertionResult IsClosed(const Mesh& mesh) {
  using Key = std::tuple<long, long, long>;
  // Positions are rounded to thousandths of a unit, so corners that are separate vertices because
  // their facet or paint differs still count as one place: 1.2344 and 1.2341 both become 1234.
  auto key = [](const Vector3& v) {
    return Key(std::lround(v.x * 1000.0f), std::lround(v.y * 1000.0f), std::lround(v.z * 1000.0f));
  };
  // Keyed by start and end point in that order, so the same edge walked the other way is a
  // separate entry.
  std::map<std::pair<Key, Key>, int> edges;
  const auto& vertices = mesh.Vertices();
  const auto& indices = mesh.Triangles();
  for (std::size_t i = 0; i < indices.size(); i += 3) {
    for (int k = 0; k < 3; ++k) {
      // The modulo closes the loop: at k = 2 the edge runs from the third corner back to the
      // first.
      const Key a = key(vertices[indices[i + k]]), b = key(vertices[indices[i + (k + 1) % 3]]);
      // A collapsed triangle has to be caught here. Corners a, a, b give the edges aa, ab and ba,
      // which balance each other, so the comparison below would pass it.
      if (a == b) return testing::AssertionFailure() << "triangle " << i / 3 << " has two corners in one place";
      ++edges[{a, b}];
    }
  }
  for (const auto& [edge, count] : edges) {
    const auto reverse = edges.find({edge.second, edge.first});
    const int back = reverse == edges.end() ? 0 : reverse->second;
    // The two counts need only be equal, not 1, so parts that touch along a shared edge (2 and 2)
    // still pass. A hole leaves 1 against 0, and a triangle wound the wrong way beside a good one
    // gives 2 against 0.
    if (back != count) {
      // Dividing by 1000 turns the rounded key back into mesh units, so the spot can be found in
      // the model.
      return testing::AssertionFailure() << "an edge at (" << std::get<0>(edge.first) / 1000.0 << ", "
                                         << std::get<1>(edge.first) / 1000.0 << ", " << std::get<2>(edge.first) / 1000.0
                                         << ") is used " << count << " times one way and " << back << " the other";
    }
  }
  return testing::AssertionSuccess();
}

// Every TEST_P on this fixture runs once for each entry of test::c_Planes, so a plane added to
// that table is put through all of them.
class PlaneModelBuildTest : public test::PlaneAssetsTest, public ::testing::WithParamInterface<PlaneCase> {};

TEST_P(PlaneModelBuildTest, BodyIsClosedSaneAndTheRightSizeAndWayRound) {
  const PlaneCase& plane = GetParam();
  // Has to exist before the load, since it is there to collect what the load itself logs.
  test::LogCapture errors(LogType::Error);
  auto body = Resources::Load<Mesh>(std::string("Models/Planes/") + plane.name + "/Body");
  ASSERT_TRUE(body) << plane.name;
  // front() is reached only when the check fails, and then the list holds at least one message;
  // gtest does not evaluate the streamed text on success.
  EXPECT_TRUE(errors.Messages().empty()) << errors.Messages().front();

  const int triangles = static_cast<int>(body->Triangles().size() / 3);
  std::printf("  %-7s %5d triangles\n", plane.name, triangles);
  EXPECT_GE(triangles, 100);
  EXPECT_LE(triangles, plane.maxTriangles);

  // An ASSERT rather than an EXPECT, because the loop below indexes the normals with vertex
  // numbers and would run past the end of a shorter array.
  ASSERT_EQ(body->Normals().size(), body->Vertices().size());
  ASSERT_EQ(body->Colors32().size(), body->Vertices().size());
  for (std::size_t i = 0; i < body->Vertices().size(); ++i) {
    const Vector3& v = body->Vertices()[i];
    const Vector3& n = body->Normals()[i];
    ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) << plane.name << " vertex " << i;
    ASSERT_NEAR(n.Magnitude(), 1.0f, 1e-3f) << plane.name << " normal " << i;
  }
  EXPECT_TRUE(IsClosed(*body)) << plane.name;

  // Wings along x, height along y, length along z, at the game's scale.
  const Vector3 size = body->GetBounds().Size() * (1.0f / test::c_UnitsPerMetre);
  // Bounds were divided by units per metre, so both sides are in metres. The 8% leaves room for a
  // simplified shape: a 10 m span passes from 9.2 to 10.8.
  EXPECT_NEAR(size.x, plane.span, plane.span * 0.08f) << plane.name << " span";
  EXPECT_NEAR(size.z, plane.length, plane.length * 0.08f) << plane.name << " length";
  EXPECT_LT(size.y, std::min(size.x, size.z)) << plane.name << " is taller than it is long or wide";

  // The nose is at +z: the fin makes the back half stand taller than the front one. The waves
  // spawn planes turned 180 degrees about y, so in the world the nose then points at the guns.
  const float middle = body->GetBounds().center.z;
  // Both start far below any real vertex, so the first one seen in each half replaces the start
  // value.
  float frontTop = -1e9f, backTop = -1e9f;
  // Each vertex raises the top of its own half only; one lying exactly on the middle counts
  // towards the back.
  for (const Vector3& v : body->Vertices())
    (v.z > middle ? frontTop : backTop) = std::max(v.z > middle ? frontTop : backTop, v.y);
  EXPECT_GT(backTop, frontTop) << plane.name << "'s fin is not at the back";
  // Half a turn about y sends (0, 0, z) to (0, 0, -z), so a nose at z = 4 ends up at -4.
  const Vector3 noseInWorld = Quaternion::Euler(0, 180, 0) * Vector3(0, 0, body->GetBounds().Max().z);
  EXPECT_LT(noseInWorld.z, 0.0f);
}

// The body is indexed: corners that agree in place, facet and paint share a vertex, and every
// triangle still shades flat in its own colour.
TEST_P(PlaneModelBuildTest, BodySharesVerticesOnlyWhereFacesAgree) {
  const PlaneCase& plane = GetParam();
  auto body = Resources::Load<Mesh>(std::string("Models/Planes/") + plane.name + "/Body");
  ASSERT_TRUE(body) << plane.name;
  const auto& vertices = body->Vertices();
  const auto& normals = body->Normals();
  const auto& colours = body->Colors32();
  const auto& indices = body->Triangles();
  std::printf("  %-7s %5zu vertices for %5zu corners\n", plane.name, vertices.size(), indices.size());
  // Whole-number form of "vertices are fewer than 80% of the corners": 1,000 corners must come
  // from fewer than 800 vertices. With no sharing the two counts would be equal.
  EXPECT_LT(vertices.size() * 5, indices.size() * 4) << plane.name << ": under a fifth of the corners share a vertex";
  std::vector<bool> used(vertices.size(), false);
  for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
    const std::uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
    // Normalized so that the dot product below is the cosine of the angle between the two; 0.9999
    // allows about 0.8 of a degree. A triangle wound against its normals gives about -1 and fails
    // as well.
    const Vector3 face = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]).Normalized();
    for (std::uint32_t i : {a, b, c}) {
      ASSERT_GT(Vector3::Dot(normals[i], face), 0.9999f) << plane.name << " triangle " << t / 3;
      // Corner a is the reference, so its own turn is trivially equal; b and c must match it in
      // all four channels, alpha included.
      ASSERT_EQ(std::tie(colours[i].r, colours[i].g, colours[i].b, colours[i].a),
                std::tie(colours[a].r, colours[a].g, colours[a].b, colours[a].a))
          << plane.name << " triangle " << t / 3 << " has more than one colour";
      used[i] = true;
    }
  }
  // A vertex no triangle refers to escapes the checks above, which reach vertices only through the
  // indices.
  for (std::size_t i = 0; i < used.size(); ++i) ASSERT_TRUE(used[i]) << plane.name << " vertex " << i << " unused";
}

// Far off a body draws its clustered stand-in: fewer triangles, about the same
// box, faces in the body's own colours, shading flat.
TEST_P(PlaneModelBuildTest, BodyHasACoarseStandInForTheDistance) {
  const PlaneCase& plane = GetParam();
  auto body = Resources::Load<Mesh>(std::string("Models/Planes/") + plane.name + "/Body");
  ASSERT_TRUE(body) << plane.name;
  const Mesh* far = body->DistantStandIn();
  ASSERT_NE(far, nullptr) << plane.name;
  EXPECT_FLOAT_EQ(body->DistantStandInPixels(), PlaneModelMesh::c_DistantPixels);
  ASSERT_EQ(far->SubMeshCount(), body->SubMeshCount());
  const std::size_t triangles = far->Triangles().size() / 3, full = body->Triangles().size() / 3;
  std::printf("  %-7s %5zu of %5zu triangles far off\n", plane.name, triangles, full);
  EXPECT_GE(triangles, 12u) << plane.name;
  // Multiplied out to stay in whole numbers: a body of 1,000 triangles may keep at most 750.
  EXPECT_LE(triangles * 4, full * 3) << plane.name << ": at most three quarters of the triangles";
  // The grid cell is taken from the body's longest side. If that were 100 units and the grid 20
  // cells, a cell would be 5 units, and each corner of the box would have to stay within 10 of the
  // original.
  const float cell = std::max({body->GetBounds().Size().x, body->GetBounds().Size().y, body->GetBounds().Size().z}) /
                     static_cast<float>(PlaneModelMesh::c_DistantCells);
  EXPECT_LT(Vector3::Distance(far->GetBounds().Min(), body->GetBounds().Min()), 2.0f * cell) << plane.name;
  EXPECT_LT(Vector3::Distance(far->GetBounds().Max(), body->GetBounds().Max()), 2.0f * cell) << plane.name;
  // The body's colours without alpha. Blending the paints of merged vertices would produce a
  // colour outside this set and fail the lookup below.
  std::set<std::tuple<int, int, int>> paints;
  for (const Color32& c : body->Colors32()) paints.insert({c.r, c.g, c.b});
  ASSERT_EQ(far->Colors32().size(), far->Vertices().size());
  for (std::size_t t = 0; t + 2 < far->Triangles().size(); t += 3) {
    const auto& index = far->Triangles();
    const Color32& c = far->Colors32()[index[t]];
    ASSERT_TRUE(paints.count({c.r, c.g, c.b})) << plane.name << " triangle " << t / 3 << " in a colour of its own";
    // Left unnormalized because only the sign of the dot product matters. A triangle with no area
    // gives a zero vector and so fails the strict comparison.
    const Vector3 face = Vector3::Cross(far->Vertices()[index[t + 1]] - far->Vertices()[index[t]],
                                        far->Vertices()[index[t + 2]] - far->Vertices()[index[t]]);
    for (int k = 0; k < 3; ++k) ASSERT_GT(Vector3::Dot(far->Normals()[index[t + k]], face), 0.0f) << plane.name;
  }
}

TEST_P(PlaneModelBuildTest, PropellerPartsMatchTheDescription) {
  const PlaneCase& plane = GetParam();
  auto desc = PlaneModelDesc::Load(plane.name);
  ASSERT_TRUE(desc);
  auto disc = PlaneModelMesh::Build(*desc, PlaneModelMesh::e_Part::Disc);
  auto blades = PlaneModelMesh::Build(*desc, PlaneModelMesh::e_Part::Blades);
  // A plane without propellers must give no mesh rather than an empty one. The early return also
  // keeps front() below from being called on an empty list.
  if (plane.propellers == 0) {
    EXPECT_FALSE(disc) << plane.name << " has no propellers to spin";
    EXPECT_FALSE(blades);
    return;
  }
  ASSERT_TRUE(disc && blades) << plane.name;
  // The first propeller can speak for all, since a description with propellers of two sizes is
  // refused (see the broken cases below). The radius is converted from metres to mesh units.
  const float radius = desc->propellers.front().radius * desc->unitsPerMetre;
  // Both lie across the shaft (their object's y): flat in y, reaching out to the propeller's radius.
  for (const auto* mesh : {disc.get(), blades.get()}) {
    // The furthest any vertex lies from the y axis, measured in the x-z plane.
    float reach = 0;
    for (const Vector3& v : mesh->Vertices()) reach = std::max(reach, std::sqrt(v.x * v.x + v.z * v.z));
    EXPECT_NEAR(reach, radius, 0.05f * radius) << plane.name;
    EXPECT_LT(mesh->GetBounds().Size().y, 0.1f * radius) << plane.name;
    EXPECT_TRUE(IsClosed(*mesh)) << plane.name;
  }
}

// CaseName supplies the last part of each test's name; gtest requires those names to be unique
// within the suite and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(EveryModel, PlaneModelBuildTest, ::testing::ValuesIn(test::c_Planes), test::CaseName);

// --- Broken descriptions -------------------------------------------------------------------------

struct BrokenCase {
  const char* what;
  // May contain the word BODY, which the test swaps for c_Body so that a case can show just the
  // part that is wrong.
  const char* json;
  const char* named;  // a fragment the error message must hold
};

// gtest finds this by argument-dependent lookup, so it must stay in BrokenCase's namespace.
// Without it a failing case would be shown as raw bytes.
void PrintTo(const BrokenCase& c, std::ostream* out) { *out << c.what; }

// A bare member without enclosing braces, to be pasted into an object. The first number of a
// section is its z, so this body runs from 1 to -1.
constexpr const char* c_Body =
    R"("lofts": [ { "name": "Fuselage", "sections": [[1, 0, 0.5, 0.5], [-1, 0, 0.2, 0.2]] } ])";

class PlaneModelDescBrokenTest : public test::HeadlessEngineTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(PlaneModelDescBrokenTest, IsRefusedWithAMessageNamingTheMistake) {
  const BrokenCase& c = GetParam();
  std::string text = c.json;
  // Done before parsing, because a bare BODY is not JSON. Only the first occurrence is replaced,
  // and a case without the word is left as written.
  const std::size_t at = text.find("BODY");
  if (at != std::string::npos) text.replace(at, 4, c_Body);
  auto document = JsonValue::Parse(text);
  // Makes sure the refusal below comes from the description's own checks and not from a typing
  // slip in the table.
  ASSERT_TRUE(document) << c.what << ": the case itself is no JSON";
  test::LogCapture errors(LogType::Error);
  EXPECT_FALSE(PlaneModelDesc::FromJson(*document, "Models/Planes/Test.json")) << c.what;
  // Exactly one message: a mistake that set off a string of follow-up errors would fail here too.
  ASSERT_EQ(errors.Messages().size(), 1u) << c.what;
  EXPECT_NE(errors.Messages()[0].find("Models/Planes/Test.json"), std::string::npos) << errors.Messages()[0];
  EXPECT_NE(errors.Messages()[0].find(c.named), std::string::npos) << c.what << ": " << errors.Messages()[0];
}

const BrokenCase c_Broken[] = {
    {"not an object", "[1, 2]", "expected an object"},
    {"no body at all", R"({ "nation": "Germany" })", "at least one body"},
    {"a section of three numbers", R"({ "lofts": [ { "sections": [[1, 0, 0.5], [0, 0, 1, 1]] } ] })", "sections[0]"},
    {"a single section", R"({ "lofts": [ { "sections": [[1, 0, 0.5, 0.5]] } ] })", "at least two sections"},
    {"two sections at one z", R"({ "lofts": [ { "sections": [[1, 0, 1, 1], [1, 0, 0.5, 0.5]] } ] })", "same z"},
    {"a body of two points", R"({ "lofts": [ { "sections": [[1, 0, 0, 0], [0, 0, 1, 0]] } ] })", "some width"},
    {"a pinched middle", R"({ "lofts": [ { "sections": [[1, 0, 1, 1], [0, 0, 0, 0], [-1, 0, 1, 1]] } ] })",
     "only the end sections"},
    {"too many sides", R"({ "lofts": [ { "sides": 64, "sections": [[1, 0, 1, 1], [0, 0, 1, 1]] } ] })", "sides"},
    {"a span of text", R"({ BODY, "surfaces": [ { "name": "Wing", "span": "long" } ] })", "surfaces[0].span"},
    {"a negative chord", R"({ BODY, "surfaces": [ { "chord": -2 } ] })", "surfaces[0].chord"},
    {"a wing swept past 75 degrees", R"({ BODY, "surfaces": [ { "sweep": 89 } ] })", "sweep"},
    {"gull panels out of order", R"({ BODY, "surfaces": [ { "panels": [[0.6, -10], [0.3, 8]] } ] })", "panels[1]"},
    {"an unknown paint", R"({ "lofts": [ { "paint": "Tartan", "sections": [[1, 0, 1, 1], [0, 0, 1, 1]] } ] })", "Camo"},
    {"an unknown nation", R"({ BODY, "nation": "Atlantis" })", "Germany, Japan, Italy"},
    {"a marking on nothing", R"({ BODY, "markings": [ { "kind": "Hinomaru", "on": "Wing" } ] })", "Wing"},
    {"propellers of two sizes",
     R"({ BODY, "propellers": [ { "at": [1, 0, 1], "radius": 1.5 }, { "at": [-1, 0, 1], "radius": 2 } ] })",
     "same radius"},
    {"a strut of no length", R"({ BODY, "struts": [ { "from": [1, 1, 1], "to": [1, 1, 1] } ] })", "struts[0]"},
    {"lofts that are no list", R"({ "lofts": { "name": "Fuselage" } })", "expected a list"},
};

// No name generator is given, so these tests are numbered by their place in the table; the text
// from PrintTo tells them apart in the output.
INSTANTIATE_TEST_SUITE_P(Descriptions, PlaneModelDescBrokenTest, ::testing::ValuesIn(c_Broken));

class PlaneModelDescTest : public test::HeadlessEngineTest {};

TEST_F(PlaneModelDescTest, AMisspeltMemberIsNamedAndTheRestStillBuilds) {
  // An unknown member only earns a warning, unlike a known member with a bad value, such as the
  // span of text above, which refuses the whole description.
  auto document =
      JsonValue::Parse(std::string("{ ") + c_Body + R"(, "surfaces": [ { "name": "Wing", "spn": 4, "chord": 2 } ] })");
  ASSERT_TRUE(document);
  test::LogCapture warnings(LogType::Warning);
  auto desc = PlaneModelDesc::FromJson(*document, "Models/Planes/Test.json");
  ASSERT_TRUE(desc);
  // The condition guards the index: if no warning was logged at all, the failure text is empty
  // instead of reading a missing element.
  EXPECT_TRUE(warnings.Contains("surfaces[0].spn")) << (warnings.Messages().empty() ? "" : warnings.Messages()[0]);
  EXPECT_TRUE(PlaneModelMesh::Build(*desc, PlaneModelMesh::e_Part::Body));
}

// --- The resource generator on bad files and names -------------------------------------------------

class PlaneModelResourceTest : public test::PlaneAssetsTest {
 protected:
  // The folder is filled while the base class's argument is being worked out, before any part of
  // the fixture exists, which is why the function must be static.
  PlaneModelResourceTest() : PlaneAssetsTest(FolderWithBrokenModel()) {}

  static std::string FolderWithBrokenModel() {
    // Static so that the folder object outlives this call and serves every test of the fixture.
    static test::TempFolder folder;
    std::filesystem::create_directories(folder / "Models/Planes");
    // Cut off in the middle of a list, so it fails in the JSON parser. Each stream is a temporary
    // that closes at the end of its statement, so the text is on disk before anything loads it.
    std::ofstream(folder / "Models/Planes/Broken.json") << "{ \"lofts\": [ { \"sections\": [[1, 0, 1";
    // Sound JSON with no body in it, so it gets past the parser and must be refused by the
    // description's checks.
    std::ofstream(folder / "Models/Planes/NoBody.json") << "{ \"nation\": \"Japan\" }";
    return folder.Path();
  }
};

TEST_F(PlaneModelResourceTest, DamagedMissingOrMisnamedModelsGiveNoMeshAndAMessage) {
  // In order: unparsable text, a description without a body, a file that does not exist, a part
  // called Wheel, and a name that steps out of the models' folder.
  const char* const paths[] = {"Models/Planes/Broken/Body", "Models/Planes/NoBody/Body", "Models/Planes/Missing/Body",
                               "Models/Planes/Broken/Wheel", "Models/Planes/../Broken/Body"};
  for (const char* path : paths) {
    // A fresh capture for each path, so that a message from one load cannot stand in for a silent
    // failure of the next.
    test::LogCapture errors(LogType::Error);
    EXPECT_FALSE(Resources::Load<Mesh>(path)) << path;
    EXPECT_FALSE(errors.Messages().empty()) << path << " failed without a message";
  }
}

}  // namespace
