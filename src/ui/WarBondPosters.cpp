/*
 * Paints 21 war bond posters and two promotion pictures in code and serves them through Resources
 * as textures and sprites. Register installs generators that test a path, turn its name into a
 * poster number or a promotion picture and call the matching painter. A painter works on a Picture
 * of float colours from back to front, so the order of the calls decides what covers what. Shapes
 * are yes-or-no tests on a point, which Picture::Fill samples to get soft edges. Variety comes
 * from arithmetic on the poster number and loop counters, with no random source, so a name gives
 * the same picture each time.
 */
#include "ui/WarBondPosters.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/math/Color.h"
#include "engine/render/GeneratedPictures.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace {

constexpr float c_Pi = 3.14159265f;

struct Rgb {
  float r, g, b;
};

// Clamps t, so callers may pass a factor that runs past 1: the evening sky in DrawItaly01 passes t
// * 1.4, which stays at full strength from about t = 0.71.
Rgb Mix(const Rgb& a, const Rgb& b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Splits 0xRRGGBB into parts of 255: 0xe9b45a gives 233, 180 and 90, so about 0.91, 0.71 and 0.35.
Rgb Hex(std::uint32_t rgb) {
  return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
          static_cast<float>(rgb & 0xff) / 255.0f};
}

// A picture being painted, y up (row 0 at the bottom, as textures take it).
class Picture {
 public:
  Picture(int width, int height)
      : m_width(width), m_height(height), m_pixels(static_cast<std::size_t>(width * height)) {}
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  // No bounds check: callers loop inside the picture's size or, like Blend, test first.
  Rgb& At(int x, int y) { return m_pixels[static_cast<std::size_t>(y * m_width + x)]; }
  // Pixels outside the picture are dropped, so letters and shapes may run over the edge. A
  // coverage of 0.25 moves the pixel a quarter of the way to `colour`.
  void Blend(int x, int y, const Rgb& colour, float coverage) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height || coverage <= 0.0f) return;
    Rgb& pixel = At(x, y);
    pixel = Mix(pixel, colour, coverage);
  }
  // Covers every pixel with `inside` (a test in pixel coordinates), 2×2 samples for smooth edges.
  template <typename Inside>
  void Fill(const Rgb& colour, int x0, int y0, int x1, int y1, Inside inside) {
    // The corners are inclusive and are clipped to the picture. They also bound the search: any
    // part of a shape outside them is not painted, so callers have to pass a box large enough for
    // the whole shape.
    x0 = std::max(0, x0), y0 = std::max(0, y0), x1 = std::min(m_width - 1, x1), y1 = std::min(m_height - 1, y1);
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        int hits = 0;
        for (int s = 0; s < 4; ++s) {
          // The four samples sit at 0.25 and 0.75 of the pixel in each direction. Three hits give
          // a coverage of 0.75.
          const float sx = static_cast<float>(x) + 0.25f + 0.5f * static_cast<float>(s & 1);
          const float sy = static_cast<float>(y) + 0.25f + 0.5f * static_cast<float>(s >> 1);
          if (inside(sx, sy)) ++hits;
        }
        Blend(x, y, colour, static_cast<float>(hits) / 4.0f);
      }
    }
  }
  std::shared_ptr<engine::Texture> ToTexture(const std::string& name) const {
    std::vector<engine::Color32> pixels;
    pixels.reserve(m_pixels.size());
    for (const Rgb& p : m_pixels) {
      // Adding 0.5 rounds to the nearest byte instead of down: 0.5 becomes 128. The clamp keeps
      // the cast within a byte's range.
      auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
      pixels.emplace_back(byte(p.r), byte(p.g), byte(p.b), 255);
    }
    return engine::GeneratedPictures::MakeTexture(name, m_width, m_height, pixels, engine::TextureWrapMode::Clamp,
                                                  false);
  }

 private:
  int m_width, m_height;
  std::vector<Rgb> m_pixels;
};

