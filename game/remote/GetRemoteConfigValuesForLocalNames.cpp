#include "game/remote/GetRemoteConfigValuesForLocalNames.h"

#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "game/gameplay/GameConstant.h"
#include "game/profile/Names.h"

namespace game {

void GetRemoteConfigValuesForLocalNames::Start() {
  if (GameConstant::localNames.empty()) {
    engine::LogInfo("GameConstant.localNames is null or empty");
    return;
  }
  std::string error;
  std::optional<engine::Json> doc = engine::ParseJson(GameConstant::localNames, &error);
  if (!doc) {
    engine::LogInfo("Error deserializing JSON: " + error);
    return;
  }
  std::optional<NameList> names = GameConstant::ParseNameList(GameConstant::localNames);
  if (!names) {
    engine::LogInfo("Deserialized nameListObject or its nameList is null");
    return;
  }
  // Names are drawn from this list until each differs from the others: a short list, or one with
  // empty or repeated names, would never finish a board. Such a list is refused.
  if (const std::string fault = Names::Fault(names->nameList); !fault.empty()) {
    engine::LogInfo("Local names list refused (" + fault + "); the old list is kept.");
    return;
  }
  GameConstant::localNamesProcessed = names->nameList;
}

}  // namespace game
