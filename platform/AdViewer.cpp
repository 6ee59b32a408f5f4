#include "platform/AdViewer.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/OverlayUi.h"
#include "platform/Platform.h"

namespace platform {

AdViewer::~AdViewer() {
  // The ad goes with the platform; nobody is left to hear that it closed.
  if (timer_) platform_->scheduler().Cancel(timer_);
  OverlayUi::Remove(platform_->world(), overlay_, overlayAlive_);
}

bool AdViewer::Open(const std::string& network, const std::string& format, const std::string& unit,
                    std::function<void(bool watchedToEnd)> closed, std::function<void()> clicked) {
  if (showing_) return false;
  showing_ = true;
  openedAt_ = platform_->Now();
  network_ = network;
  format_ = format;
  unit_ = unit;
  closed_ = std::move(closed);
  clicked_ = std::move(clicked);

  // Above every canvas of the game (the app-open cover sits at 900), under the consent form.
  engine::GameObject& root = OverlayUi::Create(platform_->world(), "TestAd", 1000, overlayAlive_);
  overlay_ = &root;
  // The ad itself: a tap anywhere on it that misses the close button is a click on the ad.
  engine::Image& ad = OverlayUi::AddBackdrop(root, "Ad", {0.08f, 0.09f, 0.12f, 1.0f});
  ad.gameObject().AddComponent<engine::Button>().onClick.AddListener([this] { Click(); });
  OverlayUi::AddText(root, "Title", "Test ad", {0.5f, 0.5f}, {480, 80}, {0, 90}, 52).bold = true;
  OverlayUi::AddText(root, "Network", network, {0.5f, 0.5f}, {480, 50}, {0, 10}, 32);
  OverlayUi::AddText(root, "Format", format, {0.5f, 0.5f}, {480, 50}, {0, -40}, 28).color = {0.8f, 0.8f, 0.85f, 1.0f};
  OverlayUi::AddButton(root, "Close", "Close", {1.0f, 1.0f}, {140, 64}, {-20, -20})
      .onClick.AddListener([this] { Close(); });

  // In the window a person closes it; headless the viewer watches it to the end.
  if (!platform_->Interactive()) {
    timer_ = platform_->scheduler().After(closeAfter_, [this] {
      timer_ = 0;
      Finish(true);
    });
  }
  return true;
}

void AdViewer::Close() {
  if (!showing_) return;
  Finish(platform_->Now() - openedAt_ >= closeAfter_);
}

bool AdViewer::Click() {
  if (!showing_) return false;
  // Copied: the handler may close the ad, which drops the viewer's own copy.
  std::function<void()> clicked = clicked_;
  if (clicked) clicked();
  return true;
}

void AdViewer::Finish(bool watchedToEnd) {
  if (!showing_) return;
  showing_ = false;
  if (timer_) {
    platform_->scheduler().Cancel(timer_);
    timer_ = 0;
  }
  OverlayUi::Remove(platform_->world(), overlay_, overlayAlive_);
  std::function<void(bool)> closed = std::move(closed_);
  closed_ = nullptr;
  clicked_ = nullptr;
  network_.clear();
  format_.clear();
  unit_.clear();
  if (closed) closed(watchedToEnd);
}

}  // namespace platform
