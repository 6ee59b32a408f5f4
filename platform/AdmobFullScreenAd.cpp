/*
 * Implements showing and destroying once for the full-screen formats, which differ here only in
 * the format passed along and in their Rewarded override. Show wires the listener to the ad's
 * slots, then either reports a refusal or hands the ad to the network.
 */
#include <cmath>
#include <utility>

#include "platform/AdmobClient.h"

namespace platform {

bool AdmobFullScreenAd::CanShowAd() const { return !shown_ && !destroyed_ && client_->Network().IsReady(unit_); }

void AdmobFullScreenAd::Show() {
  AdNetwork& network = client_->Network();
  const bool mainThread = client_->RaisesOnMainThread();
  // The slots are read when each event happens, through an owner that keeps the ad alive.
  std::shared_ptr<AdmobFullScreenAd> self = weak_from_this().lock();
  AdmobFullScreenAd* ad = this;
  auto slots = [self, ad]() -> AdmobFullScreenAd& { return self ? *self : *ad; };
  ShowListener listener;
  listener.opened = [slots] {
    if (auto& f = slots().OnAdFullScreenContentOpened) f();
  };
  listener.impression = [slots] {
    if (auto& f = slots().OnAdImpressionRecorded) f();
  };
  const std::string currency = network.Config().currency;
  listener.paid = [slots, currency](double revenue) {
    if (auto& f = slots().OnAdPaid) f(AdValue{1, std::llround(revenue * 1e6), currency});
  };
  listener.clicked = [slots] {
    if (auto& f = slots().OnAdClicked) f();
  };
  // Calls the virtual Rewarded(), empty in this class; the rewarded class overrides it to run the
  // handler its own Show stored beforehand.
  listener.rewarded = [slots] { slots().Rewarded(); };
  listener.closed = [slots](bool) {
    if (auto& f = slots().OnAdFullScreenContentClosed) f();
  };
  listener.failedToShow = [slots](const AdError& error) {
    if (auto& f = slots().OnAdFullScreenContentFailed) f(error);
  };
  // Checked after the listener is filled, so a refusal still reaches the failed slot. Destroyed
  // takes precedence in the message when both flags are set.
  if (shown_ || destroyed_) {
    network.FailToShow(format_, unit_, std::move(listener),
                       {4, destroyed_ ? "The ad was destroyed." : "The ad has already been shown."}, mainThread);
    return;
  }
  // Never reset: a show that fails in the network uses the ad up too.
  shown_ = true;
  network.Show(format_, unit_, std::move(listener), mainThread);
}

void AdmobFullScreenAd::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  // An ad destroyed unshown gives its fill back: the next load of the unit loads afresh.
  if (!shown_) client_->Network().Discard(unit_);
}

std::string AdmobFullScreenAd::ResponseDescription() const { return "Test ad from AdMob (unit " + unit_ + ")"; }

}  // namespace platform
