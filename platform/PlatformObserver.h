#pragma once
// What the stand-ins tell a watcher (the run command's event stream, tests): every ad action,
// every analytics event, every toast and every store action, at the moment it happens.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

// One typed analytics parameter, in the order sent.
struct AnalyticsParam {
  std::string name;
  std::variant<std::string, int64_t, double> value;
};

class PlatformObserver {
 public:
  virtual ~PlatformObserver() = default;
  // network: "AdMob" or "MAX"; format: see AdFormatName; action: load, loaded, failed, show,
  // shown, paid, clicked, closed, reward, failedToShow.
  virtual void OnAd(std::string_view /*network*/, std::string_view /*format*/, std::string_view /*unit*/,
                    std::string_view /*action*/) {}
  virtual void OnAnalytics(std::string_view /*service*/, std::string_view /*name*/,
                           const std::vector<AnalyticsParam>& /*params*/) {}
  virtual void OnToast(std::string_view /*text*/) {}
  // action: initialised, initFailed, sheet, purchased, deferred, failed, confirmed, delivered.
  // product, transaction and reason are empty where they do not apply.
  virtual void OnStore(std::string_view /*action*/, std::string_view /*product*/, std::string_view /*transaction*/,
                       std::string_view /*reason*/) {}
  // The app services: service "review", "update" or "notification", its action, and a detail
  // (an error code, an id and fire time) or empty.
  virtual void OnService(std::string_view /*service*/, std::string_view /*action*/, std::string_view /*detail*/) {}
};

}  // namespace platform
