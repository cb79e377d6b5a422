#include "ui/PlaneID.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "combat/DeathEffect.h"
#include "combat/EnemyPlaneMgr.h"
#include "combat/Player.h"
#include "combat/Propellor.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/i18n/TextFormat.h"
#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/GUIDebug.h"
#include "foundation/LoadScreen.h"
#include "foundation/Numbers.h"
#include "foundation/SoundManager.h"
#include "foundation/World.h"
#include "online/ExpansionPacks.h"
#include "scenery/MeshLib.h"
#include "ui/CovertArt.h"
#include "ui/HUD.h"
#include "ui/MenuMain.h"
#include "ui/Menus.h"
#include "ui/TermCatalog.h"
#include "ui/TermText.h"

using namespace engine;

namespace {

// The object the stage shows and hides: the manager's stage root, else the gallery's own object.
GameObject* StageRoot(PlaneID& gallery) {
  Menus* menus = Menus::Instance();
  GameObject* root = menus ? menus->m_planeIDRoot.Get() : nullptr;
  return root ? root : &gallery.GetGameObject();
}

void Widen(Vector2& range, float value) {
  range.x = std::min(range.x, value);
  range.y = std::max(range.y, value);
}

void Fill(Image* gauge, float value, const Vector2& range) {
  if (gauge) gauge->SetFillAmount(Numbers::UnitValue(value, range));
}

void SetActive(GameObject* object, bool state) {
  if (object) object->SetActive(state);
}

bool Inside(const Transform& part, const Transform& model) { return &part == &model || part.IsChildOf(model); }

}  // namespace

// --- Statics ------------------------------------------------------------------------------------

PlaneID* PlaneID::Instance() { return s_instance.Get(); }

std::vector<AirplaneSpec> PlaneID::DisplayedPlaneSpecs() {
  std::vector<AirplaneSpec> planes;
  for (const AirplaneSpec& spec : AirplaneSpec::Specs()) {
    if (spec.Class != EnemyPlane::e_Class::V2) planes.push_back(spec);
  }
  return planes;
}

void PlaneID::Show() {
  PlaneID* gallery = Instance();
  if (!gallery) {
    Log::Warning("PlaneID.Show: the level holds no gallery");
    return;
  }
  if (gallery->IsOpen()) {
    // Opened again from code: what the first opening switched off is already recorded.
    gallery->ShowPlane();
    return;
  }
  Menus::HideAllMenus();
  World::Destroy();

  Restore& restore = gallery->m_restore;
  restore.loadScreen.Reset();
  if (LoadScreen* loading = LoadScreen::Instance(); loading && loading->GetGameObject().ActiveSelf()) {
    restore.loadScreen.Reset(&loading->GetGameObject());
    loading->GetGameObject().SetActive(false);
  }
  restore.player.Reset();
  if (Player* player = Player::Instance(); player && player->GetGameObject().ActiveSelf()) {
    restore.player.Reset(&player->GetGameObject());
    player->GetGameObject().SetActive(false);
  }
  StageRoot(*gallery)->SetActive(true);
  gallery->LendEars();
  HUD::Hide();

  // The cover art lies over every camera; the stage is a camera of its own.
  restore.coverAlpha = -1.0f;
  if (engine::CanvasGroup* cover = CovertArt::CanvasGroup()) {
    if (CovertArt* art = CovertArt::Instance()) art->StopAllRoutines();
    restore.coverAlpha = cover->Alpha();
    cover->SetAlpha(0.0f);
  }

  restore.sky = RenderSettings::AmbientSkyColor();
  restore.equator = RenderSettings::AmbientEquatorColor();
  restore.ground = RenderSettings::AmbientGroundColor();
  restore.fog = RenderSettings::Fog();
  restore.fogDensity = RenderSettings::FogDensity();
  RenderSettings::SetAmbientSkyColor(gallery->m_skyColor);
  RenderSettings::SetAmbientEquatorColor(gallery->m_equatorColor);
  RenderSettings::SetAmbientGroundColor(gallery->m_groundColor);
  RenderSettings::SetFogDensity(0.0f);
  RenderSettings::SetFog(false);

  SoundManager::PlayClip("KnifeSlashUp");
  gallery->ShowPlane();
}

// --- Buttons ------------------------------------------------------------------------------------

