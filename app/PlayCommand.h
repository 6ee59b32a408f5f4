#pragma once
// clearway [play] [--data-dir D] [--measure]
// The game in a window: portrait, resizable, on the player's current level, with the player's
// saved progress. Without a display it says so and plays headless instead (clearway autoplay).

#include <filesystem>

namespace app {

int RunPlay(int argc, char** argv);  // argv[0] is "play" (or the program)

// Where the player's preferences live: $XDG_DATA_HOME/clearway, else ~/.local/share/clearway
// (the current folder's .clearway when neither is known).
std::filesystem::path DefaultDataDir();

}  // namespace app
