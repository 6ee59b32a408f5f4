#pragma once
// The store's in-app update service, for flexible updates: update information (staleness days
// and priority, or an error code), starting an update and completing it, each answered after the
// platform file's latency. Nothing tests first whether an update exists: without one a start
// answers "UpdateUnavailable", as the real service does. A completion that installs ends the run,
// as the real one restarts the app.
//
// The watcher hears "update" actions: info, infoFailed, started, startFailed, installing,
// completeFailed; detail carries the error code where there is one.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/AppServicesConfig.h"

namespace platform {

class Platform;

class AppUpdateService {
 public:
  struct UpdateInfo {
    bool available = false;
    int stalenessDays = 0;
    int priority = 0;
  };
  struct UpdateOptions {
    bool flexible = true;
    bool allowAssetPackDeletion = false;
  };
  using InfoDone = std::function<void(std::optional<UpdateInfo> info, const std::string& error)>;
  using Done = std::function<void(const std::string& error)>;  // empty: success

  AppUpdateService(Platform& platform, AppUpdateConfig config) : platform_(&platform), config_(std::move(config)) {}
  ~AppUpdateService();
  AppUpdateService(const AppUpdateService&) = delete;
  AppUpdateService& operator=(const AppUpdateService&) = delete;

  void GetAppUpdateInfo(InfoDone done);
  void StartUpdate(const UpdateInfo& info, const UpdateOptions& options, Done done);
  void CompleteUpdate(Done done);

 private:
  void Tell(const char* action, const std::string& detail = "");
  void After(std::function<void()> fn);

  Platform* platform_;
  AppUpdateConfig config_;
  bool started_ = false;
  std::vector<uint64_t> timers_;
};

}  // namespace platform
