/*
 * Schedules the repeating reminder from Start, with the static isOnceDone keeping later starts in
 * the same process from scheduling it again.
 */
#include "quillora/DailyNotification.h"

#include <cmath>
#include <exception>

#include "engine/log/Log.h"
#include "platform/Platform.h"

namespace quillora {

void DailyNotification::Start() {
  if (isOnceDone) return;
  ScheduleCustom();
}

void DailyNotification::ScheduleCustom() {
  platform::Platform* p = platform::Platform::Current();
  if (!p) return;
  platform::NotificationScheduler& notifications = p->notifications();
  notifications.RequestPermission("android.permission.POST_NOTIFICATIONS");
  notifications.RegisterChannel({channelID, channelName, "Generic notifications", 3});
  // Cancelling has its own try block, so a failure here is logged and the new reminder is still
  // attempted.
  try {
    notifications.CancelAll();
    engine::LogInfo("Notification: Daily Notification Canceled.");
  } catch (const std::exception& e) {
    engine::LogInfo(std::string("Notification: Exception in Scheduling...") + e.what());
  }
  try {
    platform::NotificationScheduler::Notification n;
    n.id = NotificationID;
    n.channel = channelID;
    n.title = kProductName;
    n.text = MessageText;
    // Widened before multiplying, so a large Hours cannot overflow 32 bits; 24 gives 86400
    // seconds, both first delay and repeat.
    const int64_t interval = static_cast<int64_t>(Hours) * 3600;
    n.fireTime = static_cast<int64_t>(std::floor(p->WallSeconds())) + interval;
    n.repeatSeconds = interval;
    notifications.SendNotification(n);
    engine::LogInfo("Notification: Scheduled Success.");
  } catch (const std::exception& e) {
    engine::LogInfo(std::string("Notification: Exception in Creating...") + e.what());
  }
  // Set even when sending threw, so a failure is not retried in this process; the early return
  // without a platform leaves it false.
  isOnceDone = true;
}

}  // namespace quillora
