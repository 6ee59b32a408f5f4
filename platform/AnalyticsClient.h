#pragma once
// An analytics service's client: the dependency check (available, or a failure status; its
// continuation arrives on a worker thread when the platform file says so), and events with their
// ordered, typed parameters, kept in memory and appended as JSON lines to a file in the data
// folder (analytics.jsonl for the first service). Each line:
//   {"t":12.345,"wall":"2026-12-25T09:00:12Z","name":"LevelStart","params":{"LevelType":"Classic",...}}

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/PlatformConfig.h"
#include "platform/PlatformObserver.h"

namespace platform {

class Platform;

struct DependencyStatus {
  bool available = false;
  std::string status;  // "Available" or the failure status's name
};

struct RecordedEvent {
  double t = 0;
  std::string name;
  std::vector<AnalyticsParam> params;
};

class AnalyticsClient {
 public:
  // `service` names the service in events ("firebase"); `file` is null for memory only.
  AnalyticsClient(Platform& platform, std::string service, PlatformConfig::Analytics config,
                  std::optional<std::filesystem::path> file);

  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation);
  void LogEvent(const std::string& name);
  void LogEvent(const std::string& name, const std::string& parameter, const std::string& value);
  void LogEvent(const std::string& name, const std::string& parameter, int64_t value);
  void LogEvent(const std::string& name, std::vector<AnalyticsParam> params);

  const std::string& Service() const { return service_; }
  const std::vector<RecordedEvent>& Events() const { return events_; }

 private:
  void Append(const RecordedEvent& event);

  Platform* platform_;
  std::string service_;
  PlatformConfig::Analytics config_;
  std::optional<std::filesystem::path> file_;
  std::vector<RecordedEvent> events_;
  bool writeFailed_ = false;  // the file could not be written; said once
};

}  // namespace platform
