/*
 * Picks what the first landing does from the unit string, keeps the caller's image and target on
 * the component, then launches the flight. The two power-up callbacks read the stock from the
 * store when they run, not when they are made, so they show whatever it holds at the landing.
 */
#include "game/economy/MovingCashDailyReward.h"

#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/economy/Currency.h"
#include "game/gameplay/PowerUps.h"
#include "game/menus/UI_MainMenu.h"

namespace game {

namespace {

// The label comes as a pointer to member, so the menu is looked up at the landing; a null menu or
// an unset label is skipped.
void ShowStock(engine::Text* UI_MainMenu::*label, const std::string& key) {
  UI_MainMenu* menu = UI_MainMenu::instance;
  if (!menu || !(menu->*label)) return;
  (menu->*label)->SetText(std::to_string(engine::PlayerPrefs::GetInt(key, 0)));
}

}  // namespace

void MovingCashDailyReward::SpawnCoins(int reward, engine::GameObject* image, engine::GameObject* Destination,
                                       const std::string& Unit) {
  // Launch takes neither of these as an argument, so they are set before it is called.
  Template = image;
  destination = Destination;
  // Stays empty for any other unit, and the flight is launched all the same.
  std::function<void()> onFirstLanding;
  if (Unit == "Cash") {
    onFirstLanding = [this, reward] {
      PulseCashBar([reward] {
        if (Currency* currency = Currency::Instance) {
          currency->ShowCredited(reward);
        } else if (UI_MainMenu* menu = UI_MainMenu::instance) {
          menu->UpdateCashText();
        }
      });
    };
  } else if (Unit == "Pedestrian") {
    onFirstLanding = [] { ShowStock(&UI_MainMenu::pedestrianPowerCountText, PowerUps::kPedestrianVanishPowerCount); };
  } else if (Unit == "HollowCar") {
    onFirstLanding = [] { ShowStock(&UI_MainMenu::hollowCarCountText, PowerUps::kHollowCarPowerCount); };
  }
  // The menu's icons keep the size they were made with.
  Launch(0.0f, std::move(onFirstLanding));
}

void MovingCashDailyReward::OnCloned(const engine::CloneMap& map) {
  CoinFlyIn::OnCloned(map);
  for (engine::GameObject** o :
       {&coinIcon, &pedestrianVanishIcon, &pedestrianVanishTimerIcon, &hollowCarIcon, &hollowCarTimerIcon}) {
    map.Remap(*o);
  }
}

}  // namespace game
