/*
 * Turns on the explainer layout that fits the screen's orientation when the component starts, and
 * hands the tracking answer to the facade.
 */
#include "quillora/ATTDialog.h"

#include "engine/core/GameObject.h"
#include "platform/ScreenOrientation.h"
#include "quillora/Quillora.h"
#include "quillora/SdkLog.h"

namespace quillora {

void ATTDialog::Start() {
  const platform::ScreenOrientation o = platform::CurrentOrientation();
  const bool inPortrait =
      o == platform::ScreenOrientation::Portrait || o == platform::ScreenOrientation::PortraitUpsideDown;
  // A null layout is skipped; the layout for the other orientation is left as it was.
  if (engine::GameObject* layout = inPortrait ? portrait : landscape) layout->SetActive(true);
}

void ATTDialog::OKClicked() { SdkLog("Showing ATT Dialog."); }

void ATTDialog::AuthorizationTrackingReceived(int32_t status) {
  if (Quillora* sdk = Quillora::Instance()) sdk->ATTStatusRecieved(status);
}

}  // namespace quillora
