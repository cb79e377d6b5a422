// CovertArt: the full-screen cover picture that hides the scene while a world loads and when a
// game ends, fading in and out. It starts covering. The fades run in game time, so a fade begun
// while the game is paused waits for the game to run again.
//
// The picture is a period poster (a formation of bombers against a sunset sky over the sea),
// drawn in code the first time it is needed unless the template gives a sprite.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"

namespace engine {
class Canvas;
class CanvasGroup;
class Sprite;
}  // namespace engine

class CovertArt : public engine::Component {
 public:
  // The component on the scene object "CovertArt"; nullptr without one.
  static CovertArt* Instance();
  // Fades to fully covered over `time` seconds (FadeTime by default).
  static void Show();
  static void Show(float time);
  // Fades to transparent.
  static void Hide();
  static void Hide(float time);
  // Stops the running fade and starts one to `target` alpha; nothing without a cover.
  static void Fade(float target, float time);
  // Fades the cover to `target` alpha (1 covered, 0 clear) over `time` seconds of game time.
  // World loading runs it on the cover art's own object and waits for it.
  engine::Routine iFadeTo(float target, float time);
  // Makes the engine sort the cover canvas again (after a scene arrives on top of it).
  static void NudgeCanvasOrder();

  // The default fade, seconds.
  static inline float FadeTime = 1.0f;
  static engine::CanvasGroup* CanvasGroup();
  static engine::Canvas* Canvas();

  // The poster picture (made once, then shared). A headless engine's has the poster's size
  // but no picture (a one-pixel texture): nothing shows it.
  static std::shared_ptr<engine::Sprite> PosterSprite();
  // Its pixels, bottom row first, drawn in `threads` bands of rows side by side (for tests: any
  // count gives the same picture).
  static std::vector<engine::Color32> PosterPixels(int threads);

  void Awake() override;
  void OnDestroy() override;
  static void RegisterType();

 private:
  static void ClearStatics();
  static inline engine::Ref<CovertArt> instance;
  static inline engine::Ref<engine::CanvasGroup> s_canvasGroup;
  static inline engine::Ref<engine::Canvas> s_canvas;
  static inline bool s_clearRegistered = false;
};
