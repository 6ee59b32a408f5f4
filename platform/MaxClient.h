#pragma once
// The MAX-like client, in the shape that network's client library has: one static-style client
// with a consent declaration, a user id, an initialise call and an initialised event, debugger
// switches, and per format one set of event slots keyed by ad unit (load, show and readiness are
// calls by unit). Only the app-open events are used so far; every format has its slots.

#include <functional>
#include <map>
#include <string>

#include "platform/AdNetwork.h"

namespace platform {

struct MaxAdInfo {
  std::string adUnitIdentifier;
  std::string adFormat;     // the network's own format text: "APPOPEN", "INTER", "REWARDED", "BANNER", "MREC"
  std::string networkName;  // the ad source, "AppLovin" for the stand-in's own test ads
  std::string placement;
  double revenue = 0;  // in USD; -1 unknown
  std::string revenuePrecision = "estimated";
};

struct MaxErrorInfo {
  int code = 0;
  std::string message;
};

struct MaxSdkConfiguration {
  bool isSuccessfullyInitialized = true;
  std::string countryCode = "US";
};

struct MaxFormatEvents {
  std::function<void(const std::string& unit, const MaxAdInfo&)> OnAdLoadedEvent;
  std::function<void(const std::string& unit, const MaxErrorInfo&)> OnAdLoadFailedEvent;
  std::function<void(const std::string& unit, const MaxAdInfo&)> OnAdDisplayedEvent;
  std::function<void(const std::string& unit, const MaxErrorInfo&, const MaxAdInfo&)> OnAdDisplayFailedEvent;
  std::function<void(const std::string& unit, const MaxAdInfo&)> OnAdHiddenEvent;
  std::function<void(const std::string& unit, const MaxAdInfo&)> OnAdRevenuePaidEvent;
  std::function<void(const std::string& unit, const MaxAdInfo&)> OnAdClickedEvent;
  std::function<void(const std::string& unit, const MaxAdInfo&)> OnAdReceivedRewardEvent;
};

class MaxClient {
 public:
  explicit MaxClient(AdNetwork& network) : network_(&network) {}

  void SetHasUserConsent(bool consent) { hasUserConsent_ = consent; consentSet_ = true; }
  bool HasUserConsent() const { return hasUserConsent_; }
  bool ConsentDeclared() const { return consentSet_; }
  void SetUserId(const std::string& id) { userId_ = id; }
  const std::string& UserId() const { return userId_; }
  void ShowMediationDebugger() { mediationDebuggerShown_ = true; }
  void SetCreativeDebuggerEnabled(bool on) { creativeDebugger_ = on; }
  bool MediationDebuggerShown() const { return mediationDebuggerShown_; }

  // Starts initialisation; OnSdkInitializedEvent runs when it is done (never for initLatency null).
  void InitializeSdk();
  bool IsInitialized() const { return network_->Initialized(); }
  std::function<void(const MaxSdkConfiguration&)> OnSdkInitializedEvent;

  MaxFormatEvents& Events(AdFormat format) { return events_[format]; }
  void LoadAd(AdFormat format, const std::string& unit);
  bool IsAdReady(AdFormat format, const std::string& unit) const;
  void ShowAd(AdFormat format, const std::string& unit, const std::string& placement = "");
  AdNetwork& Network() const { return *network_; }

  // The format texts MAX reports in MaxAdInfo::adFormat.
  static std::string FormatText(AdFormat format);

 private:
  MaxAdInfo Info(AdFormat format, const std::string& unit, const std::string& placement = "") const;

  AdNetwork* network_;
  std::map<AdFormat, MaxFormatEvents> events_;
  bool hasUserConsent_ = false;
  bool consentSet_ = false;
  bool mediationDebuggerShown_ = false;
  bool creativeDebugger_ = true;
  std::string userId_;
};

}  // namespace platform
