// The device's tier from its free memory and frame rate, the settings each tier applies, the
// events it reports, and the later lowering (frame rate, low-memory warning, battery), driven on a
// world stepped at the game's fixed step with the device's facts set by a platform file.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/RenderSettings.h"
#include "platform/Platform.h"
#include "quillora/FirebaseManager.h"
#include "quillora/QualityAdjuster.h"
#include "quillora/SdkSettings.h"
#include "tests/quillora/SdkTestState.h"

namespace quillora {
namespace {

using Level = QualityAdjuster::DeviceQualityLevel;

// One fresh process: the SDK's state, a world, a platform whose device answers as its "device"
// block says, and the adjuster in the world.
class Device {
 public:
  // Render settings, audio and the frame rate outlive a Device, so they are reset first. The
  // switch and the analytics state are set before the component is added, so the first frame
  // already sees them. The closing Run steps 10 frames, which settles the start tier before the
  // test body goes on.
  explicit Device(const std::string& device, bool firebaseReady = true) {
    engine::RenderSettings::Reset();
    engine::AudioListener::Reset();
    engine::Application::targetFrameRate = -1;
    std::string error;
    std::optional<platform::PlatformConfig> config = platform::ParsePlatformConfig(R"({"device": )" + device + "}", &error);
    EXPECT_TRUE(config) << error;
    platform::Platform::Options options;
    options.config = config.value_or(platform::DefaultPlatformConfig());
    phone = std::make_unique<platform::Platform>(world, std::move(options));
    SdkSettings::Current().EnableQualityAdjuster = true;
    if (firebaseReady) FirebaseManager::Instance().SetFirebaseOkToUse();
    adjuster = &world.CreateObject("QualityAdjuster").AddComponent<QualityAdjuster>();
    adjuster->ResolutionChanged = [this](bool lower) { resolution.push_back(lower); };
    Run(0.05);
  }
  ~Device() {
    engine::RenderSettings::Reset();
    engine::AudioListener::Reset();
    engine::Application::targetFrameRate = -1;
  }

  void Run(double seconds) {
    // Rounding keeps the frame count right when the product falls just short of a whole number:
    // 0.05 s gives 10 frames of 5 ms, 0.1 s gives 20.
    for (long i = 0, n = std::lround(seconds * 200); i < n; ++i) world.Frame(1.0 / 200);
  }
  // The quality events sent so far: "LowQuality 800".
  std::vector<std::string> QualityEvents() const {
    std::vector<std::string> out;
    for (const platform::RecordedEvent& e : phone->analytics().Events()) {
      // The parameter count is checked before params[0] is read; std::get would still throw if
      // that value were not an int64_t.
      if (e.name.find("Quality") == std::string::npos || e.params.size() != 1) continue;
      out.push_back(e.name + " " + std::to_string(std::get<int64_t>(e.params[0].value)));
    }
    return out;
  }
  bool Logged(const std::string& text) const { return log.Count("Quillora: Quality Adjuster:: " + text) > 0; }

