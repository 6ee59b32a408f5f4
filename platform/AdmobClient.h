#pragma once
// The AdMob-like client, in the shape that network's client library has: an initialise call with
// a status callback, a switch that raises ad events on the main thread, and one ad object per
// loaded ad whose event slots the app fills in. Only the app-open ad object exists so far; the
// other formats follow the same shape on the same AdNetwork.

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

class AdmobAppOpenAd : public std::enable_shared_from_this<AdmobAppOpenAd> {
 public:
  using LoadCallback = std::function<void(std::shared_ptr<AdmobAppOpenAd>, std::optional<AdError>)>;
  // Loads an app-open ad for `unit`: the callback gets the ad, or null and the error.
  static void Load(AdmobClient& client, const std::string& unit, const AdmobRequest& request, LoadCallback done);

  bool CanShowAd() const;
  // Shows it once; a second show, or one after Destroy, fails to show. The ad stays alive until
  // its last event even when the app lets go of it while it is on screen.
  void Show();
  void Destroy();
  std::string ResponseDescription() const;  // "Test ad from AdMob (unit ...)"
  const std::string& Unit() const { return unit_; }

  std::function<void()> OnAdFullScreenContentOpened;
  std::function<void()> OnAdFullScreenContentClosed;
  std::function<void(const AdError&)> OnAdFullScreenContentFailed;
  std::function<void(const AdValue&)> OnAdPaid;
  std::function<void()> OnAdImpressionRecorded;
  std::function<void()> OnAdClicked;

  AdmobAppOpenAd(AdmobClient& client, std::string unit) : client_(&client), unit_(std::move(unit)) {}

 private:
  AdmobClient* client_;
  std::string unit_;
  bool shown_ = false;
  bool destroyed_ = false;
};

}  // namespace platform
