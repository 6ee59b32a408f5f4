/*
 * Copies day and reward into the card's texts in one call and state into its colour and marks in
 * another, skipping widgets left null.
 */
#include "game/daily/DailyRewardCard.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/Widgets.h"

namespace game {

void DailyRewardCard::Initialize() {
  if (dayText) dayText->SetText("Day " + std::to_string(day));
  if (amountText) {
    // The combined reward names what it holds; the others show their amount.
    amountText->SetText(reward.unit == "PowerUps and 150 Coins" ? std::to_string(reward.reward) + " + 150" : std::to_string(reward.reward));
  }
  if (icon) icon->SetText(reward.sprite);
}

// Nothing here watches state, so call this again after changing it; a later day gets the faint
// white background and neither mark.
void DailyRewardCard::Refresh() {
  if (background) {
    background->color = state == UNCLAIMED_AVAILABLE ? ui::kGold
                        : state == CLAIMED         ? glm::vec4{0.2f, 0.55f, 0.35f, 1.0f}
                                                   : glm::vec4{1.0f, 1.0f, 1.0f, 0.16f};
  }
  if (claimedMark) claimedMark->SetActive(state == CLAIMED);
  if (highlight) highlight->SetActive(state == UNCLAIMED_AVAILABLE);
}

}  // namespace game
