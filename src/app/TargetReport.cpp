#include "TargetReport.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>

#include "combat/EnemyPlane.h"
#include "combat/EnemyPlaneMgr.h"
#include "combat/Gun.h"
#include "combat/Player.h"
#include "combat/Scorecard.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/RectTransform.h"
#include "foundation/GameSettings.h"
#include "foundation/GameState.h"
#include "foundation/World.h"
#include "input/TouchLook.h"
#include "ui/MenuWaveResults.h"

namespace {

using engine::Vector3;

const char* PlaneStateName(EnemyPlane::e_state state) {
  switch (state) {
    case EnemyPlane::e_state::approaching:
      return "approaching";
    case EnemyPlane::e_state::attacking:
      return "attacking";
    case EnemyPlane::e_state::stunned:
      return "stunned";
    case EnemyPlane::e_state::passed:
      return "passed";
    case EnemyPlane::e_state::dying:
      return "dying";
    case EnemyPlane::e_state::exploded:
      return "exploded";
    case EnemyPlane::e_state::wrecked:
      return "wrecked";
    case EnemyPlane::e_state::despawned:
      return "despawned";
    case EnemyPlane::e_state::special:
      return "special";
  }
  return "?";
}

engine::Camera* CameraOf(const char* objectName) {
  engine::GameObject* object = engine::GameObject::Find(objectName);
  return object ? object->GetComponent<engine::Camera>() : nullptr;
}

// Engine screen pixels (bottom-left origin) to window pixels (top-left origin), as X and the
// tools that drive it count them; none for a point behind the camera.
std::optional<Vector3> WindowPixel(const engine::Camera& camera, const Vector3& world) {
  const Vector3 screen = camera.WorldToScreenPoint(world);
  if (!(screen.z > 0.0f) || !std::isfinite(screen.x) || !std::isfinite(screen.y)) return std::nullopt;
  return Vector3(screen.x, static_cast<float>(engine::Screen::Height()) - 1.0f - screen.y, screen.z);
}

// Where the pointer must be for mouse aiming to turn the guns toward `world`: mouse aiming puts
// its target at the pointer's point 10 units before the fixed gun-port camera (which sits at the
// gun position looking along +z), spread sideways and up by the mouse sensitivity.
std::optional<Vector3> PointerFor(const engine::Camera* fixedCamera, const Vector3& world) {
  if (!fixedCamera || !(world.z > 0.0f)) return std::nullopt;
  const float spread = 1.0f + GameSettings::MouseSensitivity();
  const float depth = TouchLook::c_MouseDepth;
  Vector3 point(depth * world.x / world.z / spread, depth * world.y / world.z / spread, depth);
  if (GameSettings::InvertHor()) point.x = -point.x;
  if (GameSettings::InvertVer()) point.y = -point.y;
  return WindowPixel(*fixedCamera, point);
}

void AppendPixel(std::string& out, const char* key, const std::optional<Vector3>& pixel) {
  char buffer[96];
  if (pixel) {
    std::snprintf(buffer, sizeof buffer, ",\"%s\":[%.1f,%.1f]", key, pixel->x, pixel->y);
  } else {
    std::snprintf(buffer, sizeof buffer, ",\"%s\":null", key);
  }
  out += buffer;
}

// JSON string contents: quotes, backslashes and control characters escaped (labels come from
// the translation tables, which may hold any of them).
void AppendEscaped(std::string& out, const std::string& text) {
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char code[8];
      std::snprintf(code, sizeof code, "\\u%04x", c);
      out += code;
    } else {
      out += c;
    }
  }
}

// Every button and toggle that can be pressed now: the object's name, the text on it and its
// middle in window pixels, so that a script can walk the screens by name.
template <typename T>
void AppendControls(std::string& out, const char* kind, bool& first) {
  std::vector<T*> controls;
  engine::GameObject::FindObjectsOfType(controls);
  for (T* control : controls) {
    engine::GameObject& object = control->GetGameObject();
    if (!object.ActiveInHierarchy() || !control->IsInteractable()) continue;
    const engine::RectTransform* rect = engine::RectTransform::Of(object);
    if (!rect) continue;
    const engine::Rect r = rect->WorldRect();
    const engine::Text* label = object.GetComponentInChildren<engine::Text>();
    out += first ? "{\"kind\":\"" : ",{\"kind\":\"";
    first = false;
    out += kind;
    out += "\",\"name\":\"";
    AppendEscaped(out, object.Name());
    out += "\",\"label\":\"";
    if (label) AppendEscaped(out, label->GetText());
    out += "\"";
    AppendPixel(out, "at", Vector3(r.x + r.width * 0.5f,
                                   static_cast<float>(engine::Screen::Height()) - 1.0f - (r.y + r.height * 0.5f), 0.0f));
    out += "}";
  }
}

