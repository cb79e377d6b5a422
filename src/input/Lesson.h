// Lesson: one step of the tutorial, on a direct child of the tutorial root. It shows its texts
// one after another in the toast box, each closed by the player, and meanwhile shows its own
// children and the HUD pointers it lists; some text names also set the HUD up for what they
// explain (the guns overheating, a shield breaking, power-up buttons to look at).
//
// Contents: showing · the lesson routine · text composition · component · fields.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "foundation/BuildInfo.h"

namespace engine {
class GameObject;
}

class Lesson : public engine::Component {
 public:
  // --- Showing --------------------------------------------------------------------------------
  // Hides the children and show-objects, and deactivates the lesson (the tutorial then skips it).
  void Disable();
  // Every direct child and every set entry of m_showObjects on or off.
  void ShowChildren(bool state);
  // Whether this lesson is meant for the running edition.
  bool ForThisEdition() const;

  // --- The lesson routine (hosted by the tutorial, so quitting it stops the lesson too) ----------
  engine::Routine iPlayLesson();
  // Waits while the lesson box shows, keeping it clear of the HUD and the lesson's pointers; a
  // tap on the box, its close button, Return or pad A closes it ("Tap to continue").
  engine::Routine iWaitForClose();
  // Return, keypad Enter or pad A this frame, for a box the player can answer.
  static bool ContinuePressed();

  // --- Text composition -----------------------------------------------------------------------
  // The text shown for `textName`, before its special action: the power-up's name and
  // description when the name is the lesson's power-up, else the translation of the term (a
  // name with "/" is a whole key, any other is under "Tutorial/"), a translation with a colon
  // made into a heading and a body; then the continue line.
  std::string ComposeText(const std::string& textName) const;
  // "Heading: body" → a bold heading over the body; a text without ":" comes back as it is.
  static std::string Headed(const std::string& translation);
  // The special action of `textName` on the HUD; may rewrite `text` ("Scoring" fills in the
  // competitive points; "Firing" and "AimingTouch" tell mouse and blaster players their own
  // controls, and "Firing" points only at the fire buttons on show).
  void RunSpecialAction(const std::string& textName, std::string& text);
  // The power-up buttons of a power-up lesson: all removed, then one per catalogue entry up to
  // the lesson's power-up, each showing m_powerupLevel. Logs and leaves the HUD alone when the
  // power-up name is not in the catalogue.
  void ShowPowerupButtons() const;

  // --- Component ------------------------------------------------------------------------------
  void Awake() override;
  static void RegisterType();

  // --- Fields (set in the tutorial scene) -----------------------------------------------------
  std::vector<std::string> m_textNames;
  float m_toastYpos = 80.0f;  // the box's lowest height above the bottom edge (canvas units); it rises clear of the HUD
  bool m_powerup = false;
  std::string m_powerupName;    // a type name of the catalogue ("RapidFire")
  float m_powerupLevel = 0.0f;  // 0..1, the fill of the lesson's power-up buttons
  std::vector<engine::Ref<engine::GameObject>> m_showObjects;
  BuildInfo::e_SKU m_limitSKU = BuildInfo::e_SKU::any;

 private:
  // The unknown power-up name is told once per lesson, not once per text.
  mutable bool m_unknownPowerupLogged = false;
};
