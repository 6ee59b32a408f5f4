/*
 * Activates the layout for the current orientation when the dialog is enabled; a retry that finds
 * the network hides it and lets the facade close the dialog.
 */
#include "quillora/NoInternetDialog.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "platform/ScreenOrientation.h"
#include "quillora/Quillora.h"

namespace quillora {

engine::GameObject* NoInternetDialog::Layout() const {
  return platform::CurrentOrientation() == platform::ScreenOrientation::LandscapeLeft ? landscape : portrait;
}

void NoInternetDialog::OnEnable() {
  // A layout field may be null; the dialog is then enabled without one.
  if (engine::GameObject* layout = Layout()) layout->SetActive(true);
}

void NoInternetDialog::quite() {
  if (Quillora* sdk = Quillora::Instance()) sdk->logEvent("AppQuitNoInternet");
  world().RequestQuit();
}

void NoInternetDialog::retry() {
  Quillora* sdk = Quillora::Instance();
  if (!sdk) return;
  if (sdk->checkForInternetOnly()) {
    if (engine::GameObject* layout = Layout()) layout->SetActive(false);
    sdk->disableNoInternetDialog();
    return;
  }
  // Still offline: the dialog stays up and a toast tells the player why.
  sdk->logEvent("RetryInternetCheck");
  sdk->log("There is No Network Connection.");
  sdk->_ShowAndroidToastMessage("Please Check Your Internet Connection Before Retrying.");
}

}  // namespace quillora
