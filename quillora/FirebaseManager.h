#pragma once
// Analytics names shared by the game and the SDK: the member names are sent as event names and
// values, so they are spelled exactly as the analytics side expects.

#include <string_view>

namespace quillora {

class FirebaseManager {
 public:
  enum class LevelType { Classic, Boss, Multiplayer, Challenge, MetaGame, Puzzle, Mode1, Mode2, Mode3 };
  enum class LevelStatus { LevelStart, LevelFailed, LevelComplete, LevelSkip };
  enum class LevelFailReason { NotApplicable, OutOfTime, OutOfMoves, Collided, OutOfHealth };

  static std::string_view Name(LevelType v);
  static std::string_view Name(LevelStatus v);
  static std::string_view Name(LevelFailReason v);
};

}  // namespace quillora
