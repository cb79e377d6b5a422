/*
 * Runs the one toast box of the scene. The static calls find the component through a cached
 * reference, fill its label and set three things together: `m_visible`, the CanvasGroup and the
 * `paused` flag, which records a pause still owed to the game. The close button and the timers end
 * in the same Hide, which takes all three back. The animation then stretches or squeezes the box
 * along x. While the box is up, its height can be moved clear of the HUD's controls, worked out
 * from their rectangles on the screen.
 */
#include "ui/ToastMessage.h"

#include <algorithm>
#include <cstdio>

#include "combat/Player.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/i18n/LocalizationManager.h"
#include "engine/storage/TaggedFile.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/GUIDebug.h"
#include "foundation/GameSettings.h"
#include "foundation/GameState.h"
#include "foundation/SoundManager.h"
#include "foundation/Stats.h"
#include "ui/HUD.h"
#include "ui/TermCatalog.h"

namespace {

// Keeps Awake from registering the clear twice. ClearStatics sets it back, so the next Awake
// registers again.
bool s_clearRegistered = false;

// Null when the path leads nowhere; Awake tests for that before it uses the result.
engine::Transform* Child(engine::GameObject& root, std::string_view path) { return root.GetTransform().Find(path); }

}  // namespace

// Awake normally fills the cache, so the search is for calls that come before it. A failed search
// leaves the cache empty and the next call searches again.
ToastMessage* ToastMessage::Instance() {
  if (ToastMessage* cached = s_instance.Get()) return cached;
  ToastMessage* found = engine::GameObject::FindObjectOfType<ToastMessage>(true);
  s_instance.Reset(found);
  return found;
}

// Stays true while Enable(false) has the box hidden, so the waits in iShow and iShowOnce go on
// under a pause screen. It turns false as soon as Hide runs, before the closing animation has
// ended.
bool ToastMessage::Visible() {
  ToastMessage* toast = Instance();
  return toast && toast->m_visible;
}

void ToastMessage::Show(const std::string& text, bool pause, float yPos, bool /*touchAnywhereToClose*/) {
  ToastMessage* toast = Instance();
  if (!toast) {
    engine::Log::Warning("ToastMessage.Show: no toast in the scene for \"" + text + "\"");
    return;
  }
  // The object has to be active before Animate below, which starts a routine only on an object
  // active in the hierarchy.
  if (!toast->GetGameObject().ActiveSelf()) toast->GetGameObject().SetActive(true);
  if (engine::GameObject* button = toast->m_fullScreenButton.Get()) button->SetActive(TouchAnywhereToClose);
  if (engine::RectTransform* box = toast->m_dialogRect.Get()) box->SetAnchoredPosition(engine::Vector2(0.0f, yPos));
  toast->SetInteractable(true);
  if (engine::Text* label = toast->m_text.Get()) label->SetText(text);
  // Set before Enable(true), which shows the group only when `m_visible` is already true; the
  // other way round the alpha would be 0.
  toast->m_visible = true;
  Enable(true);
  // Comes after the new text is set, so the box is laid out for it at once.
  if (engine::RectTransform* box = toast->m_dialogRect.Get()) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*box);
  SoundManager::PlayClip("WhooshMedium", false, 1.0f, 1.0f);
  toast->Animate(true);
  // A toast that replaces a pausing one keeps the game paused only if it pauses too; the pause
  // the earlier one took is handed on, so its Hide still has exactly one resume to give back.
  if (pause) {
    // Two pausing toasts in a row call Pause once. A pausing toast followed by a plain one calls
    // Pause once and Unpause once.
    if (!paused) GameState::Pause();
    paused = true;
  } else if (paused) {
    GameState::Unpause();
    paused = false;
  }
}

// Goes through the non-pausing Show, so a pause held by an earlier toast is given back here.
// Without a toast in the scene that Show has logged the warning and no timer starts.
void ToastMessage::Show(const std::string& text, float duration, bool touchAnywhereToClose) {
  Show(text, false, defaultYPos, touchAnywhereToClose);
  if (ToastMessage* toast = Instance()) toast->StartRoutine(toast->iCloseAfter(duration));
}

// The text is taken by value so that it lives in the routine's own frame and does not hang on the
// caller's string. Without a toast Visible is false and the routine ends at once.
engine::Routine ToastMessage::iShow(std::string text, bool pause, float yOffset) {
  Show(text, pause, yOffset);
  while (Visible()) co_await engine::NextFrame();
}

