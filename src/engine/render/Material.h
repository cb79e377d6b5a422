// Material: a built-in shader (by name, see Shader.h) and the values of its named properties
// — floats, colours/vectors, textures and texture offset/scale — shared by every renderer that
// uses it. A renderer's GetMaterial() gives it its own copy to change alone.
//
// Loaded with Resources::Load<Material>("path") from JSON:
//   { "shader": "Transparent/VertexColor", "renderQueue": 3000,
//     "properties": { "_Color": "#ffffffc0", "_MainTex": "Textures/Smoke", "_Brighten": 0.2,
//                     "_MainTex_ST": [1, 1, 0, 0] } }
// A number is a float; "#rrggbb[aa]" a colour; any other text a texture path; an array of 3 or
// 4 numbers a colour or vector (a missing fourth is 1).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"
#include "engine/render/Shader.h"

namespace engine {

class JsonValue;
class Texture;

struct MaterialProperty {
  int id = -1;
  ShaderPropertyType type = ShaderPropertyType::Float;
  Vector4 value;  // floats in x
  std::shared_ptr<Texture> texture;
};

class Material {
 public:
  explicit Material(std::string_view shaderName = "VertexLit");

  const std::string& Name() const { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }

  // An unknown name is logged and drawn with the default shader (the name is kept).
  void SetShader(std::string_view shaderName);
  const std::string& ShaderName() const { return m_shaderName; }
  const ShaderInfo& GetShader() const { return *m_shader; }

  // The material's own queue, or the shader's when none is set (-1).
  int RenderQueue() const { return m_renderQueue >= 0 ? m_renderQueue : m_shader->renderQueue; }
  void SetRenderQueue(int queue) { m_renderQueue = queue; }

  // --- Properties by name ------------------------------------------------------------------------
  // Getters answer the material's own value, else the shader's default, else zero / nullptr.
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetColor(std::string_view name, const Color& value);
  Color GetColor(std::string_view name) const;
  void SetVector(std::string_view name, const Vector4& value);
  Vector4 GetVector(std::string_view name) const;
  void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
  Texture* GetTexture(std::string_view name) const;
  // Kept in "<name>_ST" as (scale x, scale y, offset x, offset y).
  void SetTextureOffset(std::string_view name, const Vector2& offset);
  Vector2 GetTextureOffset(std::string_view name) const;
  void SetTextureScale(std::string_view name, const Vector2& scale);
  Vector2 GetTextureScale(std::string_view name) const;
  // The material sets it, or its shader has it.
  bool HasProperty(std::string_view name) const;

  // "_Color" and "_MainTex".
  Color MainColor() const { return GetColor("_Color"); }
  void SetMainColor(const Color& color) { SetColor("_Color", color); }
  Texture* MainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(std::shared_ptr<Texture> texture) { SetTexture("_MainTex", std::move(texture)); }
  Vector2 MainTextureOffset() const { return GetTextureOffset("_MainTex"); }
  void SetMainTextureOffset(const Vector2& offset) { SetTextureOffset("_MainTex", offset); }
  Vector2 MainTextureScale() const { return GetTextureScale("_MainTex"); }
  void SetMainTextureScale(const Vector2& scale) { SetTextureScale("_MainTex", scale); }

  // --- For the renderer: own value, else the global value, else the shader's default ----------
  bool ResolveValue(int id, Vector4& out) const;
  Texture* ResolveTexture(int id) const;
  const std::vector<MaterialProperty>& Properties() const { return m_properties; }

  // Reads the JSON form above; `file` names it in messages. Textures load through Resources.
  static std::shared_ptr<Material> FromJson(const JsonValue& document, std::string_view file);

 private:
  MaterialProperty& Slot(int id, ShaderPropertyType type);
  const MaterialProperty* Find(int id) const;
  Vector4 ValueOf(std::string_view name) const;

  std::string m_name;
  std::string m_shaderName;
  const ShaderInfo* m_shader = nullptr;
  int m_renderQueue = -1;
  std::vector<MaterialProperty> m_properties;
};

}  // namespace engine
