// PlaneID: the aircraft identification gallery.
// So far only what the screens call is declared; the class's own issue fills it in.
#pragma once

class PlaneID {
 public:
  // Opens the gallery.
  static void Show();
};
