#include "combat/FXManager.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/PoolManager.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "foundation/GUIDebug.h"
#include "foundation/SingleInstance.h"

using namespace engine;

namespace {

// FxType's names in value order, NumFxTypes and None included.
constexpr const char* c_TypeNames[] = {
    "BulletHit",        "EngineSmoke",     "EngineFire",   "HealthBarShatter", "HealthBarAdd",
    "ExplosionDebris",  "BigExplosion",    "SunGlint",     "Contrail",         "Parachute",
    "SparkShower",      "SmallExplosion",  "UFOExplosion", "FlakBurst",        "StunButtonAdd",
    "StunButtonRemove", "RocketExplosion", "V2Explosion",  "WaterExplosion",   "GroundExplosion",
    "WaterSplash",      "EnemyRocketExplosion",            "BulletHitArmor",   "BombExplosion",
    "NumFxTypes",       "None"};
constexpr int c_TypeNameCount = static_cast<int>(sizeof(c_TypeNames) / sizeof(c_TypeNames[0]));
// None is 25, so the table must hold 26 entries; a type added without a name stops the build. Only
// the count is checked, so the order has to be kept by hand.
static_assert(c_TypeNameCount == static_cast<int>(FXManager::FxType::None) + 1, "a name for every FxType value");

}  // namespace

std::string FXManager::TypeName(FxType type) {
  const int value = static_cast<int>(type);
  // A cast can put any int into the enumeration, so the range is tested before indexing; a value
  // of 40 comes back as "40".
  if (value >= 0 && value < c_TypeNameCount) return c_TypeNames[value];
  return std::to_string(value);
}

FXManager* FXManager::Instance() { return SingleInstance::FindOrCreate(instance, c_ObjectName, true); }

// --- Spawning ---------------------------------------------------------------------------------

Transform* FXManager::AddFXAtPosition(FxType type, const Vector3& position) {
  return AddFXAtPosition(type, position, Vector3::Zero(), nullptr);
}

Transform* FXManager::AddFXAtPosition(FxType type, const Vector3& position, const Vector3& eulerDegrees) {
  return AddFXAtPosition(type, position, eulerDegrees, nullptr);
}

Transform* FXManager::AddFXAtPosition(FxType type, const Vector3& position, const Vector3& eulerDegrees,
                                      Transform* parent) {
  std::shared_ptr<Template> prefab = GetFXPrefab(type);
  if (!prefab) {
    // None asks for nothing; say so only for a type that should have had a template.
    if (type != FxType::None) {
      // An out-of-range type has already logged its index in GetFXPrefab(), so it produces two
      // messages, while an empty slot produces just this one.
      GUIDebug::LogError("AddFXAtPosition: fxType {0} prefab is null!", {TypeName(type)});
    }
    return nullptr;
  }
  return AddFXAtPosition(prefab, position, eulerDegrees, parent);
}

Transform* FXManager::AddFXAtPosition(const std::shared_ptr<Template>& prefab, const Vector3& position,
                                      const Vector3& eulerDegrees, Transform* parent) {
  if (!prefab) {
    GUIDebug::LogError("AddFXAtPosition: prefab is null!");
    return nullptr;
  }
  FXManager* manager = Instance();
  SpawnPool* pool = manager ? manager->GetPool() : nullptr;
  if (!pool) return nullptr;
  const Quaternion rotation = Quaternion::Euler(eulerDegrees);
  GameObject* copy = pool->Spawn(prefab, position, rotation);
  if (!copy) return nullptr;
  Transform& transform = copy->GetTransform();
  if (parent) transform.SetParent(parent, true);
  // Once more: an interface effect's rectangle lays itself out as it wakes under the pool, which
  // moves it off the spot; placed again now, it keeps the spot under its new parent.
  transform.SetPositionAndRotation(position, rotation);
  return &transform;
}

