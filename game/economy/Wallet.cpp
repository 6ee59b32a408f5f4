/*
 * Changes the coin total by reading the stored balance, working out the new total and passing it
 * to Store. Store updates memory, writes and flushes the preference, and only then refreshes the
 * labels if asked. Negative amounts are turned away before the balance is read.
 */
#include "game/economy/Wallet.h"

#include <limits>
#include <string>

#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/economy/CurrencyManager.h"
#include "game/flow/UIManager.h"
#include "game/gameplay/UserData.h"
#include "game/menus/UI_MainMenu.h"

namespace game {

int Wallet::Balance() {
  UserData::coins = engine::PlayerPrefs::GetInt(UserData::prefs_coins, 0);
  return UserData::coins;
}

namespace {

// A total never wraps round: it stops at the largest count the store holds.
int Added(int balance, int amount) {
  // Comparing with max - amount avoids forming a sum that would overflow. The subtraction itself
  // stays in range because both callers have already refused negative amounts.
  return balance > std::numeric_limits<int>::max() - amount ? std::numeric_limits<int>::max() : balance + amount;
}

}  // namespace

void Wallet::Credit(int amount) {
  if (amount < 0) {
    engine::LogWarning("Wallet: refused a credit of " + std::to_string(amount) + " coins");
    return;
  }
  Store(Added(Balance(), amount), true);
}

void Wallet::CreditShownLater(int amount) {
  if (amount < 0) {
    engine::LogWarning("Wallet: refused a credit of " + std::to_string(amount) + " coins");
    return;
  }
  Store(Added(Balance(), amount), false);
}

bool Wallet::Spend(int amount) {
  if (amount < 0) {
    engine::LogWarning("Wallet: refused a spend of " + std::to_string(amount) + " coins");
    return false;
  }
  const int balance = Balance();
  // An exact match is enough: 100 coins pay for 100 and leave 0.
  if (balance < amount) return false;
  Store(balance - amount, true);
  return true;
}

void Wallet::Store(int total, bool refreshLabels) {
  UserData::coins = total;
  engine::PlayerPrefs::SetInt(UserData::prefs_coins, total);
  engine::PlayerPrefs::Save();
  // The total is already saved here, so skipping the labels loses nothing.
  if (!refreshLabels) return;
  if (UI_MainMenu::instance) UI_MainMenu::instance->UpdateCashText();
  if (UIManager::Instance) UIManager::Instance->UpdateCashText();
  if (CurrencyManager::Instance) CurrencyManager::Instance->UpdateCashText();
}

}  // namespace game
