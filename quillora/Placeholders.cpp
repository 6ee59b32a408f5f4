/*
 * Gives the text name of a placement from a table indexed by the enum value.
 */
#include "quillora/Placeholders.h"

#include <array>

namespace quillora {

// The table must keep the enum's order: Selection1 is 3 and reads the fourth entry. A value
// outside 0 to 12 throws std::out_of_range.
std::string_view PlaceholderName(Placeholders p) {
  static constexpr std::array<std::string_view, 13> names = {
      "Default", "Menu", "Selection", "Selection1", "LevelComplete", "LevelFailed", "GamePlay",
      "GamePlay1", "AdBreak", "Revive", "Reward", "SkipLevel", "Shop"};
  return names.at(static_cast<size_t>(p));
}

}  // namespace quillora
