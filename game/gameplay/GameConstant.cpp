/*
 * Holds the default values behind the game-wide settings, decodes the opponent-name document and
 * looks up boss levels by their place in a fixed table.
 */
#include "game/gameplay/GameConstant.h"

#include <algorithm>
#include <array>

#include "engine/json/Json.h"

namespace game {

const char* const GameConstant::kDefaultLocalNames = R"({"nameList": [
  "Player#4821", "Player#0397", "Player#7719", "Player#2054", "Player#9136",
  "Maya", "Leo", "Aiko", "Tomas", "Zara",
  "Noah Fischer", "Lina Costa", "Omar Haddad", "Sofia Lind", "Kenji Mori",
  "TurboTaco", "LaneQueen", "HonkIfUWin", "GridlockGuru", "ZebraCrossing",
  "Priya", "Mateo", "Elif", "Jonas Berg", "NitroNana"
]})";

// These values repeat the initialisers in the header, so a changed default has to be changed in
// both places.
void GameConstant::ResetToDefaults() {
  ShouldGoToMainMenu = true;
  GoBackAfterLevel = 5;
  ShowAdOnNothanks = true;
  popUpStartLevel = 5;
  popUplevelGap = 3;
  raceTimeMinutes = 60;
  raceLevels = 30;
  raceModeUnlockLevel = 3;
  HollowcarUnlockat = 15;
  Walkingcharactertut = 17;
  UnlockDoubleRoadat = 19;
  localNames = kDefaultLocalNames;
  // Names parsed from an earlier localNames must not outlive the text they came from.
  localNamesProcessed.reset();
  country = "Local";
  comingBackFromGamePlay = false;
  popUpRandom = true;
  FUTshowing = false;
  PopUpToShow = false;
  bossLevel = false;
}

std::optional<NameList> GameConstant::ParseNameList(const std::string& json) {
  std::optional<engine::Json> doc = engine::ParseJson(json);
  if (!doc || !doc->is_object() || !doc->contains("nameList") || !(*doc)["nameList"].is_array()) {
    return std::nullopt;
  }
  NameList list;
  for (const engine::Json& name : (*doc)["nameList"]) {
    // One entry that is not a string rejects the whole document, while an empty array is accepted
    // and gives an empty list.
    if (!name.is_string()) return std::nullopt;
    list.nameList.push_back(name.get<std::string>());
  }
  return list;
}

namespace {
constexpr std::array<int, 11> kBossLevels = {8, 14, 20, 26, 32, 37, 43, 48, 55, 60, 64};
}

bool IsBossLevelNumber(int levelNumber) { return BossBoardNumber(levelNumber) > 0; }

int BossBoardNumber(int levelNumber) {
  // Level 20 is found at index 2 and gives 3; a level not in the table gives 0, which
  // IsBossLevelNumber relies on.
  auto it = std::find(kBossLevels.begin(), kBossLevels.end(), levelNumber);
  return it == kBossLevels.end() ? 0 : static_cast<int>(it - kBossLevels.begin()) + 1;
}

}  // namespace game
