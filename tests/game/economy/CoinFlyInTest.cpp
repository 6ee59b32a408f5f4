// The coin fly-ins: how many images fly and where, what the first landing reports or refreshes,
// that nothing of a fly-in outlives its scene, and the ease table.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/audio/AudioLog.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "game/economy/CoinFlyIn.h"
#include "game/gameplay/PowerUps.h"
#include "game/gameplay/UserData.h"
#include "tests/game/economy/CoinFixture.h"

namespace game::testing {
namespace {

// Burst 0.1 s, then every image waits 5 x 0.1 s, then flies for the level screen's 1.2 s.
constexpr double kFirstLanding = 0.1 + 0.5 + MovingCash::kLevelScreenMoveSpeed;
constexpr double kAllDone = kFirstLanding + 0.4 + 0.2;  // the last image, then the bar's pulse

class LevelFlyIn : public CoinWorld {
 protected:
  LevelFlyIn() {
    Open("Level", [this](engine::Scene& scene) { coins = BuildLevelCoins(scene); });
    coins.flyIn->onFirstLanding = [this](int reward) {
      landings.push_back(reward);
      landedAt.push_back(Now());
      barScaleAtLanding = coins.bar->transform().LocalScale().x;
    };
  }
  size_t Flying() const { return coins.layer->ChildCount(); }