// --- Block letters ------------------------------------------------------------------------------
// 5×7 capitals, each row five bits from the left, top row first.
const std::array<std::uint8_t, 7>* Glyph(char c) {
  static const std::array<std::array<std::uint8_t, 7>, 27> c_Letters = {{
      {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}, {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E},
      {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}, {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E},
      {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}, {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10},
      {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}, {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11},
      {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}, {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C},
      {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}, {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F},
      {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}, {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11},
      {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}, {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10},
      {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}, {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11},
      {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}, {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04},
      {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}, {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04},
      {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}, {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11},
      {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}, {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F},
      {0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04},  // !
  }};
  // The table must stay in alphabetical order with the exclamation mark last, at 26. Anything
  // else, a space or a small letter included, gives null, and Letters leaves that cell empty. The
  // pointer is into a static table and stays valid.
  if (c >= 'A' && c <= 'Z') return &c_Letters[static_cast<std::size_t>(c - 'A')];
  if (c == '!') return &c_Letters[26];
  return nullptr;
}

constexpr int c_GlyphAdvance = 6;  // cells: five and a gap

// Takes off the gap after the last letter: seven letters at scale 4 are 7 * 6 * 4 - 4 = 164 pixels
// wide.
int TextWidth(std::string_view text, int scale) {
  return static_cast<int>(text.size()) * c_GlyphAdvance * scale - scale;
}

// Block capitals centred on cx with their baseline at y, each cell `scale` pixels, with a drop
// shadow one cell down and right when `shadow` is given.
void Letters(Picture& picture, std::string_view text, int cx, int y, int scale, const Rgb& ink,
             const Rgb* shadow = nullptr) {
  const int left = cx - TextWidth(text, scale) / 2;
  // The whole shadow is painted before any ink; letter by letter, a shadow could fall on the
  // letter before it. Without a shadow the loop starts at pass 1, so the null pointer is not read.
  for (int pass = shadow ? 0 : 1; pass < 2; ++pass) {
    // Half a cell, at least one pixel: scale 5 moves the shadow by 2 pixels, scale 10 by 5.
    const int offset = pass == 0 ? std::max(1, scale / 2) : 0;
    const Rgb& colour = pass == 0 ? *shadow : ink;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const auto* glyph = Glyph(text[i]);
      if (!glyph) continue;
      const int gx = left + static_cast<int>(i) * c_GlyphAdvance * scale + offset;
      for (int row = 0; row < 7; ++row) {
        for (int col = 0; col < 5; ++col) {
          // 0x10 is the leftmost of the five bits, and each column shifts the mask one to the
          // right. Row 0 is the top of the letter, hence the 6 - row below in a picture whose y
          // runs up.
          if (!((*glyph)[static_cast<std::size_t>(row)] & (0x10 >> col))) continue;
          for (int py = 0; py < scale; ++py) {
            for (int px = 0; px < scale; ++px)
              picture.Blend(gx + col * scale + px, y + (6 - row) * scale + py - offset, colour, 1.0f);
          }
        }
      }
    }
  }
}

// --- Aircraft in silhouette, seen from below (nose along +x, one unit nose to tail) --------------

bool InFighter(float x, float y) {
  // The absolute value mirrors the shape, so each part is written for one side.
  const float ay = std::fabs(y);
  if (x > -0.5f && x < 0.5f) {
    const float t = x / 0.5f;
    // An ellipse for the fuselage, widest in the middle at 0.082 to each side; the added 0.012
    // keeps the ends from closing to a point.
    if (ay < 0.07f * std::sqrt(std::max(0.0f, 1.0f - t * t)) + 0.012f) return true;
  }
  // Elliptical wings, a little forward of the middle.
  const float wx = (x - 0.08f) / 0.17f, wy = ay / 0.56f;
  if (wx * wx + wy * wy < 1.0f && !(ay < 0.02f)) return true;
  if (wx * wx + wy * wy < 1.0f) return true;
  // Tail plane.
  const float tx = (x + 0.40f) / 0.07f, ty = ay / 0.2f;
  if (tx * tx + ty * ty < 1.0f) return true;
  // Spinner.
  return x > 0.5f && x < 0.55f && ay < 0.03f;
}

