// Loading works in two steps. First the file is expanded into a description tree (NodeDesc):
// template instances are replaced by their template's tree with the instance's overrides merged
// in, so every field ends up with exactly one value, tagged with the file it was written in.
// Then the description is built into objects inside one lifecycle batch: objects and components
// first, then every field (now that every path target exists), then Awake and OnEnable.
#include "engine/core/SceneLoader.h"

#include <algorithm>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectLifecycle.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// Counts the templates open on the way down, not objects: ExpandInstance passes depth + 1, and
// "children" keep the depth of their parent. From a scene file (depth 0) sixteen templates can sit
// inside each other; the seventeenth arrives with depth 16 and is refused.
constexpr int c_MaxTemplateDepth = 16;
// Objects below objects, counted through template instances too. Expanding and building recurse
// once per level, and so do the transform walks later; a file nesting "children" thousands deep
// would run the stack out. The game's deepest scene is under ten levels.
constexpr int c_MaxObjectDepth = 64;

struct NodeDesc;

// The file a value was written in. Paths written there resolve below `root` (a template copy)
// or, for a scene file (root == nullptr), from the file's root objects.
struct Scope {
  std::string file;
  NodeDesc* root = nullptr;
};

// One field's value, borrowed rather than copied: `value` points into the parsed JSON of the scene
// or template, and `scope` into Builder::m_scopes. Both must outlive ReadFields.
struct FieldValue {
  std::string name;
  const JsonValue* value = nullptr;
  const Scope* scope = nullptr;
};

struct ComponentDesc {
  std::string type;
  const Scope* scope = nullptr;  // where the component was first written
  std::vector<FieldValue> fields;
  const JsonValue* enabled = nullptr;
  const Scope* enabledScope = nullptr;

  // The last writer wins, and the scope changes along with the value. If a template gives
  // degreesPerSecond 45 and a scene's instance gives 10, one entry remains, holding 10 and the
  // scene's scope, so a message about it names the scene file and a path in it is looked up there.
  void SetField(std::string_view name, const JsonValue& value, const Scope& from) {
    for (auto& field : fields) {
      if (field.name == name) {
        field.value = &value;
        field.scope = &from;
        return;
      }
    }
    fields.push_back(FieldValue{std::string(name), &value, &from});
  }
};

// One object after all templates and overrides are merged, before any GameObject exists. Children
// are held by unique_ptr so that a node keeps its address while the lists grow: `parent`,
// Scope::root and Builder::m_fileRoots are plain pointers to nodes.
struct NodeDesc {
  std::string name = "GameObject";
  std::string tag = "Untagged";
  int layer = 0;
  bool active = true;
  // An empty optional means that no file gave this member, and Build then leaves that part of the
  // transform as the new object has it.
  std::optional<Vector3> position;
  std::optional<Quaternion> rotation;
  std::optional<Vector3> scale;
  std::vector<ComponentDesc> components;
  std::vector<std::unique_ptr<NodeDesc>> children;
  NodeDesc* parent = nullptr;
  int level = 0;  // 0 for a root
  // Null until Build reaches this node. Resolve goes through it to get from a description to the
  // real object.
  GameObject* built = nullptr;

  std::string Path() const { return parent ? parent->Path() + "/" + name : name; }
};

