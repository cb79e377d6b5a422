// MenuSelectWorld: the practice world list (screen SelectWorld). A press loads that world on the
// spot and opens the list again with the new world marked. The list is built each time it opens.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "ui/Menus.h"

namespace engine {
class Transform;
}

class MenuSelectWorld : public Menu {
 public:
  static void Show();
  static void Hide();
  void Init() override;
  // Starts the load of that world, unless one is loading already.
  void ButtonClicked(const std::string& name);
  // Loads the world to its end, then opens the list again when it is still the screen on show.
  static engine::Routine iLoadWorld(std::string name);
  // Whether a world chosen here is still being built.
  static bool Loading();
  static void RegisterType();

  engine::TemplateRef m_buttonPrefab;  // one per world and one for Back, with a child label "Text"
  engine::Ref<engine::Transform> m_contentRoot;

 private:
  static inline bool s_loading = false;
};
