/*
 * Reports ad revenue, finished levels and purchases to the platform's attribution client, and logs
 * or forwards what the client answers. Awake registers the scene's component, then initAppsFlyer
 * configures and starts the client and marks the setup as sent. The tracking methods pass through
 * CanTrack first, so calls made before that setup are logged and dropped. Instance() gives callers
 * an object even when no component is registered, by way of a detached fallback. Answers from the
 * client come back through guarded callbacks that do nothing once the game object's lifetime has
 * ended.
 */
#include "quillora/Quillora_AppsFlyer.h"

#include <cctype>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/json/Json.h"
#include "platform/Platform.h"
#include "quillora/Quillora.h"
#include "quillora/SdkLog.h"
#include "quillora/SdkSettings.h"

namespace quillora {
namespace {

// Not owned: Awake sets it, and OnDestroy, the destructor or ResetStatics clears it.
Quillora_AppsFlyer* registered = nullptr;

// Owns the fallback object. A static inside a function is built on first use, so it does not
// depend on the order in which globals are initialised.
std::unique_ptr<Quillora_AppsFlyer>& Detached() {
  static std::unique_ptr<Quillora_AppsFlyer> detached;
  return detached;
}

// Looked up afresh on each use and null when there is no current platform, so callers test it or
// rely on CanTrack having done so.
platform::AttributionClient* Client() {
  platform::Platform* p = platform::Platform::Current();
  return p ? &p->attribution() : nullptr;
}

bool ExtraEvents() { return SdkSettings::Current().LogAFExtraEvents; }

// "af_ad_view" for the full-screen formats, when the extra events are on.
void AdView(platform::AttributionClient& client, FirebaseManager::AdFormats format) {
  if (format == FirebaseManager::AdFormats::Banner || format == FirebaseManager::AdFormats::MedRect) return;
  if (!ExtraEvents()) return;
  client.SendEvent("af_ad_view", {{"ad_type", std::string(FirebaseManager::Name(format))}});
}

// A missing key and a JSON null both give the fallback. A value that is not a string is written
// out as JSON, so the number 5 becomes "5" instead of making get<std::string>() throw.
std::string TextOr(const engine::Json& json, const char* key, const char* fallback) {
  const auto it = json.find(key);
  if (it == json.end() || it->is_null()) return fallback;
  return it->is_string() ? it->get<std::string>() : it->dump();
}

}  // namespace

// Clears the registration only if it is still this object's; a component that registered later
// keeps its place.
Quillora_AppsFlyer::~Quillora_AppsFlyer() {
  if (registered == this) registered = nullptr;
}

// The registered component wins over the fallback, even if the fallback was made earlier. Awake is
// not run on the fallback here, so creating it does not mark it as placed in the scene.
Quillora_AppsFlyer& Quillora_AppsFlyer::Instance() {
  if (registered) return *registered;
  if (!Detached()) Detached() = std::make_unique<Quillora_AppsFlyer>();
  return *Detached();
}

// Unlike Instance(), creates nothing and returns null when no component is registered.
Quillora_AppsFlyer* Quillora_AppsFlyer::Placed() { return registered; }

// Destroys the fallback, so a reference to it from an earlier Instance() call must not be used
// afterwards. The registered component is only forgotten, not destroyed.
void Quillora_AppsFlyer::ResetStatics() {
  registered = nullptr;
  Detached().reset();
}

// The latest component to wake takes over the registration. It is kept across scene loads so that
// the setup and the registration outlast the first scene.
void Quillora_AppsFlyer::Awake() {
  registered = this;
  ObjAddedToScene = true;
  world().DontDestroyOnLoad(gameObject());
}

void Quillora_AppsFlyer::OnDestroy() {
  if (registered == this) registered = nullptr;
}

// Needs a placed component, the facade with AppsFlyer enabled, a platform, and both ids. Each
// early return leaves AppsFlyerInit_Sent as it was, so a first setup that stops here keeps
// tracking closed.
void Quillora_AppsFlyer::initAppsFlyer() {
  const Quillora* q = Quillora::Instance();
  if (!ObjAddedToScene || !q || !q->EnableAppsflyer) {
    SdkLog("AppsFlyer Obj is Not Added to Scene.");
    return;
  }
  platform::AttributionClient* client = Client();
  if (!client) return;
  if (q->AppsFlyerID.empty() || q->ItunesID.empty()) {
    // The key and id are secrets of the deployment: say that they are missing, never what they are.
    SdkLog("AppsFlyer dev key or app id is not set (CLEARWAY_APPSFLYER_DEV_KEY, CLEARWAY_APPSFLYER_APP_ID or "
           "settings/keys.json); AppsFlyer stays off.");
    return;
  }
  const bool testMode = SdkSettings::Current().isTestModeEnabled;
  client->SetIsDebug(testMode);
  // Set before InitSDK and StartSDK, so the client already has the restrictions when it starts.
  if (q->isChildDirected) {
    client->EnableTCFDataCollection(false);
    client->SetConsentForGdprUser(false, false);
  }
  // The client may call back after the object is gone. The weak pointer lets each callback check
  // that before touching this, without keeping anything alive itself.
  std::weak_ptr<const bool> alive = gameObject().Lifetime();
  auto guard = [this, alive](void (Quillora_AppsFlyer::*method)(const std::string&)) {
    return [this, alive, method](const std::string& text) {
      if (!alive.expired()) (this->*method)(text);
    };
  };
  client->InitSDK(q->AppsFlyerID, q->ItunesID,
                  {guard(&Quillora_AppsFlyer::onConversionDataSuccess), guard(&Quillora_AppsFlyer::onConversionDataFail),
                   guard(&Quillora_AppsFlyer::onAppOpenAttribution),
                   guard(&Quillora_AppsFlyer::onAppOpenAttributionFailure)});
  client->StartAdRevenue();
  client->SetAdRevenueDebug(testMode);
  // A reference to the client's own connector, so these settings take effect in place; they are
  // written before StartSDK.
  platform::AttributionClient::PurchaseConnector& connector = client->purchaseConnector();
  connector.store = "Google";
  connector.sandbox = testMode;
  connector.validationListeners = true;
  connector.autoLogSubscriptions = true;
  connector.autoLogInApps = true;
  connector.built = true;
  client->StartSDK();
  // Decided once, at this moment: if Firebase becomes usable later, this call does not come back
  // to subscribe.
  if (FirebaseManager::Instance().isFirebaseOkToUse()) {
    client->SubscribeTokenReceived(guard(&Quillora_AppsFlyer::OnTokenReceived));
  }
  // Set last, so CanTrack opens only after the whole start sequence has run.
  AppsFlyerInit_Sent = true;
}

// A true result also means Client() was not null, which is why callers dereference it straight
// afterwards.
bool Quillora_AppsFlyer::CanTrack() const {
  if (AppsFlyerInit_Sent && ObjAddedToScene && Client()) return true;
  SdkLog("Either AppsFlyer SDK is not Inited or AppsFlyer Quillora Obj is Not Placed in Scene");
  return false;
}

void Quillora_AppsFlyer::trackAdmobRevenue(const platform::AdValue& adValue, FM::AdFormats adFormat) {
  if (!CanTrack()) return;
  platform::AttributionClient& client = *Client();
  const std::string format(FM::Name(adFormat));
  // AdMob reports millionths of the currency unit: 2500000 micros become 2.5.
  const float amount = static_cast<float>(adValue.valueMicros) / 1000000.0f;
  client.LogAdRevenue("Admob", platform::AttributionClient::MediationNetwork::GoogleAdMob, amount,
                      adValue.currencyCode, {{"ad_type", format}});
  AdView(client, adFormat);
  SdkLog("MMP Request Data Log Successful for Admob Impression Data");
}

// MAX revenue is passed on unscaled and labelled as USD. The reported ad type is the network's own
// text; adFormat only decides whether "af_ad_view" follows.
void Quillora_AppsFlyer::trackMaxRevenue(const platform::MaxAdInfo& impressionData, FM::AdFormats adFormat) {
  if (!CanTrack()) return;
  platform::AttributionClient& client = *Client();
  client.LogAdRevenue(impressionData.networkName, platform::AttributionClient::MediationNetwork::ApplovinMax,
                      impressionData.revenue, "USD",
                      {{"ad_unit", impressionData.adUnitIdentifier}, {"ad_type", impressionData.adFormat}});
  AdView(client, adFormat);
  SdkLog("MMP Request Data Log Successful for Max Impression Data");
}

void Quillora_AppsFlyer::logAppsFlyerLevelAchieved(FM::LevelStatus levelStatus, FM::LevelType levelType,
                                                   int32_t currentLevelNumber) {
  if (!CanTrack()) return;
  if (!ExtraEvents() || levelStatus != FM::LevelStatus::LevelComplete) return;
  // The level number is part of the event name, so level 12 gives a name ending in "_12" and each
  // level counts as its own event.
  const std::string name =
      "af_level_achieved_" + std::string(FM::Name(levelType)) + "_" + std::to_string(currentLevelNumber);
  Client()->SendEvent(name, {});
  SdkLog("AfEvent Sent " + name);
}

// "Remove Ads (My Game)" becomes "RemoveAds".
std::string Quillora_AppsFlyer::PurchaseEventText(const std::string& title) {
  // Blanks and every bracketed part "( … )" (up to its first closing bracket) go.
  std::string text;
  for (size_t i = 0; i < title.size(); ++i) {
    const char c = title[i];
    if (c == '(') {
      const size_t close = title.find(')', i + 1);
      if (close != std::string::npos) {
        // The loop's ++i then steps past the bracket. Nesting is not tracked: "A(b(c)d)e" gives
        // "Ad)e". An opening bracket that is never closed stays as text, so "Coins (100" gives
        // "Coins(100".
        i = close;
        continue;
      }
    }
    // The cast matters: std::isspace is undefined for negative values, which a plain char can hold
    // for non-ASCII bytes.
    if (!std::isspace(static_cast<unsigned char>(c))) text.push_back(c);
  }
  const auto first = text.find_first_not_of(" \t\r\n");
  const auto last = text.find_last_not_of(" \t\r\n");
  // A title such as "(Gold)" leaves nothing, and the npos test keeps the result empty.
  text = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
  // At most 40 bytes remain, so the event name with its "PR_" prefix is at most 43.
  return text.substr(0, 40);
}

void Quillora_AppsFlyer::logInAppPurchaseEvent(const platform::StoreProduct& currentProduct) {
  if (!CanTrack()) return;
  if (!ExtraEvents()) return;
  const std::string text = PurchaseEventText(currentProduct.title);
  Client()->SendEvent("PR_" + text, {{"af_currency", currentProduct.currency}, {"af_revenue", currentProduct.price}});
  SdkLog("Purchase Logged to AF " + text);
}

void Quillora_AppsFlyer::startObservingTransactions() {
  if (!CanTrack()) return;
  Client()->StartObservingTransactions();
  SdkLog("MMP Purchase Observing Started.");
}

void Quillora_AppsFlyer::stopObservingTransactions() {
  if (!CanTrack()) return;
  Client()->StopObservingTransactions();
  SdkLog("MMP Purchase Observing Stopped.");
}

// The raw text is logged before parsing, so a malformed answer still leaves a trace.
void Quillora_AppsFlyer::onConversionDataSuccess(const std::string& conversionData) {
  platform::AttributionClient* client = Client();
  if (client) client->AFLog("onConversionDataSuccess", conversionData);
  const std::optional<engine::Json> data = engine::ParseJson(conversionData);
  // Not an object, or no status: nothing to say about the install.
  if (!data || !data->is_object() || !data->contains("af_status")) return;
  // Only the exact text "Non-organic" counts; any other status, even null, is logged as organic. A
  // missing or null source or campaign reads "Unknown".
  if (TextOr(*data, "af_status", "") == "Non-organic") {
    SdkLog("onConversionDataSuccess - Non-organic Install from " + TextOr(*data, "media_source", "Unknown") +
           ", campaign: " + TextOr(*data, "campaign", "Unknown"));
  } else {
    SdkLog("onConversionDataSuccess - Organic Install");
  }
}

void Quillora_AppsFlyer::onConversionDataFail(const std::string& error) {
  SdkLog("AF Conversion Data Failed with Eroor " + error);
}

void Quillora_AppsFlyer::onAppOpenAttribution(const std::string& attributionData) {
  if (platform::AttributionClient* client = Client()) client->AFLog("onAppOpenAttribution", attributionData);
}

void Quillora_AppsFlyer::onAppOpenAttributionFailure(const std::string& error) {
  if (platform::AttributionClient* client = Client()) client->AFLog("onAppOpenAttributionFailure", error);
}

void Quillora_AppsFlyer::didReceivePurchaseRevenueValidationInfo(const std::string& validationInfo) {
  if (platform::AttributionClient* client = Client()) {
    client->AFLog("didReceivePurchaseRevenueValidationInfo", validationInfo);
  }
}

// Reached through the guarded subscription made in initAppsFlyer; the client is looked up again
// because the platform may have gone since.
void Quillora_AppsFlyer::OnTokenReceived(const std::string& token) {
  if (platform::AttributionClient* client = Client()) client->UpdateServerUninstallToken(token);
}

}  // namespace quillora
