// The stand-ins' latencies: what is due runs in order, and nothing answers inside the pump that
// scheduled it.

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "platform/Scheduler.h"

namespace platform {
namespace {

TEST(PlatformSchedulerTest, RunsByDueTimeThenByScheduling) {
  Scheduler s;
  std::vector<std::string> ran;
  s.After(0.5, [&] { ran.push_back("b 0.5"); });
  s.After(0.2, [&] { ran.push_back("a 0.2"); });
  s.After(0.5, [&] { ran.push_back("c 0.5"); });
  const Scheduler::Id cancelled = s.After(0.3, [&] { ran.push_back("cancelled"); });
  s.After(2.0, [&] { ran.push_back("late"); });
  s.Cancel(cancelled);

  s.Pump(0.1);
  EXPECT_TRUE(ran.empty());
  s.Pump(1.0);
  EXPECT_EQ(ran, (std::vector<std::string>{"a 0.2", "b 0.5", "c 0.5"}));
  EXPECT_EQ(s.Pending(), 1u);
  // The clock never goes back: a pump with an older time changes nothing.
  s.Pump(0.0);
  EXPECT_EQ(s.Now(), 1.0);
}

TEST(PlatformSchedulerTest, AnAnswerScheduledWhilePumpingWaitsForTheNextPump) {
  Scheduler s;
  std::vector<std::string> ran;
  s.After(0, [&] {
    ran.push_back("first");
    s.After(0, [&] { ran.push_back("chained"); });
    s.After(-1, [&] { ran.push_back("in the past"); });
  });
  s.Pump(0.0);
  EXPECT_EQ(ran, std::vector<std::string>{"first"});
  s.Pump(0.0);
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "chained", "in the past"}));
}

TEST(PlatformSchedulerTest, ACallbackThatThrowsIsReportedAndTheRestStillRun) {
  engine::LogCapture log;
  Scheduler s;
  bool after = false;
  s.After(0, [] { throw std::runtime_error("boom"); });
  s.After(0, [&] { after = true; });
  s.Pump(0.0);
  EXPECT_TRUE(after);
  EXPECT_TRUE(log.Contains("platform: a service callback threw: boom"));
}

}  // namespace
}  // namespace platform
