// The count-out of single coins: one coin at a time where the start position says, each gone
// after its time, the coins stored at the end, and nothing left over when the scene goes first.

#include <gtest/gtest.h>

#include <algorithm>

#include <glm/vec3.hpp>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "game/economy/CoinMovingAnimation.h"
#include "game/gameplay/UserData.h"
#include "tests/game/economy/CoinFixture.h"

namespace game::testing {
namespace {

class CountOut : public CoinWorld {
 protected:
  CountOut() {
    Open("Level", [this](engine::Scene& scene) {
      engine::GameObject& coin = scene.CreateObject("CoinTemplate");
      coin.SetActive(false);
      engine::GameObject& start = scene.CreateObject("Start");
      start.transform().SetLocalPosition({3.0f, 4.0f, 0.0f});
      engine::GameObject& owner = scene.CreateObject("Reward");
      animation = &owner.AddComponent<CoinMovingAnimation>();
      animation->coinImage = &coin;
      animation->startPosition = &start;
    });
    UserData::coins = 42;
  }
  size_t Shown() const { return animation->gameObject().ChildCount(); }

  CoinMovingAnimation* animation = nullptr;
};

TEST_F(CountOut, ShowsOneCoinAtATimeThenStoresTheCoins) {
  EXPECT_EQ(CoinMovingAnimation::Instance, animation);
  animation->StartRewardAnimation(3);
  int made = 0;
  size_t before = 0;
  size_t most = 0;
  auto watch = [&] {
    if (Shown() > before) {
      ++made;
      EXPECT_EQ(animation->gameObject().Child(Shown() - 1).transform().LocalPosition(), glm::vec3(3.0f, 4.0f, 0.0f));
    }
    before = Shown();
    most = std::max(most, Shown());
  };
  Play(0.5, watch);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(UserData::prefs_coins, -1), -1) << "nothing is stored before the end";
  Play(1.0, watch);
  EXPECT_EQ(made, 3);
  EXPECT_EQ(most, 1u);
  EXPECT_EQ(Shown(), 0u);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(UserData::prefs_coins, -1), 42);
  EXPECT_EQ(UserData::coins, 42) << "a count-out changes no total";
}

TEST_F(CountOut, EndsWithItsScene) {
  animation->StartRewardAnimation(5);
  Play(0.3);  // a coin is showing, its removal pending
  ASSERT_EQ(Shown(), 1u);
  world.scenes().LoadScene("Elsewhere");
  loop.StepFrame();
  EXPECT_EQ(world.tweens().ActiveCount(), 0);
  Play(3.0);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(UserData::prefs_coins, -1), -1);
}

}  // namespace
}  // namespace game::testing
