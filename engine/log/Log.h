#pragma once
// One logging call with levels and a replaceable sink. The game's console texts go through here
// verbatim; tests swap the sink to read exactly what was printed.

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

const char* LogLevelName(LogLevel level);

using LogSink = std::function<void(LogLevel, std::string_view)>;

// Sends one message to the current sink. Messages below the minimum level are dropped.
void Log(LogLevel level, std::string_view message);
inline void LogDebug(std::string_view m) { Log(LogLevel::Debug, m); }
inline void LogInfo(std::string_view m) { Log(LogLevel::Info, m); }
inline void LogWarning(std::string_view m) { Log(LogLevel::Warning, m); }
inline void LogError(std::string_view m) { Log(LogLevel::Error, m); }

// Replaces the sink and returns the previous one. An empty sink restores the default, which
// writes "<level>: <message>" lines to stderr (stdout stays free for machine-readable output).
LogSink SetLogSink(LogSink sink);
void SetMinLogLevel(LogLevel level);  // default: Info
LogLevel MinLogLevel();

// Captures everything logged while it lives (all levels), then restores the previous sink and
// minimum level. Meant for tests.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::pair<LogLevel, std::string>> Lines() const;
  std::vector<std::string> Messages() const;  // texts only, in order
  bool Contains(std::string_view text) const;  // some message contains text
  size_t Count(std::string_view text) const;   // messages equal to text
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<std::pair<LogLevel, std::string>> lines_;
  LogSink previous_;
  LogLevel previousLevel_;
};

}  // namespace engine
