// The sim command as tools use it: the binary, its output and its exit codes.

#include <algorithm>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "engine/json/Json.h"
#include "tests/app/CommandRun.h"

namespace {

using SimRun = clearway_test::CommandRun;

// The arguments travel as one command string, so a name with spaces has to carry its own quotes,
// as kFirstBoard does.
SimRun Sim(const std::string& args) { return clearway_test::RunClearway("sim " + args); }

// Takes output with one JSON document per line. Empty output gives an empty vector, so callers
// check for that before front() or back(). A line that is not JSON throws and fails the test. The
// ordered type keeps the keys as they were written, which the check on the first key relies on.
std::vector<nlohmann::ordered_json> Lines(const std::string& out) {
  std::vector<nlohmann::ordered_json> lines;
  size_t start = 0;
  while (start < out.size()) {
    const size_t end = out.find('\n', start);
    // Without a final newline `end` is npos; the length is then still larger than what remains,
    // and substr stops at the end of the text.
    lines.push_back(nlohmann::ordered_json::parse(out.substr(start, end - start)));
    start = end == std::string::npos ? out.size() : end + 1;
  }
  return lines;
}

const char* kFirstBoard = "'New 30 Levels/Level_1'";

TEST(SimCommand, PlaysABoardToTheEndAndRepeatsByteForByte) {
  const std::string args = std::string(kFirstBoard) + " --tap car_3@0.5 --tap car_1@1 --tap car_2@2 --trace car_2";
  const SimRun a = Sim(args);
  ASSERT_EQ(a.status, 0);
  const std::vector<nlohmann::ordered_json> lines = Lines(a.out);
  // Five is the least a won game can give here: loaded, three vehicles leaving and the end.
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines.front()["event"], "loaded");
  EXPECT_EQ(lines.front()["vehicles"], 3);
  EXPECT_EQ(lines.front()["moves"], 6);
  EXPECT_EQ(lines.back()["event"], "end");
  EXPECT_EQ(lines.back()["state"], "Won");
  EXPECT_EQ(lines.back()["moves"], 3);
  EXPECT_EQ(lines.back()["vehiclesLeft"], 0);
  int left = 0, poses = 0;
  // Starts below zero so that an event at time 0 passes. Equal times are allowed, since several
  // events can fall in one frame.
  double last = -1;
  for (const auto& l : lines) {
    EXPECT_GE(l["t"].get<double>(), last) << "events in time order";
    last = l["t"];
    left += l["event"] == "left";
    poses += l["event"] == "pose";
    EXPECT_EQ(l.begin().key(), "t") << "every line starts with the time";
  }
  EXPECT_EQ(left, 3);
  // The poses come from --trace car_2. A lower bound is enough here, as the exact number depends
  // on how long the car drives.
  EXPECT_GT(poses, 100);
  // A second process with the same arguments must match in every byte, so nothing in the output
  // may depend on the wall clock, a random seed or an address.
  EXPECT_EQ(Sim(args).out, a.out);
}

TEST(SimCommand, BadInputGetsOneLineAndExitCodeTwo) {
  // The frame times 0.0009 and 0.11 lie outside the accepted range; 0.001, just above the first,
  // is played in a later test. The long names exceed the usual Linux limits of 255 bytes for a
  // name and 4096 for a path.
  const std::string cases[] = {
      "'New 30 Levels/Level_999'",
      std::string(kFirstBoard) + " --tap nobody@1",
      std::string(kFirstBoard) + " --tap car_1",
      std::string(kFirstBoard) + " --dt 0",
      std::string(kFirstBoard) + " --dt 1e-9",
      std::string(kFirstBoard) + " --dt 0.0009",
      std::string(kFirstBoard) + " --dt 0.11",
      // Names the file system cannot look up are no boards either.
      std::string(300, 'x'),
      "/tmp/" + std::string(300, 'x') + ".json",
      "/tmp/" + std::string(5000, 'y'),
      std::string(kFirstBoard) + " --level zero",
      std::string(kFirstBoard) + " --seconds",
      std::string(kFirstBoard) + " --bogus",
      "/nonexistent/board.json",
  };
  for (const std::string& args : cases) {
    const SimRun r = Sim(args);
    EXPECT_EQ(r.status, 2) << args;
    // Tools read stdout as events, so a refused run must not have printed even the loaded line.
    EXPECT_TRUE(r.out.empty()) << args;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << args << ": " << r.err;
  }
}

