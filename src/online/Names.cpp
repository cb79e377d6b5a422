/*
 * Makes up random names from two tables of words that are read from the resources at first use and
 * then kept for later draws. FirstNames and LastNames call EnsureLoaded before they hand out a
 * table, and the name builders go through them, so no separate loading call is needed.
 * SetTablesForTests fills the same shared tables directly.
 */
#include "online/Names.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/TextAsset.h"
#include "foundation/Numbers.h"

namespace {

struct Tables {
  // Tells a table that was read and came out empty from one not read yet, so a missing table is
  // not looked up again at each call.
  bool loaded = false;
  std::vector<std::string> first;
  std::vector<std::string> last;
};

Tables& TheTables() {
  static Tables tables;
  return tables;
}

// One name a line; blank lines are skipped, and a table that breaks the limits is read as
// empty rather than half.
std::vector<std::string> ReadTable(const char* path) {
  std::vector<std::string> names;
  const std::shared_ptr<engine::TextAsset> asset = engine::Resources::Load<engine::TextAsset>(path);
  if (!asset) {
    engine::Log::Warningf("Names: the table {} is missing; names come out blank", path);
    return names;
  }
  std::string_view text = asset->Text();
  while (!text.empty()) {
    // Without a further line break, find gives npos and min turns that into the rest of the text.
    // For "Ann\nBo" the first pass takes 3 bytes and removes 4; the second takes 2 and empties the
    // text.
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (line.empty()) continue;
    // The count is tested before the name is added, so a table of exactly c_MaxNames names still
    // passes.
    if (line.size() > Names::c_MaxNameLength || names.size() >= Names::c_MaxNames) {
      engine::Log::Warningf("Names: the table {} has a line or lines beyond the limits; it is not used", path);
      return {};
    }
    names.emplace_back(line);
  }
  return names;
}

// An index from 0 to the table's last one, each equally likely.
std::size_t Draw(const std::vector<std::string>& table) {
  // The upper bound is not drawn itself, hence size() and not one less. The table must not be
  // empty, which the callers check first.
  return static_cast<std::size_t>(Numbers::RandomNumber(0, static_cast<int>(table.size())));
}

// The first character of a name, whole even when it takes several bytes.
std::string FirstLetter(const std::string& name) {
  if (name.empty()) return {};
  // In UTF-8 the bytes that continue a character start with the bits 10, which the mask 0xC0
  // singles out. "É" is C3 A9, so the length grows to 2.
  std::size_t length = 1;
  while (length < name.size() && (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80) ++length;
  return name.substr(0, length);
}

}  // namespace

void Names::EnsureLoaded() {
  Tables& tables = TheTables();
  if (tables.loaded) return;
  tables.first = ReadTable("Data/FirstNames");
  tables.last = ReadTable("Data/LastNames");
  tables.loaded = true;
}

const std::vector<std::string>& Names::FirstNames() {
  EnsureLoaded();
  return TheTables().first;
}

const std::vector<std::string>& Names::LastNames() {
  EnsureLoaded();
  return TheTables().last;
}

std::string Names::GetFullName(bool LastNameFirst) {
  // Both parts are drawn before they are joined, so the order of the random draws is the same for
  // either layout.
  const std::string first = GetFirstName();
  const std::string last = GetLastName();
  return LastNameFirst ? last + ", " + first : first + " " + last;
}

std::string Names::GetFirstName() {
  const std::vector<std::string>& names = FirstNames();
  if (names.empty()) return {};
  const std::size_t entry = Draw(names);
  std::string name = names[entry];
  // The draw gives 0 to 99. Were the chance 30, then 0 to 69 would return the plain name and 70 to
  // 99 would add an initial. A table of one name has no other entry to take it from.
  if (Numbers::RandomNumber(0, 100) < 100 - c_InitialChancePercent || names.size() < 2) return name;
  // Another entry in one draw: a draw from one fewer, moved past the given name's own.
  std::size_t other = static_cast<std::size_t>(Numbers::RandomNumber(0, static_cast<int>(names.size()) - 1));
  // With five names and entry 2, the draw gives 0 to 3: 0 and 1 stay, 2 and 3 become 3 and 4.
  // Entry 2 is never hit, and the other four stay equally likely.
  if (other >= entry) ++other;
  return name + " " + FirstLetter(names[other]) + ".";
}

std::string Names::GetLastName() {
  const std::vector<std::string>& names = LastNames();
  return names.empty() ? std::string() : names[Draw(names)];
}

void Names::SetTablesForTests(std::vector<std::string> firstNames, std::vector<std::string> lastNames) {
  Tables& tables = TheTables();
  tables.first = std::move(firstNames);
  tables.last = std::move(lastNames);
  // Two empty tables count as not loaded, so the next request reads the resources again; one
  // filled table is enough to keep both as given.
  tables.loaded = !tables.first.empty() || !tables.last.empty();
}
