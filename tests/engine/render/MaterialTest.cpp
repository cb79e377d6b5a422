/*
 * Checks where a material's values come from, when a renderer gets its own copy, and how materials
 * are read from JSON and resource paths. Lookup goes through three layers, the material, the
 * globals and the shader's defaults, and the first that has the value wins. Renderers share one
 * material until GetMaterial is called on one of them.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/core/JsonValue.h"
#include "engine/core/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

class MaterialTest : public test::RenderTest {};

TEST_F(MaterialTest, ValuesComeFromTheMaterialThenTheGlobalsThenTheShader) {
  Material sea("World/Scrolling");
  const int speed = Shader::PropertyToID("_WorldOffsetSpeed");
  Vector4 value;
  ASSERT_TRUE(sea.ResolveValue(speed, value));
  EXPECT_FLOAT_EQ(value.x, 0.0f) << "the shader's default";
  // Set after the material was made and still seen by it, so globals are read when a value is
  // resolved, not copied in at construction.
  Shader::SetGlobalFloat("_WorldOffsetSpeed", 500.0f);
  Shader::SetGlobalFloat("_OffsetY", -500.0f);
  ASSERT_TRUE(sea.ResolveValue(speed, value));
  EXPECT_FLOAT_EQ(value.x, 500.0f) << "the global value";
  sea.SetFloat("_WorldOffsetSpeed", 20.0f);
  ASSERT_TRUE(sea.ResolveValue(speed, value));
  EXPECT_FLOAT_EQ(value.x, 20.0f) << "the material's own";
  EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_OffsetY"), -500.0f);
  EXPECT_FALSE(sea.ResolveValue(Shader::PropertyToID("_NoSuchThing"), value));

  EXPECT_EQ(sea.MainColor(), Color::White());
  sea.SetMainTextureOffset(Vector2(0.25f, 0.5f));
  sea.SetMainTextureScale(Vector2(4, 2));
  // Scale sits in x and y, offset in z and w. The offset was set first, so setting the scale must
  // leave the other half alone.
  EXPECT_EQ(sea.GetVector("_MainTex_ST"), Vector4(4, 2, 0.25f, 0.5f));
  EXPECT_EQ(sea.MainTextureOffset(), Vector2(0.25f, 0.5f));
}

TEST_F(MaterialTest, GetMaterialGivesARendererItsOwnCopyOnce) {
  auto shared = std::make_shared<Material>("Transparent/VertexColor");
  MeshRenderer* a = MakeMeshObject("A", Quad(1, 1), shared, Vector3::Zero());
  MeshRenderer* b = MakeMeshObject("B", Quad(1, 1), shared, Vector3::Zero());
  Material* own = a->GetMaterial();
  ASSERT_NE(own, shared.get());
  EXPECT_EQ(a->GetMaterial(), own) << "later calls return the same copy";
  own->SetFloat("_Brighten", 0.4f);
  // The copy takes the shared material's place in this renderer, so SharedMaterial now returns it
  // too, while the original and renderer B keep 0.
  EXPECT_FLOAT_EQ(a->SharedMaterial()->GetFloat("_Brighten"), 0.4f);
  EXPECT_FLOAT_EQ(shared->GetFloat("_Brighten"), 0.0f);
  EXPECT_EQ(b->SharedMaterial(), shared);
  EXPECT_EQ(own->RenderQueue(), Shader::c_QueueTransparent);
}

TEST_F(MaterialTest, JsonMaterialsReadEveryKindOfValue) {
  auto doc = JsonValue::Parse(R"({ "shader": "Unlit/Transparent", "renderQueue": 3100,
      "properties": { "_Color": "#ff000080", "_Brighten": 0.25, "_MainTex_ST": [2, 3, 0.5],
                      "_MainTex": "Render/Checker" } })");
  ASSERT_TRUE(doc);
  auto material = Material::FromJson(*doc, "test.json");
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->ShaderName(), "Unlit/Transparent");
  EXPECT_EQ(material->RenderQueue(), 3100);
  // The last two hex digits are alpha: 0x80 is 128, about 0.502.
  EXPECT_NEAR(material->MainColor().a, 128.0f / 255.0f, 1e-6f);
  EXPECT_FLOAT_EQ(material->GetFloat("_Brighten"), 0.25f);
  // The file gives three numbers; the missing fourth reads as 1, not 0.
  EXPECT_EQ(material->GetVector("_MainTex_ST"), Vector4(2, 3, 0.5f, 1));
  ASSERT_NE(material->MainTexture(), nullptr);
  EXPECT_EQ(material->MainTexture()->Width(), 2);

  test::LogCapture log(LogType::Error);
  // An unknown shader is logged and the default one stands in, but the material keeps the name it
  // was asked for.
  Material odd("NoSuchShader");
  EXPECT_EQ(odd.ShaderName(), "NoSuchShader");
  EXPECT_EQ(&odd.GetShader(), &Shader::Default());
  EXPECT_TRUE(log.Contains("NoSuchShader"));
}

TEST_F(MaterialTest, ResourcesLoadMaterialsAndShareThem) {
  auto first = Resources::Load<Material>("Render/Smoke");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Name(), "Smoke");
  EXPECT_EQ(first->ShaderName(), "Transparent/VertexColor");
  // Comparing pointers shows that the second load returns the same object, so a change made
  // through one holder reaches the others.
  EXPECT_EQ(Resources::Load<Material>("Render/Smoke"), first);
}

}  // namespace
