// HealthBar: the overlay's row of shields.
// So far only what the player's shields call is declared here.
#pragma once

class HealthBar {
 public:
  // Shows the shield just gained.
  static void Add();
  // Shatters the shield just lost.
  static void Remove();
  // Shows the shield row as the player's shields stand.
  static void Set();
};
