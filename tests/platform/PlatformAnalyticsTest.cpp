// The analytics client: the dependency check and its thread, and events kept in memory and in
// analytics.jsonl with their parameters in the order sent.

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "tests/engine/prefs/TempDir.h"
#include "tests/platform/PlatformFixture.h"

namespace platform::test {
namespace {

using PlatformAnalyticsTest = PlatformFixture;

// Scripts the analytics client through a JSON platform file, moves time on with Run, then compares
// what came back with literal values. Lines reads the log back from disk, so the tests see what
// was written as well as what Events holds in memory. Start has to come before platform is used,
// and a second Start on the same folder plays the part of a relaunch. Lines does not check that
// the file opened: a missing one gives an empty list, which shows up as a wrong count or content.
std::vector<std::string> Lines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST_F(PlatformAnalyticsTest, TheDependencyCheckAnswersAfterItsLatencyOnItsThread) {
  struct Case {
    const char* json;
    bool available;
    const char* status;
    bool offMain;
  };
  const Case cases[] = {
      {R"({"analytics": {"latency": 0.5}})", true, "Available", false},
      {R"({"analytics": {"latency": 0.5, "thread": "worker"}})", true, "Available", true},
      {R"({"analytics": {"latency": 0.5, "dependencies": "UnavailableMissing"}})", false, "UnavailableMissing", false},
  };
  for (const Case& c : cases) {
    Start(c.json);
    std::optional<DependencyStatus> status;
    std::thread::id thread;
    // The callback fills locals of this loop pass by reference, so it has to run before the pass
    // ends; the ASSERT on status below stops the test if it has not.
    platform->analytics().CheckAndFixDependenciesAsync([&](DependencyStatus s) {
      status = s;
      thread = std::this_thread::get_id();
    });
    // The two runs bracket the 0.5 latency: at 0.45 there must be no answer, at 0.55 there must be
    // one.
    Run(0.45);
    EXPECT_FALSE(status) << c.json;
    Run(0.1);
    ASSERT_TRUE(status) << c.json;
    EXPECT_EQ(status->available, c.available) << c.json;
    EXPECT_EQ(status->status, c.status) << c.json;
    EXPECT_EQ(thread != std::this_thread::get_id(), c.offMain) << c.json;
  }
}

TEST_F(PlatformAnalyticsTest, EventsAreKeptAndAppendedAsJsonLines) {
  engine::test::TempDir dir;
  Start(R"({"clock": {"start": "2026-12-25T09:00:00Z"}})", false, dir.Path());
  Run(12.345);
  AnalyticsClient& a = platform->analytics();
  // Level is written as int64_t because it is read back below with std::get<int64_t>, which throws
  // if the variant holds another type.
  a.LogEvent("LevelStart", {{"LevelType", std::string("Classic")}, {"Level", int64_t{3}}, {"Ltv", 0.5}});
  a.LogEvent("SDKInfo", "Version", "Quillora_4.9");
  a.LogEvent("SDKStartTime", "Seconds", int64_t{4});
  a.LogEvent("NoInternetConnection");

  EXPECT_EQ(Lines(dir / "analytics.jsonl"),
            (std::vector<std::string>{
                R"({"t":12.345,"wall":"2026-12-25T09:00:12Z","name":"LevelStart","params":{"LevelType":"Classic","Level":3,"Ltv":0.5}})",
                R"({"t":12.345,"wall":"2026-12-25T09:00:12Z","name":"SDKInfo","params":{"Version":"Quillora_4.9"}})",
                R"({"t":12.345,"wall":"2026-12-25T09:00:12Z","name":"SDKStartTime","params":{"Seconds":4}})",
                R"({"t":12.345,"wall":"2026-12-25T09:00:12Z","name":"NoInternetConnection","params":{}})",
            }));
  ASSERT_EQ(a.Events().size(), 4u);
  // Index 1 proves the order sent: sorted by name, Level would come first and LevelType second.
  EXPECT_EQ(a.Events()[0].params[1].name, "Level");
  EXPECT_EQ(std::get<int64_t>(a.Events()[0].params[1].value), 3);
  EXPECT_EQ(observer.lines.front(), "analytics firebase LevelStart");

  // A relaunch appends to the same log.
  Start("{}", false, dir.Path());
  platform->analytics().LogEvent("LevelComplete");
  // Four lines from the first run plus this one; a log truncated at start would hold one.
  EXPECT_EQ(Lines(dir / "analytics.jsonl").size(), 5u);
}

TEST_F(PlatformAnalyticsTest, AFileThatCannotBeWrittenIsReportedOnceAndEventsStayInMemory) {
  engine::test::TempDir dir;
  std::filesystem::create_directories(dir / "analytics.jsonl");  // a folder where the file should be
  // Capturing begins before Start, so a report made while starting would be counted too.
  engine::LogCapture log;
  Start("{}", false, dir.Path());
  platform->analytics().LogEvent("A");
  platform->analytics().LogEvent("B");
  EXPECT_EQ(platform->analytics().Events().size(), 2u);
  size_t reports = 0;
  // The comparison adds 1 for a matching message and 0 otherwise; a report for each event would
  // total 2.
  for (const std::string& m : log.Messages()) reports += m.find("cannot write") != std::string::npos;
  EXPECT_EQ(reports, 1u);
}

}  // namespace
}  // namespace platform::test