// Input goes off first, so the box takes no clicks while it shrinks. The height returns to the
// default, which undoes a move made by KeepClearOfOverlay. A second call finds `paused` false and
// resumes nothing.
void ToastMessage::Hide() {
  ToastMessage* toast = Instance();
  if (!toast) return;
  toast->SetInteractable(false);
  if (engine::RectTransform* box = toast->m_dialogRect.Get()) box->SetAnchoredPosition(engine::Vector2(0.0f, defaultYPos));
  toast->Animate(false);
  // Only the pause this toast took is given back, and only once.
  if (paused) {
    // Cleared before the call, so a Hide reached from inside Unpause would find nothing left to
    // give back.
    paused = false;
    GameState::Unpause();
  }
  toast->m_visible = false;
  if (engine::GameObject* button = toast->m_fullScreenButton.Get()) button->SetActive(false);
}

void ToastMessage::Close() { Hide(); }

// Touches the CanvasGroup alone: `m_visible`, the pause and running timers stay as they are.
// Enable(true) on a closed toast keeps it hidden, because `show` needs both flags.
void ToastMessage::Enable(bool state) {
  ToastMessage* toast = Instance();
  if (!toast) return;
  const bool show = state && toast->m_visible;
  if (engine::CanvasGroup* group = toast->m_toastGroup.Get()) {
    group->SetAlpha(show ? 1.0f : 0.0f);
    group->SetInteractable(show);
    group->SetBlocksRaycasts(show);
  }
}

void ToastMessage::ShowOnce(const std::string& messageID, bool pause) {
  const std::string key = "MessagesShown/" + messageID;
  if (engine::TaggedFile::EntryExists(key, GameSettings::PlainSaveSettings)) return;
  Show(TermCatalog::Translate("Message/" + messageID), pause);
  // Stored after the toast is shown. If storing fails, the entry is not there next time and the
  // message can show again.
  const engine::StorageResult saved = engine::TaggedFile::SaveEntry(key, true, GameSettings::PlainSaveSettings);
  if (!saved) engine::Log::Error("ToastMessage.ShowOnce: could not store " + key + ": " + saved.message);
}

engine::Routine ToastMessage::iShowOnce(std::string messageID) {
  ShowOnce(messageID, false);
  while (Visible()) co_await engine::NextFrame();
}

void ToastMessage::ShowTip() {
  if (!GameSettings::s_showTips) return;
  // "Tips/Tip" itself and the numbered tips 01, 02, ...
  const int n = static_cast<int>(engine::LocalizationManager::TermsOfCategory("Tips").size());
  // With n terms there are n - 1 numbered tips, so fewer than two terms means there is none to
  // show.
  if (n < 2) return;
  int tip = Player::TipNum();
  // With n = 6 there are five numbered tips: after more than 15 games, a stored number of 5 or
  // more ends the tips. Up to 15 games, a stored 6 goes back to 1 on the next line.
  if (Stats::GamesPlayed() > 3 * (n - 1) && tip >= n - 1) return;
  if (tip > n - 1 || tip < 1) tip = 1;
  char number[16];
  std::snprintf(number, sizeof number, "%02d", tip);
  const std::string body = TermCatalog::Translate(std::string("Tips/Tip") + number);
  // Advanced before the text is checked, so a tip without a text is passed over next time instead
  // of blocking the ones after it.
  Player::TipNum(tip + 1);
  if (body == "NULL" || body.empty()) return;
  // A tip comes while the player is flying: it sits above the overlay's touch controls under it
  // (fire buttons, the centring button, power-ups), not on them.
  Show(TermCatalog::Translate("Tips/Tip") + " " + body, false, defaultYPos, false);
  if (ToastMessage* toast = Instance()) {
    if (engine::RectTransform* box = toast->m_dialogRect.Get()) {
      box->SetAnchoredPosition(engine::Vector2(0.0f, toast->ClearOfOverlayYPos(defaultYPos, {})));
    }
    toast->StartRoutine(toast->iCloseAfter(c_TipSeconds));
  }
}

bool ToastMessage::Interactable() {
  ToastMessage* toast = Instance();
  engine::CanvasGroup* group = toast ? toast->m_toastGroup.Get() : nullptr;
  return toast && toast->m_visible && group && group->Interactable();
}

