// TextAsset: the contents of a text file under assets/ (data tables, patch notes, term lists),
// loaded with Resources::Load<TextAsset>("Data/AirplaneSpecs") from .txt, .csv, .json, .xml or .md.
#pragma once

#include <string>
#include <utility>

namespace engine {

class TextAsset {
 public:
  TextAsset(std::string name, std::string text) : m_name(std::move(name)), m_text(std::move(text)) {}

  // The file name without folder or extension ("AirplaneSpecs").
  const std::string& Name() const { return m_name; }
  const std::string& Text() const { return m_text; }

 private:
  std::string m_name;
  std::string m_text;
};

}  // namespace engine
