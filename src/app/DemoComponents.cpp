/*
 * Two components driven by game time, one from its per-frame update and one from a routine, with
 * the registration that exposes their fields by name.
 */
#include "DemoComponents.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

using namespace engine;

// Scaling by the frame time keeps the speed independent of frame rate: 90 degrees per second over
// 1/60 s turns 1.5 degrees.
void Spinner::Update() { GetTransform().Rotate(m_axis, m_degreesPerSecond * Time::DeltaTime()); }

void Spinner::RegisterType() {
  TypeRegistry::Register<Spinner>("Spinner")
      .Base<Component>()
      .Field("axis", &Spinner::m_axis)
      .Field("degreesPerSecond", &Spinner::m_degreesPerSecond);
}

void Heartbeat::Start() { StartRoutine(iBeat()); }

Routine Heartbeat::iBeat() {
  for (;;) {
    // Waiting first suspends the endless loop on each pass and delays the first line by one
    // interval.
    co_await WaitForSeconds(m_intervalSeconds);
    Log::Infof("{}: frame {}, {:.1f} s of game time", GetGameObject().Name(), Time::FrameCount(),
               Time::TimeSinceStart());
  }
}

void Heartbeat::RegisterType() {
  TypeRegistry::Register<Heartbeat>("Heartbeat")
      .Base<Component>()
      .Field("intervalSeconds", &Heartbeat::m_intervalSeconds);
}

void RegisterDemoTypes() {
  Spinner::RegisterType();
  Heartbeat::RegisterType();
}
