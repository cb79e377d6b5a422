/*
 * Keeps the GLSL text of the built-in programs as constant strings, grouped into mesh, sky, UI and
 * debug stages. The mesh vertex shader feeds either the lit or the unlit fragment shader, and the
 * other groups have a vertex and a fragment shader each. Stages are joined by name, so a v_ output
 * must keep the same name and type in the fragment shader that reads it. The fog code is a macro
 * of string literals that the compiler joins to the front of both mesh fragment shaders. GLSL does
 * not read an undefined name in #if as 0, so the variant's defines must precede the text.
 */
#include "engine/render/gl/GlShaderSources.h"

namespace engine::glsl {

// Fog shared by the mesh fragment shaders. FOG_MODE is compiled in (0 none, 1 linear, 2 exp,
// 3 exp²): llvmpipe runs both sides of a branch on a uniform, so each program keeps only its own.
#define BRACKWING_FOG                                                                \
  "uniform vec3 u_FogColor;\n"                                                       \
  "uniform vec4 u_FogParams; // start, end, density, eased (1: linear fog eased at both ends)\n" \
  "vec3 ApplyFog(vec3 color, float distance) {\n"                                    \
  "#if FOG_MODE == 0\n"                                                              \
  "  return color;\n"                                                                \
  "#else\n"                                                                          \
  "#if FOG_MODE == 1\n"                                                              \
  "  float f = (distance - u_FogParams.x) / max(u_FogParams.y - u_FogParams.x, 1e-4);\n" \
  "  f = mix(f, smoothstep(0.0, 1.0, f), u_FogParams.w);\n"                           \
  "#elif FOG_MODE == 2\n"                                                            \
  "  float f = 1.0 - exp(-u_FogParams.z * distance);\n"                              \
  "#else\n"                                                                          \
  "  float d = u_FogParams.z * distance;\n"                                          \
  "  float f = 1.0 - exp(-d * d);\n"                                                 \
  "#endif\n"                                                                         \
  "  return mix(color, u_FogColor, clamp(f, 0.0, 1.0));\n"                           \
  "#endif\n"                                                                         \
  "}\n"

// The normal leaves here unnormalised, as interpolation would change its length anyway; the lit
// shader normalises it per pixel. Scroll is added after tiling, so its speed does not depend on
// _MainTex_ST. With a uv of 0.5, tiling 2, offset 0.1 and a scroll of 0.2 per second, after 3
// seconds the result is 0.5 * 2 + 0.1 + 0.6 = 1.7. The world's travel moves only the v coordinate.
const char* const c_MeshVertex = R"(
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec4 a_Color;
layout(location = 3) in vec2 a_Uv0;
layout(location = 4) in vec3 a_Uv2;
uniform mat4 u_Model;
uniform mat3 u_NormalMatrix;
uniform mat4 u_ViewProjection;
uniform float u_Time;
uniform vec4 _MainTex_ST;
uniform vec4 _ScrollSpeed;
uniform float _WorldScroll;
uniform float _WorldOffsetSpeed;
out vec3 v_WorldPosition;
out vec3 v_Normal;
out vec4 v_Color;
out vec2 v_Uv;
out vec3 v_Uv2;
void main() {
  vec4 world = u_Model * vec4(a_Position, 1.0);
  v_WorldPosition = world.xyz;
  v_Normal = u_NormalMatrix * a_Normal;
  v_Color = a_Color;
  // Scrolling: uv per second, plus the world's travel (units per second) times uv per unit.
  vec2 scroll = u_Time * (_ScrollSpeed.xy + vec2(0.0, _WorldOffsetSpeed * _WorldScroll));
  v_Uv = a_Uv0 * _MainTex_ST.xy + _MainTex_ST.zw + scroll;
  v_Uv2 = a_Uv2;
  gl_Position = u_ViewProjection * world;
}
)";

