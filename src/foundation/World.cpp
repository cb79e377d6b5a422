#include "foundation/World.h"

#include <algorithm>
#include <string>
#include <vector>

#include "combat/Competitive.h"
#include "combat/EnemyPlaneMgr.h"
#include "combat/Gun.h"
#include "combat/Player.h"
#include "combat/Wave.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "foundation/BuildInfo.h"
#include "foundation/Extensions.h"
#include "foundation/GUIDebug.h"
#include "foundation/GameSettings.h"
#include "foundation/GameState.h"
#include "foundation/Hardware.h"
#include "foundation/LoadScreen.h"
#include "foundation/QualitySwitch.h"
#include "foundation/SingleInstance.h"
#include "input/InputMode.h"
#include "online/ExpansionPack.h"
#include "online/ExpansionPacks.h"
#include "scenery/ScrollingTerrain.h"
#include "ui/CovertArt.h"
#include "ui/TermCatalog.h"

namespace {

constexpr float c_NoWorldFloor = -10000.0f;
constexpr float c_ShaderOffsetY = -500.0f;
constexpr std::string_view c_ResourceFolder = "Worlds/";
constexpr std::string_view c_SurfaceLayer = "Background";

}  // namespace

// --- The loaded world ---------------------------------------------------------------------------

World* World::Instance() {
  // A world on its way out (destruction waits for the end of the frame) is not the loaded world
  // any more.
  if (World* cached = instance.Get(); SingleInstance::IsLive(cached)) return cached;
  // Effects ask for the floor every frame of every piece of debris, in menus and tests too where
  // no world exists: a search of every loaded object each time made that quadratic.
  if (Existing() == 0) {
    instance.Reset();
    return nullptr;
  }
  std::vector<World*> all;
  engine::GameObject::FindObjectsOfType<World>(all, false);
  for (World* world : all) {
    if (!SingleInstance::IsLive(world)) continue;
    instance.Reset(world);
    return world;
  }
  instance.Reset();
  return nullptr;
}

float World::Floor() {
  World* world = Instance();
  return world ? world->m_floor : c_NoWorldFloor;
}

float World::GroundSpeed() {
  World* world = Instance();
  return world ? world->m_groundSpeed : Player::Speed;
}

void World::GroundSpeed(float speed) {
  if (World* world = Instance()) world->m_groundSpeed = speed;
}

bool World::AllowChutes() {
  World* world = Instance();
  return world ? world->m_allowChutes : true;
}

std::string World::Name() {
  World* world = Instance();
  return world ? world->GetGameObject().Name() : std::string();
}

int World::Index() {
  World* world = Instance();
  return world ? world->m_index : 0;
}

// The world's own ground speed counts only when it is flagged to scroll at it. Otherwise the
// scroll follows the player's speed, even though GroundSpeed still answers with the world's value.
float World::ScrollSpeed() {
  World* world = Instance();
  if (world && world->m_scrollAtGroundSpeed) return world->m_groundSpeed;
  return Player::Speed;
}

// --- World list -------------------------------------------------------------------------------

const std::vector<std::string>& World::StockWorldNames() {
  static const std::vector<std::string> names = {"World01", "World02", "World03", "World04", "World05"};
  return names;
}

const std::vector<int>& World::HQWorlds() {
  static const std::vector<int> numbers = {5};
  return numbers;
}

std::vector<std::string> World::GetPrefabNames(bool includeHardwareLimited) {
  std::vector<std::string> names;
  const bool lowTier = !includeHardwareLimited && Hardware::Quality() == Hardware::e_quality::low;
  const auto& stock = StockWorldNames();
  const auto& limited = HQWorlds();
  for (std::size_t i = 0; i < stock.size(); ++i) {
    // HQWorlds counts from 1 and the loop from 0: i = 4 gives number 5, so on low-tier hardware
    // "World05" is left out.
    const int number = static_cast<int>(i) + 1;
    if (lowTier && std::find(limited.begin(), limited.end(), number) != limited.end()) continue;
    names.push_back(stock[i]);
  }
  // Pack worlds follow the stock ones, so their indices depend on the hardware tier: the first
  // pack world has index 5 normally, but 4 where "World05" is left out. Store names rather than
  // indices.
  for (ExpansionPack* pack : ExpansionPacks::AllPacks()) {
    if (pack) names.insert(names.end(), pack->m_worlds.begin(), pack->m_worlds.end());
  }
  return names;
}

