// The GLSL 3.30 sources of the built-in shaders (see Shader.h for what each draws). Uniforms
// named like material properties ("_Color", "_MainTex") are filled from the material, the
// global values and the shader's defaults; "u_" uniforms come from the frame and the draw.
// The sources have no #version line: the backend puts it first, then the #defines of the
// variant it compiles (MAIN_TEXTURE, FOG_MODE, ...; see each source).
#pragma once

namespace engine::glsl {

// Meshes: attribute 0 position, 1 normal, 2 colour, 3 uv0, 4 uv2.
extern const char* const c_MeshVertex;
extern const char* const c_LitFragment;
extern const char* const c_UnlitFragment;
// A full-screen triangle that looks up the sky along each pixel's view direction.
extern const char* const c_SkyVertex;
extern const char* const c_SkyFragment;
// Screen-space UI: attribute 0 position (pixels), 1 uv, 2 colour.
extern const char* const c_UiVertex;
extern const char* const c_UiFragment;
// Debug shapes: attribute 0 position, 2 colour.
extern const char* const c_DebugVertex;
extern const char* const c_DebugFragment;

}  // namespace engine::glsl
