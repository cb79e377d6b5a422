// The aircraft gallery on its shipped stage, over the shipped aircraft table and plane templates:
// paging, the common width, the gauges' ranges, the pack line, and what a changed or damaged
// table does to the kept plane and the model.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "combat/EnemyPlaneMgr.h"
#include "combat/Propellor.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/AirplaneSpec.h"
#include "scenery/MeshLib.h"
#include "ui/PlaneID.h"

namespace {

// Runs the plane gallery through its paging, gauges, pack line and damaged tables, one fixture per
// test. The constructor copies the aircraft table, instantiates the templates and takes the
// gallery instance; tests then set the static page index or replace the table and call Show,
// ShowPlane, NextPlane or PreviousPlane to see the effect. The page index, the table and the
// expansion flag are statics that outlive a test, so the destructor puts them back.
class PlaneIDTest : public test::ScreensTest {
 protected:
  PlaneIDTest() {
    m_table = AirplaneSpec::Specs();
    PlaneID::s_currentPlaneIndex = 0;
    EnemyPlaneMgr::s_includeExpansionPlanes = true;
    engine::Resources::Load<engine::Template>("Templates/ExpansionPacks")->Instantiate();
    engine::Resources::Load<engine::Template>("Templates/UI/PlaneID")->Instantiate();
    Step();
    m_gallery = PlaneID::Instance();
  }
  ~PlaneIDTest() override {
    AirplaneSpec::s_specs = m_table;
    EnemyPlaneMgr::s_includeExpansionPlanes = true;
    PlaneID::s_currentPlaneIndex = 0;
  }

  std::string Name() const { return m_gallery->m_nameText->GetText(); }
  // Hidden parents count too, so a part left active inside a closed gallery reads as not shown; so
  // does a null reference.
  bool Shown(const engine::Ref<engine::GameObject>& object) const { return object && object->ActiveInHierarchy(); }
  // The model's half-width along the stage's own x, in world units (the stage squared up first).
  float ModelHalfWidth() {
    // An axis-aligned extent of a turned plane mixes wing span with fuselage length, so the
    // rotation is dropped for the measurement and then restored, leaving the stage's turn as it
    // was.
    engine::Transform* attach = m_gallery->m_planeAttachPoint.Get();
    const engine::Quaternion turn = attach->LocalRotation();
    attach->SetLocalRotation(engine::Quaternion::Identity());
    const float half = MeshLib::CalculateBounds(*m_gallery->m_planeModel).extents.x;
    attach->SetLocalRotation(turn);
    return half;
  }
  // Starts from a copy of the ME109 row so that every figure is plausible and only the prefab and
  // the name differ.
  static AirplaneSpec Row(const std::string& prefab, const std::string& name) {
    AirplaneSpec spec = *AirplaneSpec::Get("ME109");
    spec.PrefabName = prefab;
    spec.Name = name;
    return spec;
  }

