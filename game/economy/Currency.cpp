/*
 * Updates the coin total in memory and in the prefs first, then lets the rolling counter present
 * the change. The counter's values come back through ShowCounting and ShowFinal, which write them
 * to the labels.
 */
#include "game/economy/Currency.h"

#include <string>

#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/flow/UIManager.h"
#include "game/gameplay/UserData.h"
#include "game/menus/UI_MainMenu.h"

namespace game {

namespace {

void ShowOnMenu(int value) {
  UI_MainMenu* menu = UI_MainMenu::instance;
  if (!menu) return;
  for (engine::Text* label : menu->cashText) {
    if (label) label->SetText(std::to_string(value));
  }
}

}  // namespace

void Currency::Awake() { ClaimInstance(); }

void Currency::AddCash(int amount) {
  currentValue = UserData::coins;
  UserData::coins += amount;
  engine::PlayerPrefs::SetInt(UserData::prefs_coins, UserData::coins);
  endValue = UserData::coins;
  engine::LogInfo("Cash : " + std::to_string(UserData::coins));
  Run(currentValue, endValue);
}

// The total must already include `amount`: with 500 coins after a credit of 100, the labels run
// from 400 to 500.
void Currency::ShowCredited(int amount) { Run(UserData::coins - amount, UserData::coins); }

void Currency::ShowCounting(int value) { ShowOnMenu(value); }

void Currency::ShowFinal(int value) {
  ShowOnMenu(value);
  UIManager* level = UIManager::Instance;
  // The instance pointer can still be set after its object was destroyed.
  if (level && !level->IsDestroyed() && level->cashText) level->cashText->SetText(std::to_string(value));
}

}  // namespace game