// Keeps the order of GetPrefabNames, so with the same flag an index means the same world in both
// lists.
std::vector<std::string> World::GetWorldNames(bool includeHardwareLimited) {
  std::vector<std::string> shown;
  for (const std::string& name : GetPrefabNames(includeHardwareLimited)) {
    shown.push_back(TermCatalog::Translate("WorldNames/" + name));
  }
  return shown;
}

// Counts the same filtered list that IndexToName reads, so indices from 0 to Count() - 1 are valid
// there.
int World::Count() { return static_cast<int>(GetPrefabNames(false).size()); }

std::string World::IndexToName(int index) {
  const std::vector<std::string> names = GetPrefabNames(false);
  if (index >= 0 && index < static_cast<int>(names.size())) return names[static_cast<std::size_t>(index)];
  // Callers compute their indices from Count; one outside the list is a fault upstream, and the
  // first world keeps the game flying.
  engine::Log::Error("World index " + std::to_string(index) + " is outside the world list (" +
                     std::to_string(names.size()) + " worlds); loading the first world");
  return names.empty() ? StockWorldNames().front() : names.front();
}

std::string World::GetRandomPrefabName() {
  std::vector<std::string> names = GetPrefabNames(false);
  Extensions::Shuffle(names);
  return names.empty() ? StockWorldNames().front() : names.front();
}

// --- Loading ------------------------------------------------------------------------------------

void World::Load(const std::string& name, bool firstWave, bool launchPlanes) {
  // Hosted by GameState, so that quitting the game stops a load under way.
  if (GameState* state = GameState::Instance()) state->StartRoutine(iLoadAndPlay(name, firstWave, launchPlanes));
}

// After a game over no further world is loaded. Otherwise the current wave number picks the world,
// and the load counts as a later wave, not the first.
void World::LoadNext() {
  if (GameState::State() == e_GameState::GameOver) return;
  Load(Wave::GetWorldName(EnemyPlaneMgr::WaveNumber()), false, true);
}

namespace {

// Stops whatever runs on the cover art and fades it to `target` over a second, waiting for the
// fade; without a cover art there is nothing to wait for.
engine::Routine FadeCover(float target) {
  CovertArt* cover = CovertArt::Instance();
  if (!cover) co_return;
  // This must come before the new fade starts, or it would stop that one too. It covers all
  // components of the object, because a routine that still changes the cover may be hosted by
  // another of them.
  for (auto& component : cover->GetGameObject().Components()) component->StopAllRoutines();
  engine::RoutineHandle fade = cover->StartRoutine(cover->iFadeTo(target, 1.0f));
  co_await fade;
}

// A load that is stopped half-way (the player quits, the host goes) must not leave the loading
// indicator over the menus, nor the world state at Loading for the HUD and the enemy manager.
struct LoadInterruptedGuard {
  // Set by the routine once it has put the state and the indicator right itself; until then the
  // destructor does so.
  bool finished = false;
  LoadInterruptedGuard() = default;
  LoadInterruptedGuard(const LoadInterruptedGuard&) = delete;
  LoadInterruptedGuard& operator=(const LoadInterruptedGuard&) = delete;
  ~LoadInterruptedGuard() {
    if (finished) return;
    LoadScreen::ShowLoading(false);
    World::State = World::e_State::Ready;
  }
};

}  // namespace

