/*
 * Registers a component type by name; an instance's Start passes itself, not its game object, to
 * Destroy.
 */
#include "input/SerialPortCommunication.h"

#include "engine/core/Reflection.h"

void SerialPortCommunication::Start() { engine::Object::Destroy(this); }

void SerialPortCommunication::RegisterType() {
  engine::TypeRegistry::Register<SerialPortCommunication>("SerialPortCommunication").Base<engine::Component>();
}
