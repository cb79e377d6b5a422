#include "scenery/LensFlare.h"

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Image.h"
#include "foundation/Extensions.h"
#include "foundation/GameState.h"

using namespace engine;

void LensFlare::Awake() {
  // The flare's picture is the object's own image, or the one the animation drives below it.
  Image* image = GetComponent<Image>();
  if (!image) image = GetComponentInChildren<Image>(true);
  m_image.Reset(image);
  if (image) m_shownAlpha = image->GetColor().a;
}

void LensFlare::Start() { m_anim.Reset(GetComponent<Animation>()); }

void LensFlare::OnEnable() { Hide(); }

void LensFlare::Hide() { SetAlpha(0.0f); }

void LensFlare::SetAlpha(float alpha) {
  Image* image = m_image.Get();
  if (!image) return;
  Color colour = image->GetColor();
  colour.a = alpha;
  image->SetColor(colour);
}

void LensFlare::Play() {
  if (!m_anim) return;
  GameState* host = GameState::Instance();
  if (!host) return;
  // A new play starts the flare over; the one it replaces hides it on its way out.
  if (m_play) host->StopRoutine(m_play);
  m_play = host->StartRoutine(iPlay());
}

Routine LensFlare::iPlay() {
  // Runs however the play ends: at the clip's end, replaced, or stopped with GameState's
  // routines when the player quits.
  struct HideOnExit {
    Ref<LensFlare> flare;
    ~HideOnExit() {
      if (LensFlare* f = flare.Get()) f->Hide();
    }
  } hide{Ref<LensFlare>(this)};
  SetAlpha(m_shownAlpha);
  co_await Extensions::Play(m_anim.Get(), true);
}

void LensFlare::RegisterType() { TypeRegistry::Register<LensFlare>("LensFlare").Base<Component>(); }
