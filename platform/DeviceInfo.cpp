#include "platform/DeviceInfo.h"

#include <malloc.h>

#include <algorithm>
#include <exception>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace platform {
namespace {

constexpr int64_t kMB = 1048576;
// How much of each new frame the smoothed frame time takes in: about the last 20 frames count.
constexpr double kSmoothing = 0.05;
constexpr double kStartFrameTime = 1.0 / 60.0;

// A "<Key>: <n> kB" line of /proc/meminfo, in bytes.
std::optional<int64_t> MeminfoBytes(const std::filesystem::path& file, const std::string& key, std::string* error) {
  std::ifstream in(file);
  if (!in) {
    if (error) *error = "cannot read " + file.string();
    return std::nullopt;
  }
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(key + ":", 0) != 0) continue;
    std::istringstream fields(line.substr(key.size() + 1));
    long long kb = -1;
    std::string unit;
    if (fields >> kb >> unit && kb >= 0 && unit == "kB") return static_cast<int64_t>(kb) * 1024;
    if (error) *error = key + " in " + file.string() + " is not a size in kB";
    return std::nullopt;
  }
  if (error) *error = "no " + key + " in " + file.string();
  return std::nullopt;
}

std::optional<std::string> FirstLine(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line;
  if (!in || !std::getline(in, line)) return std::nullopt;
  return line;
}

}  // namespace

DeviceInfo::DeviceInfo(engine::World& world, DeviceConfig config, std::function<double()> now, Sources sources)
    : world_(&world),
      config_(std::move(config)),
      now_(std::move(now)),
      sources_(std::move(sources)),
      smoothedFrameTime_(kStartFrameTime) {
  std::sort(config_.lowMemoryAt.begin(), config_.lowMemoryAt.end());
  world_->AddSystem(*this);
}

DeviceInfo::~DeviceInfo() { world_->RemoveSystem(*this); }

int64_t DeviceInfo::SystemMemoryMB() const {
  if (config_.totalMemoryMB) return *config_.totalMemoryMB;
  return MeminfoBytes(sources_.meminfo, "MemTotal", nullptr).value_or(0) / kMB;
}

int64_t DeviceInfo::HeapBytes() const {
  if (config_.heapMB) return *config_.heapMB * kMB;
  // Bytes in use from the allocator's arenas and its separately mapped large blocks.
  const struct mallinfo2 info = mallinfo2();
  return static_cast<int64_t>(info.uordblks + info.hblkhd);
}

std::optional<int64_t> DeviceInfo::FreeMemoryBytes(std::string* error) const {
  if (config_.freeMemoryFails) {
    if (error) *error = "the device did not report its free memory";
    return std::nullopt;
  }
  if (!config_.memoryMB.empty()) return ValueAt(config_.memoryMB, now_()) * kMB;
  return MeminfoBytes(sources_.meminfo, "MemAvailable", error);
}

double DeviceInfo::SmoothedFrameTime() const {
  if (!config_.fps.empty()) return 1.0 / ValueAt(config_.fps, now_());
  return smoothedFrameTime_;
}

void DeviceInfo::PresentedFrame(double seconds) {
  // From the first presented frame on, the window's pace is the device's: the loop's fixed
  // steps say nothing about what reaches the screen.
  if (!presentedFrames_) smoothedFrameTime_ = seconds > 0 ? seconds : smoothedFrameTime_;
  presentedFrames_ = true;
  RecordFrame(seconds);
}

void DeviceInfo::RecordFrame(double seconds) {
  if (!(seconds > 0)) return;
  smoothedFrameTime_ += (seconds - smoothedFrameTime_) * kSmoothing;
}

BatteryState DeviceInfo::Battery() const {
  if (!config_.battery.empty()) return ValueAt(config_.battery, now_());
  BatteryState state;  // no battery: not discharging, full
  std::error_code ec;
  std::vector<std::filesystem::path> supplies;
  for (const auto& entry : std::filesystem::directory_iterator(sources_.powerSupply, ec)) supplies.push_back(entry.path());
  std::sort(supplies.begin(), supplies.end());  // the first battery by name, the same every run
  for (const std::filesystem::path& supply : supplies) {
    if (FirstLine(supply / "type").value_or("") != "Battery") continue;
    if (const std::optional<std::string> capacity = FirstLine(supply / "capacity")) {
      try {
        state.level = std::clamp(std::stof(*capacity) / 100.0f, 0.0f, 1.0f);
      } catch (const std::exception&) {
        // An unreadable level keeps the full one: a low battery is never made up.
      }
    }
    state.discharging = FirstLine(supply / "status").value_or("") == "Discharging";
    return state;
  }
  return state;
}

float DeviceInfo::TemperatureC() const {
  try {
    if (const std::optional<std::string> milli = FirstLine(sources_.thermalZone)) return std::stof(*milli) / 1000.0f;
  } catch (const std::exception&) {
    // Not a number: no reading.
  }
  return 0.0f;
}

void DeviceInfo::SetScreen(int width, int height) {
  if (width > 0 && height > 0) {
    screenWidth_ = width;
    screenHeight_ = height;
  }
}

int DeviceInfo::AddLowMemoryListener(std::function<void()> listener) {
  const int id = nextListenerId_++;
  lowMemoryListeners_[id] = std::move(listener);
  return id;
}

void DeviceInfo::RemoveLowMemoryListener(int id) { lowMemoryListeners_.erase(id); }

void DeviceInfo::SendLowMemoryWarning() {
  // A listener may remove itself (or another) while being told: tell a copy.
  const std::map<int, std::function<void()>> listeners = lowMemoryListeners_;
  for (const auto& [id, listener] : listeners) {
    if (lowMemoryListeners_.count(id) == 0) continue;
    try {
      listener();
    } catch (const std::exception& e) {
      engine::LogError(std::string("platform: a low-memory listener threw: ") + e.what());
    }
  }
}

void DeviceInfo::CollectGarbage() { malloc_trim(0); }

void DeviceInfo::AfterLateUpdate(engine::World& world) {
  if (!presentedFrames_) RecordFrame(world.clock().UnscaledDeltaTime());
  const double now = now_();
  while (nextLowMemory_ < config_.lowMemoryAt.size() && config_.lowMemoryAt[nextLowMemory_] <= now) {
    ++nextLowMemory_;
    SendLowMemoryWarning();
  }
}

}  // namespace platform
