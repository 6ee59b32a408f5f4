// The validator refuses the boards a designer can get wrong, each with a fault that names it, and
// the tutorial steps are read as strictly as the boards.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/json/Json.h"
#include "game/boards/BoardValidator.h"
#include "game/headless/HeadlessGame.h"

namespace game {
namespace {

// Three vehicles on two roads: van waits for bus, car is free. Each case changes one thing.
std::string Board(const std::string& van, const std::string& extra = "") {
  // The string is joined from raw pieces, so van must be one bare vehicle object, while extra goes
  // in after the last vehicle and has to bring its own leading comma. The bus stands across the
  // lane at x 0, in the row z 4, which a van driving up that lane has to cross.
  return R"({"format": 1, "camera": {"orthographicSize": 12},
    "roads": [{"center": [0, 0], "size": [3, 60], "yaw": 0}, {"center": [0, 4], "size": [3, 60], "yaw": 90},
              {"center": [3.5, 0], "size": [3, 60], "yaw": 0}],
    "vehicles": [)" +
         van + R"(,
      {"name": "bus", "position": [0.5, 0.6, 4], "yaw": 90, "size": "Bigger", "direction": "Forward", "waypoints": [[26, 0.6, 4]]},
      {"name": "car", "position": [3.5, 0.6, -6], "yaw": 0, "size": "Smaller", "direction": "Forward", "waypoints": [[3.5, 0.6, 26]]})" +
         extra + "]}";
}
// Cases that add a vehicle keep this van; the others put a changed van in its place. It runs from
// z -6 to z 26 along x 0, through the bus at z 4.
const char* kVan =
    R"({"name": "van", "position": [0, 0.6, -6], "yaw": 0, "size": "Normal", "direction": "Forward", "waypoints": [[0, 0.6, 26]]})";

// The validator finds its target by file path, so each case goes through a real file on disk
// rather than a parsed description.
class BoardValidatorTest : public ::testing::Test {
 protected:
  BoardCheck Check(const std::string& text) {
    // The process id keeps test processes running side by side from overwriting each other's
    // board. Within one process the name is reused, which works because the calls follow one
    // another and each removes its file at the end.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("clearway-validate-" + std::to_string(::getpid()) + ".json");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before TargetFor looks at it.
    std::ofstream(file) << text;
    BoardValidator::Options o;
    o.contentDir = HeadlessGame::DefaultContentDir();
    o.jobs = 1;
    const BoardValidator validator(o);
    std::string error;
    const auto target = validator.TargetFor(file.string(), 3, &error);
    EXPECT_TRUE(target) << error;
    // ASSERT cannot be used in a function that returns a value, so a missing target falls back to
    // an empty check and the file is still removed.
    BoardCheck check = target ? validator.Validate(*target) : BoardCheck{};
    std::filesystem::remove(file);
    return check;
  }
  // One matching fault is enough, since a board made to break one rule can break another: the van
  // that turns at z -2 also drives past x 5, where the roads at x 0 and x 3.5 have ended.
  static bool Says(const BoardCheck& c, const std::string& text) {
    for (const std::string& f : c.faults) {
      if (f.find(text) != std::string::npos) return true;
    }
    return false;
  }
};

TEST_F(BoardValidatorTest, AGoodBoardPassesAndTheWinIsPlayedOut) {
  const BoardCheck c = Check(Board(kVan));
  EXPECT_TRUE(c.ok) << c.Line();
  // One tap for each of the three vehicles; the chain of 2 below is the van behind the bus.
  EXPECT_EQ(c.taps, 3);
  EXPECT_EQ(c.movesLeft, 3);
  EXPECT_GT(c.predictions, 0);
  EXPECT_EQ(c.figures.chain, 2);
}

TEST_F(BoardValidatorTest, EachBrokenBoardIsRefusedWithItsFault) {
  struct Case {
    const char* name;
    std::string text;
    const char* fault;
  };
  // The numbers play against the shared board. With a camera size of 12, a route ending at z 9 is
  // still in view. The van turning at z -2 goes off along x, yet the straight line on from its
  // corner runs through the bus at z 4 and far at z 9. The Left arrow sits on a route that heads
  // for positive x, a right turn. At x -5 the van is beyond the lane's edge at -1.5. The last pair
  // face each other at z -6 and z 0 on one lane.
  const Case cases[] = {
      {"a route that stays on screen",
       Board(
           R"({"name": "van", "position": [0, 0.6, -6], "yaw": 0, "size": "Normal", "direction": "Forward", "waypoints": [[0, 0.6, 9]]})"),
       "van's route ends on screen"},
      {"a turn whose prediction looks past the corner at a vehicle it never meets",
       Board(
           R"({"name": "van", "position": [0, 0.6, -6], "yaw": 0, "size": "Normal", "direction": "Right", "waypoints": [[0, 0.6, -2], [26, 0.6, -2]]})",
           R"(, {"name": "far", "position": [0, 0.6, 9], "yaw": 0, "size": "Normal", "direction": "Forward", "waypoints": [[0, 0.6, 26]]})"),
       "is seen by its prediction beyond a corner"},
      {"a vehicle grazed beside the route",
       Board(
           kVan,
           R"(, {"name": "graze", "position": [1.2, 0.6, 0], "yaw": 0, "size": "Normal", "direction": "Forward", "waypoints": [[1.2, 0.6, 26]]})"),
       "closer than the clearance"},
      {"an arrow that does not match the route",
       Board(
           R"({"name": "van", "position": [0, 0.6, -6], "yaw": 0, "size": "Normal", "direction": "Left", "waypoints": [[0, 0.6, -2], [26, 0.6, -2]]})"),
       "does not turn the way its arrow shows"},
      {"a route off the roads",
       Board(
           R"({"name": "van", "position": [-5, 0.6, -6], "yaw": 0, "size": "Normal", "direction": "Forward", "waypoints": [[-5, 0.6, 26]]})"),
       "van leaves the roads"},
      {"a vehicle parked under the top bar",
       Board(
           R"({"name": "van", "position": [0, 0.6, 10.5], "yaw": 0, "size": "Normal", "direction": "Forward", "waypoints": [[0, 0.6, 26]]})"),
       "van is parked under the top bar"},
      {"two vehicles waiting for each other",
       Board(
           kVan,
           R"(, {"name": "down", "position": [0, 0.6, 0], "yaw": 180, "size": "Normal", "direction": "Forward", "waypoints": [[0, 0.6, -26]]})"),
       "no order clears the board"},
  };
  // Kept so that one result can be questioned again after the loop. It is picked by index, so the
  // turning van must stay second in the list.
  std::vector<BoardCheck> checks;
  for (const Case& c : cases) {
    checks.push_back(Check(c.text));
    EXPECT_FALSE(checks.back().ok) << c.name;
    EXPECT_TRUE(Says(checks.back(), c.fault)) << c.name << ": " << checks.back().Line();
  }
  // The mispredicting turn is caught in the real run too: its prediction says blocked, it is free.
  EXPECT_TRUE(Says(checks[1], "van's prediction says blocked")) << checks[1].Line();
}

TEST(TutorialData, IsReadStrictlyAndWalkedThrough) {
  struct Case {
    const char* text;
    const char* error;  // empty: accepted
  };
  // Both colliders taken off are given back, b by the power-up step and a by the step that taps b,
  // so the walk can end with nothing untappable.
  const char* good = R"({"teaches": "HollowCar", "powerUp": "HollowCar", "hollowCar": "b", "collidersOff": ["a", "b"],
    "hands": [{"name": "h", "pointsAt": "b"}], "steps": [{"vehicle": "b", "turnOff": ["h"], "collidersOn": ["a"]}],
    "powerUpStep": {"stepObject": "h", "colliderOn": "b"}})";
  // In the raw strings \n is a backslash and a letter, which the JSON parser turns into a real
  // line break; the expected \\n is again a backslash and a letter.
  const Case cases[] = {
      {good, ""},
      {R"({"teaches": "HollowCar", "powerup": "HollowCar"})", "tutorials[0].tutorial.powerup: unknown key"},
      {R"({"teaches": "Swimming"})", "tutorials[0].tutorial.teaches: unknown value \"Swimming\""},
      {R"({"teaches": "DoubleRoad", "hands": [{"name": "h"}]})",
       "tutorials[0].tutorial.hands[0].pointsAt: required key"},
      {R"({"teaches": "DoubleRoad", "hands": {}})", "tutorials[0].tutorial.hands: expected an array"},
      // Line breaks the file brings into a key or a value are written as escapes: one line still.
      {R"({"teaches": "HollowCar", "steps": [{"vehicle": "b", "t\nrnOff": ["h"]}]})",
       "tutorials[0].tutorial.steps[0].t\\nrnOff: unknown key"},
      {R"({"teaches": "Swim\r\nming\u001b"})",
       "tutorials[0].tutorial.teaches: unknown value \"Swim\\r\\nming\\u001b\""},
  };
  // Wraps the text as the sole entry of a document, which is why the expected paths start with
  // tutorials[0]. The parse result is dereferenced unchecked, so the text must be valid JSON even
  // where its content is to be refused.
  auto file = [](const char* tutorial) {
    return *engine::ParseJson(std::string(R"({"format": 1, "tutorials": [{"address": "x", "tutorial": )") + tutorial +
                              "}]}");
  };
  for (const Case& c : cases) {
    std::string error;
    const auto entries = TutorialData::Read(file(c.text), "tutorials.json", &error);
    EXPECT_EQ(entries.has_value(), std::string(c.error).empty()) << c.text;
    if (!entries) {
      // Searching backwards from position 0 can only match at the very start, so this tests for a
      // prefix and leaves room for more text after it.
      EXPECT_EQ(error.rfind(std::string("tutorials.json: ") + c.error, 0), 0u) << error;
      EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
  }
  // These faults lie outside a single tutorial, so whole documents are given. For a repeated
  // address the later entry, index 1, is the one blamed.
  const std::pair<const char*, const char*> files[] = {
      {R"({"format": 2, "tutorials": []})", "t: format: unsupported format"},
      {R"({"format": 1, "tutorials": [{"address": "x", "tutorial": {"teaches": "DoubleRoad"}},
                                      {"address": "x", "tutorial": {"teaches": "DoubleRoad"}}]})",
       "t: tutorials[1].address: the address \"x\" is listed twice"},
  };
  for (const auto& [text, fault] : files) {
    std::string error;
    EXPECT_FALSE(TutorialData::Read(*engine::ParseJson(text), "t", &error)) << text;
    EXPECT_EQ(error.rfind(fault, 0), 0u) << error;
  }
  BoardDescription board;
  for (const char* n : {"a", "b"})
    board.vehicles.push_back({n, {}, 0, Vehicle::VehicleSize::Normal, DirectionType::Forward, {}, {}});
  std::string error;
  auto entries = TutorialData::Read(file(good), "t", &error);
  ASSERT_TRUE(entries);
  // A copy that the checks below break step by step; the changes add up, so their order matters.
  TutorialDescription t = entries->front().tutorial;
  EXPECT_EQ(TutorialData::CheckAgainst(t, board), "");
  EXPECT_EQ(TutorialData::Walk(t, board).guidedTaps, std::vector<std::string>{"b"});
  // A step that forgets to turn a collider on leaves a vehicle untappable for ever.
  t.steps.front().collidersOn.clear();
  // Only a is named, because b still gets its collider back from the power-up step.
  EXPECT_EQ(TutorialData::Walk(t, board).fault, "the steps end with a still untappable");
  t.hands.front().pointsAt = "nobody";
  EXPECT_NE(TutorialData::CheckAgainst(t, board).find("no vehicle of the board"), std::string::npos);
}

}  // namespace
}  // namespace game
