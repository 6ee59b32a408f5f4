// The facade's banners and medium rectangles: the gates and the placement's rules, then the
// network component the configuration names.

#include <exception>
#include <string>

#include "quillora/AdmobBanners.h"
#include "quillora/FirebaseManager.h"
#include "quillora/MaxBanners.h"
#include "quillora/PlaceholderReader.h"
#include "quillora/Quillora.h"
#include "quillora/SdkSettings.h"

namespace quillora {

// Runs the gates from the cheapest outside condition to the placement's own rules, and returns at
// the first that refuses. The caller gets no result, so a refusal shows only in the log, and the
// quality gate does not log here. A std::exception thrown on the way is caught and logged, so it
// does not reach the game.
void Quillora::ShowBanner(Placeholders placeholder, const std::string& subPlaceholder,
                          platform::AdmobAdSize admobAdSize, AdmobBannerPosition admobAdPosition,
                          MaxBannerPosition bannerPosition, bool isBannerExpandable) {
  try {
    if (!checkForInternetOnly()) {
      log("No Internet to Show Banner Ads");
      return;
    }
    // Returning here, or offline above, leaves the previously kept placement and layout untouched.
    if (FirebaseManager::Instance().isQualityPoorAndStopSDK()) return;
    // Kept before any rule: later events and restores use them.
    banner_subPlaceholder = subPlaceholder;
    Placeholder_Banner = placeholder;
    mBannerExpandable = isBannerExpandable;
    admobBannerSize = admobAdSize;
    admobBannerPosition = admobAdPosition;
    maxBannerPosition = bannerPosition;
    const PlaceholderReader& reader = PlaceholderReader::Instance();
    const Placeholder* banners = reader.getPlceHolderObj(reader.SimpleBannerPlaceHolder);
    if (!banners) {
      log("Banners Json Object is Null. Check JSON");
      return;
    }
    const AdType& rules = banners->SimpleBanner;
    if (!rules.Enabled) {
      log("Banners are Disabled from Json");
      return;
    }
    // The start session itself counts: with StartFromSession 3, session 2 is refused and session 3
    // passes.
    if (SDKsessionNumber < rules.StartFromSession) {
      log("Banners Cannot be Shown Due to Session Number." + std::to_string(rules.StartFromSession) + "/" +
          std::to_string(SDKsessionNumber));
      return;
    }
    // Only the value 2 selects AdMob; any other number goes to MAX. There is no fallback between
    // them: with 2 configured and no AdMob component, nothing is shown even if MAX is present.
    if (rules.Network == 2) {
      if (AdmobBanners* admob = AdmobBanners::Instance()) {
        admob->ShowBanner(admobAdSize, admobAdPosition, isBannerExpandable, rules.Adaptive);
      }
    } else if (MaxBanners* max = MaxBanners::Instance()) {
      max->ShowBanner(bannerPosition, rules.Adaptive);
    }
  } catch (const std::exception& e) {
    log(std::string("Exception While Showing Banner ") + e.what());
  }
}

// Repeats the layout kept by the last long call that passed the connection and quality gates. That
// call need not have shown a banner, since the layout is stored before the configuration is read.
void Quillora::ShowBanner(Placeholders placeholder, const std::string& subPlaceholder) {
  ShowBanner(placeholder, subPlaceholder, admobBannerSize, admobBannerPosition, maxBannerPosition, mBannerExpandable);
}

void Quillora::showBigBanner(Placeholders placeholder, const std::string& subPlaceholder,
                             AdmobBannerPosition admobAdPosition, MaxBannerPosition bannerPosition) {
  try {
    if (!checkForInternetOnly()) {
      log("No Internet to Show MRect Banner Ads");
      return;
    }
    if (FirebaseManager::Instance().isQualityPoorAndStopSDK()) return;
    // Stored before the initialisation check, so a request that comes too early still leaves its
    // positions for the short overload to reuse.
    Bigbanner_subPlaceholder = subPlaceholder;
    Placeholder_BigBanner = placeholder;
    admobBigBannerPosition = admobAdPosition;
    maxBigBannerPosition = bannerPosition;
    if (!AdsSDKInitialized) {
      // Asked too early by the game: said loudly, and nothing is shown. The app keeps running (a
      // player never loses the game over an ad that came too soon).
      log("!!!!SDK is not Initialized. Make sure you have called init funtion.!!!");
      return;
    }
    const PlaceholderReader& reader = PlaceholderReader::Instance();
    const Placeholder* rects = reader.getPlceHolderObj(reader.MrectPlaceHolder);
    if (!rects) {
      log("MedRect Json Object is Null. Check JSON");
      return;
    }
    const AdType& rules = rects->MedRect;
    if (!rules.Enabled) {
      log("MedRect are Disabled from Json");
      return;
    }
    if (SDKsessionNumber < rules.StartFromSession) {
      log("MedRect Cannot be Shown Due to Session Number.");
      return;
    }
    // The same choice as for banners: 2 is AdMob, the rest MAX. A rectangle takes just a position,
    // with no size, adaptive or expandable option.
    if (rules.Network == 2) {
      if (AdmobBanners* admob = AdmobBanners::Instance()) admob->showBigBanner(admobAdPosition);
    } else if (MaxBanners* max = MaxBanners::Instance()) {
      max->showBigBanner(bannerPosition);
    }
  } catch (const std::exception& e) {
    log(std::string("Exception While Showing BigBanner ") + e.what());
  }
}

// Uses the rectangle's own kept positions, which are separate from the banner's, so moving one
// does not move the other.
void Quillora::showBigBanner(Placeholders placeholder, const std::string& subPlaceholder) {
  showBigBanner(placeholder, subPlaceholder, admobBigBannerPosition, maxBigBannerPosition);
}

// Tells both networks without reading the configured one, so a banner is reached whichever
// component put it up. The kept layout stays, and the short ShowBanner can bring the banner back
// in the same place.
void Quillora::hideBanner() {
  if (AdmobBanners* admob = AdmobBanners::Instance()) admob->hideBanner();
  if (MaxBanners* max = MaxBanners::Instance()) max->hideBanner();
}

// Leaves simple banners alone; the two kinds are hidden separately.
void Quillora::hideBigBanner() {
  if (AdmobBanners* admob = AdmobBanners::Instance()) admob->hideBigBanner();
  if (MaxBanners* max = MaxBanners::Instance()) max->hideBigBanner();
}

bool Quillora::canShowDoubleBanners() const { return SdkSettings::Current().DoubleBannerAds; }
bool Quillora::getDoubleBannerAds() const { return SdkSettings::Current().DoubleBannerAds; }
void Quillora::setDoubleBannerAds(bool v) { SdkSettings::Current().DoubleBannerAds = v; }

}  // namespace quillora