  // Order matters: members are destroyed from the last to the first, so the platform goes before
  // the world it was built on, and the SDK state goes after both.
  testing::SdkTestState sdk;
  engine::LogCapture log;
  engine::World world;
  std::unique_ptr<platform::Platform> phone;
  QualityAdjuster* adjuster = nullptr;
  std::vector<bool> resolution;  // what ResolutionChanged was told
};

struct Row {
  float shadowDistance;
  int mipmapLimit;
  bool anisotropic;
  int antiAliasing;
  int vSyncCount;
  int frameRate;
};

void ExpectRow(const Row& row) {
  const engine::RenderSettings& r = engine::RenderSettings::Current();
  EXPECT_EQ(r.shadowDistance, row.shadowDistance);
  EXPECT_EQ(r.globalTextureMipmapLimit, row.mipmapLimit);
  EXPECT_EQ(r.anisotropicFiltering, row.anisotropic);
  EXPECT_EQ(r.antiAliasing, row.antiAliasing);
  EXPECT_EQ(r.vSyncCount, row.vSyncCount);
  EXPECT_EQ(r.targetFrameRate, row.frameRate);
}

// The thresholds are "below" comparisons: each boundary belongs to the tier above it.
TEST(QualityAdjuster, StartTierItsSettingsAndEventFollowFreeMemory) {
  struct Case {
    int freeMB;
    Level tier;
    const char* event;
    Row row;
  };
  // 999 and 1000 lie on either side of one threshold, 2999 and 3000 of another, and 500 is already
  // Low rather than Poor. Each case builds its own Device, so what it sees is a start tier and not
  // a lowered one.
  const Case cases[] = {
      {450, Level::Poor, "PoorQuality", {0, 3, false, 0, 0, 30}},
      {500, Level::Low, "LowQuality", {2, 3, false, 0, 0, 30}},
      {999, Level::Low, "LowQuality", {2, 3, false, 0, 0, 30}},
      {1000, Level::Medium, "MedQuality", {5, 2, true, 0, 0, 45}},
      {2999, Level::High, "HighQuality", {20, 1, true, 2, 0, 60}},
      {3000, Level::UltraHigh, "UltraQuality", {30, 0, true, 2, 1, 60}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.freeMB);
    Device d(R"({"memoryMB": )" + std::to_string(c.freeMB) + "}");
    EXPECT_EQ(d.adjuster->getDeviceQuality(), c.tier);
    ExpectRow(c.row);
    EXPECT_EQ(d.QualityEvents(), std::vector<std::string>{std::string(c.event) + " " + std::to_string(c.freeMB)});
    EXPECT_EQ(d.adjuster->getAvailableMemory(), c.freeMB);
  }
}

TEST(QualityAdjuster, FrameRateDropAtTheCheckLowersHighToLowAndAsksForLowerResolution) {
  // The rate drops at 20 s and the first check comes at 30 s. A mean over the whole run would be
  // about 48 (20 s at 60, 10 s at 24), so the logged 24 reflects recent frames. Memory still reads
  // 2500, so the frame rate alone takes the tier down, straight past Medium.
  Device d(R"({"memoryMB": 2500, "fps": [{"at": 0, "fps": 60}, {"at": 20, "fps": 24}]})");
  EXPECT_EQ(d.adjuster->getDeviceQuality(), Level::High);
  d.Run(29.0);
  EXPECT_EQ(d.adjuster->getDeviceQuality(), Level::High);  // no check before 30 s
  d.Run(2.0);
  EXPECT_EQ(d.adjuster->getDeviceQuality(), Level::Low);
  EXPECT_TRUE(d.Logged("Average FPS: 24"));
  EXPECT_TRUE(d.Logged("Applying low-quality settings due to low memory 2500 or FPS drop 24."));
  EXPECT_EQ(d.QualityEvents(), (std::vector<std::string>{"HighQuality 2500", "LowQuality 2500"}));
  EXPECT_EQ(d.resolution, std::vector<bool>{true});  // 24 is below 30 - 5
}

TEST(QualityAdjuster, TierIsNeverRaisedWhenMemoryComesBack) {
  // 3500 MB would give UltraHigh at the start, but at the 30 s check the better reading leaves Low
  // in place and sends no second event.
  Device d(R"({"memoryMB": [{"at": 0, "mb": 800}, {"at": 10, "mb": 3500}]})");
  d.Run(40.0);
  EXPECT_EQ(d.adjuster->getDeviceQuality(), Level::Low);
  EXPECT_TRUE(d.Logged("Quality Settings Remains Unchanged to Low"));
  EXPECT_EQ(d.QualityEvents(), std::vector<std::string>{"LowQuality 800"});
}

TEST(QualityAdjuster, FreeMemoryFailureFallsBackOnTotalLessHeap) {
  // A null reading counts as a failure, and the estimate becomes 1700 - 300 = 1400 MB, which falls
  // in the Medium tier.
  Device d(R"({"memoryMB": null, "totalMemoryMB": 1700, "heapMB": 300})");
  EXPECT_TRUE(d.Logged("Failed to get available RAM: the device did not report its free memory"));
  EXPECT_EQ(d.adjuster->getAvailableMemory(), 1400);
  EXPECT_EQ(d.adjuster->getDeviceQuality(), Level::Medium);
}

// The start tier is decided in the first frame, before the analytics client has answered; its
// event is sent once the client is ready rather than lost.
TEST(QualityAdjuster, StartTierEventWaitsForAnalytics) {
  Device d(R"({"memoryMB": 3000})", /*firebaseReady=*/false);
  EXPECT_TRUE(d.QualityEvents().empty());
  FirebaseManager::Instance().SetFirebaseOkToUse();
  d.Run(0.1);
  // The extra frames would expose an event sent twice, since the list must hold exactly one.
  d.Run(0.1);
  EXPECT_EQ(d.QualityEvents(), std::vector<std::string>{"UltraQuality 3000"});
}

// The level scene asks for 200 at every opening; the tier's cap must survive it.
TEST(QualityAdjuster, LevelSceneFrameRateIsCappedByTheTier) {
  struct Case {
    int freeMB;
    int asked;
    int frameRate;
  };
  // The lower of request and cap wins: 200 against 45 gives 45, and 20 against 45 stays 20. A
  // request of -1 sets no limit of its own, so the cap of 60 applies where a plain minimum would
  // give -1.
  const Case cases[] = {{1500, 200, 45}, {3000, 200, 60}, {800, 200, 30}, {1500, 20, 20}, {3000, -1, 60}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.freeMB) + " MB, asked " + std::to_string(c.asked));
    Device d(R"({"memoryMB": )" + std::to_string(c.freeMB) + "}");
    engine::Application::targetFrameRate = c.asked;
    EXPECT_EQ(engine::RenderSettings::FrameRate(), c.frameRate);
  }
}

