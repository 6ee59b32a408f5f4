/*
 * Puts both remote-value components on one object: the first stores the opponent-name document as
 * text, the second parses that text into the list.
 */
#include "game/remote/RemoteValueComponents.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/remote/FirebaseGameLogicRemoteValuesSetup.h"
#include "game/remote/GetRemoteConfigValuesForLocalNames.h"

namespace game {

void AddRemoteValueComponents(engine::Scene& scene) {
  engine::GameObject& object = scene.CreateObject("RemoteValues");
  object.AddComponent<FirebaseGameLogicRemoteValuesSetup>();
  object.AddComponent<GetRemoteConfigValuesForLocalNames>();
}

}  // namespace game
