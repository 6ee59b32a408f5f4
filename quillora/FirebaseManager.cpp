#include "quillora/FirebaseManager.h"

#include <array>

namespace quillora {

std::string_view FirebaseManager::Name(LevelType v) {
  static constexpr std::array<std::string_view, 9> names = {
      "Classic", "Boss", "Multiplayer", "Challenge", "MetaGame", "Puzzle", "Mode1", "Mode2", "Mode3"};
  return names.at(static_cast<size_t>(v));
}

std::string_view FirebaseManager::Name(LevelStatus v) {
  static constexpr std::array<std::string_view, 4> names = {"LevelStart", "LevelFailed", "LevelComplete",
                                                            "LevelSkip"};
  return names.at(static_cast<size_t>(v));
}

std::string_view FirebaseManager::Name(LevelFailReason v) {
  static constexpr std::array<std::string_view, 5> names = {"NotApplicable", "OutOfTime", "OutOfMoves",
                                                            "Collided", "OutOfHealth"};
  return names.at(static_cast<size_t>(v));
}

}  // namespace quillora
