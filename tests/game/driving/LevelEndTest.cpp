// How a level ends when the last move is spent, and what the Hollow Car does to the vehicle it
// is spent on: played through the headless game with real vehicles.

#include "engine/physics/BoxCollider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/boards/BoardRun.h"
#include "game/gameplay/LevelData.h"
#include "game/gameplay/PowerUps.h"
#include "tests/game/driving/DrivingFixture.h"

namespace game {
namespace {

using testing::Car;
using testing::Driving;
using Outcome = UIManager::LevelOutcome;

// Two free lanes and a crossing pair: "up" drives up x = 0 and "across" drives along z = 10
// through it, so sent together they crash at the crossing.
engine::Json Lanes() {
  // Both vehicles of the pair start 10 units from the crossing at (0, 10), so at equal speed they
  // reach it together. "free" is then still 20 units short of z = 10, and its lane at x = 8 lies
  // beyond the crash.
  return {{"vehicles",
           {Car("up", {0, 0.6f, 0}, 0, {{0, 0.6f, 40}}), Car("across", {-10, 0.6f, 10}, 90, {{40, 0.6f, 10}}),
            Car("free", {8, 0.6f, -20}, 0, {{8, 0.6f, 40}})}}};
}

TEST_F(Driving, TheLastMoveEndsTheLevelWonOrFailedNeverBoth) {
  struct Case {
    const char* name;
    std::vector<std::string> board;  // vehicles of Lanes() kept on the board
    std::vector<std::string> taps;   // the last one spends the last move
    bool failedAtOnce;
    Outcome outcome;
  };
  // The middle case fails within the tap: no move is left and "free" has not been sent. In the
  // other two every vehicle is on its way, so the result waits for what the drives bring.
  const Case cases[] = {
      {"every vehicle left drives and all leave", {"up", "free"}, {"up", "free"}, false, Outcome::Won},
      {"a vehicle is still parked", {"up", "free"}, {"up"}, true, Outcome::Failed},
      {"every vehicle left drives and one is played back", {"up", "across"}, {"up", "across"}, false,
       Outcome::Failed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Json board = Lanes();
    engine::Json kept = engine::Json::array();
    for (const auto& v : board["vehicles"]) {
      if (std::find(c.board.begin(), c.board.end(), v["name"].get<std::string>()) != c.board.end()) kept.push_back(v);
    }
    board["vehicles"] = kept;
    Open(board);
    // `Open` plays level 3 unless told otherwise, and its failures are counted under this key.
    // Without the delete, the failure of the second case would still be there in the third, which
    // would then read 2 instead of 1.
    engine::PlayerPrefs::DeleteKey("level3");
    // This follows `Open`, which gives the level a move count of its own. With as many moves as
    // taps, the last tap brings the count to 0.
    Rules().SetNumberOfMoves(static_cast<int>(c.taps.size()));
    // No frame runs between the taps. "up" and "across" are not parked in each other's lane, so
    // neither is predicted to collide and the second tap is not held back.
    for (const std::string& tap : c.taps) ASSERT_TRUE(Tap(tap).accepted) << tap;
    EXPECT_EQ(Rules().movesCount, 0);
    EXPECT_FALSE(Vehicle::canTakeInput) << "no move left, no tap taken";
    EXPECT_EQ(Screen().outcome, c.failedAtOnce ? Outcome::Failed : Outcome::Playing);

    // `first` keeps the first outcome other than Playing, and any different one seen after it sets
    // the flag. Checking the outcome only at the end would miss a win that turned into a failure.
    bool wonAndFailed = false;
    Outcome first = Screen().outcome;
    Watch(3.0, [&] {
      if (first == Outcome::Playing) first = Screen().outcome;
      wonAndFailed = wonAndFailed || (first != Outcome::Playing && Screen().outcome != first);
    });
    EXPECT_EQ(Screen().outcome, c.outcome);
    EXPECT_FALSE(wonAndFailed);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("level3", 0), c.outcome == Outcome::Failed ? 1 : 0)
        << "one failure counted, none for a won level";
    if (c.outcome == Outcome::Failed) {
      EXPECT_EQ(Screen().failReason, UIManager::FailReason::OutOfMoves);
    }
  }
}

TEST_F(Driving, OutOfMovesWhileAllDriveFailsWhenOneIsPlayedBack) {
  Open(Lanes());
  // Three moves for three vehicles: all are spent, yet none is left parked, so the level stays
  // open until the crash is resolved.
  Rules().SetNumberOfMoves(3);
  Tap("free");
  Tap("up");
  Tap("across");
  ASSERT_TRUE(RunUntil([&] { return V("up").movementRestriction; }, 1.0)) << "the crossing pair crashes";
  // The reset comes 1 s after the contact. At 0.9 s the level must still be open, and the 0.2 s
  // wait that follows reaches to 1.1 s.
  Run(0.9);
  EXPECT_EQ(Screen().outcome, Outcome::Playing) << "held, not yet played back";
  ASSERT_TRUE(RunUntil([&] { return Screen().outcome != Outcome::Playing; }, 0.2));
  EXPECT_EQ(Screen().outcome, Outcome::Failed);
  EXPECT_FALSE(V("up").canMove) << "failed as the crashed vehicle is reset";
}

TEST_F(Driving, TheHollowCarIsSpentOnAnAcceptedTapOnly) {
  Open({{"vehicles",
         {Car("blocked", {0, 0.6f, 0}, 0, {{0, 0.6f, 40}}), Car("wall", {0, 0.6f, 6}, 0, {{0, 0.6f, 40}}),
          Car("other", {-8, 0.6f, 0}, 0, {{-8, 0.6f, 40}})}}});
  PowerUps& powerUps = *PowerUps::instance;
  ASSERT_TRUE(Tap("blocked").predictedBlocked);
  ASSERT_NE(powerUps.hollowCarPowerUpButton, nullptr);
  // Armed by hand, with the button greyed out, so that the refused tap can be seen to leave both
  // as they are and the accepted one to undo both.
  powerUps.hollowCarActivate = true;
  powerUps.hollowCarPowerUpButton->interactable = false;
  auto* collider = V("other").gameObject().GetComponent<engine::BoxCollider>();

  EXPECT_FALSE(Tap("other").accepted) << "refused while the blocked vehicle is on its way";
  EXPECT_TRUE(collider->Enabled()) << "a refused tap keeps the vehicle tappable";
  EXPECT_TRUE(powerUps.hollowCarActivate) << "still armed";
  EXPECT_FALSE(powerUps.hollowCarPowerUpButton->interactable);

  // The lock set by "blocked" goes when that vehicle is reset after hitting "wall"; until then a
  // tap on "other" is refused and would prove nothing about spending the power-up.
  ASSERT_TRUE(RunUntil([] { return !GamePlayManager::movingVehicleWillCollide; }, 3.0));
  EXPECT_TRUE(Tap("other").accepted);
  EXPECT_FALSE(collider->Enabled()) << "spent on the vehicle of the accepted tap";
  EXPECT_FALSE(powerUps.hollowCarActivate);
  EXPECT_TRUE(powerUps.hollowCarPowerUpButton->interactable);
  EXPECT_TRUE(RunUntil([&] { return !Exists("other"); }, 5.0)) << "and it leaves the board (after the playback)";
}

TEST_F(Driving, VehicleListsHoldOnlyVehiclesStillThere) {
  Open({{"vehicles", {Car("car_1", {0, 0.6f, 0}, 0, {{0, 0.6f, 40}}), Car("car_2", {6, 0.6f, 0}, 0, {{6, 0.6f, 40}})}},
        {"pedestrians", {{{"name", "ped_1"}, {"start", {-3, 0, 30}}, {"end", {3, 0, 30}}}}}});
  ASSERT_EQ(Rules().vehicle.size(), 2u);
  ASSERT_EQ(Rules().walkingPeople.size(), 1u);
  // `Open` has already filled both lists, so these calls are a second set-up; appending would give
  // 4 vehicles and 2 pedestrians.
  Rules().SetVehicles(*Rules().vehicles);
  Rules().SetWalkingPeople(*LevelController::Instance->currentLevel->GetComponent<LevelData>());
  EXPECT_EQ(Rules().vehicle.size(), 2u) << "set up again, the list is replaced, not appended to";
  EXPECT_EQ(Rules().walkingPeople.size(), 1u);
  Tap("car_1");
  ASSERT_TRUE(RunUntil([&] { return !Exists("car_1"); }, 3.0));
  // `Exists` turns false as soon as the vehicle is marked destroyed, so a little more time is run
  // before the list is checked.
  Run(0.1);  // destroyed for good
  ASSERT_EQ(Rules().vehicle.size(), 1u) << "the vehicle that left is gone from the list";
  EXPECT_EQ(Rules().vehicle[0], &V("car_2"));
  // Switching hollow on and off comes after a vehicle has left, when an entry kept for it would
  // point to a destroyed object.
  Rules().HollowCarActivate();
  EXPECT_TRUE(V("car_2").hollowCar);
  Rules().HollowCarDeActivate();
  EXPECT_FALSE(V("car_2").hollowCar);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// Every vehicle of the last hard board tapped 0.01 s apart: vehicles hit by one that then hits
// another must be released at its reset, or they stay held, sent, and the board never settles.
TEST(QuickTaps, EveryVehicleOfTheLastHardBoardTappedAtOnceSettles) {
  BoardRun run(HeadlessGame::DefaultContentDir(), 1.0 / 200.0);
  std::string error;
  ASSERT_TRUE(run.Open("New 30 Levels/Level_B11", 64, {}, &error)) << error;
  const double start = run.Time();
  // At 200 steps a second, 0.01 s is two steps: car_1 is tapped at 0.02 s, car_2 at 0.03 s, car_50
  // at 0.51 s. The 1e-9 keeps a rounding error in the summed time from adding a step. Whether a
  // tap was accepted does not matter here.
  for (int i = 1; i <= 50; ++i) {
    while (run.Time() + 1e-9 < start + 0.01 * (i + 1)) run.Step();
    run.Tap("car_" + std::to_string(i));
  }
  bool settled = false;
  // At most 4000 steps, which is 20 s of game time, and fewer if the board settles sooner.
  for (int frame = 0; frame < 20 * 200 && !settled; ++frame) {
    run.Step();
    settled = run.Settled();
  }
  EXPECT_TRUE(settled) << "a vehicle is still held or played back";
  for (const char* name : {"car_48", "car_49"}) {
    // A vehicle that has left the board is not found, and has nothing to check; one that is still
    // there must be neither held nor driving.
    if (Vehicle* v = run.FindVehicle(name)) {
      EXPECT_FALSE(v->movementRestriction) << name;
      EXPECT_FALSE(v->canMove) << name;
    }
  }
}

}  // namespace
}  // namespace game
