// The hint on the level screen: what it names, what it costs, and how it shows.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SqlitePrefs.h"
#include "engine/render/MeshRenderer.h"
#include "game/flow/UIManager.h"
#include "game/hint/HintPulse.h"
#include "game/hint/LevelHint.h"
#include "tests/engine/prefs/TempDir.h"
#include "tests/game/powerups/PowerUpScreen.h"

namespace game {
namespace {

using engine::Json;
using testing::Car;
using testing::PowerUpScreen;

constexpr const char* kHint = "PowerUps/Hint";

class Hint : public PowerUpScreen {
 protected:
  void Stock(int count, bool unlocked = true) {
    store().SetInt("HintPowerUnlocked", unlocked ? 1 : 0);
    store().SetInt("HintPowerCount", count);
  }
  // The vehicle the hint shows now, or "" when it shows none.
  std::string Marked() {
    HintPulse* pulse = Bar().ShownHint();
    return pulse ? pulse->VehicleName() : "";
  }
  std::string CountText() { return Screen("PowerUps/Hint/CountPanel/CountText")->GetComponent<engine::Text>()->text; }
  // Frames until nothing drives, nothing is played back and the movement gate is open.
  void Settle() {
    for (int i = 0; i < 4000 && !GamePlayManager::Settled(world()); ++i) game.loop().StepFrame();
    ASSERT_TRUE(GamePlayManager::Settled(world()));
  }
  UIManager::LevelOutcome Outcome() { return UIManager::Instance->outcome; }
};

// Two cars on one lane, `rear` behind `front`: the rear one is blocked until the front one goes.
Json OneLane() {
  return {{"vehicles", {Car("rear", {0, 0.6f, -8}, 0, {0, 0.6f, 40}), Car("front", {0, 0.6f, -2}, 0, {0, 0.6f, 40})}}};
}

// Two cars facing each other on one lane (each blocks the other: no order clears them) and a
// third one on a lane of its own.
Json Deadlock(bool third) {
  Json board = {{"vehicles",
                 {Car("east", {-3, 0.6f, 0}, 90, {40, 0.6f, 0}), Car("west", {3, 0.6f, 0}, -90, {-40, 0.6f, 0})}}};
  if (third) board["vehicles"].push_back(Car("free", {8, 0.6f, -8}, 0, {8, 0.6f, 40}));
  return board;
}

// --- what it names -------------------------------------------------------------------------------

// Sending what the hint shows, one vehicle after another, clears the board without a single crash:
// every send is predicted free, and the level is won with the three spare moves untouched. The
// next hint is asked for while the last vehicle sent is still driving out.
TEST_F(Hint, ItsVehiclesPlayedOneAfterAnotherWinAShippedBoard) {
  const struct Case {
    const char* what;
    int level;
    bool vanish;  // the board's pedestrians are cleared for the whole run
  } cases[] = {
      {"level 1", 1, false},
      {"level 21", 21, false},
      {"level 60, the largest board", 60, false},
      {"level 64, the largest board with pedestrians", 64, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Stock(100);
    OpenLevel(c.level);
    if (c.vanish) GamePlayManager::Instance->PedestrianVanishActicvate();
    const int vehicles = GamePlayManager::Instance->vehiclesCount;
    std::vector<std::string> sent;
    while (sent.size() < static_cast<size_t>(vehicles)) {
      ASSERT_EQ(Outcome(), UIManager::LevelOutcome::Playing);
      ASSERT_TRUE(Click(kHint));
      const std::string name = Marked();
      ASSERT_FALSE(name.empty()) << "after " << sent.size() << " vehicles";
      for (const std::string& gone : sent) ASSERT_NE(name, gone) << "a vehicle already sent";
      sent.push_back(name);
      Settle();  // the vehicles on their way out have left
      const Vehicle::TapResult tap = V(name).OnTap();
      ASSERT_TRUE(tap.accepted) << name;
      ASSERT_FALSE(tap.predictedBlocked) << name;
      game.loop().StepFrame();
      EXPECT_EQ(Bar().ShownHint(), nullptr) << "the mark goes with the tap";
      game.loop().StepFrame();  // and the button is back
    }
    Settle();
    Run(1.0);
    EXPECT_EQ(Outcome(), UIManager::LevelOutcome::Won);
    EXPECT_EQ(static_cast<int>(sent.size()), vehicles);
    EXPECT_EQ(GamePlayManager::Instance->movesCount, GamePlayManager::Instance->additionalMoves);
    EXPECT_EQ(store().GetInt("HintPowerCount"), 100 - vehicles) << "one use per vehicle";
  }
}

// The state a press starts from is the one the rules will bring about: a vehicle driving out is
// gone already, one sent into a crash will stand at its start again.
TEST_F(Hint, ItCountsWhatIsDrivingAsTheRulesWillEndIt) {
  const struct Case {
    const char* what;
    Json board;
    const char* send;  // tapped just before the press
    const char* expected;
    const char* log;
  } cases[] = {
      {"driving out: gone", OneLane(), "front", "rear", "Hint: rear"},
      {"sent into a crash: back at its start, and no order clears the board", Deadlock(true), "east", "free",
       "Hint: free (free now; no order clears the board any more)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Stock(2);
    OpenBoard(c.board);
    ASSERT_TRUE(V(c.send).OnTap().accepted);
    Run(0.05);
    ASSERT_TRUE(V(c.send).canMove) << "still under way";
    ASSERT_TRUE(Click(kHint));
    EXPECT_EQ(Marked(), c.expected);
    EXPECT_TRUE(log.Contains(c.log));
  }
}

// A press with no vehicle that can go says so for a moment and costs nothing: no use, no ad.
TEST_F(Hint, WithNothingToShowItSaysSoAndCostsNothing) {
  for (const int stock : {1, 0}) {
    SCOPED_TRACE("stock " + std::to_string(stock));
    Stock(stock);
    OpenBoard(Deadlock(false));
    ASSERT_TRUE(Click(kHint));
    EXPECT_EQ(Bar().ShownHint(), nullptr);
    EXPECT_TRUE(Shown("PowerUps/HintNotice"));
    EXPECT_EQ(store().GetInt("HintPowerCount"), stock);
    EXPECT_TRUE(ButtonAt(kHint).interactable);
    Run(HintPulse::kDuration);
    EXPECT_FALSE(Shown("PowerUps/HintNotice"));
  }
}

// --- how it shows --------------------------------------------------------------------------------

TEST_F(Hint, ItsMarkPulsesForTwoSecondsOrUntilItsVehicleIsSent) {
  Stock(3);
  OpenBoard(OneLane());
  ASSERT_TRUE(Click(kHint));
  HintPulse* pulse = Bar().ShownHint();
  ASSERT_NE(pulse, nullptr);
  EXPECT_EQ(pulse->VehicleName(), "front");
  // A glow the window draws, on the road under the vehicle.
  const engine::GameObject& glow = *pulse->gameObject().FindChild("Glow");
  ASSERT_NE(glow.GetComponent<engine::MeshRenderer>(), nullptr);
  EXPECT_TRUE(glow.ActiveInHierarchy());
  const glm::vec3 at = pulse->transform().Position(), car = V("front").transform().Position();
  EXPECT_FLOAT_EQ(at.x, car.x);
  EXPECT_FLOAT_EQ(at.z, car.z);
  // It swells and settles.
  float smallest = 10.0f, largest = 0.0f;
  for (int i = 0; i < 100; ++i) {
    game.loop().StepFrame();
    const float s = glow.transform().LocalScale().x;
    smallest = std::min(smallest, s);
    largest = std::max(largest, s);
  }
  EXPECT_LT(smallest, 1.05f);
  EXPECT_GT(largest, 1.0f + HintPulse::kGrowth * 0.9f);
  EXPECT_FALSE(ButtonAt(kHint).interactable) << "one use, one mark";
  EXPECT_EQ(store().GetInt("HintPowerCount"), 2);

  Run(HintPulse::kDuration - 0.5 + 0.05);
  EXPECT_EQ(Bar().ShownHint(), nullptr) << "about two seconds";
  EXPECT_EQ(Board(HintPulse::kObjectName), nullptr);
  game.loop().StepFrame();
  EXPECT_TRUE(ButtonAt(kHint).interactable);

  ASSERT_TRUE(Click(kHint));
  EXPECT_EQ(Marked(), "front");
  ASSERT_EQ(Touch("front"), &V("front"));
  game.loop().StepFrame();
  EXPECT_EQ(Bar().ShownHint(), nullptr) << "gone with the tap";
  game.loop().StepFrame();
  EXPECT_TRUE(ButtonAt(kHint).interactable);
  EXPECT_EQ(store().GetInt("HintPowerCount"), 1);
}

// --- what it costs -------------------------------------------------------------------------------

// Locked until level 20; reaching it (however) unlocks it with one use. Every use is written to
// the store as it is spent, and a later launch on the same store starts from it.
TEST_F(Hint, ItsStockIsStoredAndOutlivesTheStore) {
  engine::test::TempDir dir;
  const std::filesystem::path file = dir.Path() / "prefs.db";
  std::unique_ptr<engine::SqlitePrefs> disk = engine::SqlitePrefs::Open(file);
  ASSERT_TRUE(disk && disk->IsPersistent());
  engine::PlayerPrefs::Use(disk.get());

  OpenLevel(19);
  EXPECT_TRUE(Shown("PowerUps/Hint/Locked"));
  EXPECT_EQ(Screen("PowerUps/Hint/Locked/LevelText")->GetComponent<engine::Text>()->text, "LVL 20");
  EXPECT_TRUE(Click(kHint));
  EXPECT_EQ(Bar().ShownHint(), nullptr) << "the button of a locked power-up does nothing";
  EXPECT_FALSE(disk->HasKey("HintPowerCount"));

  OpenLevel(21);
  EXPECT_FALSE(Shown("PowerUps/Hint/Locked"));
  EXPECT_EQ(disk->GetInt("HintPowerUnlocked"), 1);
  EXPECT_EQ(disk->GetInt("HintPowerCount"), 1);
  EXPECT_EQ(CountText(), "1");
  Bar().HintPowerUpIncrease(2);  // a reward elsewhere
  EXPECT_EQ(CountText(), "3");
  ASSERT_TRUE(Click(kHint));
  EXPECT_FALSE(Marked().empty());
  EXPECT_EQ(CountText(), "2");
  EXPECT_EQ(disk->GetInt("HintPowerCount"), 2);

  engine::PlayerPrefs::Use(&store());
  disk.reset();
  disk = engine::SqlitePrefs::Open(file);
  ASSERT_TRUE(disk);
  EXPECT_EQ(disk->GetInt("HintPowerUnlocked"), 1);
  EXPECT_EQ(disk->GetInt("HintPowerCount"), 2);
  engine::PlayerPrefs::Use(disk.get());
  OpenLevel(22);
  EXPECT_EQ(CountText(), "2") << "unlocked once: no second starting stock";
  EXPECT_FALSE(Shown("PowerUps/Hint/AdIcon"));
  engine::PlayerPrefs::Use(&store());
}

// With no stock the button offers a rewarded ad. One that is not earned changes nothing; an earned
// one is the hint: the granted use is spent on it at once, and nothing else is. When nothing can go
// by the time the reward comes, the use stays in stock.
TEST_F(Hint, AnEmptyStockOffersAnAdWhoseRewardIsTheHint) {
  Stock(0);
  OpenBoard(OneLane());
  EXPECT_TRUE(Shown("PowerUps/Hint/AdIcon"));
  ASSERT_TRUE(Click(kHint));  // no ad can be shown here: it fails
  Run(0.5);
  EXPECT_EQ(Bar().ShownHint(), nullptr);
  EXPECT_EQ(store().GetInt("HintPowerCount"), 0);
  EXPECT_TRUE(Shown("PowerUps/Hint/AdIcon"));

  Bar().HintPowerOnAdSuccess();
  EXPECT_EQ(Marked(), "front");
  EXPECT_EQ(store().GetInt("HintPowerCount"), 0);
  EXPECT_EQ(CountText(), "0");
  EXPECT_TRUE(Shown("PowerUps/Hint/AdIcon"));

  ASSERT_EQ(Touch("front"), &V("front"));
  Settle();
  ASSERT_TRUE(V("rear").OnTap().accepted);
  Settle();
  Bar().HintPowerOnAdSuccess();  // the board is clear
  EXPECT_EQ(Bar().ShownHint(), nullptr);
  EXPECT_EQ(store().GetInt("HintPowerCount"), 1) << "the earned use is kept";
  EXPECT_FALSE(Shown("PowerUps/Hint/AdIcon"));
}

// --- the board's own reckoning -------------------------------------------------------------------

// The choice from a state given outright: the solver's first move, or another free vehicle when
// that one cannot be tapped now.
TEST(LevelHintChoice, TheSolversFirstMoveUnlessItCannotBeTappedNow) {
  using State = LevelHint::LiveVehicle::State;
  Json doc = {{"format", 1},
              {"vehicles",
               {Car("a", {-6, 0.6f, -4}, 0, {-6, 0.6f, 40}), Car("b", {0, 0.6f, -4}, 0, {0, 0.6f, 40}),
                Car("c", {6, 0.6f, -4}, 0, {6, 0.6f, 40})}}};
  const BoardReadResult read = ReadBoardText(doc.dump(), "three.json");
  ASSERT_TRUE(read.board) << read.error;
  const LevelHint hint(*read.board, BoardModelSettings{});
  auto parked = [&hint](const std::string& name) {
    const BoardModel::Car& car = hint.Model().Cars()[*hint.Model().FindCar(name)];
    return LevelHint::LiveVehicle{name, State::Parked, true, car.motion.BoxAt(0).center};
  };
  const struct Case {
    const char* what;
    std::vector<LevelHint::LiveVehicle> vehicles;
    LevelHint::Source source;
    const char* expected;
  } cases[] = {
      {"all parked", {parked("a"), parked("b"), parked("c")}, LevelHint::Source::Solver, "a"},
      {"a gone", {parked("b"), parked("c")}, LevelHint::Source::Solver, "b"},
      {"a held back by a tutorial",
       {{"a", State::Parked, false, parked("a").at}, parked("b"), parked("c")},
       LevelHint::Source::Solver,
       "b"},
      {"a on its way back", {{"a", State::Returning, true, parked("a").at}, parked("b")}, LevelHint::Source::Solver,
       "b"},
      {"only a left, fading out", {{"a", State::Left, true, parked("a").at}}, LevelHint::Source::None, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const LevelHint::Pick pick = hint.Choose(c.vehicles, false);
    EXPECT_EQ(pick.source, c.source);
    EXPECT_EQ(pick.vehicle, c.expected);
  }
}

}  // namespace
}  // namespace game
