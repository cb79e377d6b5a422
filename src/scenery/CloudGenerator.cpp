#include "scenery/CloudGenerator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "foundation/Numbers.h"

using namespace engine;

float CloudGenerator::Density() const {
  // Guards the division for a range whose top is 0. With the default range of 0 to 4, a rate of 1
  // reads as 0.25.
  if (m_emissionRateRange.y == 0.0f) return 0.0f;
  return m_emissionRate / m_emissionRateRange.y;
}

void CloudGenerator::SetDensity(float value) {
  // Not clamped: over a range of 0 to 4, a value of 1.5 gives a rate of 6.
  m_emissionRate = m_emissionRateRange.x + (m_emissionRateRange.y - m_emissionRateRange.x) * value;
}

float CloudGenerator::Interval() const {
  // The negated test catches NaN as well as zero and below. No elapsed time exceeds infinity, so
  // such an emitter adds a cloud only when its list is empty.
  if (!(m_emissionRate > 0.0f)) return std::numeric_limits<float>::infinity();
  return 1.0f / m_emissionRate;
}

std::array<Vector2, 4> CloudGenerator::GetRandomUVTile() const {
  const int columns = std::max(1, static_cast<int>(m_TextureTiles.x));
  const int rows = std::max(1, static_cast<int>(m_TextureTiles.y));
  // Draws a 1-based tile, the upper bound being exclusive: with 4 columns c is 1 to 4 and u is 0
  // to 0.75. The tile size must already have been worked out by Start.
  const int c = Random::Range(1, columns + 1);
  const int r = Random::Range(1, rows + 1);
  const float w = m_UVtileSize.x;
  const float h = m_UVtileSize.y;
  const float u = static_cast<float>(c - 1) * w;
  const float v = static_cast<float>(r - 1) * h;
  // Same corner order as the vertices in RebuildMesh, which pairs the two by index.
  return {Vector2(u, v + h), Vector2(u, v), Vector2(u + w, v + h), Vector2(u + w, v)};
}

void CloudGenerator::AddCloud(float age) {
  // A mesh still to be made shows the clouds of its frame, not this one.
  if (m_mesh != nullptr) m_mesh->FillPending();
  Cloud cloud;
  cloud.pos = m_position + m_offsetSpeed * age;
  cloud.pos.x += Random::Range(-m_emitterSize.x * 0.5f, m_emitterSize.x * 0.5f);
  cloud.pos.y += Random::Range(-m_emitterSize.y * 0.5f, m_emitterSize.y * 0.5f);
  cloud.size = Random::Range(m_startSize.x, m_startSize.y);
  cloud.UVs = GetRandomUVTile();
  const Color from = m_startColorRange.empty() ? Color::White() : m_startColorRange.front();
  const Color to = m_startColorRange.size() < 2 ? from : m_startColorRange[1];
  cloud.color = Color::Lerp(from, to, Random::Range(0.0f, 1.0f));
  cloud.age = age;
  clouds.insert(clouds.begin(), cloud);
  m_lastCloudTime = m_time;
}

CloudGenerator::~CloudGenerator() {
  // The pending fill reads this emitter: it runs while the emitter is still here.
  if (m_meshOwner) m_meshOwner->FillPending();
}

void CloudGenerator::Clear() {
  if (m_mesh != nullptr) m_mesh->Clear();
  clouds.clear();
}

