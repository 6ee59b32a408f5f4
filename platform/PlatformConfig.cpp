/*
 * Turns the JSON text of a platform file into a checked PlatformConfig. Parsing starts from the
 * defaults and the section readers overwrite what the file names, so an absent section keeps its
 * default answers. One Reader carries the caller's error slot through them; a reader returns false
 * at its first fault, and that false travels up to ParsePlatformConfig, which drops the
 * half-filled config. Settings that depend on one another are compared once both are known. The
 * calendar helpers convert between ISO-8601 UTC text and seconds since 1970 in integer arithmetic,
 * so the machine's time zone plays no part.
 */
#include "platform/PlatformConfig.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <set>
#include <string_view>
#include <utility>

#include "platform/ConfigChecks.h"
#include "platform/StoreProducts.h"

namespace platform {
namespace {

// Reads one platform file. Every reader names the key path it looks at, so a refusal says exactly
// which key was wrong; the first fault ends the parse.
class Reader {
 public:
  // The callback captures this Reader's address, so a copied or moved Reader would report through
  // the old object. The section readers therefore take it by reference.
  explicit Reader(std::string* error) : error_(error), fail_([this](const std::string& reason) { return Fail(reason); }) {}

  // Returns false so that a reader can refuse with a single "return r.Fail(...)". With a null
  // error pointer the reason is dropped and the parse still fails.
  bool Fail(const std::string& reason) {
    if (error_) *error_ = "platform file: " + reason;
    return false;
  }
  static std::string Quoted(const std::string& path) { return config::Quoted(path); }
  static std::string Join(const std::string& path, const std::string& key) { return config::Join(path, key); }

  // `value` must be an object whose keys are all in `known`.
  bool Object(const engine::Json& value, const std::string& path, std::initializer_list<std::string_view> known) {
    return config::KnownKeys(value, path, known, fail_);
  }
  bool Bool(const engine::Json& value, const std::string& path, bool& out) {
    return config::Bool(value, path, out, fail_);
  }
  bool Text(const engine::Json& value, const std::string& path, std::string& out) {
    return config::Text(value, path, out, fail_);
  }
  bool Choice(const engine::Json& value, const std::string& path, std::initializer_list<std::string_view> choices,
              std::string& out) {
    return config::Choice(value, path, choices, out, fail_);
  }
  // A finite number within [lo, hi].
  bool Number(const engine::Json& value, const std::string& path, double lo, double hi, double& out) {
    return config::Number(value, path, lo, hi, out, fail_);
  }
  bool Latency(const engine::Json& value, const std::string& path, double& out) {
    return config::Seconds(value, path, out, fail_);
  }

  // A latency, or null for "never answers".
  bool OptionalLatency(const engine::Json& value, const std::string& path, std::optional<double>& out) {
    if (value.is_null()) {
      // Null must clear the value, because these settings start with a default latency: leaving
      // `out` alone would mean "use the default", which is what an absent key means.
      out.reset();
      return true;
    }
    double v = 0;
    // The type is tested before Latency is called so that the refusal can mention null as an
    // accepted value.
    if (!value.is_number()) return Fail(Quoted(path) + " must be a finite number >= 0, or null for never");
    if (!Latency(value, path, v)) return false;
    // `out` is assigned only after the check has passed, so a refused number never reaches the
    // config.
    out = v;
    return true;
  }

  bool Thread(const engine::Json& value, const std::string& path, bool& workerThread) {
    std::string text;
    if (!Choice(value, path, {"main", "worker"}, text)) return false;
    // Choice has let through just two texts by now, so anything other than "worker" is "main".
    workerThread = text == "worker";
    return true;
  }

  static std::string Short(double v) { return config::Short(v); }