// A zero normal falls back to straight up instead of dividing by zero. The facet normal's sign
// depends on screen orientation, so it is turned to the smooth normal's side; a degenerate facet
// keeps the smooth one. Bands need _Heights.y below _Heights.z and w above 0, because smoothstep
// is undefined otherwise. With _Heights (2, 10, 50, 1), the shore blends out from height 1 to 3,
// and height 30 is half low, half high colour. Patchiness varies brightness by up to 6% per
// 60-unit cell. Highlights vanish where diffuse is 0, so faces turned from the light do not shine.
const char* const c_LitFragment = BRACKWING_FOG R"(
in vec3 v_WorldPosition;
in vec3 v_Normal;
in vec4 v_Color;
in vec2 v_Uv;
in vec3 v_Uv2;
uniform vec3 u_CameraPosition;
uniform vec3 u_LightDirection;  // the way the light travels
uniform vec3 u_LightColor;      // colour × intensity (black: no light)
uniform vec3 u_AmbientSky;
uniform vec3 u_AmbientEquator;
uniform vec3 u_AmbientGround;
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec4 _GlowColor;
uniform float _Glossiness;
uniform vec4 _SpecColor;
// World/Terrain: colour by world height and slope, for meshes without colours of their own.
// TERRAIN_BANDS, FLAT_SHADING, GLOSSY and MAIN_TEXTURE are compiled in, from the material's
// _TerrainBands (> 0.5), _FlatShading (> 0.5), _Glossiness (> 0) and whether it has a _MainTex.
uniform vec4 _ShoreColor;     // up to _Heights.x
uniform vec4 _LowColor;       // from _Heights.y ...
uniform vec4 _HighColor;      // ... to _Heights.z
uniform vec4 _CliffColor;     // where the ground is steeper than _CliffSlope (normal y)
uniform vec4 _Heights;        // world y: shore top, low, high; w: metres of the shore blend
uniform float _CliffSlope;
out vec4 o_Color;
float TerrainHash(vec2 cell) { return fract(sin(dot(cell, vec2(127.1, 311.7))) * 43758.5453); }
void main() {
#if MAIN_TEXTURE
  vec4 albedo = texture(_MainTex, v_Uv) * _Color * v_Color;
#else
  vec4 albedo = _Color * v_Color;
#endif
  float len = length(v_Normal);
  vec3 n = len > 1e-5 ? v_Normal / len : vec3(0.0, 1.0, 0.0);
#if FLAT_SHADING
  vec3 smoothNormal = n;
  vec3 facet = cross(dFdx(v_WorldPosition), dFdy(v_WorldPosition));
  float facetLength = length(facet);
  if (facetLength > 1e-8) {
    facet /= facetLength;
    n = dot(facet, smoothNormal) < 0.0 ? -facet : facet;
  }
#endif
#if TERRAIN_BANDS
  float h = v_WorldPosition.y;
  vec3 land = mix(_LowColor.rgb, _HighColor.rgb, smoothstep(_Heights.y, _Heights.z, h));
  vec3 ground = mix(_ShoreColor.rgb, land, smoothstep(_Heights.x - _Heights.w, _Heights.x + _Heights.w, h));
  float steep = 1.0 - smoothstep(_CliffSlope - 0.06, _CliffSlope + 0.06, n.y);
  ground = mix(ground, _CliffColor.rgb, steep * step(_Heights.x, h));
  // A little patchiness, so broad slopes do not read as one flat colour.
  float patch = TerrainHash(floor(v_WorldPosition.xz / 60.0)) - 0.5;
  albedo.rgb *= ground * (1.0 + 0.12 * patch);
#endif
  // Trilight ambient: the equator colour at the horizon, blending to sky above, ground below.
  vec3 ambient = n.y >= 0.0 ? mix(u_AmbientEquator, u_AmbientSky, n.y) : mix(u_AmbientEquator, u_AmbientGround, -n.y);
  float diffuse = max(dot(n, -u_LightDirection), 0.0);
  vec3 color = albedo.rgb * (ambient + u_LightColor * diffuse) + _GlowColor.rgb;
#if GLOSSY
  vec3 toEye = normalize(u_CameraPosition - v_WorldPosition);
  vec3 halfway = normalize(toEye - u_LightDirection);
  float power = mix(8.0, 512.0, _Glossiness);
  color += _SpecColor.rgb * u_LightColor * pow(max(dot(n, halfway), 0.0), power) * _Glossiness * (diffuse > 0.0 ? 1.0 : 0.0);
#endif
  color = ApplyFog(color, length(v_WorldPosition - u_CameraPosition));
  o_Color = vec4(color, albedo.a);
}
)";

