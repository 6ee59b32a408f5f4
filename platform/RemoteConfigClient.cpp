/*
 * Values move through three stages: a fetch puts a set in fetched_, ActivateAsync moves that set
 * into active_, and GetValue reads active_ before the defaults. A fetched set therefore stays
 * invisible to the getters until it is activated. Beside them sits the cache of the last
 * successful fetch, loaded from disk by the constructor and rewritten after each fetch the
 * "server" answers well. Callbacks go through the platform's scheduler, so none runs inside the
 * call that asked for it. ConfigValue turns whatever JSON type arrived into the type the caller
 * wants, falling back to zero, false or empty text.
 */
#include "platform/RemoteConfigClient.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>
#include <utility>

#include "engine/log/Log.h"
#include "platform/Platform.h"

namespace platform {
namespace {

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// a plain char above 127 can be.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string Trimmed(const std::string& text) {
  size_t b = 0, e = text.size();
  while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
  return text.substr(b, e - b);
}

}  // namespace

// --- ConfigValue ---------------------------------------------------------------------------------

std::string ConfigValue::StringValue() const {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_null()) return "";
  return value.dump();
}

int64_t ConfigValue::LongValue() const {
  if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
  if (value.is_number_integer()) {
    // An unsigned value above the int64_t maximum reads as 0 instead of wrapping round to a
    // negative number.
    if (value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
      return 0;
    }
    return value.get<int64_t>();
  }
  if (value.is_number_float()) {
    // The bounds are 2^63 and -2^63. The upper one is excluded because 2^63 itself does not fit,
    // while -2^63 does. What passes is cut toward zero, so 2.9 gives 2 and -2.9 gives -2.
    const double d = value.get<double>();
    // Out of range has no meaning as a long; like unparsable text it reads as 0.
    if (!std::isfinite(d) || d >= 9.2233720368547758e18 || d < -9.2233720368547758e18) return 0;
    return static_cast<int64_t>(d);
  }
  if (value.is_string()) {
    const std::string text = Trimmed(value.get<std::string>());
    int64_t out = 0;
    const char* end = text.data() + text.size();
    // std::from_chars does not accept a leading plus, so it is stepped over here: "+5" reads as 5.
    const char* begin = text.data() + (!text.empty() && text[0] == '+' ? 1 : 0);
    const auto [ptr, ec] = std::from_chars(begin, end, out);
    // The whole text must be used up: "12abc" stops before the end and gives 0, as do a lone "+",
    // "1.5" and a number too large for int64_t.
    if (ec != std::errc() || ptr != end || begin == end) return 0;
    return out;
  }
  return 0;
}

bool ConfigValue::BooleanValue() const {
  if (value.is_boolean()) return value.get<bool>();
  // Compared as a double, so 0.5 is true here although LongValue gives 0 for it.
  if (value.is_number()) return value.get<double>() != 0.0;
  if (value.is_string()) {
    const std::string text = Lower(Trimmed(value.get<std::string>()));
    return text == "true" || text == "1";
  }
  return false;
}

double ConfigValue::DoubleValue() const {
  if (value.is_boolean()) return value.get<bool>() ? 1.0 : 0.0;
  if (value.is_number()) return value.get<double>();
  if (value.is_string()) {
    const std::string text = Trimmed(value.get<std::string>());
    if (text.empty()) return 0.0;
    // Classic locale: "0.5" reads the same whatever the machine's language.
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    double out = 0;
    in >> out;
    // Reaching the end of the text shows nothing was left over: "1.5" passes, "1.5x" gives 0.
    if (in.fail() || !in.eof()) return 0.0;
    return out;
  }
  return 0.0;
}

// --- RemoteConfigClient --------------------------------------------------------------------------

RemoteConfigClient::RemoteConfigClient(Platform& platform, PlatformConfig::RemoteConfig config,
                                       std::optional<std::filesystem::path> cacheFile)
    : platform_(&platform), config_(std::move(config)), cacheFile_(std::move(cacheFile)) {
  ReadCacheFile();
}

void RemoteConfigClient::SetDefaults(const std::map<std::string, engine::Json>& defaults) { defaults_ = defaults; }

