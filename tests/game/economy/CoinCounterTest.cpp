// The rolling coin counter and the components that credit coins with it: rounding, game time,
// overlapping counts, crediting and storing, and the manager that outlives its scene.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/time/Clock.h"
#include "engine/ui/Text.h"
#include "game/economy/Currency.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/RollingCounter.h"
#include "game/flow/UIManager.h"
#include "game/gameplay/UserData.h"
#include "game/menus/UI_MainMenu.h"
#include "tests/game/economy/CoinFixture.h"

namespace game::testing {
namespace {

// Checks the rolling count from its arithmetic up to the components that credit coins with it. The
// first test calls the pure value function; the others build a small scene, start a count or a
// credit, step frames with Play and read labels, store and log between steps. The fixtures build
// on each other: Crediting puts 20 coins in the store, and Managing then loads a scene whose
// manager starts from them. Checks made between two Play calls sample a count under way, so the
// played times must stay matched to RollingCounter::kDuration.
TEST(RollingCounterValue, RoundsHalvesToEvenAndKeepsToTheCount) {
  struct Case {
    int from;
    int to;
    double elapsed;
    double duration;
    int shown;
  };
  // 0.375 is exactly half of 0.75, so 0 to 5 gives the tie 2.5 and shows 2, while 0 to 7 gives 3.5
  // and shows 4. In the last row the two ends add up to more than an int holds, and a float could
  // not represent 2000000050 exactly.
  const Case cases[] = {
      {0, 5, 0.375, 0.75, 2},      // 2.5
      {0, 7, 0.375, 0.75, 4},      // 3.5
      {0, 1, 0.375, 0.75, 0},      // 0.5
      {0, 3, 0.375, 0.75, 2},      // 1.5
      {0, -5, 0.375, 0.75, -2},    // -2.5
      {10, 20, 0.3, 0.75, 14},     // 14.0
      {10, 20, 0.6375, 0.75, 18},  // 18.5
      {100, 0, 0.375, 0.75, 50},   // counting down
      {40, 40, 0.3, 0.75, 40},
      {0, 100, -1.0, 0.75, 0},     // before the start
      {0, 100, 9.0, 0.75, 100},    // long past the end
      {0, 100, 0.0, 0.0, 100},     // no duration: at the end
      {2000000000, 2000000100, 0.375, 0.75, 2000000050},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RollingCounter::ValueAt(c.from, c.to, c.elapsed, c.duration), c.shown)
        << c.from << " -> " << c.to << " at " << c.elapsed;
  }
}

// A label with a counter beside it, as the level screen holds one.
class Counting : public CoinWorld {
 protected:
  Counting() {
    Open("Level", [this](engine::Scene& scene) {
      engine::GameObject& bar = scene.CreateObject("CoinBar");
      label = &bar.AddComponent<engine::Text>();
      counter = &bar.AddComponent<RollingCounter>();
      counter->SetLabel(label);
    });
  }
  // std::stoi throws on text that does not begin with a number, so call this only once Run has
  // written the label.
  int Shown() const { return std::stoi(label->text); }