const char* const c_UnlitFragment = BRACKWING_FOG R"(
in vec3 v_WorldPosition;
in vec3 v_Normal;
in vec4 v_Color;
in vec2 v_Uv;
in vec3 v_Uv2;
uniform vec3 u_CameraPosition;
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform float _Brighten;
out vec4 o_Color;
void main() {
#if MAIN_TEXTURE
  vec4 albedo = texture(_MainTex, v_Uv) * _Color * v_Color;
#else
  vec4 albedo = _Color * v_Color;
#endif
  vec3 color = albedo.rgb + vec3(_Brighten);
  color = ApplyFog(color, length(v_WorldPosition - u_CameraPosition));
  o_Color = vec4(color, albedo.a);
}
)";

// The corners come from gl_VertexID alone, so the draw needs three vertices starting at 0 and no
// attributes: ID 1 gives (1 << 2) - 1 = 3 for x. Depth comes out as exactly 1, so against a depth
// buffer cleared to 1 the test must accept equal values. v_Far stays undivided because dividing by
// w per vertex would break its linearity.
const char* const c_SkyVertex = R"(
uniform mat4 u_InverseViewProjection;
out vec4 v_Far;
void main() {
  // One triangle that covers the screen: (-1,-1), (3,-1), (-1,3), on the far plane so that it
  // only fills what opaque geometry left at the cleared depth.
  vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
  // Linear in screen position, so the rasteriser interpolates it exactly.
  v_Far = u_InverseViewProjection * vec4(p, 1.0, 1.0);
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Dividing v_Far by w gives a world point on the far plane, and from the camera to it runs the
// view ray. With _Exponent 2, a ray at h = 0.25 is already halfway to the sky colour. _SunSize is
// an angle in radians: the disc is full inside it and gone at 1.25 times it. The larger angle
// comes first because cosine falls as angles grow; at size 0 both edges would coincide, which
// smoothstep does not allow. Below the horizon haze stays at full strength. u_FogColor is a vec4
// here but a vec3 in the mesh shaders.
const char* const c_SkyFragment = R"(
in vec4 v_Far;
uniform vec3 u_CameraPosition;
uniform vec3 u_LightDirection;
uniform vec4 _SkyColor;
uniform vec4 _HorizonColor;
uniform vec4 _GroundColor;
uniform float _Exponent;
uniform vec4 _SunColor;
uniform float _SunSize;
uniform float _HorizonHaze;        // 0..1: how far the horizon takes the fog's colour
uniform float _HorizonHazeHeight;  // sine of the angle above the horizon it has eased out by
uniform vec4 u_FogColor;           // the view's fog colour; a: 1 when the view has fog
out vec4 o_Color;
void main() {
  vec3 dir = normalize(v_Far.xyz / v_Far.w - u_CameraPosition);
  float h = dir.y;
  vec3 color;
  if (h >= 0.0) {
    color = mix(_HorizonColor.rgb, _SkyColor.rgb, pow(h, 1.0 / max(_Exponent, 0.01)));
  } else {
    color = mix(_HorizonColor.rgb, _GroundColor.rgb, smoothstep(0.0, 0.15, -h));
  }
#if SUN  // a light, and a sun size above 0
  float d = dot(dir, -u_LightDirection);
  float disc = smoothstep(cos(_SunSize * 1.25), cos(_SunSize), d);
  float glow = pow(max(d, 0.0), 48.0) * 0.35 + pow(max(d, 0.0), 6.0) * 0.08;
  color += _SunColor.rgb * (disc + glow);
#endif
  // Fogged sea and land fade into the fog's colour before they reach the horizon; where the sky
  // shows beyond them it takes that colour too (the sun's glow as well: a low sun sinks into the
  // haze), easing back to its own gradient a few degrees up, so no band shows between sea, fog
  // and sky.
  float haze = _HorizonHaze * u_FogColor.a * (1.0 - smoothstep(0.0, max(_HorizonHazeHeight, 1e-3), h));
  color = mix(color, u_FogColor.rgb, clamp(haze, 0.0, 1.0));
  o_Color = vec4(color, 1.0);
}
)";

