// The sample screen drawn for real: OpenGL through SDL's offscreen driver (EGL and Mesa, no X
// server). The picture is saved (its path is printed) and its pixels are checked where the
// layout put each control.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/render/ImageFile.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UiSystem.h"
#include "support/OffscreenGl.h"

namespace {

using engine::Color32;
using engine::Rect;

constexpr int c_Width = 1280;
constexpr int c_Height = 720;

// Read at screen points, which are fractional.
struct Picture : test::Picture {
  Color32 At(float x, float y) const { return test::Picture::At(static_cast<int>(x), static_cast<int>(y)); }
};

testing::AssertionResult Near(const Color32& got, const char* hex, int tolerance = 14) {
  engine::Color expected;
  engine::Color::TryParseHtmlString(hex, expected);
  const Color32 e(expected);
  auto off = [tolerance](int a, int b) { return std::abs(a - b) > tolerance; };
  if (off(got.r, e.r) || off(got.g, e.g) || off(got.b, e.b)) {
    return testing::AssertionFailure() << "got (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b)
                                       << "), expected " << hex;
  }
  return testing::AssertionSuccess();
}

class UiScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_engine = test::MakeOffscreenEngine(BRACKWING_TEST_ASSETS, ::testing::TempDir());
    engine::InstallScriptedInput(*m_engine);
    // Before rendering, so the lists built this frame are drawn this frame.
    engine::UiSystem::Install(*m_engine);
    if (!engine::RenderSystem::Install(*m_engine, test::OffscreenRenderOptions(c_Width, c_Height))) {
      m_engine.reset();
      GTEST_SKIP() << "no OpenGL 3.3 context can be made here";
    }
  }
  void TearDown() override { m_engine.reset(); }
  void Step(int frames = 1) { m_engine->StepFrames(frames, 0.02); }

  Picture Shoot(const std::string& name) {
    const std::string path = ::testing::TempDir() + "/ui-gl/" + name + ".png";
    engine::Renderer::CaptureScreenshot(path);
    Step();
    std::cout << "screenshot: " << path << "\n";
    Picture picture;
    EXPECT_TRUE(picture.Read(path)) << path;
    if (picture.rgba.empty()) picture.Blank(c_Width, c_Height);
    return picture;
  }
  Rect At(engine::GameObject& root, const char* path) {
    engine::Transform* t = root.GetTransform().Find(path);
    EXPECT_NE(t, nullptr) << path;
    return t ? t->GetGameObject().GetComponent<engine::RectTransform>()->WorldRect() : Rect();
  }

  std::unique_ptr<engine::Engine> m_engine;
};

TEST_F(UiScreenshotTest, TheSampleScreenShowsItsControlsWhereTheLayoutPutsThem) {
  auto screen = engine::Resources::Load<engine::Template>("Templates/UiTest/SampleScreen");
  ASSERT_NE(screen, nullptr);
  engine::GameObject* root = screen->Instantiate();
  ASSERT_NE(root, nullptr);
  Step(2);
  // Scroll the list part way down through its scrollbar.
  auto* bar = root->GetTransform()
                  .Find("Panel/RightColumn/Scroll View/Scrollbar")
                  ->GetGameObject()
                  .GetComponent<engine::Scrollbar>();
  ASSERT_NE(bar, nullptr);
  bar->SetValue(0.62f);
  Step(2);
  const Picture shot = Shoot("SampleScreen");
  ASSERT_EQ(shot.width, c_Width);
  ASSERT_EQ(shot.height, c_Height);

  const Rect panel = At(*root, "Panel");
  EXPECT_NEAR(panel.width, 1280.0f * 2.0f / 3.0f, 0.5f);
  // Paper between the columns, navy around the panel.
  EXPECT_TRUE(Near(shot.At(panel.center().x, panel.yMin() + 12), "#efe3c4", 20));
  EXPECT_TRUE(Near(shot.At(panel.xMin() - 30, panel.center().y), "#30435e"));

  // The banner and its stencilled title: light letters on olive.
  const Rect title = At(*root, "Panel/Banner/Title");
  auto light = [](const Color32& c) { return c.r > 220 && c.g > 210 && c.b > 180; };
  auto olive = [](const Color32& c) {
    return std::abs(c.r - 0x56) < 14 && std::abs(c.g - 0x65) < 14 && std::abs(c.b - 0x2d) < 14;
  };
  EXPECT_GT(shot.Count(title, light), 800);
  EXPECT_GT(shot.Count(title, olive), 4000);

  // Slider at 0.7: olive fill before the knob, dark track after it.
  const Rect track = At(*root, "Panel/LeftColumn/sld_Volume/Background");
  EXPECT_TRUE(Near(shot.At(track.x + track.width * 0.3f, track.center().y), "#7d9040"));
  EXPECT_TRUE(Near(shot.At(track.x + track.width * 0.92f, track.center().y), "#2c3d57"));
  const Rect knob = At(*root, "Panel/LeftColumn/sld_Volume/Handle Slide Area/Handle");
  const Rect slideArea = At(*root, "Panel/LeftColumn/sld_Volume/Handle Slide Area");
  EXPECT_NEAR(knob.center().x, slideArea.x + slideArea.width * 0.7f, 0.5f);

  // Toggle on: the pale checkmark shows in its box (at the crook of the tick).
  const Rect mark = At(*root, "Panel/LeftColumn/chk_Music/Box/Checkmark");
  EXPECT_TRUE(Near(shot.At(mark.x + mark.width * 13.0f / 32.0f, mark.y + mark.height * 10.0f / 32.0f), "#d4e09a", 30));

  // The drop-down shows "Mouse" in light letters.
  EXPECT_GT(shot.Count(At(*root, "Panel/LeftColumn/ddl_InputMode/Label"), light), 150);

  // Rich text: red and gold runs among navy letters; the Cyrillic line in navy.
  const Rect rich = At(*root, "Panel/LeftColumn/RichText");
  EXPECT_GT(shot.Count(rich, [](const Color32& c) { return c.r > 150 && c.g < 80 && c.b < 70; }), 150);
  EXPECT_GT(shot.Count(rich, [](const Color32& c) { return c.r > 150 && c.g > 110 && c.g < 160 && c.b < 60; }), 150);
  auto navy = [](const Color32& c) { return c.r < 80 && c.g < 90 && c.b < 120 && c.b > c.r; };
  EXPECT_GT(shot.Count(At(*root, "Panel/LeftColumn/Cyrillic"), navy), 400);

  // Buttons: olive Play, navy Back, each with its label.
  const Rect play = At(*root, "Panel/LeftColumn/Buttons/btn_Play");
  EXPECT_TRUE(Near(shot.At(play.x + 14, play.center().y), "#56652d"));
  EXPECT_GT(shot.Count(play, light), 300);
  EXPECT_TRUE(Near(shot.At(At(*root, "Panel/LeftColumn/Buttons/btn_Back").x + 14, play.center().y), "#2c3d57"));

  // The list is scrolled: rows pass behind the viewport's edge and are cut there.
  const Rect viewport = At(*root, "Panel/RightColumn/Scroll View/Viewport");
  const Rect first = At(*root, "Panel/RightColumn/Scroll View/Viewport/Content/Row0");
  EXPECT_GT(first.yMin(), viewport.yMax());  // scrolled out of sight above
  EXPECT_TRUE(Near(shot.At(viewport.center().x, viewport.yMax() + 3), "#dccfa9", 20));
  EXPECT_GT(shot.Count(viewport, navy), 1500);
  const Rect handle = At(*root, "Panel/RightColumn/Scroll View/Scrollbar/Sliding Area/Handle");
  EXPECT_TRUE(Near(shot.At(handle.center().x, handle.center().y), "#56652d"));
}

