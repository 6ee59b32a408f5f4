/*
 * Switches on a single layout and leaves the other three as they are, so they have to be inactive
 * beforehand; an unset layout pointer means that nothing opens.
 */
#include "game/dialogs/RateUsOrientationManager.h"

#include "engine/core/GameObject.h"
#include "platform/ScreenOrientation.h"
#include "quillora/GooglePlayReviewManager.h"

namespace game {

engine::GameObject* RateUsOrientationManager::Choose() const {
  const platform::ScreenOrientation o = platform::CurrentOrientation();
  // Every orientation but the two portrait ones counts as landscape.
  const bool portrait =
      o == platform::ScreenOrientation::Portrait || o == platform::ScreenOrientation::PortraitUpsideDown;
  const bool stars = quillora::GooglePlayReviewManager::ReviewDialogType() == 1;
  if (portrait) return stars ? PortraitDialogType1 : PortraitDialogType2;
  return stars ? LandscapeDialogType1 : LandscapeDialogType2;
}

void RateUsOrientationManager::OnEnable() {
  if (engine::GameObject* layout = Choose()) layout->SetActive(true);
}

}  // namespace game
