// TouchLook: aiming by touch and mouse drags.
// So far only the recentring the guns call is declared here.
#pragma once

class TouchLook {
 public:
  // Turns the view back to straight ahead at the normal rate.
  static void CenterCamera();
};
