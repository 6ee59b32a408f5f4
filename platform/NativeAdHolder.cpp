/*
 * Makes one load request from the first Update that finds a platform, then draws the card and
 * raises the events from the load's callback. Callbacks can outlive the component, so they reach
 * it through `self_`, a shared cell holding its address, which the destructor sets to null. The
 * observer is told directly, while the event slots are run through the AdMob network's Deliver.
 */
#include "platform/NativeAdHolder.h"

#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/OverlayUi.h"
#include "platform/Platform.h"

namespace platform {
namespace {

void Observe(std::string_view unit, std::string_view action) {
  if (Platform* p = Platform::Current()) p->observer().OnAd(p->admobNetwork().Name(), AdFormatName(AdFormat::Native), unit, action);
}

// Runs an event slot on the AdMob client's event thread.
void Raise(std::function<void()> fn) {
  if (Platform* p = Platform::Current()) p->admobNetwork().Deliver(std::move(fn), p->admob().RaisesOnMainThread());
}

}  // namespace

NativeAdHolder::NativeAdHolder() : self_(std::make_shared<NativeAdHolder*>(this)) {}

// Queued events own a share of the cell and may run after this; the null tells them that the
// holder is gone.
NativeAdHolder::~NativeAdHolder() { *self_ = nullptr; }

void NativeAdHolder::Update() {
  if (requested_) return;
  Platform* p = Platform::Current();
  if (!p) return;
  // Set only once a platform exists, so Update tries again each frame until then. It stays set
  // after a failed load, which is therefore not repeated.
  requested_ = true;
  std::weak_ptr<NativeAdHolder*> self = self_;
  p->admobNetwork().Load(
      AdFormat::Native, unit,
      [self](std::optional<AdError> error) {
        auto s = self.lock();
        // Both tests matter: the cell may be freed, or kept alive by a queued event with null
        // inside.
        if (!s || !*s) return;
        NativeAdHolder& holder = **s;
        if (Platform* p = Platform::Current()) p->admobNetwork().Discard(holder.unit);
        if (error) {
          Raise([s, error] {
            if (*s && (*s)->OnAdFailed) (*s)->OnAdFailed(*error);
          });
          return;
        }
        holder.loaded_ = true;
        holder.Draw();
        Raise([s] {
          if (*s && (*s)->OnAdLoaded) (*s)->OnAdLoaded();
        });
        Observe(holder.unit, "shown");
        Observe(holder.unit, "paid");
        Platform* platform = Platform::Current();
        const AdNetworkConfig& config = platform->admobNetwork().Config();
        // The amount is in millionths, rounded: a revenue of 0.0123 becomes 12300.
        const AdValue value{1, std::llround(config.revenue * 1e6), config.currency};
        Raise([s, value] {
          if (*s && (*s)->OnAdPaid) (*s)->OnAdPaid(value);
        });
      },
      true);
}

void NativeAdHolder::Draw() {
  engine::Image& card = OverlayUi::AddBackdrop(gameObject(), "Card", {0.97f, 0.96f, 0.92f, 1.0f});
  std::weak_ptr<NativeAdHolder*> self = self_;
  // The listener holds the cell weakly, so a tap after the holder is gone does nothing.
  card.gameObject().AddComponent<engine::Button>().onClick.AddListener([self] {
    if (auto s = self.lock(); s && *s) (*s)->Clicked();
  });
  engine::Text& tag = OverlayUi::AddText(card.gameObject(), "Sponsored", "Sponsored", {0.0f, 1.0f}, {160, 26}, {12, -6}, 18);
  tag.color = {0.55f, 0.45f, 0.1f, 1.0f};
  engine::Text& title =
      OverlayUi::AddText(card.gameObject(), "Title", "Test native ad · AdMob", {0.0f, 0.0f}, {440, 40}, {12, 10}, 24);
  title.color = {0.1f, 0.1f, 0.12f, 1.0f};
  title.bold = true;
}

void NativeAdHolder::Clicked() {
  Observe(unit, "clicked");
  std::shared_ptr<NativeAdHolder*> s = self_;
  Raise([s] {
    if (*s && (*s)->OnAdClicked) (*s)->OnAdClicked();
  });
}

}  // namespace platform
