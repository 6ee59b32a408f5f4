/*
 * Checks that elapsed time becomes a whole number of fixed frames and that game time, unlike real
 * time, follows the time scale.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/time/Clock.h"
#include "engine/time/FrameLoop.h"

namespace engine {
namespace {

TEST(FrameLoop, AccumulatesRealTimeIntoFixedFramesAndCapsLongGaps) {
  World world;
  FrameLoop loop(world, 0.005, 0.25);
  EXPECT_EQ(loop.Advance(0.002), 0);
  EXPECT_EQ(loop.Advance(0.002), 0);
  EXPECT_EQ(loop.Advance(0.002), 1) << "0.006 s holds one 5 ms frame";
  // 0.001 s is left over, a fifth of a frame; with the next 0.0165 s it makes 0.0175 s, or 3
  // frames.
  EXPECT_NEAR(loop.Alpha(), 0.2, 1e-9);
  EXPECT_EQ(loop.Advance(0.0165), 3);
  // 0.25 / 0.005 = 50; the 0.0025 s carried in is too little for one more.
  EXPECT_EQ(loop.Advance(10.0), 50) << "a 10 s stall runs only the 0.25 s cap";
  EXPECT_EQ(world.clock().FrameCount(), 54);
  EXPECT_NEAR(world.clock().Time(), 54 * 0.005, 1e-9);
}

TEST(FrameLoop, TimeScaleScalesGameTimeOnly) {
  World world;
  FrameLoop loop(world);
  loop.RunFor(1.0);
  world.clock().SetTimeScale(0.5f);
  loop.RunFor(1.0);
  world.clock().SetTimeScale(Clock::kPausedTimeScale);
  loop.RunFor(100.0);
  EXPECT_EQ(loop.FramesRun(), 200 + 200 + 20000);
  EXPECT_NEAR(world.clock().RealTime(), 102.0, 1e-6);
  EXPECT_NEAR(world.clock().Time(), 1.5 + 100e-6, 1e-6);
  EXPECT_FLOAT_EQ(world.clock().UnscaledDeltaTime(), 0.005f);
  EXPECT_FLOAT_EQ(world.clock().DeltaTime(), 0.005f * 1e-6f);
}

TEST(FrameLoop, RunUntilStopsAtTheFirstFrameThatMeetsTheCondition) {
  World world;
  FrameLoop loop(world);
  // The margin absorbs rounding in the sum of twenty steps of 0.005.
  EXPECT_TRUE(loop.RunUntil([&] { return world.clock().Time() >= 0.1 - 1e-9; }, 5));
  EXPECT_EQ(loop.FramesRun(), 20);
  // Gives up after 0.05 s, which is ten frames.
  EXPECT_FALSE(loop.RunUntil([] { return false; }, 0.05));
  EXPECT_EQ(loop.FramesRun(), 30);
}

}  // namespace
}  // namespace engine
