/*
 * Runs the logo splash as routines: Start launches iSplash, which times the two fades by fixed
 * waits and then loads the next scene. Both fades share m_fade, so a new one stops the last before
 * it writes the logo's alpha.
 */
#include "foundation/SplashManager.h"

#include <algorithm>

#include "engine/core/Reflection.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"

void SplashManager::Start() { StartRoutine(iSplash()); }

void SplashManager::FadeIn() {
  m_fade.Stop();
  m_fade = StartRoutine(iFadeTo(1.0f, c_FadeSeconds));
}

void SplashManager::FadeOut() {
  m_fade.Stop();
  m_fade = StartRoutine(iFadeTo(0.0f, c_FadeSeconds));
}

engine::Routine SplashManager::iSplash() {
  SetLogoAlpha(0.0f);
  FadeIn();
  // The fade runs alongside this wait and takes 1.5 of its 2 seconds, so the full logo stands for
  // about half a second.
  co_await engine::WaitForSeconds(2.0f);
  FadeOut();
  co_await engine::WaitForSeconds(1.0f);
  engine::SceneManager::Current().LoadScene(c_NextScene, engine::LoadSceneMode::Single);
}

engine::Routine SplashManager::iFadeTo(float target, float seconds) {
  // Starting from the present alpha lets a fade take over from a stopped one without a jump.
  const float start = LogoAlpha();
  float elapsed = 0.0f;
  while (elapsed < seconds) {
    SetLogoAlpha(start + (target - start) * (elapsed / seconds));
    co_await engine::NextFrame();
    elapsed += engine::Time::DeltaTime();
  }
  SetLogoAlpha(target);
}

void SplashManager::SetLogoAlpha(float alpha) {
  if (engine::Image* logo = LogoImg.Get()) logo->SetAlpha(std::clamp(alpha, 0.0f, 1.0f));
}

float SplashManager::LogoAlpha() const {
  const engine::Image* logo = LogoImg.Get();
  return logo ? logo->GetColor().a : 0.0f;
}

void SplashManager::RegisterType() {
  engine::TypeRegistry::Register<SplashManager>("SplashManager")
      .Base<engine::Component>()
      .Field("LogoImg", &SplashManager::LogoImg);
}
