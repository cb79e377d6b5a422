#include "scenery/OffsetUVs.h"

#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

float Wrap01(float value) { return value - std::floor(value); }

}  // namespace

Vector2 OffsetUVs::Rotate(const Vector2& point, float degrees, const Vector2& center) {
  const float radians = degrees * Mathf::c_Deg2Rad;
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  const float x = point.x - center.x;
  const float y = point.y - center.y;
  return Vector2(center.x + x * c - y * s, center.y + x * s + y * c);
}

void OffsetUVs::Awake() {
  if (auto* filter = GetComponent<MeshFilter>()) {
    filter->GetMesh();  // our own copy: turning its coordinates must not touch shared meshes
    m_mesh = filter->SharedMesh();
  }
  if (auto* renderer = GetComponent<Renderer>()) {
    if (renderer->GetMaterial()) m_mat = renderer->SharedMaterial();
  }
  m_rotCenter = m_rotationCenter;
  if (m_mesh) m_uvs = m_mesh->Uv0();
}

void OffsetUVs::Update() {
  const float dt = Time::DeltaTime();
  m_offset = m_offset + m_offsetSpeed * dt;
  m_offset = Vector2(Wrap01(m_offset.x), Wrap01(m_offset.y));
  if (m_rotateSpeed == 0.0f) {
    if (m_mat) m_mat->SetMainTextureOffset(m_offset);
    return;
  }
  // The coordinates accumulate from frame to frame, and so does the centre: the whole current
  // offset is taken off it again every frame, which makes a scrolling spin wander.
  m_rotCenter = m_rotCenter - m_offset;
  const float angle = m_rotateSpeed * dt;
  for (Vector2& uv : m_uvs) uv = Rotate(uv, angle, m_rotCenter) + m_offset;
  if (m_mesh && !m_uvs.empty()) m_mesh->SetUVs(0, std::span<const Vector2>(m_uvs));
}

void OffsetUVs::RegisterType() {
  TypeRegistry::Register<OffsetUVs>("OffsetUVs")
      .Base<Component>()
      .Field("m_offsetSpeed", &OffsetUVs::m_offsetSpeed)
      .Field("m_rotateSpeed", &OffsetUVs::m_rotateSpeed)
      .Field("m_rotationCenter", &OffsetUVs::m_rotationCenter);
}
