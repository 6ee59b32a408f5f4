/*
 * Checks when routines start, wait, resume and stop. Each test starts coroutines on one host
 * component and drives the world with a fixed-step frame loop, so a result depends on the number
 * of frames run and not on the wall clock. The coroutines report through pointers to locals of the
 * test, such as counters and logs, which must therefore outlive the last frame that resumes them.
 * ActiveCount then shows whether the world has let go of a routine.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/routine/Routine.h"
#include "engine/time/FrameLoop.h"

namespace engine {
namespace {

struct Host : Component {};

class RoutineTest : public ::testing::Test {
 protected:
  RoutineTest() : loop(world), host(world.CreateObject("host").AddComponent<Host>()) {
    world.Frame(0);  // frame 1 is a zero-length frame so the clocks start at 0
  }
  World world;
  FrameLoop loop;
  Host& host;
};

// Never finishes by itself: each pass notes the chosen clock on waking, and the next wait starts
// from that moment.
Routine Count(std::vector<double>* times, const Clock* clock, double every, bool realtime) {
  for (;;) {
    if (realtime) {
      co_await WaitSecondsRealtime(every);
    } else {
      co_await WaitSeconds(every);
    }
    times->push_back(realtime ? clock->RealTime() : clock->Time());
  }
}

TEST_F(RoutineTest, GameTimeStandsStillWhilePausedRealTimeGoesOn) {
  std::vector<double> game, real;
  host.StartRoutine(Count(&game, &world.clock(), 0.5, false));
  host.StartRoutine(Count(&real, &world.clock(), 0.5, true));
  loop.RunFor(1.0);
  EXPECT_EQ(game.size(), 2u);
  EXPECT_EQ(real.size(), 2u);
  ASSERT_FALSE(game.empty());
  EXPECT_NEAR(game[0], 0.5, 1e-9) << "resumes on the first frame at or past the wait";

  world.clock().SetTimeScale(Clock::kPausedTimeScale);
  loop.RunFor(60.0);
  EXPECT_EQ(game.size(), 2u) << "a minute of pause moves game time by 60 µs";
  // 60 s / 0.5 s = 120 wakes on top of the first 2.
  EXPECT_EQ(real.size(), 122u);

  world.clock().SetTimeScale(1);
  loop.RunFor(0.5);
  // The wait begun at game time 1.0 outlasted the pause and needs only this last half second.
  EXPECT_EQ(game.size(), 3u);
}

TEST_F(RoutineTest, WaitsResumeAtTheirPointOfTheFrame) {
  std::vector<std::string> log;
  struct Logger : Component {
    std::vector<std::string>* log = nullptr;
    void Update() override { log->push_back("Update"); }
    void LateUpdate() override { log->push_back("LateUpdate"); }
  };
  auto& logger = world.CreateObject("logger").AddComponent<Logger>();
  logger.log = &log;
  // Takes the log as a parameter, which is copied into the coroutine; a capture would live in the
  // lambda object instead and die with it.
  auto steps = [](std::vector<std::string>* log) -> Routine {
    log->push_back("started");
    co_await NextFrame();
    log->push_back("next frame");
    co_await EndOfFrame();
    log->push_back("end of frame");
    // Seven entries exist after two frames. The third frame adds two, making 9, and the Update of
    // the fourth makes 10, so the condition first holds there and "until" lands at index 10.
    co_await WaitUntil([log] { return log->size() > 9; });
    log->push_back("until");
  };
  host.StartRoutine(steps(&log));
  EXPECT_EQ(log, (std::vector<std::string>{"started"})) << "runs at once up to its first wait";
  loop.RunFrames(2);
  EXPECT_EQ(log, (std::vector<std::string>{"started", "Update", "next frame", "LateUpdate",
                                           "end of frame", "Update", "LateUpdate"}));
  loop.RunFrames(3);
  ASSERT_GT(log.size(), 10u);
  EXPECT_EQ(log[10], "until") << "checked after the Update that made the condition true";
}

TEST_F(RoutineTest, NestedRoutineRunsToCompletionFirst) {
  std::vector<int> out;
  auto inner = [](std::vector<int>* out) -> Routine {
    out->push_back(1);
    co_await NextFrame();
    out->push_back(2);
  };
  auto outer = [inner](std::vector<int>* out) -> Routine {
    co_await inner(out);
    out->push_back(3);
    co_await inner(out);
    out->push_back(4);
  };
  host.StartRoutine(outer(&out));
  // The chain holds two NextFrame waits in all, so three frames are enough only if outer does not
  // lose a frame each time inner returns.
  loop.RunFrames(3);
  EXPECT_EQ(out, (std::vector<int>{1, 2, 3, 1, 2, 4}));
  EXPECT_EQ(world.routines().ActiveCount(), 0u);
}

TEST_F(RoutineTest, StopsWhenObjectIsDeactivatedOrDestroyedNotWhenComponentIsDisabled) {
  int ticks = 0;
  auto tick = [](int* ticks) -> Routine {
    for (;;) {
      co_await NextFrame();
      ++*ticks;
    }
  };
  host.StartRoutine(tick(&ticks));
  loop.RunFrames(2);
  EXPECT_EQ(ticks, 2);
  host.SetEnabled(false);
  loop.RunFrames(2);
  EXPECT_EQ(ticks, 4) << "disabling the component leaves its routines running";
  host.SetEnabled(true);
  host.gameObject().SetActive(false);
  loop.RunFrames(2);
  EXPECT_EQ(ticks, 4);
  host.gameObject().SetActive(true);
  EXPECT_EQ(world.routines().ActiveCount(), 0u) << "reactivation does not resume it";

  host.StartRoutine(tick(&ticks));
  world.Destroy(host.gameObject());
  loop.RunFrames(3);
  EXPECT_EQ(ticks, 5) << "runs in the frame of the destroy call, then stops";
  // Asks only the world, since host refers to a destroyed object by now.
  EXPECT_EQ(world.routines().ActiveCount(), 0u);
}

TEST_F(RoutineTest, RefusedOnInactiveObjectAndStoppedByHandle) {
  LogCapture capture;
  int ticks = 0;
  auto tick = [](int* ticks) -> Routine {
    for (;;) {
      co_await NextFrame();
      ++*ticks;
    }
  };
  RoutineHandle h = host.StartRoutine(tick(&ticks));
  EXPECT_TRUE(world.routines().IsRunning(h));
  // Stopped while still at its first wait, so no tick is counted.
  host.StopRoutine(h);
  EXPECT_FALSE(world.routines().IsRunning(h));
  loop.RunFrames(2);
  EXPECT_EQ(ticks, 0);

  host.gameObject().SetActive(false);
  EXPECT_FALSE(host.StartRoutine(tick(&ticks)).Valid());
  EXPECT_TRUE(capture.Contains("Coroutine couldn't be started because the game object 'host' is inactive!"));
}

TEST_F(RoutineTest, RoutineThatStopsItselfOrThrowsEndsCleanly) {
  LogCapture capture;
  auto selfStop = [](Host* h, int* after) -> Routine {
    co_await NextFrame();
    h->gameObject().SetActive(false);  // stops this very routine
    ++*after;                          // still runs to the next wait
    co_await NextFrame();
    ++*after;
  };
  auto thrower = []() -> Routine {
    co_await NextFrame();
    throw std::runtime_error("boom");
  };
  int after = 0;
  // Started first because both routines share the host: were selfStop resumed earlier,
  // deactivating the host would stop this one before it threw.
  host.StartRoutine(thrower());
  host.StartRoutine(selfStop(&host, &after));
  loop.RunFrames(3);
  EXPECT_EQ(after, 1);
  EXPECT_TRUE(capture.Contains("routine stopped by an exception: boom"));
  EXPECT_EQ(world.routines().ActiveCount(), 0u);
}

}  // namespace
}  // namespace engine
