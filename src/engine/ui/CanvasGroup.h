// CanvasGroup: fades, locks or lets clicks through a whole branch of the UI at once. Alpha
// multiplies down the tree (nested groups multiply), and a branch is interactable or blocks
// pointer input only while every group above it says so.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class GameObject;

class CanvasGroup final : public Component {
 public:
  static void RegisterType();

  float Alpha() const { return m_alpha; }
  void SetAlpha(float alpha);  // clamped to 0..1
  // Controls below take clicks, keys and navigation.
  bool Interactable() const { return m_interactable; }
  void SetInteractable(bool interactable) { m_interactable = interactable; }
  // Pointer input hits what is below (false: it passes through to what lies underneath).
  bool BlocksRaycasts() const { return m_blocksRaycasts; }
  void SetBlocksRaycasts(bool blocks);
  // Starts a new chain: groups above this one have no say below it.
  bool IgnoreParentGroups() const { return m_ignoreParentGroups; }
  void SetIgnoreParentGroups(bool ignore);

  // What the enabled groups on `object` and above it add up to.
  static float AlphaInHierarchy(const GameObject& object);
  static bool InteractableInHierarchy(const GameObject& object);
  static bool BlocksRaycastsInHierarchy(const GameObject& object);

  void OnEnable() override;
  void OnDisable() override;

 private:
  float m_alpha = 1.0f;
  bool m_interactable = true;
  bool m_blocksRaycasts = true;
  bool m_ignoreParentGroups = false;
};

}  // namespace engine
