/*
 * Vets name lists and draws random distinct names from them; Fault reports the first problem it
 * meets, while Draw filters such entries out itself, so it also works on a list that Fault would
 * refuse.
 */
#include "game/profile/Names.h"

#include <algorithm>
#include <set>
#include <utility>

#include "engine/math/Random.h"

namespace game {

std::string Names::Fault(const std::vector<std::string>& names) {
  if (names.size() < kMinimumCount) {
    return std::to_string(names.size()) + " names, fewer than " + std::to_string(kMinimumCount);
  }
  std::set<std::string> seen;
  for (const std::string& name : names) {
    if (name.empty()) return "an empty name";
    if (name == kPlayer) return "the player's own name \"" + kPlayer + "\"";
    if (!seen.insert(name).second) return "\"" + name + "\" twice";
  }
  return "";
}

std::vector<std::string> Names::Draw(const std::vector<std::string>& names, size_t count,
                                     const std::string& excluded) {
  std::vector<std::string> pool;
  std::set<std::string> seen;
  for (const std::string& name : names) {
    if (!name.empty() && name != excluded && seen.insert(name).second) pool.push_back(name);
  }
  // A partial Fisher-Yates shuffle: each pick is uniform over the names not drawn yet.
  const size_t n = std::min(count, pool.size());
  for (size_t i = 0; i < n; ++i) {
    // The upper bound has to be exclusive, since pool.size() is no valid index; with 10 names and
    // i = 2, j falls in 2..9, leaving slots 0 and 1 as drawn.
    const int j = engine::Random::Range(static_cast<int>(i), static_cast<int>(pool.size()));
    std::swap(pool[i], pool[static_cast<size_t>(j)]);
  }
  pool.resize(n);
  return pool;
}

}  // namespace game
