#pragma once
// The multiplier bar of the level-complete panel (level 6 on): a highlight runs to and fro over
// seven multiplier cells, one cell every 0.08 s of game time, holding each end cell for two
// steps. Its button freezes the bar and plays a rewarded video; watched to the end, the level's
// reward is paid times the frozen multiplier and the next level follows 3 s (real time) later.
// An ad that is not watched to the end leaves the bar frozen and its button ready to try again.
//
// The reward is credited and stored the moment the ad pays, once, before the coins fly: a scene
// change before they land keeps it.

#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class RewardBar : public engine::Component {
 public:
  static constexpr int kCells = 7;

  std::array<engine::Image*, kCells> DullShapes{};
  std::array<engine::Image*, kCells> SelectionOutline{};
  engine::Button* RewardXButton = nullptr;
  engine::Text* buttonText = nullptr;
  engine::Text* rwardBarCashText = nullptr;
  std::array<int32_t, kCells> rewardXValues{2, 3, 4, 5, 4, 3, 2};
  int32_t XReward = 0;  // the highlighted cell
  float delay = 0.08f;  // seconds of game time per step
  engine::RoutineHandle barRoutine;
  bool isAnimRunning = false;
  int32_t Dir = 1;  // +1 or -1; kept when the bar is enabled again

  // The claim button: freezes the bar and asks for the `Reward` / "RewardBar" rewarded video.
  void RewardXButtonPressed();
  // The video was watched to the end: pays vehicles x multiplier and goes on to the next level.
  void RewardComplete();
  // Highlights cell `index` (below 0 counts as 0).
  void ActivateReward(int index);
  // One move of the highlight, with the button's text.
  void Step();
  int Multiplier() const { return rewardXValues[static_cast<size_t>(XReward)]; }

 protected:
  void OnEnable() override;
  void OnCloned(const engine::CloneMap& map) override;

 private:
  engine::Routine Run();
  bool paid_ = false;
};

}  // namespace game
