/*
 * Simulates an analytics client whose start-up and remote values are timed by the platform's
 * scheduler. Three flags carry the state: starting, started, and remote values served. The public
 * event methods turn their arguments into a kind, a name and text parameters and pass them to
 * Keep, which drops them before start-up has finished and otherwise sends them to the observer,
 * the file and the in-memory list.
 */
#include "platform/ByteBrewClient.h"

#include <charconv>

#include "engine/log/Log.h"
#include "platform/Platform.h"

namespace platform {
namespace {

const char* ProgressionName(ByteBrewClient::ProgressionType t) {
  switch (t) {
    case ByteBrewClient::ProgressionType::Started: return "started";
    case ByteBrewClient::ProgressionType::Completed: return "completed";
    case ByteBrewClient::ProgressionType::Failed: return "failed";
  }
  return "started";
}

const char* AdTypeName(ByteBrewClient::AdType t) {
  switch (t) {
    case ByteBrewClient::AdType::Interstitial: return "interstitial";
    case ByteBrewClient::AdType::Reward: return "reward";
    case ByteBrewClient::AdType::Banner: return "banner";
  }
  return "interstitial";
}

// Gives the shortest text that reads back as the same float, so 4.99f becomes "4.99" and not the
// longer digits it would show once widened to double. to_chars writes no terminator, hence the
// string is built from the end pointer.
std::string AmountText(float amount) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, amount);
  return std::string(buffer, result.ptr);
}

}  // namespace

ByteBrewClient::ByteBrewClient(Platform& platform, ByteBrewConfig config, std::optional<std::filesystem::path> file)
    : platform_(&platform), config_(std::move(config)), file_(std::move(file)) {}

void ByteBrewClient::InitializeByteBrew(const std::string& gameId, const std::string& gameKey) {
  // Counts each call, including those refused or ignored below.
  ++initializeCalls_;
  if (gameId.empty() || gameKey.empty()) {
    engine::LogWarning("platform: bytebrew: initialise without a game id or key is refused");
    return;
  }
  // While a late start is pending this keeps a second call from scheduling another timer, so the
  // delay runs from the first accepted call.
  if (initialized_ || initializing_) return;
  if (config_.init == "immediate") {
    initialized_ = true;
  } else if (config_.init == "late") {
    initializing_ = true;
    platform_->scheduler().After(config_.initLatency, [this] {
      initializing_ = false;
      initialized_ = true;
    });
  }
  // "never": the call is taken and nothing ever finishes.
}

void ByteBrewClient::RemoteConfigsUpdated(std::function<void()> updated) {
  // Whether start-up has finished is tested when the timer fires, not when the request is made.
  // With a late start at 3.0 s and a latency of 0.5 s, a request at 2.6 s is answered at 3.1 s,
  // while one at 1.0 s fires at 1.5 s and is lost.
  platform_->scheduler().After(config_.remoteLatency, [this, updated = std::move(updated)] {
    if (!initialized_) return;
    // Set before the callback runs, so the callback can already read the served values. It is
    // never reset.
    remoteLoaded_ = true;
    if (updated) updated();
  });
}

std::string ByteBrewClient::RetrieveRemoteConfigValue(const std::string& key, const std::string& defaultValue) const {
  // The values sit in config_ from construction on; this test is what hides them until a request
  // has been answered.
  if (!remoteLoaded_) return defaultValue;
  const auto it = config_.remoteValues.find(key);
  return it == config_.remoteValues.end() ? defaultValue : it->second;
}

void ByteBrewClient::NewCustomEvent(const std::string& name, const Parameters& parameters) {
  std::vector<AnalyticsParam> params;
  for (const auto& [k, v] : parameters) params.push_back({k, v});
  Keep("custom", name, std::move(params));
}

void ByteBrewClient::NewProgressionEvent(ProgressionType type, const std::string& environment,
                                         const std::string& stage) {
  Keep("progression", "progression",
       {{"type", std::string(ProgressionName(type))}, {"environment", environment}, {"stage", stage}});
}

void ByteBrewClient::TrackAdEvent(AdType type, const std::string& location) {
  Keep("adEvent", "adEvent", {{"type", std::string(AdTypeName(type))}, {"location", location}});
}

void ByteBrewClient::TrackInAppPurchaseEvent(const std::string& store, const std::string& currency, float amount,
                                             const std::string& itemId, const std::string& category) {
  Keep("inAppPurchase", "inAppPurchase",
       {{"store", store}, {"currency", currency}, {"amount", AmountText(amount)}, {"itemId", itemId},
        {"category", category}});
}

// The single way into records_, so the start-up rule holds for every kind of event.
void ByteBrewClient::Keep(std::string kind, std::string name, std::vector<AnalyticsParam> params) {
  if (!initialized_) {
    engine::LogWarning("platform: bytebrew: not initialised, \"" + name + "\" dropped");
    return;
  }
  Record record{platform_->Now(), std::move(kind), std::move(name), std::move(params)};
  platform_->observer().OnAnalytics("bytebrew", record.name, record.params);
  file_.Append(record.t, platform_->WallSeconds(), record.kind, record.name, record.params);
  // Comes last because the move empties record, which the observer and the file still read above.
  // An observer looking at Records() during its call does not see this entry yet.
  records_.push_back(std::move(record));
}

}  // namespace platform
