#pragma once
// The person looking at a full-screen ad. A shown ad is a test ad drawn over the game: a UI
// canvas object "TestAd" (above every other canvas) with "Test ad", the network's name and the
// format, and a close button at "TestAd/Close". Headless, the viewer closes it `closeAfter`
// seconds after it opened; in the window (interactive) the close button does. The run script's
// closeAd and a click on the button close it at once. An ad closed before `closeAfter` has passed
// was not watched to the end (a rewarded ad then grants nothing).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {
class GameObject;
}

namespace platform {

class Platform;

class AdViewer {
 public:
  AdViewer(Platform& platform, double closeAfter) : platform_(&platform), closeAfter_(closeAfter) {}
  ~AdViewer();
  AdViewer(const AdViewer&) = delete;
  AdViewer& operator=(const AdViewer&) = delete;

  // `closed(watchedToEnd)` runs on the main thread when the ad goes. False when one is already up.
  // `clicked` runs for every tap on the ad itself (not on its close button).
  bool Open(const std::string& network, const std::string& format, const std::string& unit,
            std::function<void(bool watchedToEnd)> closed, std::function<void()> clicked = {});
  bool Showing() const { return showing_; }
  void Close();  // no-op when nothing is showing
  // A tap on the ad (the "TestAd/Ad" area, or the run script's click). False when none is up.
  bool Click();
  const std::string& ShowingUnit() const { return unit_; }
  const std::string& ShowingNetwork() const { return network_; }
  const std::string& ShowingFormat() const { return format_; }

 private:
  void Finish(bool watchedToEnd);

  Platform* platform_;
  double closeAfter_;
  bool showing_ = false;
  double openedAt_ = 0;
  uint64_t timer_ = 0;
  std::string network_, format_, unit_;
  std::function<void(bool)> closed_;
  std::function<void()> clicked_;
  engine::GameObject* overlay_ = nullptr;
  std::weak_ptr<const bool> overlayAlive_;
};

}  // namespace platform
