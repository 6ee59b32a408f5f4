#pragma once
// The account keys of the second analytics service and the attribution service. They are secrets
// of the deployment: read from the environment (CLEARWAY_BYTEBREW_GAME_ID,
// CLEARWAY_BYTEBREW_GAME_KEY, CLEARWAY_APPSFLYER_DEV_KEY, CLEARWAY_APPSFLYER_APP_ID) or, for a key
// the environment does not set, from the untracked file settings/keys.json
//   {"byteBrewGameId": "...", "byteBrewGameKey": "...", "appsFlyerDevKey": "...", "appsFlyerAppId": "..."}
// Never committed and never logged: only whether each key is set is ever said.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace quillora {

struct BridgeKeys {
  std::string byteBrewGameId;
  std::string byteBrewGameKey;
  std::string appsFlyerDevKey;
  std::string appsFlyerAppId;

  bool HasByteBrew() const { return !byteBrewGameId.empty() && !byteBrewGameKey.empty(); }
  bool HasAppsFlyer() const { return !appsFlyerDevKey.empty() && !appsFlyerAppId.empty(); }

  using Environment = std::function<std::optional<std::string>(const char* name)>;
  // The environment first, then the file (missing or unreadable: no keys from it, said once
  // without its contents).
  static BridgeKeys Load(const Environment& environment, const std::filesystem::path& file);
  // This process's keys: loaded on first use from the real environment and settings/keys.json
  // in the working directory, unless Use() set them.
  static const BridgeKeys& Current();
  static void Use(std::optional<BridgeKeys> keys);
};

}  // namespace quillora
