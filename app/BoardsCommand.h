#pragma once
// clearway boards generate|solve|validate|stats ...: the tools that make the game's boards and
// prove them (see docs/boards.md).

namespace app {

int RunBoards(int argc, char** argv);  // argv[0] is "boards"

}  // namespace app
