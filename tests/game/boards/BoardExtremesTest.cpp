// Boards at the edges of what the format allows, loaded and tapped through the real level scene:
// the physics and the transforms must play them; just past the edges the loader refuses them.

#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "game/gameplay/BoardBuilder.h"
#include "tests/game/driving/DrivingFixture.h"

namespace game {
namespace {

using engine::Json;
using testing::Car;
using testing::Driving;

// One NaN or infinite component is enough to fail, so a pose that has broken down on a single axis
// is noticed.
bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Shared by the edge tests: they open an extreme board, then leave the tapping and the checking of
// poses to this class.
class BoardExtremes : public Driving {
 protected:
  // Taps every vehicle in turn and plays on: whatever happens, every pose stays a real number.
  void TapAllAndPlay(const std::vector<std::string>& names, double seconds) {
    for (const std::string& name : names) {
      // A vehicle may have left the board before its turn comes, or be named twice in the list, so
      // its existence is checked before each tap. The short run after it staggers the starts while
      // earlier vehicles are still moving.
      if (Exists(name)) Tap(name);
      Run(0.05);
    }
    Watch(seconds, [&] {
      for (const std::string& name : names) {
        if (!Exists(name)) continue;
        // A failed assert inside the lambda returns from the lambda only, so the name and time in
        // the message are what lead to the first bad pose.
        ASSERT_TRUE(Finite(V(name).transform().Position())) << name << " at " << Now();
      }
    });
  }
};

// Two vehicles cross the full 2000 units in opposite directions. The third drives 900 units to the
// centre, turns left and has 1000 more to go, so all of them can be done well within the 4 seconds
// played.
TEST_F(BoardExtremes, VehiclesAtTheFarCornersDriveAcrossTheWholeBoard) {
  Open({{"tuning", {{"maxSpeed", BoardLimits::kMaxSpeed}}},
        {"vehicles",
         {Car("sw", {-1000, 0.6f, -1000}, 0, {{-1000, 0.6f, 1000}}),
          Car("ne", {1000, 0.6f, 1000}, 180, {{1000, 0.6f, -1000}}),
          Car("across", {-900, 0.6f, 0}, 90, {{0, 0.6f, 0}, {0, 0.6f, 1000}}, "Left", "Bigger")}}});
  TapAllAndPlay({"sw", "ne", "across"}, 4.0);
  EXPECT_EQ(Rules().vehiclesCount, 0) << "2000 units at 1000 a second, each";
  EXPECT_EQ(Screen().outcome, UIManager::LevelOutcome::Won);
  for (const auto& [level, text] : log.Lines()) EXPECT_NE(level, engine::LogLevel::Error) << text;
}

// The runner starts 30 units behind the wall on the same line, so at top speed it hits almost at
// once, close to the corner of the board.
TEST_F(BoardExtremes, ACrashAtTheEdgeWithTheHardestShovePlaysBack) {
  Open({{"tuning",
         {{"maxSpeed", BoardLimits::kMaxSpeed},
          {"hitForceOnOtherVehicle", BoardLimits::kMaxHitForce},
          {"rewindSpeed", BoardLimits::kMaxSpeed},
          {"rewindDuration", BoardLimits::kMaxDuration}}},
        {"vehicles",
         {Car("runner", {990, 0.6f, -990}, 0, {{990, 0.6f, 1000}}), Car("wall", {990, 0.6f, -960}, 0, {{990, 0.6f, 1000}}),
          Car("free", {-990, 0.6f, 990}, 180, {{-990, 0.6f, -1000}})}}});
  // A copy, taken before the tap, since the transform itself moves.
  const glm::vec3 start = V("runner").transform().Position();
  EXPECT_TRUE(Tap("runner").predictedBlocked);
  VehicleRewind* rewind = V("runner").gameObject().GetComponent<VehicleRewind>();
  ASSERT_TRUE(RunUntil([&] { return rewind->isRewinding; }, 5.0)) << "it hits the wall";
  // The two waits belong in this order: isRewinding is also false before the crash, so waiting
  // only for it to be false would end at once.
  ASSERT_TRUE(RunUntil([&] { return !rewind->isRewinding; }, 20.0));
  EXPECT_LT(glm::length(V("runner").transform().Position() - start), 0.05f) << "played back to where it started";
  TapAllAndPlay({"runner", "wall", "free"}, 5.0);
}

// Three vehicles, one of each size: one that runs into another from behind, the free one it hit,
// one that turns; then the first again.
class ColliderExtremes : public BoardExtremes {
 protected:
  // Takes the tuning as JSON text so that each test states just the values it pushes to the limit.
  // Vehicle b starts 8 units behind a on the same line and is tapped first, so with ordinary
  // colliders it runs into a; c turns right at z 20.
  void PlayWithTuning(const char* tuning) {
    Open({{"tuning", Json::parse(tuning)},
          {"vehicles",
           {Car("a", {0, 0.6f, 0}, 0, {{0, 0.6f, 60}}, "Forward", "Smaller"), Car("b", {0, 0.6f, -8}, 0, {{0, 0.6f, 70}}),
            Car("c", {6, 0.6f, 0}, 0, {{6, 0.6f, 20}, {40, 0.6f, 20}}, "Right", "Bigger")}}});
    TapAllAndPlay({"b", "a", "c", "b"}, 3.0);
  }
};

// 0.05 is the smallest extent the loader accepts on any axis.
TEST_F(ColliderExtremes, TheThinnestArePlayed) {
  PlayWithTuning(R"({"colliderSizes": {"Smaller": [0.05, 0.05, 0.05], "Normal": [0.05, 0.05, 0.05],
                                       "Bigger": [0.05, 0.05, 0.05]}})");
}

