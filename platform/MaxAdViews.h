#pragma once
// The MAX banners and medium rectangles ("MRECs"), in the shape that network's library has: calls
// by ad unit to create a view at a position (which starts its load), set an extra parameter and
// the background colour, show, hide and destroy it. Their events are the client's format slots,
// `Events(AdFormat::Banner)` and `Events(AdFormat::MediumRectangle)`: loaded, load failed,
// revenue paid, clicked. A shown, loaded view is drawn (BannerOverlay) and pays its impression
// once per load; a tap on it is a click. Every action goes to the observer: load, loaded or
// failed, show, shown, paid, clicked, hide, destroyed.

#include <glm/vec4.hpp>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/AdNetwork.h"

namespace platform {

class BannerOverlay;
class MaxClient;
struct MaxAdInfo;

// Values 0-8, in the order the network's own library lists them (both kinds of view).
enum class MaxAdViewPosition { TopLeft, TopCenter, TopRight, Centered, CenterLeft, CenterRight, BottomLeft, BottomCenter, BottomRight };

class MaxAdViews {
 public:
  MaxAdViews(Platform& platform, MaxClient& client);
  ~MaxAdViews();
  MaxAdViews(const MaxAdViews&) = delete;
  MaxAdViews& operator=(const MaxAdViews&) = delete;

  // A second create for a unit replaces the first view.
  void CreateBanner(const std::string& unit, MaxAdViewPosition position) { Create(AdFormat::Banner, unit, position); }
  void SetBannerExtraParameter(const std::string& unit, const std::string& key, const std::string& value);
  void SetBannerBackgroundColor(const std::string& unit, const glm::vec4& color);
  void ShowBanner(const std::string& unit) { Show(AdFormat::Banner, unit); }
  void HideBanner(const std::string& unit) { Hide(AdFormat::Banner, unit); }
  void DestroyBanner(const std::string& unit) { Destroy(AdFormat::Banner, unit); }

  void CreateMRec(const std::string& unit, MaxAdViewPosition position) {
    Create(AdFormat::MediumRectangle, unit, position);
  }
  void ShowMRec(const std::string& unit) { Show(AdFormat::MediumRectangle, unit); }
  void HideMRec(const std::string& unit) { Hide(AdFormat::MediumRectangle, unit); }
  void DestroyMRec(const std::string& unit) { Destroy(AdFormat::MediumRectangle, unit); }

  // Inspection (tests, the run command): whether the view exists, is drawn, and an extra it has.
  bool Exists(AdFormat format, const std::string& unit) const { return views_.count({format, unit}) > 0; }
  bool OnScreen(AdFormat format, const std::string& unit) const;
  std::optional<std::string> ExtraParameter(const std::string& unit, const std::string& key) const;

 private:
  struct View {
    MaxAdViewPosition position = MaxAdViewPosition::BottomCenter;
    std::map<std::string, std::string> extras;
    glm::vec4 background{0.1f, 0.12f, 0.16f, 1.0f};
    bool shown = false;
    bool loaded = false;
    bool paid = false;  // this load's impression was paid
    unsigned id = 0;
    std::unique_ptr<BannerOverlay> overlay;
  };
  using Key = std::pair<AdFormat, std::string>;

  void Create(AdFormat format, const std::string& unit, MaxAdViewPosition position);
  void Show(AdFormat format, const std::string& unit);
  void Hide(AdFormat format, const std::string& unit);
  void Destroy(AdFormat format, const std::string& unit);
  // Draws a shown, loaded view and pays its impression once.
  void Draw(const Key& key, View& view);
  void Observe(AdFormat format, const std::string& unit, std::string_view action) const;
  MaxAdInfo Info(AdFormat format, const std::string& unit) const;

  Platform* platform_;
  MaxClient* client_;
  std::map<Key, View> views_;
  unsigned nextId_ = 1;
  std::shared_ptr<MaxAdViews*> self_;
};

}  // namespace platform
