#pragma once
// clearway [play] [--data-dir D] [--platform FILE] [--offline] [--measure]
// The whole app in a window: portrait, resizable, from the start scene, with the player's saved
// progress; the app's own flow decides where it goes (level 1 on a first launch, else the menu).
// FILE and --offline set how the phone's stand-in services answer, as for `clearway run`, so a
// person can watch any scripted situation play. Without a display it says so and plays headless
// instead (clearway autoplay).

#include <filesystem>

namespace app {

int RunPlay(int argc, char** argv);  // argv[0] is "play" (or the program)

// Where the player's preferences live: $XDG_DATA_HOME/clearway, else ~/.local/share/clearway
// (the current folder's .clearway when neither is known).
std::filesystem::path DefaultDataDir();

}  // namespace app