void CloudGenerator::Start() {
  m_position = GetTransform().Position();

  MeshFilter* filter = GetComponent<MeshFilter>();
  if (filter == nullptr) {
    Log::Warningf("CloudGenerator on '{}' has no MeshFilter; adding one", GetGameObject().Name());
    filter = GetGameObject().AddComponent<MeshFilter>();
  }
  m_mesh = filter->GetMesh();
  m_meshOwner = filter->SharedMesh();
  m_mesh->MarkDynamic();

  m_UVtileSize = Vector2(1.0f / std::max(1.0f, m_TextureTiles.x), 1.0f / std::max(1.0f, m_TextureTiles.y));

  if (Renderer* renderer = GetComponent<MeshRenderer>()) {
    if (Material* material = renderer->GetMaterial()) material->SetFloat("_Brighten", m_brighten);
  }
  FindTileInsets();

  // Fill the sky as if the emitter had run a whole lifetime. A rate of zero or less gives
  // the single oldest cloud.
  const float interval = Interval();
  const float expected = std::isfinite(interval) ? std::clamp(m_lifetime / interval, 0.0f, 100000.0f) : 0.0f;
  clouds.reserve(static_cast<std::size_t>(expected) + 2);
  for (float age = m_lifetime; age > 0.0f; age -= interval) AddCloud(age);
}

namespace {

// The insets of every tile of an atlas of `columns` × `rows` tiles, from its alpha; empty when the
// texture cannot give them.
std::vector<Vector4> MeasureTileInsets(const Texture& texture, int columns, int rows) {
  std::vector<Vector4> insets;
  const int width = texture.Width(), height = texture.Height();
  const std::vector<std::uint8_t>& pixels = texture.RawData();
  if (pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4 || width < columns ||
      height < rows) {
    return insets;
  }
  // The cumulus pictures fill well under half of their tiles, and the rest, blended at alpha
  // 0, cost the rasteriser as much as the cloud. A margin of 8 texels keeps what filtering
  // spreads past the last visible texel, down to the mip levels of the farthest cards.
  constexpr int c_Margin = 8;
  const int tileWidth = width / columns, tileHeight = height / rows;
  for (int c = 0; c < columns; ++c) {
    for (int r = 0; r < rows; ++r) {
      int x0 = tileWidth, y0 = tileHeight, x1 = -1, y1 = -1;
      for (int y = 0; y < tileHeight; ++y) {
        const std::size_t row = static_cast<std::size_t>(r * tileHeight + y) * static_cast<std::size_t>(width);
        for (int x = 0; x < tileWidth; ++x) {
          if (pixels[(row + static_cast<std::size_t>(c * tileWidth + x)) * 4 + 3] == 0) continue;
          x0 = std::min(x0, x);
          x1 = std::max(x1, x);
          y0 = std::min(y0, y);
          y1 = std::max(y1, y);
        }
      }
      if (x1 < 0) {
        insets.push_back(Vector4(0, 0, 1, 1));  // an empty tile: leave it as it is
        continue;
      }
      insets.push_back(Vector4(static_cast<float>(std::max(0, x0 - c_Margin)) / static_cast<float>(tileWidth),
                               static_cast<float>(std::max(0, y0 - c_Margin)) / static_cast<float>(tileHeight),
                               static_cast<float>(std::min(tileWidth, x1 + 1 + c_Margin)) / static_cast<float>(tileWidth),
                               static_cast<float>(std::min(tileHeight, y1 + 1 + c_Margin)) /
                                   static_cast<float>(tileHeight)));
    }
  }
  return insets;
}

// Measured once per atlas (its pixels as they are, at this tiling): the emitters of every
// world share one atlas, and once it is on the GPU its pixels are no longer kept to read.
struct MeasuredAtlas {
  std::uint64_t serial = 0, version = 0;
  int columns = 0, rows = 0;
  std::vector<Vector4> insets;
};
std::vector<MeasuredAtlas> s_measured;

}  // namespace