void PlaneID::Hide() {
  // Before the player's camera wakes: never two listeners at once.
  ReturnEars();
  SetActive(m_restore.loadScreen.Get(), true);
  SetActive(m_restore.player.Get(), true);
  m_restore.loadScreen.Reset();
  m_restore.player.Reset();
  StageRoot(*this)->SetActive(false);

  RenderSettings::SetAmbientSkyColor(m_restore.sky);
  RenderSettings::SetAmbientEquatorColor(m_restore.equator);
  RenderSettings::SetAmbientGroundColor(m_restore.ground);
  RenderSettings::SetFog(m_restore.fog);
  RenderSettings::SetFogDensity(m_restore.fogDensity);
  if (engine::CanvasGroup* cover = CovertArt::CanvasGroup(); cover && m_restore.coverAlpha >= 0.0f) {
    cover->SetAlpha(m_restore.coverAlpha);
  }
  m_restore.coverAlpha = -1.0f;

  HUD::Show();
  MenuMain::Show();

  RemoveModel();
  Resources::Current().UnloadUnusedAssets();
}

void PlaneID::NextPlane() {
  const int last = static_cast<int>(DisplayedPlaneSpecs().size()) - 1;
  s_currentPlaneIndex = std::max(0, std::min(s_currentPlaneIndex + 1, last));
  ShowPlane();
  SoundManager::PlayClip("KnifeSlashUp");
}

void PlaneID::PreviousPlane() {
  s_currentPlaneIndex = std::max(s_currentPlaneIndex - 1, 0);
  ShowPlane();
  SoundManager::PlayClip("KnifeSlashDown");
}

bool PlaneID::IsOpen() const { return GetGameObject().ActiveInHierarchy(); }

// --- Stage steps --------------------------------------------------------------------------------

void PlaneID::ShowPlane() {
  const std::vector<AirplaneSpec> planes = DisplayedPlaneSpecs();
  RemoveModel();
  if (planes.empty()) {
    // A table with nothing to show: an empty stage that can only be closed.
    s_currentPlaneIndex = 0;
    if (Text* name = m_nameText.Get()) name->SetText("");
    SetActive(m_stats.Get(), false);
    if (Text* line = m_expansionText.Get()) line->GetGameObject().SetActive(false);
    SetActive(m_nextButton.Get(), false);
    SetActive(m_prevButton.Get(), false);
    return;
  }
  // The kept index may come from a longer table (an earlier visit, another table).
  const int last = static_cast<int>(planes.size()) - 1;
  s_currentPlaneIndex = std::clamp(s_currentPlaneIndex, 0, last);
  const AirplaneSpec& spec = planes[static_cast<std::size_t>(s_currentPlaneIndex)];

  const std::vector<std::string> flown = EnemyPlaneMgr::GetPrefabNames();
  const bool listed = std::find(flown.begin(), flown.end(), spec.PrefabName) != flown.end();
  SetActive(m_stats.Get(), listed);
  if (Text* line = m_expansionText.Get()) line->GetGameObject().SetActive(!listed);

  if (GameObject* model = BuildModel(spec.PrefabName)) {
    Transform* attach = m_planeAttachPoint.Get();
    Transform& t = model->GetTransform();
    t.SetParent(attach ? attach : &GetTransform(), false);
    t.SetLocalPosition(Vector3::Zero());
    t.SetLocalScale(Vector3::One());
    t.SetLocalRotation(Quaternion::Identity());
    // Measured square to the stage: the turn would otherwise fold the length into the width.
    Transform* turned = attach ? attach : &t;
    const Quaternion turn = turned->LocalRotation();
    turned->SetLocalRotation(Quaternion::Identity());
    const float halfWidth = MeshLib::CalculateBounds(*model).extents.x;
    turned->SetLocalRotation(turn);
    const float scale = halfWidth > 0.0f ? m_maxBoundsWidth / halfWidth : 0.0f;
    if (std::isfinite(halfWidth) && std::isfinite(scale) && scale > 0.0f) {
      t.SetLocalScale(Vector3(scale, scale, scale));
      m_planeModel.Reset(model);
    } else {
      // Nothing that draws, or a degenerate mesh: no model rather than one blown up past the camera.
      Log::Warningf("PlaneID: {} measures {} wide; shown without its model", spec.PrefabName, halfWidth);
      Object::Destroy(model);
    }
  }

  if (!listed) SetExpansionLine(spec.PrefabName);
  SetStats(spec);
  SetActive(m_nextButton.Get(), s_currentPlaneIndex < last);
  SetActive(m_prevButton.Get(), s_currentPlaneIndex > 0);
  KeepFocus();
}

