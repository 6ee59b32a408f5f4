#pragma once
// The main menu's own controller: starts the SDK for the game (the menu is where the game first
// asks for ads), shows the coins and the power-up stock, hides the remove-ads offer once ads are
// removed, and owns the native-ad slot.

#include <array>
#include <cstdint>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class UI_MainMenu : public engine::Component {
 public:
  static inline UI_MainMenu* instance = nullptr;  // the first one created

  engine::GameObject* dailyRewardPanel = nullptr;
  std::array<engine::Text*, 2> cashText{};  // the two coin labels; both show the coins
  engine::Text* pedestrianPowerCountText = nullptr;
  engine::Text* hollowCarCountText = nullptr;
  engine::GameObject* movingCashDailyReward = nullptr;
  engine::GameObject* walkingPeopleFUT = nullptr;
  engine::GameObject* DoubleRoadFUT = nullptr;
  int32_t firstTimeWalkingPeople = 0;  // not used by the menu
  int32_t firstTimeDoubleRoad = 0;     // not used by the menu
  engine::GameObject* native_Ad = nullptr;  // none until native ads are built
  engine::GameObject* removeAdsButton = nullptr;
  // Where rewards fly to on this screen.
  engine::GameObject* cashPos = nullptr;
  engine::GameObject* pedestrianPos = nullptr;
  engine::GameObject* hollowCarPos = nullptr;

  // Reloads "coins" into UserData and both coin labels.
  void UpdateCashText();
  // Add `reward` to the stored stock and show the new value.
  void PedestrianVanishCountIncrease(int reward);
  void HollowCarCountIncrease(int reward);
  // Shows or hides the native-ad slot (logs when there is none).
  void SetNativeaAd(bool enable);

  ~UI_MainMenu() override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  // The menu's two stock labels from the store (a stock never granted reads 0).
  void ShowPowerUpCounts();
};

}  // namespace game
