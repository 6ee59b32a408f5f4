// The analytics manager's remote configuration: the start-up that checks the client's
// dependencies, registers in-app defaults, marks analytics ready, fetches and activates remote
// values and applies them; the typed accessors; and the launch condition of app-open ads.

#include <cinttypes>
#include <cstdio>
#include <string>

#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "platform/Platform.h"
#include "quillora/FirebaseManager.h"
#include "quillora/PlaceholderReader.h"
#include "quillora/Quillora.h"
#include "quillora/SdkLog.h"
#include "quillora/SdkResources.h"
#include "quillora/SdkSettings.h"

namespace quillora {
namespace {

// The cache age handed to FetchAsync: 12 * 3600 = 43200, twelve hours expressed in seconds.
constexpr double kFetchCacheExpiration = 12.0 * 3600.0;

const char* TrueFalse(bool b) { return b ? "True" : "False"; }

// "%g" keeps six significant digits and drops trailing zeros, so 5.0 gives "5" and
// 0.035131999931763858 gives "0.035132". Its longest results, with sign and exponent, stay well
// inside the 32 bytes. The text is for log lines only.
std::string FloatText(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// Forwards to the facade and does nothing when there is no instance, so the start-up paths below
// can call it unconditionally.
void StartOpenAdLogic(const std::string& msg) {
  if (Quillora* q = Quillora::Instance()) q->StartOpenAdLogic(msg);
}

// No platform counts as offline. InitializeFirebase relies on this: once it has passed this check
// it uses the current platform without a null test.
bool Reachable() {
  platform::Platform* p = platform::Platform::Current();
  return p && p->reachability().Online();
}

}  // namespace

void FirebaseManager::PostToMainThread(std::function<void()> fn) {
  std::lock_guard lock(mainThreadMutex_);
  mainThreadWork_.push_back(std::move(fn));
}

// Takes the whole queue under the lock and runs it after the lock is released. A job may therefore
// call PostToMainThread itself without deadlocking on the non-recursive mutex; what it posts lands
// in the emptied queue and waits for the next call. Jobs run in the order they were posted.
void FirebaseManager::RunMainThreadWork() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mainThreadMutex_);
    batch.swap(mainThreadWork_);
  }
  for (auto& fn : batch) fn();
}

void FirebaseManager::InitializeFirebase() {
  // Analytics and remote configuration start once per run, however many requests arrive (the
  // consent answer and its fail-safe may both raise one).
  if (initStarted_) return;
  // Set before any other work, so a second request made while the steps below are still running
  // also returns at once.
  initStarted_ = true;
  // Runs ahead of the network check, so the thresholds and the bundled ad configuration are loaded
  // even when the launch is offline.
  setLTVandJsonData();
  // Offline, the app-open logic starts straight away and the ready flag stays unset, so the
  // GetRemote accessors answer with their callers' defaults.
  if (!Reachable()) {
    StartOpenAdLogic("Call from Default");
    return;
  }
  // The backup routine is started before the dependency check is issued, so it is already in place
  // while the answers are outstanding.
  if (canCallStartUpScene) {
    if (Quillora* q = Quillora::Instance()) q->startFirebaseBackupCoroutine();
  }
  platform::Platform* p = platform::Platform::Current();
  // Both answers of the check may arrive off the main thread: each is posted there.
  p->analytics().CheckAndFixDependenciesAsync([this](platform::DependencyStatus status) {
    // The status is captured by value because the posted job runs later, from RunMainThreadWork,
    // after the callback that received it has returned.
    PostToMainThread([this, status] {
      // Looked up again, not captured: the platform may have changed between the request and this
      // frame. A missing one is handled like a failed check.
      platform::Platform* q = platform::Platform::Current();
      if (!status.available || !q) {
        log("Could not resolve all Firebase dependencies: " + status.status);
        StartOpenAdLogic("Call from Default");
        if (Quillora* sdk = Quillora::Instance()) sdk->checkForNoInternetDialog();
        return;
      }
      // Order matters here: the two built-in entries go in first, then the game's function may add
      // to or replace them, and only then is the finished map registered with the client.
      defaults = Defaults{};
      (*defaults)["LTVjson_Android"] = LTVjson;
      (*defaults)["AdsConfig"] = AdsJson;
      callFirebaseCustomDefaults();
      q->remoteConfig().SetDefaults(*defaults);
      // Set before the fetch starts, so events and accessors are usable while it is still running;
      // they don't wait for FetchComplete.
      SetFirebaseOkToUse();
      log("Firebase is ready");
      q->remoteConfig().FetchAsync(kFetchCacheExpiration, [this](platform::FetchStatus) {
        platform::Platform* r = platform::Platform::Current();
        if (!r) return;
        // Whatever the fetch's outcome, the values in force are applied: fresh, cached, or the
        // in-app defaults.
        r->remoteConfig().ActivateAsync([this](bool) { PostToMainThread([this] { FetchComplete(); }); });
      });
    });
  });
}

