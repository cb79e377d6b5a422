// The aircraft contact sheet: every enemy plane template, loaded with its generated model and
// drawn with real OpenGL (SDL's offscreen driver), one per cell, seen three-quarters from the
// front as it comes at the guns. The pictures go to /tmp/planes/ for a person to look at; the
// test itself checks that every cell shows a plane and that the planes are painted (not one
// flat colour).
//
//   ninja -C build/models combat_models_gl_tests &&
//     ASAN_OPTIONS=detect_leaks=0 build/models/tests/combat/combat_models_gl_tests
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "combat/PlaneLookGl.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Screen.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;

namespace {

constexpr int c_Width = 1500;
constexpr int c_Height = 1000;
constexpr int c_Columns = 5;
constexpr int c_Rows = 4;
constexpr float c_Distance = 1000.0f;
constexpr float c_FieldOfView = 40.0f;

const char* const c_Models[] = {"ME109", "FW190", "BF110", "ME262", "JU88", "A6M2b", "Ju87B1", "F1M2", "A6M2N", "B5N1",
                                "HE111", "G4M",   "V1",    "Ju390", "V2",   "MC202", "CR42",   "SM79", "BR20"};
constexpr Color32 c_Sky = test::c_PlaneSky;

using test::Picture;

bool IsSky(const Color32& c) {
  return std::abs(c.r - c_Sky.r) < 6 && std::abs(c.g - c_Sky.g) < 6 && std::abs(c.b - c_Sky.b) < 6;
}

class PlaneContactSheetTest : public test::PlaneLookGlTest {
 protected:
  PlaneContactSheetTest() : PlaneLookGlTest(c_Width, c_Height) {}

  void Lights() { SkyCameraAndSun(c_FieldOfView); }

  // Lays every template out in the grid, turned by `eulerDegrees` from facing the guns (-z), and
  // scaled so that each plane fills its cell whatever its real size.
  void LayOut(const Vector3& eulerDegrees) {
    const float halfHeight = c_Distance * std::tan(c_FieldOfView * 0.5f * Mathf::c_Deg2Rad);
    const float halfWidth = halfHeight * static_cast<float>(c_Width) / static_cast<float>(c_Height);
    const float cellWidth = 2 * halfWidth / c_Columns, cellHeight = 2 * halfHeight / c_Rows;
    int index = 0;
    for (const char* model : c_Models) {
      auto tmpl = Resources::Load<Template>(std::string("Planes/") + model);
      ASSERT_TRUE(tmpl) << model;
      const int column = index % c_Columns, row = index / c_Columns;
      ++index;
      GameObject* cell = GameObject::Create(std::string("Cell ") + model);
      cell->GetTransform().SetPosition(
          Vector3(-halfWidth + cellWidth * (column + 0.5f), halfHeight - cellHeight * (row + 0.5f), c_Distance));
      GameObject* plane = tmpl->Instantiate(&cell->GetTransform());
      ASSERT_NE(plane, nullptr) << model;
      plane->GetTransform().SetLocalPosition(Vector3());
      plane->GetTransform().SetLocalRotation(Quaternion::Euler(0, 180, 0) * Quaternion::Euler(eulerDegrees));
      if (Transform* aim = plane->GetTransform().Find("AimAssist")) aim->GetGameObject().SetActive(false);
      m_cells.push_back({model, cell, plane});
    }
    Step();
    for (auto& c : m_cells) {
      const Transform* body = c.plane->GetTransform().Find("Body");
      if (!body) body = c.plane->GetTransform().Find("Spin/Body");
      ASSERT_NE(body, nullptr) << c.model;
      const Bounds bounds = body->GetGameObject().GetComponent<MeshRenderer>()->WorldBounds();
      const float size = std::max({bounds.Size().x, bounds.Size().y * 1.3f, bounds.Size().z});
      ASSERT_GT(size, 0.0f) << c.model << " has no visible body";
      const float fit = 0.95f * std::min(cellWidth, cellHeight * 1.25f) / size;
      c.cell->GetTransform().SetLocalScale(Vector3(fit, fit, fit));
      c.column = static_cast<int>(&c - m_cells.data()) % c_Columns;
      c.row = static_cast<int>(&c - m_cells.data()) / c_Columns;
    }
    Step();
  }

