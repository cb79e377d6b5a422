/*
 * Stores property values set by name under integer ids and finds them again through a chain of
 * fallbacks. Setters turn the name into an id and write through Slot; getters read the material's
 * own entries and, for values, the shader's defaults, but no globals. ResolveValue and
 * ResolveTexture take ids and consult the globals too. FromJson fills a material through the same
 * public setters.
 */
#include "engine/render/Material.h"

#include "engine/core/JsonValue.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Texture.h"

namespace engine {

Material::Material(std::string_view shaderName) { SetShader(shaderName); }

// m_shader is never null afterwards, because an unknown name falls back to the default shader; the
// other methods rely on this and use the pointer unchecked. Properties already set are kept.
void Material::SetShader(std::string_view shaderName) {
  m_shaderName = std::string(shaderName);
  m_shader = Shader::Find(shaderName);
  if (!m_shader) {
    Log::Errorf("Material '{}': no shader named '{}'; drawing it with '{}'", m_name, shaderName,
                Shader::Default().name);
    m_shader = &Shader::Default();
  }
}

// Returns the one entry for this id, adding it when there is none, so ids stay unique in the list.
// A reused entry takes the new type but keeps its other fields. The reference holds only until the
// next push_back, so callers write to it at once.
MaterialProperty& Material::Slot(int id, ShaderPropertyType type) {
  for (auto& p : m_properties) {
    if (p.id == id) {
      p.type = type;
      return p;
    }
  }
  m_properties.push_back(MaterialProperty{id, type, Vector4(), nullptr});
  return m_properties.back();
}

const MaterialProperty* Material::Find(int id) const {
  for (const auto& p : m_properties) {
    if (p.id == id) return &p;
  }
  return nullptr;
}

Vector4 Material::ValueOf(std::string_view name) const {
  const int id = Shader::PropertyToID(name);
  if (const MaterialProperty* p = Find(id)) return p->value;
  if (const ShaderPropertyDefault* d = m_shader->FindProperty(id)) return d->value;
  return Vector4();
}

void Material::SetFloat(std::string_view name, float value) {
  Slot(Shader::PropertyToID(name), ShaderPropertyType::Float).value = Vector4(value, 0, 0, 0);
}
float Material::GetFloat(std::string_view name) const { return ValueOf(name).x; }

void Material::SetColor(std::string_view name, const Color& value) {
  Slot(Shader::PropertyToID(name), ShaderPropertyType::Vector).value = Vector4(value.r, value.g, value.b, value.a);
}
Color Material::GetColor(std::string_view name) const {
  const Vector4 v = ValueOf(name);
  return Color(v.x, v.y, v.z, v.w);
}

void Material::SetVector(std::string_view name, const Vector4& value) {
  Slot(Shader::PropertyToID(name), ShaderPropertyType::Vector).value = value;
}
Vector4 Material::GetVector(std::string_view name) const { return ValueOf(name); }

void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
  Slot(Shader::PropertyToID(name), ShaderPropertyType::Texture).texture = std::move(texture);
}
Texture* Material::GetTexture(std::string_view name) const {
  const MaterialProperty* p = Find(Shader::PropertyToID(name));
  return p ? p->texture.get() : nullptr;
}

namespace {
std::string StName(std::string_view name) { return std::string(name) + "_ST"; }
// Unset "_ST" values read as no scaling and no offset.
Vector4 StOf(const Material& m, std::string_view name) {
  const std::string st = StName(name);
  // HasProperty also counts a shader default, so the fallback applies only when neither the
  // material nor its shader has the name.
  return m.HasProperty(st) ? m.GetVector(st) : Vector4(1, 1, 0, 0);
}
}  // namespace

void Material::SetTextureOffset(std::string_view name, const Vector2& offset) {
  // Offset and scale share one vector, so it is read first to keep the scale half: an offset of
  // (0.5, 0) on an unset texture stores (1, 1, 0.5, 0).
  Vector4 st = StOf(*this, name);
  st.z = offset.x;
  st.w = offset.y;
  SetVector(StName(name), st);
}
Vector2 Material::GetTextureOffset(std::string_view name) const {
  const Vector4 st = StOf(*this, name);
  return Vector2(st.z, st.w);
}
void Material::SetTextureScale(std::string_view name, const Vector2& scale) {
  Vector4 st = StOf(*this, name);
  st.x = scale.x;
  st.y = scale.y;
  SetVector(StName(name), st);
}
Vector2 Material::GetTextureScale(std::string_view name) const {
  const Vector4 st = StOf(*this, name);
  return Vector2(st.x, st.y);
}

bool Material::HasProperty(std::string_view name) const {
  const int id = Shader::PropertyToID(name);
  return Find(id) || m_shader->FindProperty(id);
}

bool Material::ResolveValue(int id, Vector4& out) const {
  // Texture entries are passed over here, so a global or default value under the same id can still
  // answer. When nothing does, `out` is left as it was.
  if (const MaterialProperty* p = Find(id); p && p->type != ShaderPropertyType::Texture) {
    out = p->value;
    return true;
  }
  if (const Vector4* global = Shader::FindGlobalValue(id)) {
    out = *global;
    return true;
  }
  if (const ShaderPropertyDefault* d = m_shader->FindProperty(id)) {
    out = d->value;
    return true;
  }
  return false;
}

Texture* Material::ResolveTexture(int id) const {
  // An entry holding a null texture counts as unset and gives way to the global one.
  if (const MaterialProperty* p = Find(id); p && p->texture) return p->texture.get();
  return Shader::FindGlobalTexture(id);
}

std::shared_ptr<Material> Material::FromJson(const JsonValue& document, std::string_view file) {
  if (!document.IsObject()) {
    Log::Errorf("{}: a material is a JSON object", file);
    return nullptr;
  }
  auto material = std::make_shared<Material>(document["shader"].AsString("VertexLit"));
  if (const JsonValue* queue = document.Find("renderQueue"); queue && queue->IsNumber()) {
    material->SetRenderQueue(queue->AsInt());
  }
  // A bad property is logged and the loop goes on, so the others still load.
  for (const auto& [name, value] : document["properties"].Members()) {
    if (value.IsNumber()) {
      material->SetFloat(name, value.AsFloat());
    } else if (const std::string* text = value.StringIf()) {
      Color color;
      if (!text->empty() && (*text)[0] == '#') {
        if (Color::TryParseHtmlString(*text, color)) {
          material->SetColor(name, color);
        } else {
          Log::Errorf("{}: property '{}': '{}' is not a colour", file, name, *text);
        }
      } else if (!text->empty()) {
        auto texture = Resources::Load<Texture>(*text);
        if (!texture) Log::Errorf("{}: property '{}': no texture at '{}'", file, name, *text);
        // After a failed load the null is stored all the same, and ResolveTexture then falls
        // through to the global texture.
        material->SetTexture(name, std::move(texture));
      }
    } else if (value.IsArray() && (value.Size() == 3 || value.Size() == 4)) {
      // [1, 0.5, 0] becomes (1, 0.5, 0, 1). An "_ST" entry needs all four numbers, since its
      // fourth is the y offset.
      const float w = value.Size() == 4 ? value[3].AsFloat(1.0f) : 1.0f;
      material->SetVector(name, Vector4(value[0].AsFloat(), value[1].AsFloat(), value[2].AsFloat(), w));
    } else {
      Log::Errorf("{}: property '{}' needs a number, a colour, a texture path or 3-4 numbers", file, name);
    }
  }
  return material;
}

}  // namespace engine
