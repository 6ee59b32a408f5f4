#pragma once
// Number formatting for the game's console and screen texts.

#include <charconv>
#include <string>

namespace game {

// The shortest text that reads back as the same float ("1.5", "100", "0.1").
inline std::string FormatFloat(float value) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc() ? std::string(buf, end) : std::to_string(value);
}

}  // namespace game
