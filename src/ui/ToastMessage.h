// ToastMessage: one toast box for short texts and tips. So far only what the game flows call is
// declared; the interface code fills the class in.
#pragma once

class ToastMessage {
 public:
  // The next gameplay tip as a timed toast.
  static void ShowTip();
};
