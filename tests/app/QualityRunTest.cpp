// The device's tier through `clearway run`: platform files for the device's memory, frame rate
// and battery, and the quality events and log lines read back from the JSON lines.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/app/CommandRun.h"
#include "tests/engine/prefs/TempDir.h"

namespace {

using Json = nlohmann::json;

// Each case writes its device block to a platform file, runs the command once and compares two
// lists taken from the output. Quality events must match exactly and in order, while log lines
// need only be present.
TEST(QualityRun, DeviceFactsRateTheDeviceAndReachAnalytics) {
  struct Case {
    const char* name;
    const char* device;
    std::vector<std::string> events;  // "UltraQuality 3000", in order
    std::vector<std::string> logs;    // lines the run must print
  };
  // In the second case the rate falls from 60 to 24 at 20 s, so a second event follows with the
  // same 2500 MB. In the third, the rise to 3500 MB at 15 s must add no event after "LowQuality
  // 800".
  const std::vector<Case> cases = {
      {"3000 MB", R"({"memoryMB": 3000})", {"UltraQuality 3000"}, {"Applying ultra-quality settings."}},
      {"2500 MB, 24 fps from 20 s",
       R"({"memoryMB": 2500, "fps": [{"at": 0, "fps": 60}, {"at": 20, "fps": 24}]})",
       {"HighQuality 2500", "LowQuality 2500"},
       {"Average FPS: 24", "Applying low-quality settings due to low memory 2500 or FPS drop 24.",
        "Lowering resolution for SRP to 270x480"}},
      {"800 then 3500 MB", R"({"memoryMB": [{"at": 0, "mb": 800}, {"at": 15, "mb": 3500}]})",
       {"LowQuality 800"}, {"Quality Settings Remains Unchanged to Low"}},
      {"15 % discharging", R"({"memoryMB": 3000, "battery": {"level": 0.15, "discharging": true}})",
       {"UltraQuality 3000"}, {"Battery-saving mode enabled.", "Battery level is low. Enabling battery-saving mode."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::test::TempDir dir;
    const std::filesystem::path file = dir.Path() / "platform.json";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // command reads it.
    std::ofstream(file) << R"({"device": )" << c.device << "}";
    // Forty seconds leaves 20 s of run after the latest scheduled change, the frame-rate drop at
    // 20 s.
    const clearway_test::CommandRun r = clearway_test::RunClearway("run --seconds 40 --platform '" + file.string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> events;
    std::vector<std::string> logs;
    for (const std::string& line : clearway_test::LinesOf(r.out)) {
      const Json j = Json::parse(line);
      // The event kind is tested first because `j` is const, and reading an absent key through a
      // const `operator[]` is undefined.
      if (j["event"] == "analytics" && j["service"] == "firebase" &&
          j["name"].get<std::string>().find("Quality") != std::string::npos) {
        events.push_back(j["name"].get<std::string>() + " " + std::to_string(j["params"]["AvaileableMemory"].get<int>()));
      }
      if (j["event"] == "log") logs.push_back(j["text"]);
    }
    EXPECT_EQ(events, c.events);
    for (const std::string& expected : c.logs) {
      // The whole line must match, prefix included.
      EXPECT_NE(std::find(logs.begin(), logs.end(), "Quillora: Quality Adjuster:: " + expected), logs.end()) << expected;
    }
  }
}

TEST(QualityRun, DeviceBlockFaultIsRefusedBeforeTheAppStarts) {
  engine::test::TempDir dir;
  const std::filesystem::path file = dir.Path() / "platform.json";
  std::ofstream(file) << R"({"device": {"memoryMB": -5}})";
  const clearway_test::CommandRun r = clearway_test::RunClearway("run --seconds 1 --platform '" + file.string() + "'");
  EXPECT_EQ(r.status, 2);
  // Empty output shows the refusal came before any event line was printed.
  EXPECT_TRUE(r.out.empty());
  EXPECT_NE(r.err.find("\"device.memoryMB\""), std::string::npos) << r.err;
}

}  // namespace