bool InBomber(float x, float y) {
  const float ay = std::fabs(y);
  if (x > -0.5f && x < 0.5f) {
    const float t = x / 0.5f;
    if (ay < 0.055f * std::sqrt(std::max(0.0f, 1.0f - t * t)) + 0.01f) return true;
  }
  if (ay < 0.72f) {
    // The wing tapers and sweeps back: at the root the leading edge is at 0.16 with a chord of
    // 0.16, at the tip (0.72) it is at 0.088 with a chord of about 0.059.
    const float lead = 0.16f - ay * 0.10f;
    const float chord = std::max(0.03f, 0.16f - ay * 0.14f);
    if (x < lead && x > lead - chord) return true;
  }
  // Two distances from the middle line give four engines through the mirrored y. They reach
  // forward to x = 0.24, ahead of the wing.
  for (float engine : {0.24f, 0.46f}) {
    if (std::fabs(ay - engine) < 0.03f && x > -0.02f && x < 0.24f) return true;
  }
  // The tail plane's front edge is straight at -0.40; its rear edge runs from -0.49 in the middle
  // to -0.47 at the tips.
  return ay < 0.2f && x < -0.40f && x > -0.47f - (0.2f - ay) * 0.1f;
}

// An aircraft at (cx, cy) pixels, `size` pixels nose to tail, heading `angle` radians.
template <typename Shape>
void Aircraft(Picture& picture, Shape shape, float cx, float cy, float size, float angle, const Rgb& colour) {
  const float c = std::cos(angle), s = std::sin(angle);
  // The box has to hold the shape at any angle. The farthest point from the centre is the bomber's
  // wing tip at about 0.73 of the length, so 0.8 is enough; a shape with a wider span needs more.
  const int r = static_cast<int>(size * 0.8f);
  picture.Fill(colour, static_cast<int>(cx) - r, static_cast<int>(cy) - r, static_cast<int>(cx) + r,
               static_cast<int>(cy) + r, [&](float px, float py) {
                 const float x = (px - cx) / size, y = (py - cy) / size;
                 // Turns the sample back by `angle` into the aircraft's own frame. With y up, a
                 // positive angle lifts the nose and a negative one lowers it.
                 return shape(x * c + y * s, -x * s + y * c);
               });
}

// Alternating wedges around (cx, cy).
void Sunburst(Picture& picture, float cx, float cy, int rays, const Rgb& ray, float strength) {
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      const float a = std::atan2(static_cast<float>(y) - cy, static_cast<float>(x) - cx);
      // `rays` is a whole number, so the pattern meets itself where atan2 jumps from pi to -pi.
      // The threshold of 0.2 makes each ray narrower than its gap, about 44 percent of the turn in
      // all.
      if (std::sin(a * static_cast<float>(rays)) > 0.2f) picture.Blend(x, y, ray, strength);
    }
  }
}

void FiveStar(Picture& picture, float cx, float cy, float radius, const Rgb& colour) {
  const int r = static_cast<int>(radius) + 1;
  picture.Fill(colour, static_cast<int>(cx) - r, static_cast<int>(cy) - r, static_cast<int>(cx) + r,
               static_cast<int>(cy) + r, [&](float px, float py) {
                 // A point is inside when it is inside the pentagon or one of the five points.
                 const float x = px - cx, y = py - cy;
                 const float a = std::atan2(x, y);  // 0 upwards
                 const float d = std::sqrt(x * x + y * y);
                 // The angle from the nearest point of the star, between -36 and 36 degrees. The
                 // added full turn keeps fmod's input positive. At 72 degrees, a point, (72 + 360
                 // + 36) mod 72 - 36 is 0; at 36 degrees, a notch, it is -36.
                 const float sector = std::fmod(a + 2.0f * c_Pi + c_Pi / 5.0f, 2.0f * c_Pi / 5.0f) - c_Pi / 5.0f;
                 const float inner = radius * 0.382f;
                 // Radius of the star's outline at this angle: linear between point and notch.
                 const float t = std::fabs(sector) / (c_Pi / 5.0f);
                 // Mixes the reciprocals of the two radii. For a radius of 50 the outline is at 50
                 // on a point, at 19.1 in a notch and at about 27.6 halfway between them.
                 const float edge = 1.0f / ((1.0f - t) / radius + t / inner);
                 return d < edge;
               });
}

