/*
 * Passes each message to one process-wide sink, with the sink and the minimum level guarded by a
 * single mutex. Log copies the sink under that lock and calls the copy after releasing it.
 * LogCapture installs itself as the sink for its lifetime and guards its collected lines with a
 * mutex of its own.
 */
#include "engine/log/Log.h"

#include <cstdio>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  LogSink sink;
  LogLevel minLevel = LogLevel::Info;
};

// Built on first use, so logging also works while other files' statics are being initialised.
LogState& State() {
  static LogState state;
  return state;
}

void DefaultSink(LogLevel level, std::string_view message) {
  // The precision is needed because a string_view need not end in a null character.
  std::fprintf(stderr, "%s: %.*s\n", LogLevelName(level), static_cast<int>(message.size()),
               message.data());
}

}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "log";
}

void Log(LogLevel level, std::string_view message) {
  LogSink sink;
  {
    std::lock_guard lock(State().mutex);
    if (level < State().minLevel) return;
    sink = State().sink;
  }
  // The sink runs outside the lock so that it may log or swap sinks itself.
  if (sink) {
    sink(level, message);
  } else {
    DefaultSink(level, message);
  }
}

LogSink SetLogSink(LogSink sink) {
  std::lock_guard lock(State().mutex);
  return std::exchange(State().sink, std::move(sink));
}

void SetMinLogLevel(LogLevel level) {
  std::lock_guard lock(State().mutex);
  State().minLevel = level;
}

LogLevel MinLogLevel() {
  std::lock_guard lock(State().mutex);
  return State().minLevel;
}

LogCapture::LogCapture() {
  previousLevel_ = MinLogLevel();
  // The sink holds `this`, so the capture must outlive its time as the sink. Nested captures have
  // to end innermost first, as each puts back what it found.
  previous_ = SetLogSink([this](LogLevel level, std::string_view message) {
    std::lock_guard lock(mutex_);
    lines_.emplace_back(level, std::string(message));
  });
  SetMinLogLevel(LogLevel::Debug);
}

LogCapture::~LogCapture() {
  SetLogSink(std::move(previous_));
  SetMinLogLevel(previousLevel_);
}

std::vector<std::pair<LogLevel, std::string>> LogCapture::Lines() const {
  std::lock_guard lock(mutex_);
  // The copy is made under the lock, so the caller can read it while other threads log.
  return lines_;
}

std::vector<std::string> LogCapture::Messages() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  out.reserve(lines_.size());
  for (const auto& [level, text] : lines_) out.push_back(text);
  return out;
}

bool LogCapture::Contains(std::string_view text) const {
  std::lock_guard lock(mutex_);
  for (const auto& line : lines_) {
    if (line.second.find(text) != std::string::npos) return true;
  }
  return false;
}

size_t LogCapture::Count(std::string_view text) const {
  std::lock_guard lock(mutex_);
  size_t n = 0;
  for (const auto& line : lines_) n += (line.second == text);
  return n;
}

void LogCapture::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

}  // namespace engine
