#include "platform/AdViewer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/OverlayUi.h"
#include "platform/Platform.h"

namespace platform {
namespace {

AdViewer::Outcome OutcomeNamed(const std::string& name) {
  if (name == "closeEarly") return AdViewer::Outcome::CloseEarly;
  if (name == "failToDisplay") return AdViewer::Outcome::FailToDisplay;
  return AdViewer::Outcome::Watch;
}

bool IsRewardedFormat(const std::string& format) { return format == "Rewarded" || format == "RewardedInterstitial"; }

}  // namespace

AdViewer::~AdViewer() {
  // The ad goes with the platform; nobody is left to hear that it closed.
  if (timer_) platform_->scheduler().Cancel(timer_);
  if (countdownTimer_) platform_->scheduler().Cancel(countdownTimer_);
  OverlayUi::Remove(platform_->world(), overlay_, overlayAlive_);
}

AdViewer::Plan AdViewer::PlanFor(const std::string& format) const {
  Plan plan;
  plan.closeAfter = config_.closeAfter;
  if (auto it = config_.formats.find(format); it != config_.formats.end()) {
    plan.outcome = OutcomeNamed(it->second.outcome);
    plan.closeAfter = it->second.closeAfter.value_or(config_.closeAfter);
    plan.closeEarlyAfter = it->second.closeEarlyAfter;
  }
  return plan;
}

AdViewer::Plan AdViewer::NextShow(const std::string& format) {
  Plan plan = PlanFor(format);
  if (nextShow_ < config_.shows.size()) plan.outcome = OutcomeNamed(config_.shows[nextShow_++]);
  return plan;
}

bool AdViewer::Open(const std::string& network, const std::string& format, const std::string& unit,
                    std::function<void(bool watchedToEnd)> closed, std::function<void()> clicked) {
  return Open(PlanFor(format), network, format, unit, "", std::move(closed), std::move(clicked));
}

bool AdViewer::Open(const Plan& plan, const std::string& network, const std::string& format, const std::string& unit,
                    const std::string& placement, std::function<void(bool watchedToEnd)> closed,
                    std::function<void()> clicked) {
  if (showing_ || plan.outcome == Outcome::FailToDisplay) return false;
  showing_ = true;
  earned_ = false;
  endsAt_ = platform_->Now() + plan.closeAfter;
  network_ = network;
  format_ = format;
  unit_ = unit;
  placement_ = placement;
  closed_ = std::move(closed);
  clicked_ = std::move(clicked);

  // Above every canvas of the game (the app-open cover sits at 900), under the consent form.
  engine::GameObject& root = OverlayUi::Create(platform_->world(), "TestAd", 1000, overlayAlive_);
  overlay_ = &root;
  // The ad itself: a tap anywhere on it that misses the close button is a click on the ad.
  engine::Image& ad = OverlayUi::AddBackdrop(root, "Ad", {0.08f, 0.09f, 0.12f, 1.0f});
  ad.gameObject().AddComponent<engine::Button>().onClick.AddListener([this] { Click(); });
  OverlayUi::AddText(root, "Title", "Test ad", {0.5f, 0.5f}, {480, 80}, {0, 90}, 52).bold = true;
  OverlayUi::AddText(root, "Network", network, {0.5f, 0.5f}, {480, 50}, {0, 10}, 32);
  OverlayUi::AddText(root, "Format", format, {0.5f, 0.5f}, {480, 50}, {0, -40}, 28).color = {0.8f, 0.8f, 0.85f, 1.0f};
  // AdMob shows carry no placement: then there is nothing to say.
  if (!placement.empty()) {
    OverlayUi::AddText(root, "Placement", placement, {0.5f, 0.5f}, {480, 44}, {0, -85}, 24).color = {0.65f, 0.65f, 0.7f, 1.0f};
  }
  reward_ = nullptr;
  if (IsRewardedFormat(format)) {
    reward_ = &OverlayUi::AddText(root, "Reward", "", {0.5f, 0.5f}, {480, 56}, {0, -160}, 34);
    reward_->bold = true;
  }
  OverlayUi::AddButton(root, "Close", "Close", {1.0f, 1.0f}, {140, 64}, {-20, -20})
      .onClick.AddListener([this] { Close(); });

  if (reward_) {
    // Whole seconds left, as a person reads a countdown: 2.5 s left shows "3". Capped so the
    // count stays exact in a double (a length of 30 000 years counts from there).
    Countdown(static_cast<long long>(std::ceil(std::min(plan.closeAfter, 1e12))));
  }

  // In the window a person closes it; headless the viewer does as the platform file says.
  if (!platform_->Interactive()) {
    if (plan.outcome == Outcome::CloseEarly) {
      // Closed early by definition, even when the frame that runs it falls past the ad's end.
      timer_ = platform_->scheduler().After(plan.closeEarlyAfter, [this] {
        timer_ = 0;
        Finish(false);
      });
    } else {
      timer_ = platform_->scheduler().After(plan.closeAfter, [this] {
        timer_ = 0;
        Finish(true);
      });
    }
  }
  return true;
}

void AdViewer::Countdown(long long left) {
  countdownTimer_ = 0;
  if (left <= 0) earned_ = true;
  if (!reward_ || overlayAlive_.expired()) return;
  reward_->text = left > 0 ? "Reward in " + std::to_string(left) + " s" : "Reward earned";
  if (left <= 0) return;
  // The next change comes when one second fewer is left; the delay is taken from the ad's end so
  // late frames do not add up.
  const double delay = endsAt_ - static_cast<double>(left - 1) - platform_->Now();
  countdownTimer_ = platform_->scheduler().After(delay, [this, left] { Countdown(left - 1); });
}

void AdViewer::Close() {
  if (!showing_) return;
  // Once the countdown says "Reward earned", a close counts as watched to the end, even when the
  // timer's rounding put that a hair before endsAt_.
  Finish(earned_ || platform_->Now() >= endsAt_);
}

bool AdViewer::Click() {
  if (!showing_) return false;
  // Copied: the handler may close the ad, which drops the viewer's own copy.
  std::function<void()> clicked = clicked_;
  if (clicked) clicked();
  return true;
}

void AdViewer::Finish(bool watchedToEnd) {
  if (!showing_) return;
  showing_ = false;
  for (uint64_t* timer : {&timer_, &countdownTimer_}) {
    if (*timer) platform_->scheduler().Cancel(*timer);
    *timer = 0;
  }
  reward_ = nullptr;
  OverlayUi::Remove(platform_->world(), overlay_, overlayAlive_);
  std::function<void(bool)> closed = std::move(closed_);
  closed_ = nullptr;
  clicked_ = nullptr;
  network_.clear();
  format_.clear();
  unit_.clear();
  placement_.clear();
  if (closed) closed(watchedToEnd);
}

}  // namespace platform