  engine::Text* label = nullptr;
  RollingCounter* counter = nullptr;
};

TEST_F(Counting, CountsUpOnGameTimeAndEndsOnTheTotal) {
  counter->Run(100, 200);
  EXPECT_EQ(Shown(), 100) << "the first value is shown at once";
  EXPECT_TRUE(counter->IsCounting());

  // Paused, the game clock barely moves: a second of real time changes nothing.
  world.clock().SetTimeScale(engine::Clock::kPausedTimeScale);
  // Play works out its number of frames from the loop's step, not from the game clock, so a full
  // second of frames still runs while paused.
  Play(1.0);
  EXPECT_EQ(Shown(), 100);
  world.clock().SetTimeScale(1.0f);

  std::vector<int> seen;
  // The extra 0.02 s leaves room for the final value, since Play rounds to whole frames.
  Play(RollingCounter::kDuration + 0.02, [&] { seen.push_back(Shown()); });
  EXPECT_EQ(Shown(), 200);
  EXPECT_EQ(counter->currentValue, 200);
  EXPECT_FALSE(counter->IsCounting());
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
  // The middle sample falls close to half the duration, where a count from 100 to 200 passes 150.
  // The tolerance absorbs the extra 0.02 s and the frame rounding.
  EXPECT_NEAR(seen[seen.size() / 2], 150, 3);
}

TEST_F(Counting, EqualStartAndEndShowsTheValueThroughout) {
  counter->Run(50, 50);
  // Starts with the value shown before any frame has run, which the callback would miss.
  std::vector<int> seen{Shown()};
  Play(RollingCounter::kDuration + 0.02, [&] { seen.push_back(Shown()); });
  for (int v : seen) EXPECT_EQ(v, 50);
  EXPECT_FALSE(counter->IsCounting());
}

TEST_F(Counting, ALaterCountStartsFromItsOwnStartAndTheLastToFinishLeavesTheTotal) {
  counter->Run(0, 10);
  Play(0.1);
  counter->Run(10, 30);
  EXPECT_EQ(Shown(), 10);
  // With a duration of 0.75 s the first count ends at 0.75 and the second, started at 0.1, at
  // 0.85. This stops at 0.80, so the end of the first must not make IsCounting false; the next 0.1
  // s passes 0.85.
  Play(RollingCounter::kDuration - 0.05);  // the first count is over, the second is not
  EXPECT_TRUE(counter->IsCounting());
  Play(0.1);
  EXPECT_EQ(Shown(), 30);
  EXPECT_EQ(counter->currentValue, 30);
  EXPECT_FALSE(counter->IsCounting());
}

TEST_F(Counting, AHiddenCounterShowsTheTotalAtOnce) {
  // It cannot run a routine: without this the label would keep the old total.
  counter->gameObject().SetActive(false);
  // Drops messages from the setup, so the empty log below speaks for Run alone.
  log.Clear();
  counter->Run(5, 9);
  EXPECT_EQ(Shown(), 9);
  EXPECT_EQ(counter->currentValue, 9);
  EXPECT_TRUE(log.Messages().empty());
}

// --- crediting ------------------------------------------------------------------------------

class Crediting : public CoinWorld {
 protected:
  // Runs before the body of a derived fixture's constructor, so a scene loaded there already finds
  // the 20 coins.
  Crediting() { engine::PlayerPrefs::SetInt(UserData::prefs_coins, 20); }
};

TEST_F(Crediting, CurrencyStoresEachCreditAtOnceAndCountsTheMenuUp) {
  UI_MainMenu* menu = nullptr;
  UIManager* level = nullptr;
  Currency* currency = nullptr;
  Open("Menu", [&](engine::Scene& scene) {
    engine::GameObject& m = scene.CreateObject("Menu");
    menu = &m.AddComponent<UI_MainMenu>();
    menu->cashText = {&m.AddChild("Cash").AddComponent<engine::Text>(),
                      &m.AddChild("Wallet").AddComponent<engine::Text>()};
    engine::GameObject& hud = scene.CreateObject("LevelHud");
    level = &hud.AddComponent<UIManager>();
    level->cashText = &hud.AddChild("CashText").AddComponent<engine::Text>();
    currency = &scene.CreateObject("Currency").AddComponent<Currency>();
  });
  // Open has run one frame; the menu's labels must show the stored 20 before the first credit.
  loop.StepFrame();
  ASSERT_EQ(Currency::Instance, currency);
  ASSERT_EQ(menu->cashText[0]->text, "20");

  currency->AddCash(10);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(UserData::prefs_coins, 0), 30);
  EXPECT_EQ(menu->cashText[0]->text, "20");
  Play(0.1);
  // Lands 0.1 s into the first count, when the rolling value is only about 21. The new total must
  // come from the 30 already credited, giving 50, and not from the number on display.
  currency->AddCash(20);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(UserData::prefs_coins, 0), 50);
  EXPECT_EQ(UserData::coins, 50);
  EXPECT_EQ(log.Count("Cash : 30"), 1u);
  EXPECT_EQ(log.Count("Cash : 50"), 1u);

  Play(RollingCounter::kDuration + 0.1);
  EXPECT_EQ(menu->cashText[0]->text, "50");
  EXPECT_EQ(menu->cashText[1]->text, "50");
  EXPECT_EQ(level->cashText->text, "50") << "the level screen's coins follow at the end";
}