// Pixels count from the bottom left, since y is not flipped: on a 1280 by 720 screen, (320, 540)
// becomes (-0.5, 0.5). In the text modes of the fragment shader below, a sample of 0.75 with
// u_Spread 4 lies 2 texels inside the glyph. The lowest distance it can read is -u_Spread, so a
// wider outline would fill the whole quad.
const char* const c_UiVertex = R"(
layout(location = 0) in vec2 a_Position;
layout(location = 1) in vec2 a_Uv;
layout(location = 2) in vec4 a_Color;
uniform vec2 u_ScreenSize;  // pixels
uniform vec2 u_Offset;      // pixels (drop shadows)
out vec2 v_Uv;
out vec4 v_Color;
void main() {
  v_Uv = a_Uv;
  v_Color = a_Color;
  vec2 p = (a_Position + u_Offset) / u_ScreenSize * 2.0 - 1.0;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// UI_MODE is compiled in: 0 a plain colour, 1 textured, 2 signed-distance text, 3 its shadow.
const char* const c_UiFragment = R"(
in vec2 v_Uv;
in vec4 v_Color;
uniform sampler2D u_Texture;
uniform float u_Spread;        // atlas texels from the outline to a value of 0 or 1
uniform float u_Softness;      // texels
uniform float u_OutlineWidth;  // texels
uniform vec4 u_OutlineColor;
uniform vec4 u_ShadowColor;
out vec4 o_Color;
void main() {
#if UI_MODE == 0
  o_Color = v_Color;
#elif UI_MODE == 1
  o_Color = texture(u_Texture, v_Uv) * v_Color;
#else
  // Signed distance in atlas texels, positive inside the glyph.
  float d = (texture(u_Texture, v_Uv).r - 0.5) * 2.0 * u_Spread;
  float w = max(u_Softness, 0.7 * fwidth(d));
  float outer = smoothstep(-w, w, d + u_OutlineWidth);
#if UI_MODE == 3
  o_Color = vec4(u_ShadowColor.rgb, u_ShadowColor.a * v_Color.a * outer);
#else
  float fill = smoothstep(-w, w, d);
  // The glyph over its outline.
  float fillA = v_Color.a * fill;
  float lineA = u_OutlineWidth > 0.0 ? u_OutlineColor.a * v_Color.a * outer : 0.0;
  float a = fillA + lineA * (1.0 - fillA);
  vec3 rgb = a > 1e-5 ? (v_Color.rgb * fillA + u_OutlineColor.rgb * lineA * (1.0 - fillA)) / a : v_Color.rgb;
  o_Color = vec4(rgb, a);
#endif
#endif
}
)";

// Positions are already in world space, so there is no model matrix. Locations 0 and 2 match
// position and colour in the mesh shader.
const char* const c_DebugVertex = R"(
layout(location = 0) in vec3 a_Position;
layout(location = 2) in vec4 a_Color;
uniform mat4 u_ViewProjection;
out vec4 v_Color;
void main() {
  v_Color = a_Color;
  gl_Position = u_ViewProjection * vec4(a_Position, 1.0);
}
)";

// No light or fog is applied, so shapes keep their colour at every distance; alpha matters only if
// the draw enables blending.
const char* const c_DebugFragment = R"(
in vec4 v_Color;
out vec4 o_Color;
void main() { o_Color = v_Color; }
)";

#undef BRACKWING_FOG

}  // namespace engine::glsl
