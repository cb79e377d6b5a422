// SceneLoader: builds scene and template files into objects. Every asset with objects in it is
// written in this format, so it is described here in full.
//
// A scene file ("Scenes/<name>.json") lists root objects; a template file has exactly one root:
//
//   { "objects": [ <object>, ... ] }          scene
//   { "root": <object> }                      template
//
// An object:
//
//   { "name": "Main Camera",                 default "GameObject" (a template root: the file name)
//     "tag": "MainCamera",                   default "Untagged"
//     "layer": "Default",                    a name from engine::Layers, or the number 0..31
//     "active": true,
//     "transform": { "position": [0, 1, -10], "rotation": [10, 0, 0], "scale": [1, 1, 1] },
//                                            local to the parent; rotation in Euler degrees
//     "components": [ { "type": "Spinner", "enabled": true, "degreesPerSecond": 45,
//                       "target": "Main Camera/Pivot" } ],
//     "children": [ <object>, ... ] }
//
// Members at their default may be left out. A component lists its registered type and then any
// of its registered fields (Reflection.h says which value types a field takes); "enabled" is
// the component's own flag. Comments (// and /* */) are allowed.
//
// An instance of another template:
//
//   { "template": "Templates/Demo/Ring",     a resource path (no extension)
//     "name": "Ring 2", "transform": { "position": [3, 0, 0] },
//     "components": [ { "type": "Spinner", "degreesPerSecond": 10 } ],
//     "overrides": [ { "path": "Blade", "active": false,
//                      "components": [ { "type": "Spinner", "enabled": false } ] } ],
//     "children": [ <object>, ... ] }
//
// The template's root takes the name, tag, layer and active flag given here, and each transform
// member given ("position" alone keeps the template's rotation and scale). "components" merge
// into the root's by type: a type the root has gets these field values over its own, a new
// type is added. "overrides" do the same to the descendant at "path" (below the instance's
// root). "children" are added after the template's own. Templates may contain instances of
// other templates; one that contains itself, or nesting deeper than 16, is refused.
//
// Object references (Ref<GameObject>, Ref<T>, event binding targets) are paths of names joined
// by "/", resolved once the whole file's tree exists, in the file where the path is written:
//   - in a scene file the first name is a root object of that file: "Main Camera/Pivot";
//   - in a template file the path is below the root of that copy: "Pivot", "Blade/Tip";
//     "." is the root itself.
// So a template's own references always point into the same copy, and values written on an
// instance in a scene use the scene's paths. A path that names nothing is logged and left null.
//
// Building runs in one lifecycle batch: every object gets Awake (parents before children), then
// OnEnable, after the whole tree exists and every field is set. Mistakes do not stop a load:
// a file that does not parse, an unknown component type or field, or a value of the wrong type
// is logged (Log::Error, naming the file, the object's path and the field) and skipped.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/JsonValue.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class GameObject;
class Scene;
class Template;
class Transform;

class SceneLoader {
 public:
  // Reads and parses a file. Logs (naming `file`, a path for messages) and answers nullopt if it
  // cannot be read or parsed.
  static std::optional<JsonValue> ReadFile(const std::string& fullPath, std::string_view file);

  // Builds a parsed scene file's objects as roots of `scene`, in file order; they have had Awake
  // and OnEnable when this returns. Returns the roots made.
  static std::vector<GameObject*> BuildScene(Scene& scene, const JsonValue& document, std::string_view file);

  // Builds a copy of a template under `parent` (or as a root of the active scene). With
  // `position` and `rotation` the copy's root is placed there in world space; otherwise it keeps
  // the template root's local pose. nullptr if the template has no usable root.
  static GameObject* InstantiateTemplate(const Template& tmpl, Transform* parent, const Vector3* position,
                                         const Quaternion* rotation);
};

}  // namespace engine
