/*
 * Turns a parsed JSON plane description into a PlaneModelDesc, or into one logged error and no
 * description. Load checks the model name, reads the document and passes it to FromJson, which
 * walks the lists in turn and fills a fresh entry for each element. All of them report to one
 * shared Reader, whose first recorded mistake stops the list loops and decides at the end whether
 * a description is returned. An absent member leaves the struct's default in place. Checks that
 * compare entries or follow names from one list to another run after the lists have been read.
 */
#include "combat/PlaneModelDesc.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "engine/core/JsonValue.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneLoader.h"

using engine::JsonValue;
using engine::Vector3;

namespace {

// Pairs the spelling used in the JSON with its enumerator; Reader::Name searches arrays of these
// from front to back.
template <typename E>
struct NamedValue {
  std::string_view name;
  E value;
};

// An enumerator without a row cannot be chosen from a file. Spellings are compared exactly, case
// included, so "camo" is refused. The same holds for the three tables below.
constexpr NamedValue<PlanePaint> c_Paints[] = {
    {"Camo", PlanePaint::Camo},       {"Underside", PlanePaint::Underside}, {"Glass", PlanePaint::Glass},
    {"Black", PlanePaint::Black},     {"White", PlanePaint::White},         {"Yellow", PlanePaint::Yellow},
    {"Red", PlanePaint::Red},         {"Metal", PlanePaint::Metal},         {"Dark", PlanePaint::Dark},
    {"Cowling", PlanePaint::Cowling}, {"Chequer", PlanePaint::Chequer},
};
constexpr NamedValue<PlaneScheme> c_Schemes[] = {
    {"Splinter", PlaneScheme::Splinter},     {"GreyMottle", PlaneScheme::GreyMottle},
    {"RocketGrey", PlaneScheme::RocketGrey}, {"JapanGrey", PlaneScheme::JapanGrey},
    {"JapanGreen", PlaneScheme::JapanGreen}, {"ItalySand", PlaneScheme::ItalySand},
    {"Chequer", PlaneScheme::Chequer},
};
constexpr NamedValue<PlaneNation> c_Nations[] = {
    {"Germany", PlaneNation::Germany}, {"Japan", PlaneNation::Japan}, {"Italy", PlaneNation::Italy}};
constexpr NamedValue<PlaneMarkingKind> c_Markings[] = {
    {"Balkenkreuz", PlaneMarkingKind::Balkenkreuz},
    {"Hinomaru", PlaneMarkingKind::Hinomaru},
    {"Roundel", PlaneMarkingKind::Roundel},
    {"SavoyCross", PlaneMarkingKind::SavoyCross},
    {"Band", PlaneMarkingKind::Band},
};

// Reads members into plain values and remembers the first mistake, so one bad value names
// itself and the whole description is refused instead of building half a plane.
class Reader {
 public:
  explicit Reader(std::string_view file) : m_file(file) {}

  // The error text doubles as the failure flag. Fail puts ": " into it, so a recorded mistake is
  // never an empty string.
  bool Ok() const { return m_error.empty(); }
  void Fail(const std::string& where, const std::string& what) {
    // Later mistakes are dropped, so a follow-up failure cannot hide its cause and callers may go
    // on reading after one.
    if (m_error.empty()) m_error = where + ": " + what;
  }
  const std::string& Error() const { return m_error; }
  const std::string& File() const { return m_file; }

