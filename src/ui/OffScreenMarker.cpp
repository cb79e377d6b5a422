/*
 * Turns a target's world position into a place on the panel each frame, and shows an image there
 * only while that place lies beyond an edge. Add creates the marker and gives it its target; from
 * then on Update projects the position, flags the crossed edges in m_offScreen, pins the position
 * to them and styles the image by DangerLevel. Awake collects the components that Update needs,
 * and without a target, camera or image Update leaves the picture as it is.
 */
#include "ui/OffScreenMarker.h"

#include "combat/EnemyPlane.h"
#include "combat/Player.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/GameSettings.h"
#include "foundation/PrefabManager.h"
#include "ui/HUD.h"

using namespace engine;

// A position exactly on an edge counts as in view. Beyond a corner two flags are set, which
// EdgeRotation turns into a diagonal.
void OffScreenMarker::OffScreen::Set(float x, float y, float /*z*/) {
  Left = x < 0.0f;
  Right = x > HUD::PanelSize.x;
  Bottom = y < 0.0f;
  Top = y > HUD::PanelSize.y;
}

OffScreenMarker* OffScreenMarker::Add(Transform& target) {
  GameObject* container = GameObject::Find(c_ContainerName);
  if (!container) {
    Log::Warning("OffScreenMarker: no \"OffScreenMarkers\" object to hold a marker");
    return nullptr;
  }
  std::shared_ptr<Template> prefab = PrefabManager::GetPrefab(PrefabManager::e_Prefab::OffScreenMarker);
  if (!prefab) return nullptr;  // PrefabManager has logged it
  GameObject* copy = prefab->Instantiate(&container->GetTransform());
  if (!copy) return nullptr;
  OffScreenMarker* marker = copy->GetComponent<OffScreenMarker>();
  if (!marker) {
    Log::Warning("OffScreenMarker: the marker template has no OffScreenMarker");
    Object::Destroy(copy);
    return nullptr;
  }
  copy->GetTransform().SetLocalPosition(Vector3::Zero());
  marker->Target.Reset(&target);
  return marker;
}

void OffScreenMarker::Remove() { Object::Destroy(&GetGameObject()); }

float OffScreenMarker::DangerLevel() const {
  const Transform* target = Target.Get();
  if (!target) return 0.0f;
  const float z = target->Position().z;
  // Uses world z alone. A target half of MaxDistance beyond the attack distance gives 0.5; one
  // nearer than the attack distance gives more than 1.
  return 1.0f - (z - static_cast<float>(EnemyPlane::AttackDistance)) / GameSettings::MaxDistance;
}

float OffScreenMarker::EdgeRotation(const OffScreen& o) {
  if (o.Bottom) return o.Left ? 45.0f : (o.Right ? 135.0f : 90.0f);
  if (o.Top) return o.Left ? 315.0f : (o.Right ? 225.0f : 270.0f);
  return o.Right ? 180.0f : 0.0f;
}

Camera* OffScreenMarker::ViewCamera() {
  if (Camera* camera = m_camera.Get()) return camera;
  // The scene may name its world camera differently; the player's camera is the same view.
  Camera* camera = Player::Camera();
  if (!camera) camera = Camera::Main();
  // A null result is stored too, so the next call searches again.
  m_camera.Reset(camera);
  return camera;
}

void OffScreenMarker::Update() {
  Transform* target = Target.Get();
  Camera* camera = target ? ViewCamera() : nullptr;
  Image* image = m_image.Get();
  if (!camera || !image) return;

  const Vector3 viewport = camera->WorldToViewportPoint(target->Position());
  Vector3 position(viewport.x * HUD::PanelSize.x, viewport.y * HUD::PanelSize.y, viewport.z);
  m_offScreen.Set(position.x, position.y, position.z);
  if (!m_offScreen.State()) {
    // Only the alpha hides the marker; the object stays active so that Update can bring it back.
    image->SetColor(Color(0.0f, 0.0f, 0.0f, 0.0f));
    return;
  }

  // Only an axis that lies beyond the panel is pinned; the other keeps its projected value, so the
  // arrow slides along the edge with the target.
  if (m_offScreen.Left) {
    position.x = 0.0f;
  } else if (m_offScreen.Right) {
    position.x = HUD::PanelSize.x;
  }
  if (m_offScreen.Bottom) {
    position.y = 0.0f;
  } else if (m_offScreen.Top) {
    position.y = HUD::PanelSize.y;
  }

  const float danger = DangerLevel();
  // Closer threats sit in front of farther ones.
  GetTransform().SetLocalPosition(Vector3(0.0f, 0.0f, -10.0f * danger));
  // This comes after the local position, whose zero x and y would otherwise undo the anchored one.
  if (RectTransform* rect = m_rect.Get()) {
    rect->SetAnchoredPosition(Vector2(position.x, position.y));
    rect->SetLocalRotationZ(EdgeRotation(m_offScreen));
  }

  Color color = Color::Lerp(StartColor, EndColor, danger);
  float scale = MinScale + (MaxScale - MinScale) * Mathf::Clamp01(danger);
  float alpha = Alpha;
  if (danger > c_PulseDanger) {
    m_flashTime += Time::DeltaTime();
    if (m_flashTime > FlashSpeed) m_flashTime = 0.0f;
    // The pulse climbs for FlashSpeed seconds, then drops straight back. With the default fields,
    // t = 0.5 gives a factor of 1.5 and an opacity of 0.85.
    const float t = FlashSpeed > 0.0f ? Mathf::Clamp01(m_flashTime / FlashSpeed) : 0.0f;
    scale *= 1.0f + (MaxScale - 1.0f) * t;
    alpha = Alpha + (1.0f - Alpha) * t;
  }
  color.a = alpha;
  image->SetColor(color);
  GetTransform().SetLocalScale(Vector3(scale, scale, scale));
}

void OffScreenMarker::Awake() {
  m_rect.Reset(GetComponent<RectTransform>());
  m_image.Reset(GetComponent<Image>());
  m_offScreen = OffScreen();
  if (GameObject* object = GameObject::Find(c_CameraName)) m_camera.Reset(object->GetComponent<Camera>());
}

void OffScreenMarker::RegisterType() {
  TypeRegistry::Register<OffScreenMarker>("OffScreenMarker")
      .Base<Component>()
      .Field("Target", &OffScreenMarker::Target);
}
