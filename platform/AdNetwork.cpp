#include "platform/AdNetwork.h"

#include <memory>
#include <utility>

#include "platform/Platform.h"
#include "platform/WorkerThread.h"

namespace platform {
namespace {

bool IsRewardedFormat(AdFormat format) {
  return format == AdFormat::Rewarded || format == AdFormat::RewardedInterstitial;
}

// One show from the call to the close. The open sequence waits for the next pump (a show call
// never answers from inside itself); a close that comes first still reports the open before it.
struct ShowState {
  AdFormat format;
  std::string unit;
  ShowListener listener;
  bool mainThread = false;
  bool opened = false;
  Scheduler::Id openEntry = 0;
};

}  // namespace

std::string_view AdFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::AppOpen: return "AppOpen";
    case AdFormat::Interstitial: return "Interstitial";
    case AdFormat::Rewarded: return "Rewarded";
    case AdFormat::RewardedInterstitial: return "RewardedInterstitial";
    case AdFormat::Banner: return "Banner";
    case AdFormat::MediumRectangle: return "MediumRectangle";
    case AdFormat::Native: return "Native";
  }
  return "Unknown";
}

AdNetwork::AdNetwork(Platform& platform, std::string name, AdNetworkConfig config)
    : platform_(&platform), name_(std::move(name)), config_(std::move(config)) {}

void AdNetwork::Observe(AdFormat format, const std::string& unit, std::string_view action) const {
  platform_->observer().OnAd(name_, AdFormatName(format), unit, action);
}

void AdNetwork::Deliver(std::function<void()> fn, bool mainThread) const {
  if (!fn) return;
  if (mainThread || !config_.workerThread) {
    fn();
  } else {
    RunOnWorkerThread(fn);
  }
}

void AdNetwork::Initialize(std::function<void()> done, bool mainThread) {
  if (initialized_) {
    // Already up: a real client answers a repeated call again, a moment later.
    platform_->scheduler().After(0, [this, done = std::move(done), mainThread] { Deliver(done, mainThread); });
    return;
  }
  initWaiters_.emplace_back(std::move(done), mainThread);
  if (initStarted_) return;
  initStarted_ = true;
  if (!config_.initLatency) return;  // never initialises
  platform_->scheduler().After(*config_.initLatency, [this] {
    initialized_ = true;
    auto waiters = std::move(initWaiters_);
    initWaiters_.clear();
    for (auto& [fn, onMain] : waiters) Deliver(fn, onMain);
  });
}

bool AdNetwork::NextLoadFills(const std::string& unit) {
  if (auto it = config_.units.find(unit); it != config_.units.end()) {
    size_t& position = scriptPosition_[unit];
    if (position < it->second.size()) return it->second[position++] == "fill";
  }
  // A draw for every unscripted answer, whatever the rate, so one run's answers do not shift
  // when a platform file changes one network's rate to 0 or 1. The raw 32-bit output is used
  // because mt19937's is fixed by the standard while the distributions are not.
  const double u = static_cast<double>(platform_->random()()) / 4294967296.0;
  return u < config_.fill;
}

void AdNetwork::Load(AdFormat format, const std::string& unit, std::function<void(std::optional<AdError>)> done,
                     bool mainThread) {
  Observe(format, unit, "load");
  if (IsReady(unit)) {
    // Already loaded: the answer is the first load's, "loaded", a moment later.
    platform_->scheduler().After(0, [this, format, unit, done = std::move(done), mainThread] {
      Observe(format, unit, "loaded");
      Deliver([&] { if (done) done(std::nullopt); }, mainThread);
    });
    return;
  }
  auto [it, first] = loading_.try_emplace(unit);
  it->second.push_back({std::move(done), mainThread});
  if (!first) return;  // one is in flight: this call waits for its answer
  platform_->scheduler().After(config_.loadLatency, [this, format, unit] {
    const bool fills = NextLoadFills(unit);
    std::vector<LoadWaiter> waiters = std::move(loading_[unit]);
    loading_.erase(unit);
    std::optional<AdError> error;
    if (fills) {
      ready_.insert(unit);
      Observe(format, unit, "loaded");
    } else {
      error = AdError{3, "No fill."};
      Observe(format, unit, "failed");
    }
    for (LoadWaiter& w : waiters) {
      Deliver([&] { if (w.done) w.done(error); }, w.mainThread);
    }
  });
}

void AdNetwork::FailToShow(AdFormat format, const std::string& unit, ShowListener listener, AdError error,
                           bool mainThread) {
  platform_->scheduler().After(0, [this, format, unit, listener = std::move(listener), error, mainThread] {
    Observe(format, unit, "failedToShow");
    Deliver([&] { if (listener.failedToShow) listener.failedToShow(error); }, mainThread);
  });
}

void AdNetwork::Show(AdFormat format, const std::string& unit, ShowListener listener, bool mainThread,
                     const std::string& placement) {
  Observe(format, unit, "show");
  if (!IsReady(unit)) {
    FailToShow(format, unit, std::move(listener), {1, "not ready"}, mainThread);
    return;
  }
  AdViewer& viewer = platform_->viewer();
  if (viewer.Showing()) {
    FailToShow(format, unit, std::move(listener), {2, "already showing"}, mainThread);
    return;
  }
  ready_.erase(unit);  // a shown ad is used up
  const std::string formatName(AdFormatName(format));
  const AdViewer::Plan plan = viewer.NextShow(formatName);
  if (plan.outcome == AdViewer::Outcome::FailToDisplay) {
    // As on a phone, an ad that failed to display is spent: the app has to load another.
    FailToShow(format, unit, std::move(listener), {3, "failed to display"}, mainThread);
    return;
  }

  auto state = std::make_shared<ShowState>();
  state->format = format;
  state->unit = unit;
  state->listener = std::move(listener);
  state->mainThread = mainThread;
  auto open = [this, state] {
    if (state->opened) return;
    state->opened = true;
    const ShowListener& l = state->listener;
    Observe(state->format, state->unit, "shown");
    Deliver(l.opened, state->mainThread);
    Deliver(l.impression, state->mainThread);
    Observe(state->format, state->unit, "paid");
    const double revenue = config_.revenue;
    Deliver([&] { if (l.paid) l.paid(revenue); }, state->mainThread);
  };
  // Scheduled before the viewer opens, so a viewer that closes on the next pump comes after it.
  state->openEntry = platform_->scheduler().After(0, open);
  auto closed = [this, state, open](bool watchedToEnd) {
    if (!state->opened) {
      platform_->scheduler().Cancel(state->openEntry);
      open();
    }
    const ShowListener& l = state->listener;
    if (IsRewardedFormat(state->format) && watchedToEnd) {
      Observe(state->format, state->unit, "reward");
      Deliver(l.rewarded, state->mainThread);
    }
    Observe(state->format, state->unit, "closed");
    Deliver([&] { if (l.closed) l.closed(watchedToEnd); }, state->mainThread);
  };
  auto clicked = [this, state, open] {
    if (!state->opened) {
      platform_->scheduler().Cancel(state->openEntry);
      open();
    }
    Observe(state->format, state->unit, "clicked");
    Deliver(state->listener.clicked, state->mainThread);
  };
  viewer.Open(plan, name_, formatName, unit, placement, std::move(closed), std::move(clicked));
}

}  // namespace platform