  void Number(const JsonValue& object, std::string_view key, float& out, const std::string& where) {
    const JsonValue* value = object.Find(key);
    if (!value) return;
    // The type test comes first, so AsDouble is asked only of numbers; infinities and NaN are
    // refused along with wrong types.
    if (!value->IsNumber() || !std::isfinite(value->AsDouble())) {
      Fail(where + "." + std::string(key), "expected a number, got " + std::string(value->TypeName()));
      return;
    }
    out = value->AsFloat();
  }
  void Positive(const JsonValue& object, std::string_view key, float& out, const std::string& where) {
    Number(object, key, out, where);
    // Find limits the check to members the file gives. If Number has already failed on the type,
    // its message stands, because Fail keeps the first. Zero is refused too.
    if (object.Find(key) && !(out > 0)) Fail(where + "." + std::string(key), "must be above 0");
  }
  // Both bounds are included: with 2 to 6, the values 2 and 6 pass, while 7 and 2.5 are refused.
  void Integer(const JsonValue& object, std::string_view key, int& out, int least, int most, const std::string& where) {
    const JsonValue* value = object.Find(key);
    if (!value) return;
    if (!value->IsInteger() || value->AsInt() < least || value->AsInt() > most) {
      Fail(where + "." + std::string(key),
           "expected a whole number from " + std::to_string(least) + " to " + std::to_string(most));
      return;
    }
    out = value->AsInt();
  }
  void Flag(const JsonValue& object, std::string_view key, bool& out, const std::string& where) {
    const JsonValue* value = object.Find(key);
    if (!value) return;
    if (!value->IsBool()) {
      Fail(where + "." + std::string(key), "expected true or false");
      return;
    }
    out = value->AsBool();
  }
  void Text(const JsonValue& object, std::string_view key, std::string& out, const std::string& where) {
    const JsonValue* value = object.Find(key);
    if (!value) return;
    if (!value->IsString()) {
      Fail(where + "." + std::string(key), "expected a text");
      return;
    }
    out = value->AsString();
  }
  void Point(const JsonValue& object, std::string_view key, Vector3& out, const std::string& where) {
    const JsonValue* value = object.Find(key);
    if (!value) return;
    float v[3] = {};
    // Numbers may fill part of v before it meets a bad element, so it works on a local buffer: [1,
    // 2, "x"] leaves `out` as it was.
    if (!Numbers(*value, v, 3)) {
      Fail(where + "." + std::string(key), "expected [x, y, z]");
      return;
    }
    out = Vector3(v[0], v[1], v[2]);
  }
  // E is deduced from both `out` and the table, so passing the table of another enum does not
  // compile.
  template <typename E, std::size_t N>
  void Name(const JsonValue& object, std::string_view key, E& out, const NamedValue<E> (&table)[N],
            const std::string& where) {
    const JsonValue* value = object.Find(key);
    if (!value) return;
    // A value that is not a string falls through to the same message as an unknown name.
    if (value->IsString()) {
      for (const auto& entry : table) {
        if (entry.name == *value->StringIf()) {
          out = entry.value;
          return;
        }
      }
    }
    // Built only on failure, from the table itself, so the message follows any new row:
    // "struts[0].paint: expected one of Camo, Underside, ...".
    std::string names;
    for (const auto& entry : table) names += (names.empty() ? "" : ", ") + std::string(entry.name);
    Fail(where + "." + std::string(key), "expected one of " + names);
  }
  // The array at `key` (none: empty); a value that is no array is a mistake.
  const JsonValue::Array* List(const JsonValue& object, std::string_view key, const std::string& where) {
    // Lets every path return a non-null pointer, so callers loop without a check; static, because
    // the pointer outlives the call.
    static const JsonValue::Array empty;
    const JsonValue* value = object.Find(key);
    // An explicit null counts as no list here, whereas the readers of single values refuse it.
    if (!value || value->IsNull()) return &empty;
    if (!value->IsArray()) {
      Fail(where + "." + std::string(key), "expected a list");
      return &empty;
    }
    // Points into the document, which must stay alive and unchanged while the list is walked.
    return &value->Items();
  }
  bool Object(const JsonValue& value, const std::string& where) {
    if (value.IsObject()) return true;
    Fail(where, "expected an object");
    return false;
  }
  // A member no reader knows is most likely a misspelt one, which would silently keep its
  // default: name it (the model is still built).
  void Known(const JsonValue& object, std::initializer_list<std::string_view> keys, const std::string& where) {
    // Only logs and leaves m_error alone. The key list at each call has to match the members read
    // beside it, or a member that is read would be reported as ignored.
    for (const auto& [key, value] : object.Members()) {
      if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
        engine::Log::Warningf("Plane model {}: {}.{} is not a member the builder knows; ignored", m_file, where, key);
      }
    }
  }
  // The length must match exactly. After a false return `out` may be partly overwritten, so
  // callers pass scratch arrays.
  static bool Numbers(const JsonValue& value, float* out, std::size_t count) {
    if (!value.IsArray() || value.Size() != count) return false;
    for (std::size_t i = 0; i < count; ++i) {
      if (!value[i].IsNumber() || !std::isfinite(value[i].AsDouble())) return false;
      out[i] = value[i].AsFloat();
    }
    return true;
  }

 private:
  // An owned copy, so the Reader does not depend on the lifetime of the caller's view.
  std::string m_file;
  std::string m_error;
};