// The warning sets Low whatever the tier was, so a Poor device moves up, from shadow distance 0 to
// 2. The test ends near 10 s, past the second warning at 8 s but before the 30 s check, so no
// periodic check can disturb the result.
TEST(QualityAdjuster, LowMemoryWarningLowersEvenAPoorDeviceOnlyOnce) {
  Device d(R"({"memoryMB": 450, "lowMemoryAt": [5, 8]})");
  EXPECT_EQ(d.adjuster->getDeviceQuality(), Level::Poor);
  d.Run(6.0);
  EXPECT_EQ(d.log.Count("Low memory warning received."), 1u);
  EXPECT_EQ(d.adjuster->getDeviceQuality(), Level::Low);
  ExpectRow({2, 3, false, 0, 0, 30});
  d.adjuster->SetHighQuality();  // a later warning would bring it back to Low
  d.Run(4.0);
  EXPECT_EQ(d.log.Count("Low memory warning received."), 1u);
  EXPECT_EQ(d.adjuster->getDeviceQuality(), Level::High);
}

// At 3000 MB the tier alone gives a vSync count of 1 and 60 frames per second, so the 0 and 30
// come from battery mode. Charging clears isBatteryLow, but the sound stays paused at volume 0.
TEST(QualityAdjuster, LowBatteryMutesForTheRestOfTheRun) {
  Device d(R"({"memoryMB": 3000, "battery": [{"at": 0, "level": 0.15, "discharging": true},)"
           R"( {"at": 60, "level": 0.15, "discharging": false}]})");
  EXPECT_TRUE(d.adjuster->isBatteryLow);
  EXPECT_TRUE(d.Logged("Battery-saving mode enabled."));
  EXPECT_TRUE(d.Logged("Battery level is low. Enabling battery-saving mode."));
  EXPECT_TRUE(engine::AudioListener::pause);
  EXPECT_EQ(engine::AudioListener::volume, 0.0f);
  EXPECT_EQ(engine::RenderSettings::Current().vSyncCount, 0);
  EXPECT_EQ(engine::RenderSettings::Current().targetFrameRate, 30);
  d.Run(71.0);  // the next check finds it charging
  EXPECT_FALSE(d.adjuster->isBatteryLow);
  EXPECT_TRUE(d.Logged("Battery level is sufficient. Restoring standard quality settings."));
  EXPECT_TRUE(engine::AudioListener::pause);
  EXPECT_EQ(engine::AudioListener::volume, 0.0f);
}

TEST(QualityAdjuster, BatteryModeHoldsEvaluations) {
  // 400 MB from 1 s on would lower the tier at the 30 s check. The battery is low and discharging
  // throughout, so that check must leave the tier alone.
  Device d(R"({"memoryMB": [{"at": 0, "mb": 3000}, {"at": 1, "mb": 400}],)"
           R"( "battery": {"level": 0.1, "discharging": true}})");
  d.Run(35.0);
  EXPECT_EQ(d.adjuster->getDeviceQuality(), Level::UltraHigh);
}

TEST(QualityAdjuster, PoorDeviceStopsTheSdkOnlyWithBothSwitches) {
  struct Case {
    bool adjuster;
    bool disable;
    bool stopped;
  };
  for (const Case& c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
    SCOPED_TRACE(std::to_string(c.adjuster) + std::to_string(c.disable));
    Device d(R"({"memoryMB": 450})");
    // The constructor turns the adjuster switch on and the tier is already Poor by now, so both
    // switches are set afterwards and must take effect when the query is made.
    SdkSettings::Current().EnableQualityAdjuster = c.adjuster;
    SdkSettings::Current().DisableSDKOnLowMemory = c.disable;
    EXPECT_EQ(FirebaseManager::Instance().isQualityPoorAndStopSDK(), c.stopped);
  }
}

TEST(QualityAdjuster, PeriodicChecksWaitForTheSwitchButTheStartTierDoesNot) {
  Device d(R"({"memoryMB": 2500, "fps": 20})");
  // The check due at 30 s is held back, not dropped: nothing changes in 40 s with the switch off,
  // and within 0.1 s of turning it on the tier falls, without another 30 s wait.
  SdkSettings::Current().EnableQualityAdjuster = false;
  d.Run(40.0);
  EXPECT_EQ(d.adjuster->getDeviceQuality(), Level::High);
  SdkSettings::Current().EnableQualityAdjuster = true;
  d.Run(0.1);
  EXPECT_EQ(d.adjuster->getDeviceQuality(), Level::Low);
}

}  // namespace
}  // namespace quillora
