#pragma once
// Rates the device in one of five tiers from its free memory and frame rate, applies the tier's
// rendering settings (engine::RenderSettings), reports the tier to analytics, and lowers it later
// when memory, the frame rate, the system's low-memory warning or a low battery call for it. A
// tier is never raised again in a run. The tier also feeds the SDK's poor-quality stop
// (FirebaseManager::isQualityPoorAndStopSDK).
//
// One per run, in the SDK's objects of the start scene; it survives scene loads. The device's
// facts come from platform::Platform::Current()->device().

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/routine/Routine.h"
#include "quillora/SdkService.h"

namespace quillora {

class QualityAdjuster : public SdkService<QualityAdjuster> {
 public:
  enum class DeviceQualityLevel { Poor = 1, Low = 2, Medium = 3, High = 4, UltraHigh = 5, UnDefined = 6 };
  static const char* Name(DeviceQualityLevel level);

  DeviceQualityLevel CurrentQuality = DeviceQualityLevel::UnDefined;
  int32_t totalMemory = 0;      // MB, the system memory size
  int64_t usedMemory = 0;       // MB, the heap in use
  int64_t availableMemory = 0;  // MB, the free memory the tier is decided on
  float checkInterval = 30;     // seconds between frame-rate checks
  float lastCheckTime = 0;
  int32_t minTargetFrameRate = 30;  // below it the tier drops to Low
  int32_t PoorMemoryThreshold = 500;
  int32_t lowMemoryThreshold = 1000;
  int32_t mediumMemoryThreshold = 2000;
  int32_t highMemoryThreshold = 3000;
  int32_t width = 0;
  int32_t height = 0;
  int32_t averageFrameRate = 31;
  bool isBatteryLow = false;  // battery-saving mode is on
  bool DoOnce = false;
  float deviceTemp = 0;  // degrees Celsius, only shown in the evaluation log
  std::function<void(DeviceQualityLevel)> QualityChaged;
  std::function<void(bool)> ResolutionChanged;  // true: lower the render resolution; false: restore
  bool iscalled = false;
  bool lowResolution = false;

  DeviceQualityLevel getDeviceQuality() const { return CurrentQuality; }
  int32_t getTotalMemory() const { return totalMemory; }
  void setTotalMemory(int32_t mb) { totalMemory = mb; }
  int64_t getUsedMemory() const { return usedMemory; }
  void setUsedMemory(int64_t mb) { usedMemory = mb; }
  int64_t getAvailableMemory() const { return availableMemory; }
  void setAvailableMemory(int64_t mb) { availableMemory = mb; }

  void AdjustQualitySettings();
  void SetPoorQuality();
  void SetLowQuality();
  void SetMediumQuality();
  void SetHighQuality();
  void SetUltraQuality();
  void CheckBatteryStatus();
  void EnableBatterySavingMode();
  void OnLowMemory();
  void AdjustDynamicResolution();
  void resetCustomActionCallBack() { iscalled = false; }
  // The device's free memory in MB; -1 when it cannot be read (logged).
  int64_t GetFreeRAM();
  void setFirebaseEvent(const std::string& eventName, int64_t memory);

  ~QualityAdjuster() override;

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  struct TierSettings;
  void Apply(DeviceQualityLevel tier);
  void Log(const std::string& msg) const;
  void Unsubscribe();
  void SendPendingEvent();
  engine::Routine BatteryChecks();

  int lowMemoryListener_ = 0;  // 0: not subscribed
  const platform::DeviceInfo* subscribedTo_ = nullptr;
  engine::RoutineHandle batteryRoutine_;
  // A tier's event that came before analytics was ready; sent once it is (the start tier is
  // decided in the first frame, long before the analytics client answers).
  std::optional<std::pair<std::string, int64_t>> pendingEvent_;
};

}  // namespace quillora
