/*
 * Hands the SDK its bottom banner positions at scene start, if an SDK exists.
 */
#include "game/scenes/SdkStarter.h"

#include "quillora/Quillora.h"

namespace game {

void SdkStarter::Start() {
  if (quillora::Quillora* sdk = quillora::Quillora::Instance()) {
    sdk->initQuillora(quillora::AdmobBannerPosition::Bottom, quillora::MaxBannerPosition::BottomCenter, false);
  }
}

}  // namespace game
