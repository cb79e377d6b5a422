// ErrorHandler: captures the error, assertion and exception messages of the engine's log and
// reports them once per run to the score server.
//
// Filled in later with the error capture itself; for now only the installation point exists,
// which BuildInfo calls as it wakes.
#pragma once

class ErrorHandler {
 public:
  // Installs the capture (installing again replaces the earlier installation).
  static void Init();
};
