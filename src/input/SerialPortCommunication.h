// SerialPortCommunication: left on objects from the blaster's first connection scheme; it removes
// itself at its first frame and does nothing else.
#pragma once

#include "engine/core/Component.h"

class SerialPortCommunication : public engine::Component {
 public:
  void Start() override;
  static void RegisterType();
};
