/*
 * Plays boards with one pedestrian and measures, frame by frame, how it walks, is hit, vanishes
 * and is destroyed. A walk swings between the start and end points of the board entry until a
 * vehicle's contact stops it; that contact then leads to a pulse, a hurt sound, the failed level
 * and the playback of the vehicle, in that order. Each test opens its board first, because
 * vehicles and pedestrians are looked up by name in the current level.
 */
#include "engine/audio/AudioLog.h"
#include "engine/tween/Tweens.h"
#include "tests/game/driving/DrivingFixture.h"

namespace game {
namespace {

using testing::Car;
using testing::Driving;
using engine::Json;

// No walking speed is given, so the default applies: 6 units in 2 s, or 3 units per second.
Json Walker(const std::string& name, glm::vec3 start, glm::vec3 end) {
  return {{"name", name}, {"start", {start.x, start.y, start.z}}, {"end", {end.x, end.y, end.z}}};
}

TEST_F(Driving, APedestrianCrossesSixUnitsInTwoSecondsPausesAndWalksBack) {
  Open({{"walkingPeople", true},
        {"vehicles", {Car("car_1", {10, 0.6f, 0}, 0, {{10, 0.6f, 40}})}},
        {"pedestrians", {Walker("ped_1", {-3, 0, 5}, {3, 0, 5})}}});
  engine::Transform& t = P("ped_1").transform();
  // -1 means not seen yet, so each time is taken once, at the first frame that qualifies.
  // `arrived` is later compared with 2.0 without subtracting a start time, so the walk has to
  // begin almost at clock zero.
  double arrived = -1, left = -1;
  Watch(4.0, [&] {
    const float x = t.Position().x;
    if (arrived < 0 && x >= 2.9f) arrived = Now();
    if (arrived > 0 && left < 0 && x < 2.9f) left = Now();
  });
  EXPECT_NEAR(arrived, 2.0, 0.05);
  EXPECT_NEAR(left - arrived, 1.0, 0.05) << "a pause of 1 s at the end";
  EXPECT_LT(t.Position().x, 2.0f) << "walking back";
  EXPECT_FALSE(P("ped_1").movingToEndPoint);
}

TEST_F(Driving, RunningOverAPedestrianFailsTheLevelASecondLater) {
  Open({{"walkingPeople", true},
        {"tuning", {{"maxSpeed", 10}}},
        {"vehicles", {Car("car_1", {0, 0.6f, -6}, 0, {{0, 0.6f, 40}}), Car("car_2", {10, 0.6f, 0}, 0, {{10, 0.6f, 40}})}},
                // Slow, and straight in the vehicle's path, so its look-ahead ray sees the pedestrian.
        {"pedestrians", {{{"name", "ped_1"}, {"start", {0, 0, 0}}, {"end", {2, 0, 0}}, {"walkingSpeed", 0.1}}}}});
  // Cleared before the tap, so the sounds counted below come from this run-over alone.
  engine::AudioLog::Clear();
  Tap("car_1");
  WalkingPeople& ped = P("ped_1");
  ASSERT_TRUE(RunUntil([&] { return !ped.isMoving; }, 2.0)) << "the pedestrian freezes";
  const double contact = Now();
  EXPECT_EQ(ped.collidedVehicle, &V("car_1"));
  EXPECT_TRUE(log.Contains("Walking People Hit"));
  float peak = 0;
  // The window ends at 0.45 s, just before the sound is due; the 0.1 s run after it passes the 0.5
  // s mark. The peak is collected on every frame because the scale is back at rest by then.
  Watch(0.45, [&] { peak = std::max(peak, ped.transform().LocalScale().x); });
  EXPECT_NEAR(peak, 1.5f, 0.02f) << "a pulse to 1.5";
  EXPECT_EQ(engine::AudioLog::Count("MaleHurt"), 0u);
  Run(0.1);
  EXPECT_EQ(engine::AudioLog::Count("MaleHurt"), 1u) << "the hurt sound 0.5 s after the contact";
  EXPECT_NEAR(ped.transform().LocalScale().x, 0.55f, 0.01f) << "and back to the resting scale";
  EXPECT_EQ(Screen().outcome, UIManager::LevelOutcome::Playing);
  ASSERT_TRUE(RunUntil([&] { return Screen().outcome == UIManager::LevelOutcome::Failed; }, 1.0));
  EXPECT_NEAR(Now() - contact, 1.0, 0.011);
  EXPECT_EQ(Screen().failReason, UIManager::FailReason::PedestrianHit);
  EXPECT_FALSE(Vehicle::canTakeInput);
  auto& recorder = *V("car_1").gameObject().GetComponent<VehicleRewind>();
  // Taken before the vehicle is played back, to show that the playback returns the vehicle to its
  // start but leaves the pedestrian where it was hit.
  const glm::vec3 frozenAt = ped.transform().Position();
  EXPECT_TRUE(RunUntil([&] { return recorder.isRewinding; }, 0.1)) << "the vehicle is played back";
  EXPECT_TRUE(RunUntil([&] { return !recorder.isRewinding; }, 3.0));
  EXPECT_EQ(V("car_1").transform().Position(), glm::vec3(0, 0.6f, -6));
  EXPECT_EQ(ped.transform().Position(), frozenAt) << "frozen until revived";
  Rules().Revive();
  Run(0.5);
  EXPECT_NE(ped.transform().Position(), frozenAt) << "after a revive it walks on";
}

TEST_F(Driving, APedestrianMadeInactiveAndActiveStartsOverAtItsStart) {
  Open({{"walkingPeople", true},
        {"vehicles", {Car("car_1", {10, 0.6f, 0}, 0, {{10, 0.6f, 40}})}},
        {"pedestrians", {Walker("ped_1", {-3, 0, 5}, {3, 0, 5})}}});
  // One second at 3 units per second brings it from -3 to about 0. After the break it must be at
  // -3 again, and at 0 one second later; had it resumed where it vanished, it would end near 3.
  Run(1.0);
  Rules().PedestrianVanishActicvate();
  Run(0.5);
  Rules().PedestrianVanishDeActicvate();
  EXPECT_NEAR(P("ped_1").transform().Position().x, -3.0f, 0.02f) << "(its walk takes its first step at once)";
  Run(1.0);
  EXPECT_NEAR(P("ped_1").transform().Position().x, 0.0f, 0.05f);
}

TEST_F(Driving, APedestrianDestroyedMidTurnTakesItsTurnWithIt) {
  Open({{"walkingPeople", true},
        {"vehicles", {Car("car_1", {10, 0.6f, 0}, 0, {{10, 0.6f, 40}})}},
        {"pedestrians", {Walker("ped_1", {-3, 0, 5}, {3, 0, 5})}}});
  Run(0.5);  // walking, so always turning towards where it goes
  // The count covers the whole world, so the expected drop of exactly one holds only while no
  // other tween starts or ends in this short run.
  const int before = world().tweens().ActiveCount();
  world().Destroy(P("ped_1").gameObject());
  Run(0.005);
  EXPECT_EQ(world().tweens().ActiveCount(), before - 1) << "no tween left turning a freed transform";
  // Further frames without the pedestrian, so that anything still using it would run here.
  Run(1.0);
}

}  // namespace
}  // namespace game