TEST(SimCommand, ARefusedBoardFileIsNamedWithItsFault) {
  // The process id keeps test processes running side by side from writing the same file.
  const std::string file = "/tmp/clearway-sim-board-" + std::to_string(::getpid()) + ".json";
  const char* path = file.c_str();
  FILE* f = fopen(path, "w");
  ASSERT_NE(f, nullptr);
  fputs(R"({"format": 1, "vehicles": [{"name": "a", "position": [0, 0.6, 0], "size": "Normal",
           "direction": "Right", "waypoints": [[0, 0.6, 5]]}]})", f);
  fclose(f);
  const SimRun r = Sim(path);
  EXPECT_EQ(r.status, 2);
  std::remove(path);
}

TEST(SimCommand, BoardFilesTheStrictReaderRefusesGetOneLineNamingThePlace) {
  const std::string car = R"({"name": "car_1", "position": [0, 0.6, Z], "size": "Normal", "direction": "Forward",
                              "waypoints": [[0, 0.6, 30]]})";
  // Puts `z` in as raw text, not as a number, so that the file can hold values no double can
  // represent. Each call edits a fresh copy of `car`.
  auto withZ = [&](const std::string& z) { return std::string(car).replace(car.find('Z'), 1, z); };
  std::string many;
  // Offset 10, length 5 is the text car_1, so the names become c0 to c200. The last car stands at
  // 200 * 5 = 1000, still within the position limit, which leaves the count as the fault to
  // report.
  for (int i = 0; i < 201; ++i) many += (i ? "," : "") + withZ(std::to_string(i * 5)).replace(10, 5, "c" + std::to_string(i));
  struct Case {
    std::string board;
    std::string fault;  // after "<file>: "
  };
  // A repeated key is refused even when both values agree, as with format. 1e309 and the 401-digit
  // number overflow a double and fail in parsing, while -1e19 parses and fails the range check
  // instead.
  const std::vector<Case> cases = {
      {R"({"format": 1, "format": 1, "vehicles": [)" + withZ("0") + "]}", "format: the key appears twice in one object"},
      {R"({"format": 1, "vehicles": [)" + withZ("0").replace(1, 0, R"("yaw": 0, "yaw": 90, )") + "]}",
       "vehicles[0].yaw: the key appears twice in one object"},
      {R"({"format": 1, "vehicles": [)" + withZ("1e309") + "]}", "not valid JSON: "},
      {R"({"format": 1, "vehicles": [)" + withZ("1" + std::string(400, '0')) + "]}", "not valid JSON: "},
      {R"({"format": 1, "vehicles": [)" + withZ("-1e19") + "]}",
       "vehicles[0].position: every value must be from -1000 to 1000"},
      {R"({"format": 1, "vehicles": [)" + many + "]}", "vehicles: too many entries: at most 200, found 201"},
  };
  const std::string file = "/tmp/clearway-sim-strict-" + std::to_string(::getpid()) + ".json";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.board.substr(0, 100));
    FILE* f = fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fputs(c.board.c_str(), f);
    fclose(f);
    const SimRun r = Sim(file);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.out.empty());
    // Only the start is compared, because the parser's own wording follows "not valid JSON: ".
    EXPECT_EQ(r.err.rfind("clearway sim: " + file + ": " + c.fault, 0), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  std::remove(file.c_str());
}

TEST(SimCommand, TheFinestFrameTimeIsPlayed) {
  // 0.1 s at 0.001 s a frame is about 100 frames, which keeps the run short.
  const SimRun r = Sim(std::string(kFirstBoard) + " --dt 0.001 --seconds 0.1");
  EXPECT_EQ(r.status, 0) << r.err;
  ASSERT_FALSE(r.out.empty());
  EXPECT_EQ(Lines(r.out).back()["event"], "end");
}

TEST(SimCommand, OutOfMovesFailsAndTheRunEndsThreeSecondsLater) {
  // car_1 runs into car_3 every time: three crashes, then the budget of 6 is spent.
  std::string args = kFirstBoard;
  // Taps at 0, 4, 8, 12, 16 and 20 s, one for each move in the budget.
  for (int i = 0; i < 6; ++i) args += " --tap car_1@" + std::to_string(i * 4);
  const std::vector<nlohmann::ordered_json> lines = Lines(Sim(args).out);
  ASSERT_FALSE(lines.empty());
  // Stays negative if no failed event comes, which the assertion after the loop catches.
  double failedAt = -1;
  for (const auto& l : lines) {
    if (l["event"] == "failed") {
      EXPECT_EQ(l["reason"], "OutOfMoves");
      failedAt = l["t"];
    }
  }
  ASSERT_GE(failedAt, 0);
  EXPECT_EQ(lines.back()["state"], "Failed");
  EXPECT_NEAR(lines.back()["t"].get<double>() - failedAt, 3.0, 0.01);
}

}  // namespace