void Disc(Picture& picture, float cx, float cy, float radius, const Rgb& colour) {
  // The extra pixel makes up for the fractions that the casts to int cut off.
  const int r = static_cast<int>(radius) + 1;
  picture.Fill(colour, static_cast<int>(cx) - r, static_cast<int>(cy) - r, static_cast<int>(cx) + r,
               static_cast<int>(cy) + r,
               [&](float px, float py) { return (px - cx) * (px - cx) + (py - cy) * (py - cy) < radius * radius; });
}

// Both corners are inside the box: rows 24 to 124 are 101 rows. Every sample hits, so the edges
// are hard.
void Box(Picture& picture, int x0, int y0, int x1, int y1, const Rgb& colour) {
  picture.Fill(colour, x0, y0, x1, y1, [](float, float) { return true; });
}

// --- The posters --------------------------------------------------------------------------------

struct Palette {
  // The rows of the table in PaletteOf are filled in this order, so moving a field here would mix
  // up their colours.
  Rgb skyTop, skyBottom, ray, banner, ink, accent, silhouette;
};

// The index starts at 0 and must not be negative, since a negative remainder would become a huge
// array index. DrawPoster passes 0 to 20.
const Palette& PaletteOf(int index) {
  static const std::array<Palette, 7> c_Palettes = {{
      {Hex(0x1f2f4a), Hex(0xe9b45a), Hex(0xf3d58a), Hex(0xa23b2c), Hex(0xf6eed8), Hex(0xf3d58a), Hex(0x141820)},
      {Hex(0xa23b2c), Hex(0xefd9a8), Hex(0xf0c27a), Hex(0x22324a), Hex(0xf6eed8), Hex(0xf6eed8), Hex(0x1e1a18)},
      {Hex(0x1f5a63), Hex(0xf0a35a), Hex(0xf6c27f), Hex(0x2b2a26), Hex(0xf3d58a), Hex(0xd9532f), Hex(0x10201f)},
      {Hex(0x4e5a2a), Hex(0xe8d6a0), Hex(0xd9c383), Hex(0x6a2a20), Hex(0xf6eed8), Hex(0xd9b24c), Hex(0x1d2012)},
      {Hex(0x5a1f2a), Hex(0xe6b450), Hex(0xf2cf6e), Hex(0x1f2f4a), Hex(0xf6eed8), Hex(0xf2cf6e), Hex(0x1c1014)},
      {Hex(0x3c4f78), Hex(0xf2c7a0), Hex(0xf8dcc0), Hex(0xa23b2c), Hex(0xf6eed8), Hex(0xf6eed8), Hex(0x182030)},
      {Hex(0x1a1a1e), Hex(0xb8402c), Hex(0xd9663f), Hex(0xefd9a8), Hex(0x22324a), Hex(0xefd9a8), Hex(0x0b0b0d)},
  }};
  return c_Palettes[static_cast<std::size_t>(index % 7)];
}

struct Slogan {
  const char* first;
  const char* second;
};
// Letters and spaces in capitals and the exclamation mark only, because Glyph has nothing else to
// draw.
constexpr Slogan c_Slogans[] = {
    {"BACK THE", "ATTACK!"},          {"KEEP THEM", "FLYING!"},   {"WINGS FOR", "VICTORY"},   {"INVEST IN", "VICTORY"},
    {"EVERY BOND", "BUILDS A PLANE"}, {"THEY GIVE", "THEIR ALL"}, {"BUY MORE", "BONDS TODAY"}};

