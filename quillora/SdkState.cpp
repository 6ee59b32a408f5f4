/*
 * Returns the SDK's static holders to their starting values by calling each one's own reset in
 * turn, so one launch leaves nothing behind for the next in the same process.
 */
#include "quillora/SdkState.h"

#include "quillora/AdRevenue.h"
#include "quillora/ByteBrewHelper.h"
#include "quillora/DailyNotification.h"
#include "quillora/InAppPurchaser.h"
#include "quillora/Quillora_AppsFlyer.h"
#include "quillora/FirebaseManager.h"
#include "quillora/PlaceholderReader.h"
#include "quillora/Quillora.h"
#include "quillora/SdkLog.h"
#include "quillora/SdkSettings.h"

namespace quillora {

void ResetSdkState() {
  Quillora::ResetStatics();
  PlaceholderReader::Reset();
  FirebaseManager::Reset();
  AdRevenue::Reset();
  SdkSettings::Reset();
  ResetSdkLog();
  DeviceQuality::current.reset();
  InAppPurchaser::ResetStatics();
  ByteBrewHelper::ResetStatics();
  Quillora_AppsFlyer::ResetStatics();
  // A bare flag with no reset function of its own, so it is cleared here directly.
  DailyNotification::isOnceDone = false;
}

}  // namespace quillora
