// AdvertListener: the eight callbacks of the rewarded-video advert service — initialisation
// complete or failed, an advert loaded or failed to load, showing failed, started, was clicked
// or completed — with the error codes and completion states they carry. They arrive on the main
// thread between frames. A listener that is destroyed is forgotten by the service.
#pragma once

#include <string>
#include <string_view>

namespace engine {

enum class AdvertInitError { Unknown, InternalError, InvalidArgument, AdBlockerDetected };
enum class AdvertLoadError { Unknown, Initialize, Internal, InvalidArgument, NoFill, Timeout };
enum class AdvertShowError {
  NotInitialized,
  NotReady,
  VideoPlayerError,
  InvalidArgument,
  NoConnection,
  AlreadyShowing,
  InternalError,
  Unknown
};
// How a shown advert ended: skipped, watched to the end, or failed while showing.
enum class AdvertCompletion { Skipped, Completed, Unknown };

// Names as the log shows them ("NO_FILL", "COMPLETED", ...).
std::string_view AdvertErrorName(AdvertInitError error);
std::string_view AdvertErrorName(AdvertLoadError error);
std::string_view AdvertErrorName(AdvertShowError error);
std::string_view AdvertCompletionName(AdvertCompletion completion);

class AdvertListener {
 public:
  virtual ~AdvertListener();

  virtual void OnInitializationComplete() {}
  virtual void OnInitializationFailed(AdvertInitError /*error*/, const std::string& /*message*/) {}
  virtual void OnAdLoaded(const std::string& /*placement*/) {}
  virtual void OnAdFailedToLoad(const std::string& /*placement*/, AdvertLoadError /*error*/,
                                const std::string& /*message*/) {}
  virtual void OnAdShowFailure(const std::string& /*placement*/, AdvertShowError /*error*/,
                               const std::string& /*message*/) {}
  virtual void OnAdShowStart(const std::string& /*placement*/) {}
  virtual void OnAdShowClick(const std::string& /*placement*/) {}
  virtual void OnAdShowComplete(const std::string& /*placement*/, AdvertCompletion /*completion*/) {}
};

}  // namespace engine
