// World: the component at the root of a loaded world (the scenery, sky and fog of one setting,
// the floor height, the enemy spawn boxes), and on its class side the world list, the state of
// the current load and the loading routines.
//
// One world is loaded per wave. A load covers the screen with the cover art, swaps the world
// object over several frames, lets the enemy manager build the wave, marks the world Ready and
// uncovers the screen. The routines run on the GameState object, so quitting a game stops them.
//
// Contents: state · the loaded world's properties · world list · loading · sky and shaders ·
// surface under a point · component fields.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/InstanceCount.h"
#include "engine/core/Ref.h"
#include "engine/core/Resources.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {
class Material;
class Transform;
}  // namespace engine

class World : public engine::Component, public engine::InstanceCount<World> {
 public:
  enum class e_State { Loading = 0, Ready = 1 };

  // Worlds flown per wave: every wave gets a world of its own.
  static constexpr int WavesPerWorld = 1;

  // Loading until the first load ends; the enemy manager waits for Ready before it launches.
  static inline e_State State = e_State::Loading;

  // --- The loaded world ---------------------------------------------------------------------
  // The cached component; else the World found in the scene; else nullptr. Never creates one.
  static World* Instance();

  // Each answers for the case without a world too.
  static float Floor();                  // -10000 without a world
  static float GroundSpeed();            // Player::Speed without a world
  static void GroundSpeed(float speed);  // changes the loaded world only
  static bool AllowChutes();             // true without a world
  static std::string Name();             // "" without a world
  static int Index();                    // 0 without a world
  // GroundSpeed when the world scrolls at its ground speed, else the player's flying speed.
  static float ScrollSpeed();

  // --- World list ---------------------------------------------------------------------------
  // The stock worlds (World05 only on devices above the low tier, or when asked for all), then
  // the worlds of every expansion pack in pack order.
  static std::vector<std::string> GetPrefabNames(bool includeHardwareLimited);
  // The shown names ("WorldNames/" + resource name, translated), in the same order.
  static std::vector<std::string> GetWorldNames(bool includeHardwareLimited);
  // Of the device's list (hardware-limited worlds left out).
  static int Count();
  // The name at a 0-based index of that list; the first world (logged) outside it.
  static std::string IndexToName(int index);
  // A random name of that list (practice games).
  static std::string GetRandomPrefabName();

  // --- Loading ------------------------------------------------------------------------------
  // Starts iLoadAndPlay on the GameState object (not waited for).
  static void Load(const std::string& name, bool firstWave, bool launchPlanes);
  // Loads the world of the current wave number, unless the game is over.
  static void LoadNext();
  // Cover, load, recentre the gun, create the wave, mark Ready, uncover. Runs hosted by
  // whichever component starts it (the GameState object in the game).
  static engine::Routine iLoadAndPlay(std::string name, bool firstWave, bool launchPlanes);
  // Swaps the world object over a few frames: destroy, create, let the scenery build, quality
  // switches, spawn boxes and shader values, a random start on the ground tile.
  static engine::Routine iLoad(std::string name);

  // --- Sky and shaders ----------------------------------------------------------------------
  // The loaded world's sky material, ambient colours and fog (linear, switched on) to the
  // renderer.
  static void LoadSky();
  // "_WorldOffsetSpeed" = ScrollSpeed, "_OffsetY" = -500.
  static void SetShaderData();
  // Destroys the object of every World in the scene.
  static void Destroy();

  // --- Surface under a point ----------------------------------------------------------------
  // The tag of the "Background" object that the ray from the player's camera towards `pos`
  // hits ("Water", "Dirt", ...); the zero vector looks straight ahead; "" when nothing is hit.
  static std::string GetSurfaceTag(const engine::Vector3& pos);

  // The resource name of the last world the loader made (the practice world selection).
  static inline std::string s_lastLoaded;
  static const std::vector<std::string>& StockWorldNames();
  // 1-based numbers of stock worlds that low-tier devices do not get.
  static const std::vector<int>& HQWorlds();

  // --- Component ----------------------------------------------------------------------------
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  static void RegisterType();

  int m_index = 0;
  engine::ResourceRef<engine::Material> m_skyboxMat;
  float m_floor = 0.0f;
  bool m_allowChutes = true;
  engine::Color m_skyColor{0.55f, 0.62f, 0.75f, 1.0f};
  engine::Color m_equatorColor{0.45f, 0.46f, 0.47f, 1.0f};
  engine::Color m_groundColor{0.24f, 0.22f, 0.20f, 1.0f};
  engine::Color m_fogColor{0.5f, 0.5f, 0.5f, 1.0f};
  float m_fogStart = 1000.0f;
  // Where the fog is full (linear fog); the enemy planes come from as far as 5000.
  float m_fogEnd = 5000.0f;
  engine::Ref<engine::Transform> m_enemyPositionBoxRoot;
  float m_groundSpeed = 500.0f;
  bool m_scrollAtGroundSpeed = false;

 private:
  static void ClearStatics();
  static inline engine::Ref<World> instance;
  static inline bool s_clearRegistered = false;
};
