#pragma once
// The device's own facts, as a phone's system services report them: memory, the process's heap,
// the frame time, the battery, the screen, and the system's low-memory warning. Each fact comes
// from the machine the game runs on unless the platform file's "device" block sets it:
//   - total and free memory: /proc/meminfo (MemTotal, MemAvailable);
//   - the heap in use: the allocator's count of bytes handed out (mallinfo2);
//   - the frame time: the window's presented frames once it reports any, else the frame loop's;
//   - the battery: the first supply of type "Battery" under /sys/class/power_supply (capacity
//     and status); with none there the device is not discharging, at full level;
//   - the low-memory warning: only when the platform file schedules it, or a test sends it.
// A file that cannot be read gives its documented fallback (below), never a failure of the game.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/core/FrameSystem.h"
#include "platform/DeviceConfig.h"

namespace engine {
class World;
}

namespace platform {

// Where the machine's facts are read; tests point them at files of their own.
struct DeviceSources {
  std::filesystem::path meminfo = "/proc/meminfo";
  std::filesystem::path powerSupply = "/sys/class/power_supply";
  std::filesystem::path thermalZone = "/sys/class/thermal/thermal_zone0/temp";
};

class DeviceInfo : public engine::FrameSystem {
 public:
  using Sources = DeviceSources;

  // `now` is platform time, the clock of the file's schedules. Registers itself with the world
  // as a frame system, to time the loop's frames and send the scheduled warnings.
  DeviceInfo(engine::World& world, DeviceConfig config, std::function<double()> now, Sources sources = {});
  ~DeviceInfo() override;
  DeviceInfo(const DeviceInfo&) = delete;
  DeviceInfo& operator=(const DeviceInfo&) = delete;

  // The system memory size in MB; 0 when it cannot be read.
  int64_t SystemMemoryMB() const;
  // The heap in use, in bytes.
  int64_t HeapBytes() const;
  // The device's free memory in bytes; nullopt with the reason when it cannot be read.
  std::optional<int64_t> FreeMemoryBytes(std::string* error) const;

  // Seconds per frame, smoothed over the last frames (the file's "fps" as 1/fps when set).
  double SmoothedFrameTime() const;
  // The window tells of each frame it presented and how long it took since the one before.
  void PresentedFrame(double seconds);

  BatteryState Battery() const;
  // The first thermal zone's temperature in degrees Celsius; 0 when there is none.
  float TemperatureC() const;

  // The screen in pixels; the window sets it when it opens and when it is resized.
  int ScreenWidth() const { return screenWidth_; }
  int ScreenHeight() const { return screenHeight_; }
  void SetScreen(int width, int height);

  // Listeners of the system's low-memory warning, told in the order they were added.
  int AddLowMemoryListener(std::function<void()> listener);
  void RemoveLowMemoryListener(int id);
  void SendLowMemoryWarning();

  // Gives memory the allocator keeps for later back to the system (a forced collection).
  void CollectGarbage();

  void AfterLateUpdate(engine::World& world) override;

 private:
  void RecordFrame(double seconds);

  engine::World* world_;
  DeviceConfig config_;
  std::function<double()> now_;
  Sources sources_;
  // Exponentially smoothed: a short stall moves it a little, a lasting drop takes it over.
  double smoothedFrameTime_ = 0;
  bool presentedFrames_ = false;
  int screenWidth_ = 540;
  int screenHeight_ = 960;
  size_t nextLowMemory_ = 0;
  int nextListenerId_ = 1;
  std::map<int, std::function<void()>> lowMemoryListeners_;
};

}  // namespace platform
