// clearway: the game's one binary. Commands are added here as the game grows; each command that
// takes input refuses bad input with a one-line message and exit code 2.

#include <cstdio>
#include <string>
#include <string_view>

#include "app/AutoplayCommand.h"
#include "app/BoardsCommand.h"
#include "app/PlayCommand.h"
#include "app/RunCommand.h"
#include "app/ScreenshotCommand.h"
#include "app/SimCommand.h"

namespace {

// Returned here only for an unknown command; otherwise the exit code is whatever the chosen
// command returns.
constexpr int kExitUsage = 2;

// One printf format made of joined literals, whose only conversion is the version: a literal
// percent sign added to the text must be written twice. The text is kept by hand apart from the
// dispatch in main, so a new command or option has to be added in both places.
void PrintHelp() {
  std::printf(
      "Clearway %s — a traffic-escape puzzle game\n"
      "\n"
      "Usage: clearway [COMMAND] [OPTIONS]\n"
      "\n"
      "Commands:\n"
      "  (none), play [--data-dir D] [--platform FILE] [--offline] [--measure]\n"
      "                play in a window (portrait, resizable) from the start scene; click a\n"
      "                vehicle to send it, Esc pauses, F toggles full screen. Progress is kept in\n"
      "                $XDG_DATA_HOME/clearway (or ~/.local/share/clearway), or in D. FILE sets how\n"
      "                the phone's services answer (docs/platform.md); --offline starts without\n"
      "                network. Without a display it says so and runs autoplay instead. --measure\n"
      "                prints the start-up and frame times of 300 frames and exits\n"
      "  run [--data-dir D] [--seconds S] [--platform FILE] [--script FILE] [--offline]\n"
      "      [--seed N]\n"
      "                run the whole app headless from the start scene for S seconds (default\n"
      "                30) with scripted clicks, taps, focus, network and clock; events as JSON\n"
      "                lines (docs/run.md). In memory unless D is given\n"
      "  sim BOARD [--level N] [--dt S] [--seconds S] [--tap NAME@T]... [--trace NAME]...\n"
      "                play one board headless with scripted taps; events as JSON lines\n"
      "                (docs/sim.md)\n"
      "  boards generate|solve|validate|stats ...\n"
      "                make the boards and prove them solvable and honest (docs/boards.md)\n"
      "  autoplay [--levels A-B] [--data-dir D]\n"
      "                play levels (default 1-5) headless in the board solver's order, one line\n"
      "                per level; in memory unless D is given\n"
      "  screenshot --level N [--board B] [--at S] [--taps NAME@T,...] [--size WxH]\n"
      "             --out FILE.png\n"
      "                play level N (or board B: an address or a board file) headless for S game\n"
      "                seconds (default 1) with scripted taps and render that frame offscreen\n"
      "                (default 540x960) to a PNG\n"
      "  screenshot --app [--data-dir D] [--platform FILE] [--script FILE] [--offline]\n"
      "             [--seed N] [--at S] [--size WxH] --out FILE.png\n"
      "                run the whole app as 'clearway run' does up to S unscaled seconds\n"
      "                (default 3) and render that frame offscreen to a PNG\n"
      "  --help, -h    show this help\n"
      "  --version     print the version\n",
      CLEARWAY_VERSION);
}

}  // namespace

// Picks the command from the first argument alone and returns its exit code. The count is tested
// before argv[1] is read, as there may be no arguments.
int main(int argc, char** argv) {
  // No command, or only the window's options: play in the window.
  if (argc < 2 || std::string_view(argv[1]) == "--data-dir" || std::string_view(argv[1]) == "--measure" ||
      std::string_view(argv[1]) == "--platform" || std::string_view(argv[1]) == "--offline") {
    // Passed on unshifted: argv[0] is the program's name and the options start at argv[1], just
    // where they are after the shift for an explicit "play".
    return app::RunPlay(argc, argv);
  }
  // A string_view, so that == compares the characters and not the pointers.
  const std::string_view command = argv[1];
  if (command == "--help" || command == "-h" || command == "help") {
    PrintHelp();
    return 0;
  }
  // Dropping the program's name makes the command's own name argv[0], which the commands count on:
  // in "clearway sim B --dt 0.01", RunSim gets "sim" as argv[0] and the board as argv[1].
  if (command == "sim") return app::RunSim(argc - 1, argv + 1);
  if (command == "run") return app::RunRun(argc - 1, argv + 1);
  if (command == "boards") return app::RunBoards(argc - 1, argv + 1);
  if (command == "play") return app::RunPlay(argc - 1, argv + 1);
  if (command == "autoplay") return app::RunAutoplay(argc - 1, argv + 1);
  if (command == "screenshot") return app::RunScreenshot(argc - 1, argv + 1);
  // Accepted with or without the dashes, like help, and printed to stdout as a normal answer.
  if (command == "--version" || command == "version") {
    std::printf("clearway %s\n", CLEARWAY_VERSION);
    return 0;
  }
  // Reached by any other first argument, including an option that belongs to a command: "clearway
  // --level 3" ends here, as only the four window options may stand without one. The message goes
  // to stderr, so stdout stays empty.
  std::fprintf(stderr, "clearway: unknown command '%s' (see 'clearway --help')\n", argv[1]);
  return kExitUsage;
}
