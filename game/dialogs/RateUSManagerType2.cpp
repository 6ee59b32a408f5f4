/*
 * Runs a rating dialog with one review button. Each way out hides the dialog and logs an event,
 * but only the review button records a rating and opens the review sheet.
 */
#include "game/dialogs/RateUSManagerType2.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "quillora/Quillora.h"

namespace game {

void RateUSManagerType2::OnEnable() {
  if (CloseBtn) CloseBtn->onClick.AddListener([this] { closePanel(); });
  if (NotNowBtn) NotNowBtn->onClick.AddListener([this] { closePanel(); });
  if (ReviewButton) ReviewButton->onClick.AddListener([this] { onReviewClicked(); });
}

// OnEnable adds all three listeners at each opening, so leftovers would make one tap count twice.
void RateUSManagerType2::OnDisable() {
  for (engine::Button* b : {CloseBtn, NotNowBtn, ReviewButton}) {
    if (b) b->onClick.RemoveAllListeners();
  }
}

void RateUSManagerType2::Hide() {
  gameObject().SetActive(false);
  if (parentObj) parentObj->SetActive(false);
}

void RateUSManagerType2::closePanel() {
  Hide();
  if (quillora::Quillora* sdk = quillora::Quillora::Instance()) sdk->logEvent("UserCancelledRating");
}

void RateUSManagerType2::onReviewClicked() {
  if (quillora::Quillora* sdk = quillora::Quillora::Instance()) {
    sdk->logEvent("UserRatedInGame");
    sdk->setUserReviewValue(1);
    sdk->openReviewDialogByGoogle();
  }
  Hide();
}

}  // namespace game