  std::vector<AirplaneSpec> m_table;
  PlaneID* m_gallery = nullptr;
};

TEST_F(PlaneIDTest, PagingShowsEveryPlaneButTheV2AtOneWidthWithTurningPropellers) {
  ASSERT_NE(m_gallery, nullptr);
  EXPECT_FALSE(m_gallery->IsOpen()) << "hidden until opened";
  std::vector<std::string> expected;
  for (const AirplaneSpec& spec : AirplaneSpec::Specs()) {
    // The expected list keeps table order, so the final comparison catches a skipped, repeated or
    // misplaced plane as well as a stray V2.
    if (spec.Class != EnemyPlane::e_Class::V2) expected.push_back(spec.Name);
  }
  ASSERT_GT(expected.size(), 10u);

  PlaneID::Show();
  ASSERT_TRUE(m_gallery->IsOpen());
  std::vector<std::string> seen;
  for (std::size_t page = 0; page < expected.size(); ++page) {
    Step();
    seen.push_back(Name());
    EXPECT_EQ(Shown(m_gallery->m_prevButton), page > 0) << Name();
    EXPECT_EQ(Shown(m_gallery->m_nextButton), page + 1 < expected.size()) << Name();
    ASSERT_TRUE(m_gallery->m_planeModel) << Name();
    // m_maxBoundsWidth is compared with a half-width: the model's full span is about twice that
    // field.
    EXPECT_NEAR(ModelHalfWidth(), m_gallery->m_maxBoundsWidth, 0.5f) << Name();
    // Only the drawn parts come along: no flight model, engine or aim marker on the stage.
    EXPECT_EQ(m_gallery->m_planeModel->GetComponentInChildren<EnemyPlane>(true), nullptr) << Name();
    // No press on the last page, so the loop ends with the index on the last plane and the next
    // press tests the upper limit.
    if (page + 1 < expected.size()) m_gallery->NextPlane();
  }
  EXPECT_EQ(seen, expected);

  // Past the last plane the index holds.
  m_gallery->NextPlane();
  EXPECT_EQ(PlaneID::s_currentPlaneIndex, static_cast<int>(expected.size()) - 1);
  EXPECT_EQ(Name(), expected.back());

  // Back to the first: the Bf 109's propeller turns on the stage.
  for (std::size_t i = 0; i < expected.size() + 2; ++i) m_gallery->PreviousPlane();
  // The loop presses more often than there are pages: with 20 planes, 19 presses reach 0 and the
  // other 3 of the 22 must hold there.
  EXPECT_EQ(PlaneID::s_currentPlaneIndex, 0);
  std::vector<Propellor*> propellers;
  m_gallery->m_planeModel->GetComponentsInChildren(propellers);
  ASSERT_EQ(propellers.size(), 1u);
  const engine::Quaternion before = propellers[0]->GetTransform().LocalRotation();
  Step(5);
  // For unit quaternions the dot product is the cosine of half the angle between them, so below
  // 0.9999 means a turn of more than about 1.6 degrees in five frames.
  EXPECT_LT(engine::Quaternion::Dot(before, propellers[0]->GetTransform().LocalRotation()), 0.9999f);
}

TEST_F(PlaneIDTest, TheWeakestPlaneOfAFigureShowsAnEmptyGaugeAndTheStrongestAFullOne) {
  struct Gauge {
    const char* figure;
    // A pointer to member, so one loop can read a different gauge of the same gallery for each
    // figure.
    engine::Ref<engine::Image> PlaneID::*gauge;
    float (*value)(const AirplaneSpec&);
  };
  const Gauge gauges[] = {
      {"acceleration", &PlaneID::m_accelGauge, [](const AirplaneSpec& s) { return s.EnginePower; }},
      {"speed", &PlaneID::m_speedGauge, [](const AirplaneSpec& s) { return s.MaxSpeed; }},
      {"agility", &PlaneID::m_agilityGauge, [](const AirplaneSpec& s) { return static_cast<float>(s.Agility()); }},
      {"armour", &PlaneID::m_armorGauge, [](const AirplaneSpec& s) { return static_cast<float>(s.HitPoints); }},
  };
  const std::vector<AirplaneSpec> planes = PlaneID::DisplayedPlaneSpecs();
  PlaneID::Show();
  for (const Gauge& g : gauges) {
    // Both searches start at row 0 and compare strictly, so among equal planes the first one
    // stands.
    int weakest = 0, strongest = 0;
    for (int i = 0; i < static_cast<int>(planes.size()); ++i) {
      if (g.value(planes[i]) < g.value(planes[weakest])) weakest = i;
      if (g.value(planes[i]) > g.value(planes[strongest])) strongest = i;
    }
    // The index counts within DisplayedPlaneSpecs, not the full table, so the search must run over
    // that same list.
    PlaneID::s_currentPlaneIndex = weakest;
    m_gallery->ShowPlane();
    EXPECT_FLOAT_EQ((m_gallery->*g.gauge)->FillAmount(), 0.0f) << g.figure << " of " << Name();
    PlaneID::s_currentPlaneIndex = strongest;
    m_gallery->ShowPlane();
    EXPECT_FLOAT_EQ((m_gallery->*g.gauge)->FillAmount(), 1.0f) << g.figure << " of " << Name();
  }
  // The V2 (the fastest row of the table) is no part of the speed range.
  PlaneID::s_currentPlaneIndex = 0;
  m_gallery->ShowPlane();
  // If the V2's speed set the top of the range, every other plane's fill would be pushed down; the
  // first plane staying above 0.3 guards against that.
  EXPECT_GT(m_gallery->m_speedGauge->FillAmount(), 0.3f) << Name();
}

TEST_F(PlaneIDTest, APlaneTheManagerDoesNotFlyNamesItsPackInsteadOfTheGauges) {
  EnemyPlaneMgr::s_includeExpansionPlanes = false;
  const std::vector<AirplaneSpec> planes = PlaneID::DisplayedPlaneSpecs();
  int macchi = -1;
  for (int i = 0; i < static_cast<int>(planes.size()); ++i) {
    if (planes[i].PrefabName == "MC202") macchi = i;
  }
  // The -1 start marks a missing row, and the assertion stops the test before it could be used as
  // a page.
  ASSERT_GE(macchi, 0);
  PlaneID::s_currentPlaneIndex = macchi;
  PlaneID::Show();
  EXPECT_FALSE(Shown(m_gallery->m_stats));
  ASSERT_TRUE(m_gallery->m_expansionText->GetGameObject().ActiveInHierarchy());
  EXPECT_EQ(m_gallery->m_expansionText->GetText(),
            "From the expansion " + engine::LocalizationManager::Translate("Expansions/Italy01_Title"));
  EXPECT_TRUE(m_gallery->m_planeModel) << "the model shows all the same";

  PlaneID::s_currentPlaneIndex = 0;
  m_gallery->ShowPlane();
  EXPECT_TRUE(Shown(m_gallery->m_stats));
  EXPECT_FALSE(m_gallery->m_expansionText->GetGameObject().ActiveInHierarchy());
}

TEST_F(PlaneIDTest, TheKeptPlaneIsHeldInsideAShorterOrEmptyTable) {
  PlaneID::s_currentPlaneIndex = 15;  // kept from a visit with the full table
  AirplaneSpec::s_specs = {m_table[0], m_table[1], m_table[2]};
  PlaneID::Show();
  // Index 15 against three rows is pulled back to the last one, 2, when the gallery opens.
  EXPECT_EQ(PlaneID::s_currentPlaneIndex, 2);
  EXPECT_EQ(Name(), m_table[2].Name);
  EXPECT_FALSE(Shown(m_gallery->m_nextButton));
  EXPECT_TRUE(Shown(m_gallery->m_prevButton));

  AirplaneSpec::s_specs.clear();
  // The table empties while the gallery is open, so this press must read it afresh. With no rows,
  // the last index would be -1; the gallery has to settle on 0 and drop the old model and name.
  m_gallery->NextPlane();
  EXPECT_EQ(PlaneID::s_currentPlaneIndex, 0);
  EXPECT_FALSE(m_gallery->m_planeModel);
  EXPECT_EQ(Name(), "");
  EXPECT_FALSE(Shown(m_gallery->m_nextButton));
  EXPECT_FALSE(Shown(m_gallery->m_prevButton));
  m_gallery->PreviousPlane();
  EXPECT_EQ(PlaneID::s_currentPlaneIndex, 0);
}

TEST_F(PlaneIDTest, AMissingTemplateOrAModelWithNoWidthIsShownWithoutAModel) {
  // "Planes/Flat" draws a body squashed to no width at all.
  m_engine->GetResources().RegisterGenerator<engine::Template>(
      {}, [](const std::string&, const std::string& path) -> std::shared_ptr<engine::Template> {
        // Answers for the one made-up path only, so the real plane in the third row still loads
        // its own template.
        if (path != "Planes/Flat") return nullptr;
        return engine::Template::FromText(path, "Flat.json", R"({"root": {"name": "Flat", "children": [
            {"name": "Body", "transform": {"scale": [0, 1, 1]},
             "components": [{"type": "MeshFilter", "mesh": "Builtin/Cube"},
                            {"type": "MeshRenderer", "materials": ["Materials/Planes/PlaneBody"]}]}]}})");
      });
  // The whole list is built before the assignment replaces the table, so Row can still find ME109
  // there.
  AirplaneSpec::s_specs = {Row("NoSuchPlane", "Ghost"), Row("Flat", "Flatty"), m_table[0]};
  test::LogCapture log;
  PlaneID::Show();
  EXPECT_EQ(Name(), "Ghost");
  EXPECT_FALSE(m_gallery->m_planeModel);
  // In no pack and not flown: the pack line with an empty title.
  EXPECT_EQ(m_gallery->m_expansionText->GetText(), "From the expansion ");

  m_gallery->NextPlane();
  EXPECT_EQ(Name(), "Flatty");
  EXPECT_FALSE(m_gallery->m_planeModel);
  // A zero width cannot be scaled up to the common width, since the factor would divide by zero;
  // the gallery logs the plane and shows no model.
  EXPECT_TRUE(log.Contains("Flat measures"));

  m_gallery->NextPlane();
  // Two failed pages in a row must not keep the next good plane from appearing at its normal
  // width.
  ASSERT_TRUE(m_gallery->m_planeModel);
  EXPECT_NEAR(ModelHalfWidth(), m_gallery->m_maxBoundsWidth, 0.5f);
  Step();
  std::vector<engine::MeshRenderer*> drawn;
  // Searches everything under the attach point rather than just the current model, so a leftover
  // from the flat plane with infinite or NaN bounds would be caught too.
  m_gallery->m_planeAttachPoint->GetGameObject().GetComponentsInChildren(drawn);
  for (engine::MeshRenderer* renderer : drawn) {
    EXPECT_TRUE(std::isfinite(renderer->WorldBounds().extents.x)) << renderer->GetGameObject().Name();
  }
}

}  // namespace
