#pragma once
// The daily reminder: at its first start in a process it asks for the notification permission,
// registers its channel, cancels whatever the app had pending and schedules one reminder that
// fires `Hours` after this launch and repeats every `Hours`. Every launch therefore replaces the
// pending reminder. Failures of the notification service are logged and ignored.

#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace quillora {

class DailyNotification : public engine::Component {
 public:
  // The title of the reminder: the application's name as the phone shows it.
  static constexpr const char* kProductName = "Clearway";

  static inline bool isOnceDone = false;  // once per process
  std::string channelID = "DailyNotification";
  std::string channelName = "DailyNotificationCH";
  int32_t NotificationID = 1234;
  // Scene settings: a day, so the reminder comes at about the hour the player last played.
  int32_t Hours = 24;
  std::string MessageText = "The roads are jammed again! Come back and clear today's traffic.";

  void ScheduleCustom();

 protected:
  void Start() override;
};

}  // namespace quillora