// The name is taken by value because the routine outlives the call that started it; a reference
// could dangle after the first wait.
engine::Routine World::iLoadAndPlay(std::string name, bool firstWave, bool launchPlanes) {
  // The forced number counts from 1, and 0 means no override: 3 becomes index 2, which is
  // "World03".
  if (GUIDebug::ForceWorldNum() > 0) name = IndexToName(GUIDebug::ForceWorldNum() - 1);

  // Created before the state changes, so that a stop at one of the waits below finds the guard in
  // place.
  LoadInterruptedGuard guard;
  LoadScreen::ShowLoading(true);
  State = e_State::Loading;

  // Waiting for the fade here keeps the old world in place until the cover is up; iLoad destroys
  // it first thing.
  co_await FadeCover(1.0f);

  if (GameSettings::CompetitiveMode() || GameSettings::BlitzMode()) Competitive::Init();

  co_await iLoad(name);

  // In blaster mode the view is recentred before the first wave only.
  if (firstWave || !InputMode::BlasterMode()) {
    Gun::Center();
    co_await engine::WaitForSeconds(1.0f);
  }

  if (launchPlanes) {
    GUIDebug::Log("Creating wave # {0}", {std::to_string(EnemyPlaneMgr::WaveNumber())});
    if (EnemyPlaneMgr* manager = EnemyPlaneMgr::Instance()) {
      // The manager hosts the wave routine, but this one waits for it, so State does not turn to
      // Ready before the wave is made.
      engine::RoutineHandle create = manager->StartRoutine(manager->iCreateWave());
      co_await create;
    }
  }

  State = e_State::Ready;
  // From here on a stop needs no tidying: the state is set and the indicator goes before the next
  // wait. Only the cover is still fading.
  guard.finished = true;
  LoadScreen::ShowLoading(false);
  co_await FadeCover(0.0f);

  co_await engine::NextFrame();
}

engine::Routine World::iLoad(std::string name) {
  Destroy();
  // Destroyed objects live until the end of the frame; without this wait the old and the new world
  // would exist side by side.
  co_await engine::NextFrame();

  if (BuildInfo::Debug()) engine::Log::Info("loading world " + name);
  std::shared_ptr<engine::Template> tmpl =
      engine::Resources::Load<engine::Template>(std::string(c_ResourceFolder) + name);
  // The fallback is skipped when the first world itself failed to load, since the same request
  // would only be repeated.
  if (!tmpl && name != StockWorldNames().front()) {
    // A name without a resource is a fault upstream; the first world keeps the game going.
    engine::Log::Error("World '" + name + "' has no resource " + std::string(c_ResourceFolder) + name + "; loading " +
                       StockWorldNames().front() + " instead");
    name = StockWorldNames().front();
    tmpl = engine::Resources::Load<engine::Template>(std::string(c_ResourceFolder) + name);
  }
  engine::GameObject* object = tmpl ? tmpl->Instantiate() : nullptr;
  if (!object) {
    engine::Log::Error("World '" + name + "' could not be made; flying without a world");
    co_return;
  }
  // Held weakly: the tutorial or the gallery may destroy the world while this waits.
  const engine::Ref<engine::GameObject> worldObject(object);
  // Records the world really made, after the fallback: a request for a name without a resource
  // leaves "World01" here.
  s_lastLoaded = name;
  World* made = object->GetComponent<World>();
  if (!made) engine::Log::Error("World resource " + std::string(c_ResourceFolder) + name + " has no World component");
  // Caching the new world at once lets LoadSky find it. Without a World component this empties the
  // cache, and Instance searches again.
  instance.Reset(made);
  LoadSky();
  co_await engine::NextFrame();

  // The scenery builds itself meanwhile.
  co_await engine::NextFrame();
  co_await engine::NextFrame();

  // The object may have gone during the waits, so the World component is looked up afresh instead
  // of using `made`, which could dangle by now.
  if (engine::GameObject* live = worldObject.Get()) {
    QualitySwitch::SwitchAll(live);
    World* world = live->GetComponent<World>();
    EnemyPlaneMgr::InitBoxes(world ? world->m_enemyPositionBoxRoot.Get() : nullptr);
  }
  // Runs even if the world has gone meanwhile; ScrollSpeed then supplies the player's speed.
  SetShaderData();
  co_await engine::NextFrame();

  engine::Resources::Current().UnloadUnusedAssets();
  // Every world starts at another point of its ground tile.
  if (World* world = Instance()) {
    if (ScrollingTerrain* ground = world->GetComponentInChildren<ScrollingTerrain>(true)) {
      engine::Transform& tile = ground->GetTransform();
      engine::Vector3 position = tile.LocalPosition();
      // Only z is replaced, so the tile keeps its sideways position and its height.
      position.z = static_cast<float>(Competitive::Random(0, ground->m_tileSize));
      tile.SetLocalPosition(position);
    }
  }
}

// --- Sky and shaders ----------------------------------------------------------------------------

