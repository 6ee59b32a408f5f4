#pragma once
// Display names for opponents and leaderboards: which lists are good enough to draw from, and
// draws of distinct names without replacement (a draw never loops waiting for a new name).

#include <cstddef>
#include <string>
#include <vector>

namespace game {

class Names {
 public:
  // The name the player goes by until it chooses another; never an opponent's name.
  static inline const std::string kPlayer = "You";
  // The fewest names a list must hold: the longest board's rows, and more than the race's four
  // opponents.
  static constexpr size_t kMinimumCount = 10;

  // Empty when `names` can be drawn from: at least kMinimumCount names, none empty, none "You",
  // no two alike. Otherwise why not, in a few words.
  static std::string Fault(const std::vector<std::string>& names);

  // `count` distinct names of `names` in random order (the engine's generator), drawn without
  // replacement and skipping `excluded`; fewer when the list has fewer distinct usable names.
  static std::vector<std::string> Draw(const std::vector<std::string>& names, size_t count,
                                       const std::string& excluded = kPlayer);
};

}  // namespace game
