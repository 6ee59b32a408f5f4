// The boards the game ships, proved: every board of the manifest passes the validator (format,
// layout, blocking relation, a solution played through the real level scene that wins with three
// moves to spare, predictions that tell the truth), and together they make a rising curve.

#include <gtest/gtest.h>

#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "game/boards/BoardValidator.h"
#include "game/boards/LevelPlan.h"
#include "game/gameplay/GameConstant.h"
#include "game/headless/HeadlessGame.h"

namespace game {
namespace {

class ShippedSetTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    BoardValidator::Options o;
    o.contentDir = HeadlessGame::DefaultContentDir();
    o.jobs = 2;
    const BoardValidator validator(o);
    std::string error;
    const std::vector<BoardValidator::Target> targets = validator.ManifestTargets(&error);
    ASSERT_FALSE(targets.empty()) << error;
    for (const BoardCheck& c : validator.ValidateAll(targets)) checks_[c.label] = c;
  }
  static void TearDownTestSuite() { checks_.clear(); }

  static double Difficulty(const std::string& label) {
    auto it = checks_.find(label);
    EXPECT_NE(it, checks_.end()) << label;
    return it == checks_.end() ? 0.0 : it->second.figures.difficulty;
  }
  static double MeanOfLevels(int from, int to) {
    double sum = 0.0;
    for (int n = from; n <= to; ++n) sum += Difficulty("Level_" + std::to_string(n));
    return sum / (to - from + 1);
  }

  static inline std::map<std::string, BoardCheck> checks_;
};

TEST_F(ShippedSetTest, EveryBoardPassesTheValidator) {
  EXPECT_EQ(checks_.size(), static_cast<size_t>(LevelPlan::kOrdinaryBoards + LevelPlan::kHardBoards + 3));
  for (const auto& [label, check] : checks_) {
    EXPECT_TRUE(check.ok) << check.Line();
    EXPECT_EQ(check.movesLeft, 3) << label;
  }
}

TEST_F(ShippedSetTest, TheDifficultyRisesAndEveryHardBoardStandsOut) {
  const double first = MeanOfLevels(1, 10), second = MeanOfLevels(21, 30), third = MeanOfLevels(41, 50),
               last = MeanOfLevels(61, 70);
  EXPECT_LT(first, second);
  EXPECT_LT(second, third);
  EXPECT_LT(third, last);
  for (int n = 1; n <= LevelPlan::kOrdinaryBoards; ++n) {
    const int hard = BossBoardNumber(n);
    if (!hard) continue;
    // Its ordinary neighbours: the two boards before it and the two after it.
    double around = 0.0;
    int count = 0;
    for (int m : {n - 2, n - 1, n + 1, n + 2}) {
      if (m < 1 || m > LevelPlan::kOrdinaryBoards) continue;
      around += Difficulty("Level_" + std::to_string(m));
      ++count;
    }
    EXPECT_GT(Difficulty("Level_B" + std::to_string(hard)), around / count) << "Level_B" << hard << " at level " << n;
  }
  // Pedestrians from level 7 on (never before), on a growing share; double roads from 19.
  auto share = [](int from, int to, bool (*has)(const BoardFigures&)) {
    int n = 0;
    for (int level = from; level <= to; ++level) n += has(checks_["Level_" + std::to_string(level)].figures) ? 1 : 0;
    return static_cast<double>(n) / (to - from + 1);
  };
  auto walkers = [](const BoardFigures& f) { return f.pedestrians > 0; };
  auto doubles = [](const BoardFigures& f) { return f.doubleRoad; };
  EXPECT_EQ(share(1, 6, walkers), 0.0);
  EXPECT_GT(checks_["Level_7"].figures.pedestrians, 0);
  EXPECT_LT(share(8, 30, walkers), share(51, 70, walkers));
  EXPECT_EQ(share(1, 18, doubles), 0.0);
  EXPECT_LT(share(19, 40, doubles), share(41, 70, doubles) + 1e-9);
  EXPECT_GT(share(41, 70, doubles), 0.0);
}

}  // namespace
}  // namespace game
