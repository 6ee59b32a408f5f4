/*
 * Passes calls by ad unit on to one AdNetwork and turns its answers into the event slots of the
 * unit's format. A load answers through one callback, a show through a ShowListener, and both find
 * their slots in `events_` only when the answer comes. The callbacks hold a plain pointer to the
 * client, so it must outlive any that the network may still run.
 */
#include "platform/MaxClient.h"

#include <utility>

namespace platform {

std::string MaxClient::FormatText(AdFormat format) {
  switch (format) {
    case AdFormat::AppOpen: return "APPOPEN";
    case AdFormat::Interstitial: return "INTER";
    // MAX has no rewarded interstitial of its own: those units report as rewarded.
    case AdFormat::Rewarded:
    case AdFormat::RewardedInterstitial: return "REWARDED";
    case AdFormat::Banner: return "BANNER";
    case AdFormat::MediumRectangle: return "MREC";
    case AdFormat::Native: return "NATIVE";
  }
  return "UNKNOWN";
}

// The revenue is the configured figure, as no impression has been paid yet; ShowAd puts the real
// amount in for the paid event.
MaxAdInfo MaxClient::Info(AdFormat format, const std::string& unit, const std::string& placement) const {
  MaxAdInfo info;
  info.adUnitIdentifier = unit;
  info.adFormat = FormatText(format);
  info.networkName = "AppLovin";
  info.placement = placement;
  info.revenue = network_->Config().revenue;
  return info;
}

void MaxClient::InitializeSdk() {
  network_->Initialize([this] {
    // Read when it fires: the app may set the event after the call.
    if (OnSdkInitializedEvent) OnSdkInitializedEvent(MaxSdkConfiguration{});
  });
}

void MaxClient::LoadAd(AdFormat format, const std::string& unit) {
  // An empty `error` means the ad loaded. `events_[format]` makes an empty set of slots on first
  // use, so a format nobody subscribed to is skipped quietly.
  network_->Load(format, unit, [this, format, unit](std::optional<AdError> error) {
    MaxFormatEvents& events = events_[format];
    if (!error) {
      if (events.OnAdLoadedEvent) events.OnAdLoadedEvent(unit, Info(format, unit));
    } else if (events.OnAdLoadFailedEvent) {
      events.OnAdLoadFailedEvent(unit, MaxErrorInfo{error->code, error->message});
    }
  });
}

bool MaxClient::IsAdReady(AdFormat /*format*/, const std::string& unit) const { return network_->IsReady(unit); }

void MaxClient::ShowAd(AdFormat format, const std::string& unit, const std::string& placement) {
  // Every slot is looked up when its event happens, so handlers set later are heard.
  auto slot = [this, format] () -> MaxFormatEvents& { return events_[format]; };
  // Built once and copied into each callback, so every event of this show carries the same
  // placement.
  const MaxAdInfo info = Info(format, unit, placement);
  ShowListener listener;
  listener.opened = [slot, unit, info] {
    if (auto& f = slot().OnAdDisplayedEvent) f(unit, info);
  };
  listener.paid = [slot, unit, info](double revenue) {
    MaxAdInfo paid = info;
    paid.revenue = revenue;
    if (auto& f = slot().OnAdRevenuePaidEvent) f(unit, paid);
  };
  listener.clicked = [slot, unit, info] {
    if (auto& f = slot().OnAdClickedEvent) f(unit, info);
  };
  listener.rewarded = [slot, unit, info] {
    if (auto& f = slot().OnAdReceivedRewardEvent) f(unit, info);
  };
  // The flag is dropped: the hidden event is raised whichever value it has.
  listener.closed = [slot, unit, info](bool) {
    if (auto& f = slot().OnAdHiddenEvent) f(unit, info);
  };
  listener.failedToShow = [slot, unit, info](const AdError& error) {
    if (auto& f = slot().OnAdDisplayFailedEvent) f(unit, MaxErrorInfo{error.code, error.message}, info);
  };
  network_->Show(format, unit, std::move(listener), false, placement);
}

}  // namespace platform