void CloudGenerator::FindTileInsets() {
  m_tileInsets.clear();
  const auto* renderer = GetComponent<MeshRenderer>();
  const Material* material = renderer ? renderer->MaterialFor(0) : nullptr;
  static const int mainTex = Shader::PropertyToID("_MainTex");
  const Texture* texture = material ? material->ResolveTexture(mainTex) : nullptr;
  if (!texture || texture->Format() != TextureFormat::RGBA8) return;
  const int columns = std::max(1, static_cast<int>(m_TextureTiles.x));
  const int rows = std::max(1, static_cast<int>(m_TextureTiles.y));
  for (const MeasuredAtlas& atlas : s_measured) {
    if (atlas.serial == texture->Serial() && atlas.version == texture->Version() && atlas.columns == columns &&
        atlas.rows == rows) {
      m_tileInsets = atlas.insets;
      return;
    }
  }
  m_tileInsets = MeasureTileInsets(*texture, columns, rows);
  // A handful of atlases a run; the oldest goes should a run ever make many.
  constexpr std::size_t c_MaxAtlases = 16;
  if (s_measured.size() >= c_MaxAtlases) s_measured.erase(s_measured.begin());
  s_measured.push_back({texture->Serial(), texture->Version(), columns, rows, m_tileInsets});
}

void CloudGenerator::OnSpawned() {
  // A reused emitter starts its clock again; the last-cloud time goes with it, or a clock
  // behind it would hold back new clouds until it caught up.
  m_time = 0.0f;
  m_lastCloudTime = 0.0f;
}

void CloudGenerator::LateUpdate() {
  if (m_mesh == nullptr) return;
  // Last frame's mesh, unread, goes before the clouds change (a draw comes after LateUpdate).
  m_mesh->Clear();
  const float dt = Time::DeltaTime();
  m_time += dt;
  m_position = GetTransform().Position();

  if (!clouds.empty() && clouds.back().age > m_lifetime) clouds.pop_back();

  if (clouds.empty()) {
    AddCloud(0.0f);
  } else if (m_time - m_lastCloudTime > Interval()) {
    AddCloud(0.0f);
  }

  RebuildMesh(dt);
}

void CloudGenerator::RebuildMesh(float dt) {
  m_mesh->Clear();
  if (clouds.empty()) return;

  const Transform& transform = GetTransform();
  m_localSpaceTransform = transform.WorldToLocalMatrix();
  const Vector3 left = (-transform.Right()).Normalized();
  const Vector3 up = Vector3::Up();
  // A card's corners are its centre plus its half extents, so only the centre needs the whole
  // transform: the extents are directions.
  m_fillInputs = {m_localSpaceTransform.MultiplyVector(left), m_localSpaceTransform.MultiplyVector(up), m_lifetime,
                  m_endSize, m_fadeOutStart};
  for (Cloud& cloud : clouds) {
    cloud.age += dt;
    cloud.pos += m_offsetSpeed * dt;
  }
  // Only `this`, so the function keeps it without allocating; the destructor runs a pending fill.
  m_mesh->FillWhenRead([this](Mesh& mesh) { FillMesh(mesh); });
}

