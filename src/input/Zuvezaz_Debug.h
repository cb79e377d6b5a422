// Zuvezaz_Debug: the blaster's read-out on the debug canvas while the debug display is on —
// whether it is connected, its pitch, yaw and roll, and the buttons held. Its label is the
// descendant "Zuvezaz_Debug_text".
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class Text;
}

class Zuvezaz_Debug : public engine::Component {
 public:
  static constexpr const char* c_TextName = "Zuvezaz_Debug_text";

  // Shows or hides the read-out's label; nothing without a read-out in the scene. Safe before
  // the read-out's first frame: it finds its label then.
  static void Show(bool show);
  // The read-out for a blaster in this state; `held[i]` is whether e_Button i is held.
  static std::string Describe(bool connected, const engine::Vector3& rotation, const bool (&held)[14]);

  engine::Ref<engine::Text> m_text;

  void Start() override;
  void Update() override;
  static void RegisterType();

 private:
  engine::Text* FindText();
};