// Takes 1 to 21. The motif changes with every number, the slogan after every third, and the
// palette repeats after seven. As 3 and 7 share no factor, no two posters have the same motif and
// palette. Number 10 gets motif 0, slogan 3 (INVEST IN VICTORY) and palette 2.
std::shared_ptr<engine::Texture> DrawPoster(int number) {
  const int w = WarBondPosters::c_Width, h = WarBondPosters::c_Height;
  Picture picture(w, h);
  const Palette& p = PaletteOf(number - 1);
  const int motif = (number - 1) % 3;
  const Slogan& slogan = c_Slogans[(number - 1) / 3 % 7];
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);

  // The sky, and a sunburst behind the motif.
  for (int y = 0; y < h; ++y) {
    const Rgb row = Mix(p.skyBottom, p.skyTop, static_cast<float>(y) / fh);
    for (int x = 0; x < w; ++x) picture.At(x, y) = row;
  }
  // The remainder of 0 to 4 puts the sun between 0.35 and 0.65 of the width: number 1 gives 2 and
  // so the middle, number 2 gives 4 and so 0.65.
  const float sunX = fw * (0.35f + 0.3f * static_cast<float>((number * 7) % 5) / 4.0f), sunY = fh * 0.52f;
  Sunburst(picture, sunX, sunY, 9 + number % 4, p.ray, 0.28f);
  Disc(picture, sunX, sunY, 46.0f, Mix(p.ray, p.skyBottom, 0.3f));

  // The motif, in silhouette.
  const float tilt = 0.35f + 0.1f * static_cast<float>(number % 4);
  if (motif == 0) {
    // A fighter climbing out of the sun, with its wingman.
    Aircraft(picture, InFighter, fw * 0.52f, fh * 0.56f, 190.0f, tilt, p.silhouette);
    Aircraft(picture, InFighter, fw * 0.2f, fh * 0.40f, 80.0f, tilt, p.silhouette);
  } else if (motif == 1) {
    // A formation of bombers stepping back along the climb.
    const float sizes[] = {150.0f, 96.0f, 90.0f, 60.0f};
    const float xs[] = {0.55f, 0.25f, 0.78f, 0.12f}, ys[] = {0.55f, 0.45f, 0.70f, 0.35f};
    for (int i = 0; i < 4; ++i) Aircraft(picture, InBomber, fw * xs[i], fh * ys[i], sizes[i], tilt, p.silhouette);
  } else {
    // The emblem: a star on a disc with swept wings of three feathered rows each side.
    const float cx = fw * 0.5f, cy = fh * 0.56f;
    for (int row = 0; row < 3; ++row) {
      // The rows reach 47, 40 and 33 percent of the width from the centre. Each lies 17 pixels
      // under the one before and is mixed further into the sky colour.
      const float reach = fw * (0.47f - 0.07f * static_cast<float>(row));
      const float top = cy + 22.0f - 17.0f * static_cast<float>(row);
      const Rgb colour = Mix(p.silhouette, p.skyTop, 0.18f * static_cast<float>(row));
      picture.Fill(colour, 0, static_cast<int>(top) - 40, w - 1, static_cast<int>(top) + 30, [&](float x, float y) {
        const float dx = std::fabs(x - cx);
        // Also keeps t at 1 or below for the lines that follow.
        if (dx > reach) return false;
        const float t = dx / reach;
        // Rising towards the tip, thinning, with a scalloped lower edge of feathers.
        const float upper = top + t * 22.0f;
        // The feather row is 15 pixels thick at the root and 6.75 at the tip. The scallops take up
        // to 4 pixels off, so at least 2.75 remain and the wing does not break up.
        const float lower = upper - 15.0f * (1.0f - 0.55f * t) + 4.0f * std::fabs(std::sin(dx * 0.16f));
        return y < upper && y > lower;
      });
    }
    Disc(picture, cx, cy, 62.0f, p.accent);
    // Eight pixels smaller than the disc under it, which leaves a rim in the accent colour. The
    // star's radius of 50 fits inside.
    Disc(picture, cx, cy, 54.0f, p.banner);
    FiveStar(picture, cx, cy, 50.0f, p.ink);
  }

  // The headline at the top, the slogan on a banner at the bottom.
  const Rgb shadow = Mix(p.silhouette, p.skyTop, 0.2f);
  Letters(picture, "WAR BONDS", w / 2, h - 70, 5, p.accent, &shadow);
  Box(picture, 0, 24, w - 1, 124, p.banner);
  // The two stripes are the banner's own top and bottom seven rows, so they have to follow it. The
  // slogan's lines take rows 84 to 111 and, at scale 4, 44 to 71, between the stripes.
  Box(picture, 0, 118, w - 1, 124, p.accent);
  Box(picture, 0, 24, w - 1, 30, p.accent);
  // BUILDS A PLANE is 332 pixels wide at scale 4 and 249 at scale 3. The smaller size is taken
  // when the line would leave less than 36 pixels of the width free.
  const int scale = TextWidth(slogan.second, 4) > w - 36 ? 3 : 4;
  Letters(picture, slogan.first, w / 2, 84, 4, p.ink);
  Letters(picture, slogan.second, w / 2, 44, scale, p.ink);

  // A printed paper margin, a little uneven.
  const Rgb paper = Hex(0xefe3c4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // The distance to the nearest side, 0 on the outermost pixels. The margin is ten pixels wide
      // and is painted last, so it covers the ends of the banner and of the wings.
      const int edge = std::min({x, y, w - 1 - x, h - 1 - y});
      // A fixed pattern in place of noise: the remainder of 0 to 6 mixes in up to 6/14 of the
      // darker paper colour.
      if (edge < 10) picture.At(x, y) = Mix(paper, Hex(0xd8c79c), static_cast<float>((x * 31 + y * 17) % 7) / 14.0f);
    }
  }
  return picture.ToTexture("WarBondPoster" + std::to_string(number));
}

