// AimAssist: the red lead marker on a child of every enemy plane template. It sits ahead of the
// plane along its flight by the distance the plane covers while a round travels to it from the
// guns, and above it by the round's drop on the way (less its drift), so a shot at the marker
// meets the plane.
//
// How visible it is depends on the aim-assist setting, the game mode and the wave; where it
// would be invisible the marker object is removed from the plane for good.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"

class EnemyPlane;

class AimAssist : public engine::Component {
 public:
  // 0 with the setting Off; 1 in campaign games with the setting Always; in other games but
  // competitive and blitz, 1 at wave 0 fading by a quarter a wave to 0 from wave 4; 0 in
  // competitive and blitz games.
  static float OpacityLevel();
  // The marker becomes pure red with alpha `a`.
  void SetOpacity(float a);

  void Awake() override;
  void OnSpawned() override;
  void LateUpdate() override;
  static void RegisterType();

  engine::Ref<EnemyPlane> m_plane;                // on the parent object
  engine::Ref<engine::Transform> m_target;        // child "Target": the marker's position
  std::shared_ptr<engine::Material> m_targetMat;  // this marker's own copy of "Target/Poster/Marker"'s material

 private:
  void BindMaterial();
  void PlaceMarker();
  // Where the rounds leave from.
  static engine::Vector3 GunPosition();
};
