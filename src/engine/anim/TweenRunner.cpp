/*
 * Moves tweens along once a frame and holds the list of them. A tween enters through Add and gets
 * an id; Update counts down its delay, captures its starting value at the first move, applies the
 * eased value and finishes it when its time is up. Callbacks run from inside these steps and may
 * add or kill tweens, so m_updating guards the main list: while it is set, new entries wait in
 * m_added and ended ones are only marked dead. Merge does the removing and joining, and must not
 * run while a loop walks m_entries.
 */
#include "engine/anim/TweenRunner.h"

#include <algorithm>
#include <exception>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

// Builds a new runner whenever s_instance is null, so a call after the old one was destroyed
// simply starts over with an empty list.
TweenRunner& TweenRunner::Instance() {
  if (s_instance) return *s_instance;
  GameObject* object = GameObject::Create("~Tweens");
  SceneManager::Current().DontDestroyOnLoad(*object);
  s_instance = object->AddComponent<TweenRunner>();
  Application::RegisterStaticClear([] { s_instance = nullptr; });
  return *s_instance;
}

TweenRunner* TweenRunner::Existing() { return s_instance; }

void TweenRunner::OnDestroy() {
  if (s_instance == this) s_instance = nullptr;
  m_entries.clear();
}

std::uint64_t TweenRunner::Add(Entry entry) {
  entry.id = s_nextId++;
  // While the list is being advanced it must not move (a callback runs from inside it).
  std::vector<Entry>& list = m_updating ? m_added : m_entries;
  list.push_back(std::move(entry));
  return list.back().id;
}

TweenRunner::Entry* TweenRunner::Find(std::uint64_t id) {
  // Both lists are searched, so a tween started by a callback can be found by its id before it has
  // joined the main list.
  for (auto* list : {&m_entries, &m_added}) {
    for (Entry& entry : *list) {
      if (entry.id == id && entry.alive) return &entry;
    }
  }
  return nullptr;
}

bool TweenRunner::IsTweening(const Object& target) const {
  for (const auto* list : {&m_entries, &m_added}) {
    for (const Entry& entry : *list) {
      if (entry.alive && entry.target.Get() == &target) return true;
    }
  }
  return false;
}

int TweenRunner::ActiveCount() const {
  auto alive = [](const Entry& e) { return e.alive; };
  return static_cast<int>(std::count_if(m_entries.begin(), m_entries.end(), alive) +
                          std::count_if(m_added.begin(), m_added.end(), alive));
}

// The start is read at the first move, not in Add. If an object stands at x = 0 when a delayed
// tween is added and at x = 5 when the delay ends, the tween runs from 5. A Value tween keeps the
// `from` it was given.
void TweenRunner::StartEntry(Entry& entry) {
  entry.started = true;
  if (!entry.transform) return;
  switch (entry.kind) {
    case e_Kind::Position:
      entry.from = entry.transform->Position();
      break;
    case e_Kind::LocalPosition:
      entry.from = entry.transform->LocalPosition();
      break;
    case e_Kind::Rotation:
      entry.fromRotation = entry.transform->Rotation();
      break;
    case e_Kind::LocalRotation:
      entry.fromRotation = entry.transform->LocalRotation();
      break;
    case e_Kind::Scale:
      entry.from = entry.transform->LocalScale();
      break;
    case e_Kind::Value:
      break;
  }
}

void TweenRunner::Apply(Entry& entry, float eased) {
  switch (entry.kind) {
    case e_Kind::Position:
      // Unclamped, so an eased value outside 0..1 carries past the end points instead of stopping
      // at them.
      entry.transform->SetPosition(Vector3::LerpUnclamped(entry.from, entry.to, eased));
      break;
    case e_Kind::LocalPosition:
      entry.transform->SetLocalPosition(Vector3::LerpUnclamped(entry.from, entry.to, eased));
      break;
    case e_Kind::Rotation:
      entry.transform->SetRotation(Quaternion::SlerpUnclamped(entry.fromRotation, entry.toRotation, eased));
      break;
    case e_Kind::LocalRotation:
      entry.transform->SetLocalRotation(Quaternion::SlerpUnclamped(entry.fromRotation, entry.toRotation, eased));
      break;
    case e_Kind::Scale:
      entry.transform->SetLocalScale(Vector3::LerpUnclamped(entry.from, entry.to, eased));
      break;
    case e_Kind::Value:
      if (entry.onUpdate) entry.onUpdate(entry.from.x + (entry.to.x - entry.from.x) * eased);
      break;
  }
}

