// Shader: the built-in shaders a material can name, their render state and property defaults;
// the numbering of property names; and the global shader values every material sees unless it
// sets its own ("_WorldOffsetSpeed", "_OffsetY"). The GLSL itself lives in the GL backend.
//
// Built-in shaders (all take "_Color", "_MainTex" and "_MainTex_ST" and multiply vertex colours
// in; all but the sky take linear fog):
//   "VertexLit"                opaque; trilight ambient + one directional light; "_GlowColor"
//                              adds light of its own, "_Glossiness"/"_SpecColor" a highlight
//   "World/Scrolling"          VertexLit for sea and ground: the texture scrolls by "_ScrollSpeed"
//                              (uv per second) and by "_WorldOffsetSpeed" × "_WorldScroll"
//                              (uv per world unit travelled, along v); a sun glint from "_Glossiness"
//   "World/Terrain"            VertexLit for island terrain without colours of its own: the colour
//                              by world height ("_ShoreColor" to "_Heights".x, "_LowColor" from .y
//                              to "_HighColor" at .z, blended over .w metres at the shore) and
//                              "_CliffColor" on slopes steeper than "_CliffSlope"; "_FlatShading"
//                              (also usable on VertexLit) gives faceted normals
//   "Unlit"                    opaque, no lighting
//   "Unlit/Transparent"        alpha-blended Unlit
//   "Transparent/VertexColor"  alpha-blended, two-sided, "_Brighten" added to the colour (clouds, smoke)
//   "Sprites/Default"          alpha-blended, two-sided (sprites, billboards, particles)
//   "Particles/Additive"       additive, two-sided (muzzle flashes, sparks)
//   "Skybox/Gradient"          the sky: "_SkyColor" overhead, "_HorizonColor", "_GroundColor" below,
//                              "_Exponent" for how fast the sky leaves the horizon colour, a sun
//                              disc opposite the main light's direction ("_SunColor", "_SunSize")
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector4.h"

namespace engine {

class Texture;

enum class ShaderBlend : std::uint8_t { Opaque, Alpha, Additive };
// Which GLSL program draws a shader.
enum class ShaderProgram : std::uint8_t { Lit, Unlit, Sky };
enum class ShaderPropertyType : std::uint8_t { Float, Vector, Texture };

struct ShaderPropertyDefault {
  int id = -1;
  ShaderPropertyType type = ShaderPropertyType::Float;
  Vector4 value;  // floats in x; textures: none (a plain white texture is sampled)
};

struct ShaderInfo {
  std::string name;
  ShaderProgram program = ShaderProgram::Lit;
  int renderQueue = 2000;
  ShaderBlend blend = ShaderBlend::Opaque;
  bool zWrite = true;
  bool cullBack = true;
  bool fog = true;
  std::vector<ShaderPropertyDefault> properties;

  const ShaderPropertyDefault* FindProperty(int id) const;
  bool IsTransparent() const { return renderQueue >= 2500; }
};

class Shader {
 public:
  static constexpr int c_QueueBackground = 1000;
  static constexpr int c_QueueGeometry = 2000;
  static constexpr int c_QueueTransparent = 3000;
  static constexpr int c_QueueOverlay = 4000;

  // A built-in shader by name, or nullptr.
  static const ShaderInfo* Find(std::string_view name);
  // What a material with an unknown shader name draws with ("VertexLit").
  static const ShaderInfo& Default();
  static void ForEachBuiltIn(const std::function<void(const ShaderInfo&)>& fn);

  // A small number per property name, the same for the whole run.
  static int PropertyToID(std::string_view name);
  static const std::string& PropertyName(int id);

  // Global values, seen by every material that does not set the property itself.
  static void SetGlobalFloat(std::string_view name, float value);
  static void SetGlobalVector(std::string_view name, const Vector4& value);
  static void SetGlobalColor(std::string_view name, const Color& value);
  static void SetGlobalTexture(std::string_view name, std::shared_ptr<Texture> texture);
  static float GetGlobalFloat(std::string_view name);  // 0 when never set
  static Vector4 GetGlobalVector(std::string_view name);
  static Color GetGlobalColor(std::string_view name);
  static Texture* GetGlobalTexture(std::string_view name);
  // By id, for the renderer: nullptr when never set.
  static const Vector4* FindGlobalValue(int id);
  static Texture* FindGlobalTexture(int id);
  // Forgets every global value (at engine shutdown).
  static void ClearGlobals();
};

}  // namespace engine
