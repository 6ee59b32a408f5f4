/*
 * Runs the store review in two stages joined by _playReviewInfo: loadData asks for the information
 * asynchronously, and ShowRateUsDialog later spends it by starting the LaunchReview routine. The
 * routine waits for the service's answer, then logs it and reports an event through the facade.
 * Both callbacks can arrive after their owner is gone, so one checks the object's lifetime and the
 * other writes to shared state.
 */
#include "quillora/GooglePlayReviewManager.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "platform/Platform.h"
#include "quillora/Quillora.h"
#include "quillora/SdkLog.h"
#include "quillora/SdkSettings.h"

namespace quillora {
namespace {

// Non-owning; set by Awake or by the lookup in Instance, and cleared by the destructor of the
// object it points to.
GooglePlayReviewManager* registered = nullptr;

}  // namespace

GooglePlayReviewManager::~GooglePlayReviewManager() {
  // Destroying a second manager must not unregister the first, hence the comparison.
  if (registered == this) registered = nullptr;
}

GooglePlayReviewManager* GooglePlayReviewManager::Instance() {
  if (registered) return registered;
  Quillora* sdk = Quillora::Instance();
  // The search goes through the facade's world, so without a live facade object there is nothing
  // to search and the answer is null.
  if (!sdk || !sdk->gameObject().IsLive()) return nullptr;
  registered = sdk->world().FindObjectOfType<GooglePlayReviewManager>(true);
  return registered;
}

void GooglePlayReviewManager::Awake() {
  // The first manager to wake keeps the registration; later ones leave it alone.
  if (!registered) registered = this;
}

bool GooglePlayReviewManager::EnableInAppReview() { return SdkSettings::Current().EnableInAppReview; }
int32_t GooglePlayReviewManager::ReviewDialogType() { return SdkSettings::Current().ReviewDialogType; }

void GooglePlayReviewManager::log(std::string_view msg) const { SdkLog(msg); }

void GooglePlayReviewManager::loadData() {
  if (!EnableInAppReview()) {
    log("Cannot Show inApp Review its Disabled.");
    return;
  }
  platform::Platform* p = platform::Platform::Current();
  if (!p) return;
  // Borrowed from the platform, not owned.
  _reviewManager = &p->review();
  std::weak_ptr<const bool> alive = gameObject().Lifetime();
  _reviewManager->RequestReviewFlow(
      [this, alive](std::optional<platform::ReviewSheet::ReviewInfo> info, const std::string& error) {
        // Must come before any use of `this`, which dangles once the object is destroyed.
        if (alive.expired()) return;
        if (!info) {
          log("inAppReviewDialog Error While Loading.: " + error);
          // A failed request leaves _playReviewInfo as it was; if that is empty, ShowRateUsDialog
          // refuses.
          return;
        }
        _playReviewInfo = info;
      });
}

bool GooglePlayReviewManager::ShowRateUsDialog() {
  if (!EnableInAppReview()) {
    log("Cannot Show inApp Review its Disabled.");
    return false;
  }
  if (!_reviewManager || !_playReviewInfo) {
    log("inAppReviewDialog: Review Manager is Null or _playReviewInfo is Null because it has Failed or Shown once.");
    return false;
  }
  Quillora* sdk = Quillora::Instance();
  if (sdk) sdk->pauseOpenAdsTemporarily();
  StartRoutine(LaunchReview());
  if (sdk) sdk->enableOpenAdsWhichWereTemporarilyPaused();
  // Means the routine was started, not that the sheet appeared; a later failure shows up only in
  // the log and the event.
  return true;
}

engine::Routine GooglePlayReviewManager::LaunchReview() {
  log("inAppReviewDialog: Tyring to launch Review Dialog.");
  // Copied out first, because the reset below empties the member.
  const platform::ReviewSheet::ReviewInfo info = *_playReviewInfo;
  // Single-use: whatever the launch answers, this information is spent.
  _playReviewInfo.reset();
  // Shared with the callback: the routine may be stopped (its object switched off) before the
  // service answers, and the answer must then land somewhere that still exists.
  struct Answer {
    bool done = false;
    std::string error;
  };
  auto answer = std::make_shared<Answer>();
  _reviewManager->LaunchReviewFlow(info, [answer](const std::string& e) {
    answer->error = e;
    answer->done = true;
  });
  // A plain pointer in the awaiter: GCC 12 destroys a co_await temporary that owns state twice.
  const auto* pending = answer.get();
  // The raw pointer stays valid while waiting, since `answer` lives in the coroutine's frame and
  // keeps the object alive.
  co_await engine::WaitUntil{[pending] { return pending->done; }};
  const std::string error = answer->error;
  // Fetched after the wait, as the facade may have changed while the sheet was up.
  Quillora* sdk = Quillora::Instance();
  if (!error.empty()) {
    log("inAppReviewDialog Error While Showing..: " + error);
    if (sdk) sdk->logEvent("inAppReviewDialogFailed");
    co_return;
  }
  log("inAppReviewDialog Showing");
  if (sdk) {
    sdk->pauseOpenAdsTemporarily();
    sdk->enableOpenAdsWhichWereTemporarilyPaused();
    sdk->logEvent("inAppReviewDialogShown");
  }
}

}  // namespace quillora