void CloudGenerator::FillMesh(Mesh& mesh) {
  const FillInputs& in = m_fillInputs;
  const std::size_t count = clouds.size();
  m_vertices.resize(count * 4);
  m_colors.resize(count * 4);
  m_uvs.resize(count * 4);
  m_triangles.resize(count * 6);

  for (std::size_t k = count; k-- > 0;) {
    Cloud& cloud = clouds[k];
    const float t = in.lifetime > 0.0f ? cloud.age / in.lifetime : 1.0f;
    const float s = cloud.size + (cloud.size * in.endSize - cloud.size) * Mathf::Clamp01(t);
    const Vector3 L = in.localLeft * (s * 0.5f);
    const Vector3 U = in.localUp * (s * 0.25f);  // cards are twice as wide as they are high
    const Vector3 centre = m_localSpaceTransform.MultiplyPoint3x4(cloud.pos);
    // The card covers only the tile's visible part: its corners and texture coordinates move in
    // together, so each texel lands where it did on the whole card.
    const Vector2 low = cloud.UVs[1], high = cloud.UVs[2];  // the tile's (u, v) and (u + w, v + h)
    Vector4 inset(0, 0, 1, 1);
    if (!m_tileInsets.empty() && m_UVtileSize.x > 0.0f && m_UVtileSize.y > 0.0f) {
      const int rows = std::max(1, static_cast<int>(m_TextureTiles.y));
      // Tile corners lie on whole multiples of the tile size: rounding is a truncation of +0.5.
      const int c = static_cast<int>(low.x / m_UVtileSize.x + 0.5f);
      const int r = static_cast<int>(low.y / m_UVtileSize.y + 0.5f);
      const std::size_t tile = static_cast<std::size_t>(c * rows + r);
      if (c >= 0 && r >= 0 && r < rows && tile < m_tileInsets.size()) inset = m_tileInsets[tile];
    }
    auto corner = [&](float fx, float fy) {
      return centre + L * (1.0f - 2.0f * fx) + U * (2.0f * fy - 1.0f);
    };
    auto uv = [&](float fx, float fy) {
      return Vector2(low.x + (high.x - low.x) * fx, low.y + (high.y - low.y) * fy);
    };
    const std::size_t v = k * 4;
    m_vertices[v + 0] = corner(inset.x, inset.w);
    m_vertices[v + 1] = corner(inset.x, inset.y);
    m_vertices[v + 2] = corner(inset.z, inset.w);
    m_vertices[v + 3] = corner(inset.z, inset.y);
    m_uvs[v + 0] = uv(inset.x, inset.w);
    m_uvs[v + 1] = uv(inset.x, inset.y);
    m_uvs[v + 2] = uv(inset.z, inset.w);
    m_uvs[v + 3] = uv(inset.z, inset.y);

    // Past the fade start the alpha falls from 1 to 0, whatever the cloud's own alpha was.
    Color color = cloud.color;
    if (t > in.fadeOutStart) color.a = 1.0f - Numbers::UnitValue(t, in.fadeOutStart, 1.0f);
    const Color& was = cloud.madeFrom;  // exactly: a near colour may round to another byte
    if (color.r != was.r || color.g != was.g || color.b != was.b || color.a != was.a) {
      cloud.madeFrom = color;
      cloud.made = Color32(color);
    }
    for (std::size_t i = 0; i < 4; ++i) m_colors[v + i] = cloud.made;

    // The oldest cloud's triangles come first: clouds drift away from where they are born, so
    // this draws the far ones before the near ones and their soft edges blend the right way
    // round (transparent cards do not write depth).
    const auto base = static_cast<std::uint32_t>(v);
    const std::size_t tri = (count - 1 - k) * 6;
    m_triangles[tri + 0] = base;
    m_triangles[tri + 1] = base + 2;
    m_triangles[tri + 2] = base + 1;
    m_triangles[tri + 3] = base + 1;
    m_triangles[tri + 4] = base + 2;
    m_triangles[tri + 5] = base + 3;
  }

  mesh.SetVertices(m_vertices);
  mesh.SetColors32(m_colors);
  mesh.SetUVs(0, std::span<const Vector2>(m_uvs));
  mesh.SetTriangles(std::span<const std::uint32_t>(m_triangles));
}

// m_UVtileSize is left out because Start derives it from m_TextureTiles.
void CloudGenerator::RegisterType() {
  TypeRegistry::Register<CloudGenerator>("CloudGenerator")
      .Base<Component>()
      .Field("m_emissionRate", &CloudGenerator::m_emissionRate)
      .Field("m_emissionRateRange", &CloudGenerator::m_emissionRateRange)
      .Field("m_emitterSize", &CloudGenerator::m_emitterSize)
      .Field("m_lifetime", &CloudGenerator::m_lifetime)
      .Field("m_offsetSpeed", &CloudGenerator::m_offsetSpeed)
      .Field("m_TextureTiles", &CloudGenerator::m_TextureTiles)
      .Field("m_startSize", &CloudGenerator::m_startSize)
      .Field("m_endSize", &CloudGenerator::m_endSize)
      .Field("m_startColorRange", &CloudGenerator::m_startColorRange)
      .Field("m_fadeOutStart", &CloudGenerator::m_fadeOutStart)
      .Field("m_brighten", &CloudGenerator::m_brighten);
}
