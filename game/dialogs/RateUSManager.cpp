#include "game/dialogs/RateUSManager.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "quillora/Quillora.h"

namespace game {

void RateUSManager::OnEnable() {
  for (engine::GameObject* star : filledStars) {
    if (star) star->SetActive(false);
  }
  mIndex = 0;
  if (NotNowButtonTxt) NotNowButtonTxt->text = "Not Now";
  if (CloseBtn) CloseBtn->onClick.AddListener([this] { closePanel(); });
  if (NotNowBtn) NotNowBtn->onClick.AddListener([this] { closeButtonPressed(); });
}

void RateUSManager::OnDisable() {
  // The close button's listener goes too: each opening adds both again.
  if (NotNowBtn) NotNowBtn->onClick.RemoveAllListeners();
  if (CloseBtn) CloseBtn->onClick.RemoveAllListeners();
}

void RateUSManager::onRateClicked(int32_t index) {
  mIndex = index;
  for (size_t i = 0; i < filledStars.size(); ++i) {
    if (filledStars[i]) filledStars[i]->SetActive(static_cast<int32_t>(i) < index);
  }
  if (NotNowButtonTxt) NotNowButtonTxt->text = "Submit";
}

void RateUSManager::Hide() {
  gameObject().SetActive(false);
  if (parentObj) parentObj->SetActive(false);
}

void RateUSManager::closePanel() { Hide(); }

void RateUSManager::closeButtonPressed() {
  // Read before hiding: switching the dialog off does not touch the label, but the decision is
  // the label the player saw.
  const bool submit = NotNowButtonTxt && NotNowButtonTxt->text == "Submit";
  const int32_t stars = mIndex;
  Hide();
  if (!submit) return;
  quillora::Quillora* sdk = quillora::Quillora::Instance();
  if (!sdk) return;
  sdk->logEvent("UserRatedInGame");
  sdk->setUserReviewValue(1);
  if (stars < 4) {
    sdk->logEvent("BadRatingGiven");
  } else {
    sdk->openReviewDialogByGoogle();
    sdk->logEvent("GoodRatingGiven");
  }
}

}  // namespace game
