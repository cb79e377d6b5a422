#include "input/Lesson.h"

#include <cstddef>

#include "combat/Competitive.h"
#include "combat/FXManager.h"
#include "combat/Gun.h"
#include "combat/Powerup.h"
#include "combat/Powerups.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/i18n/TextFormat.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "foundation/GameSettings.h"
#include "input/InputMode.h"
#include "input/Tutorial.h"
#include "ui/HUD.h"
#include "ui/HealthBar.h"
#include "ui/PowerupButton.h"
#include "ui/TermCatalog.h"
#include "ui/ToastMessage.h"

namespace {

// Where the critical-hit lesson sets off its explosion: ahead of the guns, a little above the
// line of sight, so it fills the view without hiding the lesson box.
const engine::Vector3 c_ExplosionPoint{0.0f, 10.0f, 1500.0f};
// The shield row holds five; the lesson breaks the last one and leaves three, so the row reads
// as a game in which two planes got through.
constexpr int c_ShatteredShield = 4;
constexpr int c_ShieldsLeft = 3;
// Heat above 1 is past the overheating point, so the guns jam while the lesson explains it.
constexpr float c_OverheatedHeat = 2.0f;

bool Contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

}  // namespace

// --- Showing ----------------------------------------------------------------------------------

void Lesson::Disable() {
  ShowChildren(false);
  GetGameObject().SetActive(false);
}

void Lesson::ShowChildren(bool state) {
  engine::Transform& transform = GetTransform();
  for (int i = 0; i < transform.ChildCount(); ++i) transform.GetChild(i)->GetGameObject().SetActive(state);
  for (const auto& shown : m_showObjects) {
    if (engine::GameObject* object = shown.Get()) object->SetActive(state);
  }
}

bool Lesson::ForThisEdition() const { return m_limitSKU == BuildInfo::e_SKU::any || m_limitSKU == BuildInfo::SKU(); }

// --- The lesson routine -------------------------------------------------------------------------

engine::Routine Lesson::iPlayLesson() {
  ShowChildren(true);
  // By index and by copy: a text's action may touch the HUD, and nothing here may hold on to
  // the list while the lesson waits for the player.
  for (std::size_t i = 0; i < m_textNames.size(); ++i) {
    const std::string textName = m_textNames[i];
    if (m_powerup) {
      ShowPowerupButtons();
      // A power-up the catalogue does not know has no name to show: its text is left out.
      if (textName == m_powerupName && !Powerups::GetPowerup(m_powerupName)) continue;
    }
    std::string text = ComposeText(textName);
    RunSpecialAction(textName, text);
    ToastMessage::Show(text, false, m_toastYpos);
    co_await iWaitForClose();
  }
  ShowChildren(false);
}

engine::Routine Lesson::iWaitForClose() {
  while (ToastMessage::Visible()) {
    // Every frame: the HUD lays out a frame after a change (power-up buttons just added), and a
    // window may change shape under an open box.
    ToastMessage::KeepClearOfOverlay(m_toastYpos, m_showObjects);
    co_await engine::NextFrame();
    if (!ToastMessage::Visible()) break;
    if (ContinuePressed()) ToastMessage::Hide();
  }
}

bool Lesson::ContinuePressed() {
  // Hidden under the pause screen, the box is not there to be answered.
  if (!ToastMessage::Interactable()) return false;
  // Space holds the guns' trigger: a player trying the guns must not skip the lesson about them.
  if (!engine::Input::GetButtonDown("Submit") || engine::Input::GetKeyDown(engine::KeyCode::Space)) return false;
  // A control the keys have selected (the close button) answers Return itself, in the same frame.
  const engine::EventSystem* events = engine::EventSystem::Current();
  return !(events && events->CurrentSelectedGameObject());
}

// --- Text composition -------------------------------------------------------------------------------

std::string Lesson::Headed(const std::string& translation) {
  const std::size_t colon = translation.find(':');
  if (colon == std::string::npos) return translation;
  const std::string heading = translation.substr(0, colon);
  // Only the part up to the next colon shows; the term files keep one colon per lesson text.
  const std::size_t next = translation.find(':', colon + 1);
  std::string body = translation.substr(colon + 1, next == std::string::npos ? std::string::npos : next - colon - 1);
  // "Heading: body" — the space after the colon would indent the body's first line.
  if (!body.empty() && body.front() == ' ') body.erase(0, 1);
  return "<size=+4><b>" + heading + "</b><size=-4>\n\n" + body;
}