// "Templates/Demo/Ring" gives "Ring"; a path without a slash is returned whole.
std::string LastSegment(std::string_view path) {
  const auto slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Path of a built object from its scene root, for messages.
std::string ObjectPath(const GameObject& object) {
  std::string path = object.Name();
  for (const GameObject* o = &object; o->ParentObject(); o = o->ParentObject()) {
    path = o->ParentObject()->Name() + "/" + path;
  }
  return path;
}

class Builder;

// Field reading for one value: paths resolve in the value's own file.
class LoadFieldContext final : public FieldContext {
 public:
  // Keeps references and a string_view only, so a context must not outlive the single field read
  // it is made for in ReadFields.
  LoadFieldContext(const Builder& builder, const Scope& scope, const Component& component, const TypeInfo& type,
                   std::string_view field)
      : m_builder(builder), m_scope(scope), m_component(component), m_type(type), m_field(field) {}
  GameObject* ResolvePath(std::string_view path) override;
  void Report(std::string_view message) override { Log::Errorf("{}: {}", Where(), message); }
  // "file: object/path: Type.field", made only for a message: a level reads tens of thousands
  // of fields, and writing this for each one was a tenth of its load.
  std::string Where() const {
    return fmt::format("{}: {}: {}.{}", m_scope.file, ObjectPath(m_component.GetGameObject()), m_type.name, m_field);
  }

 private:
  const Builder& m_builder;
  const Scope& m_scope;
  const Component& m_component;
  const TypeInfo& m_type;
  std::string_view m_field;
};

class Builder {
 public:
  // Opens the lifecycle batch; the destructor closes it (after any early return), so every
  // component attached meanwhile gets Awake/OnEnable exactly once.
  Builder() { ObjectLifecycle::Current().BeginBatch(); }
  // This body runs before the members are destroyed, so the scopes and held templates still exist
  // while the batch closes.
  ~Builder() { ObjectLifecycle::Current().EndBatch(); }
  Builder(const Builder&) = delete;
  Builder& operator=(const Builder&) = delete;

  Scope& NewScope(std::string file, NodeDesc* root) {
    // Each scope has its own allocation because field values keep its address; scopes stored
    // directly in the vector would move when a later template adds another.
    m_scopes.push_back(std::make_unique<Scope>(Scope{std::move(file), root}));
    return *m_scopes.back();
  }

  // --- step 1: description ----------------------------------------------------------------

  std::unique_ptr<NodeDesc> Expand(const JsonValue& json, const Scope& scope, NodeDesc* parent, int depth) {
    if (!json.IsObject()) {
      Log::Errorf("{}: {}: an object must be a JSON object, not {}", scope.file,
                  parent ? parent->Path() + "/..." : "(top)", json.TypeName());
      return nullptr;
    }
    // A root has level 0, so levels 0 to 63 pass and level 64 is refused. An object refused here
    // must have a parent, which is why the message may use parent->Path() without a check.
    const int level = parent ? parent->level + 1 : 0;
    if (level >= c_MaxObjectDepth) {
      Log::Errorf("{}: {}: objects nest deeper than {} levels; '{}' and everything below it are left out", scope.file,
                  parent->Path(), c_MaxObjectDepth, json["name"].AsString("GameObject"));
      return nullptr;
    }
    std::unique_ptr<NodeDesc> node;
    const JsonValue* templatePath = json.Find("template");
    // The template's tree comes first, and Apply then lays this node's own members over it. If the
    // template cannot be had, a plain object named after the template's last path segment takes
    // its place, so the components and children written on the instance are still built and paths
    // through them can still resolve.
    if (templatePath) node = ExpandInstance(*templatePath, json, scope, parent, depth);
    if (!node) {
      node = std::make_unique<NodeDesc>();
      node->parent = parent;
      node->level = level;
      if (templatePath) node->name = LastSegment(templatePath->AsString("GameObject"));
    }
    Apply(*node, json, scope, depth, templatePath != nullptr, false);
    return node;
  }

  // The template's tree for an instance node; nullptr (logged) when it cannot be had.
  std::unique_ptr<NodeDesc> ExpandInstance(const JsonValue& pathJson, const JsonValue& json, const Scope& scope,
                                           NodeDesc* parent, int depth) {
    const std::string prefix = scope.file + ": " + (parent ? parent->Path() + "/" : "");
    if (!pathJson.IsString() || pathJson.StringIf()->empty()) {
      Log::Errorf("{}{}: \"template\" must be a template path", prefix, json["name"].AsString("GameObject"));
      return nullptr;
    }
    const std::string& path = *pathJson.StringIf();
    const std::string where = prefix + json["name"].AsString(LastSegment(path));
    if (depth >= c_MaxTemplateDepth) {
      Log::Errorf("{}: templates nest deeper than {} at '{}'; not expanded", where, c_MaxTemplateDepth, path);
      return nullptr;
    }
    auto tmpl = Resources::Current().Get<Template>(path);
    if (!tmpl) {
      Log::Errorf("{}: no template at '{}'", where, path);
      return nullptr;
    }
    return ExpandTemplate(tmpl, parent, depth + 1, where);
  }

  std::unique_ptr<NodeDesc> ExpandTemplate(const std::shared_ptr<const Template>& tmpl, NodeDesc* parent, int depth,
                                           const std::string& where) {
    // The stack holds just the templates being expanded at this moment, so the same template may
    // appear twice side by side but not inside itself. If A contains B and B contains A, the
    // second A finds the stack [A, B] and the message shows "A -> B -> A".
    if (std::find(m_templateStack.begin(), m_templateStack.end(), tmpl->Path()) != m_templateStack.end()) {
      std::string chain;
      for (const auto& p : m_templateStack) chain += p + " -> ";
      Log::Errorf("{}: template '{}' contains itself ({}{}); not expanded", where, tmpl->Path(), chain, tmpl->Path());
      return nullptr;
    }
    // The field values collected below point into this template's JSON, so it is held until the
    // builder goes, even if nothing else keeps it.
    m_templates.push_back(tmpl);
    m_templateStack.push_back(tmpl->Path());
    // Each expansion gets a scope of its own, which is what keeps the references of two copies of
    // one template apart. Its root cannot be known until Expand returns, so it is filled in
    // afterwards; Resolve first reads it in the field step.
    Scope& inner = NewScope(tmpl->File(), nullptr);
    std::unique_ptr<NodeDesc> node = Expand(tmpl->RootNode(), inner, parent, depth);
    m_templateStack.pop_back();
    if (node) {
      inner.root = node.get();
      // A root that is itself an instance already has the name from the inner template, so it is
      // left alone. A name given by the outer instance still wins, because its Apply runs after
      // this returns.
      if (!tmpl->RootNode().Contains("name") && !tmpl->RootNode().Contains("template")) {
        node->name = LastSegment(tmpl->Path());
      }
    }
    return node;
  }

  // Applies an object node's members to `node`. On an instance or an override, components
  // merge by type into those already there.
  void Apply(NodeDesc& node, const JsonValue& json, const Scope& scope, int depth, bool isInstance, bool isOverride) {
    // On a plain object, two entries of the same type make two components. On an instance or
    // override, the second entry finds the first and merges into it, even when the template had
    // none of that type.
    const bool mergeByType = isInstance || isOverride;
    const JsonValue* overrides = nullptr;
    for (const auto& [key, value] : json.Members()) {
      // Each key is accepted only where it has a meaning: "template" inside an override, or "path"
      // outside one, falls through to the unknown member message, as does "overrides" on anything
      // but an instance.
      if (key == "template" && !isOverride) continue;
      if (key == "path" && isOverride) continue;
      if (key == "name") {
        if (value.IsString()) {
          node.name = *value.StringIf();
        } else {
          Bad(scope, node, key, "a string", value);
        }
      } else if (key == "tag") {
        if (value.IsString()) {
          node.tag = *value.StringIf();
        } else {
          Bad(scope, node, key, "a string", value);
        }
      } else if (key == "layer") {
        ReadLayer(node, value, scope);
      } else if (key == "active") {
        if (value.IsBool()) {
          node.active = value.AsBool();
        } else {
          Bad(scope, node, key, "true or false", value);
        }
      } else if (key == "transform") {
        ReadTransform(node, value, scope);
      } else if (key == "components") {
        if (!value.IsArray()) {
          Bad(scope, node, key, "an array", value);
          continue;
        }
        for (const JsonValue& component : value.Items()) AddComponentDesc(node, component, scope, mergeByType);
      } else if (key == "children") {
        if (!value.IsArray()) {
          Bad(scope, node, key, "an array", value);
          continue;
        }
        for (const JsonValue& child : value.Items()) {
          // Expand answers null for a child that is left out, so `children` never holds a null and
          // the later walks need no check. The child is read in the scope of the file that lists
          // it, even when the parent came from a template.
          if (auto built = Expand(child, scope, &node, depth)) node.children.push_back(std::move(built));
        }
      } else if (key == "overrides" && isInstance) {
        overrides = &value;  // after the instance's own children are in, so they can be targets too
      } else {
        Log::Errorf("{}: {}: unknown member '{}'", scope.file, node.Path(), key);
      }
    }
    // Runs after the loop, so it makes no difference where "overrides" stands among the members.
    if (overrides) ApplyOverrides(node, *overrides, scope, depth);
  }

  void ApplyOverrides(NodeDesc& instance, const JsonValue& overrides, const Scope& scope, int depth) {
    if (!overrides.IsArray()) {
      Bad(scope, instance, "overrides", "an array", overrides);
      return;
    }
    // Entries apply in file order to the tree as it stands by then, so an override that renames an
    // object changes the path that later entries must use for it.
    for (const JsonValue& entry : overrides.Items()) {
      const JsonValue& path = entry["path"];
      if (!entry.IsObject() || !path.IsString()) {
        Log::Errorf("{}: {}: an override needs a \"path\" below the instance", scope.file, instance.Path());
        continue;
      }
      NodeDesc* target = FindBelow(instance, *path.StringIf());
      if (!target) {
        Log::Errorf("{}: {}: override path '{}' names nothing in the template", scope.file, instance.Path(),
                    *path.StringIf());
        continue;
      }
      // The entry is treated as an override and not as an instance: its components merge by type,
      // and its children are added after those the target already has.
      Apply(*target, entry, scope, depth, false, true);
    }
  }

  static NodeDesc* FindBelow(NodeDesc& root, std::string_view path) {
    // Goes down one name per turn. For "Blade/Tip" it finds the child "Blade", cuts the path to
    // "Tip", finds that and stops on the empty rest. Among siblings with the same name the first
    // is taken. "." is the instance itself.
    NodeDesc* node = &root;
    while (node && !path.empty() && path != ".") {
      const auto slash = path.find('/');
      const std::string_view name = path.substr(0, slash);
      NodeDesc* next = nullptr;
      for (auto& child : node->children) {
        if (child->name == name) {
          next = child.get();
          break;
        }
      }
      node = next;
      path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return node;
  }

  void AddComponentDesc(NodeDesc& node, const JsonValue& json, const Scope& scope, bool mergeByType) {
    const JsonValue& type = json["type"];
    if (!json.IsObject() || !type.IsString()) {
      Log::Errorf("{}: {}: a component needs a \"type\"", scope.file, node.Path());
      return;
    }
    ComponentDesc* desc = nullptr;
    if (mergeByType) {
      for (auto& existing : node.components) {
        if (existing.type == *type.StringIf()) {
          desc = &existing;
          break;
        }
      }
    }
    if (!desc) {
      // The scope stored here stays that of the file which first added the component, even when
      // another file merges fields into it later; Build uses it to report a bad type.
      node.components.push_back(ComponentDesc{*type.StringIf(), &scope, {}, nullptr, nullptr});
      desc = &node.components.back();
    }
    for (const auto& [key, value] : json.Members()) {
      if (key == "type") continue;
      if (key == "enabled") {
        // Kept apart from the fields because Build applies it through SetEnabled as soon as the
        // component exists, while the fields wait for ReadFields.
        desc->enabled = &value;
        desc->enabledScope = &scope;
      } else {
        desc->SetField(key, value, scope);
      }
    }
  }

  void ReadLayer(NodeDesc& node, const JsonValue& value, const Scope& scope) {
    if (value.IsString()) {
      const int layer = Layers::NameToLayer(*value.StringIf());
      if (layer < 0) {
        Log::Errorf("{}: {}: layer: no layer named '{}'", scope.file, node.Path(), *value.StringIf());
      } else {
        // Reached only for a known name. A name or number that is refused leaves the layer as it
        // was, from the template or the default.
        node.layer = layer;
      }
    } else if (value.IsInteger() && value.AsInt() >= 0 && value.AsInt() < Layers::c_Count) {
      node.layer = value.AsInt();
    } else {
      Bad(scope, node, "layer", "a layer name or a number 0..31", value);
    }
  }

  void ReadTransform(NodeDesc& node, const JsonValue& value, const Scope& scope) {
    if (!value.IsObject()) {
      Bad(scope, node, "transform", "an object", value);
      return;
    }
    for (const auto& [key, member] : value.Members()) {
      // A new context for each member, so that Error() speaks of this member alone.
      FieldContext context;
      bool ok = true;
      if (key == "position") {
        Vector3 v = node.position.value_or(Vector3::Zero());
        // Stored only when the read succeeds; a bad value leaves the optional as it was, so an
        // instance with a faulty position keeps its template's.
        if ((ok = FieldCodec<Vector3>::Read(member, v, context))) node.position = v;
      } else if (key == "rotation") {
        Quaternion q = node.rotation.value_or(Quaternion::Identity());
        if ((ok = FieldCodec<Quaternion>::Read(member, q, context))) node.rotation = q;
      } else if (key == "scale") {
        Vector3 v = node.scale.value_or(Vector3::One());
        if ((ok = FieldCodec<Vector3>::Read(member, v, context))) node.scale = v;
      } else {
        Log::Errorf("{}: {}: transform: unknown member '{}' (position, rotation, scale)", scope.file, node.Path(), key);
        continue;
      }
      if (!ok) Log::Errorf("{}: {}: transform.{}: {}", scope.file, node.Path(), key, context.Error());
    }
  }

  static void Bad(const Scope& scope, const NodeDesc& node, std::string_view key, std::string_view expected,
                  const JsonValue& got) {
    Log::Errorf("{}: {}: {}: expected {}, got {}", scope.file, node.Path(), key, expected, got.TypeName());
  }

  // --- step 2: objects --------------------------------------------------------------------

  GameObject* Build(NodeDesc& node, Scene* scene, Transform* parent) {
    GameObject* object = nullptr;
    // A scene file's roots come with a scene and no parent, and are put into that scene directly,
    // whichever scene is active. Children come with a parent and no scene. The root of an
    // instantiated template has no scene and perhaps no parent.
    if (parent || !scene) {
      object = GameObject::Create(node.name, parent);
    } else {
      object = scene->Adopt(std::make_unique<GameObject>(node.name));
      scene->AddRoot(object);
    }
    node.built = object;
    object->SetTag(node.tag);
    object->SetLayer(node.layer);
    Transform& transform = object->GetTransform();
    if (node.position) transform.SetLocalPosition(*node.position);
    if (node.rotation) transform.SetLocalRotation(*node.rotation);
    if (node.scale) transform.SetLocalScale(*node.scale);

    for (const ComponentDesc& desc : node.components) {
      const TypeInfo* type = TypeRegistry::Find(desc.type);
      if (!type || !type->create) {
        Log::Errorf("{}: {}: {} '{}'; left out", desc.scope->file, ObjectPath(*object),
                    type ? "cannot add a component of type" : "unknown component type", desc.type);
        continue;
      }
      Component* component = object->AddComponent(*type);
      // Without a component there is nothing to queue, so its fields are passed over as well.
      if (!component) continue;
      if (desc.enabled) {
        if (desc.enabled->IsBool()) {
          component->SetEnabled(desc.enabled->AsBool());
        } else {
          Log::Errorf("{}: {}: {}.enabled: expected true or false, got {}", desc.enabledScope->file,
                      ObjectPath(*object), desc.type, desc.enabled->TypeName());
        }
      }
      // Only noted here, because a field may refer to an object that is not built yet. The address
      // of `desc` stays good since all expansion is over by now and node.components no longer
      // grows; the nodes must live until ReadFields is done.
      m_pending.push_back(PendingFields{component, type, &desc});
    }
    if (!node.active) object->SetActive(false);
    for (auto& child : node.children) Build(*child, nullptr, &transform);
    return object;
  }

  // --- step 3: fields ---------------------------------------------------------------------

  void ReadFields() {
    for (const PendingFields& pending : m_pending) {
      for (const FieldValue& value : pending.desc->fields) {
        const FieldInfo* field = pending.type->FindField(value.name);
        if (!field) {
          Log::Errorf("{}: {}: {} has no field '{}'", value.scope->file, ObjectPath(pending.component->GetGameObject()),
                      pending.type->name, value.name);
          continue;
        }
        // The scope is the value's own, not the component's: one component can have a field from a
        // template and another from the scene, and each path is resolved in its own file.
        LoadFieldContext context(*this, *value.scope, *pending.component, *pending.type, value.name);
        if (!field->read(static_cast<Object*>(pending.component), *value.value, context)) {
          Log::Errorf("{}: {}", context.Where(), context.Error());
        }
      }
    }
  }

  GameObject* Resolve(const Scope& scope, std::string_view path) const {
    // A path from a template starts at that copy's root, so "Pivot" finds the Pivot of the same
    // copy. In a scene file "Main Camera/Pivot" is split: "Main Camera" is matched against the
    // file's roots, and "Pivot" is looked up below the match.
    if (scope.root) {
      GameObject* root = scope.root->built;
      if (!root) return nullptr;
      if (path == ".") return root;
      Transform* found = root->GetTransform().Find(path);
      return found ? &found->GetGameObject() : nullptr;
    }
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (const NodeDesc* root : m_fileRoots) {
      // Compares the names of the built objects, thus after instance names were applied. If
      // several roots share the name, the search goes on to the next when the rest of the path is
      // not found below this one.
      if (!root->built || root->built->Name() != first) continue;
      if (slash == std::string_view::npos) return root->built;
      Transform* found = root->built->GetTransform().Find(path.substr(slash + 1));
      if (found) return &found->GetGameObject();
    }
    return nullptr;
  }

  // Filled by BuildScene before building, and left empty by InstantiateTemplate, where each scope
  // has a root of its own. The nodes belong to BuildScene.
  std::vector<const NodeDesc*> m_fileRoots;  // a scene file's root objects

 private:
  struct PendingFields {
    Component* component;
    const TypeInfo* type;
    const ComponentDesc* desc;
  };

  std::vector<std::unique_ptr<Scope>> m_scopes;
  std::vector<std::shared_ptr<const Template>> m_templates;  // kept alive while building
  std::vector<std::string> m_templateStack;
  std::vector<PendingFields> m_pending;
};

// Defined down here because it needs the complete Builder, which is only declared at the point
// where LoadFieldContext is defined.
GameObject* LoadFieldContext::ResolvePath(std::string_view path) { return m_builder.Resolve(m_scope, path); }

}  // namespace

std::optional<JsonValue> SceneLoader::ReadFile(const std::string& fullPath, std::string_view file) {
  std::string text;
  if (!Resources::ReadTextFile(fullPath, text)) {
    Log::Errorf("{}: cannot be read ({})", file, fullPath);
    return std::nullopt;
  }
  std::string error;
  auto document = JsonValue::Parse(text, &error);
  // Only the syntax is judged here. A valid document of the wrong shape is returned, and
  // BuildScene refuses it.
  if (!document) Log::Errorf("{}: not valid JSON: {}", file, error);
  return document;
}

std::vector<GameObject*> SceneLoader::BuildScene(Scene& scene, const JsonValue& document, std::string_view file) {
  std::vector<GameObject*> roots;
  Builder builder;
  Scope& scope = builder.NewScope(std::string(file), nullptr);
  const JsonValue* objects = document.Find("objects");
  if (!document.IsObject() || !objects || !objects->IsArray()) {
    // The doubled braces are the format string's escape for a single one.
    Log::Errorf("{}: a scene file is {{ \"objects\": [ ... ] }}", file);
    return roots;
  }
  for (const auto& [key, value] : document.Members()) {
    if (key != "objects") Log::Errorf("{}: unknown member '{}'", file, key);
  }
  // Declared after the builder and so destroyed before it: the descriptions are already gone when
  // the batch closes. Builder's destructor must therefore not follow m_fileRoots or m_pending.
  std::vector<std::unique_ptr<NodeDesc>> nodes;
  for (const JsonValue& object : objects->Items()) {
    if (auto node = builder.Expand(object, scope, nullptr, 0)) {
      builder.m_fileRoots.push_back(node.get());
      nodes.push_back(std::move(node));
    }
  }
  // Every root is built before the first field is read, so an object early in the file can refer
  // to one listed later.
  for (auto& node : nodes) roots.push_back(builder.Build(*node, &scene, nullptr));
  builder.ReadFields();
  return roots;  // the builder's destructor closes the batch: Awake, then OnEnable
}

GameObject* SceneLoader::InstantiateTemplate(const Template& tmpl, Transform* parent, const Vector3* position,
                                             const Quaternion* rotation) {
  // Lives outside the block below, whose end destroys the builder and closes the batch before the
  // root is handed back.
  GameObject* root = nullptr;
  {
    Builder builder;
    // Not owned: the caller holds the template for the length of this call.
    std::shared_ptr<const Template> held(&tmpl, [](const Template*) {});
    auto node = builder.ExpandTemplate(held, nullptr, 0, tmpl.File());
    // Returning from here still closes the batch, through the builder's destructor.
    if (!node) return nullptr;
    root = builder.Build(*node, nullptr, parent);
    // Needs both values; with only one of them the local pose stays. It comes after Build, which
    // has set the parent and the template's local pose, and before the batch closes, so Awake
    // already sees the final place.
    if (position && rotation) root->GetTransform().SetPositionAndRotation(*position, *rotation);
    builder.ReadFields();
  }
  return root;
}

}  // namespace engine
