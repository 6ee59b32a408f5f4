// The device's facts: read from the machine's own files (here files of the test's own, including
// missing and garbled ones), or set by the platform file's "device" block, whose faults are
// refused with the key path.

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "platform/DeviceInfo.h"
#include "platform/PlatformConfig.h"
#include "tests/engine/prefs/TempDir.h"

namespace platform {
namespace {

// Checks where DeviceInfo takes its facts from: the machine's files, or the "device" block when
// that sets them. Write lays down files in a temporary folder, Sources points DeviceInfo at them,
// and Parsed runs a JSON block through the real parser. Make joins these with the world and a
// clock that reads the fixture's now, so a test moves along a schedule by assigning now. Loop
// frame times and low-memory warnings need world.Frame as well.
constexpr int64_t kMB = 1048576;

// The folders are made first because an ofstream does not create them. The unnamed stream closes
// at the end of its statement, so the text is on disk before a reader opens the file.
void Write(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// Uses EXPECT because a fatal assertion cannot be used in a function that returns a value; a
// refused block fails the test and yields a default config.
DeviceConfig Parsed(const std::string& device) {
  std::string error;
  std::optional<PlatformConfig> c = ParsePlatformConfig(R"({"device": )" + device + "}", &error);
  EXPECT_TRUE(c) << error;
  return c ? c->device : DeviceConfig{};
}

TEST(PlatformDeviceConfig, RefusesFaultsNamingTheKey) {
  struct Case {
    const char* device;
    const char* reason;
  };
  // Unknown keys are refused inside list entries too, and the path carries the index: with entries
  // at 5 and then 1, the fault is named at memoryMB[1].
  const Case cases[] = {
      {R"({"memory": 800})", R"(unknown key "device.memory")"},
      {R"({"memoryMB": -1})", R"("device.memoryMB" must be a whole number of megabytes >= 0)"},
      {R"({"memoryMB": 800.5})", R"("device.memoryMB" must be a whole number of megabytes >= 0)"},
      {R"({"memoryMB": []})", R"("device.memoryMB" must not be an empty list)"},
      {R"({"memoryMB": [{"mb": 800}]})", R"("device.memoryMB[0].at" is required)"},
      {R"({"memoryMB": [{"at": 5, "mb": 800}, {"at": 1, "mb": 900}]})",
       R"("device.memoryMB[1].at" must not be earlier than the entry before it)"},
      {R"({"memoryMB": [{"at": 0, "mb": 800, "fps": 3}]})", R"(unknown key "device.memoryMB[0].fps")"},
      {R"({"fps": 0})", R"("device.fps" must be above 0)"},
      {R"({"fps": [{"at": 0}]})", R"("device.fps[0].fps" is required)"},
      {R"({"battery": {"level": 1.5}})", R"("device.battery.level" must be a number from 0 to 1)"},
      {R"({"battery": {"discharging": "yes"}})", R"("device.battery.discharging" must be true or false)"},
      {R"({"battery": [{"at": 0, "charge": 1}]})", R"(unknown key "device.battery[0].charge")"},
      {R"({"lowMemoryAt": 5})", R"("device.lowMemoryAt" must be a list of seconds)"},
      {R"({"totalMemoryMB": "4096"})", R"("device.totalMemoryMB" must be a whole number of megabytes >= 0)"},
      {R"(3)", R"("device" must be an object)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device);
    std::string error;
    EXPECT_FALSE(ParsePlatformConfig(R"({"device": )" + std::string(c.device) + "}", &error));
    // Compares the whole message, prefix included, so a change of wording in the parser must be
    // matched here.
    EXPECT_EQ(error, std::string("platform file: ") + c.reason);
  }
}

class PlatformDevice : public ::testing::Test {
 protected:
  // The paths need not exist; each test writes just the files it wants DeviceInfo to find.
  DeviceSources Sources() const {
    return {dir.Path() / "meminfo", dir.Path() / "power_supply", dir.Path() / "thermal_zone0" / "temp"};
  }
  // The clock lambda captures the fixture and reads now at each call, so changing now after Make
  // takes effect. The device must not outlive the fixture.
  std::unique_ptr<DeviceInfo> Make(const DeviceConfig& config = {}) {
    return std::make_unique<DeviceInfo>(world, config, [this] { return now; }, Sources());
  }

  engine::test::TempDir dir;
  engine::World world;
  double now = 0;
};

TEST_F(PlatformDevice, MemoryFromMeminfoAndItsFallbacks) {
  struct Case {
    const char* name;
    std::optional<std::string> meminfo;  // null: no file
    int64_t totalMB;
    std::optional<int64_t> freeMB;
    const char* failure;
  };
  // Sizes in kB are divided by 1024 and rounded down: 8000000 gives 7812 (from 7812.5) and 3145728
  // gives 3072. MemFree is not used, since its 100 kB would give 0. A value in MB is not accepted
  // as MemAvailable, and an unreadable total becomes 0.
  const Case cases[] = {
      {"both", "MemTotal:        8000000 kB\nMemFree:  100 kB\nMemAvailable:    3145728 kB\n", 7812, 3072, ""},
      {"no available", "MemTotal:        2097152 kB\n", 2048, std::nullopt, "no MemAvailable in "},
      {"garbled", "MemTotal: lots\nMemAvailable: 12 MB\n", 0, std::nullopt, "MemAvailable in "},
      {"missing", std::nullopt, 0, std::nullopt, "cannot read "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The folder is shared by all rows, so the file of the row before must go or "missing" would
    // find it. Removing an absent file is not an error.
    std::filesystem::remove(dir.Path() / "meminfo");
    if (c.meminfo) Write(dir.Path() / "meminfo", *c.meminfo);
    std::unique_ptr<DeviceInfo> device = Make();
    EXPECT_EQ(device->SystemMemoryMB(), c.totalMB);
    std::string error;
    const std::optional<int64_t> free = device->FreeMemoryBytes(&error);
    // Converts bytes to whole megabytes while keeping "no value" distinct from zero.
    EXPECT_EQ(free ? std::optional<int64_t>(*free / kMB) : std::nullopt, c.freeMB);
    if (!c.freeMB) {
      EXPECT_NE(error.find(c.failure), std::string::npos) << error;
    }
  }
}

TEST_F(PlatformDevice, BatteryFromPowerSupplyAndItsFallbacks) {
  struct Supply {
    const char* name;
    const char* type;
    const char* capacity;  // null: no file
    const char* status;
  };
  struct Case {
    const char* name;
    std::vector<Supply> supplies;
    float level;
    bool discharging;
  };
  // Without a usable battery the answer is full and not discharging. Capacity is a percentage, so
  // "15" becomes 0.15. The two facts fall back separately: a garbled capacity gives 1.0 while the
  // status still says discharging.
  const std::vector<Case> cases = {
      {"none", {}, 1.0f, false},
      {"mains only", {{"AC", "Mains", nullptr, "Unknown"}}, 1.0f, false},
      {"discharging", {{"AC", "Mains", nullptr, ""}, {"BAT0", "Battery", "15", "Discharging"}}, 0.15f, true},
      {"charging", {{"BAT0", "Battery", "15", "Charging"}}, 0.15f, false},
      {"garbled level", {{"BAT0", "Battery", "many", "Discharging"}}, 1.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the supplies of the row before; for "none" the power_supply folder then does not
    // exist at all.
    std::filesystem::remove_all(dir.Path() / "power_supply");
    for (const Supply& s : c.supplies) {
      const std::filesystem::path at = dir.Path() / "power_supply" / s.name;
      Write(at / "type", std::string(s.type) + "\n");
      if (s.capacity) Write(at / "capacity", std::string(s.capacity) + "\n");
      Write(at / "status", std::string(s.status) + "\n");
    }
    const BatteryState b = Make()->Battery();
    EXPECT_FLOAT_EQ(b.level, c.level);
    EXPECT_EQ(b.discharging, c.discharging);
  }
}

TEST_F(PlatformDevice, FileSchedulesOverrideTheMachine) {
  // The machine's file says 1 MB for both values, so the 800, 3500 and 4096 expected below can
  // come only from the config.
  Write(dir.Path() / "meminfo", "MemTotal: 1024 kB\nMemAvailable: 1024 kB\n");
  std::unique_ptr<DeviceInfo> device = Make(Parsed(
      R"({"memoryMB": [{"at": 0, "mb": 800}, {"at": 40, "mb": 3500}], "fps": [{"at": 10, "fps": 50}, {"at": 20, "fps": 24}],)"
      R"( "battery": {"level": 0.15, "discharging": true}, "totalMemoryMB": 4096, "heapMB": 100})"));
  struct Case {
    double at;
    int64_t freeMB;
    double fps;
  };
  // The first fps entry starts at 10 yet already holds at 0, so a schedule's first value also
  // covers the time before it. An entry takes over exactly at its time: 19.9 still gives 50, 20
  // gives 24.
  for (const Case& c : {Case{0, 800, 50}, Case{19.9, 800, 50}, Case{20, 800, 24}, Case{40, 3500, 24}}) {
    SCOPED_TRACE(c.at);
    now = c.at;
    // A missing value turns into -1 / kMB, which is 0 in integer division and matches no row.
    EXPECT_EQ(device->FreeMemoryBytes(nullptr).value_or(-1) / kMB, c.freeMB);
    EXPECT_DOUBLE_EQ(1.0 / device->SmoothedFrameTime(), c.fps);
  }
  EXPECT_EQ(device->SystemMemoryMB(), 4096);
  EXPECT_EQ(device->HeapBytes(), 100 * kMB);
  EXPECT_TRUE(device->Battery().discharging);
}

TEST_F(PlatformDevice, FrameTimeFollowsTheLoopUntilTheWindowPresents) {
  std::unique_ptr<DeviceInfo> device = Make();
  // 400 steps of 1/200 s are two seconds, time for the smoothed value to settle near 200 fps.
  for (int i = 0; i < 400; ++i) world.Frame(1.0 / 200);
  EXPECT_NEAR(1.0 / device->SmoothedFrameTime(), 200, 1);
  // From the first presented frame on, the loop's steps no longer count.
  for (int i = 0; i < 400; ++i) {
    world.Frame(1.0 / 200);
    // The world still steps at 200 fps beside each presented frame, so a result near 24 shows that
    // the two are not mixed.
    device->PresentedFrame(1.0 / 24);
  }
  EXPECT_NEAR(1.0 / device->SmoothedFrameTime(), 24, 0.5);
}

TEST_F(PlatformDevice, ScheduledLowMemoryWarningsReachCurrentListeners) {
  // The times are given out of order on purpose: the warning at 1 must still come before the one
  // at 2.
  std::unique_ptr<DeviceInfo> device = Make(Parsed(R"({"lowMemoryAt": [2, 1]})"));
  std::vector<std::string> heard;
  const int a = device->AddLowMemoryListener([&] { heard.push_back("a"); });
  device->AddLowMemoryListener([&] { heard.push_back("b"); });
  // The exception must neither leave world.Frame nor keep the later warning from being delivered.
  device->AddLowMemoryListener([] { throw std::runtime_error("listener fault"); });
  now = 1;
  world.Frame(1.0 / 200);
  device->RemoveLowMemoryListener(a);
  // Jumping from 1 to 5 passes the warning at 2. It is delivered once, to "b" alone since "a" was
  // removed, and the second frame adds nothing.
  now = 5;
  world.Frame(1.0 / 200);
  world.Frame(1.0 / 200);
  EXPECT_EQ(heard, (std::vector<std::string>{"a", "b", "b"}));
}

}  // namespace
}  // namespace platform