// --- The promotion pictures ----------------------------------------------------------------------

// The makers' other game: a kelp forest under the sea, light falling from the surface.
std::shared_ptr<engine::Texture> DrawKelpfall() {
  const int w = WarBondPosters::c_PromoWidth, h = WarBondPosters::c_PromoHeight;
  Picture picture(w, h);
  const Rgb deep = Hex(0x07213a), shallow = Hex(0x2f9aa0), kelp = Hex(0x2e5a2a), kelpLight = Hex(0x6b8f35);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float v = static_cast<float>(y) / static_cast<float>(h);
      // Squaring keeps the lower half dark: halfway up, the water is a quarter of the way to the
      // shallow colour.
      Rgb colour = Mix(deep, shallow, v * v);
      // Shafts of light slanting down from the surface.
      const float shaft = std::sin((static_cast<float>(x) + static_cast<float>(y) * 0.35f) * 0.035f);
      // The strength grows with height, so the shafts fade out towards the sea floor.
      if (shaft > 0.75f) colour = Mix(colour, Hex(0xbfe8d8), 0.18f * v);
      picture.At(x, y) = colour;
    }
  }
  // Kelp strands swaying up from the sea floor, the far ones darker.
  for (int strand = 0; strand < 14; ++strand) {
    // Steps of 97 wrapped at the width scatter the strands. The height below goes by the same idea
    // from 0.55 to 0.91 of the picture: strand 1 gives 0.55 + 0.4 * 0.7 = 0.83.
    const float base = static_cast<float>((strand * 97) % w);
    const float height = static_cast<float>(h) * (0.55f + 0.4f * static_cast<float>((strand * 37) % 10) / 10.0f);
    const Rgb colour = strand % 3 == 0 ? kelpLight : Mix(kelp, deep, static_cast<float>(strand % 2) * 0.35f);
    picture.Fill(colour, static_cast<int>(base) - 40, 0, static_cast<int>(base) + 40, static_cast<int>(height),
                 [&](float x, float y) {
                   // The sway grows from nothing at the root to 14 pixels at the top. With a
                   // half-width of at most 10 the strand stays within 24 pixels of its base,
                   // inside the 40 given to Fill.
                   const float sway = std::sin(y * 0.02f + static_cast<float>(strand)) * 14.0f * (y / height);
                   const float width = 7.0f + 3.0f * std::sin(y * 0.11f + static_cast<float>(strand));
                   return std::fabs(x - base - sway) < width && y < height;
                 });
  }
  // Bubbles.
  for (int b = 0; b < 26; ++b) {
    const float bx = static_cast<float>((b * 131) % w), by = static_cast<float>((b * 71) % h);
    Disc(picture, bx, by, 3.0f + static_cast<float>(b % 4), Hex(0xd7f3ef));
    // A smaller disc in a colour nearer the water leaves the first one showing as a ring, so it
    // has to come second.
    Disc(picture, bx, by, 1.5f + static_cast<float>(b % 4) * 0.6f, Mix(Hex(0xd7f3ef), shallow, 0.6f));
  }
  // The sea floor.
  picture.Fill(Hex(0x1a2a2a), 0, 0, w - 1, 40,
               [&](float x, float y) { return y < 24.0f + std::sin(x * 0.03f) * 8.0f + std::sin(x * 0.11f) * 3.0f; });
  const Rgb shadow = Hex(0x041018);
  Letters(picture, "KELPFALL", w / 2, h - 110, 10, Hex(0xf3d58a), &shadow);
  return picture.ToTexture("KelpfallAd");
}

