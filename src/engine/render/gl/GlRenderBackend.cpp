#include "engine/render/gl/GlRenderBackend.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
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

constexpr GLuint c_AttribPosition = 0;
constexpr GLuint c_AttribNormal = 1;
constexpr GLuint c_AttribColor = 2;
constexpr GLuint c_AttribUv0 = 3;
constexpr GLuint c_AttribUv2 = 4;

class GlRenderBackend;

// The GPU copy of a mesh: one vertex buffer holding each attribute as its own block, and the
// indices of every sub-mesh one after the other.
struct GlMesh {
  GlRenderBackend* owner = nullptr;
  GpuLink* link = nullptr;
  GLuint vao = 0, vbo = 0, ebo = 0;
  GLsizeiptr vboBytes = 0, eboBytes = 0;
  std::vector<std::uint32_t> subMeshOffsets;  // first index of each sub-mesh
};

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
  GLint cameraPosition = -1, lightDirection = -1, lightColor = -1, hasLight = -1;
  GLint ambientSky = -1, ambientEquator = -1, ambientGround = -1;
  GLint fogMode = -1, fogColor = -1, fogParams = -1;
  // UI only.
  GLint screenSize = -1, offset = -1, mode = -1, spread = -1, softness = -1, outlineWidth = -1, outlineColor = -1,
        shadowColor = -1, texture = -1;
};

GLuint Compile(GLenum stage, const char* source, const char* what) {
  GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &source, nullptr);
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

bool Link(GlProgram& out, const char* vertex, const char* fragment, const char* what) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, what);
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, what);
  if (!vs || !fs) return false;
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
  out.hasLight = at("u_HasLight");
  out.ambientSky = at("u_AmbientSky");
  out.ambientEquator = at("u_AmbientEquator");
  out.ambientGround = at("u_AmbientGround");
  out.fogMode = at("u_FogMode");
  out.fogColor = at("u_FogColor");
  out.fogParams = at("u_FogParams");
  out.screenSize = at("u_ScreenSize");
  out.offset = at("u_Offset");
  out.mode = at("u_Mode");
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

void SetVec3(GLint location, const Vector3& v) {
  if (location >= 0) glUniform3f(location, v.x, v.y, v.z);
}
void SetColor3(GLint location, const Color& c) {
  if (location >= 0) glUniform3f(location, c.r, c.g, c.b);
}
void SetColor4(GLint location, const Color& c) {
  if (location >= 0) glUniform4f(location, c.r, c.g, c.b, c.a);
}
void SetMatrix(GLint location, const Matrix4x4& m) {
  if (location >= 0) glUniformMatrix4fv(location, 1, GL_FALSE, m.m);
}

