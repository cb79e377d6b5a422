// HealthBar: the overlay's row of shields on the scene object "HealthBar", one picture per shield
// (children "0" to "4"): full, empty, or gold while the no-damage debug flag is on. It holds no
// count of its own; the player's shields (Player.Health) say what it shows when told.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Resources.h"

namespace engine {
class CanvasGroup;
class Image;
class Sprite;
}  // namespace engine

class HealthBar : public engine::Component {
 public:
  static constexpr const char* c_ObjectName = "HealthBar";

  // The cached row; else the one on "HealthBar". Never created by code.
  static HealthBar* Instance();

  // Whether the row shows (its alpha is above 0); hidden in competitive, blitz and practice.
  bool Visible() const;
  void Visible(bool visible);

  // Shows the row as the player's shields stand.
  static void Set();
  // The first `points` shields full (gold while GodMode is on), the rest empty.
  static void Set(int points);
  // Shows the shield just gained (an effect and a sound), then Set.
  static void Add();
  // Shatters the shield just lost, then Set.
  static void Remove();
  // The shatter effect on one shield; an index outside the row is ignored.
  static void Shatter(int index);

  // --- Fields ---------------------------------------------------------------------------------
  std::vector<engine::Ref<engine::Image>> m_bars;        // one per shield, children "0", "1", ...
  engine::ResourceRef<engine::Sprite> m_ShieldTex;       // scene: a full shield
  engine::ResourceRef<engine::Sprite> m_ShieldEmptyTex;  // scene: a lost shield
  engine::ResourceRef<engine::Sprite> m_shieldGoldTex;   // scene: a full shield under GodMode
  engine::Ref<engine::CanvasGroup> m_group;

  void Awake() override;
  void Start() override;
  void OnApplicationQuit() override;
  static void RegisterType();

 private:
  // The shield image at `index`, or nullptr outside the row.
  engine::Image* Bar(int index) const;

  static inline engine::Ref<HealthBar> instance;
};
