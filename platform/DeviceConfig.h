#pragma once
// What the device reports, when the platform file says so: the "device" block. Every key is
// optional; a fact the file leaves out is read from the machine itself (platform/DeviceInfo.h).
// Values that change during a run are schedules: a list of entries, each holding from its "at"
// (platform seconds) on, the first one also before its "at". Unknown keys are refused.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/Json.h"

namespace platform {

// One reading of a schedule: `value` holds from `at` seconds of platform time on.
template <class T>
struct Timed {
  double at = 0;
  T value{};
};

struct BatteryState {
  float level = 1.0f;        // 0..1
  bool discharging = false;  // on battery, not charging
};

struct DeviceConfig {
  std::optional<int64_t> totalMemoryMB;  // "totalMemoryMB": the system memory size
  std::optional<int64_t> heapMB;         // "heapMB": the process's heap in use
  // "memoryMB": the device's free memory. A number or a schedule of {"at", "mb"}; null: the
  // query fails (the failure path of the free-memory query).
  std::vector<Timed<int64_t>> memoryMB;
  bool freeMemoryFails = false;
  // "fps": the frame rate the device manages; a number or a schedule of {"at", "fps"}.
  std::vector<Timed<double>> fps;
  // "battery": {"level", "discharging"} or a schedule of {"at", "level", "discharging"}.
  std::vector<Timed<BatteryState>> battery;
  // "lowMemoryAt": platform seconds at which the system sends its low-memory warning.
  std::vector<double> lowMemoryAt;
};

// Reads the "device" block of a platform file's top level (other keys are left alone). False
// with a one-line reason naming the key path on any fault.
bool ParseDeviceConfig(const engine::Json& root, DeviceConfig& out, std::string* error);

// The reading of `schedule` at platform time `now` (the first entry before its own "at").
template <class T>
const T& ValueAt(const std::vector<Timed<T>>& schedule, double now) {
  const Timed<T>* current = &schedule.front();
  for (const Timed<T>& entry : schedule) {
    if (entry.at <= now) current = &entry;
  }
  return current->value;
}

}  // namespace platform
