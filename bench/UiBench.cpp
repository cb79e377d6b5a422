// UI costs, headless: the per-frame UI pass (root sizes, RectTransform sync, layout groups,
// mesh rebuilds, draw lists) for a HUD-sized screen — 40 buttons with labels in a grid and a
// score label rewritten every frame — the hit test a pointer pays each frame, laying out a
// paragraph of rich text, parsing a hostile rich-text label, and translating a term.
// Run: build/<type>/bench/bench_ui (add --benchmark_repetitions=5 for spread).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/i18n/LocalizationManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextGenerator.h"
#include "engine/ui/UiSystem.h"

namespace {

using namespace engine;

// No benchmark here steps a frame: they call the canvas pass, the hit test, the text generator or
// the translator directly. The UI types and resources are registered first because the screens and
// fonts built afterwards depend on them.
std::unique_ptr<Engine> MakeEngine() {
  Log::SetConsoleLevel(LogType::Error);
  EngineOptions options;
  options.assetsDir = BRACKWING_ASSETS_DIR;
  options.dataDir = "/tmp";
  auto engine = std::make_unique<Engine>(options, std::make_unique<ManualClock>());
  RegisterUiTypes();
  RegisterUiResources(engine->GetResources());
  Screen::SetSize(1280, 720);
  return engine;
}

// This helper hides engine::Rect inside the namespace, which is why the paragraph benchmark has to
// write engine::Rect in full.
RectTransform* Rect(Transform* parent, const char* name) {
  return GameObject::Create(name, parent)->AddComponent<RectTransform>();
}

// A canvas scaled from 1920x1080 with a grid of 40 labelled buttons and a score label.
Text* BuildScreen() {
  auto* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
  auto* scaler = canvas->GetGameObject().AddComponent<CanvasScaler>();
  scaler->SetScaleMode(CanvasScaler::e_ScaleMode::ScaleWithScreenSize);
  // The 1280x720 screen is two thirds of this size on both axes (1280 / 1920 = 720 / 1080), so
  // width and height agree on the scale.
  scaler->SetReferenceResolution(Vector2(1920, 1080));
  RectTransform* grid = Rect(&canvas->GetTransform(), "Grid");
  grid->SetAnchors(Vector2::Zero(), Vector2::One());
  // Stretched over the canvas and then reduced, the grid is 1920 - 100 = 1820 units wide. Eight
  // cells need 8 * 200 + 7 * 12 = 1684 and a ninth would need 1896, so 40 buttons take five rows.
  grid->SetSizeDelta(Vector2(-100, -200));
  auto* layout = grid->GetGameObject().AddComponent<GridLayoutGroup>();
  layout->SetCellSize(Vector2(200, 80));
  layout->SetSpacing(Vector2(12, 12));
  for (int i = 0; i < 40; ++i) {
    RectTransform* cell = Rect(&grid->GetTransform(), "Button");
    cell->GetGameObject().AddComponent<Image>();
    cell->GetGameObject().AddComponent<Button>();
    RectTransform* label = Rect(&cell->GetTransform(), "Text");
    label->SetAnchors(Vector2::Zero(), Vector2::One());
    // With stretched anchors a zero delta makes the label exactly as large as its button, whatever
    // cell size the layout group sets.
    label->SetSizeDelta(Vector2::Zero());
    auto* text = label->GetGameObject().AddComponent<Text>();
    text->SetFontPath("Fonts/Komika Axis SDF");
    text->SetFontSize(32);
    text->SetAlignment(TextAnchor::MiddleCenter);
    text->SetText("Button " + std::to_string(i));
  }
  RectTransform* score = Rect(&canvas->GetTransform(), "ScoreText");
  score->SetAnchors(Vector2(1, 1), Vector2(1, 1));
  // Pivot and anchors share the same corner, so the 400x60 box extends inwards from it and keeps
  // its place if the canvas changes size.
  score->SetPivot(Vector2(1, 1));
  score->SetSizeDelta(Vector2(400, 60));
  auto* text = score->GetGameObject().AddComponent<Text>();
  text->SetFontPath("Fonts/Komika Axis SDF");
  text->SetFontSize(48);
  text->SetText("0");
  // Only the score label is handed back, for the benchmark that rewrites it; the others ignore the
  // result.
  return text;
}

// The pass as a window runs it: canvases build their draw lists when asked, and the UI system
// asks for every one when a renderer will draw them.
void UiPassWithLists() {
  static std::vector<Canvas*> canvases;
  Canvas::ForceUpdateCanvases();
  Canvas::GetCanvasesInDrawOrder(canvases);
  for (Canvas* canvas : canvases) benchmark::DoNotOptimize(canvas->DrawList().vertices.data());
}

void BM_UiPassStaticScreen(benchmark::State& state) {
  auto engine = MakeEngine();
  BuildScreen();
  UiPassWithLists();
  for (auto _ : state) {
    UiPassWithLists();
  }
}
BENCHMARK(BM_UiPassStaticScreen)->Unit(benchmark::kMicrosecond);

void BM_UiPassScoreChangesEveryFrame(benchmark::State& state) {
  auto engine = MakeEngine();
  Text* score = BuildScreen();
  UiPassWithLists();
  int points = 0;
  for (auto _ : state) {
    points += 150;
    score->SetText(std::to_string(points));
    UiPassWithLists();
  }
}
BENCHMARK(BM_UiPassScoreChangesEveryFrame)->Unit(benchmark::kMicrosecond);

void BM_PointerHitTest(benchmark::State& state) {
  auto engine = MakeEngine();
  BuildScreen();
  // The hit test depends on rectangles that this pass lays out, so it has to run before the first
  // raycast.
  Canvas::ForceUpdateCanvases();
  float x = 0;
  for (auto _ : state) {
    // The pointer moves 7 pixels a pass up to 1204, the first value above 1200, and then returns
    // to 0. It therefore stays on the 1280-wide screen and does not keep testing one spot.
    x = x > 1200 ? 0 : x + 7;
    benchmark::DoNotOptimize(EventSystem::RaycastTopmost(Vector2(x, 400)));
  }
}
BENCHMARK(BM_PointerHitTest)->Unit(benchmark::kMicrosecond);

void BM_RichTextParagraphLayout(benchmark::State& state) {
  auto engine = MakeEngine();
  auto font = Resources::Load<Font>("Fonts/NotoSans-Regular SDF");
  TextSettings settings;
  // The settings hold a plain pointer, so the font handle above must outlive every Generate call.
  settings.font = font.get();
  settings.fontSize = 30;
  const std::string text =
      "<b>Wave 12</b> over the Channel: <color=#b3261e>3 shields left</color>, <color=#b8860b>+250 war bonds</color>. "
      "Волна 12 — приготовиться! Enemy bombers approach from the east; fighters escort them at high altitude. "
      "Keep your guns cool and aim for the engines.";
  TextGenerator generator;
  // One untimed layout comes first and the same generator is then reused, so the loop measures
  // repeated layout and not first use.
  generator.Generate(text, settings, engine::Rect(0, 0, 600, 400));
  for (auto _ : state) {
    generator.Generate(text, settings, engine::Rect(0, 0, 600, 400));
    benchmark::DoNotOptimize(generator.Quads().data());
  }
}
BENCHMARK(BM_RichTextParagraphLayout)->Unit(benchmark::kMicrosecond);

// A hostile label, "<a" repeated (no '>' anywhere), of 16 KB to 1 MB: the time per byte stays
// flat when the parse is linear.
void BM_RichTextHostileLabel(benchmark::State& state) {
  std::string text;
  while (text.size() < static_cast<std::size_t>(state.range(0))) text += "<a";
  std::vector<RichChar> chars;
  for (auto _ : state) {
    chars.clear();
    RichText::Parse(text, 20.0f, false, false, true, chars);
    benchmark::DoNotOptimize(chars.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_RichTextHostileLabel)->RangeMultiplier(4)->Range(16 << 10, 1 << 20)->Unit(benchmark::kMillisecond);

void BM_TranslateTerm(benchmark::State& state) {
  auto engine = MakeEngine();
  // A different term is translated beforehand, which keeps any first-use work out of the timed
  // lookups.
  LocalizationManager::Translate("Common/OK");
  for (auto _ : state) benchmark::DoNotOptimize(LocalizationManager::Translate("Common/Cancel"));
}
BENCHMARK(BM_TranslateTerm);

}  // namespace

BENCHMARK_MAIN();
