// Device: the device id and the one-time device report to the score server. So far only what
// the launch calls is declared; the online code fills the class in.
#pragma once

class Device {
 public:
  // Starts the device report (not waited for).
  static void SaveToDB();
};
