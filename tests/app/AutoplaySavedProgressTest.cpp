// The autoplay command with a player's data folder: the levels asked for are the levels played,
// whatever level the stored progress is on.

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "engine/prefs/SqlitePrefs.h"
#include "tests/app/CommandRun.h"

namespace {

namespace fs = std::filesystem;

class AutoplaySavedProgress : public ::testing::Test {
 protected:
  AutoplaySavedProgress() {
    dir = fs::temp_directory_path() / ("clearway-autoplay-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  ~AutoplaySavedProgress() override { fs::remove_all(dir); }

  // Writes values into the folder's store and closes it again (the game holds it exclusively).
  void Store(const std::string& key, int value) {
    std::unique_ptr<engine::SqlitePrefs> prefs = engine::SqlitePrefs::Open(dir / "prefs.db");
    ASSERT_TRUE(prefs && prefs->IsPersistent());
    prefs->SetInt(key, value);
  }
  int Stored(const std::string& key) {
    std::unique_ptr<engine::SqlitePrefs> prefs = engine::SqlitePrefs::Open(dir / "prefs.db");
    return prefs ? prefs->GetInt(key, -1) : -1;
  }

  fs::path dir;
};

TEST_F(AutoplaySavedProgress, PlaysTheLevelsAskedForNotTheStoredOne) {
  Store("currentLevelIndex", 2);
  const clearway_test::CommandRun run =
      clearway_test::RunClearway("autoplay --levels 5-6 --data-dir '" + dir.string() + "'");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> lines = clearway_test::LinesOf(run.out);
  ASSERT_EQ(lines.size(), 2u) << run.out;
  EXPECT_EQ(lines[0].rfind("level 5 ", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find("New 30 Levels/Level_5 "), std::string::npos) << lines[0];
  EXPECT_EQ(lines[1].rfind("level 6 ", 0), 0u) << lines[1];
  EXPECT_NE(lines[1].find("New 30 Levels/Level_6 "), std::string::npos) << lines[1];
  // Both were won, and a won level moves the stored progress on past it.
  EXPECT_EQ(Stored("currentLevelIndex"), 6);
}

}  // namespace
