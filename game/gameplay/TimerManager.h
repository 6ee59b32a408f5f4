#pragma once
// A 24-hour countdown display that restarts when it runs out and survives app restarts.
//
// The start time is stored under "StartTime" as a decimal 64-bit integer in the common binary
// date-time encoding: bits 0-61 hold 100 ns ticks since 0001-01-01, the top two bits the kind
// (0 unspecified, 1 UTC, 2 local). Local times are stored as their UTC ticks with the local kind,
// so a stored value means the same instant in every time zone.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace game {

class TimerManager : public engine::Component {
 public:
  static inline const std::string StartTimeKey = "StartTime";
  static constexpr std::chrono::hours timeSpan24Hours{24};

  engine::Text* timerText = nullptr;
  std::chrono::system_clock::time_point startTime{};

  static int64_t EncodeLocalTime(std::chrono::system_clock::time_point t);
  static std::optional<std::chrono::system_clock::time_point> DecodeTime(int64_t binary);
  // "HH:MM:SS" of the hours component (0-23), minutes and seconds: a full 24 h reads "00:00:00".
  static std::string FormatRemaining(std::chrono::system_clock::duration remaining);

 protected:
  void Start() override;
  void Update() override;
  void OnCloned(const engine::CloneMap& map) override;

 private:
  void SaveStartTime();
};

}  // namespace game