Transform* FXManager::AddFXToGameObject(FxType type, GameObject& object) {
  // The zero rotation is a world rotation, so a tilted object does not tilt the effect at the
  // start; the effect turns with it only from then on.
  return AddFXAtPosition(type, object.GetTransform().Position(), Vector3::Zero(), &object.GetTransform());
}

Transform* FXManager::AddFXToGameObject(FxType type, GameObject* object) {
  if (!object) {
    GUIDebug::LogError("AddFXToGameObject: fxType {0} has no object to attach to!", {TypeName(type)});
    return nullptr;
  }
  // Dereferencing selects the reference overload, so this does not call itself.
  return AddFXToGameObject(type, *object);
}

std::shared_ptr<Template> FXManager::GetFXPrefab(FxType type) {
  // This has to come before the range check: None is 25, which is past the last slot and would
  // otherwise log as an invalid index.
  if (type == FxType::None) return nullptr;
  const int index = static_cast<int>(type);
  if (index < 0 || index >= c_NumFxTypes) {
    GUIDebug::LogError("FXManager: Error, tried to add invalid fx index {0}.\n", {index});
    return nullptr;
  }
  FXManager* manager = Instance();
  // The list comes from scene data and may be shorter than the enumeration, a mismatch Start()
  // reports but does not stop. A slot past its end reads as having no template.
  if (!manager || static_cast<std::size_t>(index) >= manager->m_effects.size()) return nullptr;
  return manager->m_effects[static_cast<std::size_t>(index)].Shared();
}

// --- Returning --------------------------------------------------------------------------------

void FXManager::Despawn(Transform* effect) { Despawn(effect, 0.0f); }

void FXManager::Despawn(Transform* effect, float delaySeconds) {
  if (!effect) return;
  FXManager* manager = Instance();
  SpawnPool* pool = manager ? manager->GetPool() : nullptr;
  GameObject& object = effect->GetGameObject();
  // Tested before the parent is changed, so a second return, or an object from elsewhere, keeps
  // its place in the hierarchy.
  if (!pool || !pool->IsSpawned(object)) return;
  // Off whatever it was attached to first, so a delayed return does not ride along with (or
  // die with) a plane that is itself going back to its pool.
  effect->SetParent(&manager->GetTransform(), true);
  pool->Despawn(object, delaySeconds < 0.0f ? 0.0f : delaySeconds);
}

void FXManager::Purge() {
  FXManager* manager = Instance();
  if (SpawnPool* pool = manager ? manager->GetPool() : nullptr) pool->DespawnAll();
}

bool FXManager::IsChildOf(const Transform* child, const Transform* parent) const {
  if (!child || !parent || child == parent) return false;
  return child->IsChildOf(*parent);
}

// --- Component --------------------------------------------------------------------------------

void FXManager::Awake() {
  if (!instance.Get() || !SingleInstance::IsLive(instance.Get())) instance.Reset(this);
  // Every despawned effect passes through here on its way back to the pool, and a busy wave has
  // two thousand of them: their order means nothing, their leaving must cost nothing.
  GetTransform().SetChildOrderMatters(false);
}

void FXManager::Start() {
  GetPool();
  if (static_cast<int>(m_effects.size()) != c_NumFxTypes) {
    GUIDebug::LogError("!!!!!! FxManager enum mismatch!!!! m_effects = {0}, NumFxTypes = {1}.\n",
                       {static_cast<int>(m_effects.size()), c_NumFxTypes});
  }
}

void FXManager::OnApplicationQuit() {
  // Only the manager that holds the slot empties it; a spare one leaves the reference alone.
  if (instance.Get() == this) instance.Reset();
}

SpawnPool* FXManager::GetPool() {
  if (!m_pool) {
    m_pool.Reset(PoolManager::Current().Create(c_PoolName));
    if (SpawnPool* pool = m_pool.Get()) pool->GetTransform().SetChildOrderMatters(false);
  }
  return m_pool.Get();
}

void FXManager::RegisterType() {
  TypeRegistry::Register<FXManager>("FXManager").Base<Component>().Field("m_effects", &FXManager::m_effects);
}
