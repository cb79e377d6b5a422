// QuickStart: a development object in a level scene. Opened without the loading scene, the
// level wakes its children (development copies of what "Loading" provides) and starts itself;
// in a normal start the loading scene is present and the object removes itself.
#pragma once

#include "engine/core/Component.h"

class QuickStart : public engine::Component {
 public:
  static constexpr const char* c_LoadingScene = "Loading";

  void Awake() override;
  void Start() override;
  static void RegisterType();
};
