/*
 * Opens the real main menu and checks it from outside: a test seeds the preference store or
 * UserData, loads the menu, clicks controls by path, then reads labels, stored values and the
 * active scene. Coins and power-up stock are read from the store, while the level shown comes from
 * the static UserData::currentLevelIndex, so both have to be in place before OpenMenu. A click
 * only requests a scene change, so frames must run before the new scene can be checked.
 */
#include <string>

#include "engine/ui/Text.h"
#include "game/gameplay/LevelController.h"
#include "game/menus/LevelSelector.h"
#include "game/menus/UI_MainMenu.h"
#include "tests/game/menus/MenuFixture.h"

namespace game {
namespace {

using testing::MenuWorld;

using MainMenu = MenuWorld;

// A missing object or text gives a marker with the path instead of a null access, so the failed
// comparison itself says which label was not there.
std::string TextAt(engine::World& world, const std::string& path) {
  engine::GameObject* o = world.Find(path);
  engine::Text* t = o ? o->GetComponent<engine::Text>() : nullptr;
  return t ? t->text : "<no text at " + path + ">";
}

TEST_F(MainMenu, BothCoinLabelsAndTheStockComeFromTheStore) {
  store.SetInt("coins", 1234);
  store.SetInt("HollowCarPowerCount", 3);
  store.SetInt("PedestrianVanishPowerCount", 5);
  UserData::coins = 7;  // stale: the menu reloads it
  OpenMenu();
  EXPECT_EQ(UserData::coins, 1234);
  EXPECT_EQ(TextAt(world, "MenuCanvas/TopBar/Coins/CashText"), "1234");
  EXPECT_EQ(TextAt(world, "MenuCanvas/CoinsCard/CashText"), "1234");
  EXPECT_EQ(TextAt(world, "MenuCanvas/PowerUps/HollowCar/Count"), "3");
  EXPECT_EQ(TextAt(world, "MenuCanvas/PowerUps/PedestrianVanish/Count"), "5");

  ASSERT_NE(UI_MainMenu::instance, nullptr);
  // The stock is added to, not replaced: 3 + 2 gives 5 and 5 + 1 gives 6. Store and label are both
  // checked with no frame run in between, so the call itself must update them.
  UI_MainMenu::instance->HollowCarCountIncrease(2);
  UI_MainMenu::instance->PedestrianVanishCountIncrease(1);
  EXPECT_EQ(store.GetInt("HollowCarPowerCount"), 5);
  EXPECT_EQ(store.GetInt("PedestrianVanishPowerCount"), 6);
  EXPECT_EQ(TextAt(world, "MenuCanvas/PowerUps/HollowCar/Count"), "5");
  EXPECT_EQ(TextAt(world, "MenuCanvas/PowerUps/PedestrianVanish/Count"), "6");

  store.SetInt("coins", 40);  // spent elsewhere
  UI_MainMenu::instance->UpdateCashText();
  EXPECT_EQ(TextAt(world, "MenuCanvas/TopBar/Coins/CashText"), "40");
  EXPECT_EQ(TextAt(world, "MenuCanvas/CoinsCard/CashText"), "40");
}

TEST_F(MainMenu, AFreshInstallShowsNoCoinsAndNoStock) {
  OpenMenu();
  EXPECT_EQ(TextAt(world, "MenuCanvas/TopBar/Coins/CashText"), "0");
  EXPECT_EQ(TextAt(world, "MenuCanvas/PowerUps/HollowCar/Count"), "0");
  UI_MainMenu::instance->PedestrianVanishCountIncrease(2);
  // The default of -1 tells a key that was never written from a stored count.
  EXPECT_EQ(store.GetInt("PedestrianVanishPowerCount", -1), 2) << "a stock never granted counts from 0";
}

TEST_F(MainMenu, WithoutTheSdkTheMenuWorksAndLogsNothingThroughIt) {
  ASSERT_EQ(quillora::Quillora::Instance(), nullptr);
  OpenMenu();
  EXPECT_TRUE(Shown("MenuCanvas/TopBar/RemoveAdsButton")) << "ads are not known to be removed";
  UI_MainMenu::instance->SetNativeaAd(true);
  UI_MainMenu::instance->SetNativeaAd(false);
  // The whole capture is searched, so lines logged while the menu opened count as well as those of
  // the two calls above.
  for (const std::string& line : log.Messages()) {
    EXPECT_EQ(line.find("Quillora"), std::string::npos) << line;
    EXPECT_EQ(line.find("NativeAd"), std::string::npos) << line;
  }
}

TEST_F(MainMenu, ThePlayButtonShowsTheNextLevelAndOpensItHalfASecondLaterInRealTime) {
  UserData::currentLevelIndex = 4;
  OpenMenu();
  EXPECT_EQ(TextAt(world, "MenuCanvas/PlayButton/LevelNumberText"), "Level 5");
  ASSERT_NE(LevelSelector::instance, nullptr);
  // The selector holds the index, counted from 0, while the label and the level scene show it plus
  // one: 4 here, "Level 5" there.
  EXPECT_EQ(LevelSelector::instance->levelNumber, 4);
  EXPECT_FALSE(Shown("LoadingScreen"));

  // Paused game time does not hold the loading screen back.
  world.clock().SetTimeScale(engine::Clock::kPausedTimeScale);
  ASSERT_TRUE(Click("MenuCanvas/PlayButton"));
  EXPECT_EQ(log.Count("Play Button Pressed"), 1u);
  EXPECT_TRUE(Shown("LoadingScreen"));
  // The two runs bracket the half second: nothing may be pending after 0.45 s, and the load must
  // have been requested by 0.55 s.
  loop.RunFor(0.45);
  EXPECT_FALSE(world.scenes().LoadPending()) << "nothing is loading yet";
  EXPECT_EQ(world.ActiveScene().Name(), kMainMenuSceneName);
  loop.RunFor(0.1);
  // The load may still be waiting or may already have been carried out within the same run, so
  // either state passes.
  EXPECT_TRUE(world.scenes().LoadPending() || world.ActiveScene().Name() == kGameSceneName);
  loop.RunFrames(3);
  EXPECT_EQ(world.ActiveScene().Name(), kGameSceneName);
  ASSERT_NE(LevelController::Instance, nullptr);
  EXPECT_EQ(LevelController::Instance->levelNumber, 5);
}

TEST_F(MainMenu, TheReminderOptInIsStoredAndRemembered) {
  OpenMenu();
  EXPECT_TRUE(Shown("MenuCanvas/ReminderButton"));
  EXPECT_FALSE(Shown("MenuCanvas/ReminderOn"));
  ASSERT_TRUE(Click("MenuCanvas/ReminderButton"));
  EXPECT_EQ(store.GetInt("NotificationSet", 0), 1);
  EXPECT_FALSE(Shown("MenuCanvas/ReminderButton"));
  EXPECT_TRUE(Shown("MenuCanvas/ReminderOn"));

  // The scene is loaded anew, so what it shows now must come from what was kept, not from the
  // objects the click switched.
  OpenMenu();  // back to the menu later
  EXPECT_FALSE(Shown("MenuCanvas/ReminderButton"));
  EXPECT_TRUE(Shown("MenuCanvas/ReminderOn"));
}

TEST_F(MainMenu, TheLevelGridOpensClosesAndPlaysOnlyUnlockedLevels) {
  UserData::currentLevelIndex = 2;
  // The store gets the same index so that the end of the test can tell the two apart: replaying a
  // level moves the one in UserData and leaves this one. With index 2, levels 1 and 2 are
  // completed, 3 is current and 4 is the first locked one.
  store.SetInt("currentLevelIndex", 2);
  OpenMenu();
  EXPECT_FALSE(Shown("LevelGrid"));
  ASSERT_TRUE(Click("MenuCanvas/LevelsButton"));
  ASSERT_TRUE(Shown("LevelGrid/Viewport/Content/Level_70"));
  ASSERT_TRUE(Click("LevelGrid/Close"));
  EXPECT_FALSE(Shown("LevelGrid"));
  ASSERT_TRUE(Click("MenuCanvas/LevelsButton"));

  // A locked level does nothing at all.
  Click("LevelGrid/Viewport/Content/Level_4");
  // Three frames are enough for a requested level to become active, as the replay below shows, so
  // still being in the menu means that no load was requested.
  loop.RunFrames(3);
  EXPECT_EQ(UserData::currentLevelIndex, 2);
  EXPECT_EQ(world.ActiveScene().Name(), kMainMenuSceneName);

  // A completed one is played again, without moving the stored progress.
  ASSERT_TRUE(Click("LevelGrid/Viewport/Content/Level_2"));
  // Level 2 is index 1, set by the click itself before any frame has run.
  EXPECT_EQ(UserData::currentLevelIndex, 1);
  loop.RunFrames(3);
  EXPECT_EQ(world.ActiveScene().Name(), kGameSceneName);
  ASSERT_NE(LevelController::Instance, nullptr);
  EXPECT_EQ(LevelController::Instance->levelNumber, 2);
  EXPECT_EQ(store.GetInt("currentLevelIndex"), 2);
}

}  // namespace
}  // namespace game
