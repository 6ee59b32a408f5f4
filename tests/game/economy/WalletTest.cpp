// Coins changed through the wallet: memory, the store and the labels on screen move together, a
// spend the player cannot afford changes nothing, and bad amounts are refused.

#include <gtest/gtest.h>

#include <limits>

#include "engine/prefs/PlayerPrefs.h"
#include "game/economy/Wallet.h"
#include "game/gameplay/UserData.h"
#include "tests/game/economy/CoinFixture.h"

namespace game::testing {
namespace {

class WalletTest : public CoinWorld {};

TEST_F(WalletTest, CreditsAndSpendsReachTheStoreAndEveryLabelAtOnce) {
  MenuCoins menu;
  Open("Menu", [&](engine::Scene& s) { menu = BuildMenuCoins(s); });
  engine::PlayerPrefs::SetInt(UserData::prefs_coins, 120);
  UserData::coins = 0;  // memory behind the store, as after another scene's change

  Wallet::Credit(30);
  EXPECT_EQ(UserData::coins, 150);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(UserData::prefs_coins), 150);
  EXPECT_EQ(menu.menu->cashText[0]->text, "150");
  EXPECT_EQ(menu.menu->cashText[1]->text, "150");

  EXPECT_TRUE(Wallet::Spend(100));
  EXPECT_EQ(engine::PlayerPrefs::GetInt(UserData::prefs_coins), 50);
  EXPECT_EQ(menu.menu->cashText[0]->text, "50");

  EXPECT_FALSE(Wallet::Spend(51)) << "more than the player has";
  EXPECT_TRUE(Wallet::Spend(50)) << "exactly what the player has";
  EXPECT_EQ(Wallet::Balance(), 0);

  Wallet::Credit(-5);
  EXPECT_FALSE(Wallet::Spend(-5));
  EXPECT_EQ(Wallet::Balance(), 0) << "negative amounts change nothing";

  engine::PlayerPrefs::SetInt(UserData::prefs_coins, std::numeric_limits<int>::max() - 1);
  Wallet::Credit(500);
  EXPECT_EQ(Wallet::Balance(), std::numeric_limits<int>::max()) << "a total stops at the largest count";
}

}  // namespace
}  // namespace game::testing
