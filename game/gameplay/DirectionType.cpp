/*
 * Converts a route shape to its segment count, and to and from its name through one shared table.
 */
#include "game/gameplay/DirectionType.h"

#include <array>

namespace game {
namespace {
// Indexed by the enum's numeric value, so the order must follow DirectionType: entry 3 is "Right"
// because Right = 3.
constexpr std::array<std::string_view, 5> kNames = {"Forward", "ReverseRight", "ReverseLeft", "Right", "Left"};
}

int SegmentsExamined(DirectionType type) {
  switch (type) {
    case DirectionType::Forward: return 1;
    case DirectionType::Right:
    case DirectionType::Left: return 2;
    case DirectionType::ReverseRight:
    case DirectionType::ReverseLeft: return 3;
  }
  return 1;
}

std::string_view DirectionTypeName(DirectionType type) { return kNames.at(static_cast<size_t>(type)); }

// The match is exact, case included: "forward" gives nullopt.
std::optional<DirectionType> ParseDirectionType(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == name) return static_cast<DirectionType>(i);
  }
  return std::nullopt;
}

}  // namespace game
