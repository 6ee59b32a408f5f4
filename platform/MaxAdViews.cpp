/*
 * Keeps one view for each pair of format and ad unit, and puts its overlay on screen once it is
 * both shown and loaded, in whichever order that happens. Create starts the load; the load's
 * answer and Show both end in Draw, which builds the overlay and reports the revenue. Load and
 * click callbacks can arrive after their view, or this whole object, is gone, so they carry self_,
 * the key and the view's id and check them before touching anything.
 */
#include "platform/MaxAdViews.h"

#include "platform/BannerOverlay.h"
#include "platform/MaxClient.h"
#include "platform/Platform.h"

namespace platform {
namespace {

// x runs from left to right and y from bottom to top, so TopCenter is {0.5, 1}.
glm::vec2 AnchorOf(MaxAdViewPosition position) {
  switch (position) {
    case MaxAdViewPosition::TopLeft: return {0.0f, 1.0f};
    case MaxAdViewPosition::TopCenter: return {0.5f, 1.0f};
    case MaxAdViewPosition::TopRight: return {1.0f, 1.0f};
    case MaxAdViewPosition::Centered: return {0.5f, 0.5f};
    case MaxAdViewPosition::CenterLeft: return {0.0f, 0.5f};
    case MaxAdViewPosition::CenterRight: return {1.0f, 0.5f};
    case MaxAdViewPosition::BottomLeft: return {0.0f, 0.0f};
    case MaxAdViewPosition::BottomCenter: return {0.5f, 0.0f};
    case MaxAdViewPosition::BottomRight: return {1.0f, 0.0f};
  }
  // Reached only by a value outside the enum, which is placed like BottomCenter.
  return {0.5f, 0.0f};
}

}  // namespace

MaxAdViews::MaxAdViews(Platform& platform, MaxClient& client)
    : platform_(&platform), client_(&client), self_(std::make_shared<MaxAdViews*>(this)) {}

// Callbacks hold self_ weakly and also test the pointer inside, so one that runs while the members
// are being torn down finds null and stops.
MaxAdViews::~MaxAdViews() { *self_ = nullptr; }

void MaxAdViews::Observe(AdFormat format, const std::string& unit, std::string_view action) const {
  platform_->observer().OnAd(client_->Network().Name(), AdFormatName(format), unit, action);
}

MaxAdInfo MaxAdViews::Info(AdFormat format, const std::string& unit) const {
  MaxAdInfo info;
  info.adUnitIdentifier = unit;
  info.adFormat = MaxClient::FormatText(format);
  info.networkName = "AppLovin";
  info.revenue = client_->Network().Config().revenue;
  return info;
}

void MaxAdViews::Create(AdFormat format, const std::string& unit, MaxAdViewPosition position) {
  // The old view goes with its extras and background, so these have to be set again after each
  // Create.
  Destroy(format, unit);
  const Key key{format, unit};
  View& view = views_[key];
  view.position = position;
  // The key alone cannot tell a view from its replacement. If view 4 is replaced by view 5 while
  // loading, the late answer for 4 finds id 5 under the same key and stops.
  view.id = nextId_++;
  const unsigned id = view.id;
  std::weak_ptr<MaxAdViews*> self = self_;
  // Answered on the main thread, where the view is drawn; the app's events then go to the
  // network's callback thread.
  client_->Network().Load(
      format, unit,
      [self, key, id](std::optional<AdError> error) {
        auto s = self.lock();
        if (!s || !*s) return;
        MaxAdViews& views = **s;
        AdNetwork& network = views.client_->Network();
        // On screen as soon as it loads, or lost with its view: nothing stays ready.
        network.Discard(key.second);
        auto it = views.views_.find(key);
        if (it == views.views_.end() || it->second.id != id) return;  // destroyed or replaced meanwhile
        MaxFormatEvents& events = views.client_->Events(key.first);
        if (error) {
          const MaxErrorInfo info{error->code, error->message};
          network.Deliver([&] { if (events.OnAdLoadFailedEvent) events.OnAdLoadFailedEvent(key.second, info); }, false);
          return;
        }
        // Set before the event, so a handler that calls Show gets its overlay at once; the Draw
        // further down then finds it and returns.
        it->second.loaded = true;
        const MaxAdInfo info = views.Info(key.first, key.second);
        // The lambda borrows local values by reference, so it has to run before Deliver returns.
        network.Deliver([&] { if (events.OnAdLoadedEvent) events.OnAdLoadedEvent(key.second, info); }, false);
        // The handler may have destroyed it.
        it = views.views_.find(key);
        // The id is compared again because the handler may also have created a new view under this
        // key, whose own load is still to come.
        if (it != views.views_.end() && it->second.id == id) views.Draw(key, it->second);
      },
      true);
}

void MaxAdViews::SetBannerExtraParameter(const std::string& unit, const std::string& key, const std::string& value) {
  // Dropped without a word when the banner does not exist, so this has to follow Create.
  if (auto it = views_.find({AdFormat::Banner, unit}); it != views_.end()) it->second.extras[key] = value;
}

void MaxAdViews::SetBannerBackgroundColor(const std::string& unit, const glm::vec4& color) {
  // Only stored here: an overlay already up is not rebuilt, and Draw passes the colour on when it
  // builds one.
  if (auto it = views_.find({AdFormat::Banner, unit}); it != views_.end()) it->second.background = color;
}

void MaxAdViews::Show(AdFormat format, const std::string& unit) {
  auto it = views_.find({format, unit});
  if (it == views_.end()) return;
  Observe(format, unit, "show");
  // Remembered even while the ad is still loading; the load's answer then does the drawing.
  it->second.shown = true;
  Draw(it->first, it->second);
}

void MaxAdViews::Hide(AdFormat format, const std::string& unit) {
  auto it = views_.find({format, unit});
  if (it == views_.end()) return;
  Observe(format, unit, "hide");
  it->second.shown = false;
  // Only the overlay goes. The view stays loaded and paid, so the next Show rebuilds it without a
  // new load.
  it->second.overlay.reset();
}

void MaxAdViews::Destroy(AdFormat format, const std::string& unit) {
  auto it = views_.find({format, unit});
  if (it == views_.end()) return;
  // A load still under way is not cancelled; its answer finds no view and sends no event.
  views_.erase(it);
  Observe(format, unit, "destroyed");
}

void MaxAdViews::Draw(const Key& key, View& view) {
  // Several paths lead here, so a view that already has its overlay is left alone and not reported
  // as shown twice.
  if (!view.shown || !view.loaded || view.overlay) return;
  const AdFormat format = key.first;
  // A copy, because Show passes the map's own key, which is gone if the revenue handler below
  // destroys the view.
  const std::string unit = key.second;
  const glm::vec2 size = format == AdFormat::MediumRectangle ? glm::vec2{300.0f, 250.0f} : glm::vec2{320.0f, 50.0f};
  std::weak_ptr<MaxAdViews*> self = self_;
  const unsigned id = view.id;
  view.overlay = std::make_unique<BannerOverlay>(
      *platform_, format, client_->Network().Name(), AnchorOf(view.position), size, view.background,
      [self, key, id] {
        auto s = self.lock();
        if (!s || !*s) return;
        MaxAdViews& views = **s;
        auto it = views.views_.find(key);
        // A click is counted only for the view this overlay was built for, not for a later one
        // with the same key.
        if (it == views.views_.end() || it->second.id != id) return;
        views.Observe(key.first, key.second, "clicked");
        const MaxAdInfo info = views.Info(key.first, key.second);
        MaxFormatEvents& events = views.client_->Events(key.first);
        views.client_->Network().Deliver(
            [&] { if (events.OnAdClickedEvent) events.OnAdClickedEvent(key.second, info); }, false);
      });
  Observe(format, unit, "shown");
  // Revenue counts once per created view: Show, Hide, Show reports "shown" twice but "paid" once.
  if (view.paid) return;
  // Set before the handler runs, since that may hide and show the view again, or destroy it and
  // leave `view` dangling.
  view.paid = true;
  Observe(format, unit, "paid");
  const MaxAdInfo info = Info(format, unit);
  MaxFormatEvents& events = client_->Events(format);
  client_->Network().Deliver([&] { if (events.OnAdRevenuePaidEvent) events.OnAdRevenuePaidEvent(unit, info); }, false);
}

bool MaxAdViews::OnScreen(AdFormat format, const std::string& unit) const {
  auto it = views_.find({format, unit});
  // True only while an overlay exists; a view that is shown but still loading gives false.
  return it != views_.end() && it->second.overlay != nullptr;
}

std::optional<std::string> MaxAdViews::ExtraParameter(const std::string& unit, const std::string& key) const {
  auto it = views_.find({AdFormat::Banner, unit});
  // A missing banner and a parameter that was never set give the same nullopt.
  if (it == views_.end()) return std::nullopt;
  auto e = it->second.extras.find(key);
  if (e == it->second.extras.end()) return std::nullopt;
  return e->second;
}

}  // namespace platform
