#pragma once
// An AdMob banner view, in the shape that network's library has: made with a unit, a size and a
// position; LoadAd loads a request (its extras are kept for inspection); the loaded ad is drawn
// at once (BannerOverlay) and pays its impression; a tap on it opens the advertiser's page
// (full-screen content opened, then closed on the next pump); Destroy takes it off the screen
// and drops any load still in flight. Events come on the client's event thread (the main thread
// when it raises them there); unset slots are skipped. Every action goes to the observer: load,
// loaded or failed, shown, paid, clicked, destroyed.

#include <functional>
#include <memory>
#include <string>

#include "platform/AdNetwork.h"
#include "platform/AdmobAdSize.h"
#include "platform/AdmobClient.h"

namespace platform {

class BannerOverlay;

class AdmobBannerView {
 public:
  // A medium-rectangle sized view reports as format "MediumRectangle", any other as "Banner".
  AdmobBannerView(Platform& platform, std::string unit, AdmobAdSize size, AdmobAdPosition position);
  ~AdmobBannerView();
  AdmobBannerView(const AdmobBannerView&) = delete;
  AdmobBannerView& operator=(const AdmobBannerView&) = delete;

  void LoadAd(const AdmobAdRequest& request);
  void Destroy();

  const std::string& Unit() const { return unit_; }
  const AdmobAdSize& Size() const { return size_; }
  AdmobAdPosition Position() const { return position_; }
  AdFormat Format() const { return format_; }
  const AdmobAdRequest& Request() const { return request_; }
  bool IsDestroyed() const { return destroyed_; }
  bool OnScreen() const { return overlay_ != nullptr; }

  std::function<void()> OnBannerAdLoaded;
  std::function<void(const AdError&)> OnBannerAdLoadFailed;
  std::function<void()> OnAdFullScreenContentOpened;
  std::function<void()> OnAdFullScreenContentClosed;
  std::function<void(const AdValue&)> OnAdPaid;

 private:
  void Loaded();
  void Clicked();
  bool PlatformAlive() const;
  void Observe(std::string_view action) const;
  // Runs an event slot on the client's event thread, read when it runs.
  void Raise(std::function<void()> fn) const;

  Platform* platform_;
  std::string unit_;
  AdmobAdSize size_;
  AdmobAdPosition position_;
  AdFormat format_;
  AdmobAdRequest request_;
  bool destroyed_ = false;
  std::unique_ptr<BannerOverlay> overlay_;
  // Answers of the network check it: a view that is gone, or a load it no longer waits for, is
  // not heard.
  std::shared_ptr<AdmobBannerView*> self_;
  unsigned loadGeneration_ = 0;
};

}  // namespace platform
