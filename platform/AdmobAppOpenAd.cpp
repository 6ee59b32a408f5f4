/*
 * Loads, shows and destroys an app-open ad, turning the network's callbacks into calls of the ad's
 * event slots. A successful load builds a new ad object bound to its client and unit; Show then
 * hands the network one listener that looks the slots up as events arrive. The shown and destroyed
 * flags let each object go to the screen at most once.
 */
#include <cmath>
#include <utility>

#include "platform/AdmobClient.h"

namespace platform {

void AdmobAppOpenAd::Load(AdmobClient& client, const std::string& unit, const AdmobRequest& /*request*/,
                          LoadCallback done) {
  // The load callback keeps this plain pointer, so the client must outlive a load still in flight.
  AdmobClient* c = &client;
  client.Network().Load(
      AdFormat::AppOpen, unit,
      [c, unit, done = std::move(done)](std::optional<AdError> error) {
        if (!done) return;
        if (error) {
          done(nullptr, error);
        } else {
          done(std::make_shared<AdmobAppOpenAd>(*c, unit), std::nullopt);
        }
      },
      client.RaisesOnMainThread());
}

// The network answers readiness by unit, while the flags belong to this object, so both must
// agree.
bool AdmobAppOpenAd::CanShowAd() const { return !shown_ && !destroyed_ && client_->Network().IsReady(unit_); }

void AdmobAppOpenAd::Show() {
  AdNetwork& network = client_->Network();
  const bool mainThread = client_->RaisesOnMainThread();
  // The slots are read when each event happens, through an owner that keeps the ad alive.
  std::shared_ptr<AdmobAppOpenAd> self = weak_from_this().lock();
  // Fallback for an ad no shared_ptr owns: the lock above then gives null, and the owner must keep
  // the object alive until its last event.
  AdmobAppOpenAd* ad = this;
  auto slots = [self, ad]() -> AdmobAppOpenAd& { return self ? *self : *ad; };
  ShowListener listener;
  listener.opened = [slots] {
    if (auto& f = slots().OnAdFullScreenContentOpened) f();
  };
  listener.impression = [slots] {
    if (auto& f = slots().OnAdImpressionRecorded) f();
  };
  const std::string currency = network.Config().currency;
  listener.paid = [slots, currency](double revenue) {
    // Converts to micros, rounding instead of truncating: revenue 0.0123 is reported as 12300.
    if (auto& f = slots().OnAdPaid) f(AdValue{1, std::llround(revenue * 1e6), currency});
  };
  listener.clicked = [slots] {
    if (auto& f = slots().OnAdClicked) f();
  };
  listener.closed = [slots](bool) {
    if (auto& f = slots().OnAdFullScreenContentClosed) f();
  };
  listener.failedToShow = [slots](const AdError& error) {
    if (auto& f = slots().OnAdFullScreenContentFailed) f(error);
  };
  if (shown_ || destroyed_) {
    network.FailToShow(AdFormat::AppOpen, unit_, std::move(listener),
                       {4, destroyed_ ? "The ad was destroyed." : "The ad has already been shown."}, mainThread);
    return;
  }
  // Set before the network is called, so a handler that calls Show again is refused.
  shown_ = true;
  network.Show(AdFormat::AppOpen, unit_, std::move(listener), mainThread);
}

void AdmobAppOpenAd::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  // An ad destroyed unshown gives its fill back: the next load of the unit loads afresh.
  if (!shown_) client_->Network().Discard(unit_);
}

std::string AdmobAppOpenAd::ResponseDescription() const { return "Test ad from AdMob (unit " + unit_ + ")"; }

}  // namespace platform
