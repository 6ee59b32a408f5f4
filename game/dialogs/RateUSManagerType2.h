#pragma once
// The review-button design of the game's rating dialog: "Rate Us" records that the player rated
// and goes on to the store's review sheet; close and "Not Now" report the cancel.

#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace game {

class RateUSManagerType2 : public engine::Component {
 public:
  std::vector<engine::GameObject*> filledStars;  // decoration
  engine::Button* NotNowBtn = nullptr;
  engine::Button* ReviewButton = nullptr;
  engine::Button* CloseBtn = nullptr;
  engine::GameObject* parentObj = nullptr;

  void onReviewClicked();
  void closePanel();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Hide();
};

}  // namespace game
