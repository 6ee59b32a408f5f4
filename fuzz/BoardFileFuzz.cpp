// Board files, both ways a board reaches the game: a file named on the command line
// (`clearway sim FILE`, `clearway boards validate FILE`), read and built by BuildBoardText, and a
// content board loaded by its catalogue address (content/boards/*.json), which the catalogue
// parses and hands to the board factory. The two must take and refuse the same texts: a board
// that plays from a file but not from the content folder (or the reverse) would pass the tools
// and fail the game.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/catalogue/AssetCatalogue.h"
#include "fuzz/FuzzSupport.h"
#include "game/gameplay/BoardBuilder.h"

namespace {

std::unique_ptr<engine::AssetCatalogue> catalogue;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  fuzz::SilenceLog();
  catalogue = std::make_unique<engine::AssetCatalogue>(CLEARWAY_FUZZ_CONTENT_DIR, game::BuildBoard);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = fuzz::Text(data, size);
  const engine::TemplateResult fromFile = game::BuildBoardText(text, "fuzz.json");
  const engine::TemplateResult fromContent = catalogue->MakeTemplate(text, "boards/fuzz.json");
  if (!fromFile.Ok()) fuzz::CheckOneLine(fromFile.error, "board file");
  if (!fromContent.Ok()) fuzz::CheckOneLine(fromContent.error, "content board");
  if (fromFile.Ok() != fromContent.Ok()) {
    fuzz::Fail("a board file and a content board disagree", fromFile.Ok() ? fromContent.error : fromFile.error);
  }
  return 0;
}
