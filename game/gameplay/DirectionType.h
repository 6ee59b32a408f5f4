#pragma once
// The shape of a vehicle's route: which arrow it shows and how many route segments its move
// prediction examines.

#include <optional>
#include <string_view>

namespace game {

enum class DirectionType { Forward = 0, ReverseRight = 1, ReverseLeft = 2, Right = 3, Left = 4 };

// Route segments examined before a move: Forward 1, Right/Left 2, ReverseRight/ReverseLeft 3.
int SegmentsExamined(DirectionType type);
std::string_view DirectionTypeName(DirectionType type);
std::optional<DirectionType> ParseDirectionType(std::string_view name);

}  // namespace game
