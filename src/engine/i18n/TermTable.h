// TermTable: the terms of one language, read from its text file in assets/Localization/. Keys
// are "Category/Name"; the file groups them under category headings so it stays easy to edit:
//
//   # Comments start a line with '#'.
//   [MainMenu]
//   QuitConfirm = Do you really want to quit?
//   Help = Help\nand more          ("\n" breaks a line, "\t" is a tab, "\\" a backslash,
//                                   "\s" a space that trimming keeps)
//   Tips/Tip01 = ...               (a name with '/' is a whole key, whatever the heading)
//   InstructionsGlobal = <<<       (a block: every line up to ">>>" alone on a line)
//   First paragraph.
//
//   Second paragraph.
//   >>>
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class TermTable {
 public:
  // Adds the terms of `text` (a later duplicate replaces the earlier one). Lines that are not
  // terms, and a block left open, are logged with `file` and the line number, and skipped.
  void Parse(std::string_view text, std::string_view file);

  // The text of a key, or nullptr.
  const std::string* Find(std::string_view key) const;
  // Every key, in the order of first appearance.
  const std::vector<std::string>& Keys() const { return m_keys; }
  std::size_t Size() const { return m_keys.size(); }
  void Set(std::string key, std::string text);

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, std::string, Hash, std::equal_to<>> m_terms;
  std::vector<std::string> m_keys;
};

}  // namespace engine
