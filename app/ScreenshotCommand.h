#pragma once
// clearway screenshot --level N [--board ADDRESS] [--at SECONDS] [--taps NAME@T,...] [--size WxH]
//                     --out FILE.png
// Plays the level (or BOARD: a catalogue address or a board file, played as level N) headless up to a moment, with scripted taps, and renders that frame offscreen
// to a PNG, exactly as the window would show it. With --app it runs the whole app instead
// (app/AppScreenshot.h).

namespace app {

int RunScreenshot(int argc, char** argv);  // argv[0] is "screenshot"

}  // namespace app
