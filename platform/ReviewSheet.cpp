/*
 * Plays a review request and launch as scheduled answers taken from the configuration. A request
 * hands out a numbered ReviewInfo, and a launch checks that number at once but reports the verdict
 * only after the latency. A shown sheet then holds focus until a second timer closes it and
 * answers the caller.
 */
#include "platform/ReviewSheet.h"

#include <set>

#include "platform/Platform.h"

namespace platform {

ReviewSheet::~ReviewSheet() {
  // The callbacks capture `this`, so none may outlive it. Ids that already ran are still listed;
  // cancelling them does nothing.
  for (uint64_t id : timers_) platform_->scheduler().Cancel(id);
}

void ReviewSheet::Tell(const char* action, const std::string& detail) {
  platform_->observer().OnService("review", action, detail);
}

void ReviewSheet::RequestReviewFlow(RequestDone done) {
  Tell("requested");
  timers_.push_back(platform_->scheduler().After(config_.requestLatency, [this, done = std::move(done)] {
    if (config_.request == "fail") {
      Tell("requestFailed", config_.requestError);
      if (done) done(std::nullopt, config_.requestError);
      return;
    }
    const ReviewInfo info{nextInfo_++};
    Tell("info");
    if (done) done(info, "");
  }));
}

void ReviewSheet::LaunchReviewFlow(const ReviewInfo& info, LaunchDone done) {
  // A spent or never-issued information object is the caller's fault; the service says so.
  static const std::string kSpent = "InvalidRequest";
  std::string answer = launchesUsed_ < config_.launches.size() ? config_.launches[launchesUsed_] : "shown";
  const bool valid = info.id != 0 && info.id < nextInfo_ && !spent_.count(info.id) && !showing_;
  if (valid) {
    // Spent at the call, not at the answer, so a repeat during the latency is already refused.
    // Invalid launches use up no configured outcome.
    ++launchesUsed_;
    spent_.insert(info.id);
  }
  timers_.push_back(platform_->scheduler().After(config_.launchLatency, [this, valid, answer, done = std::move(done)] {
    if (!valid) {
      Tell("launchFailed", kSpent);
      if (done) done(kSpent);
      return;
    }
    if (answer == "error") {
      Tell("launchFailed", config_.launchError);
      if (done) done(config_.launchError);
      return;
    }
    if (answer == "refused") {
      Tell("refused");
      if (done) done("");
      return;
    }
    showing_ = true;
    ++sheetsShown_;
    Tell("sheet");
    platform_->focus().Set(false);
    timers_.push_back(platform_->scheduler().After(config_.sheetSeconds, [this, done] {
      showing_ = false;
      platform_->focus().Set(true);
      Tell("closed");
      if (done) done("");
    }));
  }));
}

}  // namespace platform