std::string Lesson::ComposeText(const std::string& textName) const {
  std::string text;
  if (m_powerup && textName == m_powerupName) {
    if (const Powerup* pup = Powerups::GetPowerup(m_powerupName)) {
      text = "<b>" + pup->Name() + ":</b>\n" + pup->Description();
    }
  }
  if (text.empty()) {
    const std::string key = Contains(textName, "/") ? textName : "Tutorial/" + textName;
    text = Headed(TermCatalog::Translate(key));
  }
  return text + Tutorial::continueText;
}

void Lesson::RunSpecialAction(const std::string& textName, std::string& text) {
  if (textName == "Firing") {
    // The pointers go to the buttons the HUD really shows, which the layout setting alone does
    // not tell: mouse and blaster show none, and the power-up panel pushes a button across.
    GameSettings* settings = GameSettings::Instance();
    HUD::e_FireButtons layout = settings->m_fireButtons;
    HUD::e_PowerupButtonPosition panel = settings->m_powerupButtonPos;
    const HUD::FireButtonsShown shown = HUD::LayOutFireButtons(InputMode::Mode(), layout, panel);
    for (const auto& entry : m_showObjects) {
      engine::GameObject* object = entry.Get();
      if (!object) continue;
      if (Contains(object->Name(), "Left")) object->SetActive(shown.left);
      if (Contains(object->Name(), "Right")) object->SetActive(shown.right);
    }
    // With no fire button on screen the text names what does fire.
    if (InputMode::MouseMode()) {
      text = ComposeText(GameSettings::MouseButtonFires() ? "FiringMouse" : "FiringSpace");
    } else if (InputMode::BlasterMode()) {
      text = ComposeText("FiringBlaster");
    }
  } else if (textName == "AimingTouch") {
    // The touch lesson also serves mouse and blaster players: they are told their own way.
    if (InputMode::MouseMode()) {
      text = ComposeText("AimingMouse");
    } else if (InputMode::BlasterMode()) {
      text = ComposeText("AimingBlaster");
    }
  } else if (textName == "Heat02") {
    Gun::Heat(c_OverheatedHeat);
  } else if (textName == "Shields") {
    HealthBar::Shatter(c_ShatteredShield);
    HealthBar::Set(c_ShieldsLeft);
  } else if (textName == "CriticalHits02") {
    FXManager::AddFXAtPosition(FXManager::FxType::BigExplosion, c_ExplosionPoint);
  } else if (textName == "Scoring") {
    // The getters answer the match defaults when no competitive scene is loaded.
    text = engine::TextFormat::Format(text, {Competitive::PointsPerHit(), Competitive::PointsPerCritHit(),
                                             Competitive::PointsPerKill(), Competitive::PointsPerSecond()});
  }
}

void Lesson::ShowPowerupButtons() const {
  const Powerup* pup = Powerups::GetPowerup(m_powerupName);
  if (!pup) {
    if (!m_unknownPowerupLogged) {
      m_unknownPowerupLogged = true;
      engine::Log::Warning("Lesson '" + GetGameObject().Name() + "': no power-up is named \"" + m_powerupName +
                           "\"; its buttons and text are left out");
    }
    return;
  }
  const int last = Powerups::GetPowerupIndex(pup->m_type);
  HUD::RemoveAllPowerupButtons();
  HUD* hud = HUD::Instance();
  for (int index = 0; index <= last; ++index) {
    const std::size_t before = hud ? hud->PowerupButtons().size() : 0;
    HUD::AddPowerupButton(index, true);
    if (!hud || hud->PowerupButtons().size() == before) continue;
    engine::GameObject* added = hud->PowerupButtons().back().Get();
    if (PowerupButton* button = added ? added->GetComponent<PowerupButton>() : nullptr) {
      button->SetLevel(m_powerupLevel);
    }
  }
}

// --- Component ------------------------------------------------------------------------------------

void Lesson::Awake() {
  ShowChildren(false);
  if (!ForThisEdition()) Disable();
}

void Lesson::RegisterType() {
  engine::TypeRegistry::Register<Lesson>("Lesson")
      .Base<engine::Component>()
      .Field("m_textNames", &Lesson::m_textNames)
      .Field("m_toastYpos", &Lesson::m_toastYpos)
      .Field("m_powerup", &Lesson::m_powerup)
      .Field("m_powerupName", &Lesson::m_powerupName)
      .Field("m_powerupLevel", &Lesson::m_powerupLevel)
      .Field("m_showObjects", &Lesson::m_showObjects)
      .Field("m_limitSKU", &Lesson::m_limitSKU);
}