void ReadLoft(Reader& in, const JsonValue& json, const std::string& where, PlaneLoft& loft) {
  if (!in.Object(json, where)) return;
  in.Known(json, {"name", "at", "sides", "mirror", "paint", "sections"}, where);
  in.Text(json, "name", loft.name, where);
  in.Point(json, "at", loft.at, where);
  in.Integer(json, "sides", loft.sides, 3, 32, where);
  in.Flag(json, "mirror", loft.mirror, where);
  in.Name(json, "paint", loft.paint, c_Paints, where);
  // The name has been read by now, so a wrong type is reported as "lofts[0].Fuselage.sections".
  const auto* sections = in.List(json, "sections", where + "." + loft.name);
  for (std::size_t i = 0; i < sections->size(); ++i) {
    float v[4] = {};
    // Only negative half sizes are refused here; zero is legal at an end, and the checks after the
    // sort decide where it may stand.
    if (!Reader::Numbers((*sections)[i], v, 4) || v[2] < 0 || v[3] < 0) {
      in.Fail(where + ".sections[" + std::to_string(i) + "]",
              "expected [z, y, halfWidth, halfHeight], sizes 0 or more");
      return;
    }
    loft.sections.push_back({v[0], v[1], v[2], v[3]});
  }
  // The file may list sections in any order. Sorting must come before the checks below, which
  // compare neighbours and treat the first and last entries as the ends.
  std::sort(loft.sections.begin(), loft.sections.end(), [](const auto& a, const auto& b) { return a.z < b.z; });
  if (loft.sections.size() < 2) {
    in.Fail(where + ".sections", "a body needs at least two sections");
    return;
  }
  for (std::size_t i = 1; i < loft.sections.size(); ++i) {
    // After the sort the difference is never negative, so one test catches equal and nearly equal
    // positions: 1.0 and 1.00005 are refused, 1.0 and 1.01 pass.
    if (loft.sections[i].z - loft.sections[i - 1].z < 1e-4f) {
      in.Fail(where + ".sections", "two sections at the same z");
      return;
    }
  }
  // With two sections the inner loop below has nothing to test, so a body without volume is caught
  // here. A cone passes: a 0 by 0 end gives 0, but a 0.5 by 0.5 end gives 0.25.
  if (loft.sections.size() == 2 && loft.sections[0].halfWidth * loft.sections[0].halfHeight <= 0 &&
      loft.sections[1].halfWidth * loft.sections[1].halfHeight <= 0) {
    in.Fail(where + ".sections", "a body needs a section with some width and height");
    return;
  }
  // A body must have some thickness: inner sections that come to a point would pinch it.
  for (std::size_t i = 1; i + 1 < loft.sections.size(); ++i) {
    // One zero half size is enough to refuse: an inner section 0.4 wide and 0 high would be a flat
    // line.
    if (loft.sections[i].halfWidth <= 0 || loft.sections[i].halfHeight <= 0) {
      in.Fail(where + ".sections[" + std::to_string(i) + "]", "only the end sections may come to a point");
      return;
    }
  }
}

void ReadSurface(Reader& in, const JsonValue& json, const std::string& where, PlaneSurface& surface) {
  if (!in.Object(json, where)) return;
  in.Known(json,
           {"name", "root", "span", "chord", "taper", "sweep", "dihedral", "thickness", "vertical", "mirror", "paint",
            "panels"},
           where);
  in.Text(json, "name", surface.name, where);
  in.Point(json, "root", surface.root, where);
  in.Positive(json, "span", surface.span, where);
  in.Positive(json, "chord", surface.chord, where);
  in.Positive(json, "taper", surface.taper, where);
  in.Number(json, "sweep", surface.sweep, where);
  in.Number(json, "dihedral", surface.dihedral, where);
  in.Positive(json, "thickness", surface.thickness, where);
  in.Flag(json, "vertical", surface.vertical, where);
  in.Flag(json, "mirror", surface.mirror, where);
  in.Name(json, "paint", surface.paint, c_Paints, where);
  // The limits themselves are allowed. Reading goes on after a failure here, but the recorded
  // error still refuses the description.
  if (std::fabs(surface.sweep) > 75 || std::fabs(surface.dihedral) > 80) {
    in.Fail(where, "sweep and dihedral must stay within 75 and 80 degrees");
  }
  const auto* panels = in.List(json, "panels", where);
  // Starting at 0 forces the first panel to end above 0, so it has some width.
  float last = 0;
  for (std::size_t i = 0; i < panels->size(); ++i) {
    float v[2] = {};
    // Each fraction must exceed the one before. [[0.3, -12], [1.0, 9]] passes as 0 to 0.3, then
    // 0.3 to 1; a second fraction of 0.3 would fail. The small excess over 1 tolerates rounding.
    if (!Reader::Numbers((*panels)[i], v, 2) || v[0] <= last || v[0] > 1.0001f || std::fabs(v[1]) > 80) {
      in.Fail(where + ".panels[" + std::to_string(i) + "]",
              "expected [spanFraction, dihedral] with fractions rising to 1 and dihedral within 80 degrees");
      return;
    }
    last = v[0];
    surface.panels.push_back({v[0], v[1]});
  }
  // The last panel is made to end exactly at the tip, whether it was given as 1.00005 or 0.8, so
  // the panels cover the whole span.
  if (!surface.panels.empty()) surface.panels.back().spanFraction = 1;
}

