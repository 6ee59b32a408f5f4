#pragma once
// The screen's orientation as the phone reports it. The game runs in portrait; the platform
// file's "screen.orientation" turns the phone, so the dialogs' landscape layouts can be seen and
// tested.

#include <string>

#include "platform/Platform.h"

namespace platform {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

inline ScreenOrientation CurrentOrientation() {
  const Platform* p = Platform::Current();
  if (!p) return ScreenOrientation::Portrait;
  const std::string& o = p->Config().appServices.orientation;
  if (o == "portraitUpsideDown") return ScreenOrientation::PortraitUpsideDown;
  if (o == "landscapeLeft") return ScreenOrientation::LandscapeLeft;
  if (o == "landscapeRight") return ScreenOrientation::LandscapeRight;
  return ScreenOrientation::Portrait;
}

}  // namespace platform
