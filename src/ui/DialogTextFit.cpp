/*
 * Shrinks a dialog's label by the ratio of screen height to dialog height, in a routine that the
 * dialog itself hosts.
 */
#include "ui/DialogTextFit.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Screen.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

void DialogTextFit::Schedule(engine::Component& dialog, engine::Text* label) {
  if (!label) return;
  if (!dialog.GetGameObject().ActiveInHierarchy()) dialog.GetGameObject().SetActive(true);
  dialog.StartRoutine(iFit(dialog, label));
}

engine::Routine DialogTextFit::iFit(engine::Component& dialog, engine::Text* label) {
  // Either object may be destroyed during the wait, so both are held as Refs and tested again
  // afterwards.
  engine::Ref<engine::Text> text(label);
  engine::Ref<engine::Component> host(&dialog);
  co_await engine::WaitForSeconds(0.01f);
  if (!text || !host) co_return;
  auto* rect = host->GetComponent<engine::RectTransform>();
  if (!rect) co_return;
  engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
  const float height = rect->WorldRect().height;
  const float screenHeight = static_cast<float>(engine::Screen::Height());
  // A dialog 1200 high on a 900 high screen takes a 40 point font to 30.
  if (height > screenHeight && height > 0.0f) text->SetFontSize(text->FontSize() * screenHeight / height);
}
