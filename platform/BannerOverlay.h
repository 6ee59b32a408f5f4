#pragma once
// The drawn form of a shown display ad (banner or medium rectangle): a UI canvas "Banner" or
// "MediumRectangle" above the game, under the app-open cover and the full-screen test ad, with a
// panel "Ad" at the ad's anchor reading e.g. "Test banner · AdMob". A tap on the panel (a run
// script's `click` on "Banner/Ad") is a click on the ad.

#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>

#include "platform/AdNetwork.h"

namespace engine {
class GameObject;
}

namespace platform {

class BannerOverlay {
 public:
  static constexpr int kSortingOrder = 800;

  // `size.x` <= 0: the full width of the screen. `anchor`: the panel's anchor and pivot.
  BannerOverlay(Platform& platform, AdFormat format, const std::string& network, const glm::vec2& anchor,
                const glm::vec2& size, const glm::vec4& background, std::function<void()> clicked);
  ~BannerOverlay();
  BannerOverlay(const BannerOverlay&) = delete;
  BannerOverlay& operator=(const BannerOverlay&) = delete;

  // The root object while it is on screen (null once the world freed it).
  engine::GameObject* Root() const;

 private:
  Platform* platform_;
  engine::GameObject* root_ = nullptr;
  std::weak_ptr<const bool> alive_;
  std::function<void()> clicked_;
};

}  // namespace platform
