#pragma once
// The player's progress as held in memory, and the keys it is stored under.

#include <string>

namespace game {

class UserData {
 public:
  static inline int currentLevelIndex = 0;  // 0-based; the level number is index + 1
  static inline int coins = 0;
  static inline bool isSound = true;
  static inline bool isVibrate = true;

  static inline const std::string prefs_currentLevelIndex = "currentLevelIndex";
  static inline const std::string prefs_coins = "coins";
  static inline const std::string prefs_isSound = "isSound";
  static inline const std::string prefs_isVibrate = "isVibrate";

  static void ResetToDefaults() {
    currentLevelIndex = 0;
    coins = 0;
    isSound = true;
    isVibrate = true;
  }
};

}  // namespace game
