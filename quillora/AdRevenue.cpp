/*
 * Adds up ad revenue and reports each threshold the running total reaches. Amounts come in from
 * any thread and wait in a queue under the mutex; the pump takes the whole queue, adds each amount
 * to the total, stores the total in the preferences and logs the thresholds it crossed.
 * LoadFromPrefs has to run before the first pump, or the total starts from zero and overwrites the
 * stored one. A separate list, outside the mutex, holds ad records until they are replayed to the
 * bridges.
 */
#include "quillora/AdRevenue.h"

#include <array>
#include <charconv>
#include <exception>
#include <utility>

#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "platform/Platform.h"
#include "quillora/ByteBrewHelper.h"
#include "quillora/FirebaseManager.h"
#include "quillora/Quillora_AppsFlyer.h"
#include "quillora/SdkLog.h"

namespace quillora {
namespace {

// The shortest text that reads back as the same double ("0.02", "0.019999999552965164").
std::string Number(double v) {
  // The shortest text of a double takes at most 24 characters, so 32 always suffice.
  std::array<char, 32> buf{};
  auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), v);
  return ec == std::errc{} ? std::string(buf.data(), end) : std::string("NaN");
}

}  // namespace

AdRevenue& AdRevenue::Current() {
  static AdRevenue revenue;
  return revenue;
}

// Only the queue is touched by other threads, so only it is cleared under the lock. The stored
// preference stays, and LoadFromPrefs can bring the total back.
void AdRevenue::Reset() {
  AdRevenue& r = Current();
  {
    std::lock_guard lock(r.mutex_);
    r.pending_.clear();
  }
  r.adDataList.clear();
  r.userLevelLTV = 0;
  r.previousOnedayAdRevenueCache = 0;
  r.thresholdEventName.clear();
}

void AdRevenue::LoadFromPrefs() {
  // Only the cache is filled here; userLevelLTV follows with the first update.
  previousOnedayAdRevenueCache = engine::PlayerPrefs::GetFloat("userLevelLTV", 0);
}

void AdRevenue::updateUserLevelLTV(float value, const std::string& format) {
  std::lock_guard lock(mutex_);
  pending_.push_back({static_cast<double>(value), format});
}

bool AdRevenue::HandOffPending() const {
  std::lock_guard lock(mutex_);
  return !pending_.empty();
}

void AdRevenue::Pump() {
  std::vector<HandOff> batch;
  {
    std::lock_guard lock(mutex_);
    // The swap keeps the lock short and lets an update queue another hand-off without a deadlock.
    // Whatever is queued meanwhile waits for the next pump.
    batch.swap(pending_);
  }
  for (const HandOff& h : batch) {
    // One failing update (the store) must not cost the later ones, nor reach the frame loop.
    try {
      updateUserLevelLTVOnMainThread(h.amount, h.format);
    } catch (const std::exception& e) {
      SdkLog(std::string("Exception while updating the ad revenue: ") + e.what());
    }
  }
}

void AdRevenue::updateUserLevelLTVOnMainThread(double amount, const std::string& format) {
  // With 0.5 cached and an amount of 0.25, the total becomes 0.75. The cache moves on only at the
  // end, because the threshold check needs the total from before this amount.
  userLevelLTV = previousOnedayAdRevenueCache + amount;
  engine::PlayerPrefs::SetFloat("userLevelLTV", static_cast<float>(userLevelLTV));
  LogTcpaFirebaseAdRevenueEvent(previousOnedayAdRevenueCache, userLevelLTV, format);
  SdkLog("*** " + Number(previousOnedayAdRevenueCache) + " : " + Number(amount) + " : " + Number(userLevelLTV));
  previousOnedayAdRevenueCache = userLevelLTV;
}

void AdRevenue::LogTcpaFirebaseAdRevenueEvent(double previousAdsLTV, double currentAdsLTV, const std::string& format) {
  const FirebaseManager& fm = FirebaseManager::Instance();
  // Lowest first, so one jump over several thresholds reports them in rising order.
  const std::array<std::pair<double, const char*>, 5> thresholds = {{
      {fm.LtvDay1Top50, "AdLTV_OneDay_Top50Percent"},
      {fm.LtvDay1Top40, "AdLTV_OneDay_Top40Percent"},
      {fm.LtvDay1Top30, "AdLTV_OneDay_Top30Percent"},
      {fm.LtvDay1Top20, "AdLTV_OneDay_Top20Percent"},
      {fm.LtvDay1Top10, "AdLTV_OneDay_Top10Percent"},
  }};
  for (const auto& [threshold, name] : thresholds) {
    // Fires only on the step that reaches the threshold: for a threshold of 0.1, going from 0.05
    // to 0.1 reports it, and going on from 0.1 to 0.2 does not.
    if (!(previousAdsLTV < threshold && currentAdsLTV >= threshold)) continue;
    // Set before the Firebase check, so it names the last threshold crossed even when no event
    // went out.
    thresholdEventName = name;
    platform::Platform* p = platform::Platform::Current();
    if (!fm.isFirebaseOkToUse() || !p) {
      SdkLog("Firebase not Working.");
      continue;
    }
    // Caught here so that one failing event neither stops the higher thresholds nor keeps the
    // caller from moving its cache on.
    try {
      p->analytics().LogEvent(name, std::vector<platform::AnalyticsParam>{{"value", currentAdsLTV}, {"Format", format}});
      SdkLog("LTV Logged: " + Number(userLevelLTV) + ": With Event: : " + name);
    } catch (const std::exception& e) {
      SdkLog(std::string("Exception while logging ") + name + ": " + e.what());
    }
  }
}

void AdRevenue::setBufferDataObjs(const AdData& obj) {
  adDataList.push_back(obj);
  SdkLog("Object Added to Buffer");
}

void AdRevenue::pushBufferData(bool enableAppsflyer, bool enableByteBrew) {
  // Taken out first: a record added while the replay runs waits for the next push.
  std::vector<AdData> records;
  records.swap(adDataList);
  SdkLog("Buffer Data List Size is " + std::to_string(records.size()));
  for (const AdData& r : records) {
    engine::LogInfo("Ad Status: " + std::string(FirebaseManager::Name(r.AdStatus)) +
                    ", Ad Format: " + std::string(FirebaseManager::Name(r.AdFormat)) +
                    ", Placeholder: " + std::string(PlaceholderName(r.PlaceholderName)));
    if (r.AdmobData && !r.MaxAdData) {
      if (enableAppsflyer) Quillora_AppsFlyer::Instance().trackAdmobRevenue(*r.AdmobData, r.AdFormat);
      if (enableByteBrew) {
        if (ByteBrewHelper* bb = ByteBrewHelper::Instance()) {
          bb->logAdmobData(r.AdStatus, r.AdFormat, std::string(PlaceholderName(r.PlaceholderName)), r.SubPlaceholder,
                           r.AdmobData);
        }
      }
      SdkLog("Buffer Entry Admob Done");
    } else if (r.MaxAdData && !r.AdmobData) {
      SdkLog("Buffer Entry Max Done");
      if (enableAppsflyer) Quillora_AppsFlyer::Instance().trackMaxRevenue(*r.MaxAdData, r.AdFormat);
      if (enableByteBrew) {
        if (ByteBrewHelper* bb = ByteBrewHelper::Instance()) {
          bb->logMaxAdData(r.AdStatus, r.AdFormat, std::string(PlaceholderName(r.PlaceholderName)), r.SubPlaceholder,
                           r.MaxAdData);
        }
      }
    }
    // A record with both kinds of data or neither is skipped.
  }
}

}  // namespace quillora
