/*
 * Turns a sprite and a rectangle into a mesh: one stretched quad, up to nine quads with fixed
 * borders, or a part of the picture cut off along a line or an angle. Setters store a value and
 * mark the mesh dirty; OnPopulateMesh later picks the sprite, fits the rectangle and hands over to
 * the builder for the current type. The sprite comes either from a shared pointer set in code or
 * from a path reference, and GetSprite decides which one counts for drawing and measuring alike.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <array>

#include "engine/core/Reflection.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Canvas units per sprite pixel: a sprite of 100 pixels per unit draws one pixel per unit.
constexpr float c_ReferencePixelsPerUnit = 100.0f;

// A sprite with 50 pixels per unit gives 2 canvas units per pixel, one with 200 gives 0.5. A
// missing sprite or a density that is not positive gives 1, which also avoids dividing by zero.
float UnitsPerPixel(const Sprite* sprite) {
  return sprite && sprite->PixelsPerUnit() > 0.0f ? c_ReferencePixelsPerUnit / sprite->PixelsPerUnit() : 1.0f;
}

// Carries a point's relative position in the rectangle over to the texture area, so the centre of
// one maps to the centre of the other. A side of zero length maps to the start of the area instead
// of dividing by zero.
Vector2 MapUv(const Rect& rect, const Rect& uv, const Vector2& p) {
  const float u = rect.width != 0.0f ? (p.x - rect.x) / rect.width : 0.0f;
  const float v = rect.height != 0.0f ? (p.y - rect.y) / rect.height : 0.0f;
  return Vector2(uv.x + u * uv.width, uv.y + v * uv.height);
}

}  // namespace

Image::Image() = default;
Image::~Image() = default;

void Image::RegisterType() {
  TypeRegistry::RegisterEnum<e_Type>("Image.e_Type", {{"Simple", 0}, {"Sliced", 1}, {"Filled", 2}});
  TypeRegistry::RegisterEnum<e_FillMethod>("Image.e_FillMethod",
                                           {{"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 2}});
  TypeRegistry::Register<Image>("Image")
      .Base<Graphic>()
      .Field("sprite", &Image::m_spriteRef)
      .Field("imageType", &Image::m_type)
      .Field("preserveAspect", &Image::m_preserveAspect)
      .Field("fillCenter", &Image::m_fillCenter)
      .Field("fillMethod", &Image::m_fillMethod)
      .Field("fillAmount", &Image::m_fillAmount)
      .Field("fillClockwise", &Image::m_fillClockwise)
      .Field("fillOrigin", &Image::m_fillOrigin)
      .Method("SetFillAmount", &Image::SetFillAmount)
      .Method("SetNativeSize", &Image::SetNativeSize);
}

// The flag, not the pointer, makes the choice: after SetSprite(nullptr) the image has no sprite,
// rather than falling back to the path reference.
Sprite* Image::GetSprite() const { return m_spriteSet ? m_sprite.get() : m_spriteRef.Get(); }

void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
  m_sprite = std::move(sprite);
  m_spriteSet = true;
  SetVerticesDirty();
}

void Image::SetSpritePath(const std::string& path) {
  m_spriteRef.SetPath(path);
  // Drops the sprite set in code and clears the flag; otherwise it would keep hiding the new path.
  m_sprite.reset();
  m_spriteSet = false;
  SetVerticesDirty();
}

void Image::SetType(e_Type type) {
  m_type = type;
  SetVerticesDirty();
}
void Image::SetPreserveAspect(bool preserve) {
  m_preserveAspect = preserve;
  SetVerticesDirty();
}
void Image::SetFillCenter(bool fill) {
  m_fillCenter = fill;
  SetVerticesDirty();
}
void Image::SetFillMethod(e_FillMethod method) {
  m_fillMethod = method;
  SetVerticesDirty();
}
void Image::SetFillAmount(float amount) {
  // Clamping comes before the comparison, so setting 1.2 on a full image counts as no change. A
  // bar that is set every frame then rebuilds its mesh only when the amount moves.
  amount = Mathf::Clamp01(amount);
  if (amount == m_fillAmount) return;
  m_fillAmount = amount;
  SetVerticesDirty();
}
void Image::SetFillClockwise(bool clockwise) {
  m_fillClockwise = clockwise;
  SetVerticesDirty();
}
void Image::SetFillOrigin(int origin) {
  m_fillOrigin = origin;
  SetVerticesDirty();
}

float Image::PreferredWidth() const {
  const Sprite* sprite = GetSprite();
  // A sprite 64 pixels wide at 50 pixels per unit prefers 128 units. Without a sprite the image
  // asks for no room.
  return sprite ? sprite->Size().x * UnitsPerPixel(sprite) : 0.0f;
}

float Image::PreferredHeight() const {
  const Sprite* sprite = GetSprite();
  return sprite ? sprite->Size().y * UnitsPerPixel(sprite) : 0.0f;
}

void Image::SetNativeSize() {
  const Sprite* sprite = GetSprite();
  RectTransform* rect = GetRectTransform();
  if (!sprite || !rect) return;
  // Both anchors are brought to one point so that the size delta is the full size and not an
  // amount added to a stretched span.
  rect->SetAnchors(rect->AnchorMin(), rect->AnchorMin());
  rect->SetSizeDelta(sprite->Size() * UnitsPerPixel(sprite));
  SetVerticesDirty();
}

Rect Image::DrawingRect(const Rect& rect) const {
  const Sprite* sprite = GetSprite();
  // Sliced images keep the full rectangle even when the aspect is to be preserved, as their middle
  // is meant to stretch.
  if (!m_preserveAspect || !sprite || m_type == e_Type::Sliced) return rect;
  const Vector2 size = sprite->Size();
  if (size.x <= 0.0f || size.y <= 0.0f || rect.width <= 0.0f || rect.height <= 0.0f) return rect;
  const RectTransform* rectTransform = GetRectTransform();
  const Vector2 pivot = rectTransform ? rectTransform->Pivot() : Vector2(0.5f, 0.5f);
  const float spriteRatio = size.x / size.y;
  Rect r = rect;
  // Shrinks the side that is too long and uses the pivot to share the space left over: a square
  // sprite in a 200 by 100 rectangle becomes 100 wide and moves right by 50 with a pivot of 0.5.
  if (rect.width / rect.height > spriteRatio) {
    r.width = rect.height * spriteRatio;
    r.x += (rect.width - r.width) * pivot.x;
  } else {
    r.height = rect.width / spriteRatio;
    r.y += (rect.height - r.height) * pivot.y;
  }
  return r;
}

void Image::OnPopulateMesh(UiMesh& mesh, const Rect& rect) {
  const Sprite* sprite = GetSprite();
  const Rect uv = sprite ? sprite->UvRect() : Rect(0.0f, 0.0f, 1.0f, 1.0f);
  mesh.UseTexture(sprite ? sprite->GetTexture() : nullptr, UiDrawMode::Textured);
  // Only the graphic's own colour goes into the vertices. The tint is applied at draw time, so a
  // fade needs no new mesh.
  const Color32 color(m_color);
  const Rect r = DrawingRect(rect);
  switch (m_type) {
    case e_Type::Simple:
      Simple(mesh, r, uv, color);
      break;
    case e_Type::Sliced:
      Sliced(mesh, r, uv, color);
      break;
    case e_Type::Filled:
      Filled(mesh, r, uv, color);
      break;
  }
}

void Image::Simple(UiMesh& mesh, const Rect& rect, const Rect& uv, const Color32& color) const {
  if (rect.width <= 0.0f || rect.height <= 0.0f) return;
  mesh.AddQuad(rect, uv, color);
}

void Image::Sliced(UiMesh& mesh, const Rect& rect, const Rect& uv, const Color32& color) const {
  const Sprite* sprite = GetSprite();
  const Vector4 border = sprite ? sprite->Border() : Vector4();
  // With no border on any side there is nothing to hold fixed, so one quad does the job.
  if (!sprite || (border.x <= 0.0f && border.y <= 0.0f && border.z <= 0.0f && border.w <= 0.0f)) {
    Simple(mesh, rect, uv, color);
    return;
  }
  // Borders keep their pixel size; a rectangle smaller than both borders squeezes them evenly.
  const float unit = UnitsPerPixel(sprite);
  // The border vector holds left, bottom, right and top in sprite pixels, scaled here to canvas
  // units.
  float left = border.x * unit, bottom = border.y * unit, right = border.z * unit, top = border.w * unit;
  if (left + right > rect.width && left + right > 0.0f) {
    // Borders of 20 and 40 in a width of 30 are halved to 10 and 20, leaving the middle column
    // empty.
    const float k = rect.width / (left + right);
    left *= k;
    right *= k;
  }
  if (bottom + top > rect.height && bottom + top > 0.0f) {
    const float k = rect.height / (bottom + top);
    bottom *= k;
    top *= k;
  }
  const Texture* texture = sprite->GetTexture();
  const float texW = texture ? static_cast<float>(texture->Width()) : 1.0f;
  const float texH = texture ? static_cast<float>(texture->Height()) : 1.0f;
  const float xs[4] = {rect.xMin(), rect.xMin() + left, rect.xMax() - right, rect.xMax()};
  const float ys[4] = {rect.yMin(), rect.yMin() + bottom, rect.yMax() - top, rect.yMax()};
  // Texture cuts use the unscaled border in pixels over the size of the whole texture, since UVs
  // span the texture and not the sprite: 16 pixels of 256 are 0.0625. Squeezed borders still show
  // their full picture, only smaller.
  const float us[4] = {uv.xMin(), uv.xMin() + border.x / texW, uv.xMax() - border.z / texW, uv.xMax()};
  const float vs[4] = {uv.yMin(), uv.yMin() + border.y / texH, uv.yMax() - border.w / texH, uv.yMax()};
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 3; ++x) {
      if (x == 1 && y == 1 && !m_fillCenter) continue;
      // Skips cells without area, such as those of a missing border or a squeezed-out middle.
      if (xs[x + 1] - xs[x] <= 0.0f || ys[y + 1] - ys[y] <= 0.0f) continue;
      mesh.AddQuad(Rect::MinMaxRect(xs[x], ys[y], xs[x + 1], ys[y + 1]),
                   Rect::MinMaxRect(us[x], vs[y], us[x + 1], vs[y + 1]), color);
    }
  }
}

void Image::Filled(UiMesh& mesh, const Rect& rect, const Rect& uv, const Color32& color) const {
  // Clamped again because RegisterType exposes the field itself, so a value can arrive without
  // passing through SetFillAmount.
  const float amount = Mathf::Clamp01(m_fillAmount);
  if (amount <= 0.0f || rect.width <= 0.0f || rect.height <= 0.0f) return;
  if (m_fillMethod == e_FillMethod::Horizontal || m_fillMethod == e_FillMethod::Vertical) {
    Rect r = rect;
    Rect t = uv;
    if (m_fillMethod == e_FillMethod::Horizontal) {
      // Rectangle and texture area are cut by the same share, so the picture is uncovered rather
      // than squashed. At 0.25 a width of 200 becomes 50; filling from the right then puts it at
      // 150 to 200.
      r.width *= amount;
      t.width *= amount;
      if (m_fillOrigin == c_OriginRight) {
        r.x = rect.xMax() - r.width;
        t.x = uv.xMax() - t.width;
      }
    } else {
      r.height *= amount;
      t.height *= amount;
      if (m_fillOrigin == c_OriginTop) {
        r.y = rect.yMax() - r.height;
        t.y = uv.yMax() - t.height;
      }
    }
    mesh.AddQuad(r, t, color);
    return;
  }
  if (amount >= 1.0f) {
    mesh.AddQuad(rect, uv, color);
    return;
  }
  // Radial: a fan around the centre through the rectangle's edge from the start angle, sweeping
  // amount × 360 degrees, taking in the corners passed on the way.
  static constexpr float c_StartAngles[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
  // Origins 0 to 3 start at the bottom, right, top and left. A number outside that range is
  // brought to the nearest end, so 7 starts at the left.
  const float start = c_StartAngles[std::clamp(m_fillOrigin, 0, 3)] * Mathf::c_Deg2Rad;
  const float sweep = amount * 2.0f * Mathf::c_PI;
  const float direction = m_fillClockwise ? -1.0f : 1.0f;
  const Vector2 center = rect.center();
  const Vector2 half(rect.width * 0.5f, rect.height * 0.5f);
  // Finds where a ray from the centre leaves the rectangle: the nearer of the vertical and
  // horizontal sides. With half sizes 100 and 50, a ray at 45 degrees meets the top first, at (50,
  // 50) from the centre. The huge value stands for a side the ray runs parallel to.
  auto edgePoint = [&](float angle) {
    const Vector2 d(Mathf::Cos(angle), Mathf::Sin(angle));
    const float sx = Mathf::Abs(d.x) > 1e-6f ? half.x / Mathf::Abs(d.x) : 1e30f;
    const float sy = Mathf::Abs(d.y) > 1e-6f ? half.y / Mathf::Abs(d.y) : 1e30f;
    return center + d * Mathf::Min(sx, sy);
  };
  struct Stop {
    float along;
    Vector2 point;
  };
  // Room for the start, at most four corners and the end.
  std::array<Stop, 6> stops{};
  std::size_t count = 0;
  stops[count++] = Stop{0.0f, edgePoint(start)};
  const Vector2 corners[4] = {
      {rect.xMin(), rect.yMin()}, {rect.xMax(), rect.yMin()}, {rect.xMax(), rect.yMax()}, {rect.xMin(), rect.yMax()}};
  for (const Vector2& corner : corners) {
    const float angle = Mathf::Atan2(corner.y - center.y, corner.x - center.x);
    // Angle travelled from the start to the corner in the fill direction, brought into the range
    // above 0 up to a full turn. Starting at 90 degrees clockwise, a corner at 45 is 45 along and
    // one at 135 is 315 along.
    float along = (angle - start) * direction;
    while (along <= 0.0f) along += 2.0f * Mathf::c_PI;
    while (along > 2.0f * Mathf::c_PI) along -= 2.0f * Mathf::c_PI;
    // The strict comparison leaves a corner lying exactly at the end angle to the end point, so it
    // is not added twice.
    if (along < sweep) stops[count++] = Stop{along, corner};
  }
  // At most four corners to order: an insertion sort.
  for (std::size_t i = 2; i < count; ++i) {
    // Stops at index 1, so the start point keeps its place in front of the corners.
    for (std::size_t j = i; j > 1 && stops[j].along < stops[j - 1].along; --j) std::swap(stops[j], stops[j - 1]);
  }
  // Added after sorting, because the end lies beyond every corner that was taken in.
  stops[count++] = Stop{sweep, edgePoint(start + direction * sweep)};
  // The triangles share the centre, and neighbours share an edge vertex. A quarter fill of a
  // square from the top has three stops, which make two triangles from four vertices.
  const std::uint32_t c = mesh.AddVertex(center, MapUv(rect, uv, center), color);
  std::uint32_t previous = mesh.AddVertex(stops[0].point, MapUv(rect, uv, stops[0].point), color);
  for (std::size_t i = 1; i < count; ++i) {
    const std::uint32_t next = mesh.AddVertex(stops[i].point, MapUv(rect, uv, stops[i].point), color);
    // Clockwise winding on screen whichever way the fill runs.
    if (m_fillClockwise) {
      mesh.AddTriangle(c, previous, next);
    } else {
      mesh.AddTriangle(c, next, previous);
    }
    previous = next;
  }
}

}  // namespace engine
