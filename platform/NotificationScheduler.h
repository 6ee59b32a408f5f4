#pragma once
// The phone's local notifications: the permission request, channels, and notifications
// scheduled under an explicit id with a fire time and a repeat interval. What is scheduled is
// kept as JSON in the data folder ("notifications.json") and read back at the next launch, as a
// phone keeps pending notifications across launches of the app; without a data folder it lasts
// for the run. Sending under an id that is pending replaces that notification.
//
// The platform file can make a call throw (`notifications.fail`), as the real library does when
// the system refuses. The watcher hears "notification" actions: permission (granted / denied),
// channel, cancelled, scheduled (detail: id, fire time and repeat).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/AppServicesConfig.h"

namespace platform {

class Platform;

class NotificationScheduler {
 public:
  struct Channel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3;
  };
  struct Notification {
    int32_t id = 0;
    std::string channel;
    std::string title;
    std::string text;
    int64_t fireTime = 0;       // wall-clock seconds since 1970
    int64_t repeatSeconds = 0;  // 0: once
  };

  NotificationScheduler(Platform& platform, NotificationConfig config, std::optional<std::filesystem::path> file);

  // True when the permission is granted.
  bool RequestPermission(const std::string& permission);
  void RegisterChannel(const Channel& channel);
  // Throws std::runtime_error when the platform file says so.
  void CancelAll();
  void SendNotification(const Notification& notification);

  const std::vector<Notification>& Pending() const { return pending_; }
  const std::vector<Channel>& Channels() const { return channels_; }

 private:
  void Load();
  void Save() const;
  void Tell(const char* action, const std::string& detail = "");

  Platform* platform_;
  NotificationConfig config_;
  std::optional<std::filesystem::path> file_;
  std::vector<Channel> channels_;
  std::vector<Notification> pending_;
};

}  // namespace platform