 private:
  // Not owned and possibly null; the string must outlive the Reader.
  std::string* error_;
  config::Fail fail_;
};

// Serves both "ads.admob" and "ads.max"; `path` is the prefix that makes a refusal name the right
// network.
bool ReadNetwork(Reader& r, const engine::Json& j, const std::string& path, AdNetworkConfig& out) {
  if (!r.Object(j, path, {"initLatency", "fill", "loadLatency", "units", "thread", "revenue", "currency"})) return false;
  if (j.contains("initLatency") && !r.OptionalLatency(j["initLatency"], path + ".initLatency", out.initLatency)) {
    return false;
  }
  if (j.contains("fill") && !r.Number(j["fill"], path + ".fill", 0.0, 1.0, out.fill)) return false;
  if (j.contains("loadLatency") && !r.Latency(j["loadLatency"], path + ".loadLatency", out.loadLatency)) return false;
  if (j.contains("thread") && !r.Thread(j["thread"], path + ".thread", out.workerThread)) return false;
  if (j.contains("revenue") &&
      !r.Number(j["revenue"], path + ".revenue", 0.0, std::numeric_limits<double>::max(), out.revenue)) {
    return false;
  }
  if (j.contains("currency") && !r.Text(j["currency"], path + ".currency", out.currency)) return false;
  if (j.contains("units")) {
    const engine::Json& units = j["units"];
    const std::string unitsPath = path + ".units";
    if (!units.is_object()) return r.Fail(Reader::Quoted(unitsPath) + " must be an object of unit id -> list");
    // The file's units replace what the config held instead of being merged with it. A unit with
    // an empty list still gets an entry, with no scripted answers.
    out.units.clear();
    for (auto it = units.begin(); it != units.end(); ++it) {
      // The path grows with the nesting: the second answer of a unit "abc" under "ads.max" is
      // reported as "ads.max.units.abc[1]".
      const std::string unitPath = unitsPath + "." + it.key();
      if (!it->is_array()) return r.Fail(Reader::Quoted(unitPath) + " must be a list of \"fill\" / \"fail\"");
      std::vector<std::string> answers;
      for (size_t i = 0; i < it->size(); ++i) {
        std::string answer;
        if (!r.Choice((*it)[i], unitPath + "[" + std::to_string(i) + "]", {"fill", "fail"}, answer)) return false;
        answers.push_back(answer);
      }
      out.units[it.key()] = std::move(answers);
    }
  }
  return true;
}

// Shared by the formats' "outcome" and the "shows" list, so both accept the same words. At
// namespace scope the array behind an initializer_list lives as long as the list itself, so it can
// be passed around freely.
const std::initializer_list<std::string_view> kViewerOutcomes = {"watch", "closeEarly", "failToDisplay"};

// Reads the three keys first and compares the close times last, because the closeAfter that
// applies to a format may come from the format, from the viewer or from the default.
bool ReadViewer(Reader& r, const engine::Json& j, PlatformConfig::Viewer& out) {
  if (!r.Object(j, "viewer", {"closeAfter", "formats", "shows"})) return false;
  if (j.contains("closeAfter") && !r.Latency(j["closeAfter"], "viewer.closeAfter", out.closeAfter)) return false;
  // Only the full-screen formats reach the viewer.
  static constexpr std::string_view kFormats[] = {"AppOpen", "Interstitial", "Rewarded", "RewardedInterstitial"};
  if (j.contains("formats")) {
    const engine::Json& formats = j["formats"];
    // The names are spelled out one by one because Object takes an initializer_list, which cannot
    // be built from an array. A format added to kFormats must be added here too, or the file could
    // not name it.
    if (!r.Object(formats, "viewer.formats", {kFormats[0], kFormats[1], kFormats[2], kFormats[3]})) return false;
    out.formats.clear();
    for (auto it = formats.begin(); it != formats.end(); ++it) {
      const std::string path = "viewer.formats." + it.key();
      if (!r.Object(*it, path, {"closeAfter", "outcome", "closeEarlyAfter"})) return false;
      // Starts from the Format defaults for each entry, so a format that gives only an outcome
      // keeps its 1.0 second closeEarlyAfter and leaves closeAfter unset.
      PlatformConfig::Viewer::Format f;
      if (it->contains("closeAfter")) {
        double closeAfter = 0;
        if (!r.Latency((*it)["closeAfter"], path + ".closeAfter", closeAfter)) return false;
        f.closeAfter = closeAfter;
      }
      if (it->contains("outcome") && !r.Choice((*it)["outcome"], path + ".outcome", kViewerOutcomes, f.outcome)) {
        return false;
      }
      if (it->contains("closeEarlyAfter") &&
          !r.Latency((*it)["closeEarlyAfter"], path + ".closeEarlyAfter", f.closeEarlyAfter)) {
        return false;
      }
      out.formats[it.key()] = f;
    }
  }
  // The shows list applies to full-screen ads of any format, so a single "closeEarly" in it puts
  // all four formats under the timing check below.
  bool listClosesEarly = false;
  if (j.contains("shows")) {
    const engine::Json& shows = j["shows"];
    if (!shows.is_array()) {
      return r.Fail("\"viewer.shows\" must be a list of \"watch\", \"closeEarly\" or \"failToDisplay\"");
    }
    out.shows.clear();
    for (size_t i = 0; i < shows.size(); ++i) {
      std::string outcome;
      if (!r.Choice(shows[i], "viewer.shows[" + std::to_string(i) + "]", kViewerOutcomes, outcome)) return false;
      listClosesEarly = listClosesEarly || outcome == "closeEarly";
      out.shows.push_back(outcome);
    }
  }
  // An early close that comes at or after the ad's end would be a watched ad: a rewarded one
  // would grant its reward while the file says the person closed it early.
  for (std::string_view name : kFormats) {
    const auto it = out.formats.find(std::string(name));
    // A format the file leaves out is checked with the Format defaults. With shows ["closeEarly"]
    // and a viewer closeAfter of 1, AppOpen has closeEarlyAfter 1.0 against 1 and the file is
    // refused, although it never names AppOpen.
    const PlatformConfig::Viewer::Format f = it != out.formats.end() ? it->second : PlatformConfig::Viewer::Format{};
    const double closeAfter = f.closeAfter.value_or(out.closeAfter);
    // Equal times are refused as well. When nothing asks for an early close, a closeEarlyAfter
    // longer than closeAfter is accepted, since it is not used for an outcome the file scripts.
    if ((listClosesEarly || f.outcome == "closeEarly") && f.closeEarlyAfter >= closeAfter) {
      return r.Fail(Reader::Quoted("viewer.formats." + std::string(name) + ".closeEarlyAfter") + " (" +
                    Reader::Short(f.closeEarlyAfter) + ") must be less than its closeAfter (" +
                    Reader::Short(closeAfter) + ") for \"closeEarly\" to close the ad early");
    }
  }
  return true;
}

// Accepts digits, optionally followed by a point and more digits. "4.99" and "5" pass; ".99",
// "4.", "-1" and "1e3" do not. The price stays text throughout, so no binary rounding can alter
// it.
bool IsDecimalText(const std::string& text) {
  size_t i = 0;
  size_t whole = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++whole;
  if (whole == 0) return false;
  if (i == text.size()) return true;
  if (text[i] != '.') return false;
  size_t fraction = 0;
  for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) ++fraction;
  // Reaching the end of the text matters as much as having a fraction digit: "4.99 " stops at the
  // space and is refused.
  return fraction > 0 && i == text.size();
}

// Checks the shape only: three ASCII capitals. "usd" is refused, while an unassigned code such as
// "ABC" passes.
bool IsCurrencyCode(const std::string& text) {
  if (text.size() != 3) return false;
  for (char c : text) {
    if (c < 'A' || c > 'Z') return false;
  }
  return true;
}

// The name a product of the game's catalogue goes by; any other product is called by its id.
std::string DefaultStoreTitle(const std::string& id) {
  namespace ids = StoreProducts;
  static constexpr std::pair<std::string_view, const char*> kTitles[] = {
      {ids::kMegaPack, "Mega Pack"},          {ids::kElitePack, "Elite Pack"},
      {ids::kCoins1000, "1000 Coins"},        {ids::kCoins3000, "3000 Coins"},
      {ids::kCoins6000, "6000 Coins"},        {ids::kNoAds, "No Ads"},
      {ids::kNoAdsPlus, "No Ads Plus"},       {ids::kStarterToolkit, "Starter Toolkit"},
      {ids::kBuilderPack, "Builder Pack"},    {ids::kPowerUpsPack, "Power-Ups Pack"},
      {ids::kGemsPack, "Gems Pack"},          {ids::kUltimatePack, "Ultimate Pack"},
      {ids::kStarterLimited, "Starter Toolkit (Limited Time)"},
  };
  // The match is exact and case-sensitive, and an id without a row falls through to being its own
  // title.
  for (const auto& [productId, title] : kTitles) {
    if (productId == id) return title;
  }
  return id;
}

// The order of reading matters: the currency comes before priceText and the id before title,
// because the fallbacks of the latter two are built from the former.
bool ReadStoreProduct(Reader& r, const engine::Json& j, const std::string& path, StoreProductConfig& out) {
  if (!r.Object(j, path, {"id", "type", "price", "currency", "priceText", "available", "title"})) return false;
  // Checked up front because id, type and price are looked up below without a contains test of
  // their own.
  for (const char* required : {"id", "type", "price"}) {
    if (!j.contains(required)) return r.Fail(Reader::Quoted(path + "." + required) + " is required");
  }
  if (!r.Text(j["id"], path + ".id", out.id)) return false;
  if (out.id.empty()) return r.Fail(Reader::Quoted(path + ".id") + " must not be empty");
  std::string type;
  if (!r.Choice(j["type"], path + ".type", {"consumable", "nonConsumable"}, type)) return false;
  out.consumable = type == "consumable";
  // The string test must come first, since asking a JSON number for a std::string throws instead
  // of returning false.
  if (!j["price"].is_string() || !IsDecimalText(j["price"].get<std::string>())) {
    return r.Fail(Reader::Quoted(path + ".price") + " must be a decimal price as text, like \"4.99\"");
  }
  out.price = j["price"].get<std::string>();
  if (j.contains("currency")) {
    if (!j["currency"].is_string() || !IsCurrencyCode(j["currency"].get<std::string>())) {
      return r.Fail(Reader::Quoted(path + ".currency") + " must be a three-letter ISO currency code, like \"USD\"");
    }
    out.currency = j["currency"].get<std::string>();
  }
  if (j.contains("priceText")) {
    if (!r.Text(j["priceText"], path + ".priceText", out.priceText)) return false;
  } else {
    // Price "4.99" with no currency given becomes "4.99 USD". The built-in catalogue writes
    // "$4.99" instead, so restating a default product without priceText changes how its price
    // reads.
    out.priceText = out.price + " " + out.currency;
  }
  if (j.contains("available") && !r.Bool(j["available"], path + ".available", out.available)) return false;
  if (j.contains("title")) {
    if (!r.Text(j["title"], path + ".title", out.title)) return false;
  } else {
    out.title = DefaultStoreTitle(out.id);
  }
  return true;
}

bool ReadStore(Reader& r, const engine::Json& j, PlatformConfig::Store& out) {
  if (!r.Object(j, "store", {"initLatency", "init", "initFailure", "initMessage", "products", "purchases", "sheetLatency",
                             "deferredAfter", "completeDeferredAtStart"})) {
    return false;
  }
  if (j.contains("initLatency") && !r.OptionalLatency(j["initLatency"], "store.initLatency", out.initLatency)) return false;
  if (j.contains("init") && !r.Choice(j["init"], "store.init", {"ok", "fail"}, out.init)) return false;
  if (j.contains("initFailure") &&
      !r.Choice(j["initFailure"], "store.initFailure", {"PurchasingUnavailable", "NoProductsAvailable", "AppNotKnown"},
                out.initFailure)) {
    return false;
  }
  if (j.contains("initMessage")) {
    if (j["initMessage"].is_null()) {
      // Null means a failure carries no message; an empty string would still count as a message
      // that is set.
      out.initMessage.reset();
    } else {
      if (!j["initMessage"].is_string()) return r.Fail("\"store.initMessage\" must be a string or null");
      out.initMessage = j["initMessage"].get<std::string>();
    }
  }
  if (j.contains("products")) {
    const engine::Json& products = j["products"];
    if (!products.is_array()) return r.Fail("\"store.products\" must be a list of products");
    // The config arrives with the whole default catalogue, so a list in the file replaces it. An
    // empty list leaves a store with no products.
    out.products.clear();
    std::set<std::string> ids;
    for (size_t i = 0; i < products.size(); ++i) {
      const std::string path = "store.products[" + std::to_string(i) + "]";
      // A fresh product for each item, so currency and availability fall back to their defaults
      // and never to the previous item's values.
      StoreProductConfig product;
      if (!ReadStoreProduct(r, products[i], path, product)) return false;
      // Two listings of one id would make every lookup and purchase of it ambiguous.
      if (!ids.insert(product.id).second) {
        return r.Fail(Reader::Quoted(path + ".id") + " repeats the id \"" + product.id + "\"");
      }
      out.products.push_back(std::move(product));
    }
  }
  if (j.contains("purchases")) {
    const engine::Json& purchases = j["purchases"];
    if (!purchases.is_array()) {
      return r.Fail("\"store.purchases\" must be a list of \"buy\", \"cancel\", \"decline\", \"defer\" or \"fail\"");
    }
    out.purchases.clear();
    for (size_t i = 0; i < purchases.size(); ++i) {
      std::string answer;
      if (!r.Choice(purchases[i], "store.purchases[" + std::to_string(i) + "]",
                    {"buy", "cancel", "decline", "defer", "fail"}, answer)) {
        return false;
      }
      out.purchases.push_back(answer);
    }
  }
  if (j.contains("sheetLatency") && !r.Latency(j["sheetLatency"], "store.sheetLatency", out.sheetLatency)) return false;
  if (j.contains("deferredAfter") && !r.OptionalLatency(j["deferredAfter"], "store.deferredAfter", out.deferredAfter)) {
    return false;
  }
  if (j.contains("completeDeferredAtStart") &&
      !r.Bool(j["completeDeferredAtStart"], "store.completeDeferredAtStart", out.completeDeferredAtStart)) {
    return false;
  }
  return true;
}

// Sections are read in the fixed order below, not in the file's order, so a file with several
// faults reports the one this function meets first.
bool Read(Reader& r, const engine::Json& root, PlatformConfig& c) {
  if (!root.is_object()) return r.Fail("the top level must be an object");
  // Lists every accepted top-level key, including those that the three Parse...Config calls
  // further down deal with. A new section must be added here as well, or the file is refused
  // before its parser runs.
  if (!r.Object(root, "", {"network", "consent", "analytics", "remoteConfig", "ads", "viewer", "store", "clock", "seed",
                             "byteBrew", "attribution", "device", "review", "appUpdate", "notifications", "screen"})) {
    return false;
  }
  if (root.contains("network")) {
    const engine::Json& j = root["network"];
    if (!r.Object(j, "network", {"online"})) return false;
    if (j.contains("online") && !r.Bool(j["online"], "network.online", c.online)) return false;
  }
  if (root.contains("consent")) {
    const engine::Json& j = root["consent"];
    if (!r.Object(j, "consent", {"latency", "outcome", "formRequired", "form"})) return false;
    if (j.contains("latency") && !r.OptionalLatency(j["latency"], "consent.latency", c.consent.latency)) return false;
    if (j.contains("outcome") && !r.Choice(j["outcome"], "consent.outcome", {"ok", "error", "never"}, c.consent.outcome)) {
      return false;
    }
    if (j.contains("formRequired") && !r.Bool(j["formRequired"], "consent.formRequired", c.consent.formRequired)) {
      return false;
    }
    if (j.contains("form") && !r.Choice(j["form"], "consent.form", {"accept", "decline", "error"}, c.consent.form)) {
      return false;
    }
  }
  if (root.contains("analytics")) {
    const engine::Json& j = root["analytics"];
    if (!r.Object(j, "analytics", {"dependencies", "thread", "latency"})) return false;
    if (j.contains("dependencies")) {
      if (!r.Text(j["dependencies"], "analytics.dependencies", c.analytics.dependencies)) return false;
      if (c.analytics.dependencies.empty()) return r.Fail("\"analytics.dependencies\" must not be empty");
    }
    if (j.contains("thread") && !r.Thread(j["thread"], "analytics.thread", c.analytics.workerThread)) return false;
    if (j.contains("latency") && !r.Latency(j["latency"], "analytics.latency", c.analytics.latency)) return false;
  }
  if (root.contains("remoteConfig")) {
    const engine::Json& j = root["remoteConfig"];
    if (!r.Object(j, "remoteConfig", {"latency", "outcome", "values"})) return false;
    if (j.contains("latency") && !r.Latency(j["latency"], "remoteConfig.latency", c.remoteConfig.latency)) return false;
    if (j.contains("outcome") &&
        !r.Choice(j["outcome"], "remoteConfig.outcome", {"ok", "fail", "never"}, c.remoteConfig.outcome)) {
      return false;
    }
    if (j.contains("values")) {
      const engine::Json& values = j["values"];
      if (!values.is_object()) return r.Fail("\"remoteConfig.values\" must be an object of key -> value");
      // Null, lists and nested objects are refused. The values are stored only after the loop has
      // passed them all, keeping their JSON types.
      for (auto it = values.begin(); it != values.end(); ++it) {
        if (!it->is_string() && !it->is_number() && !it->is_boolean()) {
          return r.Fail(Reader::Quoted("remoteConfig.values." + it.key()) + " must be a string, number or bool");
        }
      }
      c.remoteConfig.values = values;
    }
  }
  if (root.contains("ads")) {
    const engine::Json& j = root["ads"];
    if (!r.Object(j, "ads", {"admob", "max"})) return false;
    if (j.contains("admob") && !ReadNetwork(r, j["admob"], "ads.admob", c.admob)) return false;
    if (j.contains("max") && !ReadNetwork(r, j["max"], "ads.max", c.max)) return false;
  }
  if (root.contains("viewer") && !ReadViewer(r, root["viewer"], c.viewer)) return false;
  if (root.contains("store") && !ReadStore(r, root["store"], c.store)) return false;
  if (root.contains("clock")) {
    const engine::Json& j = root["clock"];
    if (!r.Object(j, "clock", {"start"})) return false;
    if (j.contains("start")) {
      std::string text;
      if (!r.Text(j["start"], "clock.start", text)) return false;
      const std::optional<int64_t> epoch = ParseIsoUtc(text);
      if (!epoch) return r.Fail("\"clock.start\" must be an ISO-8601 UTC time like \"2026-12-25T09:00:00Z\"");
      // Text and epoch are set together, and only after the text has parsed, so the two always
      // describe the same instant.
      c.clockStart = text;
      c.clockStartEpoch = *epoch;
    }
  }
  // These parsers take the whole root, not one section, and return a bare reason; sending it
  // through r.Fail adds the "platform file: " prefix that the other refusals have.
  if (std::string reason; !ParseBridgesConfig(root, c.bridges, &reason)) return r.Fail(reason);
  if (std::string reason; !ParseDeviceConfig(root, c.device, &reason)) return r.Fail(reason);
  if (std::string reason; !ParseAppServicesConfig(root, c.appServices, &reason)) return r.Fail(reason);
  if (root.contains("seed")) {
    const engine::Json& j = root["seed"];
    // Signed and unsigned integers are tested separately so that a negative value is never read as
    // a huge unsigned one. -1 and 4294967296 are refused, and so is 3.0, which JSON parsing yields
    // as a floating-point number.
    const bool fits = (j.is_number_unsigned() && j.get<uint64_t>() <= std::numeric_limits<uint32_t>::max()) ||
                      (j.is_number_integer() && !j.is_number_unsigned() && j.get<int64_t>() >= 0 &&
                       j.get<int64_t>() <= std::numeric_limits<uint32_t>::max());
    if (!fits) return r.Fail("\"seed\" must be an integer from 0 to 4294967295");
    c.seed = static_cast<uint32_t>(j.get<uint64_t>());
  }
  return true;
}

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's days_from_civil).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // falls at the year's end. 2026-12-25 gives era 5, yoe 26, doy 299, doe 9795 and finally day
  // 20812; with 09:00 that is 1798189200 seconds.
  y -= m <= 2;
  // Integer division truncates toward zero, so a negative year is shifted by 399 to round down.
  // January of year 0 becomes y = -1, which must land in era -1.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // (153 * month + 2) / 5 gives the days before a month counted from March as 0: April is month 1,
  // and 155 / 5 = 31.
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// The inverse of DaysFromCivil, with the same March-based years. Day 20812 gives era 5, doe 9795,
// yoe 26, doy 299 and month index 9, which is 2026-12-25 again.
void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Leap days are taken out before dividing by 365. Day 1460 is the 29 February that ends the
  // fourth year: (1460 - 1) / 365 = 3 keeps it there, where a plain 1460 / 365 would give 4.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  // January and February move back to the calendar year they belong to, undoing the shift made for
  // March-based years.
  y = static_cast<int64_t>(yoe) + era * 400 + (m <= 2);
}

