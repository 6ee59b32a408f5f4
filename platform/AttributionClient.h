#pragma once
// The attribution service's client (service "appsflyer") with its ad-revenue module and purchase
// connector, and the messaging service's token event. The start finishes at once, late or never
// as the platform file says; events sent before that wait in the client and go out in order when
// it finishes (an attribution client keeps what it cannot send yet). Once started it delivers the
// install's conversion data (organic, non-organic with or without a media source, malformed text,
// or a failure) to the callbacks given at initialisation.
//
// Records are kept in memory, reported to the watcher and appended to attribution.jsonl in the
// data folder: events under their own name, ad revenue as "adRevenue", the uninstall token as
// "uninstallToken". The keys given at initialisation are never written anywhere.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/AnalyticsClient.h"
#include "platform/BridgesConfig.h"
#include "platform/JsonLinesFile.h"

namespace platform {

class Platform;

class AttributionClient {
 public:
  using Values = std::vector<std::pair<std::string, std::string>>;
  enum class MediationNetwork { GoogleAdMob, ApplovinMax };

  // What the client calls back, on the main thread.
  struct Callbacks {
    std::function<void(const std::string&)> onConversionDataSuccess;
    std::function<void(const std::string&)> onConversionDataFail;
    std::function<void(const std::string&)> onAppOpenAttribution;
    std::function<void(const std::string&)> onAppOpenAttributionFailure;
  };

  AttributionClient(Platform& platform, AttributionConfig config, std::optional<std::filesystem::path> file);

  void SetIsDebug(bool debug) { debug_ = debug; }
  void EnableTCFDataCollection(bool enable) { tcfDataCollection_ = enable; }
  // The consent of a user under the data-protection rules; both answers false is "no, no".
  void SetConsentForGdprUser(bool dataUsage, bool adPersonalization);
  // Empty key or app id: refused (logged); the start then does nothing.
  void InitSDK(const std::string& devKey, const std::string& appId, Callbacks callbacks);
  void StartSDK();
  void SendEvent(const std::string& name, const Values& values);
  // The client's own debug log (kept; printed while debug is on).
  void AFLog(const std::string& tag, const std::string& text);
  void UpdateServerUninstallToken(const std::string& token);
  // This install's id on the attribution side (stable for a seed).
  std::string GetAppsFlyerId() const;

  // Ad-revenue module.
  void StartAdRevenue() { adRevenueStarted_ = true; }
  void SetAdRevenueDebug(bool debug) { adRevenueDebug_ = debug; }
  void LogAdRevenue(const std::string& monetizationNetwork, MediationNetwork mediation, double revenue,
                    const std::string& currency, const Values& additional);

  // Purchase connector.
  struct PurchaseConnector {
    std::string store;
    bool sandbox = false;
    bool validationListeners = false;
    bool autoLogSubscriptions = false;
    bool autoLogInApps = false;
    bool built = false;
    bool observing = false;
  };
  PurchaseConnector& purchaseConnector() { return connector_; }
  const PurchaseConnector& purchaseConnector() const { return connector_; }
  void StartObservingTransactions();
  void StopObservingTransactions();

  // The messaging service: `received(token)` runs tokenLatency seconds after subscribing, when a
  // token is configured.
  void SubscribeTokenReceived(std::function<void(const std::string&)> received);

  struct Record {
    double t = 0;
    std::string kind;  // "event", "adRevenue", "uninstallToken"
    std::string name;
    std::vector<AnalyticsParam> params;
  };
  const std::vector<Record>& Records() const { return records_; }
  // Records waiting for the start to finish.
  const std::vector<Record>& Waiting() const { return waiting_; }
  bool Initialized() const { return initialized_; }
  bool Started() const { return started_; }
  bool Debug() const { return debug_; }
  bool TcfDataCollection() const { return tcfDataCollection_; }
  std::optional<std::pair<bool, bool>> GdprConsent() const { return gdprConsent_; }
  bool AdRevenueStarted() const { return adRevenueStarted_; }
  bool AdRevenueDebug() const { return adRevenueDebug_; }
  const std::vector<std::string>& DebugLog() const { return debugLog_; }
  const std::string& UninstallToken() const { return uninstallToken_; }

 private:
  void Keep(std::string kind, std::string name, std::vector<AnalyticsParam> params);
  void Deliver(Record record);
  void FinishStart();
  std::string ConversionText() const;

  Platform* platform_;
  AttributionConfig config_;
  JsonLinesFile file_;
  Callbacks callbacks_;
  PurchaseConnector connector_;
  bool debug_ = false;
  bool tcfDataCollection_ = true;
  std::optional<std::pair<bool, bool>> gdprConsent_;
  bool initialized_ = false;
  bool starting_ = false;
  bool started_ = false;
  bool adRevenueStarted_ = false;
  bool adRevenueDebug_ = false;
  std::string uninstallToken_;
  std::vector<std::string> debugLog_;
  std::vector<Record> records_;
  std::vector<Record> waiting_;
};

}  // namespace platform
