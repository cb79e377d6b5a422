#include "input/Tutorial.h"

#include <string>

#include "combat/Scorecard.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/storage/TaggedFile.h"
#include "engine/ui/Canvas.h"
#include "foundation/GameSettings.h"
#include "foundation/GameState.h"
#include "foundation/LoadScreen.h"
#include "foundation/World.h"
#include "input/InputMode.h"
#include "input/Lesson.h"
#include "ui/CovertArt.h"
#include "ui/HUD.h"
#include "ui/HealthBar.h"
#include "ui/Menus.h"
#include "ui/TermCatalog.h"
#include "ui/ToastMessage.h"

namespace {

// The shield row of the tutorial: four full, as if one plane had already got through, so the
// shield lesson has one to break and still leaves a row that reads as a game under way.
constexpr int c_StartShields = 4;

bool Contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

// A scene load stopped half-way (the player quits from the pause menu) must not leave the loading
// indicator over the main menu.
struct IndicatorGuard {
  bool done = false;
  IndicatorGuard() = default;
  IndicatorGuard(const IndicatorGuard&) = delete;
  IndicatorGuard& operator=(const IndicatorGuard&) = delete;
  ~IndicatorGuard() {
    if (!done) LoadScreen::ShowLoading(false);
  }
};

}  // namespace

// --- Playing and quitting -------------------------------------------------------------------------

void Tutorial::Play() {
  GameState::State(e_GameState::Tutorial);
  Menus::HideAllMenus();
  HUD::Init();
  if (Tutorial* tutorial = Instance()) {
    // A second Play on the same copy starts the lessons over rather than running them twice.
    tutorial->StopAllRoutines();
    tutorial->StartRoutine(tutorial->iPlayTutorial());
    return;
  }
  engine::Log::Info("Loading tutorial scenefile");
  s_dropArrivingScene = false;
  if (GameState* state = GameState::Instance()) state->StartRoutine(iLoadScene());
}

void Tutorial::Quit() {
  ToastMessage::Hide();
  // A copy still on its way is sent back as soon as it arrives.
  if (s_sceneLoad && !s_sceneLoad->IsDone()) s_dropArrivingScene = true;
  Tutorial* tutorial = Instance();
  if (!tutorial) return;
  tutorial->StopAllRoutines();
  tutorial->m_leaving = true;
  s_instance.Reset();
  engine::SceneManager::Current().UnloadSceneAsync(c_SceneName);
}

engine::Routine Tutorial::iLoadScene() {
  IndicatorGuard guard;
  World::Destroy();
  LoadScreen::ShowLoading(true);
  // Two plays in a row while the scene is on its way share its one load.
  if (!s_sceneLoad || s_sceneLoad->IsDone()) {
    s_sceneLoad = engine::SceneManager::Current().LoadSceneAsync(c_SceneName, engine::LoadSceneMode::Additive);
  }
  const std::shared_ptr<engine::AsyncOperation> load = s_sceneLoad;
  while (!load->IsDone()) co_await engine::NextFrame();
  guard.done = true;
  LoadScreen::ShowLoading(false);
  co_await engine::NextFrame();

  Tutorial* tutorial = Instance();
  if (!tutorial) {
    // Nothing to teach with: back to the menu rather than an empty game that never ends.
    engine::Log::Error(std::string("Tutorial: the scene \"") + c_SceneName + "\" brought no tutorial");
    GameState::QuitGame();
    co_return;
  }
  tutorial->StartRoutine(tutorial->iPlayTutorial());
}

