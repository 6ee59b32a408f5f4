/*
 * Passes the game's ad and logging calls on to the Quillora instance, which is looked up afresh on
 * every call and may be null. Without one, showing an ad reports failure to the caller and log
 * messages are dropped.
 */
#include "game/ads/AddsCalling.h"

#include "quillora/Quillora.h"

namespace game {

using quillora::Quillora;

bool AddsCalling::ShowInterestitial(quillora::Placeholders placeholder, const std::string& subPlaceholder) {
  Quillora* q = Quillora::Instance();
  if (!q) return false;
  return q->ShowInterestitial(placeholder, subPlaceholder, nullptr);
}

void AddsCalling::ShowRewardedVideoAd(quillora::Placeholders placeholder, const std::string& subPlaceholder,
                                      std::function<void()> onComplete, std::function<void()> onFailed) {
  Quillora* q = Quillora::Instance();
  if (!q) {
    // Runs before this function returns, so a caller must be ready for failure at once. The check
    // is needed because calling an empty std::function throws.
    if (onFailed) onFailed();
    return;
  }
  q->showRewardedVideoAds(placeholder, subPlaceholder, std::move(onComplete), std::move(onFailed));
}

void AddsCalling::ShowRewardedInterstiatial(quillora::Placeholders placeholder, const std::string& subPlaceholder,
                                            std::function<void()> onComplete, std::function<void()> /*onCanceled*/,
                                            std::function<void()> onFailed) {
  // Sharing the rewarded video path means a missing instance ends in onFailed here too.
  ShowRewardedVideoAd(placeholder, subPlaceholder, std::move(onComplete), std::move(onFailed));
}

void AddsCalling::Log(const std::string& msg) {
  if (Quillora* q = Quillora::Instance()) q->log(msg);
}

void AddsCalling::ParameterizedLog(const std::string& eventName, const std::string& parameterName,
                                   const std::string& parameterValue) {
  if (Quillora* q = Quillora::Instance()) q->logEventWithStringValueParameter(eventName, parameterName, parameterValue);
}

void AddsCalling::LogLevelProgression(FM::LevelStatus status, FM::LevelType levelType, int levelNumber,
                                      FM::LevelFailReason levelFailReason) {
  // The listener comes first and does not depend on the instance, so it hears of level progress
  // even when there is no Quillora to log it.
  if (progressionListener) progressionListener({status, levelType, levelNumber, levelFailReason});
  if (Quillora* q = Quillora::Instance()) q->logLevelProgression(status, levelType, levelNumber, levelFailReason);
}

}  // namespace game
