#pragma once
// The star design of the game's rating dialog: five stars to tap, a close button, and a lower
// button that reads "Not Now" until a star is chosen and "Submit" after. Submitting records that
// the player rated (never asked again); four or five stars go on to the store's review sheet.
// Closing, or "Not Now", records nothing, so the prompt may come again.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class RateUSManager : public engine::Component {
 public:
  std::vector<engine::GameObject*> filledStars;  // in order, star 1 first
  engine::Text* NotNowButtonTxt = nullptr;
  engine::Button* NotNowBtn = nullptr;
  engine::Button* CloseBtn = nullptr;
  engine::GameObject* parentObj = nullptr;  // the dialog's root
  int32_t mIndex = 0;                       // stars chosen

  void onRateClicked(int32_t index);
  void closePanel();
  void closeButtonPressed();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Hide();
};

}  // namespace game