  // Every cell shows a plane: enough non-sky pixels, in more than a couple of colours.
  void ExpectEveryCellPainted(const Picture& picture) {
    ASSERT_EQ(picture.width, c_Width);
    ASSERT_EQ(picture.height, c_Height);
    const int cw = c_Width / c_Columns, ch = c_Height / c_Rows;
    for (const auto& c : m_cells) {
      int covered = 0;
      std::set<int> colours;
      const int x0 = c.column * cw, y0 = (c_Rows - 1 - c.row) * ch;
      for (int y = y0; y < y0 + ch; y += 2) {
        for (int x = x0; x < x0 + cw; x += 2) {
          const Color32 p = picture.At(x, y);
          if (IsSky(p)) continue;
          ++covered;
          colours.insert((p.r / 24) * 10000 + (p.g / 24) * 100 + p.b / 24);
        }
      }
      const int samples = (cw / 2) * (ch / 2);
      EXPECT_GT(covered, samples / 60) << c.model << " barely shows in its cell";
      EXPECT_GT(colours.size(), 6u) << c.model << " is drawn in too few colours to carry its paint";
    }
  }

  struct CellInfo {
    std::string model;
    GameObject* cell = nullptr;
    GameObject* plane = nullptr;
    int column = 0, row = 0;
  };
  std::vector<CellInfo> m_cells;
};

TEST_F(PlaneContactSheetTest, ThreeQuarterFrontViewOfEveryPlane) {
  Lights();
  // Nose toward the camera and turned 35 degrees to its right, seen a little from above.
  LayOut(Vector3(15, -35, -10));
  ExpectEveryCellPainted(Shoot("/tmp/planes/contact.png"));
}

TEST_F(PlaneContactSheetTest, FromBelowAsTheyPassOverhead) {
  Lights();
  // Seen from below and to the side, as a plane crosses above the guns.
  LayOut(Vector3(-40, -70, 15));
  ExpectEveryCellPainted(Shoot("/tmp/planes/contact-below.png"));
}

TEST_F(PlaneContactSheetTest, AtTheGamesDistances) {
  Lights();
  // The game's own view: a fighter, a carrier plane and a bomber at 500, 1000, 2000 and 4000
  // units, each shrunk by its own distance scale, heading for the guns.
  Camera* camera = Camera::Main();
  ASSERT_NE(camera, nullptr);
  camera->SetFieldOfView(50.0f);
  const char* const models[] = {"ME109", "A6M2b", "HE111"};
  const float distances[] = {500.0f, 1000.0f, 2000.0f, 4000.0f};
  std::vector<GameObject*> planes;
  for (int row = 0; row < 3; ++row) {
    auto tmpl = Resources::Load<Template>(std::string("Planes/") + models[row]);
    ASSERT_TRUE(tmpl) << models[row];
    for (int column = 0; column < 4; ++column) {
      const float z = distances[column];
      const float across = std::tan((-28.0f + 18.0f * static_cast<float>(column)) * Mathf::c_Deg2Rad);
      const float up = std::tan((12.0f - 12.0f * static_cast<float>(row)) * Mathf::c_Deg2Rad);
      GameObject* plane = tmpl->Instantiate(Vector3(across * z, up * z, z), Quaternion::Euler(-8, 200, 12));
      ASSERT_NE(plane, nullptr);
      if (Transform* aim = plane->GetTransform().Find("AimAssist")) aim->GetGameObject().SetActive(false);
      planes.push_back(plane);
    }
  }
  Step(2);
  const Picture picture = Shoot("/tmp/planes/distances.png");
  ASSERT_EQ(picture.width, c_Width);
  int covered = 0;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) covered += IsSky(picture.At(x, y)) ? 0 : 1;
  }
  EXPECT_GT(covered, 2000) << "the planes barely show at the game's distances";
}

}  // namespace
