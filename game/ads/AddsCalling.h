#pragma once
// The game's calls into the SDK. Progression reports are written to the log (and kept for anyone
// listening) until the analytics side is connected.

#include <functional>
#include <string>
#include <vector>

#include "quillora/FirebaseManager.h"
#include "quillora/Placeholders.h"

namespace game {

struct LevelProgression {
  quillora::FirebaseManager::LevelStatus status;
  quillora::FirebaseManager::LevelType levelType;
  int levelNumber;
  quillora::FirebaseManager::LevelFailReason failReason;
};

class AddsCalling {
 public:
  using FM = quillora::FirebaseManager;
  static void LogLevelProgression(FM::LevelStatus status, FM::LevelType levelType, int levelNumber,
                                  FM::LevelFailReason levelFailReason);
  // Until an ad network is connected no ad can be shown: interstitials answer false and rewarded
  // requests run onFailed (never onComplete), each with a logged reason.
  static bool ShowInterestitial(quillora::Placeholders placeholder, const std::string& subPlaceholder);
  static void ShowRewardedVideoAd(quillora::Placeholders placeholder, const std::string& subPlaceholder,
                                  std::function<void()> onComplete, std::function<void()> onFailed);

  // Hears every progression report (tests, the sim command); null: nobody.
  static inline std::function<void(const LevelProgression&)> progressionListener;
};

}  // namespace game
