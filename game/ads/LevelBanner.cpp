#include "game/ads/LevelBanner.h"

#include "platform/AdmobAdSize.h"
#include "quillora/BannerPositions.h"
#include "quillora/Quillora.h"

namespace game {

// The level's banner: a standard strip at the bottom of the screen (AdMob bottom, MAX bottom
// centre), never collapsible, at the gameplay placement. It goes through the facade itself: the
// game's ad surface (AddsCalling) leaves banners alone.
void LevelBanner::Start() {
  if (quillora::Quillora* q = quillora::Quillora::Instance()) {
    q->ShowBanner(quillora::Placeholders::GamePlay, "GamePlay", platform::AdmobAdSize::Banner(),
                  quillora::AdmobBannerPosition::Bottom, quillora::MaxBannerPosition::BottomCenter, false);
  }
}

void LevelBanner::OnDestroy() {
  if (quillora::Quillora* q = quillora::Quillora::Instance()) q->hideBanner();
}

}  // namespace game
