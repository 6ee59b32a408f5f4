#pragma once
// clearway run [--data-dir D] [--seconds S] [--platform FILE] [--script FILE] [--offline] [--seed N]
// The whole app from its start scene, headless, exactly the code the window runs, at the fixed
// step and as fast as the machine allows, for S seconds of unscaled time; what happens comes out
// on stdout as JSON lines (docs/run.md). The harness for every screen, ad, purchase and timer.

namespace app {

int RunRun(int argc, char** argv);  // argv[0] is "run"

}  // namespace app
