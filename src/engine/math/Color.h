// Colours: Color is linear float RGBA (0..1, more for HDR), Color32 the 8-bit form used for
// textures and vertex colours. Includes HSV conversion and HTML hex strings ("#RRGGBB").
//
// Contents: Color32 · Color (constants, arithmetic, Lerp, HSV, HTML strings).
#pragma once

#include <cassert>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/math/Mathf.h"

namespace engine {

struct Color;

// 8 bits per channel, 0..255. Converting from Color clamps to 0..1 and rounds to nearest.
struct Color32 {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  uint8_t a = 255;

  constexpr Color32() = default;
  constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_ = 255) : r(r_), g(g_), b(b_), a(a_) {}
  Color32(const Color& c);  // implicit, like the float-to-byte conversion in other engines

  constexpr bool operator==(const Color32&) const = default;
};

struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;  // a default Color is opaque black

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr Color(const Color32& c) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}

  // --- Constants -------------------------------------------------------------------------
  static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
  static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
  static constexpr Color Red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
  static constexpr Color Green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
  static constexpr Color Blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
  // The warm #FFEB04 that other engines call yellow, so colours carried over from them look
  // the same here; write Color(1, 1, 0) for pure yellow.
  static constexpr Color Yellow() { return {1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f}; }
  static constexpr Color Cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
  static constexpr Color Magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
  static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
  static constexpr Color Grey() { return Gray(); }
  static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

  // Channels: 0 r, 1 g, 2 b, 3 a; anything else is a programming error.
  constexpr float& operator[](int i) {
    assert(i >= 0 && i < 4);
    return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : a));
  }
  constexpr float operator[](int i) const {
    assert(i >= 0 && i < 4);
    return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : a));
  }

  // Perceived brightness (Rec. 601 weights): 0.299 r + 0.587 g + 0.114 b.
  constexpr float Grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
  // The largest of r, g, b (alpha ignored): how far an HDR colour exceeds 1.
  constexpr float MaxColorComponent() const { return Mathf::Max(Mathf::Max(r, g), b); }

  constexpr bool ExactlyEquals(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }

  // --- Interpolation (all four channels) -------------------------------------------------
  static constexpr Color Lerp(const Color& from, const Color& to, float t) {
    return LerpUnclamped(from, to, Mathf::Clamp01(t));
  }
  static constexpr Color LerpUnclamped(const Color& from, const Color& to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
  }

  // --- HSV (hue, saturation, value, each 0..1; hue 0 and 1 are red) ----------------------
  static void RGBToHSV(const Color& rgb, float& h, float& s, float& v);
  // Alpha is 1. Hue wraps (1.25 is 0.25). With hdr false the result is clamped to 0..1;
  // with hdr true a value above 1 gives channels above 1.
  static Color HSVToRGB(float h, float s, float v, bool hdr = true);

  // --- HTML strings ----------------------------------------------------------------------
  // Parses "#rgb", "#rgba", "#rrggbb" or "#rrggbbaa" (hex digits, any case; missing alpha is
  // opaque). Anything else returns false and leaves out unchanged.
  static bool TryParseHtmlString(std::string_view text, Color& out);
  // "RRGGBB" / "RRGGBBAA": upper-case hex, no '#', channels clamped and rounded to 8 bits.
  std::string ToHtmlStringRGB() const;
  std::string ToHtmlStringRGBA() const;
};

constexpr Color operator+(const Color& x, const Color& y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
constexpr Color operator-(const Color& x, const Color& y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
// Component-wise product: tinting.
constexpr Color operator*(const Color& x, const Color& y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
constexpr Color operator*(const Color& c, float s) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }
constexpr Color operator*(float s, const Color& c) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }
constexpr Color operator/(const Color& c, float s) { return {c.r / s, c.g / s, c.b / s, c.a / s}; }

// Tolerant equality, as for vectors: squared distance of the four channels below 1e-10.
constexpr bool operator==(const Color& x, const Color& y) {
  const Color d = x - y;
  return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < Mathf::c_Epsilon * Mathf::c_Epsilon;
}
constexpr bool operator!=(const Color& x, const Color& y) { return !(x == y); }

// Clamp to 0..1, scale to 0..255 and round halves to even: the bytes Mathf::RoundToInt gives,
// without its floor and fmod calls. Inline because it runs per vertex colour (smoke trails
// every frame, a forest's hundreds of thousands of tints while a world loads).
constexpr uint8_t ColorChannelToByte(float channel) {
  const float x = Mathf::Clamp01(channel) * 255.0f;
  if (!(x > 0.0f)) return 0;                         // NaN as well, which Clamp01 lets through
  const int down = static_cast<int>(x);              // x >= 0: truncation is the floor
  const float frac = x - static_cast<float>(down);  // exact for x below 2^23
  const bool up = frac > 0.5f || (frac == 0.5f && (down & 1) != 0);
  return static_cast<uint8_t>(down + (up ? 1 : 0));
}

inline Color32::Color32(const Color& c)
    : r(ColorChannelToByte(c.r)), g(ColorChannelToByte(c.g)), b(ColorChannelToByte(c.b)), a(ColorChannelToByte(c.a)) {}

}  // namespace engine