void TweenRunner::Finish(Entry& entry) {
  // Marked dead before the callback runs: a Kill of the same id from inside it then finds nothing,
  // and the tween cannot complete twice.
  entry.alive = false;
  std::function<void()> callback = std::move(entry.onComplete);
  // A callback may start tweens (growing the list), so nothing is held across it.
  if (!callback) return;
  // An exception must not escape, or the caller would never reset m_updating and later tweens
  // would stay in m_added.
  try {
    callback();
  } catch (const std::exception& e) {
    Log::Exception(fmt::format("A tween's OnComplete threw: {}", e.what()));
  } catch (...) {
    Log::Exception("A tween's OnComplete threw");
  }
}

void TweenRunner::Kill(std::uint64_t id, bool complete) {
  Entry* entry = Find(id);
  if (!entry) return;
  // Without a live target the transform pointer may dangle, so the tween ends with neither a last
  // value nor a callback, even when `complete` is set.
  if (!complete || !entry->target) {
    entry->alive = false;
    return;
  }
  // Its last value and its callback, as if it had run to the end. The callback may start
  // tweens, so the list is held still meanwhile.
  const bool wasUpdating = m_updating;
  m_updating = true;
  if (!entry->started) StartEntry(*entry);
  Apply(*entry, 1.0f);
  Finish(*entry);
  m_updating = wasUpdating;
  if (!m_updating) Merge();
}

int TweenRunner::Kill(const Object& target, bool complete) {
  // Ids are gathered first because a completing Kill may merge the lists and invalidate any
  // iterator into them. Tweens that a callback starts on this target meanwhile are not killed.
  std::vector<std::uint64_t> ids;
  for (const auto* list : {&m_entries, &m_added}) {
    for (const Entry& entry : *list) {
      if (entry.alive && entry.target.Get() == &target) ids.push_back(entry.id);
    }
  }
  for (std::uint64_t id : ids) Kill(id, complete);
  return static_cast<int>(ids.size());
}

void TweenRunner::Merge() {
  std::erase_if(m_entries, [](const Entry& e) { return !e.alive; });
  for (Entry& entry : m_added) {
    if (entry.alive) m_entries.push_back(std::move(entry));
  }
  m_added.clear();
}

void TweenRunner::Update() {
  // Tweens started during this pass (by a callback) first move next frame.
  m_updating = true;
  for (Entry& entry : m_entries) {
    if (!entry.alive) continue;
    if (!entry.target) {
      entry.alive = false;  // its object is gone
      continue;
    }
    float dt = entry.realTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    if (entry.delay > 0.0f) {
      entry.delay -= dt;
      if (entry.delay > 0.0f) continue;
      // With 0.010 s of delay left and a 0.016 s frame, delay becomes -0.006, so the tween already
      // moves by 0.006 s in this frame.
      dt = -entry.delay;  // what is left of this frame after the delay
      entry.delay = 0.0f;
    }
    if (!entry.started) StartEntry(entry);
    entry.elapsed += dt;
    // A tween of zero seconds goes straight to 1 and finishes on its first move, without a
    // division by zero.
    const float progress = entry.seconds > 0.0f ? std::min(entry.elapsed / entry.seconds, 1.0f) : 1.0f;
    Apply(entry, Easing::Evaluate(entry.ease, progress));
    if (progress >= 1.0f) Finish(entry);
  }
  m_updating = false;
  Merge();
}

}  // namespace engine
