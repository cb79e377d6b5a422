#include "ui/CovertArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/render/GeneratedPictures.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace {

constexpr const char* c_ObjectName = "CovertArt";

// --- The poster recipe ------------------------------------------------------------------------------
// A sky from navy overhead to a hot band at the horizon, a low sun with poster rays, a dark sea
// with a glint, and a formation of twin-engined bombers in silhouette climbing out of the sun.

constexpr int c_PosterWidth = 640;
constexpr int c_PosterHeight = 360;
// The poster is made while the level loads, on the way to the first frame (some 10 ms on one
// core): bands of rows are drawn side by side.
constexpr int c_PosterThreads = 4;

struct Rgb {
  float r, g, b;
};

Rgb Mix(const Rgb& a, const Rgb& b, float t) {
  // The clamp lets callers pass a factor outside 0 to 1: 1.4 gives exactly b. Since the palette
  // lies within 0 to 1, so does each blend of it, and the byte conversion in DrawPoster relies on
  // that.
  t = std::clamp(t, 0.0f, 1.0f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

constexpr Rgb c_SkyTop{0.13f, 0.19f, 0.30f};     // navy
constexpr Rgb c_SkyMid{0.55f, 0.36f, 0.27f};     // dusty rose
constexpr Rgb c_Horizon{0.94f, 0.72f, 0.38f};    // hot gold
constexpr Rgb c_Sun{0.98f, 0.91f, 0.70f};        // paper-white sun
constexpr Rgb c_Sea{0.09f, 0.13f, 0.20f};
constexpr Rgb c_Silhouette{0.08f, 0.09f, 0.12f};
constexpr float c_HorizonY = 0.30f;  // of the height, from the bottom
// X is a share of the width, while Y and the radius are shares of the height. The disc reaches
// down to 0.19, below the horizon at 0.30, so the sea cuts off its lower part.
constexpr float c_SunX = 0.66f, c_SunY = 0.36f, c_SunRadius = 0.17f;

// Whether (x, y), in the plane's own frame (nose along +x, one unit nose to tail), is inside a
// twin-engined bomber seen from below.
bool InBomber(float x, float y) {
  // The plane is symmetric about its nose-to-tail axis, so testing the distance from that axis
  // covers both halves.
  const float ay = std::fabs(y);
  // Fuselage: a long spindle.
  if (x > -0.5f && x < 0.5f) {
    const float t = x / 0.5f;
    if (ay < 0.055f * std::sqrt(std::max(0.0f, 1.0f - t * t)) + 0.01f) return true;
  }
  // Wings: tapered, slightly swept.
  if (ay < 0.72f) {
    // The wing narrows outward: on the axis it spans x from 0 to 0.16, and at the tip, 0.72 out,
    // from about 0.029 to 0.088.
    const float lead = 0.16f - ay * 0.10f;
    const float trail = 0.0f - ay * 0.02f + ay * 0.06f;
    const float chord = 0.16f - ay * 0.14f;
    if (x < lead && x > lead - std::max(0.03f, chord) && x > trail - 0.2f) return true;
  }
  // Engine nacelles.
  for (float ex : {0.24f}) {
    if (std::fabs(ay - ex) < 0.035f && x > -0.05f && x < 0.30f) return true;
  }
  // Tail plane.
  if (ay < 0.2f && x < -0.40f && x > -0.47f - (0.2f - ay) * 0.1f) return true;
  return false;
}

// `c` and `s`: the cosine and sine of the plane's angle.
float Coverage(int px, int py, float cx, float cy, float size, float c, float s) {
  // 2×2 samples so the silhouettes' edges are smooth at full-screen size.
  int hits = 0;
  for (int sy = 0; sy < 2; ++sy) {
    for (int sx = 0; sx < 2; ++sx) {
      const float x = (static_cast<float>(px) + 0.25f + 0.5f * static_cast<float>(sx) - cx) / size;
      const float y = (static_cast<float>(py) + 0.25f + 0.5f * static_cast<float>(sy) - cy) / size;
      if (InBomber(x * c + y * s, -x * s + y * c)) ++hits;
    }
  }
  return static_cast<float>(hits) / 4.0f;
}

struct PosterPlane {
  float x, y, size, angle;
};

// Rows [from, to) of the poster into `pixels`. Each pixel depends on nothing but its place.
void DrawPosterRows(int from, int to, std::vector<engine::Color32>& pixels) {
  const float w = static_cast<float>(c_PosterWidth), h = static_cast<float>(c_PosterHeight);
  // In pixels; the lead plane nearest and largest, the rest stepping back along the climb.
  const PosterPlane planes[] = {{0.30f * w, 0.62f * h, 150.0f, 0.32f}, {0.15f * w, 0.47f * h, 92.0f, 0.30f},
                                {0.47f * w, 0.83f * h, 86.0f, 0.34f},  {0.06f * w, 0.35f * h, 58.0f, 0.28f},
                                {0.60f * w, 0.94f * h, 50.0f, 0.35f}};
  float cosines[std::size(planes)], sines[std::size(planes)];
  for (std::size_t i = 0; i < std::size(planes); ++i) {
    cosines[i] = std::cos(planes[i].angle);
    sines[i] = std::sin(planes[i].angle);
  }
  for (int py = from; py < to; ++py) {
    const float v = static_cast<float>(py) / h;
    for (int px = 0; px < c_PosterWidth; ++px) {
      const float u = static_cast<float>(px) / w;
      Rgb colour;
      const float dx = (u - c_SunX) * w / h, dy = v - c_SunY;
      const float sunDistance = std::sqrt(dx * dx + dy * dy);
      if (v > c_HorizonY) {
        const float t = (v - c_HorizonY) / (1.0f - c_HorizonY);
        colour = t < 0.45f ? Mix(c_Horizon, c_SkyMid, t / 0.45f) : Mix(c_SkyMid, c_SkyTop, (t - 0.45f) / 0.55f);
        // Poster rays: alternate wedges around the sun, a little lighter.
        const float ray = std::atan2(dy, dx) * 9.0f;
        if (std::sin(ray) > 0.55f) colour = Mix(colour, c_Horizon, 0.22f * (1.0f - std::min(1.0f, t * 1.3f)));
        if (sunDistance < c_SunRadius) colour = c_Sun;
        else if (sunDistance < c_SunRadius + 0.02f) colour = Mix(c_Sun, colour, (sunDistance - c_SunRadius) / 0.02f);
      } else {
        // The sea: dark, with bands of reflected gold under the sun.
        const float depth = (c_HorizonY - v) / c_HorizonY;
        colour = Mix(Mix(c_Horizon, c_Sea, 0.55f), c_Sea, std::sqrt(depth));
        const float band = std::sin(v * 260.0f + std::sin(u * 18.0f) * 1.5f);
        if (std::fabs(u - c_SunX) < 0.08f * (1.0f - depth * 0.6f) && band > 0.4f) colour = Mix(colour, c_Sun, 0.6f * (1.0f - depth));
      }
      float cover = 0.0f;
      for (std::size_t i = 0; i < std::size(planes); ++i) {
        const PosterPlane& p = planes[i];
        if (std::fabs(static_cast<float>(px) - p.x) > p.size || std::fabs(static_cast<float>(py) - p.y) > p.size) continue;
        cover = std::max(cover, Coverage(px, py, p.x, p.y, p.size, cosines[i], sines[i]));
      }
      colour = Mix(colour, c_Silhouette, cover);
      pixels[static_cast<std::size_t>(py * c_PosterWidth + px)] =
          engine::Color32(static_cast<std::uint8_t>(colour.r * 255.0f), static_cast<std::uint8_t>(colour.g * 255.0f),
                          static_cast<std::uint8_t>(colour.b * 255.0f), 255);
    }
  }
}

// Headless, nothing ever shows the cover: the poster keeps its size, which the layout reads, but
// nothing is drawn, not even a clear picture of that size. Drawing it took the level load's
// frame some 10 ms of cores, and the main thread waited for the last band.
bool PosterIsBlank() { return engine::Engine::HasCurrent() && engine::Application::IsHeadless(); }

std::shared_ptr<engine::Sprite> DrawPoster(bool blank) {
  std::shared_ptr<engine::Sprite> sprite;
  if (blank) {
    auto texture = std::make_shared<engine::Texture>(1, 1, engine::TextureFormat::RGBA8, false);
    texture->SetName("CovertArt");
    sprite = std::make_shared<engine::Sprite>(
        texture, engine::Rect(0.0f, 0.0f, static_cast<float>(c_PosterWidth), static_cast<float>(c_PosterHeight)));
  } else {
    sprite = engine::Sprite::Create(engine::GeneratedPictures::MakeTexture(
        "CovertArt", c_PosterWidth, c_PosterHeight, CovertArt::PosterPixels(c_PosterThreads),
        engine::TextureWrapMode::Repeat, false));
  }
  if (sprite) sprite->SetName("CovertArt");
  return sprite;
}

}  // namespace

std::vector<engine::Color32> CovertArt::PosterPixels(int threads) {
  std::vector<engine::Color32> pixels(static_cast<std::size_t>(c_PosterWidth * c_PosterHeight));
  const int bands = std::clamp(threads, 1, c_PosterHeight);
  std::vector<std::thread> workers;
  int drawn = 0;  // rows handed out so far
  for (int band = 1; band < bands; ++band) {
    const int to = c_PosterHeight * band / bands;
    try {
      workers.emplace_back(DrawPosterRows, drawn, to, std::ref(pixels));
    } catch (const std::system_error&) {
      break;  // no thread to be had: the rest on this one
    }
    drawn = to;
  }
  DrawPosterRows(drawn, c_PosterHeight, pixels);
  for (std::thread& worker : workers) worker.join();
  return pixels;
}

std::shared_ptr<engine::Sprite> CovertArt::PosterSprite() {
  // The drawn one and the blank one apart: a windowed engine after a headless one (tests) must
  // not get the blank poster while something still holds it.
  static std::weak_ptr<engine::Sprite> s_posters[2];
  const bool blank = PosterIsBlank();
  std::weak_ptr<engine::Sprite>& shared = s_posters[blank ? 1 : 0];
  if (auto poster = shared.lock()) return poster;
  auto poster = DrawPoster(blank);
  shared = poster;
  return poster;
}

CovertArt* CovertArt::Instance() {
  if (CovertArt* cached = instance.Get()) return cached;
  engine::GameObject* obj = engine::GameObject::FindIncludingInactive(c_ObjectName);
  CovertArt* found = obj ? obj->GetComponent<CovertArt>() : nullptr;
  instance.Reset(found);
  return found;
}

engine::CanvasGroup* CovertArt::CanvasGroup() { return s_canvasGroup.Get(); }
engine::Canvas* CovertArt::Canvas() { return s_canvas.Get(); }

void CovertArt::Show() { Show(FadeTime); }
void CovertArt::Show(float time) { Fade(1.0f, time); }
void CovertArt::Hide() { Hide(FadeTime); }
void CovertArt::Hide(float time) { Fade(0.0f, time); }

void CovertArt::Fade(float target, float time) {
  CovertArt* cover = Instance();
  if (!cover) return;
  // Two fades at once would write different alphas each frame. This also stops an iFadeTo that was
  // started directly on this component.
  cover->StopAllRoutines();
  cover->StartRoutine(cover->iFadeTo(target, time));
}

engine::Routine CovertArt::iFadeTo(float target, float time) {
  engine::CanvasGroup* group = s_canvasGroup.Get();
  if (!group) co_return;
  float timer = time;
  const float start = group->Alpha();
  if (engine::Canvas* canvas = s_canvas.Get()) canvas->SetEnabled(true);
  NudgeCanvasOrder();
  // A time of 0 still makes one pass, sets the target and waits a frame; a negative time skips the
  // loop. The references are fetched again on each pass because the cover may be destroyed during
  // a wait.
  while (timer >= 0.0f) {
    const float advanced = time > 0.0f ? 1.0f - timer / time : 1.0f;
    if (engine::CanvasGroup* g = s_canvasGroup.Get()) g->SetAlpha(start + (target - start) * advanced);
    timer -= engine::Time::DeltaTime();
    co_await engine::NextFrame();
  }
  // The last pass normally stops short of the end, so the exact target is set here.
  if (engine::CanvasGroup* g = s_canvasGroup.Get()) g->SetAlpha(target);
  // A clear cover costs nothing to draw.
  if (target == 0.0f) {
    if (engine::Canvas* canvas = s_canvas.Get()) canvas->SetEnabled(false);
  }
}

void CovertArt::NudgeCanvasOrder() {
  engine::Canvas* canvas = s_canvas.Get();
  if (!canvas) return;
  const int order = canvas->SortingOrder();
  canvas->SetSortingOrder(order - 1);
  canvas->SetSortingOrder(order);
}

void CovertArt::Awake() {
  // The flag keeps the clear function from being registered twice. ClearStatics lowers it, so the
  // next Awake registers again.
  if (!s_clearRegistered) {
    s_clearRegistered = true;
    engine::Application::RegisterStaticClear(&CovertArt::ClearStatics);
  }
  instance.Reset(this);
  s_canvasGroup.Reset(GetComponent<engine::CanvasGroup>());
  s_canvas.Reset(GetComponent<engine::Canvas>());
  engine::Transform* named = GetTransform().Find("Picture");
  engine::Image* picture = named ? named->GetGameObject().GetComponent<engine::Image>() : GetComponentInChildren<engine::Image>(true);
  // A sprite set by the template wins, and the poster is then not drawn here.
  if (picture && !picture->GetSprite()) {
    picture->SetSprite(PosterSprite());
    picture->SetColor(engine::Color::White());
  }
  // The game starts covered.
  if (engine::CanvasGroup* group = s_canvasGroup.Get()) group->SetAlpha(1.0f);
  NudgeCanvasOrder();
}

void CovertArt::OnDestroy() {
  // A second cover that is destroyed must not wipe the references of the current one.
  if (instance == this) ClearStatics();
}

void CovertArt::ClearStatics() {
  s_clearRegistered = false;
  instance.Reset();
  s_canvasGroup.Reset();
  s_canvas.Reset();
  FadeTime = 1.0f;
}

void CovertArt::RegisterType() {
  engine::TypeRegistry::Register<CovertArt>("CovertArt").Base<engine::Component>();
}
