/*
 * Builds sprites from a texture and a pixel rectangle, and converts that rectangle to texture
 * coordinates.
 */
#include "engine/render/Sprite.h"

namespace engine {

Sprite::Sprite(std::shared_ptr<Texture> texture, const Rect& rect, const Vector2& pivot, float pixelsPerUnit,
               const Vector4& border)
    : m_texture(std::move(texture)),
      m_rect(rect),
      m_pivot(pivot),
      m_pixelsPerUnit(pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f),
      m_border(border) {
  if (m_texture) m_name = m_texture->Name();
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture) {
  if (!texture) return nullptr;
  // The size is read before the move on the next line empties the pointer.
  const Rect whole(0.0f, 0.0f, static_cast<float>(texture->Width()), static_cast<float>(texture->Height()));
  return std::make_shared<Sprite>(std::move(texture), whole);
}

Rect Sprite::UvRect() const {
  if (!m_texture) return Rect(0, 0, 1, 1);
  const float w = static_cast<float>(m_texture->Width()), h = static_cast<float>(m_texture->Height());
  // A 64×64 rect at (128, 0) in a 256×128 texture gives (0.5, 0, 0.25, 0.5).
  return Rect(m_rect.x / w, m_rect.y / h, m_rect.width / w, m_rect.height / h);
}

}  // namespace engine
