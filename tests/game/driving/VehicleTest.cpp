/*
 * Taps vehicles on small boards and follows them through prediction, driving, crash and playback.
 * A tap first predicts whether the road is clear, then charges a move and sends the vehicle; a
 * predicted collision locks further taps until that vehicle is reset. A crash holds the vehicles
 * involved for a second, after which `VehicleRewind` replays the recorded poses backwards to the
 * start. Most timings follow from distance and speed, so changing a position or `maxSpeed` also
 * changes the expected seconds.
 */
#include <cmath>

#include "engine/audio/AudioLog.h"
#include "engine/audio/AudioSource.h"
#include "engine/effects/Haptics.h"
#include "game/gameplay/CoinMovement.h"
#include "tests/game/driving/DrivingFixture.h"

namespace game {
namespace {

using testing::Car;
using testing::Driving;

TEST_F(Driving, AForwardVehicleWithAClearRoadLeavesAndIsCountedOff) {
  Open({{"vehicles", {Car("car_1", {0, 0.6f, 0}, 0, {{0, 0.6f, 40}}), Car("car_2", {6, 0.6f, 0}, 0, {{6, 0.6f, 40}})}}});
  // Two vehicles give 5 moves, and the tests below start with 7 for four and 4 for one: three more
  // than there are vehicles.
  ASSERT_EQ(Rules().movesCount, 5);
  engine::Haptics::Clear();
  const Vehicle::TapResult tap = Tap("car_1");
  EXPECT_TRUE(tap.accepted);
  EXPECT_FALSE(tap.predictedBlocked);
  EXPECT_EQ(Rules().movesCount, 4) << "one move charged";
  EXPECT_EQ(engine::Haptics::HeavyImpactCount(), 1u);

  // The count drops when the last waypoint is reached, while the vehicle itself stays another 0.2
  // s to fade its sound. That is why its audio source can still be fetched here.
  ASSERT_TRUE(RunUntil([&] { return Rules().vehiclesCount == 1; }));
  const double reached = Now();
  EXPECT_NEAR(reached, 0.8, 0.03) << "40 units at 50 units per second, less the stopping radius";
  EXPECT_EQ(world().FindObjectsOfType<CoinMovement>().size(), 1u) << "one coin flies";
  auto* sound = V("car_1").gameObject().GetComponent<engine::AudioSource>();
  Run(0.1);
  EXPECT_TRUE(Exists("car_1"));
  EXPECT_NEAR(sound->volume, 0.25f, 0.02f) << "the driving sound fades from 0.5 over 0.2 s";
  RunUntil([&] { return !Exists("car_1"); }, 1.0);
  EXPECT_NEAR(Now() - reached, 0.2, 0.011);
  EXPECT_EQ(Screen().outcome, UIManager::LevelOutcome::Playing);
  Run(0.5);
  EXPECT_TRUE(world().FindObjectsOfType<CoinMovement>().empty()) << "the coin is gone after its flight";
}

TEST_F(Driving, APredictionRayHasNoLengthLimit) {
  Open({{"vehicles",
         {Car("near", {0, 0.6f, 0}, 0, {{0, 0.6f, 5}}), Car("far", {0, 0.6f, 30}, 0, {{0, 0.6f, 80}}),
          Car("free", {6, 0.6f, 0}, 0, {{6, 0.6f, 40}})}}});
  EXPECT_TRUE(Tap("near").predictedBlocked) << "the vehicle 30 units on, far past the waypoint, blocks";
}

// The rays run through the middle of the vehicles' boxes, so a size class of any height is seen;
// one casting at the boxes' bottom face saw a box 1 high only by float equality and a lower one
// never. Each direction type's last examined segment is the blocked one.
TEST_F(Driving, APredictionSeesVehiclesOfAnyClassHeight) {
  for (const float height : {0.5f, 0.8f, 1.0f, 1.6f}) {
    SCOPED_TRACE(height);
    // "turner" has a clear first stretch and meets "crossing" at x = 20 on its second; "uturn"
    // meets "behind" at z = 0 on its third. A prediction that looked only at the first stretch
    // would call both free.
    Open({{"tuning", {{"colliderSizes", {{"Normal", {1, height, 2}}}}}},
          {"vehicles",
           {Car("straight", {0, 0.6f, 0}, 0, {{0, 0.6f, 40}}), Car("wall", {0, 0.6f, 10}, 0, {{0, 0.6f, 40}}),
            Car("turner", {-10, 0.6f, 0}, 0, {{-10, 0.6f, 5}, {40, 0.6f, 5}}, "Right"),
            Car("crossing", {20, 0.6f, 5}, 90, {{40, 0.6f, 5}}),
            Car("uturn", {-30, 0.6f, 0}, 0, {{-30, 0.6f, 20}, {-40, 0.6f, 20}, {-40, 0.6f, -40}}, "ReverseLeft"),
            Car("behind", {-40, 0.6f, 0}, 180, {{-40, 0.6f, -40}}),
            Car("free", {-20, 0.6f, 0}, 0, {{-20, 0.6f, 40}})}}});
    // The prediction is asked directly, not through a tap: a tap on "straight" would charge a move
    // and lock the taps after it.
    EXPECT_FALSE(V("straight").CheckAvailablityForMovement()) << "a vehicle parked in its lane";
    EXPECT_FALSE(V("turner").CheckAvailablityForMovement()) << "a vehicle on the road it turns onto";
    EXPECT_FALSE(V("uturn").CheckAvailablityForMovement()) << "a vehicle on the lane it turns back along";
    EXPECT_TRUE(V("free").CheckAvailablityForMovement()) << "an empty lane";
    EXPECT_TRUE(Tap("free").accepted);
    EXPECT_FALSE(GamePlayManager::movingVehicleWillCollide);
  }
}

TEST_F(Driving, TapsWaitForAVehiclePredictedToCollideButNotForAFreeOne) {
  Open({{"vehicles",
         {Car("blocked", {0, 0.6f, 0}, 0, {{0, 0.6f, 40}}), Car("wall", {0, 0.6f, 6}, 0, {{0, 0.6f, 40}}),
          Car("free", {8, 0.6f, 0}, 0, {{8, 0.6f, 40}}), Car("other", {-8, 0.6f, 0}, 0, {{-8, 0.6f, 40}})}}});
  ASSERT_EQ(Rules().movesCount, 7);
  // The order matters: "free" goes first and leaves the lock open, then "blocked" closes it. Two
  // moves are charged, 7 to 5, and the refused third tap must leave the count there.
  EXPECT_TRUE(Tap("free").accepted);
  EXPECT_TRUE(Tap("blocked").accepted) << "a free vehicle on its way does not hold taps";
  EXPECT_TRUE(GamePlayManager::movingVehicleWillCollide);
  EXPECT_EQ(Rules().movesCount, 5);
  const Vehicle::TapResult refused = Tap("other");
  EXPECT_FALSE(refused.accepted);
  EXPECT_EQ(Rules().movesCount, 5) << "a refused tap costs nothing";
  EXPECT_FALSE(V("other").canMove);
  ASSERT_TRUE(RunUntil([] { return !GamePlayManager::movingVehicleWillCollide; }, 3.0)) << "the reset lifts the lock";
  EXPECT_TRUE(Tap("other").accepted);
}

TEST_F(Driving, TappingAVehicleOnItsWayChargesAgain) {
  Open({{"vehicles", {Car("car_1", {0, 0.6f, 0}, 0, {{0, 0.6f, 40}})}}});
  Tap("car_1");
  // After 0.1 s the vehicle has covered at most 5 of its 40 units, so it is still driving when
  // tapped again. The two taps take the moves from 4 to 2.
  Run(0.1);
  EXPECT_TRUE(Tap("car_1").accepted);
  EXPECT_EQ(Rules().movesCount, 2);
}

TEST_F(Driving, AWaypointRootTwoAwayCountsAsReached) {
  struct Case {
    glm::vec3 waypoint;
    bool reachedAtOnce;
  };
  // The first waypoint is √2, about 1.414 units away, and counts as reached; the second, at √(1 +
  // 1.01²) or about 1.421, does not.
  for (const Case& c : {Case{{1, 0.6f, 1}, true}, Case{{1, 0.6f, 1.01f}, false}}) {
    SCOPED_TRACE(c.waypoint.z);
    Open({{"vehicles", {Car("car_1", {0, 0.6f, 0}, 45, {c.waypoint, {1, 0.6f, 40}}, "Right")}}});
    Tap("car_1");
    // Just one frame, since a few more would bring the second waypoint within reach too.
    game.loop().StepFrame();
    EXPECT_EQ(V("car_1").currentWaypoint, c.reachedAtOnce ? 1 : 0);
  }
}

TEST_F(Driving, ACrashHoldsShovesAndPlaysBackToTheStart) {
  Open({{"tuning", {{"maxSpeed", 10}}},
        {"vehicles", {Car("mover", {0, 0.6f, 0}, 0, {{0, 0.6f, 40}}), Car("parked", {0, 0.6f, 7}, 0, {{0, 0.6f, 40}})}}});
  engine::GameObject& parked = V("parked").gameObject();
  // A copy of the position, because the crash moves the parked vehicle and the playback has to put
  // it back here.
  const glm::vec3 parkedStart = parked.transform().Position();
  Tap("mover");
  ASSERT_TRUE(RunUntil([&] { return V("mover").movementRestriction; }, 2.0));
  const double contact = Now();
  // The centres are 7 units apart and the boxes take up 2 of them, leaving 5 units, or 0.5 s at
  // this speed.
  EXPECT_NEAR(contact, 0.5, 0.05) << "5 units between their colliders at 10 units per second";
  EXPECT_TRUE(V("parked").movementRestriction) << "both are held";
  Run(0.05);
  EXPECT_GT(parked.transform().EulerAngles().x, 1.0f) << "the parked vehicle wobbles";
  Run(0.3);
  const glm::vec3 shoved = parked.transform().Position();
  EXPECT_GT(shoved.z, parkedStart.z) << "and is shoved along the hit";

  auto& recorder = *V("mover").gameObject().GetComponent<VehicleRewind>();
  ASSERT_TRUE(RunUntil([&] { return recorder.isRewinding; }, 2.0));
  EXPECT_NEAR(Now() - contact, 1.0, 0.011) << "the playback starts 1 s after the contact";
  // The parked vehicle is put back when the playback starts, not when it ends, so it is already
  // released while the mover is still on its way home.
  EXPECT_NEAR(parked.transform().Position().z, parkedStart.z, 1e-4)
      << "the parked vehicle is back at its pose of the contact";
  EXPECT_FALSE(V("parked").movementRestriction);
  const double started = Now();
  ASSERT_TRUE(RunUntil([&] { return !recorder.isRewinding; }, 3.0));
  EXPECT_NEAR(Now() - started, 1.5, 0.02) << "0.5 s of driving and the 1 s hold, one pose per frame";
  EXPECT_EQ(V("mover").transform().Position(), glm::vec3(0, 0.6f, 0)) << "exactly at the start";
  EXPECT_FALSE(V("mover").canMove);
  EXPECT_EQ(Rules().movesCount, 4) << "the move is not refunded";
}

TEST_F(Driving, APlaybackStopsAfterTwoSecondsAtTheExactStartPose) {
  Open({{"tuning", {{"maxSpeed", 5}}},
        {"vehicles", {Car("mover", {0, 0.6f, 0}, 0, {{0, 0.6f, 40}}), Car("parked", {0, 0.6f, 17}, 0, {{0, 0.6f, 40}})}}});
  Tap("mover");
  auto& recorder = *V("mover").gameObject().GetComponent<VehicleRewind>();
  // The gap of 15 units takes 3 s at 5 units per second, and the hold adds 1 s, so about 4 s of
  // poses are recorded. The playback stops at 2 s, halfway through them, and the start pose must
  // be set directly.
  ASSERT_TRUE(RunUntil([&] { return recorder.isRewinding; }, 6.0));
  const double started = Now();
  ASSERT_TRUE(RunUntil([&] { return !recorder.isRewinding; }, 4.0));
  EXPECT_NEAR(Now() - started, 2.0, 0.011);
  EXPECT_EQ(V("mover").transform().Position(), glm::vec3(0, 0.6f, 0));
  EXPECT_TRUE(recorder.stateStack.empty()) << "poses older than the cap would be replayed by the next playback";

  // The next crash plays back only its own drive: from its start, never a pose of the first one.
  Tap("mover");
  // The second drive takes the same 3 s before it hits, as the parked vehicle is back in its
  // place.
  ASSERT_TRUE(RunUntil([&] { return V("mover").movementRestriction; }, 6.0));
  ASSERT_TRUE(RunUntil([&] { return recorder.isRewinding; }, 2.0));
  ASSERT_FALSE(recorder.stateStack.empty());
  EXPECT_NEAR(recorder.stateStack.front().position.z, 0.0f, 0.05f) << "the oldest pose is the second drive's first";
}

TEST_F(Driving, AVehicleThatHitsTwoAtOnceReleasesBothAtItsReset) {
  // The mover's box overlaps both parked boxes in the same step.
  Open({{"tuning", {{"maxSpeed", 10}}},
        {"vehicles",
         {Car("mover", {0, 0.6f, 0}, 0, {{0, 0.6f, 40}}), Car("left", {-0.7f, 0.6f, 5}, 0, {{-0.7f, 0.6f, 40}}),
          Car("right", {0.7f, 0.6f, 5}, 0, {{0.7f, 0.6f, 40}})}}});
  // Both stand at z = 5, 0.7 to either side of the mover's lane, so neither is hit before the
  // other. Releasing only one partner of the crash would leave the other held.
  const glm::vec3 leftStart = V("left").transform().Position(), rightStart = V("right").transform().Position();
  Tap("mover");
  ASSERT_TRUE(RunUntil([&] { return V("mover").movementRestriction; }, 2.0));
  EXPECT_TRUE(V("left").movementRestriction);
  EXPECT_TRUE(V("right").movementRestriction);
  ASSERT_TRUE(RunUntil([&] { return !V("mover").canMove; }, 2.0));
  for (const char* name : {"left", "right"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(V(name).movementRestriction) << "released, not held and sliding for ever";
  }
  // Taken after the reset and compared exactly a second later, so even a slow slide would show.
  // The comparison with the start allows a small error, as the vehicles were shoved and put back.
  const glm::vec3 left = V("left").transform().Position(), right = V("right").transform().Position();
  Run(1.0);
  EXPECT_EQ(V("left").transform().Position(), left) << "put back and frozen";
  EXPECT_EQ(V("right").transform().Position(), right);
  EXPECT_NEAR(left.z, leftStart.z, 1e-4);
  EXPECT_NEAR(right.z, rightStart.z, 1e-4);
}

TEST_F(Driving, APlaybackFreezesOtherDrivingVehiclesUntilASecondAfterItsLastStep) {
  Open({{"tuning", {{"maxSpeed", 5}}},
        {"vehicles",
         {Car("cruiser", {-8, 0.6f, -20}, 0, {{-8, 0.6f, 200}}), Car("mover", {6, 0.6f, 0}, 0, {{6, 0.6f, 40}}),
          Car("parked", {6, 0.6f, 5}, 0, {{6, 0.6f, 40}})}}});
  // The cruiser has to go first: the mover is predicted to hit "parked", and its tap locks the
  // ones after it. With 220 units to drive at 5 units per second, the cruiser cannot leave within
  // the 6 s watched.
  Tap("cruiser");
  Tap("mover");
  auto& recorder = *V("mover").gameObject().GetComponent<VehicleRewind>();
  double lastStep = -1, frozeAt = -1, resumedAt = -1;
  float lastZ = V("cruiser").transform().Position().z;
  // The mover drives about 0.6 s, is held for 1 s and is played back for about 1.6 s, so the
  // playback ends near 3.2 s and the cruiser moves on near 4.2 s.
  Watch(6.0, [&] {
    if (recorder.isRewinding) lastStep = Now();
    const float z = V("cruiser").transform().Position().z;
    // An unchanged z from one frame to the next means frozen, and the first change after that
    // means resumed. `lastStep` is overwritten on every playback frame, so it ends up as the last
    // one.
    if (z == lastZ && frozeAt < 0) frozeAt = Now();
    if (z != lastZ && frozeAt >= 0 && resumedAt < 0) resumedAt = Now();
    lastZ = z;
  });
  ASSERT_GT(frozeAt, 0);
  ASSERT_GT(resumedAt, 0);
  EXPECT_NEAR(resumedAt - lastStep, 1.0, 0.02);
  // The flag is still set after the cruiser has moved on, so it does not tell whether a playback
  // is running now.
  EXPECT_TRUE(Rules().rewinding);
}

TEST_F(Driving, HollowVehiclesIgnoreOtherVehicles) {
  Open({{"vehicles", {Car("ghost", {0, 0.6f, 0}, 0, {{0, 0.6f, 40}}), Car("parked", {0, 0.6f, 7}, 0, {{0, 0.6f, 40}})}}});
  // Switched on for the whole vehicle list before the tap. The ghost then drives through the
  // parked vehicle 7 units ahead, leaves and is counted off, and the parked one is never held.
  Rules().HollowCarActivate();
  Tap("ghost");
  ASSERT_TRUE(RunUntil([&] { return !Exists("ghost"); }, 3.0));
  EXPECT_FALSE(V("parked").movementRestriction);
  EXPECT_EQ(Rules().vehiclesCount, 1);
}

}  // namespace
}  // namespace game
