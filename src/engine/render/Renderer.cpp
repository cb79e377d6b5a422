/*
 * Keeps the list of enabled renderers that the render system walks for each camera, and each
 * renderer's material slots. Awake fills the slots from the data file's paths, OnEnable enters the
 * renderer in the list, and OnDisable or the destructor takes it out. m_materials and
 * m_ownMaterial always have the same length, which GetMaterial relies on. The static methods pass
 * their call to the active render system, if there is one.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {
std::vector<Renderer*>& Listed() {
  static std::vector<Renderer*> renderers;
  return renderers;
}
constexpr std::size_t c_NotListed = static_cast<std::size_t>(-1);
std::uint64_t s_lastEnableOrder = 0;
}  // namespace

Renderer::~Renderer() { Unlist(); }

void Renderer::RegisterType() {
  TypeRegistry::Register<Renderer>("Renderer")
      .Base<Component>()
      .Field("materials", &Renderer::m_materialPaths)
      .Field("sortingOrder", &Renderer::m_sortingOrder);
}

void Renderer::Awake() {
  if (m_materialPaths.empty()) return;
  std::vector<std::shared_ptr<Material>> materials;
  for (const auto& path : m_materialPaths) materials.push_back(path.Shared());
  SetSharedMaterials(std::move(materials));
}

void Renderer::OnEnable() {
  if (m_listIndex != c_NotListed) return;
  m_enableOrder = ++s_lastEnableOrder;
  m_listIndex = Listed().size();
  Listed().push_back(this);
}

void Renderer::OnDisable() { Unlist(); }

void Renderer::Unlist() {
  if (m_listIndex == c_NotListed) return;
  // Swap the last one into the gap: pooled effects enable and disable by the hundred every
  // frame, and erasing (renumbering everything after) made each despawn cost the whole list.
  // Draw order does not depend on the list's order: the render system breaks ties by
  // EnableOrder().
  auto& list = Listed();
  Renderer* last = list.back();
  list[m_listIndex] = last;
  // With A, B, C, D, removing B gives A, D, C and D's index becomes 1. If this renderer is itself
  // the last, the same line writes its own index, so c_NotListed has to be set afterwards.
  last->m_listIndex = m_listIndex;
  list.pop_back();
  m_listIndex = c_NotListed;
}

const std::vector<Renderer*>& Renderer::AllEnabled() { return Listed(); }

const std::shared_ptr<Material>& Renderer::SharedMaterial() const {
  static const std::shared_ptr<Material> c_None;
  return m_materials.empty() ? c_None : m_materials.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  if (m_materials.empty()) {
    m_materials.push_back(std::move(material));
    m_ownMaterial.push_back(false);
  } else {
    m_materials[0] = std::move(material);
    // Clears the mark so that the next GetMaterial copies the new material instead of handing out
    // the shared one.
    m_ownMaterial[0] = false;
  }
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
  m_materials = std::move(materials);
  m_ownMaterial.assign(m_materials.size(), false);
}

Material* Renderer::GetMaterial(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= m_materials.size()) return nullptr;
  auto& slot = m_materials[static_cast<std::size_t>(index)];
  if (!slot) return nullptr;
  if (!m_ownMaterial[static_cast<std::size_t>(index)]) {
    auto copy = std::make_shared<Material>(*slot);
    copy->SetName(slot->Name() + " (Instance)");
    // The copy takes the slot's place, so SharedMaterial() and drawing use it from now on.
    slot = std::move(copy);
    m_ownMaterial[static_cast<std::size_t>(index)] = true;
  }
  return slot.get();
}

const Material* Renderer::MaterialFor(int subMesh) const {
  if (m_materials.empty()) return nullptr;
  const std::size_t i = std::min(static_cast<std::size_t>(subMesh < 0 ? 0 : subMesh), m_materials.size() - 1);
  return m_materials[i].get();
}

// MarkDrawn runs during rendering, so earlier in a frame the newest possible number is the
// previous frame's. The test for 0 matters in frame 0, where the initial -1 would otherwise pass
// as -1 >= -1.
bool Renderer::IsVisible() const { return m_drawnFrame >= 0 && m_drawnFrame >= Time::FrameCount() - 1; }

void Renderer::SubmitUi(const UiDrawList& list) {
  if (RenderSystem* system = RenderSystem::Active()) system->SubmitUi(list);
}

void Renderer::CaptureScreenshot(const std::string& path) {
  if (RenderSystem* system = RenderSystem::Active()) {
    system->RequestScreenshot(path);
  } else {
    Log::Warningf("No renderer is running: no screenshot for '{}'", path);
  }
}

const RenderStats& Renderer::Stats() {
  static const RenderStats c_None;
  RenderSystem* system = RenderSystem::Active();
  return system ? system->LastStats() : c_None;
}

}  // namespace engine
