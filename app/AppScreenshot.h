#pragma once
// clearway screenshot --app [--data-dir D] [--platform FILE] [--script FILE] [--offline] [--seed N]
//                     [--at S] [--size WxH] --out FILE.png
// Runs the whole app headless exactly as `clearway run` does (same inputs, same frames) up to S
// seconds of unscaled time and renders that frame offscreen to a PNG, as the window would show
// it: the start scene, the menus, a test ad over them.

namespace app {

int RunAppScreenshot(int argc, char** argv);  // argv[0] is "screenshot"

}  // namespace app
