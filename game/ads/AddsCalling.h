#pragma once
// The thin surface through which game code reaches the SDK: ad and analytics calls forwarded to
// the facade. With no facade (the commands that play a board without the start scene) nothing
// can be shown: interstitials answer false, rewarded requests run their failure callback, and
// analytics calls are skipped.

#include <functional>
#include <string>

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
  // Banners are driven through the facade itself; these four do nothing.
  static void ShowBanner() {}
  static void HideBanner() {}
  static void ShowBigBanner() {}
  static void HideBigBanner() {}

  static bool ShowInterestitial(quillora::Placeholders placeholder, const std::string& subPlaceholder);
  static void ShowRewardedVideoAd(quillora::Placeholders placeholder, const std::string& subPlaceholder,
                                  std::function<void()> onComplete, std::function<void()> onFailed);
  // A rewarded video, not the rewarded interstitial; `onCanceled` is never run.
  static void ShowRewardedInterstiatial(quillora::Placeholders placeholder, const std::string& subPlaceholder,
                                        std::function<void()> onComplete, std::function<void()> onCanceled,
                                        std::function<void()> onFailed);
  static void Log(const std::string& msg);
  static void ParameterizedLog(const std::string& eventName, const std::string& parameterName,
                               const std::string& parameterValue);
  static void LogLevelProgression(FM::LevelStatus status, FM::LevelType levelType, int levelNumber,
                                  FM::LevelFailReason levelFailReason);

  // Hears every progression report (tests, the sim command); null: nobody.
  static inline std::function<void(const LevelProgression&)> progressionListener;
};

}  // namespace game