void ToastMessage::KeepClearOfOverlay(float lowest, const std::vector<engine::Ref<engine::GameObject>>& alsoClear) {
  ToastMessage* toast = Instance();
  if (!toast || !toast->m_visible) return;
  engine::RectTransform* box = toast->m_dialogRect.Get();
  if (!box) return;
  const float y = toast->ClearOfOverlayYPos(lowest, alsoClear);
  // Written only when the height differs, so a caller that repeats this every frame leaves a
  // settled box alone.
  if (box->AnchoredPosition().y != y) box->SetAnchoredPosition(engine::Vector2(0.0f, y));
}

// Works in screen pixels, where the rectangles of the HUD and the box's parent can be compared,
// and turns the result back into canvas units at the end.
float ToastMessage::ClearOfOverlayYPos(float lowest, const std::vector<engine::Ref<engine::GameObject>>& alsoClear) const {
  engine::RectTransform* box = m_dialogRect.Get();
  engine::Transform* parentTransform = box ? box->GetTransform().Parent() : nullptr;
  auto* parent = parentTransform ? parentTransform->GetGameObject().GetComponent<engine::RectTransform>() : nullptr;
  HUD* hud = HUD::Instance();
  if (!parent || !hud) return lowest;
  const engine::Rect area = parent->WorldRect();
  const float units = parent->GetRect().height;
  // Keeps the two divisions by these values defined when the parent has no size yet.
  if (area.height <= 0.0f || units <= 0.0f) return lowest;
  // A parent 1080 pixels high that measures 720 units gives 1.5 pixels per unit.
  const float pixelsPerUnit = area.height / units;
  // The box's columns on the screen (its width does not depend on the open animation's scale).
  const float halfWidth = box->GetRect().width * 0.5f * pixelsPerUnit;
  // Takes the box as centred in its parent, which fits the x of 0 given to every anchored position
  // here.
  const float left = area.x + area.width * 0.5f - halfWidth;
  const float right = area.x + area.width * 0.5f + halfWidth;
  const float middle = area.y + area.height * 0.5f;

  // Controls in the lower half of the screen that share the box's columns push it up; the top
  // band (score, pause button, shields, heat) caps it.
  float below = area.yMin();
  float above = area.yMax();
  // Takes one control into account: null, inactive and rectangle-less objects are skipped, and so
  // is one that merely touches the box's side. The control's centre decides whether it raises the
  // floor or lowers the ceiling.
  auto consider = [&](const engine::GameObject* object) {
    if (!object || !object->ActiveInHierarchy()) return;
    const auto* rect = object->GetComponent<engine::RectTransform>();
    if (!rect) return;
    const engine::Rect r = rect->WorldRect();
    if (r.xMax() <= left || r.xMin() >= right) return;
    if (r.center().y < middle) {
      below = std::max(below, r.yMax());
    } else {
      above = std::min(above, r.yMin());
    }
  };
  const engine::Transform& panel = hud->GetTransform();
  for (const char* path : {"FireButtons/FireButtonLeft", "FireButtons/FireButtonRight", "CenterCameraButton",
                           "ScoreAndWave", "MenuButton", "HealthBar", "HeatBarFrame"}) {
    const engine::Transform* t = panel.Find(path);
    consider(t ? &t->GetGameObject() : nullptr);
  }
  for (const auto& button : hud->PowerupButtons()) consider(button.Get());
  for (const auto& object : alsoClear) consider(object.Get());

  const float clearance = c_OverlayClearance * pixelsPerUnit;
  // At 1.5 pixels per unit the clearance is 36 pixels. A control whose top is 300 pixels above the
  // parent's bottom gives (300 + 36) / 1.5 = 224 units.
  float y = std::max(lowest, (below - area.yMin() + clearance) / pixelsPerUnit);
  const float top = (above - area.yMin() - clearance) / pixelsPerUnit - box->GetRect().height;
  // When floor and ceiling leave too little room, the ceiling wins over the controls below, but
  // the box does not go under `lowest`.
  if (y > top) y = std::max(lowest, top);
  return y;
}

// --- Animation and timer -------------------------------------------------------------------------

