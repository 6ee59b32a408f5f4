/*
 * Draws a display ad as a canvas with a clickable panel and a label, and takes it down on
 * destruction. The world owns the objects, so alive_, filled in by OverlayUi::Create, tells
 * whether root_ may still be used.
 */
#include "platform/BannerOverlay.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/OverlayUi.h"
#include "platform/Platform.h"

namespace platform {

BannerOverlay::BannerOverlay(Platform& platform, AdFormat format, const std::string& network, const glm::vec2& anchor,
                             const glm::vec2& size, const glm::vec4& background, std::function<void()> clicked)
    : platform_(&platform), clicked_(std::move(clicked)) {
  // A format other than MediumRectangle is drawn as a banner.
  const bool banner = format != AdFormat::MediumRectangle;
  engine::GameObject& root =
      OverlayUi::Create(platform.world(), banner ? "Banner" : "MediumRectangle", kSortingOrder, alive_);
  root_ = &root;
  engine::Image& panel = size.x > 0 ? OverlayUi::AddPanel(root, "Ad", anchor, size, {0, 0}, background)
                                    : OverlayUi::AddBackdrop(root, "Ad", background);
  if (size.x <= 0) {
    // Full width, as tall as the ad, on the edge of its anchor.
    const float y = anchor.y;
    // The offsets keep the band size.y tall with its edge on the anchor. For a height of 100, y =
    // 0 gives 0 and 100, y = 1 gives -100 and 0, and y = 0.5 gives -50 and 50.
    panel.gameObject().GetComponent<engine::RectTransform>()->Stretch({0.0f, y}, {1.0f, y}, {0.0f, -size.y * y},
                                                                     {0.0f, size.y * (1.0f - y)});
  }
  panel.gameObject().AddComponent<engine::Button>().onClick.AddListener([this] {
    // Copied: the handler may destroy this ad.
    std::function<void()> clicked = clicked_;
    if (clicked) clicked();
  });
  const std::string title = banner ? "Test banner · " + network : "Test medium rectangle · " + network;
  // A full-width ad has no usable width in size.x, so its label gets a fixed one.
  const glm::vec2 textSize = size.x > 0 ? size : glm::vec2{520.0f, size.y};
  engine::Text& label =
      OverlayUi::AddText(panel.gameObject(), "Text", title, {0.5f, 0.5f}, textSize, {0, 0}, banner ? 22 : 24);
  label.color = {1.0f, 1.0f, 1.0f, 0.9f};
}

BannerOverlay::~BannerOverlay() {
  // With the platform gone the world frees the object itself.
  if (Platform::Current() == platform_) OverlayUi::Remove(platform_->world(), root_, alive_);
}

// root_ is not reset when the world frees the object, so the weak pointer is asked first.
engine::GameObject* BannerOverlay::Root() const { return alive_.expired() ? nullptr : root_; }

}  // namespace platform
