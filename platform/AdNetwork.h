#pragma once
// The back end of one simulated ad network, shared by its client (AdmobClient, MaxClient):
// initialisation after a latency (or never); per unit, loads that fill or fail after a latency by
// a scripted list, then by a seeded fill rate; a shown ad goes to the viewer and reports opened,
// impression, paid (the configured revenue), clicked, closed, or failed to show. Callbacks are
// delivered on the thread the platform file names for the network (the SDK marshals them to the
// main thread); the observer hears every action on the main thread as it happens.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/PlatformConfig.h"

namespace platform {

class Platform;

enum class AdFormat { AppOpen, Interstitial, Rewarded, RewardedInterstitial, Banner, MediumRectangle, Native };
// "AppOpen", "Interstitial", "Rewarded", "RewardedInterstitial", "Banner", "MediumRectangle", "Native"
std::string_view AdFormatName(AdFormat format);

struct AdError {
  int code = 0;
  std::string message;
};

// What one show reports back. Unset callbacks are skipped.
struct ShowListener {
  std::function<void()> opened;
  std::function<void()> impression;
  std::function<void(double revenue)> paid;
  std::function<void()> clicked;
  std::function<void()> rewarded;           // rewarded formats, watched to the end
  std::function<void(bool watchedToEnd)> closed;
  std::function<void(const AdError&)> failedToShow;
};

class AdNetwork {
 public:
  // `name`: "AdMob" or "MAX", as events name the network.
  AdNetwork(Platform& platform, std::string name, AdNetworkConfig config);

  const std::string& Name() const { return name_; }
  const AdNetworkConfig& Config() const { return config_; }

  // Starts initialisation once (later calls only add `done`); `done` runs after initLatency, never
  // when it is null. Delivered on the network's callback thread unless `mainThread`.
  void Initialize(std::function<void()> done, bool mainThread = false);
  bool Initialized() const { return initialized_; }

  // Answers after loadLatency: nullopt (filled; the unit is then ready) or the error. A load while
  // one is in flight for the unit, or while it is ready, answers like the first.
  void Load(AdFormat format, const std::string& unit, std::function<void(std::optional<AdError>)> done,
            bool mainThread = false);
  bool IsReady(const std::string& unit) const { return ready_.count(unit) > 0; }
  // Shows the ready ad of `unit` in the viewer (using it up); opened, impression and paid follow
  // on the next pump, closed when the viewer closes it. A unit that is not ready, or a show while
  // another full-screen ad is up, fails to show (code 1 "not ready", 2 "already showing"). When
  // the viewer's plan for the show is to fail to display, the ad is used up, nothing opens, and it
  // fails to show with code 3 "failed to display". `placement` (MAX passes one) is shown on the ad.
  void Show(AdFormat format, const std::string& unit, ShowListener listener, bool mainThread = false,
            const std::string& placement = {});
  // Reports a show that cannot happen: "failedToShow", then the listener's failedToShow, on the
  // next pump (a show call never answers from inside itself).
  void FailToShow(AdFormat format, const std::string& unit, ShowListener listener, AdError error,
                  bool mainThread = false);
  // Gives up the ready ad of `unit` unshown (its ad object was destroyed); the next load loads.
  void Discard(const std::string& unit) { ready_.erase(unit); }

  // Runs `fn` on the network's callback thread (a worker joined at once, or this one).
  void Deliver(std::function<void()> fn, bool mainThread) const;

 private:
  struct LoadWaiter {
    std::function<void(std::optional<AdError>)> done;
    bool mainThread = false;
  };

  bool NextLoadFills(const std::string& unit);
  void Observe(AdFormat format, const std::string& unit, std::string_view action) const;

  Platform* platform_;
  std::string name_;
  AdNetworkConfig config_;
  bool initStarted_ = false;
  bool initialized_ = false;
  std::vector<std::pair<std::function<void()>, bool>> initWaiters_;
  std::map<std::string, size_t> scriptPosition_;
  std::set<std::string> ready_;
  std::map<std::string, std::vector<LoadWaiter>> loading_;  // per unit, the loads waiting for its answer
};

}  // namespace platform
