#pragma once
// Writes of the race's keys that skip a value the store already holds. The race stores itself on
// every tick, yet a tick changes only the opponents' levels: the other keys' writes would cost a
// committed store write each (a few microseconds on the phone's file) and change nothing.

#include <string_view>

namespace game {

class RaceStore {
 public:
  static void Int(std::string_view key, int value);
  static void Float(std::string_view key, float value);
  static void String(std::string_view key, std::string_view value);
};

}  // namespace game
