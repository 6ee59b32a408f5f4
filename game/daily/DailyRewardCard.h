#pragma once
// One day of the calendar on screen: its day number, its reward, and how it looks for its state
// (claimable now, a later day, claimed).

#include <string>

#include "engine/core/Component.h"
#include "game/daily/DailyRewards.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class DailyRewardCard : public engine::Component {
 public:
  enum State { UNCLAIMED_AVAILABLE = 0, UNCLAIMED_UNAVAILABLE = 1, CLAIMED = 2 };

  CalendarReward reward;
  int day = 0;
  State state = UNCLAIMED_UNAVAILABLE;

  engine::Text* dayText = nullptr;
  engine::Text* amountText = nullptr;
  engine::Text* icon = nullptr;
  engine::Image* background = nullptr;
  engine::GameObject* claimedMark = nullptr;
  engine::GameObject* highlight = nullptr;

  // Writes the day and the reward.
  void Initialize();
  // Shows the state.
  void Refresh();
};

}  // namespace game
