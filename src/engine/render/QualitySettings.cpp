/*
 * Keeps the quality level and texture limit in statics, with setters that clamp input instead of
 * rejecting it.
 */
#include "engine/render/QualitySettings.h"

#include "engine/math/Mathf.h"

namespace engine {

void QualitySettings::SetQualityLevel(int level) {
  // Three names give 0..2: 7 becomes 2, -1 becomes 0.
  s_level = Mathf::Clamp(level, 0, static_cast<int>(Names().size()) - 1);
}

const std::vector<std::string>& QualitySettings::Names() {
  static const std::vector<std::string> names = {"Low", "Medium", "High"};
  return names;
}

void QualitySettings::SetMasterTextureLimit(int limit) { s_textureLimit = Mathf::Clamp(limit, 0, 3); }

void QualitySettings::Reset() {
  s_level = c_High;
  s_textureLimit = 0;
}

}  // namespace engine
