#pragma once
// The AdMob-like client, in the shape that network's client library has: an initialise call with
// a status callback, a switch that raises ad events on the main thread, and one ad object per
// loaded ad whose event slots the app fills in.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/AdNetwork.h"

namespace platform {

struct AdmobInitializationStatus {
  bool ready = true;
};

struct AdValue {
  int precision = 1;  // 0 unknown, 1 estimated, 2 publisher provided, 3 precise
  int64_t valueMicros = 0;
  std::string currencyCode;
};

struct AdmobRequest {};

class AdmobClient {
 public:
  explicit AdmobClient(AdNetwork& network) : network_(&network) {}
  void Initialize(std::function<void(AdmobInitializationStatus)> done);
  bool Initialized() const { return network_->Initialized(); }
  // When set, every event of this client arrives on the main thread whatever the network's thread.
  void SetRaiseAdEventsOnMainThread(bool on) { mainThread_ = on; }
  bool RaisesOnMainThread() const { return mainThread_; }
  AdNetwork& Network() const { return *network_; }

 private:
  AdNetwork* network_;
  bool mainThread_ = false;
};

// A loaded full-screen ad (app-open, interstitial, rewarded, rewarded interstitial): shown once,
// its events in the slots below. Each format's class adds its own Load.
class AdmobFullScreenAd : public std::enable_shared_from_this<AdmobFullScreenAd> {
 public:
  virtual ~AdmobFullScreenAd() = default;

  bool CanShowAd() const;
  // Shows it once; a second show, or one after Destroy, fails to show. The ad stays alive until
  // its last event even when the app lets go of it while it is on screen.
  void Show();
  void Destroy();
  std::string ResponseDescription() const;  // "Test ad from AdMob (unit ...)"
  const std::string& Unit() const { return unit_; }
  AdFormat Format() const { return format_; }

  std::function<void()> OnAdFullScreenContentOpened;
  std::function<void()> OnAdFullScreenContentClosed;
  std::function<void(const AdError&)> OnAdFullScreenContentFailed;
  std::function<void(const AdValue&)> OnAdPaid;
  std::function<void()> OnAdImpressionRecorded;
  std::function<void()> OnAdClicked;

  AdmobFullScreenAd(AdmobClient& client, AdFormat format, std::string unit)
      : client_(&client), format_(format), unit_(std::move(unit)) {}

 protected:
  // Loads an ad of `format` for `unit` and hands `done` the new ad object, or null and the error.
  template <class Ad>
  static void LoadAs(AdmobClient& client, AdFormat format, const std::string& unit,
                     std::function<void(std::shared_ptr<Ad>, std::optional<AdError>)> done);
  // The reward of a rewarded format, watched to the end (before it closes); none by default.
  virtual void Rewarded() {}

 private:
  AdmobClient* client_;
  AdFormat format_;
  std::string unit_;
  bool shown_ = false;
  bool destroyed_ = false;
};

template <class Ad>
void AdmobFullScreenAd::LoadAs(AdmobClient& client, AdFormat format, const std::string& unit,
                               std::function<void(std::shared_ptr<Ad>, std::optional<AdError>)> done) {
  AdmobClient* c = &client;
  client.Network().Load(
      format, unit,
      [c, unit, done = std::move(done)](std::optional<AdError> error) {
        if (!done) return;
        if (error) {
          done(nullptr, error);
        } else {
          done(std::make_shared<Ad>(*c, unit), std::nullopt);
        }
      },
      client.RaisesOnMainThread());
}

class AdmobAppOpenAd : public AdmobFullScreenAd {
 public:
  using LoadCallback = std::function<void(std::shared_ptr<AdmobAppOpenAd>, std::optional<AdError>)>;
  // Loads an app-open ad for `unit`: the callback gets the ad, or null and the error.
  static void Load(AdmobClient& client, const std::string& unit, const AdmobRequest& /*request*/, LoadCallback done) {
    LoadAs<AdmobAppOpenAd>(client, AdFormat::AppOpen, unit, std::move(done));
  }
  AdmobAppOpenAd(AdmobClient& client, std::string unit) : AdmobFullScreenAd(client, AdFormat::AppOpen, std::move(unit)) {}
};

class AdmobInterstitialAd : public AdmobFullScreenAd {
 public:
  using LoadCallback = std::function<void(std::shared_ptr<AdmobInterstitialAd>, std::optional<AdError>)>;
  static void Load(AdmobClient& client, const std::string& unit, const AdmobRequest& /*request*/, LoadCallback done) {
    LoadAs<AdmobInterstitialAd>(client, AdFormat::Interstitial, unit, std::move(done));
  }
  AdmobInterstitialAd(AdmobClient& client, std::string unit)
      : AdmobFullScreenAd(client, AdFormat::Interstitial, std::move(unit)) {}
};

// A rewarded ad: Show takes the handler of the reward, which runs (before the close) only when the
// ad was watched to the end.
class AdmobRewardedAd : public AdmobFullScreenAd {
 public:
  using LoadCallback = std::function<void(std::shared_ptr<AdmobRewardedAd>, std::optional<AdError>)>;
  static void Load(AdmobClient& client, const std::string& unit, const AdmobRequest& /*request*/, LoadCallback done) {
    LoadAs<AdmobRewardedAd>(client, AdFormat::Rewarded, unit, std::move(done));
  }
  AdmobRewardedAd(AdmobClient& client, std::string unit) : AdmobFullScreenAd(client, AdFormat::Rewarded, std::move(unit)) {}

  void Show(std::function<void()> userEarnedReward) {
    userEarnedReward_ = std::move(userEarnedReward);
    AdmobFullScreenAd::Show();
  }

 protected:
  AdmobRewardedAd(AdmobClient& client, AdFormat format, std::string unit)
      : AdmobFullScreenAd(client, format, std::move(unit)) {}
  void Rewarded() override {
    if (userEarnedReward_) userEarnedReward_();
  }

 private:
  std::function<void()> userEarnedReward_;
};

// A rewarded interstitial: a rewarded ad of its own format.
class AdmobRewardedInterstitialAd : public AdmobRewardedAd {
 public:
  using LoadCallback = std::function<void(std::shared_ptr<AdmobRewardedInterstitialAd>, std::optional<AdError>)>;
  static void Load(AdmobClient& client, const std::string& unit, const AdmobRequest& /*request*/, LoadCallback done) {
    LoadAs<AdmobRewardedInterstitialAd>(client, AdFormat::RewardedInterstitial, unit, std::move(done));
  }
  AdmobRewardedInterstitialAd(AdmobClient& client, std::string unit)
      : AdmobRewardedAd(client, AdFormat::RewardedInterstitial, std::move(unit)) {}
};

}  // namespace platform
