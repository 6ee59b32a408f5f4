// The simulated wall clock: where the platform file starts it, the loop's unscaled time moving it,
// the script's jumps, and the engine's clock following it only while the platform lives.

#include <chrono>
#include <cmath>

#include <gtest/gtest.h>

#include "engine/time/Clock.h"
#include "engine/time/WallClock.h"
#include "tests/platform/PlatformFixture.h"

namespace platform::test {
namespace {

using PlatformWallClockTest = PlatformFixture;

double EngineWallSeconds() {
  return std::chrono::duration<double>(engine::WallClock::Now().time_since_epoch()).count();
}

TEST_F(PlatformWallClockTest, StartsWhereTheFileSaysAndAdvancesWithUnscaledTimeAndJumps) {
  Start(R"({"clock": {"start": "2027-03-01T12:00:00Z"}})");
  EXPECT_EQ(Platform::Current(), platform.get());
  const double start = 1803902400;  // 2027-03-01T12:00:00Z
  EXPECT_DOUBLE_EQ(platform->WallSeconds(), start);
  world.clock().SetTimeScale(engine::Clock::kPausedTimeScale);
  Run(2);
  EXPECT_NEAR(platform->WallSeconds(), start + 2, 1e-6);
  platform->AdvanceWallClock(13 * 3600);
  EXPECT_NEAR(platform->WallSeconds(), start + 2 + 13 * 3600, 1e-6);
  EXPECT_NEAR(EngineWallSeconds(), platform->WallSeconds(), 1e-3);

  platform.reset();
  EXPECT_EQ(Platform::Current(), nullptr);
  const double system = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  EXPECT_NEAR(EngineWallSeconds(), system, 5.0) << "the system's clock is back";
}

TEST_F(PlatformWallClockTest, WithoutTheSimulatedClockTheSystemsStands) {
  Platform::Options options;
  options.simulatedClock = false;
  platform = std::make_unique<Platform>(world, options);
  const double system = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  EXPECT_NEAR(platform->WallSeconds(), system, 5.0);
  EXPECT_NEAR(EngineWallSeconds(), system, 5.0);
}

}  // namespace
}  // namespace platform::test
