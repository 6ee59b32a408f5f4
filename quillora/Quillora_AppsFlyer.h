#pragma once
// The bridge to the attribution service (AppsFlyer): starts its client (with the ad-revenue module
// and the purchase connector), reports ad revenue of both networks and purchases to it, sends the
// level-achieved events, hands the messaging token on as the uninstall token, and listens to the
// install-attribution callbacks.
//
// A scene component on the facade's "AppsFlyer" object, which starts inactive and is switched on
// once, when the main menu is activated; it becomes Instance() when its object wakes. Asked for
// before that, Instance() answers a detached bridge that was never placed in a scene, so every
// report before the start is dropped with its line. Without the dev key and app id (BridgeKeys,
// the facade's AppsFlyerID / ItunesID) the client is never started and every report is dropped.

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "platform/AdmobClient.h"
#include "platform/BillingService.h"
#include "platform/MaxClient.h"
#include "quillora/FirebaseManager.h"

namespace quillora {

class Quillora_AppsFlyer : public engine::Component {
 public:
  using FM = FirebaseManager;

  ~Quillora_AppsFlyer() override;
  static Quillora_AppsFlyer& Instance();
  // The bridge placed in a scene, or null (no detached one is made).
  static Quillora_AppsFlyer* Placed();
  static void ResetStatics();

  bool AppsFlyerInit_Sent = false;
  bool ObjAddedToScene = false;
  bool callbackNotSet = false;

  void initAppsFlyer();
  void trackAdmobRevenue(const platform::AdValue& adValue, FM::AdFormats adFormat);
  void trackMaxRevenue(const platform::MaxAdInfo& impressionData, FM::AdFormats adFormat);
  void logAppsFlyerLevelAchieved(FM::LevelStatus levelStatus, FM::LevelType levelType, int32_t currentLevelNumber);
  void logInAppPurchaseEvent(const platform::StoreProduct& currentProduct);
  void startObservingTransactions();
  void stopObservingTransactions();

  void onConversionDataSuccess(const std::string& conversionData);
  void onConversionDataFail(const std::string& error);
  void onAppOpenAttribution(const std::string& attributionData);
  void onAppOpenAttributionFailure(const std::string& error);
  void didReceivePurchaseRevenueValidationInfo(const std::string& validationInfo);
  void OnTokenReceived(const std::string& token);

  // The purchase-event name part of a product title: whitespace runs and parenthesised notes
  // removed, trimmed, at most 40 characters.
  static std::string PurchaseEventText(const std::string& title);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // The tracking precondition; logs the refusal.
  bool CanTrack() const;
};

}  // namespace quillora
