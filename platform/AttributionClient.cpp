/*
 * Collects events, uninstall tokens and ad revenue as records and delivers them once the client
 * has started. Keep stamps a record and either queues it or passes it to Deliver, which tells the
 * observer, appends to the file and stores it. InitSDK has to succeed before StartSDK has an
 * effect; FinishStart then empties the queue and schedules the conversion answer. Ad revenue also
 * needs its own module started first.
 */
#include "platform/AttributionClient.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "platform/Platform.h"

namespace platform {

AttributionClient::AttributionClient(Platform& platform, AttributionConfig config,
                                     std::optional<std::filesystem::path> file)
    : platform_(&platform), config_(std::move(config)), file_(std::move(file)) {}

void AttributionClient::SetConsentForGdprUser(bool dataUsage, bool adPersonalization) {
  gdprConsent_ = std::make_pair(dataUsage, adPersonalization);
}

void AttributionClient::InitSDK(const std::string& devKey, const std::string& appId, Callbacks callbacks) {
  // A refused call changes nothing, so the key, the id and the callbacks of an earlier accepted
  // call stay in force.
  if (devKey.empty() || appId.empty()) {
    engine::LogWarning("platform: appsflyer: initialise without a dev key or app id is refused");
    return;
  }
  initialized_ = true;
  // A later accepted call replaces the callbacks. The conversion timer reads them when it fires,
  // so it uses the newest set.
  callbacks_ = std::move(callbacks);
}

void AttributionClient::StartSDK() {
  // starting_ covers the wait of a late start: a second call in that time would schedule another
  // FinishStart and so a second conversion answer.
  if (!initialized_ || started_ || starting_) return;
  if (config_.init == "immediate") {
    FinishStart();
  } else if (config_.init == "late") {
    starting_ = true;
    platform_->scheduler().After(config_.initLatency, [this] { FinishStart(); });
  }
  // "never": the start never finishes; events keep waiting.
}

void AttributionClient::FinishStart() {
  starting_ = false;
  // Set before the queue goes out, so an event sent during delivery is delivered directly and does
  // not land in a queue that is no longer read.
  started_ = true;
  std::vector<Record> waiting;
  waiting.swap(waiting_);
  for (Record& r : waiting) Deliver(std::move(r));
  if (config_.conversion == "none") return;
  platform_->scheduler().After(config_.conversionLatency, [this] {
    if (config_.conversion == "failure") {
      if (callbacks_.onConversionDataFail) callbacks_.onConversionDataFail("conversion data unavailable (code 404)");
    } else if (callbacks_.onConversionDataSuccess) {
      // Malformed text also arrives here as a success; finding out that it does not parse is left
      // to the receiver.
      callbacks_.onConversionDataSuccess(ConversionText());
    }
  });
}

std::string AttributionClient::ConversionText() const {
  // The text stops after a key, with no value or closing brace, so a JSON parser rejects it.
  if (config_.conversion == "malformed") return "{\"af_status\": \"Non-organic\", \"media_source\": ";
  nlohmann::ordered_json data = nlohmann::ordered_json::object();
  if (config_.conversion == "nonOrganic") {
    data["af_status"] = "Non-organic";
    // An unset source or campaign leaves its key out instead of giving it an empty value.
    if (config_.mediaSource) data["media_source"] = *config_.mediaSource;
    if (config_.campaign) data["campaign"] = *config_.campaign;
  } else {
    data["af_status"] = "Organic";
  }
  data["is_first_launch"] = true;
  data["install_time"] = FormatIsoUtc(platform_->Config().clockStartEpoch);
  // Invalid UTF-8 from the configuration is replaced, where the default handler would throw.
  return data.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void AttributionClient::SendEvent(const std::string& name, const Values& values) {
  std::vector<AnalyticsParam> params;
  for (const auto& [k, v] : values) params.push_back({k, v});
  Keep("event", name, std::move(params));
}

void AttributionClient::AFLog(const std::string& tag, const std::string& text) {
  debugLog_.push_back(tag + ": " + text);
  if (debug_) engine::LogInfo("platform: appsflyer: " + tag + ": " + text);
}

void AttributionClient::UpdateServerUninstallToken(const std::string& token) {
  // The token is readable at once, even while its record still waits for the start.
  uninstallToken_ = token;
  Keep("uninstallToken", "uninstallToken", {{"token", token}});
}

std::string AttributionClient::GetAppsFlyerId() const {
  // splitmix64 of the seed: the same install id for the same seed, without taking a draw from the
  // platform's generator (that would change every later fill).
  uint64_t z = platform_->Config().seed + 0x9e3779b97f4a7c15ull;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  z ^= z >> 31;
  char buffer[32];
  // The remainders fit the padded widths, so the id has 13 digits, a dash and 6 digits: a first
  // part of 42 prints as 0000000000042.
  std::snprintf(buffer, sizeof buffer, "%013llu-%06llu", static_cast<unsigned long long>(z % 10000000000000ull),
                static_cast<unsigned long long>((z >> 40) % 1000000ull));
  return buffer;
}

void AttributionClient::LogAdRevenue(const std::string& monetizationNetwork, MediationNetwork mediation,
                                     double revenue, const std::string& currency, const Values& additional) {
  // Revenue sent before this module starts is lost, not queued. With the module started but the
  // client not, Keep queues it like an event.
  if (!adRevenueStarted_) {
    engine::LogWarning("platform: appsflyer: ad revenue before the ad-revenue module started is dropped");
    return;
  }
  std::vector<AnalyticsParam> params{
      {"monetizationNetwork", monetizationNetwork},
      {"mediationNetwork", std::string(mediation == MediationNetwork::GoogleAdMob ? "GoogleAdMob" : "ApplovinMax")},
      {"revenue", revenue},
      {"currency", currency}};
  // Extra values follow the four fixed ones; one with the same name is added beside it, not in its
  // place.
  for (const auto& [k, v] : additional) params.push_back({k, v});
  Keep("adRevenue", "adRevenue", std::move(params));
}

void AttributionClient::StartObservingTransactions() {
  if (!connector_.built) {
    engine::LogWarning("platform: appsflyer: the purchase connector is not built; nothing is observed");
    return;
  }
  connector_.observing = true;
}

void AttributionClient::StopObservingTransactions() { connector_.observing = false; }

void AttributionClient::SubscribeTokenReceived(std::function<void(const std::string&)> received) {
  // The timer below holds its own copies of the token and the callback and does not touch this
  // client.
  if (!config_.messagingToken || !received) return;
  const std::string token = *config_.messagingToken;
  platform_->scheduler().After(config_.tokenLatency, [received = std::move(received), token] { received(token); });
}

void AttributionClient::Keep(std::string kind, std::string name, std::vector<AnalyticsParam> params) {
  // The time is that of sending. A record kept at 1.0 and delivered at 3.0 has t 1.0, while the
  // wall time in the file is read at delivery.
  Record record{platform_->Now(), std::move(kind), std::move(name), std::move(params)};
  if (!started_) {
    waiting_.push_back(std::move(record));
    return;
  }
  Deliver(std::move(record));
}

void AttributionClient::Deliver(Record record) {
  platform_->observer().OnAnalytics("appsflyer", record.name, record.params);
  file_.Append(record.t, platform_->WallSeconds(), record.kind, record.name, record.params);
  // Moved last, since the lines above still read the record.
  records_.push_back(std::move(record));
}

}  // namespace platform
