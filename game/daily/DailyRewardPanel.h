#pragma once
// The main menu's daily-reward window around the calendar: the day cards, the claim and close
// buttons, the announcement of a claimed reward with its offer to double it for a rewarded video,
// and the fly-in of what was won. A reward is credited and stored the moment it is claimed (and
// the doubled one the moment the ad is watched); the fly-in only shows it arriving.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace engine {
class Button;
class Canvas;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class DailyRewardCard;
class DailyRewards;

class DailyRewardPanel : public engine::Component {
 public:
  engine::GameObject* dailyRewardCanvas = nullptr;  // the whole window
  DailyRewards* dailyRewards = nullptr;
  engine::Button* buttonClaim = nullptr;
  engine::Button* buttonClose = nullptr;
  bool readyToClaim = false;
  engine::Button* reward2xButton = nullptr;
  engine::Button* noThanksButton = nullptr;
  std::vector<engine::GameObject*> Cards;
  engine::GameObject* NativeAds = nullptr;
  engine::GameObject* panelReward = nullptr;
  engine::Text* textReward = nullptr;
  engine::Button* buttonCloseReward = nullptr;
  engine::Text* imageReward = nullptr;  // the reward's icon
  std::string tempUnit;
  int tempReward = 0;
  bool isDebug = false;
  engine::GameObject* panelDebug = nullptr;
  engine::Button* buttonAdvanceDay = nullptr;
  engine::Button* buttonAdvanceHour = nullptr;
  engine::Button* buttonReset = nullptr;
  engine::Button* buttonReloadScene = nullptr;
  std::vector<DailyRewardCard*> dailyRewardsUI;

  // Grants `amount` of `unit` (stored at once) and starts its fly-in.
  void Grant(const std::string& unit, int amount);
  void Claim();
  void Double();
  // Hides the announcement and the window, and brings the native ad back.
  void CloseWindow();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

 private:
  void Refresh();
  void OnClaimPrize(int day);
  void OnInitialize(bool error, const std::string& message);
  void Show(engine::GameObject* o, bool on);

  engine::ObjectRef<DailyRewards> listenedTo_;  // the calendar these listeners are on
  int claimListener_ = 0;
  int initListener_ = 0;
};

}  // namespace game
