// SdlEventPump: hands every SDL event the input backend polls to other engine backends that
// need the raw stream (the debug overlay, a text-entry helper). Internal to the engine's SDL
// backends; SDL_PollEvent is called in one place only, the SDL input backend.
#pragma once

#include <functional>

union SDL_Event;

namespace engine {

class SdlEventPump {
 public:
  using Listener = std::function<void(const SDL_Event&)>;

  // Returns an id for RemoveListener.
  static int AddListener(Listener listener);
  static void RemoveListener(int id);
  static int ListenerCount();

  // The SDL input backend calls this for each event before it handles the event itself.
  static void Dispatch(const SDL_Event& event);
};

}  // namespace engine