void RemoteConfigClient::FetchAsync(double cacheExpirationSeconds, std::function<void(FetchStatus)> done) {
  if (cacheFetchedAt_ && platform_->WallSeconds() - *cacheFetchedAt_ < cacheExpirationSeconds) {
    // Fresh enough: the client answers from its cache and the "server" never hears of it.
    platform_->scheduler().After(0, [this, done = std::move(done)] {
      // A copy, because ActivateAsync moves fetched_ away and the cache has to serve later fetches
      // too.
      fetched_ = cacheValues_;
      if (done) done(FetchStatus::Success);
    });
    return;
  }
  // Tested after the cache, so a fresh cache still answers under "never"; otherwise `done` is
  // dropped uncalled.
  if (config_.outcome == "never") return;
  platform_->scheduler().After(config_.latency, [this, done = std::move(done)] {
    // Failed answers count too; those from the cache do not.
    ++fetchesServed_;
    if (config_.outcome != "ok") {
      if (done) done(FetchStatus::Failure);
      return;
    }
    fetched_ = config_.values;
    // Only a success restarts the cache's age, counted from the answer and not from the request. A
    // failure leaves the previous cache and its time in place.
    cacheFetchedAt_ = platform_->WallSeconds();
    cacheValues_ = config_.values;
    WriteCacheFile();
    if (done) done(FetchStatus::Success);
  });
}

void RemoteConfigClient::ActivateAsync(std::function<void(bool)> done) {
  platform_->scheduler().After(0, [this, done = std::move(done)] {
    bool changed = false;
    if (fetched_) {
      // Compared before the move below empties fetched_. Activating a set equal to the active one
      // reports false.
      changed = *fetched_ != active_;
      active_ = std::move(*fetched_);
      // Activation uses the fetched set up: activating again changes nothing until a new fetch.
      fetched_.reset();
    }
    if (done) done(changed);
  });
}

ConfigValue RemoteConfigClient::GetValue(const std::string& key) const {
  if (auto it = active_.find(key); it != active_.end()) return {ValueSource::RemoteValue, *it};
  if (auto it = defaults_.find(key); it != defaults_.end()) return {ValueSource::DefaultValue, it->second};
  return {};
}

void RemoteConfigClient::ReadCacheFile() {
  if (!cacheFile_) return;
  std::error_code ec;
  if (!std::filesystem::exists(*cacheFile_, ec)) return;
  std::ifstream in(*cacheFile_, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // A broken cache is as good as none: the next fetch goes to the "server" and rewrites it.
  if (!ReadCacheText(text.str())) {
    engine::LogWarning("platform: ignoring the unreadable remote config cache " + cacheFile_->string());
  }
}

bool RemoteConfigClient::ReadCacheText(const std::string& text) {
  const std::optional<engine::Json> json = engine::ParseJson(text);
  // Everything is checked before the first assignment, which is what leaves the cache untouched on
  // a bad text. `contains` must come first, since indexing a const object with an absent key is
  // undefined.
  if (!json || !json->is_object() || !json->contains("fetchedAt") || !(*json)["fetchedAt"].is_number() ||
      !json->contains("values") || !(*json)["values"].is_object()) {
    return false;
  }
  cacheFetchedAt_ = (*json)["fetchedAt"].get<double>();
  cacheValues_ = (*json)["values"];
  return true;
}

void RemoteConfigClient::WriteCacheFile() {
  if (!cacheFile_) return;
  // Needs cacheFetchedAt_ to be set; FetchAsync fills it and cacheValues_ before calling.
  const engine::Json json = {{"fetchedAt", *cacheFetchedAt_}, {"values", cacheValues_}};
  std::error_code ec;
  if (cacheFile_->has_parent_path()) std::filesystem::create_directories(cacheFile_->parent_path(), ec);
  // Written aside and renamed over the old one, so a run killed mid-write keeps the last cache.
  std::filesystem::path temp = *cacheFile_;
  temp += ".tmp";
  bool ok = false;
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    // With the replace handler, invalid UTF-8 in a value is substituted instead of making dump
    // throw.
    out << json.dump(2, ' ', false, engine::Json::error_handler_t::replace) << '\n';
    // Flushed so that a late write error shows in the stream's state before the rename is decided.
    out.flush();
    ok = static_cast<bool>(out);
  }
  if (ok) {
    std::filesystem::rename(temp, *cacheFile_, ec);
    ok = !ec;
  }
  if (!ok && !writeFailed_) {
    writeFailed_ = true;
    engine::LogError("platform: cannot write " + cacheFile_->string() + "; the remote config cache lasts this run only");
  }
}

}  // namespace platform
