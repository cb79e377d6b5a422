/*
 * Keeps three tables for the renderer: the built-in shaders, a numbering of property names, and
 * the global values indexed by those numbers. The first use of the shader table builds it, and
 * building it numbers the property names it mentions, so default lists, globals and lookups by id
 * all speak of the same numbers. Setters turn a name into an id and write the slot at that index;
 * the Find functions go straight to the slot by id. Clearing the globals empties the slots but
 * leaves the numbering alone.
 */
#include "engine/render/Shader.h"

#include <map>

#include "engine/render/Texture.h"

namespace engine {

namespace {

// The two members are inverses: ids maps names[i] back to i. std::less<> lets the map be searched
// with a string_view without building a std::string for each lookup.
struct PropertyNames {
  std::map<std::string, int, std::less<>> ids;
  std::vector<std::string> names;
};

// A function-local static is built on first call, so names can be numbered even from another
// static's initializer.
PropertyNames& Names() {
  static PropertyNames names;
  return names;
}

// The flag tells a value set to zero from one never set, which the vector alone could not show.
struct GlobalValue {
  bool set = false;
  Vector4 value;
  std::shared_ptr<Texture> texture;
};

std::vector<GlobalValue>& Globals() {
  static std::vector<GlobalValue> globals;
  return globals;
}

// Grows the table just far enough: id 7 in a table of 3 slots makes it 8, the ones between staying
// unset. The id must come from PropertyToID, never negative. The reference holds only until the
// next growth.
GlobalValue& GlobalSlot(int id) {
  auto& globals = Globals();
  if (static_cast<std::size_t>(id) >= globals.size()) globals.resize(static_cast<std::size_t>(id) + 1);
  return globals[static_cast<std::size_t>(id)];
}

ShaderPropertyDefault Float(std::string_view name, float value) {
  return {Shader::PropertyToID(name), ShaderPropertyType::Float, Vector4(value, 0, 0, 0)};
}
ShaderPropertyDefault Vec(std::string_view name, const Vector4& value) {
  return {Shader::PropertyToID(name), ShaderPropertyType::Vector, value};
}
ShaderPropertyDefault Tex(std::string_view name) {
  return {Shader::PropertyToID(name), ShaderPropertyType::Texture, Vector4()};
}

std::vector<ShaderPropertyDefault> Common() {
  return {Vec("_Color", Vector4(1, 1, 1, 1)), Tex("_MainTex"), Vec("_MainTex_ST", Vector4(1, 1, 0, 0))};
}

// Both lists come by value, so the caller's base stays unchanged and can be extended again for the
// next shader. The additions go last; should an id occur twice, FindProperty returns the one from
// base.
std::vector<ShaderPropertyDefault> With(std::vector<ShaderPropertyDefault> base,
                                        std::vector<ShaderPropertyDefault> more) {
  base.insert(base.end(), more.begin(), more.end());
  return base;
}

// Built once and const from then on, so pointers and references to its entries stay valid until
// the program exits.
const std::vector<ShaderInfo>& BuiltIns() {
  static const std::vector<ShaderInfo> shaders = [] {
    std::vector<ShaderInfo> s;
    const auto lit = With(Common(), {Vec("_GlowColor", Vector4(0, 0, 0, 0)), Float("_Glossiness", 0.0f),
                                     Vec("_SpecColor", Vector4(1, 1, 1, 1))});
    // This entry must stay first, because Default() returns the front of the list. The three flags
    // are filled by position, in ShaderInfo's order of zWrite, cullBack, fog; swapping two of them
    // would still compile.
    s.push_back({"VertexLit", ShaderProgram::Lit, Shader::c_QueueGeometry, ShaderBlend::Opaque, true, true, true, lit});
    s.push_back({"World/Scrolling", ShaderProgram::Lit, Shader::c_QueueGeometry, ShaderBlend::Opaque, true, true, true,
                 With(lit, {Vec("_ScrollSpeed", Vector4(0, 0, 0, 0)), Float("_WorldScroll", 0.0f),
                            Float("_WorldOffsetSpeed", 0.0f)})});
    s.push_back({"World/Terrain", ShaderProgram::Lit, Shader::c_QueueGeometry, ShaderBlend::Opaque, true, true, true,
                 With(lit, {Float("_TerrainBands", 1.0f), Vec("_ShoreColor", Vector4(0.86f, 0.80f, 0.62f, 1)),
                            Vec("_LowColor", Vector4(0.38f, 0.55f, 0.27f, 1)),
                            Vec("_HighColor", Vector4(0.42f, 0.40f, 0.34f, 1)),
                            Vec("_CliffColor", Vector4(0.62f, 0.60f, 0.55f, 1)), Vec("_Heights", Vector4(8, 20, 200, 3)),
                            Float("_CliffSlope", 0.7f), Float("_FlatShading", 1.0f)})});
    const auto unlit = With(Common(), {Float("_Brighten", 0.0f)});
    s.push_back({"Unlit", ShaderProgram::Unlit, Shader::c_QueueGeometry, ShaderBlend::Opaque, true, true, true, unlit});
    // The transparent queue is 3000, past the 2500 where IsTransparent() begins. Alpha and
    // additive entries leave zWrite off; this one still culls back faces, unlike the three after
    // it.
    s.push_back({"Unlit/Transparent", ShaderProgram::Unlit, Shader::c_QueueTransparent, ShaderBlend::Alpha, false, true,
                 true, unlit});
    s.push_back({"Transparent/VertexColor", ShaderProgram::Unlit, Shader::c_QueueTransparent, ShaderBlend::Alpha, false,
                 false, true, unlit});
    s.push_back({"Sprites/Default", ShaderProgram::Unlit, Shader::c_QueueTransparent, ShaderBlend::Alpha, false, false,
                 true, unlit});
    s.push_back({"Particles/Additive", ShaderProgram::Unlit, Shader::c_QueueTransparent, ShaderBlend::Additive, false,
                 false, true, unlit});
    // Does not start from Common(), so FindProperty gives nullptr here for "_Color" and
    // "_MainTex".
    s.push_back(
        {"Skybox/Gradient",
         ShaderProgram::Sky,
         Shader::c_QueueBackground,
         ShaderBlend::Opaque,
         false,
         false,
         false,
         {Vec("_SkyColor", Vector4(0.30f, 0.52f, 0.86f, 1)), Vec("_HorizonColor", Vector4(0.82f, 0.87f, 0.92f, 1)),
          Vec("_GroundColor", Vector4(0.36f, 0.40f, 0.44f, 1)), Float("_Exponent", 1.6f),
          Vec("_SunColor", Vector4(1.0f, 0.95f, 0.82f, 1)), Float("_SunSize", 0.035f),
          Float("_HorizonHaze", 0.0f), Float("_HorizonHazeHeight", 0.08f)}});
    return s;
  }();
  return shaders;
}

}  // namespace

// A linear search, enough for lists this short. The pointer leads into properties, so it lasts
// only while that vector is unchanged.
const ShaderPropertyDefault* ShaderInfo::FindProperty(int id) const {
  for (const auto& p : properties) {
    if (p.id == id) return &p;
  }
  return nullptr;
}

const ShaderInfo* Shader::Find(std::string_view name) {
  for (const ShaderInfo& info : BuiltIns()) {
    if (info.name == name) return &info;
  }
  return nullptr;
}

const ShaderInfo& Shader::Default() { return BuiltIns().front(); }

void Shader::ForEachBuiltIn(const std::function<void(const ShaderInfo&)>& fn) {
  for (const ShaderInfo& info : BuiltIns()) fn(info);
}

// The next id is the current count of names: with five known, a new name gets 5. Names are never
// removed, so an id can be stored and reused, and the ids stay dense enough to index the table of
// globals.
int Shader::PropertyToID(std::string_view name) {
  PropertyNames& n = Names();
  if (auto it = n.ids.find(name); it != n.ids.end()) return it->second;
  const int id = static_cast<int>(n.names.size());
  n.names.emplace_back(name);
  n.ids.emplace(std::string(name), id);
  return id;
}

// An id out of range, such as the -1 of a default-made ShaderPropertyDefault, gives a shared empty
// string. A reference to a real name may be invalidated when a new name is numbered, as the vector
// can then move its strings.
const std::string& Shader::PropertyName(int id) {
  static const std::string c_Unknown;
  const PropertyNames& n = Names();
  return id >= 0 && static_cast<std::size_t>(id) < n.names.size() ? n.names[static_cast<std::size_t>(id)] : c_Unknown;
}

void Shader::SetGlobalFloat(std::string_view name, float value) { SetGlobalVector(name, Vector4(value, 0, 0, 0)); }

// Replaces all four components, so a float set under the same name leaves y, z and w at 0.
void Shader::SetGlobalVector(std::string_view name, const Vector4& value) {
  GlobalValue& slot = GlobalSlot(PropertyToID(name));
  slot.set = true;
  slot.value = value;
}

void Shader::SetGlobalColor(std::string_view name, const Color& value) {
  SetGlobalVector(name, Vector4(value.r, value.g, value.b, value.a));
}

// The slot shares ownership, keeping the texture alive until it is replaced or the globals are
// cleared. A null texture is accepted and reads back as nullptr.
void Shader::SetGlobalTexture(std::string_view name, std::shared_ptr<Texture> texture) {
  GlobalValue& slot = GlobalSlot(PropertyToID(name));
  slot.set = true;
  slot.texture = std::move(texture);
}

float Shader::GetGlobalFloat(std::string_view name) { return GetGlobalVector(name).x; }

// Reading a name not seen before also gives it a number, but adds no slot to the globals.
Vector4 Shader::GetGlobalVector(std::string_view name) {
  const Vector4* value = FindGlobalValue(PropertyToID(name));
  return value ? *value : Vector4();
}

Color Shader::GetGlobalColor(std::string_view name) {
  const Vector4 v = GetGlobalVector(name);
  return Color(v.x, v.y, v.z, v.w);
}

Texture* Shader::GetGlobalTexture(std::string_view name) { return FindGlobalTexture(PropertyToID(name)); }

// The sign is tested before the cast, which would turn -1 into a huge index. The result points
// into the table, so use it before another global is set: that may grow the vector and move its
// slots.
const Vector4* Shader::FindGlobalValue(int id) {
  const auto& globals = Globals();
  if (id < 0 || static_cast<std::size_t>(id) >= globals.size() || !globals[static_cast<std::size_t>(id)].set)
    return nullptr;
  return &globals[static_cast<std::size_t>(id)].value;
}

// Needs no look at the set flag: a slot without a texture holds an empty pointer, which comes out
// as nullptr. The caller gets no ownership.
Texture* Shader::FindGlobalTexture(int id) {
  const auto& globals = Globals();
  if (id < 0 || static_cast<std::size_t>(id) >= globals.size()) return nullptr;
  return globals[static_cast<std::size_t>(id)].texture.get();
}

// Releases the table's share of its textures, which the static vector would otherwise hold until
// the program exits.
void Shader::ClearGlobals() { Globals().clear(); }

}  // namespace engine
