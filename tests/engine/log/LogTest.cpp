/*
 * Checks that a LogCapture takes over the log while it lives, debug lines included, and hands it
 * back to the earlier sink afterwards.
 */
#include <gtest/gtest.h>

#include "engine/log/Log.h"

namespace engine {
namespace {

TEST(Log, CaptureSeesExactTextsAndRestoresTheSinkAfter) {
  std::vector<std::string> outer;
  // The sink writes to a local vector, so the previous one must be put back before the test
  // returns.
  LogSink previous = SetLogSink([&](LogLevel, std::string_view m) { outer.emplace_back(m); });
  {
    LogCapture capture;
    LogDebug("debug line");
    LogError("Quillora: All Logs are Disabled");
    EXPECT_EQ(capture.Messages(), (std::vector<std::string>{"debug line", "Quillora: All Logs are Disabled"}));
    EXPECT_EQ(capture.Lines()[1].first, LogLevel::Error);
    EXPECT_EQ(capture.Count("debug line"), 1u);
    EXPECT_FALSE(capture.Contains("absent"));
  }
  LogInfo("after");
  LogDebug("dropped below the minimum level");
  SetLogSink(std::move(previous));
  EXPECT_EQ(outer, (std::vector<std::string>{"after"}));
}

}  // namespace
}  // namespace engine
