// Sprite: a rectangle of a texture with a pivot, a natural size and borders for nine-slicing;
// what UI images and world-space cards draw. Loaded with Resources::Load<Sprite>("path")
// from a picture (the whole texture), or made in code from a texture and a rectangle.
#pragma once

#include <memory>
#include <string>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"
#include "engine/render/Texture.h"

namespace engine {

class Sprite {
 public:
  // `rect` in texture pixels (bottom-left origin); `pivot` in 0..1 of the rect; `border` in
  // pixels: left, bottom, right, top (x, y, z, w) of the part that does not stretch.
  Sprite(std::shared_ptr<Texture> texture, const Rect& rect, const Vector2& pivot = Vector2(0.5f, 0.5f),
         float pixelsPerUnit = 100.0f, const Vector4& border = Vector4());
  // The whole texture, pivot in the middle.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture);

  const std::string& Name() const { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }

  Texture* GetTexture() const { return m_texture.get(); }
  const std::shared_ptr<Texture>& SharedTexture() const { return m_texture; }
  const Rect& GetRect() const { return m_rect; }
  // The rect in texture coordinates (0..1).
  Rect UvRect() const;
  const Vector2& Pivot() const { return m_pivot; }
  float PixelsPerUnit() const { return m_pixelsPerUnit; }
  const Vector4& Border() const { return m_border; }
  void SetBorder(const Vector4& border) { m_border = border; }
  // Size in pixels of the rect: the sprite's natural size.
  Vector2 Size() const { return Vector2(m_rect.width, m_rect.height); }
  // Size in world units (pixels / pixels-per-unit).
  Vector2 WorldSize() const { return Size() / m_pixelsPerUnit; }

 private:
  std::string m_name;
  std::shared_ptr<Texture> m_texture;
  Rect m_rect;
  Vector2 m_pivot;
  float m_pixelsPerUnit = 100.0f;
  Vector4 m_border;
};

}  // namespace engine