engine::Routine Tutorial::iPlayTutorial() {
  CovertArt::Hide();
  engine::Log::Info("Starting tutorial");

  HUD::SetInputMode();
  // Ready is what lets the HUD's menu button open the pause menu.
  World::State = World::e_State::Ready;
  HUD::Show();
  // The label follows the score card every frame, and the card still holds the last game's
  // score: the tutorial starts a clean card of its own.
  Scorecard::Reset();
  HUD::SetScore(0);
  HealthBar::Set(c_StartShields);
  HUD::SetWaveText(TermCatalog::Translate("MainMenu/Tutorial"));
  // Where a game shows its wave, the label says the player is in the tutorial.
  HUD::ShowWave();

  for (std::size_t i = 0; i < m_lessons.size(); ++i) {
    Lesson* lesson = m_lessons[i].Get();
    if (!lesson || !lesson->GetGameObject().ActiveSelf()) continue;
    co_await lesson->iPlayLesson();
  }

  co_await engine::NextFrame();
  // Stored before the game is abandoned, and only here: quitting half-way never gets this far.
  Completed(true);
  // This routine is stopped by the quit it starts (the tutorial ends with the game), but it is
  // running, so the quit runs to its end and only then does the routine go.
  GameState::QuitGame();
}

// --- Completion -----------------------------------------------------------------------------------

bool Tutorial::Completed() { return engine::TaggedFile::EntryExists(c_CompletedKey, GameSettings::PlainSaveSettings); }

void Tutorial::Completed(bool /*value*/) {
  const engine::StorageResult saved =
      engine::TaggedFile::SaveEntry(c_CompletedKey, true, GameSettings::PlainSaveSettings);
  if (!saved) engine::Log::Error(std::string("Tutorial: could not store ") + c_CompletedKey + ": " + saved.message);
}

// --- Instance -------------------------------------------------------------------------------------

Tutorial* Tutorial::Instance() {
  Tutorial* tutorial = s_instance.Get();
  if (!tutorial || tutorial->m_leaving || tutorial->IsDestroyRequested()) return nullptr;
  const engine::Scene* scene = tutorial->GetGameObject().GetScene();
  return scene && scene->IsLoaded() ? tutorial : nullptr;
}

void Tutorial::DisableLessonsOfOtherModes() {
  const bool gyro = InputMode::GyroMode();
  for (const auto& entry : m_lessons) {
    Lesson* lesson = entry.Get();
    if (!lesson) continue;
    const std::string& name = lesson->GetGameObject().Name();
    if (gyro ? Contains(name, "AimingTouch") : Contains(name, "AimingGyro")) lesson->Disable();
  }
}

// --- Component ------------------------------------------------------------------------------------

void Tutorial::Awake() {
  if (!s_clearRegistered) {
    s_clearRegistered = true;
    engine::Application::RegisterStaticClear(&Tutorial::ClearStatics);
  }
  if (s_dropArrivingScene) {
    // The game this copy was loaded for was quit while it loaded.
    s_dropArrivingScene = false;
    m_leaving = true;
    if (const engine::Scene* scene = GetGameObject().GetScene()) {
      engine::SceneManager::Current().UnloadSceneAsync(scene->Name());
    }
    return;
  }
  if (!Instance()) s_instance.Reset(this);
}

void Tutorial::Start() {
  continueText = "\n\n<size=-4><color=#66a0ff><i>" + TermCatalog::Translate("Tutorial/Continue") + "</i></color>";

  if (engine::GameObject* canvasObject = engine::GameObject::Find(c_CanvasName)) {
    if (engine::Canvas* canvas = canvasObject->GetComponent<engine::Canvas>()) canvas->SetWorldCamera(HUD::Camera());
  }

  m_lessons.clear();
  engine::Transform& transform = GetTransform();
  for (int i = 0; i < transform.ChildCount(); ++i) {
    if (Lesson* lesson = transform.GetChild(i)->GetGameObject().GetComponent<Lesson>()) m_lessons.emplace_back(lesson);
  }
  DisableLessonsOfOtherModes();
  World::LoadSky();
}

void Tutorial::OnDestroy() {
  if (s_instance.Get() == this) s_instance.Reset();
}

void Tutorial::ClearStatics() {
  s_instance.Reset();
  s_sceneLoad.reset();
  s_dropArrivingScene = false;
  s_clearRegistered = false;
  continueText.clear();
}

void Tutorial::RegisterType() {
  engine::TypeRegistry::Register<Tutorial>("Tutorial")
      .Base<engine::Component>()
      .Field("m_pointerPrefab", &Tutorial::m_pointerPrefab);
}