// With 100 on each axis a collider reaches 50 units either way, while the vehicles stand 6 to 10
// units apart, so they overlap before anything moves.
TEST_F(ColliderExtremes, TheLargestArePlayed) {
  PlayWithTuning(R"({"colliderSizes": {"Smaller": [100, 100, 100], "Normal": [100, 100, 100],
                                       "Bigger": [100, 100, 100]}})");
}

// Only the centre is given, so the colliders keep their default sizes but sit far from the
// vehicles they belong to.
TEST_F(ColliderExtremes, TheFurthestOffThemselvesArePlayed) {
  PlayWithTuning(R"({"colliderCenter": [100, 100, -100]})");
}

TEST_F(ColliderExtremes, TheFurthestOffTheOtherWayArePlayedAtFullSpeed) {
  PlayWithTuning(R"({"colliderCenter": [-100, -100, 100], "maxSpeed": 1000, "hitForceOnOtherVehicle": 10000})");
}

// The sprinter covers its 2000 units in 2 seconds, so it reaches its end within the 3 watched,
// with no pause there. The waiter would need 1000 seconds for its single unit and moves about
// 0.003 in that time.
TEST_F(BoardExtremes, PedestriansAtTheEdgesWalkAtTheLimitsOfSpeedAndPause) {
  Open({{"walkingPeople", true},
        {"vehicles", {Car("car", {0, 0.6f, -900}, 0, {{0, 0.6f, 1000}})}},
        {"pedestrians",
         {{{"name", "sprinter"}, {"start", {-1000, 0, 0}}, {"end", {1000, 0, 0}}, {"walkingSpeed", 1000},
           {"delayAtEndPoint", 0}},
          {{"name", "waiter"}, {"start", {-1000, 0, 1000}}, {"end", {-999, 0, 1000}}, {"walkingSpeed", 0.001},
           {"delayAtEndPoint", 600}}}}});
  Tap("car");
  Watch(3.0, [&] {
    ASSERT_TRUE(Finite(P("sprinter").transform().Position()));
    ASSERT_TRUE(Finite(P("waiter").transform().Position()));
  });
}

TEST_F(BoardExtremes, JustPastTheEdgesTheLoaderRefusesTheBoard) {
  struct Case {
    const char* name;
    Json board;
    const char* path;  // where the refusal points
  };
  // The waypoint at z 1001 is one unit past the edge; the other rows are far out, with values that
  // still fit a float.
  const std::vector<Case> cases = {
      {"parked far below the board", {{"vehicles", {Car("car", {0, 0.6f, -1e19f}, 0, {{0, 0.6f, 30}})}}},
       "vehicles[0].position"},
      {"a waypoint off the board", {{"vehicles", {Car("car", {0, 0.6f, 0}, 0, {{0, 0.6f, 1001}})}}},
       "vehicles[0].waypoints[0]"},
      {"collider far off", {{"tuning", {{"colliderCenter", {1e6, 0.5, 0}}}}, {"vehicles", {Car("c", {0, 0.6f, 0}, 0, {{0, 0.6f, 9}})}}},
       "tuning.colliderCenter"},
      {"collider with no area", {{"tuning", {{"colliderSizes", {{"Normal", {1e-30, 1, 2}}}}}},
                                 {"vehicles", {Car("c", {0, 0.6f, 0}, 0, {{0, 0.6f, 9}})}}},
       "tuning.colliderSizes.Normal"},
      {"collider of a continent", {{"tuning", {{"colliderSizes", {{"Bigger", {1, 1, 1e30}}}}}},
                                   {"vehicles", {Car("c", {0, 0.6f, 0}, 0, {{0, 0.6f, 9}})}}},
       "tuning.colliderSizes.Bigger"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The row is const, so a copy takes the format key that the rows leave out.
    Json board = c.board;
    board["format"] = 1;
    // The process id keeps test processes running side by side from writing to the same file.
    const std::filesystem::path f = std::filesystem::temp_directory_path() /
                                    ("clearway-extreme-" + std::to_string(::getpid()) + ".json");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // it is loaded.
    std::ofstream(f) << board.dump();
    std::string error;
    EXPECT_FALSE(game.AddBoardFile("test:refused", f, &error));
    std::filesystem::remove(f);
    // The colons on both sides make the path match as a whole: a complaint about
    // vehicles[0].position[2] would not pass for vehicles[0].position.
    EXPECT_NE(error.find(std::string(": ") + c.path + ": "), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace game
