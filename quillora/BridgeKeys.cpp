/*
 * Collects four account keys, each from the environment or else from a JSON file, and keeps one
 * set for the process. Current() fills the shared slot on first use; Use() replaces or empties it.
 */
#include "quillora/BridgeKeys.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/json/Json.h"
#include "engine/log/Log.h"

namespace quillora {
namespace {

// Empty means not loaded yet, which differs from loaded with no keys found.
std::optional<BridgeKeys>& Slot() {
  static std::optional<BridgeKeys> keys;
  return keys;
}

// The file's text member `name`, or empty.
std::string Member(const engine::Json& json, const char* name) {
  // A member that is not a text counts as absent.
  const auto it = json.find(name);
  return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

BridgeKeys BridgeKeys::Load(const Environment& environment, const std::filesystem::path& file) {
  BridgeKeys keys;
  std::optional<engine::Json> fromFile;
  std::error_code ec;
  // The error_code form reports a failed lookup as a missing file instead of throwing.
  if (std::filesystem::exists(file, ec)) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    fromFile = engine::ParseJson(text.str());
    if (!fromFile || !fromFile->is_object()) {
      // Its contents are secrets: name the file, never quote it.
      engine::LogWarning("Bridge keys: " + file.string() + " is not a JSON object; no keys are read from it");
      fromFile.reset();
    }
  }
  struct Row {
    const char* variable;
    const char* member;
    std::string BridgeKeys::*field;
  };
  static const Row kRows[] = {
      {"CLEARWAY_BYTEBREW_GAME_ID", "byteBrewGameId", &BridgeKeys::byteBrewGameId},
      {"CLEARWAY_BYTEBREW_GAME_KEY", "byteBrewGameKey", &BridgeKeys::byteBrewGameKey},
      {"CLEARWAY_APPSFLYER_DEV_KEY", "appsFlyerDevKey", &BridgeKeys::appsFlyerDevKey},
      {"CLEARWAY_APPSFLYER_APP_ID", "appsFlyerAppId", &BridgeKeys::appsFlyerAppId},
  };
  for (const Row& row : kRows) {
    std::optional<std::string> value = environment ? environment(row.variable) : std::nullopt;
    // An empty variable counts as unset, so it does not hide the key in the file.
    if (value && !value->empty()) {
      keys.*row.field = *value;
    } else if (fromFile) {
      keys.*row.field = Member(*fromFile, row.member);
    }
  }
  return keys;
}

const BridgeKeys& BridgeKeys::Current() {
  // The environment and file are read once; later changes to them go unseen until the slot is
  // emptied.
  if (!Slot()) {
    Slot() = Load(
        [](const char* name) -> std::optional<std::string> {
          const char* v = std::getenv(name);
          return v ? std::optional<std::string>(v) : std::nullopt;
        },
        std::filesystem::path("settings") / "keys.json");
  }
  return *Slot();
}

// Passing nullopt makes the next Current() load afresh. References obtained from Current() earlier
// must not be used after that.
void BridgeKeys::Use(std::optional<BridgeKeys> keys) { Slot() = std::move(keys); }

}  // namespace quillora
