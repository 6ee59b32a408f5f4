#pragma once
// One racer's record: the player ("You", index 0) or a simulated opponent (indices 1 to 4), and
// how it is kept in the preferences store under "Player_<index>_...".

#include <optional>
#include <string>

namespace game {

class Player {
 public:
  std::string name;
  int coins = 0;              // the player's coins when it entered; 0 for opponents
  float currentLevels = 0.0f;  // race levels done (opponents advance by fractions)
  float maxLevels = 0.0f;      // where this racer stops; the race's level count for the player

  Player() = default;
  // currentLevels 0 and maxLevels the race's level count.
  Player(std::string name, int initialCoins);

  void SavePlayerData(int playerIndex) const;
  // None when no racer is stored at that index (its name is empty or absent).
  static std::optional<Player> LoadPlayerData(int playerIndex);
  // Clears the record at that index, so a race with fewer opponents does not pick up an earlier
  // race's racer there.
  static void ClearPlayerData(int playerIndex);

  static std::string Key(int playerIndex, const char* field);
};

}  // namespace game
