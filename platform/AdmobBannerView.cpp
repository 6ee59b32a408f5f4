#include "platform/AdmobBannerView.h"

#include <cmath>
#include <utility>

#include "platform/BannerOverlay.h"
#include "platform/Platform.h"

namespace platform {
namespace {

glm::vec2 AnchorOf(AdmobAdPosition position) {
  switch (position) {
    case AdmobAdPosition::Top: return {0.5f, 1.0f};
    case AdmobAdPosition::Bottom: return {0.5f, 0.0f};
    case AdmobAdPosition::TopLeft: return {0.0f, 1.0f};
    case AdmobAdPosition::TopRight: return {1.0f, 1.0f};
    case AdmobAdPosition::BottomLeft: return {0.0f, 0.0f};
    case AdmobAdPosition::BottomRight: return {1.0f, 0.0f};
    case AdmobAdPosition::Center: return {0.5f, 0.5f};
  }
  return {0.5f, 0.0f};
}

}  // namespace

AdmobBannerView::AdmobBannerView(Platform& platform, std::string unit, AdmobAdSize size, AdmobAdPosition position)
    : platform_(&platform),
      unit_(std::move(unit)),
      size_(size),
      position_(position),
      format_(size == AdmobAdSize::MediumRectangle() ? AdFormat::MediumRectangle : AdFormat::Banner),
      self_(std::make_shared<AdmobBannerView*>(this)) {}

AdmobBannerView::~AdmobBannerView() {
  *self_ = nullptr;
  Destroy();
}

// The view may outlive its platform at the end of a run (the app's objects go after the
// services): then there is nobody left to tell.
bool AdmobBannerView::PlatformAlive() const { return Platform::Current() == platform_; }

void AdmobBannerView::Observe(std::string_view action) const {
  if (!PlatformAlive()) return;
  platform_->observer().OnAd(platform_->admobNetwork().Name(), AdFormatName(format_), unit_, action);
}

void AdmobBannerView::Raise(std::function<void()> fn) const {
  if (!PlatformAlive()) return;
  platform_->admobNetwork().Deliver(std::move(fn), platform_->admob().RaisesOnMainThread());
}

void AdmobBannerView::LoadAd(const AdmobAdRequest& request) {
  if (destroyed_ || !PlatformAlive()) return;
  request_ = request;
  const unsigned generation = ++loadGeneration_;
  std::weak_ptr<AdmobBannerView*> self = self_;
  // Answered on the main thread: the drawing happens there; the app's events then go to the
  // client's event thread.
  platform_->admobNetwork().Load(
      format_, unit_,
      [platform = platform_, unit = unit_, self, generation](std::optional<AdError> error) {
        // A banner's ad is on screen as soon as it loads, or lost with its view: nothing stays
        // ready for the next view.
        if (Platform::Current() == platform) platform->admobNetwork().Discard(unit);
        auto s = self.lock();
        if (!s || !*s) return;
        AdmobBannerView& view = **s;
        if (view.destroyed_ || generation != view.loadGeneration_) return;
        if (error) {
          view.Raise([s, error] {
            if (*s && (*s)->OnBannerAdLoadFailed) (*s)->OnBannerAdLoadFailed(*error);
          });
          return;
        }
        view.Loaded();
      },
      true);
}

void AdmobBannerView::Loaded() {
  const glm::vec2 size = size_.width == AdmobAdSize::FullWidth ? glm::vec2{0.0f, static_cast<float>(size_.height)}
                                                               : glm::vec2{static_cast<float>(size_.width),
                                                                           static_cast<float>(size_.height)};
  overlay_ = std::make_unique<BannerOverlay>(*platform_, format_, platform_->admobNetwork().Name(), AnchorOf(position_),
                                             size, glm::vec4{0.1f, 0.12f, 0.16f, 1.0f}, [this] { Clicked(); });
  Observe("shown");
  std::shared_ptr<AdmobBannerView*> s = self_;
  Raise([s] {
    if (*s && (*s)->OnBannerAdLoaded) (*s)->OnBannerAdLoaded();
  });
  Observe("paid");
  const AdNetworkConfig& config = platform_->admobNetwork().Config();
  const AdValue value{1, std::llround(config.revenue * 1e6), config.currency};
  Raise([s, value] {
    if (*s && (*s)->OnAdPaid) (*s)->OnAdPaid(value);
  });
}

void AdmobBannerView::Clicked() {
  if (destroyed_ || !overlay_) return;
  Observe("clicked");
  // The advertiser's page is back behind the app on the next pump. Scheduled first: the opened
  // handler may let go of this view.
  std::weak_ptr<AdmobBannerView*> self = self_;
  platform_->scheduler().After(0, [self] {
    auto s = self.lock();
    if (!s || !*s) return;
    (*s)->Raise([s] {
      if (*s && (*s)->OnAdFullScreenContentClosed) (*s)->OnAdFullScreenContentClosed();
    });
  });
  std::shared_ptr<AdmobBannerView*> s = self_;
  Raise([s] {
    if (*s && (*s)->OnAdFullScreenContentOpened) (*s)->OnAdFullScreenContentOpened();
  });
}

void AdmobBannerView::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  overlay_.reset();
  Observe("destroyed");
}

}  // namespace platform
