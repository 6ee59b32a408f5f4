// clearway: the game's one binary. Commands are added here as the game grows; each command that
// takes input refuses bad input with a one-line message and exit code 2.

#include <cstdio>
#include <string>
#include <string_view>

#include "app/SimCommand.h"

namespace {

constexpr int kExitUsage = 2;

void PrintHelp() {
  std::printf(
      "Clearway %s — a traffic-escape puzzle game\n"
      "\n"
      "Usage: clearway [COMMAND] [OPTIONS]\n"
      "\n"
      "Commands:\n"
      "  (none)        play in a window (not built yet: says so and exits)\n"
      "  sim BOARD [--level N] [--dt S] [--seconds S] [--tap NAME@T]... [--trace NAME]...\n"
      "                play one board headless with scripted taps; events as JSON lines\n"
      "                (docs/sim.md)\n"
      "  --help, -h    show this help\n"
      "  --version     print the version\n",
      CLEARWAY_VERSION);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::printf(
        "Clearway %s: the game window is not built yet. This build has the headless engine core;\n"
        "run 'clearway --help' for what it can do, and scripts/test to run its tests.\n",
        CLEARWAY_VERSION);
    return 0;
  }
  const std::string_view command = argv[1];
  if (command == "--help" || command == "-h" || command == "help") {
    PrintHelp();
    return 0;
  }
  if (command == "sim") return app::RunSim(argc - 1, argv + 1);
  if (command == "--version" || command == "version") {
    std::printf("clearway %s\n", CLEARWAY_VERSION);
    return 0;
  }
  std::fprintf(stderr, "clearway: unknown command '%s' (see 'clearway --help')\n", argv[1]);
  return kExitUsage;
}
