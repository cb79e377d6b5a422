/*
 * Polls the blaster through ZuveZazInput and writes its state as text into a label found by name
 * below this object. Update gathers connection, rotation and held buttons, Describe turns them
 * into one string, and the label is touched only when that string differs. Start, Update and Show
 * all get the label through FindText, which caches it in m_text, so none of them depends on
 * another having run first.
 */
#include "input/Zuvezaz_Debug.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/platform/NumberFormat.h"
#include "engine/ui/Text.h"
#include "foundation/GUIDebug.h"
#include "input/ZuveZazInput.h"

using namespace engine;

namespace {

std::string TwoDecimals(float value) { return NumberFormat::Format(value, "n2").value_or("?"); }

// Searches depth first, so a match inside an earlier child wins over a later sibling. The starting
// object itself is not tested, and a child with the right name but no Text is still searched
// below.
Text* FindLabel(Transform& under) {
  for (Transform* child : under.Children()) {
    if (child->GetGameObject().Name() == Zuvezaz_Debug::c_TextName) {
      if (Text* text = child->GetGameObject().GetComponent<Text>()) return text;
    }
    if (Text* text = FindLabel(*child)) return text;
  }
  return nullptr;
}

}  // namespace

void Zuvezaz_Debug::Show(bool show) {
  Zuvezaz_Debug* panel = GameObject::FindObjectOfType<Zuvezaz_Debug>(true);
  if (!panel) return;
  // Only the label's object is switched, not the panel, so the panel itself stays as it was.
  if (Text* text = panel->FindText()) text->GetGameObject().SetActive(show);
}

std::string Zuvezaz_Debug::Describe(bool connected, const Vector3& rotation, const bool (&held)[14]) {
  std::string text = std::string("Blaster Connected: ") + (connected ? "True" : "False");
  if (!connected) return text;
  // The axes are not in x, y, z order: a rotation of (10, 20, 30) reads pitch 30, yaw 20, roll 10.
  text += "\nPitch: " + TwoDecimals(rotation.z) + "  Yaw: " + TwoDecimals(rotation.y) +
          "  Roll: " + TwoDecimals(rotation.x);
  for (int b = 0; b < ZuveZazInput::c_ButtonCount; ++b) {
    if (held[b]) text += "\n" + ZuveZazInput::ButtonName(static_cast<ZuveZazInput::e_Button>(b));
  }
  return text;
}

Text* Zuvezaz_Debug::FindText() {
  // Shown or hidden by the debug flags possibly before this read-out's first frame: the label is
  // looked for whenever it is wanted and not found yet.
  if (!m_text.Get()) m_text.Reset(FindLabel(GetTransform()));
  return m_text.Get();
}

void Zuvezaz_Debug::Start() {
  if (Text* text = FindText()) text->SetText("");
}

void Zuvezaz_Debug::Update() {
  if (!GUIDebug::DisplayDebug()) return;
  Text* text = FindText();
  if (!text) return;
  bool held[ZuveZazInput::c_ButtonCount] = {};
  for (int b = 0; b < ZuveZazInput::c_ButtonCount; ++b) {
    held[b] = ZuveZazInput::GetButton(static_cast<ZuveZazInput::e_Button>(b)).held;
  }
  std::string described = Describe(ZuveZazInput::Connected(), ZuveZazInput::Rotation(), held);
  if (text->GetText() != described) text->SetText(std::move(described));
}

void Zuvezaz_Debug::RegisterType() {
  TypeRegistry::Register<Zuvezaz_Debug>("Zuvezaz_Debug").Base<Component>().Field("m_text", &Zuvezaz_Debug::m_text);
}
