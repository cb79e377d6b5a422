// RenderBackend: what the render system asks of a graphics API each frame — clear and set up a
// camera's view, draw meshes with materials, debug lines, UI lists, read the picture back and
// present it. The GL backend (gl/) does it with OpenGL 3.3; the null backend (null/) counts.
// Engine-internal: game code talks to cameras, renderers and materials.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"

namespace engine {

class Material;
class Mesh;
struct Bounds;
struct UiDrawList;

// Everything about the scene's light and air that every draw of the frame shares.
struct FrameEnvironment {
  bool hasLight = false;
  Vector3 lightDirection = Vector3::Forward();      // the way the light travels (world)
  Color lightColor = Color::Black();                // colour × intensity
  Color ambientSky, ambientEquator, ambientGround;  // × ambient intensity
  bool fog = false;
  int fogMode = 0;  // RenderSettings::e_FogMode
  Color fogColor;
  float fogStart = 0.0f, fogEnd = 1.0f, fogDensity = 0.0f;
  bool fogEased = false;  // linear fog eased in and out (RenderSettings::FogEased)
  float time = 0.0f;      // seconds of game time (scrolling textures)
  const Material* skybox = nullptr;
};

// One camera's pass.
struct RenderView {
  Matrix4x4 view;        // world → GL eye space
  Matrix4x4 projection;  // GL clip space
  Matrix4x4 viewProjection;
  Vector3 position;
  Vector3 forward;
  int viewportX = 0, viewportY = 0, viewportWidth = 1, viewportHeight = 1;  // pixels
  Camera::e_ClearFlags clearFlags = Camera::e_ClearFlags::SolidColor;
  Color background;
};

struct DrawItem {
  const Mesh* mesh = nullptr;
  int subMesh = 0;
  const Material* material = nullptr;
  Matrix4x4 model;
  int queue = 2000;
  int sortingOrder = 0;
  float distance = 0.0f;  // from the camera to the renderer's bounds centre (transparent sort)
  // Ties: the renderer's EnableOrder() in the high bits, the item's place among its own
  // renderer's items in the low 16: equal keys draw in the order their renderers were enabled.
  std::uint64_t order = 0;
};

struct DebugVertex {
  Vector3 position;
  Color32 color;
};

// The six planes of a view-projection matrix, for culling world boxes.
struct ViewFrustum {
  Vector4 planes[6];

  static ViewFrustum FromViewProjection(const Matrix4x4& viewProjection);
  // False only when the box lies wholly outside one plane.
  bool Intersects(const Bounds& box) const;
};

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual const char* Name() const = 0;
  virtual bool IsNull() const { return false; }
  // Once a frame before anything else: a window backend passes its drawable size to Screen.
  virtual void RefreshSize() {}
  // Drawable size in pixels.
  virtual void BeginFrame(int width, int height, const FrameEnvironment& environment) = 0;
  // Viewport, clearing and the sky.
  virtual void BeginView(const RenderView& view) = 0;
  virtual void Draw(const DrawItem& item) = 0;
  virtual void DrawDebug(std::span<const DebugVertex> lines, std::span<const DebugVertex> triangles,
                         bool depthTest) = 0;
  // In screen pixels over the whole drawable.
  virtual void DrawUi(const UiDrawList& list) = 0;
  // The picture drawn so far this frame, RGBA, bottom row first; false when there is none.
  virtual bool ReadPixels(int& width, int& height, std::vector<std::uint8_t>& rgba) = 0;
  virtual void Present() = 0;
  virtual void Shutdown() = 0;
};

std::unique_ptr<RenderBackend> CreateNullRenderBackend();

}  // namespace engine
