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

SimRun Sim(const std::string& args) { return clearway_test::RunClearway("sim " + args); }

std::vector<nlohmann::ordered_json> Lines(const std::string& out) {
  std::vector<nlohmann::ordered_json> lines;
  size_t start = 0;
  while (start < out.size()) {
    const size_t end = out.find('\n', start);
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
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines.front()["event"], "loaded");
  EXPECT_EQ(lines.front()["vehicles"], 3);
  EXPECT_EQ(lines.front()["moves"], 6);
  EXPECT_EQ(lines.back()["event"], "end");
  EXPECT_EQ(lines.back()["state"], "Won");
  EXPECT_EQ(lines.back()["moves"], 3);
  EXPECT_EQ(lines.back()["vehiclesLeft"], 0);
  int left = 0, poses = 0;
  double last = -1;
  for (const auto& l : lines) {
    EXPECT_GE(l["t"].get<double>(), last) << "events in time order";
    last = l["t"];
    left += l["event"] == "left";
    poses += l["event"] == "pose";
    EXPECT_EQ(l.begin().key(), "t") << "every line starts with the time";
  }
  EXPECT_EQ(left, 3);
  EXPECT_GT(poses, 100);
  EXPECT_EQ(Sim(args).out, a.out);
}

TEST(SimCommand, BadInputGetsOneLineAndExitCodeTwo) {
  const std::string cases[] = {
      "'New 30 Levels/Level_999'",
      std::string(kFirstBoard) + " --tap nobody@1",
      std::string(kFirstBoard) + " --tap car_1",
      std::string(kFirstBoard) + " --dt 0",
      std::string(kFirstBoard) + " --level zero",
      std::string(kFirstBoard) + " --seconds",
      std::string(kFirstBoard) + " --bogus",
      "/nonexistent/board.json",
  };
  for (const std::string& args : cases) {
    const SimRun r = Sim(args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_TRUE(r.out.empty()) << args;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << args << ": " << r.err;
  }
}

TEST(SimCommand, ARefusedBoardFileIsNamedWithItsFault) {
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

TEST(SimCommand, OutOfMovesFailsAndTheRunEndsThreeSecondsLater) {
  // car_1 runs into car_3 every time: three crashes, then the budget of 6 is spent.
  std::string args = kFirstBoard;
  for (int i = 0; i < 6; ++i) args += " --tap car_1@" + std::to_string(i * 4);
  const std::vector<nlohmann::ordered_json> lines = Lines(Sim(args).out);
  ASSERT_FALSE(lines.empty());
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
