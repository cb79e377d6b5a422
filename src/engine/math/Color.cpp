/*
 * Converts colours between RGB and HSV and between RGB and hex text. Text goes through Color32
 * both ways, so it carries 8 bits per channel and HDR values do not survive it, while the HSV pair
 * works in floats and can keep them. HexDigit serves the parser and AppendHex the writers.
 */
#include "engine/math/Color.h"

namespace engine {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void AppendHex(std::string& out, uint8_t v) {
  constexpr char c_Digits[] = "0123456789ABCDEF";
  out += c_Digits[v >> 4];
  out += c_Digits[v & 15];
}

}  // namespace

void Color::RGBToHSV(const Color& rgb, float& h, float& s, float& v) {
  const float maxC = Mathf::Max(Mathf::Max(rgb.r, rgb.g), rgb.b);
  const float minC = Mathf::Min(Mathf::Min(rgb.r, rgb.g), rgb.b);
  const float delta = maxC - minC;
  v = maxC;
  s = maxC > 0.0f ? delta / maxC : 0.0f;
  if (delta <= 0.0f) {
    h = 0.0f;  // grey: hue is undefined, call it red
    return;
  }
  // For (1, 0, 0.5) red is largest and delta is 1, so sector is -0.5 and h is about -0.083, which
  // wraps to 0.917.
  float sector;  // hue in sixths of the wheel, -1..5
  if (maxC == rgb.r)
    sector = (rgb.g - rgb.b) / delta;
  else if (maxC == rgb.g)
    sector = 2.0f + (rgb.b - rgb.r) / delta;
  else
    sector = 4.0f + (rgb.r - rgb.g) / delta;
  h = sector / 6.0f;
  if (h < 0.0f) h += 1.0f;
  if (h >= 1.0f)  // a hair below zero can round up to exactly 1 above
    h = 0.0f;
}

Color Color::HSVToRGB(float h, float s, float v, bool hdr) {
  Color c(v, v, v, 1.0f);
  if (s > 0.0f) {
    const float hue = Mathf::Repeat(h, 1.0f) * 6.0f;
    // Should rounding bring hue to exactly 6, sector stays 5 and f is 1, which gives {v, p, p},
    // the same red as hue 0.
    const int sector = Mathf::Min(Mathf::FloorToInt(hue), 5);
    const float f = hue - static_cast<float>(sector);
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    // For h 0.25 with s and v at 1, hue is 1.5, so sector 1 and f 0.5 give (0.5, 1, 0).
    switch (sector) {
      case 0:
        c = {v, t, p};
        break;
      case 1:
        c = {q, v, p};
        break;
      case 2:
        c = {p, v, t};
        break;
      case 3:
        c = {p, q, v};
        break;
      case 4:
        c = {t, p, v};
        break;
      default:
        c = {v, p, q};
        break;
    }
  }
  if (!hdr) {
    c.r = Mathf::Clamp01(c.r);
    c.g = Mathf::Clamp01(c.g);
    c.b = Mathf::Clamp01(c.b);
  }
  return c;
}

bool Color::TryParseHtmlString(std::string_view text, Color& out) {
  if (text.empty() || text[0] != '#') return false;
  const std::string_view hex = text.substr(1);
  const size_t n = hex.size();
  if (n != 3 && n != 4 && n != 6 && n != 8) return false;

  int digits[8];
  for (size_t i = 0; i < n; ++i) {
    digits[i] = HexDigit(hex[i]);
    if (digits[i] < 0) return false;
  }
  // Alpha stays 255 when the text has none: "#F80" fills in 255, 136 and 0 and leaves the fourth
  // alone.
  int channels[4] = {255, 255, 255, 255};
  const bool shortForm = n <= 4;
  const size_t count = shortForm ? n : n / 2;
  for (size_t i = 0; i < count; ++i)
    channels[i] = shortForm ? digits[i] * 17 : digits[2 * i] * 16 + digits[2 * i + 1];  // "f" is "ff"

  out = Color(Color32(static_cast<uint8_t>(channels[0]), static_cast<uint8_t>(channels[1]),
                      static_cast<uint8_t>(channels[2]), static_cast<uint8_t>(channels[3])));
  return true;
}

// Color(1, 0.5, 0) gives "FF8000": 0.5 scales to 127.5, which rounds to the even 128.
// TryParseHtmlString needs a '#' put in front to read it back.
std::string Color::ToHtmlStringRGB() const {
  const Color32 c(*this);
  std::string s;
  s.reserve(6);
  AppendHex(s, c.r);
  AppendHex(s, c.g);
  AppendHex(s, c.b);
  return s;
}

std::string Color::ToHtmlStringRGBA() const {
  std::string s = ToHtmlStringRGB();
  AppendHex(s, Color32(*this).a);
  return s;
}

}  // namespace engine
