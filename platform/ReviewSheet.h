#pragma once
// The store's in-app review service: a request for review information answered after a latency
// (information, or an error code), and a launch of the review sheet with that information.
// Information is single-use: a second launch with the same one is answered with an error, as the
// real service refuses a spent one. A shown sheet takes focus from the app while it is up and
// gives it back as it closes, before the launch's answer is told, so the app-open pause around it
// is exercised for real. "refused" is the service declining to show a sheet (its quota is spent):
// the launch still answers success, and the app cannot tell.
//
// The watcher hears "review" actions: requested, info, requestFailed, sheet (on screen), closed,
// refused, launchFailed; detail carries the error code where there is one.

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/AppServicesConfig.h"

namespace platform {

class Platform;

class ReviewSheet {
 public:
  struct ReviewInfo {
    uint64_t id = 0;
  };
  // The answer of a request: information, or the error code.
  using RequestDone = std::function<void(std::optional<ReviewInfo> info, const std::string& error)>;
  // The answer of a launch: an empty error is success (shown or refused).
  using LaunchDone = std::function<void(const std::string& error)>;

  ReviewSheet(Platform& platform, ReviewSheetConfig config) : platform_(&platform), config_(std::move(config)) {}
  ~ReviewSheet();
  ReviewSheet(const ReviewSheet&) = delete;
  ReviewSheet& operator=(const ReviewSheet&) = delete;

  void RequestReviewFlow(RequestDone done);
  void LaunchReviewFlow(const ReviewInfo& info, LaunchDone done);

  bool Showing() const { return showing_; }
  int SheetsShown() const { return sheetsShown_; }

 private:
  void Tell(const char* action, const std::string& detail = "");

  Platform* platform_;
  ReviewSheetConfig config_;
  uint64_t nextInfo_ = 1;
  std::set<uint64_t> spent_;  // infos already launched once
  size_t launchesUsed_ = 0;
  bool showing_ = false;
  int sheetsShown_ = 0;
  std::vector<uint64_t> timers_;
};

}  // namespace platform
