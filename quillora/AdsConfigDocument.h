#pragma once
// The ads configuration document: which ad formats each placement of the game may show, on which
// network and from which session on, the app-open and banner options, and the SDK-wide settings.
// Three plain records, named exactly as the JSON members they are read from, and the parse.
//
// The parse is strict about what it knows and blind to what it does not: keys are
// case-sensitive, unknown keys are ignored, absent keys keep the defaults below, and every member
// exists after a successful parse (an absent placement holds only defaults; it does not inherit
// from "Default"). A known key holding a value of the wrong JSON type (null included, and a
// number that is not a 32-bit integer) makes the whole document malformed: a half-read
// configuration would silently switch formats off.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillora {

// One block of a placement. Every block has the same keys; each format reads only some of them.
struct AdType {
  bool Enabled = false;
  int32_t Network = 0;  // 0 none named, 1 AppLovin MAX, 2 AdMob, 3 the second MAX interstitial unit
  bool DoubleAds = false;
  bool Adaptive = false;
  bool ExpandableBanner = false;
  int32_t StartFromSession = 0;
  bool ShowOnLaunch = false;
  bool ShowOnResume = false;
  bool PreLoadOpenAd = false;
  int32_t LaunchOpenAdSessionNumber = 0;
  int32_t ResumeOpenAdSessionNumber = 0;
  bool SDKEnableLogs = true;
  bool SDKDoubleBannerAds = true;
  bool SDKEnableQualityControl = false;
  int32_t SDK_adTimerInter = 30;
  bool SDKEnableFirebaseLogs = true;
  int32_t SDKmaxWaitToShowOpenAd = 7;
  int32_t UserReviewLevelNo = 7;
  bool SDKTestMode = false;
  bool SDKEnableNoInternetCheck = false;
  bool SDKEnableInAppReview = false;
  int32_t ReviewDialogType = 2;
  bool EnableNativeAds = false;
  bool DisableSDKOnLowMemory = false;
  bool SendRevDataToBB = false;
  bool EnableQualityAdjuster = false;
  bool LogAdRequests = false;
  bool LogBannerAdData = false;
  bool SDKEnableAdBreak = false;
  int32_t SDKAdBreakTimer = 90;
  bool byPassCutomRateUsDialog = true;
  bool ScreenNeverSleep = true;
  bool SDKEnableForceUpdate = true;
  int32_t SDKAdsCounterForTracking = 3;
  bool LogAFExtraEvents = false;
};

// One member of the document: a placement, or one of the format-wide and settings members.
struct Placeholder {
  std::string Name;  // carried only
  AdType Inter;
  AdType RV;
  AdType SimpleBanner;
  AdType MedRect;
  AdType OpenAd;
  AdType RVInter;
  AdType Config;
};

// The whole document. The first thirteen members carry the names of the Placeholders enum.
struct Root {
  Placeholder Default;
  Placeholder Menu;
  Placeholder Selection;
  Placeholder Selection1;
  Placeholder LevelComplete;
  Placeholder LevelFailed;
  Placeholder GamePlay;
  Placeholder GamePlay1;
  Placeholder AdBreak;
  Placeholder Revive;
  Placeholder Reward;
  Placeholder SkipLevel;
  Placeholder Shop;
  Placeholder BannerAds;
  Placeholder OpenAds;
  Placeholder RVInters;
  Placeholder Configs;
};

// The document's members in declaration order: the network scan visits them in this order and
// stops early, so the order is behaviour, not layout.
struct RootMember {
  std::string_view name;
  Placeholder Root::*member;
};
inline constexpr std::array<RootMember, 17> kRootMembers = {{
    {"Default", &Root::Default},
    {"Menu", &Root::Menu},
    {"Selection", &Root::Selection},
    {"Selection1", &Root::Selection1},
    {"LevelComplete", &Root::LevelComplete},
    {"LevelFailed", &Root::LevelFailed},
    {"GamePlay", &Root::GamePlay},
    {"GamePlay1", &Root::GamePlay1},
    {"AdBreak", &Root::AdBreak},
    {"Revive", &Root::Revive},
    {"Reward", &Root::Reward},
    {"SkipLevel", &Root::SkipLevel},
    {"Shop", &Root::Shop},
    {"BannerAds", &Root::BannerAds},
    {"OpenAds", &Root::OpenAds},
    {"RVInters", &Root::RVInters},
    {"Configs", &Root::Configs},
}};

struct PlaceholderBlock {
  std::string_view name;
  AdType Placeholder::*block;
};
inline constexpr std::array<PlaceholderBlock, 7> kPlaceholderBlocks = {{
    {"Inter", &Placeholder::Inter},
    {"RV", &Placeholder::RV},
    {"SimpleBanner", &Placeholder::SimpleBanner},
    {"MedRect", &Placeholder::MedRect},
    {"OpenAd", &Placeholder::OpenAd},
    {"RVInter", &Placeholder::RVInter},
    {"Config", &Placeholder::Config},
}};

// What reading a text gave.
struct AdsConfigParse {
  enum class Outcome {
    Document,    // `root` holds the document
    Nothing,     // the text is JSON null: there is no document in it
    NotJson,     // the text is not JSON at all
    WrongShape,  // JSON, but not an ads configuration (a known key of the wrong type, not an object)
  };
  Outcome outcome = Outcome::NotJson;
  std::optional<Root> root;
  std::string error;  // for NotJson and WrongShape: what was wrong and where
};

// Reads a document. Never throws.
AdsConfigParse ParseAdsConfigDocument(std::string_view text);

}  // namespace quillora
