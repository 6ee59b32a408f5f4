#pragma once
// What both race rooms (the main menu's and the introduction's) show: the standings, best first,
// in their rows, and the countdown.

#include <string>
#include <vector>

#include "game/race/RaceManager.h"

namespace engine {
class Text;
}

namespace game {

class PlayerUI;

class RaceRoomView {
 public:
  // "HH:MM:SS" of a remaining time (whole seconds, cut, not rounded).
  static std::string Countdown(RaceManager::TimeSpan remaining);
  // Fills the rows and the countdown; false, touching nothing, when no race runs.
  static bool Refresh(const std::vector<PlayerUI*>& rows, engine::Text* time);
};

}  // namespace game
