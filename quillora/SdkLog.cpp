/*
 * Prints prefixed messages while logs are enabled.
 */
#include "quillora/SdkLog.h"

#include <atomic>
#include <string>

#include "engine/log/Log.h"
#include "quillora/SdkSettings.h"

namespace quillora {
namespace {
std::atomic<bool> logOnce{true};
}

void SdkLog(std::string_view message) {
  if (SdkSettings::Current().EnableLogs) {
    engine::LogInfo("Quillora: " + std::string(message));
    return;
  }
  // The exchange reads and clears the flag in one step, so two threads cannot both print this
  // line.
  if (logOnce.exchange(false)) engine::LogInfo("Quillora: All Logs are Disabled");
}

void ResetSdkLog() { logOnce = true; }

}  // namespace quillora
