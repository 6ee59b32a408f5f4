#pragma once
// The game's rule keys in remote configuration: registers them (with their current values as
// in-app defaults) and, once the values are applied, copies them into GameConstant. Also brings
// back the stored no-internet switch before any remote value arrives.

#include "engine/core/Component.h"
#include "quillora/FirebaseManager.h"

namespace game {

class FirebaseGameLogicRemoteValuesSetup : public engine::Component {
 public:
  // First level number that gets interstitials after a level.
  static inline int EnableAdsFromLevelNo = 0;

  void setFirebaseRemoteDefaults(quillora::FirebaseManager::Defaults& obj);
  void fetchRemoteValues();
  // The same keys from the second analytics service's remote values, once they arrive.
  static void byteBrewRemoteConfig();

 protected:
  void Start() override;
};

}  // namespace game