// The expansion pack: a Mediterranean coast at evening, cypresses on the hill, fighters overhead.
std::shared_ptr<engine::Texture> DrawItaly01() {
  const int w = WarBondPosters::c_PromoWidth, h = WarBondPosters::c_PromoHeight;
  Picture picture(w, h);
  const float horizon = static_cast<float>(h) * 0.34f;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float fy = static_cast<float>(y);
      Rgb colour;
      if (fy > horizon) {
        const float t = (fy - horizon) / (static_cast<float>(h) - horizon);
        // The warm colours meet low in the sky, and the blue takes over in step with the height,
        // complete at the top.
        colour = Mix(Mix(Hex(0xf2b866), Hex(0xe38b5a), t * 1.4f), Hex(0x3a4f7a), t);
      } else {
        const float t = (horizon - fy) / horizon;
        colour = Mix(Hex(0x2f6f8a), Hex(0x12304a), t);
        // Glints on the water: thin rows bent by the inner sine. Their strength falls from 0.35 at
        // the horizon to 0 at the bottom edge.
        if (std::sin(fy * 1.7f + std::sin(static_cast<float>(x) * 0.05f) * 2.0f) > 0.8f)
          colour = Mix(colour, Hex(0xf2b866), 0.35f * (1.0f - t));
      }
      picture.At(x, y) = colour;
    }
  }
  // Centred 46 pixels above the horizon with a radius of 34, so the disc clears the water by 12
  // pixels.
  Disc(picture, static_cast<float>(w) * 0.28f, horizon + 46.0f, 34.0f, Hex(0xf8e2a8));
  // The headland with its cypresses and a village's walls.
  const Rgb land = Hex(0x3b2e2a), cypress = Hex(0x1f2a1c), wall = Hex(0xe0b88a);
  picture.Fill(land, w / 2, 0, w - 1, h / 2, [&](float x, float y) {
    // Runs from 0 in the middle of the picture to 1 at the right edge. The land starts about 10
    // pixels below the horizon and rises steeply, then flatter: at u = 0.25 it is already 25 above
    // it, give or take the ripple of 4.
    const float u = (x - static_cast<float>(w) * 0.5f) / (static_cast<float>(w) * 0.5f);
    return y < horizon + 70.0f * std::sqrt(std::max(0.0f, u)) - 10.0f + std::sin(x * 0.05f) * 4.0f;
  });
  // Each wall is 27 pixels wide and the step is 38, so 11 pixels of gap remain. Every other one is
  // ten pixels taller.
  for (int i = 0; i < 5; ++i)
    Box(picture, w / 2 + 120 + i * 38, static_cast<int>(horizon) + 20, w / 2 + 146 + i * 38,
        static_cast<int>(horizon) + 44 + (i % 2) * 10, wall);
  for (int c = 0; c < 7; ++c) {
    const float cx = static_cast<float>(w) * 0.55f + static_cast<float>(c) * 36.0f;
    const float base = horizon + 30.0f + static_cast<float>(c) * 5.0f,
                top = base + 60.0f + static_cast<float>(c % 3) * 14.0f;
    picture.Fill(cypress, static_cast<int>(cx) - 12, static_cast<int>(base), static_cast<int>(cx) + 12,
                 static_cast<int>(top), [&](float x, float y) {
                   const float t = (y - base) / (top - base);
                   // The square root moves the widest place down to a quarter of the height, where
                   // the half-width is 10 pixels, and the tree narrows to nothing at both ends.
                   return std::fabs(x - cx) < 10.0f * std::sin(c_Pi * std::sqrt(std::clamp(t, 0.0f, 1.0f)));
                 });
  }
  // A pair of fighters crossing the evening sky.
  Aircraft(picture, InFighter, static_cast<float>(w) * 0.22f, static_cast<float>(h) * 0.72f, 110.0f, -0.25f,
           Hex(0x181818));
  Aircraft(picture, InFighter, static_cast<float>(w) * 0.40f, static_cast<float>(h) * 0.84f, 70.0f, -0.25f,
           Hex(0x181818));
  const Rgb shadow = Hex(0x2a1a14);
  Letters(picture, "SKIES OVER ITALY", w / 2, 28, 5, Hex(0xf6eed8), &shadow);
  return picture.ToTexture("Italy01_Promo01");
}

