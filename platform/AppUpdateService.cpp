/*
 * Answers the three update requests from the configuration, through timers on the platform's
 * scheduler. A request goes through After, which keeps the timer id so that the destructor can
 * cancel it. A successful start sets started_, and completion depends on that flag.
 */
#include "platform/AppUpdateService.h"

#include "engine/core/World.h"
#include "platform/Platform.h"

namespace platform {

// The timers' callbacks hold this, so they must not run once the service is gone.
AppUpdateService::~AppUpdateService() {
  for (uint64_t id : timers_) platform_->scheduler().Cancel(id);
}

void AppUpdateService::Tell(const char* action, const std::string& detail) {
  platform_->observer().OnService("update", action, detail);
}

void AppUpdateService::After(std::function<void()> fn) {
  timers_.push_back(platform_->scheduler().After(config_.latency, std::move(fn)));
}

void AppUpdateService::GetAppUpdateInfo(InfoDone done) {
  After([this, done = std::move(done)] {
    if (config_.info == "error") {
      Tell("infoFailed", config_.errorCode);
      if (done) done(std::nullopt, config_.errorCode);
      return;
    }
    UpdateInfo info;
    info.available = config_.available;
    // Without an update both values are reported as 0, whatever the file sets.
    info.stalenessDays = config_.available ? config_.stalenessDays : 0;
    info.priority = config_.available ? config_.priority : 0;
    Tell("info", config_.available ? "available" : "none");
    if (done) done(info, "");
  });
}

void AppUpdateService::StartUpdate(const UpdateInfo& info, const UpdateOptions& /*options*/, Done done) {
  // Availability comes from the info passed in, not from the configuration: a default UpdateInfo
  // fails even when an update is configured. The flag is copied because the reference may be gone
  // when the timer runs.
  After([this, available = info.available, done = std::move(done)] {
    std::string error;
    if (!available) {
      error = "UpdateUnavailable";
    } else if (config_.start == "error") {
      error = config_.errorCode;
    }
    if (!error.empty()) {
      Tell("startFailed", error);
    } else {
      started_ = true;
      Tell("started");
    }
    if (done) done(error);
  });
}

void AppUpdateService::CompleteUpdate(Done done) {
  After([this, done = std::move(done)] {
    if (started_ && config_.complete == "install") {
      // The update installs and the app restarts: this run of it is over.
      Tell("installing");
      platform_->world().RequestQuit();
      // The caller's done is not called on this path.
      return;
    }
    const std::string error = started_ ? config_.errorCode : "DownloadNotPresent";
    Tell("completeFailed", error);
    if (done) done(error);
  });
}

}  // namespace platform
