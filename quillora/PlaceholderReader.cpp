/*
 * Turns a configuration text, packaged or remote, into the one parsed document that lookups and
 * settings are served from. Both read paths parse into a local result first and replace _root
 * after a successful parse, then run TraverseRoot so the flags match the new document. The
 * packaged path also copies settings into the shared SdkSettings, while the remote path leaves
 * that to its caller. Lookups return pointers into _root, so a caller should ask again after a
 * read instead of keeping one.
 */
#include "quillora/PlaceholderReader.h"

#include "quillora/SdkLog.h"
#include "quillora/SdkResources.h"
#include "quillora/SdkSettings.h"

namespace quillora {
namespace {

// Shorter remote texts cannot hold a configuration: they are empty or placeholder values.
constexpr size_t kMinRemoteLength = 50;

// Codes compared with AdType::Network. Code 3 is tested on the interstitial block alone, where it
// counts the same as the DoubleAds flag.
constexpr int32_t kMax = 1;
constexpr int32_t kAdmob = 2;
constexpr int32_t kMaxSecondInterUnit = 3;

}  // namespace

PlaceholderReader& PlaceholderReader::Instance() {
  static PlaceholderReader reader;
  return reader;
}

// Assigns over the existing object, so references from Instance() stay usable, but placement
// pointers taken earlier do not: the document they point into is gone.
void PlaceholderReader::Reset() { Instance() = PlaceholderReader{}; }

void PlaceholderReader::getfromFile() {
  std::optional<std::string> text = LoadTextResource(jsonFileName);
  if (!text) return;
  AdsConfigParse parsed = ParseAdsConfigDocument(*text);
  if (parsed.outcome != AdsConfigParse::Outcome::Document) return;
  // Reached after a successful parse, so every earlier return leaves both the document and its
  // flags as they were.
  _root = std::move(parsed.root);
  TraverseRoot(&*_root);
  ApplySettings(SdkSettings::Current(), false);
}

bool PlaceholderReader::setRemoteJson(const std::string& jsonStrVal) {
  // The size is in bytes: 49 is refused here, 50 goes on to the parser.
  if (jsonStrVal.size() < kMinRemoteLength) {
    SdkLog("Failed to Read Placeholder Json from Remote");
    return false;
  }
  AdsConfigParse parsed = ParseAdsConfigDocument(jsonStrVal);
  switch (parsed.outcome) {
    case AdsConfigParse::Outcome::Document:
      _root = std::move(parsed.root);
      TraverseRoot(&*_root);
      SdkLog("Placeholder Json Read from Remote Successfully");
      return true;
    case AdsConfigParse::Outcome::Nothing:
      // The packaged document is read again; should that fail too, the one in force stays
      // rather than leaving the SDK with no configuration at all.
      SdkLog("Unable to Read Remote Json for Placeholders. Trying Local Now.");
      // Applies the packaged settings itself. The result is still false even if this read
      // succeeds, because the remote text was not the one taken.
      getfromFile();
      return false;
    case AdsConfigParse::Outcome::NotJson:
      SdkLog("Remote AdsConfig is not valid JSON, keeping the document in force: " + parsed.error);
      return false;
    case AdsConfigParse::Outcome::WrongShape:
      SdkLog("Remote AdsConfig is not an ads configuration, keeping the document in force: " + parsed.error);
      return false;
  }
  return false;
}

void PlaceholderReader::TraverseRoot(const Root* root) {
  if (!root) {
    SdkLog("Root is null");
    return;
  }
  // Cleared before the scan, so a network used by the previous document does not stay enabled
  // under the new one.
  DoubleAdsEnabled = isMaxEnabled = isAdmobEnabled = false;
  areRewardedAdmob = areRewardedMax = areInterAdmob = areInterMax = areBannerAdmob = areBannerMax = false;
  // The order of kRootMembers matters because of the early return. If the first member has
  // RV.Network 2 and the second has Inter.Network 3, the result is isAdmobEnabled,
  // areRewardedAdmob and DoubleAdsEnabled, whatever the third member holds.
  for (const RootMember& m : kRootMembers) {
    const Placeholder& p = root->*m.member;
    // A placement asking for double interstitials ends the scan: what it and the later members
    // would contribute is not collected.
    if (p.Inter.DoubleAds || p.Inter.Network == kMaxSecondInterUnit) {
      DoubleAdsEnabled = true;
      return;
    }
    // Rewarded interstitials are AdMob only: a MAX code there does not start MAX.
    for (const AdType* b : {&p.OpenAd, &p.Inter, &p.RV, &p.SimpleBanner, &p.MedRect}) {
      if (b->Network == kMax) isMaxEnabled = true;
    }
    for (const AdType* b : {&p.OpenAd, &p.RVInter, &p.Inter, &p.RV, &p.SimpleBanner, &p.MedRect}) {
      if (b->Network == kAdmob) isAdmobEnabled = true;
    }
    if (p.Inter.Network == kMax) areInterMax = true;
    if (p.Inter.Network == kAdmob) areInterAdmob = true;
    if (p.RV.Network == kMax) areRewardedMax = true;
    if (p.RV.Network == kAdmob) areRewardedAdmob = true;
    // Within one placement MAX wins: SimpleBanner 2 with MedRect 1 sets areBannerMax and not
    // areBannerAdmob, though isAdmobEnabled is set above. Two placements on different networks can
    // still set both banner flags.
    if (p.SimpleBanner.Network == kMax || p.MedRect.Network == kMax) {
      areBannerMax = true;
    } else if (p.SimpleBanner.Network == kAdmob || p.MedRect.Network == kAdmob) {
      areBannerAdmob = true;
    }
  }
}

const Placeholder* PlaceholderReader::getPlceHolderObj(Placeholders placeholders) const {
  if (!_root) return nullptr;
  // There is no default label, so a compiler that checks enum switches can point out a newly added
  // placement that has no case.
  switch (placeholders) {
    case Placeholders::Default: return &_root->Default;
    case Placeholders::Menu: return &_root->Menu;
    case Placeholders::Selection: return &_root->Selection;
    case Placeholders::Selection1: return &_root->Selection1;
    case Placeholders::LevelComplete: return &_root->LevelComplete;
    case Placeholders::LevelFailed: return &_root->LevelFailed;
    case Placeholders::GamePlay: return &_root->GamePlay;
    case Placeholders::GamePlay1: return &_root->GamePlay1;
    case Placeholders::AdBreak: return &_root->AdBreak;
    case Placeholders::Revive: return &_root->Revive;
    case Placeholders::Reward: return &_root->Reward;
    case Placeholders::SkipLevel: return &_root->SkipLevel;
    case Placeholders::Shop: return &_root->Shop;
  }
  // A value outside the enum is served as the default placement.
  return &_root->Default;
}

// Matches are exact and case-sensitive. Placement names such as "Menu" give null here; they are
// reached through the enum overload.
const Placeholder* PlaceholderReader::getPlceHolderObj(std::string_view placeholders) const {
  if (!_root) return nullptr;
  if (placeholders == "BannerAds" || placeholders == "Mrect") return &_root->BannerAds;
  if (placeholders == "OpenAds") return &_root->OpenAds;
  if (placeholders == "RVInters") return &_root->RVInters;
  if (placeholders == "Configs") return &_root->Configs;
  return nullptr;
}

bool PlaceholderReader::ApplySettings(SdkSettings& settings, bool applyScreenNeverSleep) const {
  // Tested before the first write, so a false result never leaves the settings half copied.
  if (!_root) return false;
  const AdType& c = _root->Configs.Config;
  settings.EnableLogs = c.SDKEnableLogs;
  settings.DoubleBannerAds = c.SDKDoubleBannerAds;
  settings.EnableQualityControl = c.SDKEnableQualityControl;
  settings.adTimerInter = c.SDK_adTimerInter;
  settings.enableFirebaseLogs = c.SDKEnableFirebaseLogs;
  settings.maxWaitToShowOpenAd = static_cast<float>(c.SDKmaxWaitToShowOpenAd);
  settings.UserReviewLevelNo = c.UserReviewLevelNo;
  settings.ReviewDialogType = c.ReviewDialogType;
  settings.EnableNativeAds = c.EnableNativeAds;
  settings.EnableQualityAdjuster = c.EnableQualityAdjuster;
  settings.DisableSDKOnLowMemory = c.DisableSDKOnLowMemory;
  settings.SendRevDataToBB = c.SendRevDataToBB;
  settings.isTestModeEnabled = c.SDKTestMode;
  settings.EnableNoInternetCheck = c.SDKEnableNoInternetCheck;
  settings.EnableInAppReview = c.SDKEnableInAppReview;
  settings.LogAFExtraEvents = c.LogAFExtraEvents;
  settings.logAdRequests = c.LogAdRequests;
  settings.logBannerAdData = c.LogBannerAdData;
  settings.EnableAdBreak = c.SDKEnableAdBreak;
  settings.AdBreakTimer = c.SDKAdBreakTimer;
  settings.byPassCutomRateUsDialog = c.byPassCutomRateUsDialog;
  // This value and preLoadOpenAd come from format blocks outside Configs.Config, so they are read
  // through _root instead of c.
  settings.AreExpandableBanner = _root->Configs.SimpleBanner.ExpandableBanner;
  settings.preLoadOpenAd = _root->OpenAds.OpenAd.PreLoadOpenAd;
  // The screen's never-sleep is switched on, never off, as the screen setting it drives.
  if (applyScreenNeverSleep && c.ScreenNeverSleep) settings.ScreenNeverSleep = true;
  settings.EnableForceUpdate = c.SDKEnableForceUpdate;
  return true;
}

}  // namespace quillora
