/*
 * Checks template text once, up front, and keeps the parsed document for every later copy. Both
 * Instantiate methods, and the free functions that forward to them, pass the template to
 * SceneLoader, which builds the objects.
 */
#include "engine/core/Template.h"

#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"

namespace engine {

Template::Template(std::string path, std::string file, JsonValue document)
    : m_path(std::move(path)), m_file(std::move(file)), m_document(std::move(document)) {}

std::shared_ptr<Template> Template::FromText(std::string path, std::string file, std::string_view text) {
  std::string error;
  auto document = JsonValue::Parse(text, &error);
  if (!document) {
    Log::Errorf("{}: not valid JSON: {}", file, error);
    return nullptr;
  }
  // Rejects a missing root as well as one of another type, such as { "root": [] }, so RootNode()
  // is an object for templates made here.
  if (!document->IsObject() || !(*document)["root"].IsObject()) {
    Log::Errorf("{}: a template file is {{ \"root\": {{ ...object... }} }}", file);
    return nullptr;
  }
  // Extra members are logged without failing the load: { "root": {}, "extra": 1 } still gives a
  // template.
  for (const auto& [key, value] : document->Members()) {
    if (key != "root") Log::Errorf("{}: unknown member '{}'", file, key);
  }
  // Moved only now, since the messages above still need `file`.
  return std::make_shared<Template>(std::move(path), std::move(file), std::move(*document));
}

GameObject* Template::Instantiate(const Vector3& position, const Quaternion& rotation, Transform* parent) const {
  return SceneLoader::InstantiateTemplate(*this, parent, &position, &rotation);
}

GameObject* Template::Instantiate(Transform* parent) const {
  return SceneLoader::InstantiateTemplate(*this, parent, nullptr, nullptr);
}

GameObject* Instantiate(const Template& tmpl, const Vector3& position, const Quaternion& rotation, Transform* parent) {
  return tmpl.Instantiate(position, rotation, parent);
}

GameObject* Instantiate(const Template& tmpl, Transform* parent) { return tmpl.Instantiate(parent); }

}  // namespace engine