void ToastMessage::Animate(bool open) {
  // Two running animations would both write the scale, so the earlier one is stopped. The new one
  // begins at its own start value, not where the other left off.
  if (m_animator) m_animator.Stop();
  if (!GetGameObject().ActiveInHierarchy()) {
    // No frames to animate in: go straight to the end.
    GetTransform().SetLocalScale(engine::Vector3(open ? 1.0f : 0.001f, 1.0f, 1.0f));
    if (engine::CanvasGroup* group = m_toastGroup.Get(); group && !open) group->SetAlpha(0.0f);
    return;
  }
  m_animator = StartRoutine(iAnimate(open));
}

engine::Routine ToastMessage::iAnimate(bool open) {
  const float from = open ? 0.001f : 1.0f;
  const float to = open ? 1.0f : 0.001f;
  if (open) {
    if (engine::CanvasGroup* group = m_toastGroup.Get()) group->SetAlpha(1.0f);
  }
  float elapsed = 0.0f;
  while (elapsed < c_AnimationSeconds) {
    // Halfway, at 0.0625 s, t is 0.5 and the x scale is 0.5005, opening or closing.
    const float t = std::min(1.0f, elapsed / c_AnimationSeconds);
    GetTransform().SetLocalScale(engine::Vector3(from + (to - from) * t, 1.0f, 1.0f));
    co_await engine::NextFrame();
    elapsed += engine::Time::UnscaledDeltaTime();
  }
  // The loop's last step falls short of t = 1, so the end value is set exactly here.
  GetTransform().SetLocalScale(engine::Vector3(to, 1.0f, 1.0f));
  // The alpha drops after the shrinking, or the closing would not be seen.
  if (!open) {
    if (engine::CanvasGroup* group = m_toastGroup.Get()) group->SetAlpha(0.0f);
  }
}

engine::Routine ToastMessage::iCloseAfter(float duration) {
  co_await engine::WaitForSecondsRealtime(duration);
  // The timer belongs to the box, not to its text: whatever shows now closes, and a pause that
  // text took ends with it.
  if (m_visible) Hide();
}

// Leaves the alpha alone, unlike Enable: a closing box stays in sight without taking input.
void ToastMessage::SetInteractable(bool state) {
  if (engine::CanvasGroup* group = m_toastGroup.Get()) {
    group->SetInteractable(state);
    group->SetBlocksRaycasts(state);
  }
}

// --- Component -------------------------------------------------------------------------------------

void ToastMessage::Awake() {
  if (!s_clearRegistered) {
    s_clearRegistered = true;
    engine::Application::RegisterStaticClear(&ToastMessage::ClearStatics);
  }
  s_instance.Reset(this);
  // References already set are kept; the empty ones are looked up on this object or under fixed
  // child names, so renaming those children breaks the lookup.
  if (!m_toastGroup) m_toastGroup.Reset(GetComponent<engine::CanvasGroup>());
  if (!m_dialogRect) {
    if (engine::Transform* box = Child(GetGameObject(), "DialogBox")) m_dialogRect.Reset(box->GetGameObject().GetComponent<engine::RectTransform>());
  }
  if (!m_text) {
    if (engine::Transform* label = Child(GetGameObject(), "DialogBox/MessageText")) m_text.Reset(label->GetGameObject().GetComponent<engine::Text>());
  }
  if (!m_fullScreenButton) {
    if (engine::Transform* button = Child(GetGameObject(), "FullScreenButton")) m_fullScreenButton.Reset(&button->GetGameObject());
  }
  if (engine::CanvasGroup* group = m_toastGroup.Get()) group->SetAlpha(0.0f);
}

void ToastMessage::Start() {
  // Hidden at the first frame, unless something showed a text before it.
  if (!m_visible) Hide();
}

void ToastMessage::OnDestroy() {
  // A toast that has since taken over the reference in its own Awake keeps it.
  if (s_instance == this) s_instance.Reset();
}

void ToastMessage::ClearStatics() {
  s_clearRegistered = false;
  s_instance.Reset();
  paused = false;
  TouchAnywhereToClose = false;
}

void ToastMessage::RegisterType() {
  // The strings are the names the type registry knows the members by, so renaming a member in C++
  // need not change them.
  engine::TypeRegistry::Register<ToastMessage>("ToastMessage")
      .Base<engine::Component>()
      .Field("m_toastGroup", &ToastMessage::m_toastGroup)
      .Field("m_dialogRect", &ToastMessage::m_dialogRect)
      .Field("m_text", &ToastMessage::m_text)
      .Field("m_fullScreenButton", &ToastMessage::m_fullScreenButton)
      .Method("Close", &ToastMessage::Close);
}
