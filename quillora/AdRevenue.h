#pragma once
// The player's ad revenue: the lifetime total ("userLevelLTV"), the hand-off from ad callbacks
// (any thread) to the main thread, the threshold events it crosses, and the buffer of open-ad
// revenue records made before the main menu is up. The facade owns these operations and
// forwards them here.
//
// Hand-offs queue in order (a second one before the main thread ran does not replace the first),
// so no revenue and no threshold event is lost.

#include <mutex>
#include <string>
#include <vector>

#include "quillora/AdData.h"

namespace quillora {

class AdRevenue {
 public:
  static AdRevenue& Current();
  static void Reset();

  // At facade start: previousOnedayAdRevenueCache = stored "userLevelLTV" (default 0).
  void LoadFromPrefs();
  // Records one hand-off (any thread).
  void updateUserLevelLTV(float value, const std::string& format);
  bool HandOffPending() const;
  // The per-frame step: runs updateUserLevelLTVOnMainThread once per queued hand-off, in order.
  void Pump();
  void updateUserLevelLTVOnMainThread(double amount, const std::string& format);
  void LogTcpaFirebaseAdRevenueEvent(double previousAdsLTV, double currentAdsLTV, const std::string& format);

  void setBufferDataObjs(const AdData& obj);
  // Replays the buffer to the bridges that are on (a missing ByteBrew bridge is skipped), then
  // empties it.
  void pushBufferData(bool enableAppsflyer, bool enableByteBrew);
  const std::vector<AdData>& Buffer() const { return adDataList; }

  double userLevelLTV = 0;
  double previousOnedayAdRevenueCache = 0;
  std::string thresholdEventName;

 private:
  struct HandOff {
    double amount;
    std::string format;
  };
  mutable std::mutex mutex_;
  std::vector<HandOff> pending_;
  std::vector<AdData> adDataList;
};

// Whole days since the first launch ("FirstSessionDate", written on the first launch as local
// date-time text), logging "User Play Day is {0}"; 0 with "Exception in Day Calculation : {0}"
// when the stored text does not parse.
int32_t CalculateDaysPlayingGame();

}  // namespace quillora
