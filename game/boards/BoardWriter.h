#pragma once
// Board descriptions (and the manifest and tutorial files) as the text the content folder keeps:
// the keys in the order docs/board-format.md lists them, one road, vehicle or pedestrian per line,
// numbers in their shortest exact form. The same description always gives the same bytes.

#include <string>
#include <utility>
#include <vector>

#include "game/boards/TutorialData.h"
#include "game/gameplay/BoardBuilder.h"

namespace game {

class BoardWriter {
 public:
  static std::string BoardText(const BoardDescription& board);
  // (address, path relative to the content folder) in manifest order.
  static std::string ManifestText(const std::vector<std::pair<std::string, std::string>>& entries);
  static std::string TutorialsText(const std::vector<TutorialEntry>& entries);
  // A number as the files write it: integers without a point, others with up to 4 decimals.
  static std::string Number(double value);
};

}  // namespace game
