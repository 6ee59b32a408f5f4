#include "game/ads/AddsCalling.h"

#include "engine/log/Log.h"

namespace game {

void AddsCalling::LogLevelProgression(FM::LevelStatus status, FM::LevelType levelType, int levelNumber,
                                      FM::LevelFailReason levelFailReason) {
  engine::LogInfo("Level progression: " + std::string(FM::Name(status)) + " " + std::string(FM::Name(levelType)) +
                  " level " + std::to_string(levelNumber) + " " + std::string(FM::Name(levelFailReason)));
  if (progressionListener) progressionListener({status, levelType, levelNumber, levelFailReason});
}

bool AddsCalling::ShowInterestitial(quillora::Placeholders placeholder, const std::string& subPlaceholder) {
  engine::LogInfo("Interstitial not shown (" + std::string(quillora::PlaceholderName(placeholder)) + ", " +
                  subPlaceholder + "): no ad network is connected");
  return false;
}

void AddsCalling::ShowRewardedVideoAd(quillora::Placeholders placeholder, const std::string& subPlaceholder,
                                      std::function<void()> onComplete, std::function<void()> onFailed) {
  (void)onComplete;  // a reward is only ever granted by an ad watched to the end
  engine::LogInfo("Rewarded ad not available (" + std::string(quillora::PlaceholderName(placeholder)) + ", " +
                  subPlaceholder + "): no ad network is connected");
  if (onFailed) onFailed();
}

}  // namespace game