void World::LoadSky() {
  World* world = Instance();
  if (!world) return;
  engine::RenderSettings::SetSkybox(world->m_skyboxMat.Shared());
  engine::RenderSettings::SetAmbientSkyColor(world->m_skyColor);
  engine::RenderSettings::SetAmbientEquatorColor(world->m_equatorColor);
  engine::RenderSettings::SetAmbientGroundColor(world->m_groundColor);
  engine::RenderSettings::SetFog(true);
  engine::RenderSettings::SetFogMode(engine::RenderSettings::e_FogMode::Linear);
  // The sea runs on past the fog's end: eased, the fog closes over it without a line.
  engine::RenderSettings::SetFogEased(true);
  engine::RenderSettings::SetFogColor(world->m_fogColor);
  engine::RenderSettings::SetFogStartDistance(world->m_fogStart);
  engine::RenderSettings::SetFogEndDistance(world->m_fogEnd);
}

void World::SetShaderData() {
  // The shaders get a copy of the speed. GroundSpeed(float) changes only the world's field, so a
  // new speed reaches them with the next call of this method.
  engine::Shader::SetGlobalFloat("_WorldOffsetSpeed", ScrollSpeed());
  engine::Shader::SetGlobalFloat("_OffsetY", c_ShaderOffsetY);
}

void World::Destroy() {
  std::vector<World*> all;
  engine::GameObject::FindObjectsOfType<World>(all, true);
  // Destroys the whole game object with its scenery, not just the World component.
  for (World* world : all) engine::Object::Destroy(&world->GetGameObject());
  instance.Reset();
}

// --- Surface under a point ----------------------------------------------------------------------

std::string World::GetSurfaceTag(const engine::Vector3& pos) {
  engine::Camera* camera = Player::Camera();
  if (!camera) return {};
  const engine::Transform& eye = camera->GetTransform();
  const engine::Vector3 origin = eye.Position();
  // A position of exactly zero stands for "straight ahead of the camera", so the world's origin
  // itself cannot be asked about.
  const bool ahead = pos.x == 0.0f && pos.y == 0.0f && pos.z == 0.0f;
  const engine::Vector3 direction = ahead ? eye.Forward() : pos - origin;
  engine::RaycastHit hit;
  // The ray does not end at `pos` but runs on to the far clip plane. With the eye at (0, 100, 0)
  // and `pos` at (0, 50, 50), level ground at height 0 is met at (0, 0, 100), and its tag is the
  // answer.
  if (!engine::Physics::Raycast(origin, direction, hit, camera->FarClipPlane(),
                                engine::Layers::GetMask({c_SurfaceLayer}))) {
    // An empty tag means either no camera or no surface within range; callers cannot tell the two
    // apart.
    return {};
  }
  return hit.Tag();
}

// --- Component ----------------------------------------------------------------------------------

void World::Awake() {
  // Awake runs for each world loaded; the flag keeps the clear from being registered again every
  // time.
  if (!s_clearRegistered) {
    s_clearRegistered = true;
    engine::Application::RegisterStaticClear(&World::ClearStatics);
  }
}

void World::Start() { SetShaderData(); }

void World::OnDestroy() {
  // Another world may already be cached when this one is finally destroyed, so only its own entry
  // is cleared.
  if (instance.Get() == this) instance.Reset();
}

void World::RegisterType() {
  engine::TypeRegistry::RegisterEnum<e_State>("World.e_State", {{"Loading", 0}, {"Ready", 1}});
  engine::TypeRegistry::Register<World>("World")
      .Base<engine::Component>()
      .Field("m_index", &World::m_index)
      .Field("m_skyboxMat", &World::m_skyboxMat)
      .Field("m_floor", &World::m_floor)
      .Field("m_allowChutes", &World::m_allowChutes)
      .Field("m_skyColor", &World::m_skyColor)
      .Field("m_equatorColor", &World::m_equatorColor)
      .Field("m_groundColor", &World::m_groundColor)
      .Field("m_fogColor", &World::m_fogColor)
      .Field("m_fogStart", &World::m_fogStart)
      .Field("m_fogEnd", &World::m_fogEnd)
      .Field("m_enemyPositionBoxRoot", &World::m_enemyPositionBoxRoot)
      .Field("m_groundSpeed", &World::m_groundSpeed)
      .Field("m_scrollAtGroundSpeed", &World::m_scrollAtGroundSpeed);
}

void World::ClearStatics() {
  instance.Reset();
  State = e_State::Loading;
  s_lastLoaded.clear();
  // Lets the next world to awake register the clear again.
  s_clearRegistered = false;
}
