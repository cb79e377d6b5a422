#include "engine/render/gl/GlRenderBackend.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/render/UiDrawList.h"
#include "engine/render/gl/GlShaderSources.h"
#include "engine/render/gl/GlWindow.h"

namespace engine {

namespace {

// These numbers must equal the layout(location = N) values in the mesh vertex shader, as nothing
// looks attributes up by name. The debug shader shares 0 and 2, while the UI shader uses 0, 1 and
// 2 with a layout of its own.
constexpr GLuint c_AttribPosition = 0;
constexpr GLuint c_AttribNormal = 1;
constexpr GLuint c_AttribColor = 2;
constexpr GLuint c_AttribUv0 = 3;
constexpr GLuint c_AttribUv2 = 4;

class GlRenderBackend;

// The GPU copy of a mesh: one vertex buffer holding each attribute as its own block, and the
// indices of every sub-mesh one after the other.
struct GlMesh {
  // The release callback is static and receives just a pointer, so the mesh carries its backend to
  // be able to leave m_meshes.
  GlRenderBackend* owner = nullptr;
  // Lets Shutdown start the release from this side, for meshes that are still alive when the
  // context goes.
  GpuLink* link = nullptr;
  GLuint vao = 0, vbo = 0, ebo = 0;
  // Allocated sizes, not bytes in use: Upload raises them and never lowers them, so a mesh that
  // shrinks keeps its storage.
  GLsizeiptr vboBytes = 0, eboBytes = 0;
  // Counted in indices, not bytes. With sub-meshes of 300 and 120 indices this holds 0 and 300,
  // and Draw starts the second at byte 300 * 4 = 1200.
  std::vector<std::uint32_t> subMeshOffsets;  // first index of each sub-mesh
};

// The GPU copy of a texture. It is created in BindTexture, deleted in ReleaseTexture, and reached
// from the texture through its GpuLink.
struct GlTexture {
  GlRenderBackend* owner = nullptr;
  GpuLink* link = nullptr;
  GLuint name = 0;
};

// A linked program and where its uniforms are.
struct GlProgram {
  GLuint program = 0;
  struct MaterialUniform {
    GLint location = -1;
    GLenum type = 0;
    int propertyId = -1;
    int textureUnit = -1;  // samplers
  };
  std::vector<MaterialUniform> materialUniforms;
  GLint model = -1, normalMatrix = -1, viewProjection = -1, inverseViewProjection = -1, time = -1;
  GLint cameraPosition = -1, lightDirection = -1, lightColor = -1;
  GLint ambientSky = -1, ambientEquator = -1, ambientGround = -1;
  GLint fogColor = -1, fogParams = -1;
  // UI only.
  GLint screenSize = -1, offset = -1, spread = -1, softness = -1, outlineWidth = -1, outlineColor = -1,
        shadowColor = -1, texture = -1;
  // The view (or UI pass) whose values it holds, and which fog colour it has: uniforms stay
  // with their program, so each variant is brought up to date only when it is used.
  std::uint64_t stamp = 0;
  int fogColorState = -1;  // -1 unset, 0 the fog's colour, 1 black
  bool linkTried = false;  // the fixed programs link on first use; a failure is not retried
};

// What a mesh program is compiled with. llvmpipe runs both sides of every branch (a branch
// on a uniform included), so switches that hold for a whole material are compiled in.
enum MeshVariantBits : std::uint32_t {
  c_VariantLit = 1u << 0,
  c_VariantTexture = 1u << 1,
  c_VariantTerrain = 1u << 2,
  c_VariantFlat = 1u << 3,
  c_VariantGlossy = 1u << 4,
  c_VariantFogShift = 5,  // two bits: 0 none, 1 linear, 2 exp, 3 exp²
};

std::string MeshDefines(std::uint32_t key) {
  std::string d;
  d += "#define MAIN_TEXTURE " + std::to_string((key & c_VariantTexture) ? 1 : 0) + "\n";
  d += "#define TERRAIN_BANDS " + std::to_string((key & c_VariantTerrain) ? 1 : 0) + "\n";
  d += "#define FLAT_SHADING " + std::to_string((key & c_VariantFlat) ? 1 : 0) + "\n";
  d += "#define GLOSSY " + std::to_string((key & c_VariantGlossy) ? 1 : 0) + "\n";
  d += "#define FOG_MODE " + std::to_string((key >> c_VariantFogShift) & 3u) + "\n";
  return d;
}

// The UI's programs, by what a command draws.
enum UiMode { c_UiSolid, c_UiTextured, c_UiText, c_UiTextShadow, c_UiModes };

GLuint Compile(GLenum stage, const char* source, const std::string& defines, const char* what) {
  GLuint shader = glCreateShader(stage);
  const std::string prelude = "#version 330 core\n" + defines;
  const char* parts[2] = {prelude.c_str(), source};
  glShaderSource(shader, 2, parts, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof(log) - 1, nullptr, log);
    Log::Errorf("The {} shader does not compile: {}", what, log);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

bool Link(GlProgram& out, const char* vertex, const char* fragment, const char* what,
          const std::string& defines = {}) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, defines, what);
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, defines, what);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return false;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(program, sizeof(log) - 1, nullptr, log);
    Log::Errorf("The {} shader does not link: {}", what, log);
    glDeleteProgram(program);
    return false;
  }
  out.program = program;
  glUseProgram(program);
  auto at = [program](const char* name) { return glGetUniformLocation(program, name); };
  out.model = at("u_Model");
  out.normalMatrix = at("u_NormalMatrix");
  out.viewProjection = at("u_ViewProjection");
  out.inverseViewProjection = at("u_InverseViewProjection");
  out.time = at("u_Time");
  out.cameraPosition = at("u_CameraPosition");
  out.lightDirection = at("u_LightDirection");
  out.lightColor = at("u_LightColor");
  out.ambientSky = at("u_AmbientSky");
  out.ambientEquator = at("u_AmbientEquator");
  out.ambientGround = at("u_AmbientGround");
  out.fogColor = at("u_FogColor");
  out.fogParams = at("u_FogParams");
  out.screenSize = at("u_ScreenSize");
  out.offset = at("u_Offset");
  out.spread = at("u_Spread");
  out.softness = at("u_Softness");
  out.outlineWidth = at("u_OutlineWidth");
  out.outlineColor = at("u_OutlineColor");
  out.shadowColor = at("u_ShadowColor");
  out.texture = at("u_Texture");
  if (out.texture >= 0) glUniform1i(out.texture, 0);
  // Uniforms named like material properties ("_Color", "_MainTex").
  GLint count = 0;
  glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
  int unit = 0;
  for (GLint i = 0; i < count; ++i) {
    char name[128] = {};
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(program, static_cast<GLuint>(i), sizeof(name) - 1, nullptr, &size, &type, name);
    if (name[0] != '_') continue;
    GlProgram::MaterialUniform u;
    u.location = glGetUniformLocation(program, name);
    u.type = type;
    u.propertyId = Shader::PropertyToID(name);
    if (type == GL_SAMPLER_2D) {
      u.textureUnit = unit++;
      glUniform1i(u.location, u.textureUnit);
    }
    out.materialUniforms.push_back(u);
  }
  return true;
}

