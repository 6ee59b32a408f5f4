/*
 * Turns the text of an ads configuration into a Root, or into an outcome with an error that names
 * the offending key. The parse goes down three levels, each driven by a table that pairs a JSON
 * name with a pointer to member: the root's members, the blocks of a placement, and the switches
 * and numbers of a block. The first wrong value stops the walk, and its path is built up on the
 * way down. Supporting a new key therefore means a new field and a new table row, not new parsing
 * code.
 */
#include "quillora/AdsConfigDocument.h"

#include <limits>

#include "engine/json/Json.h"

namespace quillora {
namespace {

using engine::Json;

// Ties a JSON key to the AdType field it fills, so one loop can read all the switches.
struct BoolKey {
  std::string_view name;
  bool AdType::*field;
};
// The same pairing for whole numbers, kept apart because the field type and the range check
// differ.
struct IntKey {
  std::string_view name;
  int32_t AdType::*field;
};

// The size must match the rows. An extra row does not compile, while a missing one leaves an entry
// with an empty name and a null member pointer that the read loop would still visit.
constexpr std::array<BoolKey, 25> kBoolKeys = {{
    {"Enabled", &AdType::Enabled},
    {"DoubleAds", &AdType::DoubleAds},
    {"Adaptive", &AdType::Adaptive},
    {"ExpandableBanner", &AdType::ExpandableBanner},
    {"ShowOnLaunch", &AdType::ShowOnLaunch},
    {"ShowOnResume", &AdType::ShowOnResume},
    {"PreLoadOpenAd", &AdType::PreLoadOpenAd},
    {"SDKEnableLogs", &AdType::SDKEnableLogs},
    {"SDKDoubleBannerAds", &AdType::SDKDoubleBannerAds},
    {"SDKEnableQualityControl", &AdType::SDKEnableQualityControl},
    {"SDKEnableFirebaseLogs", &AdType::SDKEnableFirebaseLogs},
    {"SDKTestMode", &AdType::SDKTestMode},
    {"SDKEnableNoInternetCheck", &AdType::SDKEnableNoInternetCheck},
    {"SDKEnableInAppReview", &AdType::SDKEnableInAppReview},
    {"EnableNativeAds", &AdType::EnableNativeAds},
    {"DisableSDKOnLowMemory", &AdType::DisableSDKOnLowMemory},
    {"SendRevDataToBB", &AdType::SendRevDataToBB},
    {"EnableQualityAdjuster", &AdType::EnableQualityAdjuster},
    {"LogAdRequests", &AdType::LogAdRequests},
    {"LogBannerAdData", &AdType::LogBannerAdData},
    {"SDKEnableAdBreak", &AdType::SDKEnableAdBreak},
    {"byPassCutomRateUsDialog", &AdType::byPassCutomRateUsDialog},
    {"ScreenNeverSleep", &AdType::ScreenNeverSleep},
    {"SDKEnableForceUpdate", &AdType::SDKEnableForceUpdate},
    {"LogAFExtraEvents", &AdType::LogAFExtraEvents},
}};

// A field of AdType left out of both tables would keep its default whatever the document says.
constexpr std::array<IntKey, 10> kIntKeys = {{
    {"Network", &AdType::Network},
    {"StartFromSession", &AdType::StartFromSession},
    {"LaunchOpenAdSessionNumber", &AdType::LaunchOpenAdSessionNumber},
    {"ResumeOpenAdSessionNumber", &AdType::ResumeOpenAdSessionNumber},
    {"SDK_adTimerInter", &AdType::SDK_adTimerInter},
    {"SDKmaxWaitToShowOpenAd", &AdType::SDKmaxWaitToShowOpenAd},
    {"UserReviewLevelNo", &AdType::UserReviewLevelNo},
    {"ReviewDialogType", &AdType::ReviewDialogType},
    {"SDKAdBreakTimer", &AdType::SDKAdBreakTimer},
    {"SDKAdsCounterForTracking", &AdType::SDKAdsCounterForTracking},
}};

// The value under `key` of the object `j`, or null when the key is absent.
const Json* Member(const Json& j, std::string_view key) {
  // The pointer reaches into `j` and is valid only while `j` lives unchanged; the parsed document
  // outlives every read here.
  auto it = j.find(std::string(key));
  return it == j.end() ? nullptr : &*it;
}

// Builds the location shown in errors, for example "Menu" and "Inter" give "Menu.Inter".
std::string Path(std::string_view parent, std::string_view key) {
  return std::string(parent) + "." + std::string(key);
}

// Gives the number only if it fits: 7 and -1 pass, 3000000000 does not. A fraction, a text or null
// falls through to the last line and gives nothing.
std::optional<int32_t> Int32(const Json& v) {
  // Unsigned values are tested first, because one above the signed 64-bit range would change its
  // value if read as int64_t.
  if (v.is_number_unsigned()) {
    const uint64_t u = v.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return std::nullopt;
    return static_cast<int32_t>(u);
  }
  if (v.is_number_integer()) {
    const int64_t i = v.get<int64_t>();
    if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return static_cast<int32_t>(i);
  }
  return std::nullopt;
}

// Each reader fills `out` from the object `j` and answers false with `error` set when a known key
// holds the wrong type.
bool ReadAdType(const Json& j, const std::string& where, AdType& out, std::string& error) {
  if (!j.is_object()) {
    error = where + " is not an object";
    return false;
  }
  // The loop walks the table and not the object, which is why unknown keys go unnoticed and absent
  // ones leave the field at its default.
  for (const BoolKey& k : kBoolKeys) {
    const Json* v = Member(j, k.name);
    if (!v) continue;
    if (!v->is_boolean()) {
      error = Path(where, k.name) + " is not true or false";
      return false;
    }
    out.*k.field = v->get<bool>();
  }
  for (const IntKey& k : kIntKeys) {
    const Json* v = Member(j, k.name);
    if (!v) continue;
    std::optional<int32_t> i = Int32(*v);
    if (!i) {
      error = Path(where, k.name) + " is not a 32-bit integer";
      return false;
    }
    out.*k.field = *i;
  }
  return true;
}

bool ReadPlaceholder(const Json& j, const std::string& where, Placeholder& out, std::string& error) {
  if (!j.is_object()) {
    error = where + " is not an object";
    return false;
  }
  if (const Json* name = Member(j, "Name")) {
    if (!name->is_string()) {
      error = Path(where, "Name") + " is not a text";
      return false;
    }
    out.Name = name->get<std::string>();
  }
  // A block that is absent is skipped; one that is present must be an object, so null in its place
  // is an error too.
  for (const PlaceholderBlock& b : kPlaceholderBlocks) {
    const Json* v = Member(j, b.name);
    if (v && !ReadAdType(*v, Path(where, b.name), out.*b.block, error)) return false;
  }
  return true;
}

}  // namespace

AdsConfigParse ParseAdsConfigDocument(std::string_view text) {
  AdsConfigParse result;
  std::string parseError;
  std::optional<Json> json = engine::ParseJson(text, &parseError);
  if (!json) {
    result.outcome = AdsConfigParse::Outcome::NotJson;
    result.error = parseError;
    return result;
  }
  // Tested before the object check, since null is not an object either and would otherwise be
  // reported as WrongShape.
  if (json->is_null()) {
    result.outcome = AdsConfigParse::Outcome::Nothing;
    return result;
  }
  if (!json->is_object()) {
    result.outcome = AdsConfigParse::Outcome::WrongShape;
    result.error = "the document is not an object";
    return result;
  }
  // Filled on the side and moved into the result only after every member was read, so a failed
  // parse leaves `root` empty and not half filled.
  Root root;
  for (const RootMember& m : kRootMembers) {
    const Json* v = Member(*json, m.name);
    // The reader writes straight into result.error. A text under Network in Menu's Inter block
    // gives "Menu.Inter.Network is not a 32-bit integer".
    if (v && !ReadPlaceholder(*v, std::string(m.name), root.*m.member, result.error)) {
      result.outcome = AdsConfigParse::Outcome::WrongShape;
      return result;
    }
  }
  result.outcome = AdsConfigParse::Outcome::Document;
  result.root = std::move(root);
  return result;
}

}  // namespace quillora
