// The overlay on a real GL framebuffer: what a button looks like, read back from the pixels.
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/debug/DebugOverlay.h"
#include "engine/debug/Gui.h"
#include "support/HeadlessEngine.h"

using namespace engine;

namespace {

constexpr int c_Width = 320;
constexpr int c_Height = 200;

// The few GL entry points the test needs, looked up through SDL (no GL loader to link).
struct Gl {
  void (*clearColor)(float, float, float, float);
  void (*clear)(unsigned);
  void (*viewport)(int, int, int, int);
  void (*readPixels)(int, int, int, int, unsigned, unsigned, void*);
  void (*finish)();
};
constexpr unsigned c_ColorBufferBit = 0x4000, c_Rgba = 0x1908, c_UnsignedByte = 0x1401;

class Buttons : public Component {
 public:
  void OnGUI() override {
    GuiStyle red = GuiStyle::Button();
    red.normal = red.hover = red.active = Color(1, 0, 0, 1);
    Gui::Button(Rect(20, 30, 100, 40), "", red);  // top-left origin: 30 px below the top
    Gui::SetBackgroundColor(Color(0, 1, 1, 1));   // tints the next face: red × cyan is black
    Gui::Box(Rect(200, 120, 60, 40), "", red);
  }
};

class DebugOverlayGlTest : public test::HeadlessEngineTest {
 protected:
  void SetUp() override {
    // Real GL through EGL and Mesa, with no display needed.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no SDL video: " << SDL_GetError();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    m_window = SDL_CreateWindow("overlay", 0, 0, c_Width, c_Height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!m_window) GTEST_SKIP() << "no window: " << SDL_GetError();
    m_context = SDL_GL_CreateContext(m_window);
    if (!m_context) GTEST_SKIP() << "no GL 3.3 context: " << SDL_GetError();
    SDL_GL_MakeCurrent(m_window, m_context);
    m_gl.clearColor = reinterpret_cast<decltype(m_gl.clearColor)>(SDL_GL_GetProcAddress("glClearColor"));
    m_gl.clear = reinterpret_cast<decltype(m_gl.clear)>(SDL_GL_GetProcAddress("glClear"));
    m_gl.viewport = reinterpret_cast<decltype(m_gl.viewport)>(SDL_GL_GetProcAddress("glViewport"));
    m_gl.readPixels = reinterpret_cast<decltype(m_gl.readPixels)>(SDL_GL_GetProcAddress("glReadPixels"));
    m_gl.finish = reinterpret_cast<decltype(m_gl.finish)>(SDL_GL_GetProcAddress("glFinish"));
    m_width = Screen::Width();
    m_height = Screen::Height();
    Screen::SetSize(c_Width, c_Height);
  }

  void TearDown() override {
    ShutDown();  // the overlay lets go of its GL objects while the context is still there
    if (m_context) SDL_GL_DeleteContext(m_context);
    if (m_window) SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    Screen::SetSize(m_width, m_height);
  }

  // RGBA at a pixel counted from the top-left, as the overlay lays out.
  std::array<unsigned char, 4> PixelFromTop(int x, int y) {
    std::array<unsigned char, 4> rgba{};
    m_gl.readPixels(x, c_Height - 1 - y, 1, 1, c_Rgba, c_UnsignedByte, rgba.data());
    return rgba;
  }

  SDL_Window* m_window = nullptr;
  SDL_GLContext m_context = nullptr;
  Gl m_gl{};
  int m_width = 0, m_height = 0;
};

TEST_F(DebugOverlayGlTest, ControlsAreDrawnWhereTheirRectanglesSay) {
  DebugOverlayOptions options;
  options.enabled = true;
  options.draw = true;
  auto overlay = std::make_unique<DebugOverlay>(options);
  ASSERT_TRUE(overlay->Draws());
  GetEngine().AddSystem(std::move(overlay));
  GameObject::Create("Tools")->AddComponent<Buttons>();

  for (int frame = 0; frame < 2; ++frame) {
    m_gl.viewport(0, 0, c_Width, c_Height);
    m_gl.clearColor(0.0f, 0.0f, 1.0f, 1.0f);
    m_gl.clear(c_ColorBufferBit);
    Step();
  }
  m_gl.finish();
  using Rgba = std::array<unsigned char, 4>;
  EXPECT_EQ(PixelFromTop(70, 50), (Rgba{255, 0, 0, 255}));   // inside the button
  EXPECT_EQ(PixelFromTop(70, 100), (Rgba{0, 0, 255, 255}));  // below it: the game shows through
  EXPECT_EQ(PixelFromTop(230, 140), (Rgba{0, 0, 0, 255}));   // the tinted box
  EXPECT_EQ(PixelFromTop(300, 10), (Rgba{0, 0, 255, 255}));
}

}  // namespace