// The setters write to the current program and skip uniforms it does not have. Callers must have
// made the right program current, since a location says nothing about which program it came from.
void SetVec3(GLint location, const Vector3& v) {
  if (location >= 0) glUniform3f(location, v.x, v.y, v.z);
}
void SetColor3(GLint location, const Color& c) {
  if (location >= 0) glUniform3f(location, c.r, c.g, c.b);
}
void SetColor4(GLint location, const Color& c) {
  if (location >= 0) glUniform4f(location, c.r, c.g, c.b, c.a);
}
// GL_FALSE means no transposing: the 16 floats are taken column by column, the order Draw also
// relies on when it picks out the normal matrix.
void SetMatrix(GLint location, const Matrix4x4& m) {
  if (location >= 0) glUniformMatrix4fv(location, 1, GL_FALSE, m.m);
}

// Halves an image (box filter) `times` times; odd sizes round down, never below 1.
void Downsample(std::vector<std::uint8_t>& pixels, int& width, int& height, int channels, int times) {
  for (int t = 0; t < times && (width > 1 || height > 1); ++t) {
    // A 5x3 image becomes 2x1: the fifth column and the third row are not read. Two passes take
    // 8x8 to 2x2, and the loop ends early once both sides are 1.
    const int w = std::max(1, width / 2), h = std::max(1, height / 2);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w * h * channels));
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        for (int c = 0; c < channels; ++c) {
          int sum = 0;
          for (int dy = 0; dy < 2; ++dy) {
            for (int dx = 0; dx < 2; ++dx) {
              // The clamp matters when a side is already 1: at width 1 both samples land on column
              // 0, which counts twice instead of reading past the row.
              const int sx = std::min(width - 1, x * 2 + dx), sy = std::min(height - 1, y * 2 + dy);
              sum += pixels[static_cast<std::size_t>((sy * width + sx) * channels + c)];
            }
          }
          // Adding 2 rounds to the nearest value: samples 10, 10, 11 and 11 sum to 42, and 44 / 4
          // gives 11 where plain division would give 10.
          out[static_cast<std::size_t>((y * w + x) * channels + c)] = static_cast<std::uint8_t>((sum + 2) / 4);
        }
      }
    }
    // The old width was needed as the row length while reading, so pixels and sizes are replaced
    // only once the whole pass is done.
    pixels = std::move(out);
    width = w;
    height = h;
  }
}

