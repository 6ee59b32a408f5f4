/*
 * Plays whole levels on boards generated for the test and checks the rules around them: which
 * board a level gets, the move budget, winning, failing, reviving, power-ups, banners and the shop
 * offer. A test first adds boards, then calls Open, which writes the manifest, hooks the catalogue
 * into the world and loads the game scene. Further levels are reached by setting the static level
 * index and loading the scene again. Rules are then driven by calling the managers directly, with
 * no taps or physics. Results show in the screen, the store, the captured log and the progress
 * reports collected by the base fixture.
 */
#include <filesystem>
#include <fstream>
#include <map>

#include "engine/catalogue/AssetCatalogue.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/FrameLoop.h"
#include "game/flow/UIManager.h"
#include "game/gameplay/BoardBuilder.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/PowerUps.h"
#include "game/menus/Level.h"
#include "game/scenes/GameScene.h"
#include "tests/game/gameplay/GameFixture.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using FM = quillora::FirebaseManager;
using engine::PlayerPrefs;

// A content folder of its own with boards of a given vehicle count per level number.
class LevelRules : public testing::FreshGame {
 protected:
  // The process id and the test name keep tests that run at the same time in separate folders. A
  // folder left by an interrupted run with the same name is emptied first.
  LevelRules() {
    dir = fs::temp_directory_path() / ("clearway-levels-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "boards");
  }
  ~LevelRules() override { fs::remove_all(dir); }

  // Writes a board file and remembers its address. It has to be called before Open, which puts the
  // addresses known by then into the manifest.
  void AddBoard(const std::string& address, int vehicles) {
    engine::Json doc = {{"format", 1}, {"vehicles", engine::Json::array()}};
    for (int i = 0; i < vehicles; ++i) {
      // Vehicles stand 4 units apart so they do not overlap: six of them get x = -12, -8, -4, 0,
      // 4, 8.
      const float x = -2.0f * vehicles + 4.0f * i;
      doc["vehicles"].push_back({{"name", "car_" + std::to_string(i + 1)},
                                 {"position", {x, 0.6, 0}},
                                 {"yaw", 0},
                                 {"size", "Normal"},
                                 {"direction", "Forward"},
                                 {"waypoints", {{x, 0.6, 40}}}});
    }
    const std::string file = "boards/board" + std::to_string(manifest.size()) + ".json";
    std::ofstream(dir / file) << doc.dump();
    manifest[address] = file;
  }

  // Opens the game scene on level index `index` and runs until the board is placed.
  void Open(int index) {
    engine::Json assets = engine::Json::array();
    for (const auto& [address, file] : manifest) assets.push_back({{"address", address}, {"path", file}});
    std::ofstream(dir / "boards" / "manifest.json") << engine::Json{{"format", 1}, {"assets", assets}}.dump();
    catalogue = std::make_unique<engine::AssetCatalogue>(dir, BuildBoard);
    ASSERT_TRUE(catalogue->LoadManifest(dir / "boards" / "manifest.json"));
    world.AddSystem(*catalogue);
    RegisterGameScene(world, *catalogue);
    UserData::currentLevelIndex = index;
    world.scenes().LoadScene(kGameSceneName);
    loop.RunFrames(5);
  }

  // These helpers look the managers up on every call, because each scene load makes new ones and a
  // kept reference would go stale.
  GamePlayManager& Rules() { return *GamePlayManager::Instance; }
  UIManager& Screen() { return *UIManager::Instance; }
  LevelController& Controller() { return *LevelController::Instance; }
  engine::Camera& MainCamera() { return *engine::Camera::Main(world); }

  fs::path dir;
  std::map<std::string, std::string> manifest;
  // Declared before the world, which uses it as a system: members are destroyed in reverse order,
  // so the world is gone before the catalogue.
  std::unique_ptr<engine::AssetCatalogue> catalogue;
  engine::LogCapture log;
  engine::World world;
  engine::FrameLoop loop{world};
};

TEST_F(LevelRules, OpeningALevelPlacesItsBoardAndSetsTheBudget) {
  AddBoard("New 30 Levels/Level_3", 6);
  Open(2);
  ASSERT_NE(Controller().currentLevel, nullptr);
  // Levels count from 1 and the index from 0, so index 2 is level 3.
  EXPECT_EQ(Controller().levelNumber, 3);
  EXPECT_EQ(Controller().address, "New 30 Levels/Level_3");
  EXPECT_EQ(Rules().vehiclesCount, 6);
  EXPECT_EQ(GamePlayManager::currentTotalVehicles, 6);
  EXPECT_EQ(Rules().vehicle.size(), 6u);
  // The budget is the vehicle count plus three: 6 + 3 = 9.
  EXPECT_EQ(Rules().movesCount, 9);
  EXPECT_EQ(Screen().movesCountText->text, "moves: 9");
  EXPECT_TRUE(Screen().movesCountText->gameObject().ActiveSelf());
  EXPECT_EQ(Screen().levelNumberText->text, "Level 3");
  EXPECT_TRUE(log.Contains("Total Vehciles : 6"));
  loop.RunFor(1.1);  // the board eases into view
  EXPECT_FLOAT_EQ(MainCamera().orthographicSize, 10.0f) << "level 3 keeps the scene's framing";
  engine::GameObject* ground = world.FindWithTag("Ground");
  ASSERT_NE(ground, nullptr);
  // The ground hangs under the placed board and so goes away together with it.
  EXPECT_EQ(ground->Parent(), Controller().currentLevel);
  EXPECT_TRUE(GameConstant::comingBackFromGamePlay);
  ASSERT_EQ(progressions.size(), 1u);
  EXPECT_EQ(progressions[0].status, FM::LevelStatus::LevelStart);
  EXPECT_EQ(progressions[0].levelType, FM::LevelType::Classic);
  EXPECT_EQ(progressions[0].levelNumber, 3);
}

// Levels 1 and 2 settle at a size of 16, level 3 at 10. Right after a load the camera is still
// wider than that and eases in for about a second.
TEST_F(LevelRules, TheFirstTwoBoardsAreFramedWider) {
  for (int level : {1, 2, 3}) AddBoard("New 30 Levels/Level_" + std::to_string(level), 2);
  Open(0);
  loop.RunFor(1.1);  // the board eases into view: from wider to its framing
  EXPECT_FLOAT_EQ(MainCamera().orthographicSize, 16.0f);
  for (int index : {1, 2}) {
    UserData::currentLevelIndex = index;
    world.scenes().LoadScene(kGameSceneName);
    loop.RunFrames(5);
    EXPECT_GT(MainCamera().orthographicSize, index == 1 ? 16.0f : 10.0f) << "level " << index + 1;
    loop.RunFor(1.1);
    EXPECT_FLOAT_EQ(MainCamera().orthographicSize, index == 1 ? 16.0f : 10.0f) << "level " << index + 1;
  }
}

TEST_F(LevelRules, PastTheLastBoardABoardIsDrawnFromTheSecondHalf) {
  // Exactly the boards from 30 to 70 exist, so a draw below that range would also show up as a
  // board that could not be loaded.
  for (int n = 30; n <= 70; ++n) AddBoard(LevelController::AddressFor(n), 3);
  Open(69);
  EXPECT_EQ(Controller().address, "New 30 Levels/Level_70");
  std::set<int> drawn;
  for (int i = 0; i < 40; ++i) {
    // Cleared for each load, so that the first report is the start of this level.
    progressions.clear();
    UserData::currentLevelIndex = 70 + i;
    world.scenes().LoadScene(kGameSceneName);
    loop.RunFrames(5);
    const int board = Controller().levelNumber;
    // Level 70 is played as itself but never drawn: the draw covers 30 to 69.
    EXPECT_GE(board, 30);
    EXPECT_LE(board, 69);
    drawn.insert(board);
    EXPECT_EQ(Controller().address, LevelController::AddressFor(board)) << "drawn hard boards play as such";
    EXPECT_NE(Controller().currentLevel, nullptr);
    ASSERT_FALSE(progressions.empty());
    EXPECT_EQ(progressions[0].levelNumber, board) << "analytics hear the board played";
    EXPECT_EQ(Screen().levelNumberText->text, "Level " + std::to_string(71 + i)) << "the label follows the index";
    // The draw changes the board alone. If it changed the index too, the player's progress would
    // jump back.
    EXPECT_EQ(UserData::currentLevelIndex, 70 + i);
  }
  // 40 draws from 40 boards must not keep hitting the same few. The seed is fixed by the fixture,
  // so the outcome does not vary between runs.
  EXPECT_GT(drawn.size(), 10u);
}

TEST(LevelAddresses, HardBoardsFirstThenTutorialsThenTheNumber) {
  // This test has no fixture, so it sets the defaults itself before the table and puts them back
  // at the end for the tests that follow.
  GameConstant::ResetToDefaults();
  struct Case {
    int level;
    const char* address;
    bool boss;
  };
  // Levels 8 and 14 are hard boards 1 and 2, levels 15, 17 and 19 are tutorials, and the rest use
  // their own number. Tutorials count as the boss type as well.
  const Case cases[] = {{1, "Level_1", false},    {8, "Level_B1", true},     {14, "Level_B2", true},
                        {15, "Level_tut_1", true}, {17, "Level_tut_3", true}, {19, "Level_tut_2", true},
                        {64, "Level_B11", true},   {66, "Level_66", false},   {70, "Level_70", false}};
  for (const Case& c : cases) {
    EXPECT_EQ(LevelController::AddressFor(c.level), std::string("New 30 Levels/") + c.address) << c.level;
    EXPECT_EQ(LevelController::IsBossType(c.level), c.boss) << c.level;
  }
  GameConstant::HollowcarUnlockat = 20;  // moved onto a hard board's number by remote configuration
  // When one number is both a hard board and a tutorial, the hard board wins.
  EXPECT_EQ(LevelController::AddressFor(20), "New 30 Levels/Level_B3");
  GameConstant::ResetToDefaults();
}

TEST_F(LevelRules, PerfectPlayWinsWithThreeMovesLeft) {
  AddBoard("New 30 Levels/Level_3", 6);
  Open(2);
  for (int i = 0; i < 6; ++i) {
    // The move is spent before its vehicle leaves, the order a tap causes. The level must
    // therefore stay open after the last move and be won by the last vehicle leaving.
    Rules().SubtractNumberOfMoves(1);
    EXPECT_EQ(Screen().outcome, UIManager::LevelOutcome::Playing);
    Rules().SubtractNumOfVehicles();
  }
  EXPECT_EQ(Screen().outcome, UIManager::LevelOutcome::Won);
  // 9 moves for 6 vehicles leave 3.
  EXPECT_EQ(Rules().movesCount, 3);
  EXPECT_EQ(Screen().movesCountText->text, "moves: 3");
  EXPECT_EQ(progressions.back().status, FM::LevelStatus::LevelComplete);
}

TEST_F(LevelRules, TheTapThatSpendsTheLastMoveFailsAtOnce) {
  AddBoard("New 30 Levels/Level_3", 6);
  Open(2);
  // Five vehicles leave without costing a move, so one is left while the full budget of 9 is still
  // there.
  for (int i = 0; i < 5; ++i) Rules().SubtractNumOfVehicles();
  for (int i = 0; i < 8; ++i) Rules().SubtractNumberOfMoves(1);
  // Eight of nine moves are spent and one is left, so nothing has been decided yet.
  EXPECT_EQ(Screen().outcome, UIManager::LevelOutcome::Playing);
  EXPECT_TRUE(Vehicle::canTakeInput);
  Rules().SubtractNumberOfMoves(1);
  EXPECT_EQ(Screen().outcome, UIManager::LevelOutcome::Failed);
  EXPECT_EQ(Screen().failReason, UIManager::FailReason::OutOfMoves);
  // Input closes together with the failure, so no further tap can spend a move that is not there.
  EXPECT_FALSE(Vehicle::canTakeInput);
  EXPECT_TRUE(Screen().levelFailPanel->ActiveSelf());
  EXPECT_EQ(progressions.back().status, FM::LevelStatus::LevelFailed);
  EXPECT_EQ(progressions.back().failReason, FM::LevelFailReason::OutOfMoves);
  EXPECT_EQ(Rules().vehiclesCount, 1) << "the vehicle sent by that tap still drives";
}

TEST_F(LevelRules, ReplayingAnEarlierLevelFromAGridKeepsTheProgress) {
  for (int n : {3, 10}) AddBoard("New 30 Levels/Level_" + std::to_string(n), 1);
  // The player's progress is index 9, level 10; the replay of level 3 below must not lower it.
  store.SetInt("currentLevelIndex", 9);
  Open(9);
  engine::GameObject& button = world.CreateObject("Level3");
  Level& level = button.AddComponent<Level>();
  level.levelNumber = 3;
  level.locked = false;
  // Goes through the grid button, as the player does, and not through the index, because that path
  // marks the level as a replay.
  level.PlayLevel();
  loop.RunFrames(5);
  EXPECT_EQ(Controller().levelNumber, 3);
  Controller().StartLevelAtIndex(3);  // level 3 won: the flow goes on to level 4
  EXPECT_EQ(UserData::currentLevelIndex, 3) << "level 4 is played next";
  EXPECT_EQ(store.GetInt("currentLevelIndex", -1), 9) << "the stored progress stays";
  // Index 10 is beyond the stored 9, so this one counts as progress and is written.
  Controller().StartLevelAtIndex(10);
  EXPECT_EQ(store.GetInt("currentLevelIndex", -1), 10);
}

TEST_F(LevelRules, PowerUpStockChangesReadTheStoreFirst) {
  AddBoard("New 30 Levels/Level_3", 1);
  store.SetInt("HollowCarPowerUnlocked", 1);
  // Stored before the level opens, because the power-ups take their starting stock from there.
  store.SetInt("HollowCarPowerCount", 2);
  store.SetInt("PedestrianVanishPowerCount", 1);
  Open(2);
  PowerUps& powerUps = *PowerUps::instance;
  ASSERT_EQ(powerUps.hollowCarPowerCount, 2);
  // The shop and the daily rewards change the stored stock while the level screen is open.
  store.SetInt("HollowCarPowerCount", 5);
  store.SetInt("PedestrianVanishPowerCount", 4);
  // The use must start from the stored 5 and leave 4. Counting down from the 2 held in memory
  // would write 1 and lose what was bought in the meantime.
  powerUps.HollowCarPowerOnAd();
  EXPECT_EQ(store.GetInt("HollowCarPowerCount"), 4) << "one use of the stored five, not of the two held";
  EXPECT_EQ(powerUps.hollowCarPowerCount, 4);
  EXPECT_TRUE(powerUps.hollowCarActivate);
  ASSERT_NE(powerUps.hollowCarPowerUpButton, nullptr);
  EXPECT_FALSE(powerUps.hollowCarPowerUpButton->interactable);
  EXPECT_EQ(store.GetInt("carTutorial"), 1) << "the first use finishes the tutorial";
  store.SetInt("HollowCarPowerCount", 10);
  // The first number goes to Pedestrian Vanish and the second to the Hollow Car: 4 + 2 = 6 and 10
  // + 3 = 13.
  powerUps.UpdatePowerUpValues(2, 3);
  EXPECT_EQ(store.GetInt("HollowCarPowerCount"), 13);
  EXPECT_EQ(store.GetInt("PedestrianVanishPowerCount"), 6);
  EXPECT_EQ(powerUps.pedestrianVanishPowerCount, 6);
}

TEST_F(LevelRules, ReviveForCoinsNeedsAHundred) {
  AddBoard("New 30 Levels/Level_3", 2);
  Open(2);
  // Two vehicles give a budget of 5, so five spent moves fail the level.
  for (int i = 0; i < 5; ++i) Rules().SubtractNumberOfMoves(1);
  ASSERT_EQ(Screen().outcome, UIManager::LevelOutcome::Failed);

  // One coin short: nothing is taken and the level stays failed.
  UserData::coins = 99;
  Rules().ReviveOnCoind();  // the level scene has no shop to open yet
  EXPECT_EQ(UserData::coins, 99);
  EXPECT_EQ(Rules().movesCount, 0);
  EXPECT_EQ(Screen().outcome, UIManager::LevelOutcome::Failed);
  EXPECT_TRUE(log.Contains("ReviveOnCoin ELSE Inside Reviviving FN with Revive Value 100"));

  UserData::coins = 100;
  // Paused beforehand to show that a revive sets time running again. The store must also have the
  // new balance at once, not at the next save.
  world.clock().SetTimeScale(engine::Clock::kPausedTimeScale);
  Rules().ReviveOnCoind();
  EXPECT_EQ(UserData::coins, 0);
  EXPECT_EQ(store.GetInt("coins", -1), 0);
  EXPECT_EQ(Rules().movesCount, 5);
  EXPECT_EQ(Screen().movesCountText->text, "moves: 5");
  EXPECT_TRUE(Vehicle::canTakeInput);
  EXPECT_FLOAT_EQ(world.clock().TimeScale(), 1.0f);
  EXPECT_EQ(progressions.back().failReason, FM::LevelFailReason::OutOfTime);
  EXPECT_TRUE(Screen().levelFailPanel->ActiveSelf()) << "the panel closes 0.2 s later";
  // 0.19 s and then 0.02 s more put one check on each side of the 0.2 s delay.
  loop.RunFor(0.19);
  EXPECT_TRUE(Screen().levelFailPanel->ActiveSelf());
  loop.RunFor(0.02);
  EXPECT_FALSE(Screen().levelFailPanel->ActiveSelf());
  EXPECT_TRUE(log.Contains("ReviveOnCoin Inside Reviviving FN with Revive Value 100"));
  EXPECT_TRUE(log.Contains("Revive Inside Reviviving FN with Revive Value"));
  // Called directly, it gives the moves without a price: the balance is already 0.
  Rules().Revive();
  EXPECT_EQ(Rules().movesCount, 10) << "each revive adds 5";
}

TEST_F(LevelRules, AFailedLoadNamesTheAddressAndPlacesNothing) {
  // The manifest holds level 1 alone, so the load of level 4 finds no entry.
  AddBoard("New 30 Levels/Level_1", 2);
  Open(3);  // level 4 has no board
  EXPECT_EQ(Controller().currentLevel, nullptr);
  EXPECT_TRUE(log.Contains("New 30 Levels/Level_4"));
  EXPECT_EQ(Rules().vehiclesCount, 0);
  // Without a board there are no vehicles and no budget; the three spare moves are not handed out,
  // and the counter stays hidden.
  EXPECT_EQ(Rules().movesCount, 0);
  EXPECT_FALSE(Screen().movesCountText->gameObject().ActiveSelf());
}

TEST_F(LevelRules, TheThirdFailureOfALevelOffersASkip) {
  AddBoard("New 30 Levels/Level_3", 1);
  // Captions for the first four failures in a row of the same level.
  const char* expected[] = {"REVIVE", "REVIVE", "SKIP", "SKIP"};
  Open(2);
  for (const char* caption : expected) {
    Screen().ShowFailedScreenNew(true, false);
    EXPECT_EQ(Screen().levelfailReviveAdTxt->text, caption);
    // A new screen for every failure shows that the count comes from the store under "level3" and
    // not from the screen.
    world.scenes().LoadScene(kGameSceneName);
    loop.RunFrames(5);
  }
  EXPECT_EQ(store.GetInt("level3"), 4);
}

TEST_F(LevelRules, ShopPopUpFollowsItsLevelsAndWaitsForABanner) {
  struct Case {
    int level;
    int gap;
    bool shown;
    bool waits;
  };
  // With a gap of 3 the offer falls on levels 5, 8 and 11. Levels 4 and 6 are off that grid, level
  // 8 is due but also a hard level, and a gap of 0 turns the offer off even on level 5.
  const Case cases[] = {{4, 3, false, false}, {5, 3, true, false}, {6, 3, false, false},
                        {8, 3, false, true},  {11, 3, true, false}, {5, 0, false, false}};
  AddBoard("New 30 Levels/Level_1", 1);
  Open(0);
  // A plain object takes the offer's place, so its active state alone tells whether it was shown.
  engine::GameObject& popUp = world.CreateObject("PopUp");
  Controller().popUpScript = &popUp;
  for (const Case& c : cases) {
    // Put back for every case, as an offer that was shown or is waiting would carry over into the
    // next one.
    popUp.SetActive(false);
    GameConstant::PopUpToShow = false;
    GameConstant::FUTshowing = IsBossLevelNumber(c.level);  // the hard level's banner is up
    GameConstant::popUplevelGap = c.gap;
    // The level is set without loading it: ShopPopUpShow goes by the index, so the one board from
    // Open is enough.
    UserData::currentLevelIndex = c.level - 1;
    Controller().ShopPopUpShow();
    EXPECT_EQ(popUp.ActiveSelf(), c.shown) << "level " << c.level;
    EXPECT_EQ(GameConstant::PopUpToShow, c.waits) << "level " << c.level;
  }
}

TEST_F(LevelRules, TheShopOfferCoversItsLevelsAtOnceOrWaitsForAHardLevelsBanner) {
  // The offer comes at level 5 and every third level after it. Alone it covers the board at once;
  // behind a hard level's banner it waits, and the banner's continue hands the board to it.
  for (int n : {5, 11}) AddBoard("New 30 Levels/Level_" + std::to_string(n), 1);
  AddBoard("New 30 Levels/Level_B1", 1);
  auto play = [this](int index) {
    // As closing the offer would: nothing covers the board when the next level opens.
    GameConstant::FUTshowing = false;
    GameConstant::PopUpToShow = false;
    UserData::currentLevelIndex = index;
    world.scenes().LoadScene(kGameSceneName);
    loop.RunFrames(5);
  };
  // Fetched anew on every call because each load brings its own controller; null when there is
  // none.
  auto offer = [] { return LevelController::Instance ? LevelController::Instance->popUpScript : nullptr; };
  Open(4);
  for (int level : {5, 11}) {
    play(level - 1);
    ASSERT_NE(offer(), nullptr);
    // The offer marks the board as covered by itself, and nothing is left waiting.
    EXPECT_TRUE(offer()->ActiveSelf()) << "level " << level;
    EXPECT_TRUE(GameConstant::FUTshowing) << "level " << level;
    EXPECT_FALSE(GameConstant::PopUpToShow) << "level " << level;
  }
  // Index 7 is level 8, a hard level on which the offer is due too.
  play(7);
  ASSERT_TRUE(Screen().BossLevelFUT->ActiveSelf());
  EXPECT_FALSE(offer()->ActiveSelf());
  EXPECT_TRUE(GameConstant::FUTshowing);
  EXPECT_TRUE(GameConstant::PopUpToShow);
  // Continue closes the banner after about a second, so the handover is checked just past that.
  Screen().FUTContinueButton(*Screen().BossLevelFUT);
  loop.RunFor(1.01);
  EXPECT_FALSE(Screen().BossLevelFUT->ActiveSelf());
  EXPECT_TRUE(offer()->ActiveSelf()) << "the banner hands the board to the offer";
}

TEST_F(LevelRules, BannersShowOnceExceptTheHardLevelsOne) {
  for (int n : {6, 7, 66}) AddBoard("New 30 Levels/Level_" + std::to_string(n), 1);
  for (int b : {1, 11}) AddBoard("New 30 Levels/Level_B" + std::to_string(b), 1);
  // The first visit to level 7 shows the walking-people banner and stores that it was seen; the
  // table then starts with a second visit to the same level.
  Open(6);
  EXPECT_TRUE(Screen().walkingPeopleFUT->ActiveSelf());
  EXPECT_EQ(store.GetInt("FirstTimeWalkingPeople"), 1);
  struct Visit {
    int index;
    const char* label;
    bool walking, leaderboard, boss;
  };
  // Level 6 shows its leaderboard banner on the first visit and not on the second. Level 8 shows
  // the hard-level banner both times, since that one is not remembered. Index 63 is level 64, the
  // hard board 11, and level 66 is an ordinary one.
  const Visit visits[] = {{6, "Level 7", false, false, false},   {5, "Level 6", false, true, false},
                          {5, "Level 6", false, false, false},   {7, "Hard Level", false, false, true},
                          {7, "Hard Level", false, false, true}, {63, "Hard Level", false, false, true},
                          {65, "Level 66", false, false, false}};
  for (const Visit& v : visits) {
    // A banner from the visit before leaves this set, and the last check compares it with the
    // banners of this visit alone.
    GameConstant::FUTshowing = false;
    UserData::currentLevelIndex = v.index;
    world.scenes().LoadScene(kGameSceneName);
    loop.RunFrames(5);
    EXPECT_EQ(Screen().levelNumberText->text, v.label);
    EXPECT_EQ(Screen().walkingPeopleFUT->ActiveSelf(), v.walking) << v.index;
    EXPECT_EQ(Screen().LeaderBoardFUT->ActiveSelf(), v.leaderboard) << v.index;
    EXPECT_EQ(Screen().BossLevelFUT->ActiveSelf(), v.boss) << v.index;
    EXPECT_EQ(GameConstant::FUTshowing, v.walking || v.leaderboard || v.boss) << v.index;
  }
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST_F(LevelRules, ASkipUnlocksWhatCompletingTheLevelWould) {
  // Completing 14 unlocks the Hollow Car and completing 16 Pedestrian Vanish; a skip of the same
  // level unlocks the same, with the starting stock, but does not show the count panel.
  struct Case {
    int level;
    bool hollowCar;
    bool pedestrianVanish;
  };
  // Unlocks add up: skipping 16 also gives the Hollow Car that level 14 would have given.
  const Case cases[] = {{13, false, false}, {14, true, false}, {15, true, false}, {16, true, true}};
  // Runs to 17 because skipping 16 makes level 17 due.
  for (int n = 13; n <= 17; ++n) AddBoard(LevelController::AddressFor(n), 1);
  Open(12);
  for (const Case& c : cases) {
    // Locked again for every level, so an unlock seen below comes from this skip and not from the
    // one before.
    store.SetInt("HollowCarPowerUnlocked", 0);
    store.SetInt("PedestrianVanishPowerUnlocked", 0);
    store.SetInt("HollowCarPowerCount", 0);
    UserData::currentLevelIndex = c.level - 1;
    world.scenes().LoadScene(kGameSceneName);
    loop.RunFrames(5);
    // Drops the report of the level's start, so that the first entry left is the skip.
    progressions.clear();
    Screen().SkipLevel();
    EXPECT_EQ(store.GetInt("HollowCarPowerUnlocked"), c.hollowCar ? 1 : 0) << "level " << c.level;
    EXPECT_EQ(store.GetInt("HollowCarPowerCount"), c.hollowCar ? 1 : 0) << "level " << c.level;
    EXPECT_EQ(store.GetInt("PedestrianVanishPowerUnlocked"), c.pedestrianVanish ? 1 : 0) << "level " << c.level;
    ASSERT_FALSE(progressions.empty());
    EXPECT_EQ(progressions[0].status, FM::LevelStatus::LevelSkip);
    EXPECT_EQ(progressions[0].levelNumber, c.level - 1) << "a skip reports the number before";
    EXPECT_EQ(UserData::currentLevelIndex, c.level) << "the next level is due";
    loop.RunFrames(5);
  }
}

}  // namespace
}  // namespace game
