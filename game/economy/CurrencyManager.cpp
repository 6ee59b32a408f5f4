/*
 * Keeps the in-memory coin total in step with the prefs and shows it in labels that may come and
 * go with their scenes. Credits are stored before the count-up starts, so the saved total does not
 * depend on the animation finishing.
 */
#include "game/economy/CurrencyManager.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/gameplay/UserData.h"

namespace game {

namespace {

void Show(const engine::ObjectRef<engine::Text>& label, int value) {
  if (engine::Text* t = label.Get()) t->SetText(std::to_string(value));
}

}  // namespace

void CurrencyManager::Awake() {
  if (ClaimInstance()) {
    world().DontDestroyOnLoad(gameObject());
  } else {
    // Awake carries on after this, so a duplicate also reloads the total and fills its own label.
    world().Destroy(gameObject());
  }
  UserData::coins = engine::PlayerPrefs::GetInt(UserData::prefs_coins, 0);
  engine::LogInfo("Cash : " + std::to_string(UserData::coins));
  Show(cashText, UserData::coins);
}

void CurrencyManager::AddCash(int amount) {
  currentValue = UserData::coins;
  UserData::coins += amount;
  engine::PlayerPrefs::SetInt(UserData::prefs_coins, UserData::coins);
  endValue = UserData::coins;
  Run(currentValue, endValue);
}

void CurrencyManager::UpdateCashText() {
  // The stored value replaces the one in memory, so a change not yet saved is dropped.
  UserData::coins = engine::PlayerPrefs::GetInt(UserData::prefs_coins, 0);
  Show(cashText, UserData::coins);
  Show(successCoinsBarText, UserData::coins);
}

// cashText keeps the old total until ShowFinal.
void CurrencyManager::ShowCounting(int value) { Show(successCoinsBarText, value); }

void CurrencyManager::ShowFinal(int value) {
  Show(cashText, value);
  Show(successCoinsBarText, value);
}

void CurrencyManager::OnCloned(const engine::CloneMap& map) {
  RollingCounter::OnCloned(map);
  successCoinsBarText = engine::ObjectRef<engine::Text>(map.Map(successCoinsBarText.Get()));
  cashText = engine::ObjectRef<engine::Text>(map.Map(cashText.Get()));
}

}  // namespace game