class GlRenderBackend final : public RenderBackend {
 public:
  bool Init() {
    glGenVertexArrays(1, &m_emptyVao);
    glGenVertexArrays(1, &m_streamVao);
    glGenBuffers(1, &m_streamVbo);
    glGenBuffers(1, &m_streamEbo);
    // Every program is linked the first time something draws with it: on llvmpipe a linked
    // program holds about a megabyte, and a run uses only some (no sunless sky in most worlds,
    // no debug lines without the editor's drawing, a few of the mesh variants). Compiling each
    // source once here still shows at once whether they compile at all.
    const std::string lit = MeshDefines(c_VariantLit | c_VariantTexture);
    const struct {
      GLenum stage;
      const char* source;
      std::string defines;
      const char* what;
    } checks[] = {
        {GL_VERTEX_SHADER, glsl::c_DebugVertex, {}, "debug"},
        {GL_FRAGMENT_SHADER, glsl::c_DebugFragment, {}, "debug"},
        {GL_VERTEX_SHADER, glsl::c_SkyVertex, "#define SUN 1\n", "sky"},
        {GL_FRAGMENT_SHADER, glsl::c_SkyFragment, "#define SUN 1\n", "sky"},
        {GL_VERTEX_SHADER, glsl::c_UiVertex, "#define UI_MODE " + std::to_string(c_UiTextShadow) + "\n", "UI"},
        {GL_FRAGMENT_SHADER, glsl::c_UiFragment, "#define UI_MODE " + std::to_string(c_UiTextShadow) + "\n", "UI"},
        {GL_VERTEX_SHADER, glsl::c_MeshVertex, lit, "lit"},
        {GL_FRAGMENT_SHADER, glsl::c_LitFragment, lit, "lit"},
        {GL_FRAGMENT_SHADER, glsl::c_UnlitFragment, MeshDefines(c_VariantTexture), "unlit"},
    };
    for (const auto& check : checks) {
      const GLuint shader = Compile(check.stage, check.source, check.defines, check.what);
      if (!shader) return false;
      glDeleteShader(shader);
    }
    m_white = std::make_unique<Texture>(1, 1, TextureFormat::RGBA8, false);
    const Color32 white(255, 255, 255, 255);
    m_white->SetPixels32(&white);
    m_white->Apply();
    return true;
  }

  ~GlRenderBackend() override { Shutdown(); }

  void SetFrameFence(bool on) { m_frameFence = on; }

  const char* Name() const override { return "OpenGL"; }
  void RefreshSize() override { GlWindow::RefreshDrawableSize(); }