void ReadStrut(Reader& in, const JsonValue& json, const std::string& where, PlaneStrut& strut) {
  if (!in.Object(json, where)) return;
  in.Known(json, {"from", "to", "width", "mirror", "paint"}, where);
  in.Point(json, "from", strut.from, where);
  in.Point(json, "to", strut.to, where);
  in.Positive(json, "width", strut.width, where);
  in.Flag(json, "mirror", strut.mirror, where);
  in.Name(json, "paint", strut.paint, c_Paints, where);
  // Ends less than a millimetre apart give the rod no usable direction.
  if (Vector3::Distance(strut.from, strut.to) < 1e-3f) in.Fail(where, "a strut needs two different ends");
}

void ReadMarking(Reader& in, const JsonValue& json, const std::string& where, PlaneMarking& marking) {
  if (!in.Object(json, where)) return;
  in.Known(json, {"kind", "on", "span", "chord", "z", "size", "top", "bottom", "paint"}, where);
  in.Name(json, "kind", marking.kind, c_Markings, where);
  // Only stored here; FromJson looks the name up later, once the bodies and surfaces are known.
  in.Text(json, "on", marking.on, where);
  in.Number(json, "span", marking.span, where);
  in.Number(json, "chord", marking.chord, where);
  in.Number(json, "z", marking.z, where);
  in.Positive(json, "size", marking.size, where);
  in.Flag(json, "top", marking.top, where);
  in.Flag(json, "bottom", marking.bottom, where);
  in.Name(json, "paint", marking.paint, c_Paints, where);
}

}  // namespace

const PlaneLoft* PlaneModelDesc::FindLoft(std::string_view name) const {
  // The first match in list order wins when names repeat. The pointer refers into the vector, so
  // adding lofts or destroying the description invalidates it.
  for (const auto& loft : lofts) {
    if (loft.name == name) return &loft;
  }
  return nullptr;
}

const PlaneSurface* PlaneModelDesc::FindSurface(std::string_view name) const {
  // Same rules as FindLoft: exact match, first one wins, and the pointer lasts only while the
  // vector is left unchanged.
  for (const auto& surface : surfaces) {
    if (surface.name == name) return &surface;
  }
  return nullptr;
}

