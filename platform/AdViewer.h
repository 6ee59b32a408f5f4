#pragma once
// The person looking at a full-screen ad. A shown ad is a test ad drawn over the game: a UI
// canvas object "TestAd" (above every other canvas) with "Test ad", the network's name, the
// format, the placement when the show named one, and a close button at "TestAd/Close". A
// rewarded (or rewarded interstitial) ad also counts down to its reward ("Reward in 3 s", then
// "Reward earned") at "TestAd/Reward".
//
// The platform file scripts what the person does with each show (`NextShow`): watch it to the end
// (headless the viewer closes it `closeAfter` seconds after it opened), close it early (headless,
// `closeEarlyAfter` seconds after it opened), or the ad fails to display. In the window
// (interactive) the close button closes it, whatever the script says about watching. The run
// script's closeAd and a click on the button close it at once. An ad closed before its
// `closeAfter` has passed was not watched to the end (a rewarded ad then grants nothing).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/PlatformConfig.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace platform {

class Platform;

class AdViewer {
 public:
  enum class Outcome { Watch, CloseEarly, FailToDisplay };
  // What the person does with one show.
  struct Plan {
    Outcome outcome = Outcome::Watch;
    double closeAfter = 5.0;       // the ad's length: closed from here on, it was watched to the end
    double closeEarlyAfter = 1.0;  // when a CloseEarly plan closes it (headless)
  };

  AdViewer(Platform& platform, PlatformConfig::Viewer config) : platform_(&platform), config_(std::move(config)) {}
  ~AdViewer();
  AdViewer(const AdViewer&) = delete;
  AdViewer& operator=(const AdViewer&) = delete;

  // The plan for the next show of `format` that reaches the screen. It uses up the next entry of
  // the shows list; once the list is used up, the format's own outcome answers, then "watch".
  Plan NextShow(const std::string& format);
  // The format's own plan (the shows list aside).
  Plan PlanFor(const std::string& format) const;

  // `closed(watchedToEnd)` runs on the main thread when the ad goes. False when one is already up.
  // `clicked` runs for every tap on the ad itself (not on its close button). This one follows the
  // format's own plan without using the shows list; an ad network asks NextShow first.
  bool Open(const std::string& network, const std::string& format, const std::string& unit,
            std::function<void(bool watchedToEnd)> closed, std::function<void()> clicked = {});
  // Opens with a given plan (a FailToDisplay plan opens nothing: false). `placement` may be empty.
  bool Open(const Plan& plan, const std::string& network, const std::string& format, const std::string& unit,
            const std::string& placement, std::function<void(bool watchedToEnd)> closed,
            std::function<void()> clicked = {});
  bool Showing() const { return showing_; }
  void Close();  // no-op when nothing is showing
  // A tap on the ad (the "TestAd/Ad" area, or the run script's click). False when none is up.
  bool Click();
  const std::string& ShowingUnit() const { return unit_; }
  const std::string& ShowingNetwork() const { return network_; }
  const std::string& ShowingFormat() const { return format_; }
  const std::string& ShowingPlacement() const { return placement_; }

 private:
  void Finish(bool watchedToEnd);
  // Shows the seconds left until the reward (`left` whole seconds, 0: earned) and schedules the
  // next change.
  void Countdown(long long left);

  Platform* platform_;
  PlatformConfig::Viewer config_;
  size_t nextShow_ = 0;  // the next entry of config_.shows
  bool showing_ = false;
  double endsAt_ = 0;  // platform time from which a close counts as watched to the end
  bool earned_ = false;  // the rewarded countdown has reached "Reward earned"
  uint64_t timer_ = 0;
  uint64_t countdownTimer_ = 0;
  std::string network_, format_, unit_, placement_;
  std::function<void(bool)> closed_;
  std::function<void()> clicked_;
  engine::GameObject* overlay_ = nullptr;
  std::weak_ptr<const bool> overlayAlive_;
  engine::Text* reward_ = nullptr;  // the countdown, on the overlay (rewarded formats only)
};

}  // namespace platform