// A page on the GPU gets a new glyph's block by itself: what it draws must be what a whole
// upload of the page (made again from the font's glyphs) draws.
TEST_F(UiScreenshotTest, GlyphsAddedAfterTheirPageWentToTheGpuDrawAsAWholeUploadDoes) {
  auto font = engine::Resources::Load<engine::Font>("Fonts/Latin Only");
  ASSERT_NE(font, nullptr);
  // White glyph quads at their atlas size, from the pen at (x, 300).
  auto submit = [&font](std::u32string_view text) {
    engine::UiDrawList list;
    float pen = 100.0f;
    for (const char32_t c : text) {
      const engine::Font::Glyph& glyph = font->GetGlyph(c, false);
      const Rect quad(pen + glyph.plane.x, 300.0f + glyph.plane.y, glyph.plane.width, glyph.plane.height);
      pen += glyph.advance * 2.0f;
      const auto base = static_cast<std::uint32_t>(list.vertices.size());
      const Color32 white(255, 255, 255, 255);
      list.vertices.push_back({{quad.xMin(), quad.yMin()}, {glyph.uv.xMin(), glyph.uv.yMin()}, white});
      list.vertices.push_back({{quad.xMin(), quad.yMax()}, {glyph.uv.xMin(), glyph.uv.yMax()}, white});
      list.vertices.push_back({{quad.xMax(), quad.yMax()}, {glyph.uv.xMax(), glyph.uv.yMax()}, white});
      list.vertices.push_back({{quad.xMax(), quad.yMin()}, {glyph.uv.xMax(), glyph.uv.yMin()}, white});
      engine::UiDrawCommand command;
      command.firstIndex = static_cast<std::uint32_t>(list.indices.size());
      command.indexCount = 6;
      command.texture = glyph.texture;
      command.mode = engine::UiDrawMode::SdfText;
      command.sdfSpread = static_cast<float>(engine::Font::c_Spread);
      list.indices.insert(list.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
      list.commands.push_back(command);
    }
    engine::Renderer::SubmitUi(list);
  };
  auto white = [](const Color32& c) { return c.r > 200 && c.g > 200 && c.b > 200; };
  const Rect line(80, 240, 700, 140);
  submit(U"I");
  const int one = Shoot("GlyphsBefore").Count(line, white);
  EXPECT_GT(one, 100);
  const engine::Texture* page = font->Page(0);
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->HasCpuCopy());

  submit(U"IWMQ");
  const Picture patched = Shoot("GlyphsPatched");
  EXPECT_EQ(font->PageCount(), 1);
  EXPECT_FALSE(page->HasCpuCopy()) << "the new glyphs went as blocks";
  EXPECT_GT(patched.Count(line, white), one * 4) << "I, W, M and Q";

  const_cast<engine::Texture*>(page)->Apply();  // the whole page again, from the glyphs
  submit(U"IWMQ");
  const Picture whole = Shoot("GlyphsWhole");
  EXPECT_TRUE(patched.rgba == whole.rgba) << "the patched page draws as the whole one";
}

}  // namespace
