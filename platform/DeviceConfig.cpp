/*
 * Reads the "device" block into a DeviceConfig, one optional key at a time. Schedule turns a plain
 * value or a list into entries in time order, the order ValueAt relies on, and leaves the value
 * itself to the `read` function it is given. Each check passes on the false that `fail` returns,
 * so the first fault ends the parse with its reason. Keys read before that fault have already been
 * written to `out`.
 */
#include "platform/DeviceConfig.h"

#include "platform/ConfigChecks.h"

#include <cmath>
#include <functional>
#include <initializer_list>
#include <limits>
#include <string_view>

namespace platform {
namespace {

using Fail = config::Fail;

using config::KnownKeys;
using config::Number;
using config::Quoted;

// Whole megabytes, 0 or more (a phone's memory fits a 32-bit count of them many times over).
bool Megabytes(const engine::Json& j, const std::string& path, int64_t& out, const Fail& fail) {
  // The type is tested first, so a text or 1.5 is refused before get runs. The upper limit of 2^40
  // MB leaves room for DeviceInfo to multiply by 2^20 into bytes: 2^60 still fits in int64_t.
  if (!j.is_number_integer() || j.get<int64_t>() < 0 || j.get<int64_t>() > (int64_t{1} << 40)) {
    return fail(Quoted(path) + " must be a whole number of megabytes >= 0");
  }
  out = j.get<int64_t>();
  return true;
}

// A plain reading, or a list of readings each with its "at"; `read` reads one value from the
// object (or the number) it is given. "at" must not go back, so the schedule reads as a timeline.
template <class T, class Read>
bool Schedule(const engine::Json& j, const std::string& path, const char* valueKey, std::vector<Timed<T>>& out,
              Read read, const Fail& fail) {
  out.clear();
  if (!j.is_array()) {
    // `at` stays 0, so a plain value makes a one-entry schedule that holds for the whole run.
    Timed<T> only;
    if (!read(j, path, only.value)) return false;
    out.push_back(only);
    return true;
  }
  // An empty schedule means "not set" to DeviceInfo, and ValueAt takes front() without a check, so
  // an empty list must not get through.
  if (j.empty()) return fail(Quoted(path) + " must not be an empty list");
  for (size_t i = 0; i < j.size(); ++i) {
    const std::string entryPath = path + "[" + std::to_string(i) + "]";
    const engine::Json& e = j[i];
    if (!e.is_object()) return fail(Quoted(entryPath) + " must be an object with \"at\"");
    if (!e.contains("at")) return fail(Quoted(entryPath + ".at") + " is required");
    Timed<T> entry;
    if (!Number(e["at"], entryPath + ".at", 0.0, std::numeric_limits<double>::max(), entry.at, fail)) return false;
    // Equal times pass, and ValueAt then uses the later entry. Times 0, 10, 10 are accepted; 0,
    // 10, 5 is refused at entry [2].
    if (!out.empty() && entry.at < out.back().at) {
      return fail(Quoted(entryPath + ".at") + " must not be earlier than the entry before it");
    }
    engine::Json value = e;
    // Matters when valueKey is null: `read` then gets the whole entry, and its own key check would
    // refuse "at".
    value.erase("at");
    if (valueKey) {
      if (!KnownKeys(e, entryPath, {"at", valueKey}, fail)) return false;
      if (!e.contains(valueKey)) return fail(Quoted(entryPath + "." + valueKey) + " is required");
      // With valueKey "mb", {"at": 5, "mb": 300} hands `read` just 300, under a path ending in
      // "[0].mb" for the first entry.
      value = e[valueKey];
    }
    if (!read(value, valueKey ? entryPath + "." + valueKey : entryPath, entry.value)) return false;
    out.push_back(entry);
  }
  return true;
}

// A key left out keeps the BatteryState default, full or not discharging. Schedule entries do not
// inherit from each other: {"at": 10, "level": 0.2} after a discharging entry reads as not
// discharging.
bool ReadBattery(const engine::Json& j, const std::string& path, BatteryState& out, const Fail& fail) {
  // Inside a schedule the entry's own "at" has been taken out already.
  if (!KnownKeys(j, path, {"level", "discharging"}, fail)) return false;
  if (j.contains("level")) {
    double level = 0;
    if (!Number(j["level"], path + ".level", 0.0, 1.0, level, fail)) return false;
    out.level = static_cast<float>(level);
  }
  if (j.contains("discharging")) {
    if (!j["discharging"].is_boolean()) return fail(Quoted(path + ".discharging") + " must be true or false");
    out.discharging = j["discharging"].get<bool>();
  }
  return true;
}

}  // namespace

bool ParseDeviceConfig(const engine::Json& root, DeviceConfig& out, std::string* error) {
  const Fail fail = [error](const std::string& reason) {
    if (error) *error = reason;
    return false;
  };
  // No "device" block is no fault: `out` keeps what it held and DeviceInfo reads the machine.
  if (!root.is_object() || !root.contains("device")) return true;
  const engine::Json& j = root["device"];
  if (!KnownKeys(j, "device", {"totalMemoryMB", "heapMB", "memoryMB", "fps", "battery", "lowMemoryAt"}, fail)) {
    return false;
  }
  if (j.contains("totalMemoryMB")) {
    int64_t mb = 0;
    if (!Megabytes(j["totalMemoryMB"], "device.totalMemoryMB", mb, fail)) return false;
    out.totalMemoryMB = mb;
  }
  if (j.contains("heapMB")) {
    int64_t mb = 0;
    if (!Megabytes(j["heapMB"], "device.heapMB", mb, fail)) return false;
    out.heapMB = mb;
  }
  if (j.contains("memoryMB")) {
    // Null sets only the flag, which DeviceInfo checks before the schedule. Any other value clears
    // the flag and must parse as a schedule.
    out.freeMemoryFails = j["memoryMB"].is_null();
    if (!out.freeMemoryFails &&
        !Schedule<int64_t>(
            j["memoryMB"], "device.memoryMB", "mb", out.memoryMB,
            [&](const engine::Json& v, const std::string& p, int64_t& mb) { return Megabytes(v, p, mb, fail); }, fail)) {
      return false;
    }
  }
  if (j.contains("fps") &&
      !Schedule<double>(
          j["fps"], "device.fps", "fps", out.fps,
          [&](const engine::Json& v, const std::string& p, double& fps) {
            if (!Number(v, p, 0.0, 10000.0, fps, fail)) return false;
            // Number's range includes 0, but SmoothedFrameTime divides 1 by this value, so zero
            // needs its own refusal.
            if (fps <= 0) return fail(Quoted(p) + " must be above 0");
            return true;
          },
          fail)) {
    return false;
  }
  // A reading has two fields of its own, so there is no single value key: they stand beside "at"
  // in each entry.
  if (j.contains("battery") &&
      !Schedule<BatteryState>(
          j["battery"], "device.battery", nullptr, out.battery,
          [&](const engine::Json& v, const std::string& p, BatteryState& b) { return ReadBattery(v, p, b, fail); },
          fail)) {
    return false;
  }
  if (j.contains("lowMemoryAt")) {
    const engine::Json& times = j["lowMemoryAt"];
    if (!times.is_array()) return fail("\"device.lowMemoryAt\" must be a list of seconds");
    // The times may come in any order, since DeviceInfo sorts them before use. An empty list is
    // accepted and schedules no warning.
    out.lowMemoryAt.clear();
    for (size_t i = 0; i < times.size(); ++i) {
      double at = 0;
      if (!Number(times[i], "device.lowMemoryAt[" + std::to_string(i) + "]", 0.0, std::numeric_limits<double>::max(),
                  at, fail)) {
        return false;
      }
      out.lowMemoryAt.push_back(at);
    }
  }
  return true;
}

}  // namespace platform