std::optional<PlaneModelDesc> PlaneModelDesc::FromJson(const JsonValue& document, std::string_view file) {
  Reader in(file);
  PlaneModelDesc desc;
  // A document that is not an object skips all reading and ends at the error branch below.
  if (in.Object(document, "description")) {
    in.Known(document,
             {"name", "nation", "scheme", "unitsPerMetre", "lofts", "surfaces", "struts", "propellers", "engines",
              "markings"},
             "description");
    in.Text(document, "name", desc.name, "description");
    in.Name(document, "nation", desc.nation, c_Nations, "description");
    in.Name(document, "scheme", desc.scheme, c_Schemes, "description");
    in.Positive(document, "unitsPerMetre", desc.unitsPerMetre, "description");

    const auto* lofts = in.List(document, "lofts", "description");
    for (std::size_t i = 0; i < lofts->size() && in.Ok(); ++i) {
      // The entry is appended before it is read, so a failure leaves it half filled; it is
      // discarded with the rest of desc. The reference is used only during this call, since the
      // next append may move the entries.
      ReadLoft(in, (*lofts)[i], "lofts[" + std::to_string(i) + "]", desc.lofts.emplace_back());
    }
    const auto* surfaces = in.List(document, "surfaces", "description");
    for (std::size_t i = 0; i < surfaces->size() && in.Ok(); ++i) {
      ReadSurface(in, (*surfaces)[i], "surfaces[" + std::to_string(i) + "]", desc.surfaces.emplace_back());
    }
    const auto* struts = in.List(document, "struts", "description");
    for (std::size_t i = 0; i < struts->size() && in.Ok(); ++i) {
      ReadStrut(in, (*struts)[i], "struts[" + std::to_string(i) + "]", desc.struts.emplace_back());
    }
    const auto* propellers = in.List(document, "propellers", "description");
    for (std::size_t i = 0; i < propellers->size() && in.Ok(); ++i) {
      const JsonValue& json = (*propellers)[i];
      const std::string where = "propellers[" + std::to_string(i) + "]";
      PlanePropeller& prop = desc.propellers.emplace_back();
      // Object has already recorded the failure, so leaving the loop is enough to refuse the
      // description.
      if (!in.Object(json, where)) break;
      in.Known(json, {"at", "radius", "blades", "mirror"}, where);
      in.Point(json, "at", prop.at, where);
      in.Positive(json, "radius", prop.radius, where);
      in.Integer(json, "blades", prop.blades, 2, 6, where);
      in.Flag(json, "mirror", prop.mirror, where);
    }
    const auto* engines = in.List(document, "engines", "description");
    for (std::size_t i = 0; i < engines->size() && in.Ok(); ++i) {
      const JsonValue& json = (*engines)[i];
      const std::string where = "engines[" + std::to_string(i) + "]";
      PlaneEngine& engine = desc.engines.emplace_back();
      if (!in.Object(json, where)) break;
      in.Known(json, {"at", "radius", "mirror"}, where);
      in.Point(json, "at", engine.at, where);
      in.Positive(json, "radius", engine.radius, where);
      in.Flag(json, "mirror", engine.mirror, where);
    }
    const auto* markings = in.List(document, "markings", "description");
    for (std::size_t i = 0; i < markings->size() && in.Ok(); ++i) {
      ReadMarking(in, (*markings)[i], "markings[" + std::to_string(i) + "]", desc.markings.emplace_back());
    }
  }
  if (in.Ok() && desc.lofts.empty()) in.Fail("lofts", "a plane needs at least one body");
  if (in.Ok()) {
    for (const auto& marking : desc.markings) {
      // Run after all lists, so a marking may name any part wherever it stands in the file. Only
      // the existence of the target is checked, not whether the kind suits it.
      if (!desc.FindLoft(marking.on) && !desc.FindSurface(marking.on)) {
        in.Fail("markings", "no body or surface named '" + marking.on + "'");
        break;
      }
    }
  }
  if (in.Ok() && desc.propellers.size() > 1) {
    for (const auto& prop : desc.propellers) {
      // Everything is compared exactly with the first propeller, defaults included: one that omits
      // its radius counts as 1.5 and clashes with a neighbour of 1.7.
      if (prop.radius != desc.propellers.front().radius || prop.blades != desc.propellers.front().blades) {
        in.Fail("propellers", "every propeller of a plane has the same radius and blade count");
        break;
      }
    }
  }
  // The single exit for mistakes: one message is logged, and the partly filled description never
  // reaches the caller.
  if (!in.Ok()) {
    engine::Log::Errorf("Plane model {}: {}", file, in.Error());
    return std::nullopt;
  }
  return desc;
}

std::optional<PlaneModelDesc> PlaneModelDesc::Load(std::string_view model) {
  const std::string file = std::string(c_Folder) + std::string(model) + ".json";
  // The name becomes part of a path, so an empty one, or one with a slash or "..", is refused
  // before any file is read.
  if (model.empty() || model.find('/') != std::string_view::npos || model.find("..") != std::string_view::npos) {
    engine::Log::Errorf("Plane model: '{}' is not a model name", model);
    return std::nullopt;
  }
  auto document = engine::SceneLoader::ReadFile(engine::Resources::Current().FullPath(file), file);
  if (!document) return std::nullopt;
  auto desc = FromJson(*document, file);
  // FromJson leaves a missing name empty; only here is the model name known to stand in for it.
  if (desc && desc->name.empty()) desc->name = std::string(model);
  return desc;
}
