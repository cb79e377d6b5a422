// Image: draws a sprite (or a plain colour without one) in its rectangle — stretched, nine-
// sliced by the sprite's borders for panels and buttons, or filled part way (a horizontal,
// vertical or radial fill for bars and countdowns). Its natural size is the sprite's size.
#pragma once

#include <memory>

#include "engine/core/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine {

class Image : public Graphic, public ILayoutElement {
 public:
  enum class e_Type : std::uint8_t { Simple, Sliced, Filled };
  enum class e_FillMethod : std::uint8_t { Horizontal, Vertical, Radial360 };
  // Horizontal: 0 fills from the left, 1 from the right. Vertical: 0 bottom, 1 top.
  // Radial360: where the fill starts: 0 bottom, 1 right, 2 top, 3 left.
  static constexpr int c_OriginLeft = 0, c_OriginRight = 1;
  static constexpr int c_OriginBottom = 0, c_OriginTop = 1;

  Image();
  ~Image() override;
  static void RegisterType();

  Sprite* GetSprite() const;
  void SetSprite(std::shared_ptr<Sprite> sprite);
  void SetSpritePath(const std::string& path);

  e_Type Type() const { return m_type; }
  void SetType(e_Type type);
  // Keeps the sprite's proportions inside the rectangle (Simple and Filled).
  bool PreserveAspect() const { return m_preserveAspect; }
  void SetPreserveAspect(bool preserve);
  // Sliced: draw the middle part too (false leaves a frame).
  bool FillCenter() const { return m_fillCenter; }
  void SetFillCenter(bool fill);

  e_FillMethod FillMethod() const { return m_fillMethod; }
  void SetFillMethod(e_FillMethod method);
  // 0..1 of the image shown (Filled); values outside are clamped.
  float FillAmount() const { return m_fillAmount; }
  void SetFillAmount(float amount);
  bool FillClockwise() const { return m_fillClockwise; }
  void SetFillClockwise(bool clockwise);
  int FillOrigin() const { return m_fillOrigin; }
  void SetFillOrigin(int origin);

  // Sizes the rectangle to the sprite's pixel size (anchors collapse to their minimum).
  void SetNativeSize();

  float PreferredWidth() const override;
  float PreferredHeight() const override;
  float MinWidth() const override { return 0.0f; }
  float MinHeight() const override { return 0.0f; }

 protected:
  void OnPopulateMesh(UiMesh& mesh, const Rect& rect) override;

 private:
  Rect DrawingRect(const Rect& rect) const;
  void Simple(UiMesh& mesh, const Rect& rect, const Rect& uv, const Color32& color) const;
  void Sliced(UiMesh& mesh, const Rect& rect, const Rect& uv, const Color32& color) const;
  void Filled(UiMesh& mesh, const Rect& rect, const Rect& uv, const Color32& color) const;

  ResourceRef<Sprite> m_spriteRef;
  std::shared_ptr<Sprite> m_sprite;
  bool m_spriteSet = false;  // set from code (else from m_spriteRef)
  e_Type m_type = e_Type::Simple;
  bool m_preserveAspect = false;
  bool m_fillCenter = true;
  e_FillMethod m_fillMethod = e_FillMethod::Radial360;
  float m_fillAmount = 1.0f;
  bool m_fillClockwise = true;
  int m_fillOrigin = 0;
};

}  // namespace engine
