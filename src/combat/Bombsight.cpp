/*
 * Moves the sight each frame by the sum of two speeds: a smoothed drift towards a random target
 * and the player's steering, from the pointer or the stick. Start finds the rects and picks the
 * first target; from then on Update works out both speeds and passes the new place to SetPosition.
 * The bounds are kept there, and a drift pushing against an edge is cancelled there, so it must
 * run after the drift has been computed.
 */
#include "combat/Bombsight.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"
#include "input/InputMode.h"

using namespace engine;

namespace {
// One axis held inside [lower, upper] shrunk by the sight's half size; bounds narrower than the
// sight hold it at their middle. A drift pushing out on a side it was held at stops.
void HoldInside(float& value, float& drift, float lower, float upper, float half) {
  // Bounds of -100 to 100 and a half size of 30 leave -70 to 70: a value of 85 becomes 70 and a
  // positive drift stops, while a negative one goes on.
  const float low = lower + half;
  const float high = upper - half;
  if (high < low) {
    value = (lower + upper) * 0.5f;
    drift = 0.0f;
    return;
  }
  if (value > high) {
    value = high;
    if (drift > 0.0f) drift = 0.0f;
  }
  if (value < low) {
    value = low;
    if (drift < 0.0f) drift = 0.0f;
  }
}

float RangeEitherWay(float a, float b) { return a <= b ? Random::Range(a, b) : Random::Range(b, a); }
}  // namespace

void Bombsight::Bind() {
  if (!m_rect) m_rect.Reset(GetGameObject().GetComponent<RectTransform>());
  if (!m_targetMarker) {
    if (Transform* parent = GetTransform().Parent()) {
      if (Transform* marker = parent->Find("TargetPos")) m_targetMarker.Reset(marker->GetGameObject().GetComponent<RectTransform>());
    }
  }
  // Half the width serves both axes, so the sight is taken as square; it is measured once, at
  // Start.
  if (RectTransform* rect = m_rect.Get()) m_halfSize = rect->GetRect().width * 0.5f;
}

void Bombsight::Start() {
  Bind();
  ChooseDriftTarget();
}

Vector2 Bombsight::ScreenPos() const {
  const Vector3 world = GetTransform().Position();
  return {world.x, world.y};
}

Vector2 Bombsight::Position() const {
  const RectTransform* rect = m_rect.Get();
  return rect ? rect->AnchoredPosition() : Vector2();
}

void Bombsight::SetPosition(Vector2 position) {
  if (const RectTransform* bounds = m_boundsRect.Get()) {
    // The offsets are compared with the anchored position as they are, so the bounds and the sight
    // need the same coordinate space.
    const Vector2 lower = bounds->OffsetMin();
    const Vector2 upper = bounds->OffsetMax();
    HoldInside(position.x, m_driftSpeed.x, lower.x, upper.x, m_halfSize);
    HoldInside(position.y, m_driftSpeed.y, lower.y, upper.y, m_halfSize);
  }
  if (RectTransform* rect = m_rect.Get()) rect->SetAnchoredPosition(position);
}

void Bombsight::ChooseDriftTarget() {
  if (const RectTransform* bounds = m_boundsRect.Get()) {
    const Vector2 lower = bounds->OffsetMin();
    const Vector2 upper = bounds->OffsetMax();
    m_driftTargetPos = Vector2(RangeEitherWay(lower.x, upper.x), RangeEitherWay(lower.y, upper.y));
  }
  m_dirChangeTimer = RangeEitherWay(s_driftDirChangeFreq.x, s_driftDirChangeFreq.y);
  if (RectTransform* marker = m_targetMarker.Get()) marker->SetAnchoredPosition(m_driftTargetPos);
}

void Bombsight::Update() {
  const float dt = Time::DeltaTime();
  const Vector2 position = Position();
  m_dirChangeTimer -= dt;
  if (m_dirChangeTimer <= 0.0f) ChooseDriftTarget();
  Vector2 toTarget = m_driftTargetPos - position;
  if (toTarget.SqrMagnitude() < s_minDistanceSq) {
    // Drawn once, not repeated until one is far enough: a target that is again within reach is
    // replaced next frame.
    ChooseDriftTarget();
    toTarget = m_driftTargetPos - position;
  }
  m_driftSpeed = Vector2::SmoothDamp(m_driftSpeed, toTarget.Normalized() * s_driftSpeed, m_speedDelta, s_smoothTime,
                                     Mathf::c_Infinity, dt);

  if (InputMode::MouseMode()) {
    // The whole gap is asked for and cut to s_maxSpeed below, so with a maximum of 1 a pointer 50
    // units away pulls at 1 unit a frame.
    m_userSpeed = m_userTargetPos - position;
  } else if (m_userInput.x == 0.0f && m_userInput.y == 0.0f) {
    m_userSpeed = m_userSpeed - m_userSpeed * (s_userDragSpeed * dt);
  } else {
    // With a multiplier of 10 and a frame of 0.02 s, full stick adds 0.2 a frame.
    m_userSpeed = m_userSpeed + m_userInput * (s_userInputMult * dt);
  }
  m_userSpeed = Vector2::ClampMagnitude(m_userSpeed, s_maxSpeed);
  SetPosition(position + m_userSpeed + m_driftSpeed);
}

void Bombsight::RegisterType() {
  TypeRegistry::Register<Bombsight>("Bombsight")
      .Base<Component>()
      .Field("s_smoothTime", &Bombsight::s_smoothTime)
      .Field("s_driftDirChangeFreq", &Bombsight::s_driftDirChangeFreq)
      .Field("s_driftSpeed", &Bombsight::s_driftSpeed)
      .Field("s_userInputMult", &Bombsight::s_userInputMult)
      .Field("s_userDragSpeed", &Bombsight::s_userDragSpeed)
      .Field("s_maxSpeed", &Bombsight::s_maxSpeed)
      .Field("s_minDistanceSq", &Bombsight::s_minDistanceSq)
      .Field("m_boundsRect", &Bombsight::m_boundsRect)
      .Field("m_targetMarker", &Bombsight::m_targetMarker);
}