// Halves an image (box filter) `times` times; odd sizes round down, never below 1.
void Downsample(std::vector<std::uint8_t>& pixels, int& width, int& height, int channels, int times) {
  for (int t = 0; t < times && (width > 1 || height > 1); ++t) {
    const int w = std::max(1, width / 2), h = std::max(1, height / 2);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w * h * channels));
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        for (int c = 0; c < channels; ++c) {
          int sum = 0;
          for (int dy = 0; dy < 2; ++dy) {
            for (int dx = 0; dx < 2; ++dx) {
              const int sx = std::min(width - 1, x * 2 + dx), sy = std::min(height - 1, y * 2 + dy);
              sum += pixels[static_cast<std::size_t>((sy * width + sx) * channels + c)];
            }
          }
          out[static_cast<std::size_t>((y * w + x) * channels + c)] = static_cast<std::uint8_t>((sum + 2) / 4);
        }
      }
    }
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
    const bool ok = Link(m_lit, glsl::c_MeshVertex, glsl::c_LitFragment, "lit") &&
                    Link(m_unlit, glsl::c_MeshVertex, glsl::c_UnlitFragment, "unlit") &&
                    Link(m_sky, glsl::c_SkyVertex, glsl::c_SkyFragment, "sky") &&
                    Link(m_ui, glsl::c_UiVertex, glsl::c_UiFragment, "UI") &&
                    Link(m_debug, glsl::c_DebugVertex, glsl::c_DebugFragment, "debug");
    if (!ok) return false;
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
    if (drawSky) DrawSky(*sky);
  }

  void Draw(const DrawItem& item) override {
    const Mesh& mesh = *item.mesh;
    const Material& material = *item.material;
    const ShaderInfo& shader = material.GetShader();
    GlMesh* gpu = Upload(mesh);
    if (!gpu || item.subMesh >= static_cast<int>(gpu->subMeshOffsets.size())) return;
    const auto count = static_cast<GLsizei>(mesh.IndexCount(item.subMesh));
    if (count == 0) return;
    GlProgram& program = shader.program == ShaderProgram::Unlit ? m_unlit : m_lit;
    if (shader.program == ShaderProgram::Sky) return;  // a sky material on a mesh draws nothing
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
    glUseProgram(m_debug.program);
    m_frameProgram = nullptr;
    SetMatrix(m_debug.viewProjection, m_view.viewProjection);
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
    if (list.commands.empty() || list.vertices.empty()) return;
    glViewport(0, 0, m_width, m_height);
    glUseProgram(m_ui.program);
    m_frameProgram = nullptr;
    if (m_ui.screenSize >= 0) glUniform2f(m_ui.screenSize, static_cast<float>(m_width), static_cast<float>(m_height));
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
      BindTexture(command.texture ? *command.texture : *m_white);
      const void* first =
          reinterpret_cast<const void*>(static_cast<std::uintptr_t>(command.firstIndex) * sizeof(std::uint32_t));
      const auto count = static_cast<GLsizei>(command.indexCount);
      if (command.mode == UiDrawMode::SdfText) {
        glUniform1f(m_ui.spread, std::max(0.5f, command.sdfSpread));
        glUniform1f(m_ui.softness, std::max(0.0f, command.sdfSoftness));
        glUniform1f(m_ui.outlineWidth, std::clamp(command.outlineWidth, 0.0f, command.sdfSpread));
        SetColor4(m_ui.outlineColor, Color(command.outlineColor));
        if (command.shadowColor.a > 0) {
          SetColor4(m_ui.shadowColor, Color(command.shadowColor));
          glUniform1i(m_ui.mode, 2);
          glUniform2f(m_ui.offset, command.shadowOffset.x, command.shadowOffset.y);
          glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, first);
        }
        glUniform1i(m_ui.mode, 1);
      } else {
        glUniform1i(m_ui.mode, 0);
      }
      glUniform2f(m_ui.offset, 0.0f, 0.0f);
      glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, first);
    }
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
  }

  bool ReadPixels(int& width, int& height, std::vector<std::uint8_t>& rgba) override {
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
    for (GlProgram* p : {&m_lit, &m_unlit, &m_sky, &m_ui, &m_debug}) {
      if (p->program) glDeleteProgram(p->program);
      p->program = 0;
    }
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
    if (link.uploadedVersion == wanted) return;
    link.uploadedVersion = wanted;
    const bool single = texture.Format() == TextureFormat::R8;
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
  }

  // Makes the program current and gives it the frame's and the view's values once per view.
  void UseProgram(GlProgram& program, const ShaderInfo& shader) {
    if (m_frameProgram != &program) {
      glUseProgram(program.program);
      m_frameProgram = &program;
      m_lastMaterial = nullptr;
    }
    std::uint64_t& stamp = program.program == m_lit.program ? m_litStamp : m_unlitStamp;
    const std::uint64_t now = m_viewSerial;
    if (stamp != now) {
      stamp = now;
      SetMatrix(program.viewProjection, m_view.viewProjection);
      SetVec3(program.cameraPosition, m_view.position);
      if (program.time >= 0) glUniform1f(program.time, m_env.time);
      SetVec3(program.lightDirection, m_env.lightDirection);
      SetColor3(program.lightColor, m_env.hasLight ? m_env.lightColor : Color::Black());
      SetColor3(program.ambientSky, m_env.ambientSky);
      SetColor3(program.ambientEquator, m_env.ambientEquator);
      SetColor3(program.ambientGround, m_env.ambientGround);
      if (program.fogParams >= 0) glUniform3f(program.fogParams, m_env.fogStart, m_env.fogEnd, m_env.fogDensity);
      m_fogShaderState = -2;  // forces the per-shader fog values below
    }
    // Fog differs by shader: some take none, and additive shaders fade to black, not to the fog.
    const int fogState = (!m_env.fog || !shader.fog) ? -1 : (shader.blend == ShaderBlend::Additive ? 1 : 0);
    if (fogState != m_fogShaderState || m_fogProgram != &program) {
      m_fogShaderState = fogState;
      m_fogProgram = &program;
      if (program.fogMode >= 0) glUniform1i(program.fogMode, fogState < 0 ? -1 : m_env.fogMode);
      SetColor3(program.fogColor, fogState == 1 ? Color::Black() : m_env.fogColor);
    }
  }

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
    if (m_lastMaterial == &material && m_lastMaterialProgram == &program) return;
    m_lastMaterial = &material;
    m_lastMaterialProgram = &program;
    for (const GlProgram::MaterialUniform& u : program.materialUniforms) {
      if (u.textureUnit >= 0) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(u.textureUnit));
        const Texture* texture = material.ResolveTexture(u.propertyId);
        BindTexture(texture ? *texture : *m_white);
        continue;
      }
      Vector4 v;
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
    glActiveTexture(GL_TEXTURE0);
  }

  void DrawSky(const Material& sky) {
    glUseProgram(m_sky.program);
    m_frameProgram = nullptr;
    SetMatrix(m_sky.inverseViewProjection, m_view.viewProjection.Inverse());
    SetVec3(m_sky.cameraPosition, m_view.position);
    SetVec3(m_sky.lightDirection, m_env.lightDirection);
    if (m_sky.hasLight >= 0) glUniform1f(m_sky.hasLight, m_env.hasLight ? 1.0f : 0.0f);
    m_lastMaterial = nullptr;
    ApplyMaterial(m_sky, sky);
    m_lastMaterial = nullptr;
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glBindVertexArray(m_emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
  }

  GlProgram m_lit, m_unlit, m_sky, m_ui, m_debug;
  GLuint m_emptyVao = 0, m_streamVao = 0, m_streamVbo = 0, m_streamEbo = 0;
  std::unique_ptr<Texture> m_white;
  std::unordered_set<GlMesh*> m_meshes;
  std::unordered_set<GlTexture*> m_textures;
  std::vector<std::uint8_t> m_scratch;
  FrameEnvironment m_env;
  RenderView m_view;
  int m_width = 1, m_height = 1;
  std::uint64_t m_frameSerial = 0, m_viewSerial = 0, m_litStamp = 0, m_unlitStamp = 0;
  GlProgram* m_frameProgram = nullptr;
  GlProgram* m_fogProgram = nullptr;
  int m_fogShaderState = -2;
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
