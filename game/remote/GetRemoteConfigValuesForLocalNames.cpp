#include "game/remote/GetRemoteConfigValuesForLocalNames.h"

#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "game/gameplay/GameConstant.h"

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
  GameConstant::localNamesProcessed = names->nameList;
}

}  // namespace game
