#pragma once
// clearway sim BOARD [--level N] [--dt S] [--seconds S] [--tap NAME@T]... [--trace NAME]...
// One board, headless, scripted; events as JSON lines on stdout (see docs/sim.md).

namespace app {

int RunSim(int argc, char** argv);  // argv[0] is "sim"

}  // namespace app
