/*
 * Records analytics events and answers the dependency check from the configuration. The LogEvent
 * overloads end in the one taking a parameter list, which stamps the time, tells the observer,
 * appends a JSON line if a file is set, and keeps the event in memory. The dependency answer goes
 * through the platform's scheduler after the configured latency.
 */
#include "platform/AnalyticsClient.h"

#include <cctype>
#include <cmath>
#include <fstream>
#include <system_error>
#include <utility>
#include <variant>

#include "engine/log/Log.h"
#include "platform/Platform.h"
#include "platform/WorkerThread.h"

namespace platform {
namespace {

// Ignores letter case but not length: "AVAILABLE" passes, while a trailing space makes ten
// characters and fails. The length check also keeps the loop inside the string.
bool IsAvailable(const std::string& dependencies) {
  if (dependencies.size() != 9) return false;
  const char* word = "available";
  for (size_t i = 0; i < 9; ++i) {
    if (std::tolower(static_cast<unsigned char>(dependencies[i])) != word[i]) return false;
  }
  return true;
}

// One event as a line of the log, keys in the order sent (an ordered object keeps them so).
std::string EventLine(const RecordedEvent& event, double wallSeconds) {
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  for (const AnalyticsParam& p : event.params) {
    // Visiting the variant keeps each value's own JSON type. A repeated parameter name overwrites
    // the earlier value, though the event in memory keeps both.
    std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
  }
  nlohmann::ordered_json line = nlohmann::ordered_json::object();
  // Rounds to milliseconds: 12.34567 is written as 12.346.
  line["t"] = std::round(event.t * 1000.0) / 1000.0;
  line["wall"] = FormatIsoUtc(static_cast<int64_t>(std::floor(wallSeconds)));
  line["name"] = event.name;
  line["params"] = std::move(params);
  // Replace, not throw, on text that is not UTF-8: an event name from the game never stops a run.
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

AnalyticsClient::AnalyticsClient(Platform& platform, std::string service, PlatformConfig::Analytics config,
                                 std::optional<std::filesystem::path> file)
    : platform_(&platform), service_(std::move(service)), config_(std::move(config)), file_(std::move(file)) {}

void AnalyticsClient::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) {
  const DependencyStatus status = IsAvailable(config_.dependencies) ? DependencyStatus{true, "Available"}
                                                                    : DependencyStatus{false, config_.dependencies};
  const bool worker = config_.workerThread;
  // Captures copies instead of this, so the pending task does not depend on the client still
  // existing.
  platform_->scheduler().After(config_.latency, [status, worker, continuation = std::move(continuation)] {
    if (!continuation) return;
    if (worker) {
      // Borrows the status and continuation from the scheduled task, which must therefore stay
      // alive until the worker has finished with them.
      RunOnWorkerThread([&] { continuation(status); });
    } else {
      continuation(status);
    }
  });
}

void AnalyticsClient::LogEvent(const std::string& name) { LogEvent(name, std::vector<AnalyticsParam>{}); }

void AnalyticsClient::LogEvent(const std::string& name, const std::string& parameter, const std::string& value) {
  LogEvent(name, std::vector<AnalyticsParam>{{parameter, value}});
}

void AnalyticsClient::LogEvent(const std::string& name, const std::string& parameter, int64_t value) {
  LogEvent(name, std::vector<AnalyticsParam>{{parameter, value}});
}

void AnalyticsClient::LogEvent(const std::string& name, std::vector<AnalyticsParam> params) {
  RecordedEvent event{platform_->Now(), name, std::move(params)};
  platform_->observer().OnAnalytics(service_, event.name, event.params);
  if (file_) Append(event);
  // Moved last, because the observer and Append read the event first.
  events_.push_back(std::move(event));
}

void AnalyticsClient::Append(const RecordedEvent& event) {
  const std::string line = EventLine(event, platform_->WallSeconds());
  std::error_code ignored;
  // An error here is ignored because opening the file below then fails and is handled there.
  if (file_->has_parent_path()) std::filesystem::create_directories(file_->parent_path(), ignored);
  std::ofstream out(*file_, std::ios::app | std::ios::binary);
  out << line << '\n';
  // Flushed before the test, since a buffered write can fail only at this point, for instance on a
  // full disk.
  out.flush();
  if (out) return;
  // Events stay in memory; one line says so rather than one per event.
  if (!writeFailed_) {
    // Silences only the message: later events still try the file, so writing resumes once it
    // becomes possible.
    writeFailed_ = true;
    engine::LogError("platform: cannot write " + file_->string() + "; analytics events are kept in memory only");
  }
}

}  // namespace platform