  void BeginFrame(int width, int height, const FrameEnvironment& environment) override {
    m_width = std::max(1, width);
    m_height = std::max(1, height);
    m_env = environment;
    m_frameProgram = nullptr;
    m_pendingSky = nullptr;
    ++m_frameSerial;
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, m_width, m_height);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // What a mesh without colours or normals reads (attribute values outside any buffer).
    glVertexAttrib4f(c_AttribColor, 1.0f, 1.0f, 1.0f, 1.0f);
    glVertexAttrib3f(c_AttribNormal, 0.0f, 0.0f, 0.0f);
    glVertexAttrib2f(c_AttribUv0, 0.0f, 0.0f);
    glVertexAttrib3f(c_AttribUv2, 0.0f, 0.0f, 0.0f);
  }

  void BeginView(const RenderView& view) override {
    FlushSky();  // the last view's, with its matrices and viewport
    m_view = view;
    ++m_viewSerial;
    m_lastMaterial = nullptr;
    glViewport(view.viewportX, view.viewportY, view.viewportWidth, view.viewportHeight);
    glScissor(view.viewportX, view.viewportY, view.viewportWidth, view.viewportHeight);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    const Material* sky = m_env.skybox;
    const bool drawSky =
        view.clearFlags == Camera::e_ClearFlags::Skybox && sky && sky->GetShader().program == ShaderProgram::Sky;
    switch (view.clearFlags) {
      case Camera::e_ClearFlags::Skybox:
      case Camera::e_ClearFlags::SolidColor:
        glClearColor(view.background.r, view.background.g, view.background.b, view.background.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
      case Camera::e_ClearFlags::Depth:
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
      case Camera::e_ClearFlags::Nothing:
        break;
    }
    glDisable(GL_SCISSOR_TEST);
    // Drawn after the opaque geometry that writes depth (see Draw), where the cleared depth
    // is left: before, it shaded every pixel and most were painted over.
    if (drawSky) m_pendingSky = sky;
  }

  void Draw(const DrawItem& item) override {
    const Mesh& mesh = *item.mesh;
    const Material& material = *item.material;
    const ShaderInfo& shader = material.GetShader();
    // Anything that blends or leaves depth alone must find the sky under it.
    if (m_pendingSky && !(shader.blend == ShaderBlend::Opaque && shader.zWrite)) FlushSky();
    GlMesh* gpu = Upload(mesh);
    if (!gpu || item.subMesh >= static_cast<int>(gpu->subMeshOffsets.size())) return;
    const auto count = static_cast<GLsizei>(mesh.IndexCount(item.subMesh));
    if (count == 0) return;
    if (shader.program == ShaderProgram::Sky) return;  // a sky material on a mesh draws nothing
    GlProgram* variant = MeshProgram(MeshVariant(shader, material));
    if (!variant) return;
    GlProgram& program = *variant;
    UseProgram(program, shader);
    ApplyState(shader, item.model.Determinant() < 0.0f);
    SetMatrix(program.model, item.model);
    if (program.normalMatrix >= 0) {
      const Matrix4x4 n = item.model.Inverse().Transpose();
      const float m3[9] = {n.m[0], n.m[1], n.m[2], n.m[4], n.m[5], n.m[6], n.m[8], n.m[9], n.m[10]};
      glUniformMatrix3fv(program.normalMatrix, 1, GL_FALSE, m3);
    }
    ApplyMaterial(program, material);
    glBindVertexArray(gpu->vao);
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(
                       static_cast<std::uintptr_t>(gpu->subMeshOffsets[static_cast<std::size_t>(item.subMesh)]) *
                       sizeof(std::uint32_t)));
  }

  void DrawDebug(std::span<const DebugVertex> lines, std::span<const DebugVertex> triangles, bool depthTest) override {
    FlushSky();
    GlProgram* debug = Fixed(m_debug, glsl::c_DebugVertex, glsl::c_DebugFragment, "debug", {});
    if (!debug) return;
    glUseProgram(debug->program);
    m_frameProgram = nullptr;
    SetMatrix(debug->viewProjection, m_view.viewProjection);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    if (depthTest) {
      glEnable(GL_DEPTH_TEST);
      glDepthFunc(GL_LEQUAL);
    } else {
      glDisable(GL_DEPTH_TEST);
    }
    glBindVertexArray(m_streamVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_streamVbo);
    glEnableVertexAttribArray(c_AttribPosition);
    glVertexAttribPointer(c_AttribPosition, 3, GL_FLOAT, GL_FALSE, sizeof(DebugVertex),
                          reinterpret_cast<const void*>(offsetof(DebugVertex, position)));
    glEnableVertexAttribArray(c_AttribColor);
    glVertexAttribPointer(c_AttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(DebugVertex),
                          reinterpret_cast<const void*>(offsetof(DebugVertex, color)));
    glDisableVertexAttribArray(1);
    for (auto [vertices, mode] : {std::pair{triangles, GL_TRIANGLES}, std::pair{lines, GL_LINES}}) {
      if (vertices.empty()) continue;
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size_bytes()), vertices.data(), GL_STREAM_DRAW);
      glDrawArrays(static_cast<GLenum>(mode), 0, static_cast<GLsizei>(vertices.size()));
    }
    glDepthMask(GL_TRUE);
  }

  void DrawUi(const UiDrawList& list) override {
    FlushSky();
    if (list.commands.empty() || list.vertices.empty()) return;
    glViewport(0, 0, m_width, m_height);
    m_frameProgram = nullptr;
    ++m_uiSerial;
    int current = -1;
    // Switches program only when the kind of command changes; each is brought up to date the
    // first time this pass uses it.
    auto use = [&](int mode) -> GlProgram& {
      GlProgram& p = m_ui[mode];
      // A program that does not link draws nothing (program 0), as it did once it was logged.
      if (!p.linkTried) {
        Fixed(p, glsl::c_UiVertex, glsl::c_UiFragment, "UI", "#define UI_MODE " + std::to_string(mode) + "\n");
      }
      if (current != mode) {
        glUseProgram(p.program);
        current = mode;
      }
      if (p.stamp != m_uiSerial) {
        p.stamp = m_uiSerial;
        if (p.screenSize >= 0) glUniform2f(p.screenSize, static_cast<float>(m_width), static_cast<float>(m_height));
        if (p.offset >= 0) glUniform2f(p.offset, 0.0f, 0.0f);
      }
      return p;
    };
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glBindVertexArray(m_streamVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_streamVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(UiVertex)),
                 list.vertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_streamEbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices.size() * sizeof(std::uint32_t)),
                 list.indices.data(), GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<const void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<const void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex),
                          reinterpret_cast<const void*>(offsetof(UiVertex, color)));
    glActiveTexture(GL_TEXTURE0);
    for (const UiDrawCommand& command : list.commands) {
      if (command.indexCount == 0 || command.firstIndex + command.indexCount > list.indices.size()) continue;
      if (command.clipped) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(static_cast<GLint>(command.clip.x), static_cast<GLint>(command.clip.y),
                  std::max(0, static_cast<GLint>(command.clip.width + 0.5f)),
                  std::max(0, static_cast<GLint>(command.clip.height + 0.5f)));
      } else {
        glDisable(GL_SCISSOR_TEST);
      }
      // A plain rectangle reads no texture (the white one it stood for changes nothing).
      if (command.texture || command.mode == UiDrawMode::SdfText) BindTexture(command.texture ? *command.texture : *m_white);
      const void* first =
          reinterpret_cast<const void*>(static_cast<std::uintptr_t>(command.firstIndex) * sizeof(std::uint32_t));
      const auto count = static_cast<GLsizei>(command.indexCount);
      if (command.mode == UiDrawMode::SdfText) {
        const float spread = std::max(0.5f, command.sdfSpread), softness = std::max(0.0f, command.sdfSoftness);
        const float outline = std::clamp(command.outlineWidth, 0.0f, command.sdfSpread);
        if (command.shadowColor.a > 0) {
          GlProgram& shadow = use(c_UiTextShadow);
          glUniform1f(shadow.spread, spread);
          glUniform1f(shadow.softness, softness);
          glUniform1f(shadow.outlineWidth, outline);
          SetColor4(shadow.shadowColor, Color(command.shadowColor));
          glUniform2f(shadow.offset, command.shadowOffset.x, command.shadowOffset.y);
          glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, first);
        }
        GlProgram& text = use(c_UiText);
        glUniform1f(text.spread, spread);
        glUniform1f(text.softness, softness);
        glUniform1f(text.outlineWidth, outline);
        SetColor4(text.outlineColor, Color(command.outlineColor));
      } else {
        use(command.texture ? c_UiTextured : c_UiSolid);
      }
      glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, first);
    }
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
  }

  bool ReadPixels(int& width, int& height, std::vector<std::uint8_t>& rgba) override {
    FlushSky();
    width = m_width;
    height = m_height;
    rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return glGetError() == GL_NO_ERROR;
  }

  void Present() override {
    FlushSky();
    WaitForLastFrame();
    GlWindow::SwapBuffers();
    if (m_frameFence) m_lastFrame = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  }

  void Shutdown() override {
    if (!GlWindow::IsOpen()) return;
    WaitForLastFrame();
    // Meshes and textures may outlive the context: unlink them now, freeing their GL objects.
    for (GlMesh* mesh : std::vector<GlMesh*>(m_meshes.begin(), m_meshes.end())) mesh->link->Release();
    for (GlTexture* texture : std::vector<GlTexture*>(m_textures.begin(), m_textures.end())) texture->link->Release();
    m_white.reset();
    std::vector<GlProgram*> programs = {&m_debug, &m_sky[0], &m_sky[1]};
    for (GlProgram& p : m_ui) programs.push_back(&p);
    for (auto& [key, p] : m_meshPrograms) programs.push_back(p.get());
    for (GlProgram* p : programs) {
      if (p->program) glDeleteProgram(p->program);
      p->program = 0;
    }
    m_meshPrograms.clear();
    glDeleteVertexArrays(1, &m_emptyVao);
    glDeleteVertexArrays(1, &m_streamVao);
    glDeleteBuffers(1, &m_streamVbo);
    glDeleteBuffers(1, &m_streamEbo);
    GlWindow::Close();
  }

 private:
  // Swaps never block (offscreen, or vsync off), and llvmpipe keeps every frame it has been
  // handed until it has drawn it: without a wait the main thread runs ahead and the driver's
  // queue, and our memory, grow with the frame count. Present waits for the frame before
  // this one just before handing this one over, so at most one finished frame is queued
  // behind the one being built. Waiting at the start of the frame instead holds the same
  // memory but costs twice the time on llvmpipe: its threads rasterise the last frame while
  // we update and bin this one (bench/RESULTS.md has both).
  void WaitForLastFrame() {
    if (!m_lastFrame) return;
    constexpr GLuint64 c_SliceNs = 100'000'000;  // wake now and then, so a lost context cannot hang us
    constexpr int c_MaxSlices = 50;              // 5 s: beyond that, something is wrong; go on
    GLenum result = GL_TIMEOUT_EXPIRED;
    for (int i = 0; i < c_MaxSlices && result == GL_TIMEOUT_EXPIRED; ++i) {
      result = glClientWaitSync(m_lastFrame, GL_SYNC_FLUSH_COMMANDS_BIT, c_SliceNs);
    }
    if (result == GL_TIMEOUT_EXPIRED || result == GL_WAIT_FAILED) {
      if (!m_fenceWarned) Log::Warning("The GPU did not finish a frame within 5 s; not waiting on it further");
      m_fenceWarned = true;
    }
    glDeleteSync(m_lastFrame);
    m_lastFrame = nullptr;
  }

  // Stored in the mesh's GpuLink as its release function. It frees the GL objects and the GlMesh
  // that Upload allocated with new, so no pointer to it may be used afterwards.
  static void ReleaseMesh(void* data) {
    auto* mesh = static_cast<GlMesh*>(data);
    glDeleteVertexArrays(1, &mesh->vao);
    glDeleteBuffers(1, &mesh->vbo);
    glDeleteBuffers(1, &mesh->ebo);
    mesh->owner->m_meshes.erase(mesh);
    delete mesh;
  }

  static void ReleaseTexture(void* data) {
    auto* texture = static_cast<GlTexture*>(data);
    glDeleteTextures(1, &texture->name);
    texture->owner->m_textures.erase(texture);
    delete texture;
  }

  GlMesh* Upload(const Mesh& mesh) {
    GpuLink& link = mesh.Gpu();
    auto* gpu = static_cast<GlMesh*>(link.data);
    if (gpu && link.uploadedVersion == mesh.Version()) return gpu;
    // Its arrays went after an earlier upload, and that copy is gone (the context was remade).
    if (!mesh.HasCpuCopy()) return nullptr;
    if (!gpu) {
      gpu = new GlMesh;
      gpu->owner = this;
      gpu->link = &link;
      glGenVertexArrays(1, &gpu->vao);
      glGenBuffers(1, &gpu->vbo);
      glGenBuffers(1, &gpu->ebo);
      link.data = gpu;
      link.release = &GlRenderBackend::ReleaseMesh;
      m_meshes.insert(gpu);
    }
    link.uploadedVersion = mesh.Version();

    const std::size_t n = mesh.Vertices().size();
    struct Stream {
      GLuint attribute;
      GLint components;
      GLenum type;
      GLboolean normalised;
      const void* data;
      std::size_t bytes;
    };
    const Stream streams[] = {
        {c_AttribPosition, 3, GL_FLOAT, GL_FALSE, mesh.Vertices().data(), n * sizeof(Vector3)},
        {c_AttribNormal, 3, GL_FLOAT, GL_FALSE, mesh.Normals().data(), mesh.Normals().size() * sizeof(Vector3)},
        {c_AttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, mesh.Colors32().data(), mesh.Colors32().size() * sizeof(Color32)},
        {c_AttribUv0, 2, GL_FLOAT, GL_FALSE, mesh.Uv0().data(), mesh.Uv0().size() * sizeof(Vector2)},
        {c_AttribUv2, 3, GL_FLOAT, GL_FALSE, mesh.Uv2().data(), mesh.Uv2().size() * sizeof(Vector3)},
    };
    std::size_t total = 0;
    for (const Stream& s : streams) total += s.bytes;
    const GLenum usage = mesh.IsDynamic() ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    glBindVertexArray(gpu->vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu->vbo);
    if (static_cast<GLsizeiptr>(total) > gpu->vboBytes || mesh.IsDynamic()) {
      // Grow (or, for streaming meshes, orphan the old storage so the GPU need not wait).
      gpu->vboBytes = std::max(gpu->vboBytes, static_cast<GLsizeiptr>(total));
      glBufferData(GL_ARRAY_BUFFER, gpu->vboBytes, nullptr, usage);
    }
    std::size_t offset = 0;
    for (const Stream& s : streams) {
      if (s.bytes == 0) {
        glDisableVertexAttribArray(s.attribute);
        continue;
      }
      glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(s.bytes), s.data);
      glEnableVertexAttribArray(s.attribute);
      glVertexAttribPointer(s.attribute, s.components, s.type, s.normalised, 0,
                            reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offset)));
      offset += s.bytes;
    }
    const std::size_t indexTotal = mesh.IndexCount();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu->ebo);
    const auto indexBytes = static_cast<GLsizeiptr>(indexTotal * sizeof(std::uint32_t));
    if (indexBytes > gpu->eboBytes || mesh.IsDynamic()) {
      gpu->eboBytes = std::max(gpu->eboBytes, indexBytes);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, gpu->eboBytes, nullptr, usage);
    }
    gpu->subMeshOffsets.resize(static_cast<std::size_t>(mesh.SubMeshCount()));
    std::size_t first = 0;
    for (int sub = 0; sub < mesh.SubMeshCount(); ++sub) {
      const auto& indices = mesh.Triangles(sub);
      gpu->subMeshOffsets[static_cast<std::size_t>(sub)] = static_cast<std::uint32_t>(first);
      if (!indices.empty()) {
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLintptr>(first * sizeof(std::uint32_t)),
                        static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data());
      }
      first += indices.size();
    }
    // Render items hold meshes as const, but every mesh is made mutable (it is filled after
    // it is made); one that asked to lose its CPU copy does so here, with the GPU copy current.
    const_cast<Mesh&>(mesh).UploadedToGpu();
    return gpu;
  }

  // Binds the texture to the active unit, uploading it first if it changed.
  void BindTexture(const Texture& texture) {
    GpuLink& link = texture.Gpu();
    auto* gpu = static_cast<GlTexture*>(link.data);
    const int limit = texture.HasMipmaps() ? QualitySettings::MasterTextureLimit() : 0;
    // The version and the limit it was uploaded at, in one number.
    const std::uint64_t wanted = texture.Version() * 4 + static_cast<std::uint64_t>(limit);
    if (!gpu) {
      gpu = new GlTexture;
      gpu->owner = this;
      gpu->link = &link;
      glGenTextures(1, &gpu->name);
      link.data = gpu;
      link.release = &GlRenderBackend::ReleaseTexture;
      m_textures.insert(gpu);
    }
    glBindTexture(GL_TEXTURE_2D, gpu->name);
    const bool single = texture.Format() == TextureFormat::R8;
    std::vector<Texture::Region>& regions = texture.PendingRegions();
    if (link.uploadedVersion == wanted) {
      if (regions.empty()) return;
      // Blocks written since the upload (glyphs): only they go, unless the GPU copy is a
      // reduced one, which only a whole new upload can patch.
      if (limit == 0) {
        UploadRegions(regions, single ? GL_RED : GL_RGBA);
        regions.clear();
        if (texture.HasMipmaps()) glGenerateMipmap(GL_TEXTURE_2D);
        return;
      }
    }
    // The whole picture: from the CPU copy, or from the texture's source when that was freed.
    // Without either the GPU keeps what it has (still a picture, at the old limit).
    if (!texture.EnsureCpuCopy()) {
      link.uploadedVersion = wanted;
      regions.clear();
      return;
    }
    link.uploadedVersion = wanted;
    const int channels = Texture::BytesPerPixel(texture.Format());
    int width = texture.Width(), height = texture.Height();
    const std::uint8_t* pixels = texture.RawData().data();
    if (limit > 0) {
      m_scratch = texture.RawData();
      Downsample(m_scratch, width, height, channels, limit);
      pixels = m_scratch.data();
    }
    // Other code sharing the context (the debug overlay) may have changed how rows are read.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, single ? GL_R8 : GL_RGBA8, width, height, 0, single ? GL_RED : GL_RGBA,
                 GL_UNSIGNED_BYTE, pixels);
    // One-channel textures read as grey, opaque.
    const GLint grey[4] = {GL_RED, GL_RED, GL_RED, GL_ONE};
    const GLint colour[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, single ? grey : colour);
    const bool mips = texture.HasMipmaps();
    if (mips) glGenerateMipmap(GL_TEXTURE_2D);
    GLint minFilter = GL_LINEAR, magFilter = GL_LINEAR;
    switch (texture.GetFilterMode()) {
      case FilterMode::Point:
        minFilter = mips ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST;
        magFilter = GL_NEAREST;
        break;
      case FilterMode::Bilinear:
        minFilter = mips ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR;
        break;
      case FilterMode::Trilinear:
        minFilter = mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR;
        break;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
    const GLint wrap = texture.GetWrapMode() == TextureWrapMode::Clamp    ? GL_CLAMP_TO_EDGE
                       : texture.GetWrapMode() == TextureWrapMode::Mirror ? GL_MIRRORED_REPEAT
                                                                          : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // The reduced copy is the scratch buffer's; the full one may go now (if it has a source).
    if (limit > 0) std::vector<std::uint8_t>().swap(m_scratch);
    texture.UploadedToGpu();
  }

  // Into the bound texture, which has the size of its owner (no reduction).
  static void UploadRegions(const std::vector<Texture::Region>& regions, GLenum format) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    for (const Texture::Region& region : regions) {
      glTexSubImage2D(GL_TEXTURE_2D, 0, region.x, region.y, region.width, region.height, format, GL_UNSIGNED_BYTE,
                      region.pixels.data());
    }
  }

  // Makes the program current and gives it the frame's and the view's values once per view.
  void UseProgram(GlProgram& program, const ShaderInfo& shader) {
    if (m_frameProgram != &program) {
      glUseProgram(program.program);
      m_frameProgram = &program;
      m_lastMaterial = nullptr;
    }
    if (program.stamp != m_viewSerial) {
      program.stamp = m_viewSerial;
      SetMatrix(program.viewProjection, m_view.viewProjection);
      SetVec3(program.cameraPosition, m_view.position);
      if (program.time >= 0) glUniform1f(program.time, m_env.time);
      SetVec3(program.lightDirection, m_env.lightDirection);
      SetColor3(program.lightColor, m_env.hasLight ? m_env.lightColor : Color::Black());
      SetColor3(program.ambientSky, m_env.ambientSky);
      SetColor3(program.ambientEquator, m_env.ambientEquator);
      SetColor3(program.ambientGround, m_env.ambientGround);
      if (program.fogParams >= 0) {
        glUniform4f(program.fogParams, m_env.fogStart, m_env.fogEnd, m_env.fogDensity, m_env.fogEased ? 1.0f : 0.0f);
      }
      program.fogColorState = -1;
    }
    // Additive shaders fade to black, not to the fog (whether there is fog is in the variant).
    const int fogColor = shader.blend == ShaderBlend::Additive ? 1 : 0;
    if (program.fogColorState != fogColor) {
      program.fogColorState = fogColor;
      SetColor3(program.fogColor, fogColor == 1 ? Color::Black() : m_env.fogColor);
    }
  }

  std::uint32_t MeshVariant(const ShaderInfo& shader, const Material& material) const {
    static const int mainTex = Shader::PropertyToID("_MainTex");
    static const int terrainBands = Shader::PropertyToID("_TerrainBands");
    static const int flatShading = Shader::PropertyToID("_FlatShading");
    static const int glossiness = Shader::PropertyToID("_Glossiness");
    std::uint32_t key = 0;
    if (material.ResolveTexture(mainTex)) key |= c_VariantTexture;
    if (m_env.fog && shader.fog) key |= static_cast<std::uint32_t>(1 + std::clamp(m_env.fogMode, 0, 2)) << c_VariantFogShift;
    if (shader.program == ShaderProgram::Unlit) return key;
    key |= c_VariantLit;
    auto value = [&material](int id) {
      Vector4 v;
      return material.ResolveValue(id, v) ? v.x : 0.0f;
    };
    if (value(terrainBands) > 0.5f) key |= c_VariantTerrain;
    if (value(flatShading) > 0.5f) key |= c_VariantFlat;
    if (value(glossiness) > 0.0f) key |= c_VariantGlossy;
    return key;
  }

  // A fixed program, linked the first time it is asked for; null if it does not link.
  GlProgram* Fixed(GlProgram& slot, const char* vertex, const char* fragment, const char* what,
                   const std::string& defines) {
    if (!slot.linkTried) {
      slot.linkTried = true;
      Link(slot, vertex, fragment, what, defines);
      m_frameProgram = nullptr;  // linking makes the new program current
    }
    return slot.program ? &slot : nullptr;
  }

  // The program for a variant, linked the first time it is asked for; null if it does not link.
  GlProgram* MeshProgram(std::uint32_t key) {
    auto [it, made] = m_meshPrograms.try_emplace(key);
    if (made) {
      auto program = std::make_unique<GlProgram>();
      const bool lit = (key & c_VariantLit) != 0;
      if (Link(*program, glsl::c_MeshVertex, lit ? glsl::c_LitFragment : glsl::c_UnlitFragment, lit ? "lit" : "unlit",
               MeshDefines(key))) {
        it->second = std::move(program);
      }
      m_frameProgram = nullptr;  // linking makes the new program current
    }
    return it->second.get();
  }

  // Sets blending, depth and culling in full for each draw and relies on nothing left over, which
  // is why the sky, debug and UI passes need not restore them.
  void ApplyState(const ShaderInfo& shader, bool mirrored) {
    switch (shader.blend) {
      case ShaderBlend::Opaque:
        glDisable(GL_BLEND);
        break;
      case ShaderBlend::Alpha:
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
      case ShaderBlend::Additive:
        glEnable(GL_BLEND);
        // Adds colour scaled by source alpha and leaves the alpha in the frame as it was.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        break;
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(shader.zWrite ? GL_TRUE : GL_FALSE);
    if (shader.cullBack) {
      glEnable(GL_CULL_FACE);
      glCullFace(GL_BACK);
      // Our front faces wind clockwise on screen; a mirroring matrix turns them round.
      glFrontFace(mirrored ? GL_CCW : GL_CW);
    } else {
      glDisable(GL_CULL_FACE);
    }
  }

  void ApplyMaterial(GlProgram& program, const Material& material) {
    // Consecutive draws with one material skip all of the work below. This holds only while
    // nothing else changes the texture units, so code that does must clear m_lastMaterial or
    // m_frameProgram.
    if (m_lastMaterial == &material && m_lastMaterialProgram == &program) return;
    m_lastMaterial = &material;
    m_lastMaterialProgram = &program;
    for (const GlProgram::MaterialUniform& u : program.materialUniforms) {
      if (u.textureUnit >= 0) {
        // The unit is selected before BindTexture, which binds, and if needed uploads, on
        // whichever unit is active.
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(u.textureUnit));
        const Texture* texture = material.ResolveTexture(u.propertyId);
        BindTexture(texture ? *texture : *m_white);
        continue;
      }
      Vector4 v;
      // A property the material cannot resolve is sent as a default Vector4. Skipping it would
      // leave the previous material's value in the program.
      if (!material.ResolveValue(u.propertyId, v)) v = Vector4();
      switch (u.type) {
        case GL_FLOAT:
          glUniform1f(u.location, v.x);
          break;
        case GL_FLOAT_VEC2:
          glUniform2f(u.location, v.x, v.y);
          break;
        case GL_FLOAT_VEC3:
          glUniform3f(u.location, v.x, v.y, v.z);
          break;
        case GL_FLOAT_VEC4:
          glUniform4f(u.location, v.x, v.y, v.z, v.w);
          break;
        default:
          break;
      }
    }
    // DrawUi and other code expect unit 0 to be the active one.
    glActiveTexture(GL_TEXTURE0);
  }

  void FlushSky() {
    const Material* sky = m_pendingSky;
    m_pendingSky = nullptr;
    if (sky) DrawSky(*sky);
  }

  void DrawSky(const Material& sky) {
    static const int sunSize = Shader::PropertyToID("_SunSize");
    Vector4 size;
    const bool sun = m_env.hasLight && sky.ResolveValue(sunSize, size) && size.x > 0.0f;
    GlProgram* linked =
        Fixed(m_sky[sun ? 1 : 0], glsl::c_SkyVertex, glsl::c_SkyFragment, "sky", sun ? "#define SUN 1\n" : "#define SUN 0\n");
    if (!linked) return;
    GlProgram& program = *linked;
    glUseProgram(program.program);
    m_frameProgram = nullptr;
    SetMatrix(program.inverseViewProjection, m_view.viewProjection.Inverse());
    SetVec3(program.cameraPosition, m_view.position);
    SetVec3(program.lightDirection, m_env.lightDirection);
    if (program.fogColor >= 0) {
      glUniform4f(program.fogColor, m_env.fogColor.r, m_env.fogColor.g, m_env.fogColor.b, m_env.fog ? 1.0f : 0.0f);
    }
    m_lastMaterial = nullptr;
    ApplyMaterial(program, sky);
    m_lastMaterial = nullptr;
    glDisable(GL_BLEND);
    // At the far plane: it passes only where the depth is still the cleared one.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glBindVertexArray(m_emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
  }

  std::unordered_map<std::uint32_t, std::unique_ptr<GlProgram>> m_meshPrograms;  // by variant key
  GlProgram m_sky[2];  // without and with the sun
  GlProgram m_ui[c_UiModes];
  GlProgram m_debug;
  GLuint m_emptyVao = 0, m_streamVao = 0, m_streamVbo = 0, m_streamEbo = 0;
  std::unique_ptr<Texture> m_white;
  std::unordered_set<GlMesh*> m_meshes;
  std::unordered_set<GlTexture*> m_textures;
  std::vector<std::uint8_t> m_scratch;
  FrameEnvironment m_env;
  RenderView m_view;
  int m_width = 1, m_height = 1;
  std::uint64_t m_frameSerial = 0, m_viewSerial = 0, m_uiSerial = 0;
  GlProgram* m_frameProgram = nullptr;
  const Material* m_pendingSky = nullptr;  // this view's sky, waiting for its opaque geometry
  const Material* m_lastMaterial = nullptr;
  GlProgram* m_lastMaterialProgram = nullptr;
  bool m_frameFence = true;
  GLsync m_lastFrame = nullptr;  // fenced after the last swap; waited on before the next one
  bool m_fenceWarned = false;
};

}  // namespace

std::unique_ptr<RenderBackend> CreateGlRenderBackend(const RenderOptions& options) {
  GlWindowOptions window;
  window.title = options.title;
  window.width = options.width;
  window.height = options.height;
  window.fullscreen = options.fullscreen;
  window.vsync = options.vsync;
  window.hidden = options.hiddenWindow;
  if (!GlWindow::Open(window)) return nullptr;
  auto backend = std::make_unique<GlRenderBackend>();
  backend->SetFrameFence(options.frameFence);
  if (!backend->Init()) {
    backend->Shutdown();
    return nullptr;
  }
  return backend;
}

}  // namespace engine
