/*
 * Fills the shared table at the first lookup, one entry per enum value, and answers later lookups
 * by using the value as the index. GetGradient hands out pointers the table owns, while
 * CreateGradient makes a new gradient for the caller to own. IsEmpty works apart from the table,
 * telling a default-built gradient from one given real keys.
 */
#include "scenery/Gradients.h"

#include "engine/core/Reflection.h"

using engine::Color;

namespace {

// Sizes the table, so it must grow with the enumeration; a value past it gets no gradient from
// GetGradient.
constexpr int c_GradientCount = 3;  // values of e_Gradient

std::unique_ptr<Gradient> ThreeKeys(const Color& low, const Color& middle, const Color& high) {
  const GradientColorKey colors[] = {{low, 0.0f}, {middle, 0.5f}, {high, 1.0f}};
  const GradientAlphaKey alphas[] = {{1.0f, 0.0f}, {1.0f, 1.0f}};
  auto gradient = std::make_unique<Gradient>();
  gradient->SetKeys(colors, alphas);
  return gradient;
}

Color HalfBright(const Color& color) { return Color(color.r * 0.5f, color.g * 0.5f, color.b * 0.5f, color.a); }

// Exact comparison is enough, since SetKeys clamps times and stores 0 and 1 unchanged.
bool AtAnEnd(float time) { return time == 0.0f || time == 1.0f; }

}  // namespace

std::unique_ptr<Gradient> Gradients::CreateGradient(e_Gradient gradient) {
  switch (gradient) {
    case e_Gradient::RedYellowGreen:
      return ThreeKeys(Color::Red(), Color::Yellow(), Color::Green());
    case e_Gradient::PaperRedYellowGreen:  // the same colours at half brightness
      return ThreeKeys(HalfBright(Color::Red()), HalfBright(Color::Yellow()), HalfBright(Color::Green()));
    case e_Gradient::None:
      break;
  }
  return nullptr;
}

const Gradient* Gradients::GetGradient(e_Gradient gradient) {
  if (AllGradients.empty()) {
    for (int value = 0; value < c_GradientCount; ++value) {
      // The null for None is stored too, which keeps each index equal to its value.
      AllGradients.push_back(CreateGradient(static_cast<e_Gradient>(value)));
    }
  }
  const int index = static_cast<int>(gradient);
  if (index < 0 || index >= static_cast<int>(AllGradients.size())) return nullptr;
  return AllGradients[static_cast<std::size_t>(index)].get();
}

Color Gradients::GetColor(e_Gradient gradient, float time) {
  const Gradient* found = GetGradient(gradient);
  return found ? found->Evaluate(time) : Color::White();
}

bool Gradients::IsEmpty(const Gradient* gradient) {
  if (!gradient) return true;
  if (gradient->ColorKeys().size() > 2 || gradient->AlphaKeys().size() > 2) return false;
  // A gradient with no keys passes both loops and counts as empty; black keys with alpha 1 do not.
  for (const auto& key : gradient->ColorKeys()) {
    const bool black = key.color.r == 0.0f && key.color.g == 0.0f && key.color.b == 0.0f;
    if (!black || !AtAnEnd(key.time)) return false;
  }
  for (const auto& key : gradient->AlphaKeys()) {
    if (key.alpha != 0.0f || !AtAnEnd(key.time)) return false;
  }
  return true;
}

void Gradients::RegisterType() {
  engine::TypeRegistry::RegisterEnum<e_Gradient>("e_Gradient",
                                                 {{"None", 0}, {"RedYellowGreen", 1}, {"PaperRedYellowGreen", 2}});
}
