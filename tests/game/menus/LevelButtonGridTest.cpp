/*
 * Drives the menu's level grid through its real buttons and checks what all 70 of them show
 * against the progress in UserData::currentLevelIndex. Tests set that index before they open the
 * grid, because the looks are drawn on opening; each button's child objects are then folded into
 * one letter and the letters compared as a string. The last test leaves the menu out and calls
 * PlayLevel on a lone button in a bare world.
 */
#include <string>
#include <vector>

#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/menus/Level.h"
#include "game/menus/LevelButtonGrid.h"
#include "tests/game/menus/MenuFixture.h"

namespace game {
namespace {

using testing::MenuWorld;

class LevelGrid : public MenuWorld {
 protected:
  // The menu's grid, opened with the player on level index `index`.
  LevelButtonGrid& Open(int index) {
    UserData::currentLevelIndex = index;
    OpenMenu();
    EXPECT_TRUE(Click("MenuCanvas/LevelsButton"));
    LevelButtonGrid* grid = world.FindObjectOfType<LevelButtonGrid>();
    EXPECT_NE(grid, nullptr);
    return *grid;
  }

  // How a button reads: 'L' locked, 'C' current, 'D' done (completed), '?' a mix of looks.
  static char LookOf(engine::GameObject& button) {
    // The children are read by position, so a new order in the button breaks this: the lock sits
    // one level deeper, inside child 0, and child 4, read further down, is the number text.
    const bool lock = button.Child(0).Child(0).ActiveSelf();
    const bool completed = button.Child(1).ActiveSelf();
    const bool current = button.Child(2).ActiveSelf();
    const bool lockedLook = button.Child(3).ActiveSelf();
    // All four flags must agree. A button only half redrawn gives '?', which no expected string
    // contains, so the comparison fails.
    if (lock && lockedLook && !completed && !current) return 'L';
    if (!lock && !lockedLook && current && !completed) return 'C';
    if (!lock && !lockedLook && completed && !current) return 'D';
    return '?';
  }

  static std::string Looks(const LevelButtonGrid& grid) {
    std::string looks;
    for (engine::GameObject* button : grid.levels) looks += LookOf(*button);
    return looks;
  }
};

TEST_F(LevelGrid, EachButtonReadsLockedCurrentOrCompletedFromTheLevelIndex) {
  // The three counts must add up to the 70 buttons: expect(2, 1, 67) is "DDC" and then 67 times
  // 'L'.
  auto expect = [](int done, int current, int locked) {
    return std::string(static_cast<size_t>(done), 'D') + std::string(static_cast<size_t>(current), 'C') +
           std::string(static_cast<size_t>(locked), 'L');
  };
  struct Case {
    int index;
    std::string looks;
  };
  // The index counts from 0, so it is also the number of completed levels: index 3 gives three
  // completed, level 4 current and 66 locked.
  for (const Case& c : {Case{0, expect(0, 1, 69)},
                        // At index 1 the first two both read as current: no completed look yet.
                        Case{1, expect(0, 2, 68)}, Case{2, expect(2, 1, 67)}, Case{3, expect(3, 1, 66)},
                        Case{69, expect(69, 1, 0)},
                        // Past the last button: all completed, none current.
                        Case{70, expect(70, 0, 0)}, Case{250, expect(70, 0, 0)}}) {
    LevelButtonGrid& grid = Open(c.index);
    ASSERT_EQ(grid.levels.size(), 70u);
    EXPECT_EQ(Looks(grid), c.looks) << "index " << c.index;
    for (size_t i = 0; i < grid.levels.size(); ++i) {
      engine::GameObject& button = *grid.levels[i];
      EXPECT_EQ(button.Child(4).GetComponent<engine::Text>()->text, std::to_string(i + 1));
      const Level& level = *button.GetComponent<Level>();
      EXPECT_EQ(level.levelNumber, static_cast<int>(i) + 1);
      EXPECT_EQ(level.locked, LookOf(button) == 'L') << "index " << c.index << ", button " << i + 1
                                                     << ": it plays exactly when it does not look locked";
    }
  }
}

// The menu is not loaded again in between, so the same grid object has to redraw buttons that
// already carry the looks of index 5.
TEST_F(LevelGrid, OpeningAgainRedrawsFromTheCurrentIndex) {
  LevelButtonGrid& grid = Open(5);
  EXPECT_EQ(Looks(grid).substr(0, 7), "DDDDDCL");
  ASSERT_TRUE(Click("LevelGrid/Close"));
  UserData::currentLevelIndex = 1;  // e.g. progress reset
  ASSERT_TRUE(Click("MenuCanvas/LevelsButton"));
  EXPECT_EQ(Looks(grid).substr(0, 7), "CCLLLLL");
}

TEST_F(LevelGrid, ItScrollsToTheCurrentLevelsRow) {
  LevelButtonGrid& grid = Open(0);
  ASSERT_NE(grid.scrollRect, nullptr);
  EXPECT_FLOAT_EQ(grid.scrollRect->VerticalNormalizedPosition(), 1.0f) << "the top row";
  ASSERT_TRUE(Click("LevelGrid/Close"));
  UserData::currentLevelIndex = 69;
  ASSERT_TRUE(Click("MenuCanvas/LevelsButton"));
  EXPECT_FLOAT_EQ(grid.scrollRect->VerticalNormalizedPosition(), 0.0f) << "the last row";
}

TEST(LevelButton, ALockedButtonDoesNothing) {
  engine::World world;
  // An empty scene is enough: the test only asks whether a load was requested, and runs no frame
  // that would carry it out.
  world.scenes().Register("GameScene", [](engine::Scene&) {});
  UserData::currentLevelIndex = 3;
  Level& level = world.CreateObject("Level_9").AddComponent<Level>();
  level.levelNumber = 9;
  level.locked = true;
  level.PlayLevel();
  EXPECT_EQ(UserData::currentLevelIndex, 3);
  EXPECT_FALSE(world.scenes().LoadPending());
  level.locked = false;
  level.PlayLevel();
  // Level numbers count from 1 and the index from 0, so level 9 sets 8.
  EXPECT_EQ(UserData::currentLevelIndex, 8);
  EXPECT_TRUE(world.scenes().LoadPending());
  // UserData is static and outlives this world; without the reset the 8 would stay behind.
  UserData::ResetToDefaults();
}

}  // namespace
}  // namespace game
