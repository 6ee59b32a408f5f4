#include "game/race/RaceStore.h"

#include <limits>

#include "engine/prefs/PlayerPrefs.h"

namespace game {

using engine::PlayerPrefs;

// Each read's default differs from the value, so an absent key (or one of another type, which
// reads as the default) is always written.
void RaceStore::Int(std::string_view key, int value) {
  if (PlayerPrefs::GetInt(key, ~value) != value) PlayerPrefs::SetInt(key, value);
}

void RaceStore::Float(std::string_view key, float value) {
  if (!(PlayerPrefs::GetFloat(key, std::numeric_limits<float>::quiet_NaN()) == value)) {
    PlayerPrefs::SetFloat(key, value);
  }
}

void RaceStore::String(std::string_view key, std::string_view value) {
  static constexpr std::string_view kAbsent = "\x01";
  if (value == kAbsent || PlayerPrefs::GetString(key, kAbsent) != value) PlayerPrefs::SetString(key, value);
}

}  // namespace game
