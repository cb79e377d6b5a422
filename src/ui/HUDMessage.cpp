/*
 * Shows one fading message at a time through static calls that act on the single registered
 * instance. Show fills the label and the timer, then restarts the one routine, iScale, which turns
 * the time left into opacity and size until it switches the label off. Awake has to run first,
 * since it registers the instance and finds the label.
 */
#include "ui/HUDMessage.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "foundation/GameState.h"

using namespace engine;

void HUDMessage::Show(const std::string& text, const Color& color, float duration) {
  HUDMessage* message = Instance.Get();
  if (!message) {
    Log::Warningf("HUDMessage: no message object to show \"{}\"", text);
    return;
  }
  Text* label = message->m_messageText.Get();
  if (!label) return;
  label->GetGameObject().SetActive(true);
  label->SetText(text);
  label->SetColor(color);
  // A negative duration counts as none: the message is gone at its first frame.
  message->m_messageTime = std::max(duration, 0.0f);
  message->m_messageTimer = message->m_messageTime;
  // An old routine left running would drain the same m_messageTimer as the new one, and the new
  // message would vanish early.
  message->m_scaleCoroutine.Stop();
  message->m_scaleCoroutine = message->StartRoutine(message->iScale());
}

void HUDMessage::Show(const std::string& text, float duration) { Show(text, Color::Red(), duration); }

void HUDMessage::Show(const std::string& text) { Show(text, Color::Red(), c_DefaultSeconds); }

// Once after every frame is drawn. While the game is paused the message stands still.
Routine HUDMessage::iScale() {
  float size = c_StartScale;
  while (true) {
    Text* label = m_messageText.Get();
    if (!label) co_return;
    // The limit is 0.1 of a start scale of 2, so a message ends with 5% of its time left, 0.2 s of
    // 4 s.
    if (size <= c_GoneScale) {
      label->GetGameObject().SetActive(false);
      co_return;
    }
    if (!GameState::Paused()) {
      // A zero duration has nothing left to show (and would divide by zero).
      const float a = m_messageTime > 0.0f ? m_messageTimer / m_messageTime : 0.0f;
      label->SetAlpha(a);
      size = c_StartScale * a;
      label->GetTransform().SetLocalScale(Vector3(size, size, size));
      // The ageing term is added per frame: nothing at full time, 0.01 s at half, nearly 0.02 s at
      // the end.
      m_messageTimer = std::max(0.0f, m_messageTimer - (Time::DeltaTime() + (1.0f - a) / 50.0f));
    }
    co_await WaitForEndOfFrame();
  }
}

void HUDMessage::Awake() {
  Instance.Reset(this);
  if (!m_messageText.Get()) {
    if (Transform* child = GetTransform().Find("MessageText"))
      m_messageText.Reset(child->GetGameObject().GetComponent<Text>());
  }
  if (Text* label = m_messageText.Get()) label->GetGameObject().SetActive(false);
}

void HUDMessage::OnApplicationQuit() { Instance.Reset(nullptr); }

void HUDMessage::RegisterType() {
  TypeRegistry::Register<HUDMessage>("HUDMessage").Base<Component>().Field("m_messageText", &HUDMessage::m_messageText);
}