// Prepares the local values used before any remote ones arrive. On the first launch step LTVjson
// normally still holds the built-in document; a missing "AdsConfig" resource leaves AdsJson empty.
void FirebaseManager::setLTVandJsonData() {
  ParseLtvDocument(LTVjson);
  AdsJson = LoadTextResource("AdsConfig").value_or("");
}

void FirebaseManager::callFirebaseCustomDefaults() {
  if (!defaults) {
    log("Firebase Default Set Values Funtion is Null, is this intentional?");
    return;
  }
  // The map is passed by reference, so the game's function edits the manager's own defaults in
  // place. An unset function is skipped.
  if (customRemoteValuesFuntion) customRemoteValuesFuntion(*defaults);
  log("Custom Default Values Set.");
}

// The order is required: setUpSDKAfterFBInit replaces LTVjson with the client's value, and
// loadLTVData then parses that new text.
void FirebaseManager::FetchComplete() {
  setUpSDKAfterFBInit();
  loadLTVData();
}

// The parse result is ignored on purpose of fallback: an empty or malformed document changes
// nothing, so the thresholds parsed at start-up stay in force.
void FirebaseManager::loadLTVData() { ParseLtvDocument(LTVjson); }

void FirebaseManager::setUpSDKAfterFBInit() {
  platform::Platform* p = platform::Platform::Current();
  if (!p) return;
  platform::RemoteConfigClient& rc = p->remoteConfig();
  PlaceholderReader& reader = PlaceholderReader::Instance();
  AdsJson = rc.GetValue("AdsConfig").StringValue();
  // Only a document longer than 50 bytes reaches the reader: "" or "{}" is skipped and the reader
  // keeps what it had, while 51 bytes pass. AdsJson itself has been overwritten either way.
  if (AdsJson.size() > 50) reader.setRemoteJson(AdsJson);
  SdkSettings& s = SdkSettings::Current();
  // Must follow setRemoteJson, so that the settings come from the new document. `s` is a
  // reference, so every read of it below sees the applied values.
  reader.ApplySettings(s, true);
  LTVjson = rc.GetValue("LTVjson_Android").StringValue();
  engine::PlayerPrefs::SetInt("EnableNoInternetCheck", s.EnableNoInternetCheck ? 1 : 0);
  engine::PlayerPrefs::Save();
  // Called once the settings are applied and saved, and before the app-open logic starts, so the
  // game reads current values.
  if (setGameLogicRemoteValuesFuntion) setGameLogicRemoteValuesFuntion();

  Quillora* q = Quillora::Instance();
  // One summary line of the applied settings. Some labels differ from their fields: "QC" is
  // EnableQualityControl, "SPTime" is ScreenNeverSleep, and maxWaitToShowOpenAd is printed twice,
  // the second time as "OAMaxWaitTime".
  std::string line = std::string("FirebaseFetchData RM :Complete: EnableLogs:") + TrueFalse(s.EnableLogs) +
                     " TestMode:" + TrueFalse(s.isTestModeEnabled) + " MoreBanner: " + TrueFalse(s.DoubleBannerAds) +
                     " QC: " + TrueFalse(s.EnableQualityControl) + " AdTimer: " + std::to_string(s.adTimerInter) +
                     "S enableFirebaseLogs:" + TrueFalse(s.enableFirebaseLogs) +
                     " maxWaitToShowOpenAd:" + FloatText(s.maxWaitToShowOpenAd) +
                     " EnableReview:" + TrueFalse(s.EnableInAppReview) +
                     " UserReviewLevelNo:" + std::to_string(s.UserReviewLevelNo) +
                     " ForceUpdate:" + TrueFalse(s.EnableForceUpdate) +
                     " EnableNoInternetCheck:" + TrueFalse(s.EnableNoInternetCheck) +
                     " logAdRequests:" + TrueFalse(s.logAdRequests) + " logBannerAdData:" + TrueFalse(s.logBannerAdData) +
                     " EnableAdBreak:" + TrueFalse(s.EnableAdBreak) + " AdBreakTimer:" + std::to_string(s.AdBreakTimer) +
                     " ByPassDialog:" + TrueFalse(s.byPassCutomRateUsDialog) +
                     " LogExEventstraAf:" + TrueFalse(s.LogAFExtraEvents) +
                     " RDType:" + std::to_string(s.ReviewDialogType) + " SPTime:" + TrueFalse(s.ScreenNeverSleep) +
                     " ExpBanner:" + TrueFalse(s.AreExpandableBanner) + " PreloadOA:" + TrueFalse(s.preLoadOpenAd) +
                     " OAMaxWaitTime:" + FloatText(s.maxWaitToShowOpenAd) +
                     " Adjuster:" + TrueFalse(s.EnableQualityAdjuster) +
                     " DisableSDK:" + TrueFalse(s.DisableSDKOnLowMemory) +
                     " SendRevDataToBB:" + TrueFalse(s.SendRevDataToBB);
  log(line);
  if (q && s.isTestModeEnabled) {
    // Our own test units on the simulated network (never a real network's ids); the banner and
    // the medium rectangle share one, as test units do.
    q->AdmobBannerID = "clearway-admob-test-banner";
    q->AdmobBigBannerID = "clearway-admob-test-banner";
    q->AdmobOpenAdID = "clearway-admob-test-app-open";
    q->AdmobInterID = "clearway-admob-test-interstitial";
    q->AdmobRVideoID = "clearway-admob-test-rewarded";
    q->AdmobRVInterID = "clearway-admob-test-rewarded-interstitial";
  }
  // Moves the last-ad time back by the interval. With adTimerInter 30 and a stored time of 100 s
  // it becomes 70 s, so at 100 s the elapsed time already reads 30.
  if (q) q->lastAdShownTime -= std::chrono::seconds(s.adTimerInter);
  // Comes last, after the settings and any test unit ids are in place, because the app-open logic
  // may use them.
  StartOpenAdLogic("Call from Default");
}

