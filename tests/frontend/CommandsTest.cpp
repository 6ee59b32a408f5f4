// The window's, autoplay's and screenshot's command lines, through the binary: what they print,
// their exit codes, and that refused input changes nothing.

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/app/CommandRun.h"

namespace {

namespace fs = std::filesystem;

using clearway_test::CommandRun;

// Process id, test name and suffix together keep tests running side by side off each other's
// files. This only builds the name and creates nothing; the same suffix gives the same path
// throughout one test. Call it inside a running test, as current_test_info() is null elsewhere.
std::string Scratch(const std::string& what) {
  return (fs::temp_directory_path() / ("clearway-commands-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name() + what))
      .string();
}

CommandRun Clearway(const std::string& args, const std::string& env = "") {
  return clearway_test::RunClearway(args, env);
}

std::vector<std::string> Lines(const std::string& text) { return clearway_test::LinesOf(text); }

TEST(AutoplayCommand, PrintsOneLinePerLevelAndWinsTheFirstBoard) {
  const CommandRun r = Clearway("autoplay --levels 1-2");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  // ASSERT, not EXPECT: the loop indexes lines[0] and lines[1], so a shorter output must end the
  // test here.
  ASSERT_EQ(lines.size(), 2u) << r.out;
  for (int level = 1; level <= 2; ++level) {
    const std::string& line = lines[static_cast<size_t>(level - 1)];
    // rfind from position 0 can match only at the very start, so this is a prefix check. The space
    // after the number keeps "level 1 " from accepting "level 10".
    EXPECT_EQ(line.rfind("level " + std::to_string(level) + " ", 0), 0u) << line;
    EXPECT_NE(line.find("New 30 Levels/Level_" + std::to_string(level)), std::string::npos) << line;
    for (const char* field : {"vehicles ", "moves used ", " left ", "game ", "wall "}) {
      EXPECT_NE(line.find(field), std::string::npos) << field << " in " << line;
    }
  }
  // The first board is the one every player starts on: the solver's order clears it without a
  // wasted move (three vehicles, three moves, three of six left).
  EXPECT_NE(lines[0].find("vehicles 3   moves used 3   left 3   won"), std::string::npos) << lines[0];
}

TEST(AutoplayCommand, ClearsBoardsWithPedestriansAndAHardBoardOneAfterAnother) {
  // Level 7 and 10 have pedestrians crossing (taps must be timed around them), level 8 plays the
  // first hard board, and every level opens while the last one's objects are being torn down.
  const CommandRun r = Clearway("autoplay --levels 7-11");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 5u) << r.out;
  // The leading space belongs to the match: without it, "13 left"-style digits before the 3 could
  // slip through.
  for (const std::string& line : lines) EXPECT_NE(line.find(" left 3   won "), std::string::npos) << line;
  // The range starts at 7, so index 1 is level 8.
  EXPECT_NE(lines[1].find("Level_B1"), std::string::npos) << lines[1];
}

TEST(AutoplayCommand, SameLevelsSameLinesApartFromTheWallClock) {
  auto withoutWall = [](const std::string& out) {
    std::string kept;
    // Everything from the first "wall" on is cut, as elapsed time differs between runs. A line
    // without it is kept whole, since find then gives npos. The newline put back keeps line
    // boundaries in the comparison.
    for (const std::string& line : Lines(out)) kept += line.substr(0, line.find("wall")) + "\n";
    return kept;
  };
  const CommandRun a = Clearway("autoplay --levels 1-3");
  const CommandRun b = Clearway("autoplay --levels 1-3");
  ASSERT_EQ(a.status, 0);
  EXPECT_EQ(withoutWall(a.out), withoutWall(b.out));
}

TEST(PlayCommand, WithoutADisplaySaysSoAndPlaysHeadlessLeavingProgressAlone) {
  const fs::path data = Scratch(".data");
  // Both variables are unset for the child, so a developer's desktop session gives the same result
  // as a machine with no screen.
  const CommandRun r = Clearway("--data-dir " + data.string(), "env -u DISPLAY -u WAYLAND_DISPLAY");
  EXPECT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  // One notice plus levels 1 to 5 make six lines, so level n stands at lines[n].
  ASSERT_EQ(lines.size(), 6u) << r.out;
  EXPECT_NE(lines[0].find("no display"), std::string::npos) << lines[0];
  EXPECT_EQ(lines[1].rfind("level 1 ", 0), 0u) << lines[1];
  EXPECT_EQ(lines[5].rfind("level 5 ", 0), 0u) << lines[5];
  EXPECT_FALSE(fs::exists(data)) << "the headless stand-in plays in memory";
}

TEST(Commands, RefuseBadInputWithOneLineAndExitCode2) {
  // One path serves all the cases and is never removed between them, so a file written by one case
  // also fails those after it.
  const std::string out = Scratch(".png");
  // Some cases break the form (a size of 540 has no height, a tap of car_1 has no @time), others
  // are well formed with an unusable value (5-2 runs backwards, nobody@1 names no vehicle).
  const std::string cases[] = {
      "autoplay --levels 5-2",
      "autoplay --levels x",
      "autoplay --levels",
      "autoplay --data-dir",
      "autoplay --data-dir /etc/hostname",
      "autoplay --fast",
      "play --fast",
      "play --data-dir /etc/hostname",
      "screenshot --out " + out,
      "screenshot --level 1",
      "screenshot --level 0 --out " + out,
      "screenshot --level 1 --out " + Scratch(".jpg"),
      "screenshot --level 1 --size 10x10 --out " + out,
      "screenshot --level 1 --size 540 --out " + out,
      "screenshot --level 1 --at -1 --out " + out,
      "screenshot --level 1 --taps car_1 --out " + out,
      "screenshot --level 1 --taps nobody@1 --out " + out,
      "screenshot --level 6000 --out " + out,
      "screenshot --level 1 --board 'No Such/Board' --out " + out,
      "screenshot --level 1 --out /no/such/folder/x.png",
  };
  for (const std::string& args : cases) {
    const CommandRun r = Clearway(args);
    // EXPECT lets the remaining cases run after a failure, and args in the message tells which one
    // failed.
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_TRUE(r.out.empty()) << args << ": " << r.out;
    EXPECT_EQ(Lines(r.err).size(), 1u) << args << ": " << r.err;
    EXPECT_FALSE(fs::exists(out)) << args;
  }
}

TEST(ScreenshotCommand, WritesAPngOfTheAskedSize) {
  const fs::path out = Scratch(".png");
  const CommandRun r = Clearway("screenshot --level 1 --at 0.5 --size 90x160 --out " + out.string());
  // Only exit code 1 together with OpenGL in the error text skips the test; any other failure
  // falls through to the status check below.
  if (r.status == 1 && r.err.find("OpenGL") != std::string::npos) GTEST_SKIP() << r.err;
  ASSERT_EQ(r.status, 0) << r.err;
  std::ifstream png(out, std::ios::binary);
  // 24 bytes reach just past the height: 8 of signature, 4 of chunk length, 4 of chunk type, 4 of
  // width, 4 of height. Zero-filled, so a short file fails the comparisons instead of leaving
  // unset bytes.
  std::array<unsigned char, 24> head{};
  png.read(reinterpret_cast<char*>(head.data()), head.size());
  const std::array<unsigned char, 8> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  EXPECT_TRUE(std::equal(signature.begin(), signature.end(), head.begin()));
  // The IHDR chunk: width and height, big-endian, from byte 16.
  auto be32 = [&](size_t at) { return head[at] << 24 | head[at + 1] << 16 | head[at + 2] << 8 | head[at + 3]; };
  // Bytes 0, 0, 0, 90 combine to 90; width comes before height, so a swapped size would fail here.
  EXPECT_EQ(be32(16), 90);
  EXPECT_EQ(be32(20), 160);
  fs::remove(out);
}

}  // namespace