// Keys and pads page on from the paging button that is still shown when one goes at an end.
void PlaneID::KeepFocus() {
  EventSystem* events = EventSystem::Current();
  if (!events || !IsOpen()) return;
  GameObject* selected = events->CurrentSelectedGameObject();
  if (selected && selected->ActiveInHierarchy() && selected->GetTransform().IsChildOf(GetTransform())) return;
  for (GameObject* button : {m_nextButton.Get(), m_prevButton.Get()}) {
    if (button && button->ActiveInHierarchy()) {
      events->SetSelectedGameObject(button);
      return;
    }
  }
}

void PlaneID::SetStats(const AirplaneSpec& spec) {
  if (Text* name = m_nameText.Get()) name->SetText(spec.Name);
  Fill(m_accelGauge.Get(), spec.EnginePower, m_accelRange);
  Fill(m_speedGauge.Get(), spec.MaxSpeed, m_speedRange);
  Fill(m_agilityGauge.Get(), static_cast<float>(spec.Agility()), m_agilityRange);
  Fill(m_armorGauge.Get(), static_cast<float>(spec.HitPoints), m_armorRange);
}

void PlaneID::GetRanges() {
  GUIDebug::Log("GetRange()");
  const Vector2 start(std::numeric_limits<float>::infinity(), 0.0f);
  m_accelRange = m_speedRange = m_agilityRange = m_armorRange = start;
  for (const AirplaneSpec& spec : DisplayedPlaneSpecs()) {
    Widen(m_accelRange, spec.EnginePower);
    Widen(m_speedRange, spec.MaxSpeed);
    Widen(m_agilityRange, static_cast<float>(spec.Agility()));
    Widen(m_armorRange, static_cast<float>(spec.HitPoints));
  }
}

void PlaneID::SetExpansionLine(const std::string& prefabName) {
  Text* line = m_expansionText.Get();
  if (!line) return;
  std::string title;
  for (ExpansionPack* pack : ExpansionPacks::AllPacks()) {
    if (pack && pack->m_planes.Contains(prefabName)) {
      title = pack->Title();
      break;
    }
  }
  // The pack's title is taken as the line is filled; only the sentence around it follows a switch.
  TermText::Set(*line, [title] { return TextFormat::Format(TermCatalog::Translate("PlaneID/Expansion"), {title}); });
}

GameObject& PlaneID::PartsHolder() {
  if (!m_partsHolder) {
    // Template copies wait here unwoken: a plane's own components (flight, engines, sounds)
    // must never run on the stage.
    GameObject* holder = GameObject::Create("PlaneID_Parts", &GetTransform());
    holder->SetActive(false);
    m_partsHolder.Reset(holder);
  }
  return *m_partsHolder.Get();
}

GameObject* PlaneID::BuildModel(const std::string& prefabName) {
  const std::shared_ptr<Template> prefab = EnemyPlaneMgr::LoadPrefab(prefabName);
  if (!prefab) return nullptr;  // logged by the manager
  GameObject& holder = PartsHolder();
  GameObject* copy = prefab->Instantiate(&holder.GetTransform());
  if (!copy) return nullptr;
  Transform& root = copy->GetTransform();
  Transform* body = root.Find("Body");
  if (!body) {
    Log::Warningf("PlaneID: {} has no Body to show", prefabName);
    Object::Destroy(copy);
    return nullptr;
  }
  // The body with every part that belongs to the plane's intact look: the propellers and what a
  // part's death would hide (the Ju 390's engine nacelles). Poses stay those of the template.
  GameObject* model = GameObject::Create("Model_" + prefabName, &holder.GetTransform());
  Transform& modelT = model->GetTransform();
  modelT.SetLocalPosition(root.LocalPosition());
  modelT.SetLocalRotation(root.LocalRotation());
  modelT.SetLocalScale(root.LocalScale());
  body->SetParent(&modelT, true);

  std::vector<Transform*> parts;
  std::vector<Propellor*> propellers;
  copy->GetComponentsInChildren(propellers, true);
  for (Propellor* propeller : propellers) parts.push_back(&propeller->GetTransform());
  std::vector<DeathEffect*> deaths;
  copy->GetComponentsInChildren(deaths, true);
  for (DeathEffect* death : deaths) {
    for (const Ref<GameObject>& hidden : death->m_hideOnDeath) {
      if (GameObject* part = hidden.Get()) parts.push_back(&part->GetTransform());
    }
  }
  for (Transform* part : parts) {
    if (!Inside(*part, modelT)) part->SetParent(&modelT, true);
  }
  Object::Destroy(copy);
  return model;
}