// Textures and sprites answered for exact names only: these paths sit at the top of the
// pictures' namespace, where a folder rule would catch every other missing picture.
void RegisterExact(engine::Resources& resources, std::string_view prefix,
                   std::shared_ptr<engine::Texture> (*generate)(std::string_view name)) {
  // A copy, because the generators outlive this call and must not keep a view of the caller's
  // text. The sprite generator also holds a reference to `resources`, which therefore has to live
  // as long as it does.
  const std::string folder(prefix);
  resources.RegisterGenerator<engine::Texture>(
      {}, [folder, generate](const std::string&, const std::string& path) -> std::shared_ptr<engine::Texture> {
        // Searching backwards from position 0 can match only at the start, so this is a test for
        // the prefix.
        if (path.rfind(folder, 0) != 0) return nullptr;
        return generate(std::string_view(path).substr(folder.size()));
      });
  resources.RegisterGenerator<engine::Sprite>(
      {},
      [folder, &resources](const std::string&, const std::string& path) -> std::shared_ptr<engine::Sprite> {
        if (path.rfind(folder, 0) != 0) return nullptr;
        // Only names the recipe knows go on to the texture, so no other path is looked up twice.
        const std::string_view name = std::string_view(path).substr(folder.size());
        // Repeats the names GeneratePromo knows: a new promotion picture has to be added in both
        // places, or it gets a texture but no sprite.
        const bool known = folder.empty() ? (name == "KelpfallAd" || name == "Italy01_Promo01")
                                          : WarBondPosters::PosterNumber(name) != 0;
        if (!known) return nullptr;
        // Asked of Resources rather than painted here, so the sprite is made from whatever texture
        // the path gives. When there is none, the result is null.
        auto texture = resources.Get<engine::Texture>(path);
        auto sprite = texture ? engine::Sprite::Create(texture) : nullptr;
        if (sprite) sprite->SetName(path);
        return sprite;
      });
}

}  // namespace

// Returns 1 to 21, or 0 for any name that is not a poster's. WarBondPoster12 gives 12;
// WarBondPoster07, WarBondPoster22 and WarBondPoster1a all give 0.
int WarBondPosters::PosterNumber(std::string_view name) {
  constexpr std::string_view c_Prefix = "WarBondPoster";
  if (name.substr(0, c_Prefix.size()) != c_Prefix) return 0;
  const std::string_view digits = name.substr(c_Prefix.size());
  if (digits.empty() || digits.front() == '0') return 0;  // no leading zero
  int number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // `end` must be at the end of the text, or trailing characters would pass. A number too large
  // for an int comes back as an error and gives 0 as well.
  if (error != std::errc() || end != digits.data() + digits.size()) return 0;
  return number >= 1 && number <= 21 ? number : 0;
}

std::shared_ptr<engine::Texture> WarBondPosters::GeneratePoster(int number) {
  // DrawPoster relies on this range for its table lookups, and this function can be called with a
  // number that did not come from PosterNumber.
  if (number < 1 || number > 21) return nullptr;
  return DrawPoster(number);
}

std::shared_ptr<engine::Texture> WarBondPosters::GeneratePromo(std::string_view name) {
  if (name == "KelpfallAd") return DrawKelpfall();
  if (name == "Italy01_Promo01") return DrawItaly01();
  return nullptr;
}

void WarBondPosters::Register(engine::Resources& resources) {
  // RegisterExact takes a plain function pointer, so these lambdas cannot capture anything.
  RegisterExact(resources, "WarBondPosters/", [](std::string_view name) -> std::shared_ptr<engine::Texture> {
    const int number = PosterNumber(name);
    return number ? GeneratePoster(number) : nullptr;
  });
  RegisterExact(resources, "", [](std::string_view name) { return GeneratePromo(name); });
}
