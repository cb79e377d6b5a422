// PlaneID: the aircraft identification gallery, reached from the main menu. Each enemy aircraft
// of the table (all but the V2 rocket) turns on a stage of its own, built from its template at
// one common width, with its name and four gauges (acceleration, speed, agility, armour) scaled
// between the weakest and the strongest plane. A plane the enemy manager does not fly shows the
// line naming its expansion pack instead of the gauges.
//
// The gallery is not a screen of the manager: opening it hides every screen, removes the world
// and switches off the player's gun position, the loading screen and the overlay; closing it
// brings them back and opens the main menu. The plane last shown is kept for the next visit.
//
// Contents: statics · buttons · stage steps · component · fields.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "foundation/AirplaneSpec.h"

namespace engine {
class AudioListener;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

class PlaneID : public engine::Component {
 public:
  // --- Statics --------------------------------------------------------------------------------
  // The gallery of the loaded level (set at creation); nullptr without one.
  static PlaneID* Instance();
  // Opens the gallery (the main menu's button). Without a gallery in the level: logged, nothing.
  static void Show();
  // Every row of the aircraft table but the V2 rockets, in table order.
  static std::vector<AirplaneSpec> DisplayedPlaneSpecs();
  // The plane on show; kept between visits and held inside the list when the list changes.
  static inline int s_currentPlaneIndex = 0;

  // --- Buttons (bound in data) ----------------------------------------------------------------
  // Closes the gallery and opens the main menu.
  void Hide();
  void NextPlane();
  void PreviousPlane();

  // --- Stage steps ----------------------------------------------------------------------------
  // Puts the plane at s_currentPlaneIndex on the stage, with its name, gauges and paging buttons.
  void ShowPlane();
  // Name and gauge fills of `spec`, each in its range.
  void SetStats(const AirplaneSpec& spec);
  // The four ranges over the displayed planes: (minimum, maximum), from (+infinity, 0).
  void GetRanges();
  // Whether the gallery is open.
  bool IsOpen() const;

  // --- Component ------------------------------------------------------------------------------
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnDestroy() override;
  static void RegisterType();

  // --- Fields (set in the stage's file unless noted) ------------------------------------------
  engine::Ref<engine::Transform> m_planeAttachPoint;
  engine::Ref<engine::Text> m_nameText;
  engine::Ref<engine::Image> m_accelGauge;
  engine::Ref<engine::Image> m_speedGauge;
  engine::Ref<engine::Image> m_agilityGauge;
  engine::Ref<engine::Image> m_armorGauge;
  engine::Ref<engine::GameObject> m_nextButton;
  engine::Ref<engine::GameObject> m_prevButton;
  float m_maxBoundsWidth = 120.0f;  // world units: the half-width every model is scaled to
  engine::Ref<engine::GameObject> m_stats;
  engine::Ref<engine::Text> m_expansionText;
  engine::Color m_skyColor{0.55f, 0.62f, 0.75f, 1.0f};
  engine::Color m_equatorColor{0.45f, 0.46f, 0.47f, 1.0f};
  engine::Color m_groundColor{0.24f, 0.22f, 0.20f, 1.0f};
  float m_turnRate = 12.0f;  // degrees per second the stage turns the model about the vertical
  // Computed at creation: (minimum, maximum) of each figure.
  engine::Vector2 m_accelRange;
  engine::Vector2 m_speedRange;
  engine::Vector2 m_agilityRange;
  engine::Vector2 m_armorRange;
  // The model on show (set at run time).
  engine::Ref<engine::GameObject> m_planeModel;

 private:
  // The drawn parts of the plane's template, gathered under one new object below the
  // (inactive) parts holder; nullptr, logged, when the template is missing or draws nothing.
  engine::GameObject* BuildModel(const std::string& prefabName);
  void RemoveModel();
  void SetExpansionLine(const std::string& prefabName);
  // A listener on the stage camera while the gallery is open and nothing else hears; taken away
  // again at closing.
  void LendEars();
  void ReturnEars();
  void KeepFocus();
  engine::GameObject& PartsHolder();

  // What opening switched off or changed, given back at closing.
  struct Restore {
    engine::Ref<engine::GameObject> loadScreen;
    engine::Ref<engine::GameObject> player;
    engine::Color sky, equator, ground;
    bool fog = false;
    float fogDensity = 0.0f;
    float coverAlpha = -1.0f;                 // below 0: the cover was not touched
    engine::Ref<engine::AudioListener> ears;  // lent to the stage camera; empty when not needed
  } m_restore;

  engine::Ref<engine::GameObject> m_partsHolder;
  engine::EventToken m_backToken;
  static inline engine::Ref<PlaneID> s_instance;
};
