// The tutorial steps (content/boards/tutorials.json) as the level scene takes them: found for a
// tutorial board's address (TutorialSetup::FindInText, which the file reader calls) and attached
// to that board; and as the board tools take them: read, checked against the board and walked
// through step by step.

#include <array>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/json/Json.h"
#include "fuzz/FuzzSupport.h"
#include "game/boards/TutorialData.h"
#include "game/gameplay/BoardBuilder.h"
#include "game/tutorial/TutorialSetup.h"

namespace {

struct TutorialBoard {
  std::string address;
  std::string file;
  game::BoardDescription board;
};

std::array<TutorialBoard, 3> boards = {{
    {"New 30 Levels/Level_tut_1", "level_tut_1.json", {}},
    {"New 30 Levels/Level_tut_2", "level_tut_2.json", {}},
    {"New 30 Levels/Level_tut_3", "level_tut_3.json", {}},
}};

const TutorialBoard& BoardFor(const std::string& address) {
  for (const TutorialBoard& b : boards) {
    if (b.address == address) return b;
  }
  return boards[0];
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  fuzz::SilenceLog();
  for (TutorialBoard& b : boards) {
    std::ifstream in(std::string(CLEARWAY_FUZZ_CONTENT_DIR) + "/boards/" + b.file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    game::BoardReadResult read = game::ReadBoardText(text.str(), b.file);
    if (!read.board) fuzz::Fail("a shipped tutorial board does not read", read.error);
    b.board = std::move(*read.board);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = fuzz::Text(data, size);

  // The level scene: each tutorial board's steps, attached to a freshly built board.
  for (const TutorialBoard& b : boards) {
    const std::optional<game::TutorialDescription> tutorial = game::TutorialSetup::FindInText(text, b.address);
    if (!tutorial) continue;
    std::unique_ptr<engine::GameObject> built = game::BuildBoardTemplate(b.board, "Level_tut", b.file);
    game::TutorialSetup::Attach(*built, *tutorial);
  }

  // The board tools: every entry, against the board its address names.
  std::string error;
  const std::optional<engine::Json> doc = engine::ParseJson(text, &error);
  if (!doc) return 0;
  const std::optional<std::vector<game::TutorialEntry>> entries =
      game::TutorialData::Read(*doc, "boards/tutorials.json", &error);
  if (!entries) {
    fuzz::CheckOneLine(error, "tutorial steps");
    return 0;
  }
  for (const game::TutorialEntry& e : *entries) {
    const game::BoardDescription& board = BoardFor(e.address).board;
    game::TutorialData::CheckAgainst(e.tutorial, board);
    game::TutorialData::Walk(e.tutorial, board);
  }
  return 0;
}