// The player's camera carries the level's only listener, and it is off while the stage shows; the
// menu's button sounds would play to nobody (and the audio system warns). The stage camera hears
// instead, only while no other listener does.
void PlaneID::LendEars() {
  if (m_restore.ears || AudioListener::Current()) return;
  Camera* camera = StageRoot(*this)->GetComponentInChildren<Camera>(true);
  if (!camera) camera = GetGameObject().GetComponentInChildren<Camera>(true);
  if (!camera) {
    Log::Warning("PlaneID: the stage has no camera to hear the menu's sounds from");
    return;
  }
  m_restore.ears.Reset(camera->GetGameObject().AddComponent<AudioListener>());
}

void PlaneID::ReturnEars() {
  if (AudioListener* ears = m_restore.ears.Get()) {
    // Off now: the destroy itself waits for the end of the frame.
    ears->SetEnabled(false);
    Object::Destroy(ears);
  }
  m_restore.ears.Reset();
}

void PlaneID::RemoveModel() {
  if (GameObject* model = m_planeModel.Get()) {
    // At once: the next model is measured this frame, and must not be measured with this one.
    model->GetTransform().SetParent(&PartsHolder().GetTransform(), false);
    Object::Destroy(model);
  }
  m_planeModel.Reset();
}

// --- Component ----------------------------------------------------------------------------------

void PlaneID::Awake() {
  s_instance.Reset(this);
  GetRanges();
  GetGameObject().SetActive(false);
}

// No screen is open over the stage, so the manager leaves Escape and the pad's back to us.
void PlaneID::OnEnable() {
  m_backToken = EventSystem::BackPressed().Subscribe(*this, [this] {
    if (IsOpen()) Hide();
  });
}

void PlaneID::OnDisable() { EventSystem::BackPressed().Unsubscribe(m_backToken); }

void PlaneID::Update() {
  if (Transform* attach = m_planeAttachPoint.Get(); attach && m_turnRate != 0.0f) {
    attach->Rotate(Vector3(0.0f, m_turnRate * Time::DeltaTime(), 0.0f), Space::World);
  }
}

void PlaneID::OnDestroy() {
  if (s_instance.Get() == this) s_instance.Reset();
}

void PlaneID::RegisterType() {
  TypeRegistry::Register<PlaneID>("PlaneID")
      .Base<Component>()
      .Field("m_planeAttachPoint", &PlaneID::m_planeAttachPoint)
      .Field("m_nameText", &PlaneID::m_nameText)
      .Field("m_accelGauge", &PlaneID::m_accelGauge)
      .Field("m_speedGauge", &PlaneID::m_speedGauge)
      .Field("m_agilityGauge", &PlaneID::m_agilityGauge)
      .Field("m_armorGauge", &PlaneID::m_armorGauge)
      .Field("m_nextButton", &PlaneID::m_nextButton)
      .Field("m_prevButton", &PlaneID::m_prevButton)
      .Field("m_maxBoundsWidth", &PlaneID::m_maxBoundsWidth)
      .Field("m_stats", &PlaneID::m_stats)
      .Field("m_expansionText", &PlaneID::m_expansionText)
      .Field("m_skyColor", &PlaneID::m_skyColor)
      .Field("m_equatorColor", &PlaneID::m_equatorColor)
      .Field("m_groundColor", &PlaneID::m_groundColor)
      .Field("m_turnRate", &PlaneID::m_turnRate)
      .Method("Hide", &PlaneID::Hide)
      .Method("NextPlane", &PlaneID::NextPlane)
      .Method("PreviousPlane", &PlaneID::PreviousPlane);
}
