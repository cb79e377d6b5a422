// Template: a parsed template file (an object tree to copy, see SceneLoader.h for the format),
// loaded with Resources::Load<Template>("Templates/Demo/Ring"), and the Instantiate calls that
// build copies of it. Every object of a copy gets Awake, then OnEnable, as it is made, and Start
// before its first Update.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/JsonValue.h"
#include "engine/core/Resources.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class GameObject;
class Transform;

class Template {
 public:
  // `document` is the whole file ({ "root": {...} }); `file` names it in messages.
  Template(std::string path, std::string file, JsonValue document);

  // Parses a template from text; logs (naming `file`) and returns nullptr if it is not one.
  static std::shared_ptr<Template> FromText(std::string path, std::string file, std::string_view text);

  // The resource path ("Templates/Demo/Ring").
  const std::string& Path() const { return m_path; }
  // The file, for messages ("Templates/Demo/Ring.json").
  const std::string& File() const { return m_file; }
  const JsonValue& Document() const { return m_document; }
  // The root object node.
  const JsonValue& RootNode() const { return m_document["root"]; }

  // A copy at a world position and rotation, under `parent` (or a root of the active scene).
  GameObject* Instantiate(const Vector3& position, const Quaternion& rotation, Transform* parent = nullptr) const;
  // A copy under `parent` (or a root of the active scene) keeping the template root's own local
  // position, rotation and scale.
  GameObject* Instantiate(Transform* parent = nullptr) const;

 private:
  std::string m_path;
  std::string m_file;
  JsonValue m_document;
};

// A template field of a component.
using TemplateRef = ResourceRef<Template>;

GameObject* Instantiate(const Template& tmpl, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
GameObject* Instantiate(const Template& tmpl, Transform* parent = nullptr);

}  // namespace engine
