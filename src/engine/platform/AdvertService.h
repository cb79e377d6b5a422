// AdvertService: the rewarded-video advert service — initialise with the game's id and a
// test-mode switch, load one placement, show it — reporting through an AdvertListener's eight
// callbacks. A desktop stand-in (DesktopAdvertService) is installed by default.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/AdvertListener.h"

namespace engine {

class AdvertService {
 public:
  virtual ~AdvertService() = default;

  virtual void Initialize(std::string_view gameId, bool testMode, AdvertListener* listener) = 0;
  virtual bool IsInitialized() const = 0;
  virtual void Load(std::string_view placement, AdvertListener* listener) = 0;
  virtual void Show(std::string_view placement, AdvertListener* listener) = 0;

  // Once a frame, main thread, before FixedUpdate: callbacks that are due are made here.
  virtual void Tick() {}
  // During rendering: a service that covers the screen (the desktop card) draws here.
  virtual void Draw() {}
  // A listener being destroyed: no callback may reach it after this.
  virtual void Forget(const AdvertListener* listener) = 0;

  // The installed service; a desktop stand-in until another is installed.
  static AdvertService& Instance();
  // nullptr goes back to a fresh desktop stand-in.
  static void SetInstance(std::unique_ptr<AdvertService> service);
  static bool HasInstance();
};

}  // namespace engine
