#include "foundation/LoadScreen.h"

#include <memory>
#include <string>

#include "combat/Competitive.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneManager.h"
#include "foundation/BuildInfo.h"
#include "foundation/SoundBank.h"
#include "ui/CovertArt.h"

LoadScreen* LoadScreen::Instance() { return instance.Get(); }

void LoadScreen::ShowLoading(bool state) {
  LoadScreen* screen = Instance();
  if (!screen) return;
  if (engine::GameObject* indicator = screen->m_loadingInfo.Get()) indicator->SetActive(state);
}

void LoadScreen::Awake() {
  instance.Reset(this);
  levelFailed = false;
}

void LoadScreen::Start() {
  // Under a QuickStart object the level was opened directly and is already there.
  const engine::GameObject* parent = GetGameObject().ParentObject();
  if (parent && parent->Name() == c_QuickStartName) {
    ShowLoading(false);
    return;
  }
  // The level asks for every sound as it loads; workers make (or read) them meanwhile, so the
  // level does not wait on the synthesis and a first click in the menu already has its clip.
  SoundBank::Start();
  StartRoutine(iLoadLevel());
}

engine::Routine LoadScreen::iLoadLevel() {
  co_await engine::WaitForSeconds(m_delayTime);
  std::shared_ptr<engine::AsyncOperation> load =
      engine::SceneManager::Current().LoadSceneAsync(c_LevelScene, engine::LoadSceneMode::Additive);
  while (!load->IsDone()) co_await engine::NextFrame();
  // A level that failed to load has been logged by the scene manager; the failure is kept for
  // the start-up watch, which ends the run: there is nothing to play without the level.
  if (!load->GetScene()) {
    levelFailed = true;
    engine::Log::Error(std::string("LoadScreen: the level ") + c_LevelScene + " did not load");
  }
  if (BuildInfo::VazuvaSKU()) Competitive::Load();
  ShowLoading(false);
  CovertArt::NudgeCanvasOrder();
}

void LoadScreen::RegisterType() {
  engine::TypeRegistry::Register<LoadScreen>("LoadScreen")
      .Base<engine::Component>()
      .Field("m_delayTime", &LoadScreen::m_delayTime)
      .Field("m_loadingInfo", &LoadScreen::m_loadingInfo);
}
