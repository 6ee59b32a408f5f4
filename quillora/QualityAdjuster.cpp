/*
 * Rates the device by free memory and frame rate, and writes the render settings of the matching
 * tier. Start makes the first assessment; Update repeats it at each checkInterval and, once,
 * starts the battery loop and subscribes to low-memory warnings. AdjustQualitySettings chooses the
 * tier, Apply puts it into force and tells listeners, and setFirebaseEvent reports it, holding the
 * event while analytics is not ready. A low battery, recorded in isBatteryLow, suspends the
 * assessments until a later check clears it.
 */
#include "quillora/QualityAdjuster.h"

#include <cmath>
#include <exception>
#include <utility>

#include "engine/audio/AudioListener.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/RenderSettings.h"
#include "platform/Platform.h"
#include "quillora/FirebaseManager.h"
#include "quillora/SdkLog.h"
#include "quillora/SdkSettings.h"

namespace quillora {

using Level = QualityAdjuster::DeviceQualityLevel;

namespace {

constexpr int64_t kMB = 1048576;
constexpr double kBatteryCheckSeconds = 70;
constexpr float kLowBattery = 0.2f;

// Null when no platform is installed; callers have to handle that.
platform::DeviceInfo* Device() {
  platform::Platform* p = platform::Platform::Current();
  return p ? &p->device() : nullptr;
}

// The stop rule reads the process-wide tier; an unrated device is not Poor.
std::optional<DeviceQualityLevel> ForStopRule(Level tier) {
  switch (tier) {
    case Level::Poor: return DeviceQualityLevel::Poor;
    case Level::Low: return DeviceQualityLevel::Low;
    case Level::Medium: return DeviceQualityLevel::Medium;
    case Level::High: return DeviceQualityLevel::High;
    case Level::UltraHigh: return DeviceQualityLevel::UltraHigh;
    case Level::UnDefined: break;
  }
  return std::nullopt;
}

}  // namespace

// One row of the tier table in Apply; targetFrameRate is in frames per second.
struct QualityAdjuster::TierSettings {
  float shadowDistance;
  int mipmapLimit;
  bool anisotropic;
  int antiAliasing;
  int vSyncCount;
  int targetFrameRate;
};

const char* QualityAdjuster::Name(DeviceQualityLevel level) {
  switch (level) {
    case Level::Poor: return "Poor";
    case Level::Low: return "Low";
    case Level::Medium: return "Medium";
    case Level::High: return "High";
    case Level::UltraHigh: return "UltraHigh";
    case Level::UnDefined: break;
  }
  return "UnDefined";
}

// The low-memory listener captures this, so it must be gone before the object is. Unsubscribe does
// nothing the second time, so calling it from OnDestroy as well is harmless.
QualityAdjuster::~QualityAdjuster() { Unsubscribe(); }

void QualityAdjuster::Log(const std::string& msg) const { SdkLog("Quality Adjuster:: " + msg); }

void QualityAdjuster::Start() {
  if (Instance() != this) return;  // a second adjuster, on its way out
  if (platform::DeviceInfo* device = Device()) {
    // Read before the first assessment, which may already log half of these sizes in
    // AdjustDynamicResolution.
    width = device->ScreenWidth();
    height = device->ScreenHeight();
  }
  AdjustQualitySettings();
}

void QualityAdjuster::Update() {
  SdkService::Update();
  if (Instance() != this) return;
  // Placed before the settings test, so an event already held is still sent when the adjuster is
  // switched off.
  SendPendingEvent();
  // While the setting is off, DoOnce stays false, so the one-time setup below waits for the first
  // frame on which it is on.
  if (!SdkSettings::Current().EnableQualityAdjuster) return;
  const float now = static_cast<float>(world().clock().Time());
  if (now - lastCheckTime > checkInterval) {
    const platform::DeviceInfo* device = Device();
    const double frameTime = device ? device->SmoothedFrameTime() : 0.0;
    // A frame time of 0.033 s gives 30.3 and is stored as 30. With no usable frame time the
    // previous average stays, which also avoids dividing by zero.
    if (frameTime > 0) averageFrameRate = static_cast<int32_t>(std::nearbyint(1.0 / frameTime));  // halves to even
    Log("Average FPS: " + std::to_string(averageFrameRate));
    AdjustQualitySettings();
    lastCheckTime = now;
  }
  if (!DoOnce) {
    DoOnce = true;
    AdjustQualitySettings();
    batteryRoutine_ = StartRoutine(BatteryChecks());
    // Zero stands for "not subscribed" in lowMemoryListener_; Unsubscribe relies on the same
    // meaning.
    if (platform::DeviceInfo* device = Device(); device && lowMemoryListener_ == 0) {
      lowMemoryListener_ = device->AddLowMemoryListener([this] { OnLowMemory(); });
      subscribedTo_ = device;
    }
  }
  // Tells a handler attached after the tier was chosen what the tier is, once. A handler attached
  // earlier has already heard it from Apply, so handlers must accept the same tier twice.
  if (QualityChaged && !iscalled) {
    iscalled = true;
    QualityChaged(CurrentQuality);
  }
}

void QualityAdjuster::OnDestroy() { Unsubscribe(); }

void QualityAdjuster::Unsubscribe() {
  if (lowMemoryListener_ == 0) return;
  // Only from the device it was added to, and only while that one is still the platform's.
  if (platform::DeviceInfo* device = Device(); device && device == subscribedTo_) {
    device->RemoveLowMemoryListener(lowMemoryListener_);
  }
  // Cleared even when the device has been replaced, since the old token means nothing to another
  // device.
  lowMemoryListener_ = 0;
  subscribedTo_ = nullptr;
}

// Checks first and waits afterwards, so a battery that is already low is noticed without a
// 70-second delay.
engine::Routine QualityAdjuster::BatteryChecks() {
  while (true) {
    CheckBatteryStatus();
    co_await engine::WaitSeconds(kBatteryCheckSeconds);
  }
}

// Picks a tier from the memory figure and the frame rate. Each branch also tests the current tier,
// so a rated device can move down here but not up: one rated Medium stays Medium when free memory
// later passes highMemoryThreshold.
void QualityAdjuster::AdjustQualitySettings() {
  if (isBatteryLow) return;
  const platform::DeviceInfo* device = Device();
  totalMemory = device ? static_cast<int32_t>(device->SystemMemoryMB()) : 0;
  usedMemory = device ? device->HeapBytes() / kMB : 0;
  // An estimate for when free memory cannot be read: 4096 MB in total with a 300 MB heap gives
  // 3796. A measured value replaces it below.
  availableMemory = totalMemory - usedMemory;
  deviceTemp = device ? device->TemperatureC() : 0.0f;
  Log("Total Memory: " + std::to_string(totalMemory) + " MB, Used Memory: " + std::to_string(usedMemory) +
      " MB, Available Memory: " + std::to_string(availableMemory) + " MB, Device Temperature: " +
      std::to_string(static_cast<int>(std::lround(deviceTemp))) + " C");
  if (const int64_t free = GetFreeRAM(); free != -1) availableMemory = free;

  const int64_t a = availableMemory;
  const Level q = CurrentQuality;
  const std::string fps = std::to_string(averageFrameRate);
  // The chain relies on the thresholds rising from Poor through low and medium to high. Poor is
  // tested first and depends on memory alone.
  if (a < PoorMemoryThreshold && q != Level::Poor) {
    SetPoorQuality();
    setFirebaseEvent("PoorQuality", a);
    Log("Applying poor-quality settings due to low memory " + std::to_string(a) + " or FPS drop " + fps + ".");
    AdjustDynamicResolution();
  } else if (((a >= PoorMemoryThreshold && a < lowMemoryThreshold) || averageFrameRate < minTargetFrameRate) &&
             q != Level::Poor && q != Level::Low) {
    // A frame rate below minTargetFrameRate is enough to get here, even with plenty of memory.
    // Devices already at Poor or Low are left out, so a slow one is not reported again at every
    // check.
    SetLowQuality();
    setFirebaseEvent("LowQuality", a);
    Log("Applying low-quality settings due to low memory " + std::to_string(a) + " or FPS drop " + fps + ".");
    AdjustDynamicResolution();
  } else if (a >= lowMemoryThreshold && a < mediumMemoryThreshold &&
             (q == Level::High || q == Level::UltraHigh || q == Level::UnDefined)) {
    SetMediumQuality();
    setFirebaseEvent("MedQuality", a);
    Log("Applying medium-quality settings.");
  } else if (a >= mediumMemoryThreshold && a < highMemoryThreshold && (q == Level::UltraHigh || q == Level::UnDefined)) {
    SetHighQuality();
    setFirebaseEvent("HighQuality", a);
    Log("Applying high-quality settings.");
  } else if (a >= highMemoryThreshold && q == Level::UnDefined) {
    // Reached from the unrated state alone, so the top tier is given at a first rating and not as
    // a later promotion.
    SetUltraQuality();
    setFirebaseEvent("UltraQuality", a);
    Log("Applying ultra-quality settings.");
  } else {
    Log(std::string("Quality Settings Remains Unchanged to ") + Name(q));
  }
}

// Returns whole megabytes, or -1 when there is no reading. Zero is a real result, for less than 1
// MB free, so callers must compare with -1.
int64_t QualityAdjuster::GetFreeRAM() {
  const platform::DeviceInfo* device = Device();
  std::string error = "no device";
  const std::optional<int64_t> bytes = device ? device->FreeMemoryBytes(&error) : std::nullopt;
  if (!bytes) {
    Log("Failed to get available RAM: " + error);
    return -1;
  }
  return *bytes / kMB;
}

void QualityAdjuster::Apply(DeviceQualityLevel tier) {
  static constexpr TierSettings kRows[] = {
      {0, 3, false, 0, 0, 30},   // Poor
      {2, 3, false, 0, 0, 30},   // Low
      {5, 2, true, 0, 0, 45},    // Medium
      {20, 1, true, 2, 0, 60},   // High
      {30, 0, true, 2, 1, 60},   // UltraHigh
  };
  // Poor is the first row, hence the minus one: High reads the fourth row, with shadow distance 20
  // and a 60 fps target. UnDefined has no row and must not be passed. A new tier needs its row at
  // the matching position.
  const TierSettings& row = kRows[static_cast<int>(tier) - 1];
  engine::RenderSettings& r = engine::RenderSettings::Current();
  r.shadowDistance = row.shadowDistance;
  r.globalTextureMipmapLimit = row.mipmapLimit;
  r.anisotropicFiltering = row.anisotropic;
  r.antiAliasing = row.antiAliasing;
  r.vSyncCount = row.vSyncCount;
  r.targetFrameRate = row.targetFrameRate;
  // Both records of the tier are updated before the handler runs, so a handler that reads either
  // one sees the new tier.
  CurrentQuality = tier;
  DeviceQuality::current = ForStopRule(tier);
  if (QualityChaged) QualityChaged(tier);
}

void QualityAdjuster::SetPoorQuality() {
  Log("Setting POOR QUALITY...");
  Apply(Level::Poor);
}
void QualityAdjuster::SetLowQuality() { Apply(Level::Low); }
void QualityAdjuster::SetMediumQuality() { Apply(Level::Medium); }
void QualityAdjuster::SetHighQuality() { Apply(Level::High); }
void QualityAdjuster::SetUltraQuality() { Apply(Level::UltraHigh); }

// Exceptions end here, so a failing analytics call cannot interrupt the tier change that led to
// it. With no platform the event is dropped, not held.
void QualityAdjuster::setFirebaseEvent(const std::string& eventName, int64_t memory) {
  try {
    platform::Platform* p = platform::Platform::Current();
    if (!p) return;
    if (!FirebaseManager::Instance().isFirebaseOkToUse()) {
      // Kept for when the client is ready; a later tier replaces it, so only the latest is told.
      pendingEvent_ = std::make_pair(eventName, memory);
      return;
    }
    p->analytics().LogEvent(eventName, "AvaileableMemory", memory);
  } catch (const std::exception& e) {
    Log(std::string("Exeption Logging Quality event ") + e.what());
  } catch (...) {
    Log("Exeption Logging Quality event unknown exception");
  }
}

void QualityAdjuster::SendPendingEvent() {
  if (!pendingEvent_ || !FirebaseManager::Instance().isFirebaseOkToUse()) return;
  const auto [name, memory] = std::move(*pendingEvent_);
  // Emptied before sending, because setFirebaseEvent may hold the event again and a later reset
  // would erase it.
  pendingEvent_.reset();
  setFirebaseEvent(name, memory);
}

void QualityAdjuster::AdjustDynamicResolution() {
  if (isBatteryLow) return;
  // The gap between the two limits stops the resolution from flickering. With minTargetFrameRate
  // at 30, it is lowered below 25 and restored above 30; from 25 to 30 nothing changes. No render
  // size is set here: the flag flips and ResolutionChanged is called.
  if (averageFrameRate < minTargetFrameRate - 5 && !lowResolution) {
    Log("Lowering resolution for SRP to " + std::to_string(width / 2) + "x" + std::to_string(height / 2));
    lowResolution = true;
    if (ResolutionChanged) ResolutionChanged(true);
  } else if (averageFrameRate > minTargetFrameRate && lowResolution) {
    Log("Restoring resolution for SRP to native resolution.");
    lowResolution = false;
    if (ResolutionChanged) ResolutionChanged(false);
  }
}

void QualityAdjuster::CheckBatteryStatus() {
  const platform::DeviceInfo* device = Device();
  const platform::BatteryState battery = device ? device->Battery() : platform::BatteryState{};
  // Both conditions are needed: a phone at 5% that is charging counts as sufficient, and so does
  // one at exactly 20%.
  if (battery.discharging && battery.level < kLowBattery) {
    isBatteryLow = true;
    EnableBatterySavingMode();
    Log("Battery level is low. Enabling battery-saving mode.");
  } else {
    // Must be cleared before the next call, which returns at once while the flag is set.
    isBatteryLow = false;
    AdjustQualitySettings();
    Log("Battery level is sufficient. Restoring standard quality settings.");
  }
}

// Called at every check while the battery stays low, so it must remain harmless to repeat.
void QualityAdjuster::EnableBatterySavingMode() {
  engine::RenderSettings& r = engine::RenderSettings::Current();
  r.vSyncCount = 0;
  r.targetFrameRate = 30;
  engine::AudioListener::pause = true;
  engine::AudioListener::volume = 0.0f;
  Log("Battery-saving mode enabled.");
}

void QualityAdjuster::OnLowMemory() {
  engine::LogInfo("Low memory warning received.");
  SetLowQuality();
  if (platform::DeviceInfo* device = Device()) device->CollectGarbage();
  // Makes the reaction one-time: DoOnce is already set, so Update does not subscribe again. The
  // listener is removed from inside its own callback, which the device has to allow.
  Unsubscribe();
}

}  // namespace quillora