// Reads exactly `count` digits, with no sign or space allowed, and refuses text that is too short
// before touching it. On failure `out` may hold a partial number, so it is meaningful only after
// true.
bool Digits(std::string_view s, size_t at, size_t count, unsigned& out) {
  if (at + count > s.size()) return false;
  out = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    out = out * 10 + static_cast<unsigned>(s[i] - '0');
  }
  return true;
}

// `month` must already be 1 to 12, as it indexes the table directly. The century rule makes
// February 29 days long in 2000 but 28 in 1900.
unsigned DaysInMonth(unsigned year, unsigned month) {
  static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

// `error` may be null, and it is written only on failure, so a caller should judge success by the
// returned optional and not by the string.
std::optional<PlatformConfig> ParsePlatformConfig(const std::string& text, std::string* error) {
  std::string jsonError;
  const std::optional<engine::Json> root = engine::ParseJson(text, &jsonError);
  if (!root) {
    if (error) *error = "platform file: not JSON: " + jsonError;
    return std::nullopt;
  }
  PlatformConfig config = DefaultPlatformConfig();
  Reader reader(error);
  if (!Read(reader, *root, config)) return std::nullopt;
  return config;
}

std::vector<StoreProductConfig> DefaultStoreProducts() {
  namespace ids = StoreProducts;
  struct Row {
    std::string_view id;
    bool consumable;
    const char* price;
  };
  // The second column is `consumable`. An id added here also needs a row in DefaultStoreTitle, or
  // the product is titled with its raw id.
  static constexpr Row kRows[] = {
      {ids::kMegaPack, false, "9.99"},       {ids::kElitePack, false, "4.99"},     {ids::kCoins1000, true, "0.99"},
      {ids::kCoins3000, true, "2.99"},       {ids::kCoins6000, true, "4.99"},      {ids::kNoAds, false, "2.99"},
      {ids::kNoAdsPlus, false, "3.99"},      {ids::kStarterToolkit, false, "4.99"}, {ids::kBuilderPack, true, "3.99"},
      {ids::kPowerUpsPack, true, "1.99"},    {ids::kGemsPack, true, "2.99"},       {ids::kUltimatePack, false, "9.99"},
      {ids::kStarterLimited, false, "1.99"},
  };
  std::vector<StoreProductConfig> products;
  for (const Row& row : kRows) {
    StoreProductConfig p;
    p.id = std::string(row.id);
    p.consumable = row.consumable;
    p.price = row.price;
    p.currency = "USD";
    // The dollar sign is written by hand to suit the "USD" above; the two have to change together.
    p.priceText = std::string("$") + row.price;
    p.title = DefaultStoreTitle(p.id);
    products.push_back(std::move(p));
  }
  return products;
}

PlatformConfig DefaultPlatformConfig() {
  PlatformConfig config;
  // Recomputes the epoch from the default text, so editing clockStart alone is enough here. The
  // number in the struct is used only if that text does not parse.
  config.clockStartEpoch = ParseIsoUtc(config.clockStart).value_or(config.clockStartEpoch);
  return config;
}

std::optional<int64_t> ParseIsoUtc(const std::string& text) {
  // YYYY-MM-DDTHH:MM:SS, then optional fractional seconds, then "Z" or "+00:00".
  const std::string_view s = text;
  unsigned year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  // The order of the tests guards the indexing: the length is known to be at least 19 before s[4]
  // to s[16] are read directly, and the first Digits call checks its own bounds.
  if (!Digits(s, 0, 4, year) || s.size() < 19 || s[4] != '-' || !Digits(s, 5, 2, month) || s[7] != '-' ||
      !Digits(s, 8, 2, day) || s[10] != 'T' || !Digits(s, 11, 2, hour) || s[13] != ':' || !Digits(s, 14, 2, minute) ||
      s[16] != ':' || !Digits(s, 17, 2, second)) {
    return std::nullopt;
  }
  // The month range must be tested before DaysInMonth uses it as an index. A leap second written
  // as :60 is refused.
  if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 || minute > 59 || second > 59) {
    return std::nullopt;
  }
  size_t at = 19;
  if (at < s.size() && s[at] == '.') {
    size_t digits = 0;
    for (++at; at < s.size() && s[at] >= '0' && s[at] <= '9'; ++at) ++digits;
    if (digits == 0) return std::nullopt;
  }
  // Everything left must be the zone, so trailing text, a lower-case "z", another offset or no
  // zone is refused. For "2026-12-25T09:00:00.250Z" `at` has moved from 19 to 23, leaving "Z".
  const std::string_view zone = s.substr(at);
  if (zone != "Z" && zone != "+00:00") return std::nullopt;
  // Fractions of a second are dropped: the wall clock's start is a whole second.
  return DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

std::string FormatIsoUtc(int64_t epochSeconds) {
  int64_t days = epochSeconds / 86400;
  int64_t rest = epochSeconds % 86400;
  // Division truncates toward zero, so a time before 1970 leaves a negative remainder and one day
  // too many. For -1, days 0 and rest -1 become days -1 and rest 86399, which prints as
  // 1969-12-31T23:59:59Z.
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  int64_t year = 0;
  unsigned month = 0, day = 0;
  CivilFromDays(days, year, month, day);
  // Forty bytes hold even the 12-digit years that the ends of the int64_t range produce.
  // ParseIsoUtc can read the result back for years 0 to 9999, where the year takes exactly four
  // digits.
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%04lld-%02u-%02uT%02lld:%02lld:%02lldZ", static_cast<long long>(year), month,
                day, static_cast<long long>(rest / 3600), static_cast<long long>(rest / 60 % 60),
                static_cast<long long>(rest % 60));
  return buffer;
}

}  // namespace platform