// The middle of the wave results' Continue button in window pixels, while it shows.
std::optional<Vector3> ContinueButtonPixel() {
  MenuWaveResults* results = MenuWaveResults::Instance();
  engine::GameObject* button = results ? results->m_continueButton.Get() : nullptr;
  if (!button || !button->ActiveInHierarchy()) return std::nullopt;
  const engine::RectTransform* rect = engine::RectTransform::Of(*button);
  if (!rect) return std::nullopt;
  const engine::Rect r = rect->WorldRect();
  return Vector3(r.x + r.width * 0.5f, static_cast<float>(engine::Screen::Height()) - 1.0f - (r.y + r.height * 0.5f),
                 0.0f);
}

}  // namespace

// Fields: frame, time (game seconds), state, wave, score, rounds, hits, crits, kills (this wave),
// shields, heat, window [width, height], worldReady (the wave's world loaded and its planes
// launched), guns (the pointer pixel that points the guns where they point now; against aim
// below, how far off the gunner is), continue (the wave results' Continue button, while it
// shows), controls (every button and toggle that can be pressed now: kind, name, label, at);
// planes: one entry per plane of the
// wave and per special target, with id, model, state, health, distance (world z), and in window
// pixels: screen (where the plane is drawn), marker (its lead marker, where it still has one), aim
// (where the pointer turns the guns onto the marker, else onto the plane). A pixel is null for a
// point behind the camera.
std::string TargetReport::Describe(long frame) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer,
                "{\"frame\":%ld,\"time\":%.3f,\"state\":\"%s\",\"wave\":%d,\"score\":%d,\"rounds\":%d,\"hits\":%d,"
                "\"crits\":%d,\"kills\":%d,\"shields\":%d,\"heat\":%.3f,\"window\":[%d,%d]",
                frame, engine::Time::TimeAsDouble(), GameState::StateName(GameState::State()).c_str(),
                EnemyPlaneMgr::WaveNumber(), Scorecard::TotalScore(), Scorecard::LevelRoundsFired(),
                Scorecard::LevelHits(), Scorecard::LevelCritHits(), Scorecard::LevelKills(), Player::Health(),
                Gun::Heat(), engine::Screen::Width(), engine::Screen::Height());
  std::string out = buffer;
  out += World::State == World::e_State::Ready ? ",\"worldReady\":true" : ",\"worldReady\":false";
  const engine::Camera* view = CameraOf("Main Camera");
  const engine::Camera* fixedCamera = CameraOf(TouchLook::c_FixedCameraName);
  const Gun* gun = Gun::Instance();
  const engine::Transform* barrel = gun ? gun->m_guns[0].Get() : nullptr;
  AppendPixel(out, "guns", barrel ? PointerFor(fixedCamera, barrel->Forward() * 1000.0f) : std::nullopt);
  AppendPixel(out, "continue", ContinueButtonPixel());
  out += ",\"controls\":[";
  bool firstControl = true;
  AppendControls<engine::Button>(out, "button", firstControl);
  AppendControls<engine::Toggle>(out, "toggle", firstControl);
  out += "]";
  out += ",\"planes\":[";
  bool first = true;
  for (EnemyPlane* plane : EnemyPlaneMgr::AllEnemyPlanes()) {
    const engine::Transform& body = plane->GetTransform();
    const Vector3 position = body.Position();
    const engine::Transform* marker = body.Find("AimAssist/Target");
    const bool markerShown = marker && marker->GetGameObject().ActiveInHierarchy();
    std::snprintf(buffer, sizeof buffer,
                  "%s{\"id\":%llu,\"model\":\"%s\",\"state\":\"%s\",\"health\":%.1f,\"distance\":%.1f", first ? "" : ",",
                  static_cast<unsigned long long>(plane->GetGameObject().InstanceId()), plane->m_prefabName.c_str(),
                  PlaneStateName(plane->State()), plane->m_health, plane->Distance());
    out += buffer;
    first = false;
    AppendPixel(out, "screen", view ? WindowPixel(*view, position) : std::nullopt);
    AppendPixel(out, "marker", view && markerShown ? WindowPixel(*view, marker->Position()) : std::nullopt);
    AppendPixel(out, "aim", PointerFor(fixedCamera, markerShown ? marker->Position() : position));
    out += "}";
  }
  out += "]}\n";
  return out;
}

void TargetReport::EndFrame() {
  ++m_frame;
  if (m_failed || m_path.empty()) return;
  // The report reads the level's single instances, and reading one that is not there makes it:
  // until the level has arrived there is nothing to report, and asking would plant strays.
  if (!engine::SceneManager::Current().IsSceneLoaded("Level01")) return;
  // Written beside the report and renamed over it: the rename replaces the file in one step.
  const std::string temporary = m_path + ".part";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    if (file) file << Describe(m_frame);
    if (!file) {
      engine::Log::Warningf("TargetReport: cannot write '{}'; no more target reports", temporary);
      m_failed = true;
      return;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temporary, m_path, ec);
  if (ec) {
    engine::Log::Warningf("TargetReport: cannot replace '{}': {}; no more target reports", m_path, ec.message());
    m_failed = true;
  }
}
