// The window and `clearway screenshot --app` take the run's inputs: they refuse them alike, and a
// picture shows the moment a run with the same inputs reports.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/app/CommandRun.h"
#include "tests/engine/prefs/TempDir.h"

namespace {

namespace fs = std::filesystem;
using clearway_test::CommandRun;
using clearway_test::RunClearway;

class AppCommands : public ::testing::Test {
 protected:
  std::string File(const std::string& name, const std::string& text) {
    std::ofstream(dir / name) << text;
    return (dir / name).string();
  }
  engine::test::TempDir dir;
};

TEST_F(AppCommands, TheWindowAndAppPicturesRefuseBadInputsInOneLine) {
  const std::string png = (dir / "shot.png").string();
  const std::string typo = File("platform.json", R"({"viewer": {"closeAftr": 2}})");
  const std::string script = File("script.json", R"([{"at": 1, "do": "tap"}])");
  // The window reads its platform file before it looks for a display.
  const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY";
  const std::string cases[] = {
      "play --platform /nonexistent/platform.json",
      "play --platform " + typo,
      "--platform " + typo,
      "play --platform",
      "screenshot --app",
      "screenshot --app --out " + (dir / "shot.jpg").string(),
      "screenshot --app --at -1 --out " + png,
      "screenshot --app --seconds 3 --out " + png,
      "screenshot --app --platform " + typo + " --out " + png,
      "screenshot --app --script " + script + " --out " + png,
      "screenshot --app --seed x --out " + png,
  };
  for (const std::string& args : cases) {
    const CommandRun r = RunClearway(args, noDisplay);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_TRUE(r.out.empty()) << args << ": " << r.out;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << args << ": " << r.err;
    EXPECT_FALSE(fs::exists(png)) << args;
  }
}

TEST_F(AppCommands, APictureOfTheAppIsTakenWhereARunWouldBe) {
  const std::string data = (dir / "data").string();
  ASSERT_EQ(RunClearway("run --seconds 2 --data-dir " + data).status, 0);
  const std::string png = (dir / "menu.png").string();
  const CommandRun r = RunClearway("screenshot --app --data-dir " + data + " --at 10 --size 90x160 --out " + png);
  if (r.status == 1 && r.err.find("OpenGL") != std::string::npos) GTEST_SKIP() << r.err;
  ASSERT_EQ(r.status, 0) << r.err;
  // A second launch is in the main menu by then, as `clearway run` reports it.
  EXPECT_NE(r.out.find("(MainMenu)"), std::string::npos) << r.out;
  ASSERT_TRUE(fs::exists(png));
  std::ifstream in(png, std::ios::binary);
  char magic[8] = {};
  in.read(magic, 8);
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");
}

}  // namespace
