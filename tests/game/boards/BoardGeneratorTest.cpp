// The generator: a seed and parameters make one board, byte for byte, and what it makes passes the
// validator (the real level scene included), tutorial steps and pedestrians too.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/boards/BoardGenerator.h"
#include "game/boards/BoardValidator.h"
#include "game/boards/BoardWriter.h"
#include "game/headless/HeadlessGame.h"

namespace game {
namespace {

// Only the seed differs between two results of this helper, so any difference between their boards
// comes from the seed. The tutorial case below starts from it and overrides three fields.
GeneratorParams Small(uint64_t seed) {
  GeneratorParams p;
  p.seed = seed;
  p.vehicles = 12;
  p.chain = 4;
  p.pedestrians = 1;
  p.doubleRoad = true;
  p.turns = 0.3f;
  p.uTurns = 0.2f;
  return p;
}

// A failed generation records a test failure here and returns an empty string, so two failures
// that compare equal still cannot pass the byte comparison.
std::string Text(const GeneratorParams& p) {
  std::string error;
  const auto board = BoardGenerator(p).Generate(&error);
  EXPECT_TRUE(board) << error;
  return board ? BoardWriter::BoardText(board->board) : "";
}

TEST(BoardGenerator, TheSameSeedMakesTheSameBytes) {
  const std::string a = Text(Small(7));
  EXPECT_EQ(Text(Small(7)), a);
  // A generator that ignored its seed would satisfy the line above; this one catches it.
  EXPECT_NE(Text(Small(8)), a);
}

TEST(BoardGenerator, WhatItMakesPassesTheValidator) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path();
  // The process id keeps test processes running side by side from writing the same file.
  const std::string stem = "clearway-generated-" + std::to_string(::getpid());
  BoardValidator::Options o;
  o.contentDir = HeadlessGame::DefaultContentDir();
  o.jobs = 1;
  const BoardValidator validator(o);
  GeneratorParams tutorial = Small(11);
  tutorial.pedestrians = 0;
  tutorial.doubleRoad = false;
  tutorial.tutorial = GeneratorParams::Tutorial::HollowCar;
  for (const GeneratorParams& p : {Small(3), tutorial}) {
    std::string error;
    const auto board = BoardGenerator(p).Generate(&error);
    ASSERT_TRUE(board) << error;
    const std::filesystem::path file = dir / (stem + ".json");
    // The temporary stream closes at the end of this statement, so the whole text is on disk
    // before TargetFor gets the path.
    std::ofstream(file) << BoardWriter::BoardText(board->board);
    const auto target = validator.TargetFor(file.string(), 3, &error);
    ASSERT_TRUE(target) << error;
    const BoardCheck check = validator.Validate(*target);
    // Removed after Validate has finished with it and before the expectations. The next round
    // writes the same name again.
    std::filesystem::remove(file);
    EXPECT_TRUE(check.ok) << check.Line();
    EXPECT_EQ(check.figures.vehicles, p.vehicles);
    EXPECT_EQ(check.figures.pedestrians, p.pedestrians);
    EXPECT_GT(check.probes, 0);
    if (p.tutorial == GeneratorParams::Tutorial::HollowCar) {
      // The steps lead to the Hollow Car's vehicle first, a vehicle that is stuck without it.
      ASSERT_TRUE(board->tutorial);
      EXPECT_EQ(TutorialData::CheckAgainst(*board->tutorial, board->board), "");
      const TutorialWalkthrough walk = TutorialData::Walk(*board->tutorial, board->board);
      EXPECT_EQ(walk.fault, "");
      EXPECT_TRUE(walk.usesPowerUp);
      // Exactly one guided tap is expected, on the vehicle named by hollowCar; an extra tap or
      // another vehicle fails.
      EXPECT_EQ(walk.guidedTaps, std::vector<std::string>{*board->tutorial->hollowCar});
    }
  }
}

}  // namespace
}  // namespace game
