// MultiToggle: a check box that also reports its place in a list, for rows of toggles built at
// run time (one handler serves the whole list).
#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Toggle.h"

class MultiToggle : public engine::Toggle {
 public:
  void Start() override;
  static void RegisterType();

  // The toggle's position in its list.
  int index = 0;
  // (index, new state) whenever the toggle's own value-changed event fires.
  engine::Event<int, bool> onIndexedValueChanged;

 private:
  bool m_listening = false;
};
