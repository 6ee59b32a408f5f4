#include "platform/Toast.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/OverlayUi.h"
#include "platform/Platform.h"

namespace platform {

Toast::~Toast() {
  if (timer_) platform_->scheduler().Cancel(timer_);
  OverlayUi::Remove(platform_->world(), overlay_, overlayAlive_);
}

void Toast::Show(const std::string& text) {
  last_ = text;
  platform_->observer().OnToast(text);
  // A new toast replaces the one on screen, and gets its own full time.
  if (timer_) platform_->scheduler().Cancel(timer_);
  OverlayUi::Remove(platform_->world(), overlay_, overlayAlive_);

  engine::GameObject& root = OverlayUi::Create(platform_->world(), "Toast", 1001, overlayAlive_);
  overlay_ = &root;
  engine::Image& panel = OverlayUi::AddPanel(root, "Panel", {0.5f, 0.0f}, {440, 72}, {0, 120}, {0.13f, 0.13f, 0.14f, 0.9f});
  // A toast only tells: taps go through it to whatever is below.
  panel.raycastTarget = false;
  engine::Text& label = OverlayUi::AddText(panel.gameObject(), "Text", text, {0.5f, 0.5f}, {410, 64}, {0, 0}, 24);
  label.color = {1.0f, 1.0f, 1.0f, 0.95f};
  timer_ = platform_->scheduler().After(kDuration, [this] {
    timer_ = 0;
    OverlayUi::Remove(platform_->world(), overlay_, overlayAlive_);
  });
}

}  // namespace platform
