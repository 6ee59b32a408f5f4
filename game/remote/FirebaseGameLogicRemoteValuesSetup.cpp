/*
 * Feeds two remote configuration services into the same static game rules. Start only registers
 * callbacks with the SDK: one offers the current rules as defaults, one copies the first service's
 * values, and one copies the second's. Since both sources write the same variables, the later one
 * to run wins for the keys they share. Numbers pass a range check, and the race's numbers must
 * also be positive; a refused number leaves the rule as it was and logs a warning.
 */
#include "game/remote/FirebaseGameLogicRemoteValuesSetup.h"

#include <cstdint>
#include <stdexcept>
#include <string>

#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "platform/Platform.h"
#include "quillora/Quillora.h"
#include "quillora/SdkSettings.h"
#include "game/gameplay/GameConstant.h"

namespace game {
namespace {

// This spelling is also a data format: byteBrewRemoteConfig sends it as the default and compares
// the answer with it, capitals included.
const char* TrueFalse(bool b) { return b ? "True" : "False"; }

// The rules are 32-bit whole numbers: a remote value beyond them would wrap into another one
// (4294967356 into 60), so it keeps the current one.
int32_t InRangeOr(const char* key, int64_t remote, int32_t current) {
  // Both ends are inclusive: 2147483647 passes and 2147483648 is refused.
  if (remote >= INT32_MIN && remote <= INT32_MAX) return static_cast<int32_t>(remote);
  engine::LogWarning(std::string("Remote ") + key + " of " + std::to_string(remote) + " is out of range; keeping " +
                     std::to_string(current));
  return current;
}

// A race of no levels would be won at once, one of no minutes ends at once, and an unlock level
// below 1 offers the race before the first level: a value of 0 or less keeps the current one.
int32_t PositiveOr(const char* key, int64_t remote, int32_t current) {
  // Out-of-range values go to InRangeOr for its own warning, and the cast below is then lossless.
  if (remote < INT32_MIN || remote > INT32_MAX) return InRangeOr(key, remote, current);
  const int32_t value = static_cast<int32_t>(remote);
  if (value > 0) return value;
  engine::LogWarning(std::string("Remote ") + key + " of " + std::to_string(value) + " ignored; keeping " +
                     std::to_string(current));
  return current;
}

}  // namespace

void FirebaseGameLogicRemoteValuesSetup::Start() {
  quillora::Quillora* q = quillora::Quillora::Instance();
  // Without the SDK nothing is registered and the rules keep their values, but the no-internet
  // switch below is still restored.
  if (q) {
    q->setFirebaseRemoteFuntionsForGameLogic(
        [this](quillora::FirebaseManager::Defaults& obj) { setFirebaseRemoteDefaults(obj); },
        [this] { fetchRemoteValues(); });
    // The second analytics service's remote values apply to the same rules.
    q->setByteFuntionsForGameLogic([] { byteBrewRemoteConfig(); });
  }
  // Only a stored 1 turns the check on; an absent key reads as 0 and turns it off.
  quillora::SdkSettings::Current().EnableNoInternetCheck = engine::PlayerPrefs::GetInt("EnableNoInternetCheck", 0) == 1;
}

void FirebaseGameLogicRemoteValuesSetup::setFirebaseRemoteDefaults(quillora::FirebaseManager::Defaults& obj) {
  engine::LogInfo("customRemote");
  // The values in force serve as defaults, so a key with no remote value reads back as what the
  // game already uses. A new rule needs an entry here as well as a read in fetchRemoteValues,
  // under the same key.
  obj["localNames"] = GameConstant::localNames;
  obj["country"] = "USA";
  obj["EnableAdsFromLevelNo"] = EnableAdsFromLevelNo;
  obj["GoBackAfterLevel"] = GameConstant::GoBackAfterLevel;
  obj["popUpGapLevel"] = GameConstant::popUplevelGap;
  obj["popUpStartLevel"] = GameConstant::popUpStartLevel;
  obj["ShouldGoToMainMenu"] = GameConstant::ShouldGoToMainMenu;
  obj["ShowAdOnNothanks"] = GameConstant::ShowAdOnNothanks;
  obj["RaceLevels"] = GameConstant::raceLevels;
  obj["RaceModeUnlockLevel"] = GameConstant::raceModeUnlockLevel;
  obj["HollowcarUnlockat"] = GameConstant::HollowcarUnlockat;
  obj["Walkingcharactertut"] = GameConstant::Walkingcharactertut;
  obj["UnlockDoubleRoadat"] = GameConstant::UnlockDoubleRoadat;
  obj["RaceTimeMinutes"] = GameConstant::raceTimeMinutes;
  engine::LogInfo("Defaults Added");
}

void FirebaseGameLogicRemoteValuesSetup::fetchRemoteValues() {
  engine::LogInfo("fetchRemoteValues");
  platform::Platform* p = platform::Platform::Current();
  if (!p) return;
  platform::RemoteConfigClient& rc = p->remoteConfig();
  // Reads the key as a 64-bit number first, so that the range check sees the full value before it
  // is narrowed.
  auto whole = [&rc](const char* key, int32_t current) { return InRangeOr(key, rc.GetValue(key).LongValue(), current); };
  // Only the raw document is stored here. GetRemoteConfigValuesForLocalNames parses it when it
  // starts, and that is where a bad list is refused.
  GameConstant::localNames = rc.GetValue("localNames").StringValue();
  GameConstant::country = rc.GetValue("country").StringValue();
  EnableAdsFromLevelNo = whole("EnableAdsFromLevelNo", EnableAdsFromLevelNo);
  GameConstant::GoBackAfterLevel = whole("GoBackAfterLevel", GameConstant::GoBackAfterLevel);
  GameConstant::popUplevelGap = whole("popUpGapLevel", GameConstant::popUplevelGap);
  GameConstant::popUpStartLevel = whole("popUpStartLevel", GameConstant::popUpStartLevel);
  GameConstant::ShouldGoToMainMenu = rc.GetValue("ShouldGoToMainMenu").BooleanValue();
  GameConstant::ShowAdOnNothanks = rc.GetValue("ShowAdOnNothanks").BooleanValue();
  // The race rules use the stricter check: with 10 levels in force, a remote 0 or -3 leaves 10,
  // while 15 replaces it.
  GameConstant::raceLevels = PositiveOr("RaceLevels", rc.GetValue("RaceLevels").LongValue(), GameConstant::raceLevels);
  GameConstant::raceModeUnlockLevel = PositiveOr("RaceModeUnlockLevel", rc.GetValue("RaceModeUnlockLevel").LongValue(),
                                                 GameConstant::raceModeUnlockLevel);
  GameConstant::HollowcarUnlockat = whole("HollowcarUnlockat", GameConstant::HollowcarUnlockat);
  GameConstant::UnlockDoubleRoadat = whole("UnlockDoubleRoadat", GameConstant::UnlockDoubleRoadat);
  GameConstant::Walkingcharactertut = whole("Walkingcharactertut", GameConstant::Walkingcharactertut);
  GameConstant::raceTimeMinutes =
      PositiveOr("RaceTimeMinutes", rc.GetValue("RaceTimeMinutes").LongValue(), GameConstant::raceTimeMinutes);
  // Logged after the checks, so the line shows the rules now in force and not the raw remote
  // values.
  engine::LogInfo("GoBackAfterLevel: " + std::to_string(GameConstant::GoBackAfterLevel) +
                  ", popUplevelGap: " + std::to_string(GameConstant::popUplevelGap) +
                  ", popUpStartLevel: " + std::to_string(GameConstant::popUpStartLevel) +
                  ", ShouldGoToMainMenu: " + TrueFalse(GameConstant::ShouldGoToMainMenu) +
                  ", ShowAdOnNothanks: " + TrueFalse(GameConstant::ShowAdOnNothanks) +
                  ", raceLevels: " + std::to_string(GameConstant::raceLevels) +
                  ", raceModeUnlockLevel: " + std::to_string(GameConstant::raceModeUnlockLevel) +
                  ", raceTimeMinutes: " + std::to_string(GameConstant::raceTimeMinutes) +
                  ", enableNativeAds: " + TrueFalse(quillora::SdkSettings::Current().EnableNativeAds));
}

void FirebaseGameLogicRemoteValuesSetup::byteBrewRemoteConfig() {
  platform::Platform* p = platform::Platform::Current();
  if (!p) return;
  const platform::ByteBrewClient& bb = p->byteBrew();
  // Every key defaults to the value in force; a text that is not a number keeps it too.
  auto integer = [&bb](const std::string& key, int32_t current) {
    // This service answers in text, so the current value is sent as text too; when it comes back
    // as the default, it parses to the same number without a warning.
    const std::string text = bb.RetrieveRemoteConfigValue(key, std::to_string(current));
    try {
      // stoll stops at the first character it cannot use and reports how many it read: "12abc"
      // gives 12 with 2 of 5 used, so it is refused. It throws on empty text or a number beyond 64
      // bits, and the empty catch lets that fall through to the same warning.
      size_t used = 0;
      const long long value = std::stoll(text, &used);
      // The range test is still needed: 99999999999 parses as a 64-bit number but does not fit a
      // rule.
      if (used == text.size() && value >= INT32_MIN && value <= INT32_MAX) return static_cast<int32_t>(value);
    } catch (const std::exception&) {
    }
    engine::LogWarning("Remote " + key + " \"" + text + "\" is not a number; keeping " + std::to_string(current));
    return current;
  };
  auto boolean = [&bb](const std::string& key, bool current) {
    const std::string text = bb.RetrieveRemoteConfigValue(key, TrueFalse(current));
    // The match is exact: "true" or "1" is refused and keeps the current value.
    if (text == "True") return true;
    if (text == "False") return false;
    engine::LogWarning("Remote " + key + " \"" + text + "\" is not True or False; keeping " + TrueFalse(current));
    return current;
  };
  EnableAdsFromLevelNo = integer("EnableAdsFromLevelNo", EnableAdsFromLevelNo);
  GameConstant::GoBackAfterLevel = integer("GoBackAfterLevel", GameConstant::GoBackAfterLevel);
  GameConstant::ShouldGoToMainMenu = boolean("ShouldGoToMainMenu", GameConstant::ShouldGoToMainMenu);
  GameConstant::ShowAdOnNothanks = boolean("ShowAdOnNothanks", GameConstant::ShowAdOnNothanks);
  GameConstant::popUpStartLevel = integer("popUpStartLevel", GameConstant::popUpStartLevel);
  // The gap's key is spelled popUplevelGap here but popUpGapLevel in the other service.
  GameConstant::popUplevelGap = integer("popUplevelGap", GameConstant::popUplevelGap);
  // Two checks run in turn: integer settles bad text and range, then PositiveOr refuses 0 and
  // below. "abc" therefore arrives at PositiveOr as the current value, while "0" arrives as 0. The
  // literal name is used only in the warning.
  GameConstant::raceLevels =
      PositiveOr("RaceLevels", integer(GameConstant::RaceLevels, GameConstant::raceLevels), GameConstant::raceLevels);
  GameConstant::raceModeUnlockLevel =
      PositiveOr("RaceModeUnlockLevel", integer(GameConstant::RaceModeUnlockLevel, GameConstant::raceModeUnlockLevel),
                 GameConstant::raceModeUnlockLevel);
  GameConstant::raceTimeMinutes = PositiveOr(
      "RaceTimeMinutes", integer(GameConstant::RaceTimeMinutes, GameConstant::raceTimeMinutes), GameConstant::raceTimeMinutes);
  engine::LogInfo(std::to_string(GameConstant::GoBackAfterLevel) + "  NewFbLogs " +
                  TrueFalse(GameConstant::ShouldGoToMainMenu) + "  " + TrueFalse(GameConstant::ShowAdOnNothanks));
}

}  // namespace game