  LevelCoins coins;
  std::vector<int> landings;
  std::vector<double> landedAt;
  float barScaleAtLanding = 0.0f;
};

TEST_F(LevelFlyIn, ReportsTheRewardOnceWhateverTheNumberOfImages) {
  struct Case {
    int images;
    int reward;
  };
  for (const Case c : {Case{5, 0}, Case{5, 7}, Case{1, 250}, Case{12, 3}}) {
    SCOPED_TRACE("images " + std::to_string(c.images) + ", reward " + std::to_string(c.reward));
    landings.clear();
    engine::AudioLog::Clear();
    UserData::coins = 40;
    coins.flyIn->numberOfCoins = c.images;
    coins.flyIn->SpawnCoins(c.reward);
    EXPECT_EQ(Flying(), static_cast<size_t>(c.images));
    Play(0.2 * c.images + MovingCash::kLevelScreenMoveSpeed + 0.5);  // the last image and the pulse
    EXPECT_EQ(landings, std::vector<int>{c.reward});
    EXPECT_EQ(Flying(), 0u) << "every image is removed when it lands";
    EXPECT_EQ(engine::AudioLog::Count("CashPick"), static_cast<size_t>(c.images));
    EXPECT_FLOAT_EQ(barScaleAtLanding, CoinFlyIn::kBarPulseScale);
    EXPECT_FLOAT_EQ(coins.bar->transform().LocalScale().x, 1.0f);
    EXPECT_EQ(UserData::coins, 40) << "the fly-in shows coins, it never credits them";
    EXPECT_EQ(world.tweens().ActiveCount(), 0);
  }
}

TEST_F(LevelFlyIn, TwoFlyInsEachReportTheirOwnReward) {
  coins.flyIn->SpawnCoins(3);
  Play(0.05);
  coins.flyIn->SpawnCoins(8);
  Play(kAllDone + 0.1);
  EXPECT_EQ(landings, (std::vector<int>{3, 8}));
}

TEST_F(LevelFlyIn, NoImagesShowNothingAndReportNothing) {
  for (int images : {0, -3}) {
    coins.flyIn->numberOfCoins = images;
    coins.flyIn->SpawnCoins(10);
    EXPECT_EQ(Flying(), 0u);
    EXPECT_EQ(world.tweens().ActiveCount(), 0);
    Play(kAllDone);
    EXPECT_TRUE(landings.empty());
    EXPECT_EQ(engine::AudioLog::Count("CashPick"), 0u);
  }
}

TEST_F(LevelFlyIn, TheBarCountsUpBeforeTheNextLevelOpens) {
  // The next level opens 3 s after the press; the 0.75 s count must be over by then.
  coins.flyIn->SpawnCoins(12);
  const double pressed = Now();
  Play(3.0);
  ASSERT_EQ(landedAt.size(), 1u);
  EXPECT_LT(landedAt[0] - pressed + RollingCounter::kDuration, 3.0);
}

TEST_F(LevelFlyIn, CoinsBurstAroundThePanelAndLandOnTheBarIcon) {
  // The hook comes straight from the landing without a bar to pulse, while the image is still
  // where it landed. The bar is scaled so its icon is not where its own coordinates say.
  coins.flyIn->cashBar = nullptr;
  coins.bar->transform().SetLocalScale({1.5f, 1.5f, 1.0f});
  glm::vec2 landedOn(-1.0f);
  coins.flyIn->onFirstLanding = [&](int) { landedOn = OnScreen(coins.layer->Child(0)); };
  coins.flyIn->SpawnCoins(5);
  const glm::vec2 panel = OnScreen(*coins.panel);
  EXPECT_LT(glm::distance(OnScreen(coins.layer->Child(0)), panel), 1e-3f) << "the images start on the panel";

  Play(0.3);  // the first image has burst and waits for its flight
  EXPECT_NEAR(glm::distance(OnScreen(coins.layer->Child(0)), panel), coins.flyIn->spacing, 1e-3f);
  EXPECT_FLOAT_EQ(coins.layer->Child(0).transform().LocalScale().x, MovingCash::kImageScale);

  Play(kAllDone);
  EXPECT_LT(glm::distance(landedOn, OnScreen(*coins.barIcon)), 1e-3f);
}

// A scene change in any phase of a fly-in: bursting, flying, or pulsing the bar after the first
// landing. Nothing of it may run in the next scene.
TEST_F(LevelFlyIn, NothingOfAFlyInOutlivesItsScene) {
  for (double changeAt : {0.05, 0.9, kFirstLanding + 0.05}) {
    SCOPED_TRACE("scene change at " + std::to_string(changeAt));
    world.scenes().LoadScene("Level");
    loop.StepFrame();
    coins.flyIn->onFirstLanding = [this](int reward) { landings.push_back(reward); };
    landings.clear();
    coins.flyIn->SpawnCoins(6);
    Play(changeAt);
    world.scenes().LoadScene("Elsewhere");
    loop.StepFrame();
    EXPECT_EQ(world.tweens().ActiveCount(), 0) << "the images' and the bar's tweens go with them";
    Play(kAllDone);
    EXPECT_TRUE(landings.empty());
  }
}

TEST_F(LevelFlyIn, ImagesOfARemovedFlyInAreRemovedToo) {
  coins.flyIn->SpawnCoins(4);
  Play(0.2);
  world.Destroy(coins.flyIn->gameObject());
  Play(kAllDone);
  EXPECT_EQ(Flying(), 0u);
  EXPECT_TRUE(landings.empty());
  EXPECT_EQ(world.tweens().ActiveCount(), 0);
}

TEST(CoinFlyInEase, EveryValueMapsToTheEaseOfItsNameAndOthersToOutBounce) {
  static constexpr std::array<const char*, 32> kNames = {
      "Linear",    "InSine",    "OutSine",    "InOutSine", "InQuad",       "OutQuad",   "InOutQuad", "InCubic",
      "OutCubic",  "InOutCubic", "InQuart",   "OutQuart",  "InOutQuart",   "InQuint",   "OutQuint",  "InOutQuint",
      "InExpo",    "OutExpo",   "InOutExpo",  "InCirc",    "OutCirc",      "InOutCirc", "InElastic", "OutElastic",
      "InOutElastic", "InBack", "OutBack",    "InOutBack", "InBounce",     "OutBounce", "InOutBounce", "Flash"};
  for (int value = 0; value < 32; ++value) {
    EXPECT_EQ(engine::EaseName(CoinFlyIn::GetEasingFunction(static_cast<CoinFlyIn::TweenEase>(value))),
              kNames[static_cast<size_t>(value)])
        << value;
  }
  for (int value : {-1, 32, 35, 1000}) {
    EXPECT_EQ(CoinFlyIn::GetEasingFunction(static_cast<CoinFlyIn::TweenEase>(value)), engine::Ease::OutBounce)
        << value;
  }
}

// --- the main menu --------------------------------------------------------------------------

class MenuFlyIn : public CoinWorld {
 protected:
  MenuFlyIn() {
    engine::PlayerPrefs::SetInt(UserData::prefs_coins, 100);
    engine::PlayerPrefs::SetInt(PowerUps::kPedestrianVanishPowerCount, 1);
    engine::PlayerPrefs::SetInt(PowerUps::kHollowCarPowerCount, 2);
    Open("Menu", [this](engine::Scene& scene) { coins = BuildMenuCoins(scene); });
    loop.StepFrame();  // the menu starts and shows the stock
  }
  // What the claim of a reward has stored already, before its fly-in starts.
  void Claimed() {
    UserData::coins = 130;
    engine::PlayerPrefs::SetInt(UserData::prefs_coins, 130);
    engine::PlayerPrefs::SetInt(PowerUps::kPedestrianVanishPowerCount, 4);
    engine::PlayerPrefs::SetInt(PowerUps::kHollowCarPowerCount, 6);
  }
  std::string Shown(engine::Text* t) const { return t ? t->text : "?"; }