// Needs a configured placeholder, a session number that has reached its minimum, and ShowOnLaunch.
// With a minimum of 3, sessions 1 and 2 are refused and 3 passes. Without a facade the session
// counts as 0. The refusal line is the same whichever condition failed.
bool FirebaseManager::shouldShowOpenAdsOnStartUpBasedOnSessionNumber() const {
  PlaceholderReader& reader = PlaceholderReader::Instance();
  const Placeholder* openAds = reader.getPlceHolderObj(reader.OpenAdPlaceHolder);
  const Quillora* q = Quillora::Instance();
  const int32_t session = q ? q->getSessionNumber() : 0;
  if (openAds && session >= openAds->OpenAd.LaunchOpenAdSessionNumber && openAds->OpenAd.ShowOnLaunch) {
    log("Session Check Matched for OpenAds. Should Show OpenAds.");
    return true;
  }
  log("OpenAds are Disabled because of Session Numbers.");
  return false;
}

// Replaces both functions. `custom` runs when the defaults are built and `apply` when the fetched
// values are applied, so each takes effect only if registered before its step.
void FirebaseManager::setFirebaseRemoteValuesGameLogicFN(std::function<void(Defaults&)> custom,
                                                         std::function<void()> apply) {
  customRemoteValuesFuntion = std::move(custom);
  setGameLogicRemoteValuesFuntion = std::move(apply);
}

namespace {

// The client's value of a key, or null with the accessor's "not ready" line.
std::optional<platform::ConfigValue> ReadyValue(bool ready, const std::string& key) {
  platform::Platform* p = platform::Platform::Current();
  if (!ready || !p) {
    FirebaseManager::log("Firebase not ready. Returning default value for key: " + key);
    return std::nullopt;
  }
  return p->remoteConfig().GetValue(key);
}

}  // namespace

// The try block covers both the lookup and the conversion: a std::exception from either is logged
// and turned into defaultValue, so callers needn't catch it. The other accessors follow the same
// pattern.
int64_t FirebaseManager::GetRemoteLong(const std::string& key, int64_t defaultValue) {
  try {
    std::optional<platform::ConfigValue> v = ReadyValue(_FirebaseOkToUse, key);
    if (!v) return defaultValue;
    const int64_t value = v->LongValue();
    log("Retrieved remote value for key: " + key + ". Value: " + std::to_string(value));
    return value;
  } catch (const std::exception& e) {
    log("[Error] Exception while retrieving remote value for key: " + key + ". Returning default value. Exception: " +
        e.what());
    return defaultValue;
  }
}

bool FirebaseManager::GetRemoteValueBool(const std::string& key, bool defaultValue) {
  try {
    std::optional<platform::ConfigValue> v = ReadyValue(_FirebaseOkToUse, key);
    if (!v) return defaultValue;
    const bool value = v->BooleanValue();
    log("Retrieved remote boolean value for key: " + key + ". Value: " + TrueFalse(value));
    return value;
  } catch (const std::exception& e) {
    log("[Error] Exception while retrieving remote boolean value for key: " + key +
        ". Returning default value. Exception: " + e.what());
    return defaultValue;
  }
}

double FirebaseManager::GetRemoteValueDouble(const std::string& key, double defaultValue) {
  try {
    std::optional<platform::ConfigValue> v = ReadyValue(_FirebaseOkToUse, key);
    if (!v) return defaultValue;
    const double value = v->DoubleValue();
    // The log shows six significant digits, while the caller gets the full value:
    // 0.013849999872036278 is logged as 0.01385.
    log("Retrieved remote double value for key: " + key + ". Value: " + FloatText(value));
    return value;
  } catch (const std::exception& e) {
    log("[Error] Exception while retrieving remote double value for key: " + key +
        ". Returning default value. Exception: " + e.what());
    return defaultValue;
  }
}

std::string FirebaseManager::GetRemoteValueString(const std::string& key, const std::string& defaultValue) {
  try {
    std::optional<platform::ConfigValue> v = ReadyValue(_FirebaseOkToUse, key);
    if (!v) return defaultValue;
    std::string value = v->StringValue();
    // The complete string goes into the log, so a long document under this key makes an equally
    // long line.
    log("Retrieved remote string value for key: " + key + ". Value: " + value);
    return value;
  } catch (const std::exception& e) {
    log("[Error] Exception while retrieving remote string value for key: " + key +
        ". Returning default value. Exception: " + e.what());
    return defaultValue;
  }
}

}  // namespace quillora
