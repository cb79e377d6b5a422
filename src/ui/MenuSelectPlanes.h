// MenuSelectPlanes: the practice plane types (screen SelectPlanes), one check row per fighter and
// flying-bomb type of the aircraft table. A type the enemy manager cannot launch shows greyed
// and off. The list is built again each time the screen opens; a change is stored at once.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "ui/Menus.h"

namespace engine {
class Transform;
}

class MenuSelectPlanes : public Menu {
 public:
  static void Show();
  static void Hide();
  void Init() override;
  // Row idx (of Practice::AllPrefabNames) switched on or off: the skip list is stored.
  void PlaneChecked(int idx, bool state);
  static void RegisterType();

  engine::TemplateRef m_checkButtonPrefab;  // a row: a MultiToggle with a child label "Text"
  engine::TemplateRef m_buttonPrefab;       // the closing Back button, with a child label "Text"
  engine::Ref<engine::Transform> m_contentRoot;
};