  MenuCoins coins;
};

TEST_F(MenuFlyIn, TheFirstLandingBringsTheMenuUpToDateByUnit) {
  struct Case {
    const char* unit;
    const char* cash;
    const char* pedestrian;
    const char* hollowCar;
  };
  for (const Case c : {Case{"Cash", "130", "1", "2"}, Case{"Pedestrian", "100", "4", "2"},
                       Case{"HollowCar", "100", "1", "6"}, Case{"Gems", "100", "1", "2"}}) {
    SCOPED_TRACE(c.unit);
    world.scenes().LoadScene("Menu");
    Play(0.01);
    ASSERT_EQ(Shown(coins.menu->cashText[0]), "100");
    Claimed();
    engine::GameObject* to = coins.coinIcon;
    coins.flyIn->SpawnCoins(30, coins.flyIn->coinIcon, to, c.unit);
    EXPECT_EQ(coins.flyIn->Template, coins.flyIn->coinIcon);
    EXPECT_EQ(coins.flyIn->destination, to);
    Play(0.3);
    ASSERT_GT(coins.layer->ChildCount(), 0u);
    EXPECT_FLOAT_EQ(coins.layer->Child(0).transform().LocalScale().x, 1.0f) << "menu icons keep their size";
    Play(0.1 + 0.5 + coins.flyIn->moveSpeed + 1.5);
    EXPECT_EQ(coins.layer->ChildCount(), 0u);
    EXPECT_EQ(Shown(coins.menu->cashText[0]), c.cash);
    EXPECT_EQ(Shown(coins.menu->cashText[1]), c.cash);
    EXPECT_EQ(Shown(coins.menu->pedestrianPowerCountText), c.pedestrian);
    EXPECT_EQ(Shown(coins.menu->hollowCarCountText), c.hollowCar);
    // Display only: what the claim stored stays as it was.
    EXPECT_EQ(UserData::coins, 130);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(UserData::prefs_coins, 0), 130);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(PowerUps::kPedestrianVanishPowerCount, 0), 4);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(PowerUps::kHollowCarPowerCount, 0), 6);
    // The next round starts from the old stock again.
    engine::PlayerPrefs::SetInt(UserData::prefs_coins, 100);
    engine::PlayerPrefs::SetInt(PowerUps::kPedestrianVanishPowerCount, 1);
    engine::PlayerPrefs::SetInt(PowerUps::kHollowCarPowerCount, 2);
  }
}

TEST_F(MenuFlyIn, CoinsCountUpFromTheTotalBeforeTheReward) {
  Claimed();
  coins.flyIn->SpawnCoins(30, coins.flyIn->coinIcon, coins.coinIcon, "Cash");
  std::vector<int> seen;
  Play(0.1 + 0.5 + coins.flyIn->moveSpeed + 1.5, [&] {
    const std::string& t = coins.menu->cashText[0]->text;
    if (seen.empty() || std::to_string(seen.back()) != t) seen.push_back(std::stoi(t));
  });
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen.front(), 100);
  EXPECT_EQ(seen.back(), 130);
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]);
}

}  // namespace
}  // namespace game::testing
