#pragma once
// The event stream of `clearway run`: one JSON object per line, always "t" first (unscaled
// seconds since the start, rounded to the millisecond), then "event", then the event's fields in
// a fixed order. It is also the platform's observer, so ads, analytics and toasts arrive here as
// they happen.
//
// The text is the same for the same events, byte for byte: numbers print as the shortest text
// that reads back as the same double, keys keep their order, and strings are escaped as JSON
// (invalid UTF-8 becomes U+FFFD rather than an exception in the middle of a frame).
//
// Lines may be written from any thread: a lock keeps each one whole.

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "platform/PlatformObserver.h"

namespace app {

class RunEvents final : public platform::PlatformObserver {
 public:
  using LineSink = std::function<void(std::string_view line)>;  // one line, without its newline
  using TimeSource = std::function<double()>;                   // unscaled seconds since start

  RunEvents(LineSink sink, TimeSource now) : sink_(std::move(sink)), now_(std::move(now)) {}

  void Log(engine::LogLevel level, std::string_view text);
  void Scene(std::string_view name);
  void Prefs(std::string_view key, const engine::Json& value);
  void End(std::string_view scene);

  void OnAd(std::string_view network, std::string_view format, std::string_view unit,
            std::string_view action) override;
  void OnAnalytics(std::string_view service, std::string_view name,
                   const std::vector<platform::AnalyticsParam>& params) override;
  void OnToast(std::string_view text) override;
  // "store": action, then product, transaction and reason, each only where it applies.
  void OnStore(std::string_view action, std::string_view product, std::string_view transaction,
               std::string_view reason) override;
  // "service": service ("review", "update", "notification"), action, then detail where there is one.
  void OnService(std::string_view service, std::string_view action, std::string_view detail) override;

  // After End: whatever the app still does while it shuts down is not part of the run.
  bool Closed() const;

  // Seconds rounded to the millisecond, never "-0".
  static double Milliseconds(double seconds);

 private:
  void Emit(const char* event, nlohmann::ordered_json fields);

  mutable std::mutex mutex_;
  LineSink sink_;
  TimeSource now_;
  bool closed_ = false;
};

}  // namespace app