// The manager keeps its labels in the scene that set them, on a root of their own.
class Managing : public Crediting {
 protected:
  Managing() {
    world.scenes().Register("Level", [this](engine::Scene& scene) {
      engine::GameObject& hud = scene.CreateObject("Hud");
      engine::Text& bar = hud.AddChild("SuccessCoinsBar").AddComponent<engine::Text>();
      engine::Text& cash = hud.AddChild("CashText").AddComponent<engine::Text>();
      CurrencyManager& m = scene.CreateObject("CurrencyManager").AddComponent<CurrencyManager>();
      m.successCoinsBarText = engine::ObjectRef<engine::Text>(&bar);
      m.cashText = engine::ObjectRef<engine::Text>(&cash);
      // The builder runs again on each load of the scene, so these two point at the newest labels,
      // and a copy taken before a reload goes stale.
      barText = &bar;
      cashText = &cash;
    });
    world.scenes().LoadScene("Level");
    loop.StepFrame();
  }
  engine::Text* barText = nullptr;
  engine::Text* cashText = nullptr;
};

TEST_F(Managing, CountsTheBarAndShowsTheTotalEverywhereAtTheEnd) {
  CurrencyManager* m = CurrencyManager::Instance;
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(log.Contains("Cash : 20"));
  EXPECT_EQ(cashText->text, "20");
  m->AddCash(50);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(UserData::prefs_coins, 0), 70);
  // 0.4 s of 0.75 s puts the bar near 20 + 50 * 0.53, about 47, well inside both bounds. The
  // second 0.4 s takes it past the end.
  Play(0.4);
  EXPECT_GT(std::stoi(barText->text), 20);
  EXPECT_LT(std::stoi(barText->text), 70);
  EXPECT_EQ(cashText->text, "20") << "the total text changes only when the count ends";
  Play(0.4);
  EXPECT_EQ(barText->text, "70");
  EXPECT_EQ(cashText->text, "70");

  // Changes the store behind the manager's back. UpdateCashText must read it again and set memory
  // and both labels without a frame being stepped.
  engine::PlayerPrefs::SetInt(UserData::prefs_coins, 9);
  m->UpdateCashText();
  EXPECT_EQ(UserData::coins, 9);
  EXPECT_EQ(barText->text, "9");
  EXPECT_EQ(cashText->text, "9");
}

TEST_F(Managing, TheFirstStaysForTheRunAndLaterOnesRemoveThemselves) {
  CurrencyManager* first = CurrencyManager::Instance;
  ASSERT_NE(first, nullptr);
  world.scenes().LoadScene("Level");
  loop.StepFrame();
  // The second frame lets the newcomer's removal take effect before the managers are counted.
  loop.StepFrame();
  EXPECT_EQ(CurrencyManager::Instance, first);
  EXPECT_EQ(world.FindObjectsOfType<CurrencyManager>().size(), 1u);
  EXPECT_EQ(log.Count("Cash : 20"), 2u) << "the second one still loads and logs before it goes";
  EXPECT_EQ(cashText->text, "20");

  // Its own labels went with the first scene; crediting still works and writes nowhere stale.
  first->AddCash(5);
  Play(RollingCounter::kDuration + 0.1);
  // The first manager has no label left to read, so the finished count is checked through
  // currentValue: 20 + 5 = 25.
  EXPECT_EQ(first->currentValue, 25);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(UserData::prefs_coins, 0), 25);
}

}  // namespace
}  // namespace game::testing
