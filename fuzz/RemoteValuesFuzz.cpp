// Remote configuration values, from the file they are read from to where the SDK and the game use
// them. The input is the text of the remote configuration cache (remote-config.json in the data
// folder, {"fetchedAt": seconds, "values": {key: value}}), the one store of remote values whose
// values may be any JSON. The SDK's start runs as on a phone: the analytics client's dependency
// check, the in-app defaults (the game's rule keys among them), a fetch answered from that cache
// when it is fresh, the activation, and the remote step that applies the values: the ads
// configuration, the revenue thresholds, the SDK's switches, the game's rules
// (FirebaseGameLogicRemoteValuesSetup) and then the opponent names
// (GetRemoteConfigValuesForLocalNames). The text values are also served as the second analytics
// service's remote values, which the game's ByteBrew step applies. Every typed accessor is asked
// for every key.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/json/Json.h"
#include "engine/prefs/MemoryPrefs.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/time/FrameLoop.h"
#include "fuzz/FuzzSupport.h"
#include "game/gameplay/GameConstant.h"
#include "game/profile/Names.h"
#include "game/remote/FirebaseGameLogicRemoteValuesSetup.h"
#include "game/remote/GetRemoteConfigValuesForLocalNames.h"
#include "platform/Platform.h"
#include "quillora/FirebaseManager.h"
#include "quillora/PlaceholderReader.h"
#include "quillora/SdkResources.h"
#include "quillora/SdkSettings.h"

namespace {

using game::GameConstant;

// The frames the start needs: the dependency check, the fetch and the activation each answer on a
// later frame. Far more than enough; the loop stops once the values are applied.
constexpr int kMaxFrames = 50;

// The platform's answers: at once, and the text values of the cache as the second service's.
platform::Platform::Options OptionsFor(const std::string& text) {
  platform::Platform::Options options;
  options.config.analytics.latency = 0;
  options.config.remoteConfig.latency = 0;
  options.config.bridges.byteBrew.remoteLatency = 0;
  const std::optional<engine::Json> doc = engine::ParseJson(text);
  if (doc && doc->is_object()) {
    const auto values = doc->find("values");
    if (values != doc->end() && values->is_object()) {
      for (const auto& [key, value] : values->items()) {
        if (value.is_string()) options.config.bridges.byteBrew.remoteValues[key] = value.get<std::string>();
      }
    }
  }
  return options;
}

void CheckRules() {
  // Values of 0 or less for these are ignored (a race of no levels or no minutes).
  if (GameConstant::raceLevels <= 0) fuzz::Fail("a remote value left the race without levels");
  if (GameConstant::raceTimeMinutes <= 0) fuzz::Fail("a remote value left the race without time");
  if (GameConstant::raceModeUnlockLevel <= 0) fuzz::Fail("a remote value unlocked the race before level 1");
  if (GameConstant::localNamesProcessed && !game::Names::Fault(*GameConstant::localNamesProcessed).empty()) {
    fuzz::Fail("a remote name list that cannot be drawn from was taken");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  fuzz::SilenceLog();
  // The packaged ads configuration, which the start reads before the remote one.
  quillora::SetResourceDirectory(std::string(CLEARWAY_FUZZ_CONTENT_DIR) + "/sdk");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = fuzz::Text(data, size);

  // A fresh launch's statics. The analytics manager is one of this launch's own rather than the
  // process's: replacing the process's keeps the old one alive, which over millions of inputs
  // would be the biggest thing in memory.
  quillora::PlaceholderReader::Reset();
  quillora::SdkSettings::Reset();
  GameConstant::ResetToDefaults();
  game::FirebaseGameLogicRemoteValuesSetup::EnableAdsFromLevelNo = 0;
  engine::MemoryPrefs prefs;
  engine::PlayerPrefs::Use(&prefs);
  {
    engine::World world;
    engine::FrameLoop loop(world);
    platform::Platform platform(world, OptionsFor(text));
    if (platform.remoteConfig().ReadCacheText(text)) {
      auto& rules = world.CreateObject("RemoteValues").AddComponent<game::FirebaseGameLogicRemoteValuesSetup>();
      quillora::FirebaseManager firebase;
      bool applied = false;
      firebase.setFirebaseRemoteValuesGameLogicFN(
          [&rules](quillora::FirebaseManager::Defaults& defaults) { rules.setFirebaseRemoteDefaults(defaults); },
          [&rules, &applied] {
            rules.fetchRemoteValues();
            applied = true;
          });
      firebase.InitializeFirebase();
      for (int frame = 0; frame < kMaxFrames && !applied; ++frame) {
        loop.StepFrame();
        firebase.RunMainThreadWork();
      }
      if (!applied) fuzz::Fail("the remote values were never applied");
      CheckRules();

      world.CreateObject("LocalNames").AddComponent<game::GetRemoteConfigValuesForLocalNames>();
      platform.byteBrew().InitializeByteBrew("clearway-fuzz", "clearway-fuzz-key");
      bool byteBrewApplied = false;
      platform.byteBrew().RemoteConfigsUpdated([&byteBrewApplied] {
        game::FirebaseGameLogicRemoteValuesSetup::byteBrewRemoteConfig();
        byteBrewApplied = true;
      });
      for (int frame = 0; frame < kMaxFrames && !byteBrewApplied; ++frame) loop.StepFrame();
      if (!byteBrewApplied) fuzz::Fail("the second service's remote values were never applied");
      CheckRules();

      const std::optional<engine::Json> doc = engine::ParseJson(text);
      for (const auto& [key, value] : (*doc)["values"].items()) {
        firebase.GetRemoteLong(key, 0);
        firebase.GetRemoteValueBool(key, false);
        firebase.GetRemoteValueDouble(key, 0.0);
        firebase.GetRemoteValueString(key, "");
      }
    }
  }
  engine::PlayerPrefs::Use(nullptr);
  return 0;
}
