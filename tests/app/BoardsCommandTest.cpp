// `clearway boards` as level designers and scripts use it: the output forms and the exit codes.

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "engine/json/Json.h"
#include "game/headless/HeadlessGame.h"
#include "tests/app/CommandRun.h"

namespace {

using clearway_test::CommandRun;
using clearway_test::LinesOf;
using clearway_test::RunClearway;

// Feeds the solver's printed taps unchanged into `sim`, so the two commands are checked against
// each other. The level name is quoted because its path contains spaces and a shell splits the
// arguments.
TEST(BoardsCommand, SolveGivesTapsTheSimPlaysToAWinWithThreeMovesLeft) {
  const CommandRun solved = RunClearway("boards solve Level_7");
  ASSERT_EQ(solved.status, 0) << solved.err;
  // RunClearway appends its stderr redirect after the arguments, so a newline left here would end
  // the shell command early and the redirect would no longer apply to it.
  std::string taps = solved.out;
  while (!taps.empty() && taps.back() == '\n') taps.pop_back();
  // Searching backwards from position 0 can only match at the start, so this is a "starts with"
  // test.
  ASSERT_EQ(taps.rfind("--tap ", 0), 0u) << taps;
  EXPECT_EQ(LinesOf(taps).size(), 1u) << "one line, ready to paste";

  const CommandRun played = RunClearway("sim 'New 30 Levels/Level_7' " + taps);
  ASSERT_EQ(played.status, 0) << played.err;
  const std::vector<std::string> lines = LinesOf(played.out);
  ASSERT_FALSE(lines.empty());
  // The outcome is the last line of the output; a line that is not JSON throws here and fails the
  // test.
  const auto end = nlohmann::json::parse(lines.back());
  EXPECT_EQ(end["event"], "end");
  EXPECT_EQ(end["state"], "Won");
  EXPECT_EQ(end["moves"], 3);
}

TEST(BoardsCommand, ValidateGivesALinePerBoardAndExitsOneOnAFailure) {
  const CommandRun good = RunClearway("boards validate Level_2 Level_7");
  EXPECT_EQ(good.status, 0) << good.out << good.err;
  const std::vector<std::string> lines = LinesOf(good.out);
  // One line for each of the two boards, in the order given, then the summary.
  ASSERT_EQ(lines.size(), 3u) << good.out;
  EXPECT_EQ(lines[0].rfind("Level_2 ", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find(" ok "), std::string::npos) << lines[0];
  // The same three moves that the sim run of the solved Level_7 ends with.
  EXPECT_NE(lines[1].find("moves left 3"), std::string::npos) << lines[1];
  EXPECT_EQ(lines[2].rfind("2 boards, 0 failed", 0), 0u) << lines[2];

  // Level_2 with its first vehicle's route ending on screen.
  nlohmann::json board;
  std::ifstream(game::HeadlessGame::DefaultContentDir() / "boards" / "level_2.json") >> board;
  ASSERT_TRUE(board.contains("vehicles"));
  nlohmann::json& car = board["vehicles"][0];
  // The last waypoint moves to the vehicle's own x and 3 units along z from its start: a car at z
  // = -4 would end at z = -1.
  car["waypoints"].back() = {car["position"][0], 0.6, car["position"][2].get<double>() + 3.0};
  const std::string file = "/tmp/clearway-boards-" + std::to_string(::getpid()) + "-short.json";
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // command reads it.
  std::ofstream(file) << board.dump();
  const CommandRun bad = RunClearway("boards validate " + file);
  std::remove(file.c_str());
  // Exit code 1 means the board was read and failed a check; input that cannot be used at all
  // gives 2.
  EXPECT_EQ(bad.status, 1) << bad.out << bad.err;
  EXPECT_NE(bad.out.find(" FAIL "), std::string::npos) << bad.out;
  EXPECT_NE(bad.out.find("route ends on screen"), std::string::npos) << bad.out;
}

TEST(BoardsCommand, StatsGivesAHeaderAndARowPerBoard) {
  const CommandRun r = RunClearway("boards stats Level_1 Level_B1");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = LinesOf(r.out);
  // A header, then one row per board in argument order.
  ASSERT_EQ(lines.size(), 3u) << r.out;
  EXPECT_EQ(lines[0].rfind("board ", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find("difficulty"), std::string::npos) << lines[0];
  EXPECT_EQ(lines[1].rfind("Level_1 ", 0), 0u) << lines[1];
  EXPECT_EQ(lines[2].rfind("Level_B1 ", 0), 0u) << lines[2];
}

TEST(BoardsCommand, BadInputGetsOneLineAndExitCodeTwo) {
  const std::string cases[] = {
      "boards",
      "boards bogus",
      "boards solve",
      "boards solve Level_999",
      "boards validate --jobs 0",
      "boards validate Level_2 --bogus",
      "boards stats /nonexistent/board.json",
      "boards generate --vehicles 0",
      "boards generate --sizes 1,2",
      "boards generate --jobs 2",
      "boards generate --planned Level_1",
      // Names the file system cannot look up are no boards either.
      "boards solve " + std::string(300, 'x'),
      "boards stats /tmp/" + std::string(300, 'x') + ".json",
      "boards validate " + std::string(5000, 'y'),
  };
  // The 300-letter names exceed the usual 255-byte limit on a file name, and the 5000-letter one
  // Linux's 4096-byte path limit, so looking them up gives an error rather than a plain "not
  // found".
  for (const std::string& args : cases) {
    const CommandRun r = RunClearway(args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_TRUE(r.out.empty()) << args << ": " << r.out;
    // Counting newlines also catches a message that lacks its final newline (0) or one that spills
    // into a longer text (2 or more).
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << args << ": " << r.err;
  }
}

TEST(BoardsCommand, ABoardFileTheGameWouldRefuseIsBadInputForEveryCommand) {
  // Level_2 with a key repeated in its first vehicle: a plain JSON parse would keep the last one.
  std::ifstream in(game::HeadlessGame::DefaultContentDir() / "boards" / "level_2.json");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t car = text.find("{\"name\"");
  ASSERT_NE(car, std::string::npos);
  // Edited as text because a parsed JSON object cannot hold a key twice. The insert lands just
  // after the brace, so {"name" becomes {"yaw": 180, "name", ahead of the vehicle's own yaw.
  text.insert(car + 1, "\"yaw\": 180, ");
  const std::string file = "/tmp/clearway-boards-" + std::to_string(::getpid()) + "-repeat.json";
  std::ofstream(file) << text;
  for (const char* command : {"solve", "stats", "validate"}) {
    const CommandRun r = RunClearway(std::string("boards ") + command + " " + file);
    // Even `validate` gives 2 here, not 1: the file is refused on reading, before it counts as a
    // board that failed.
    EXPECT_EQ(r.status, 2) << command;
    EXPECT_TRUE(r.out.empty()) << command << ": " << r.out;
    EXPECT_NE(r.err.find("vehicles[0].yaw: the key appears twice in one object"), std::string::npos)
        << command << ": " << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << command << ": " << r.err;
  }
  // Removed only after the loop, since all three commands read the same file.
  std::remove(file.c_str());
}

}  // namespace
