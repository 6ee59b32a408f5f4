#pragma once
// The inputs of a headless run of the whole app, shared by `clearway run` and `clearway
// screenshot --app` so that both read them alike: --data-dir D, --platform FILE, --script FILE,
// --offline and --seed N. All of it is read and checked before the app is made: a refusal leaves
// nothing behind.

#include <filesystem>
#include <optional>
#include <string>

#include "app/RunScript.h"
#include "game/app/GameApp.h"
#include "platform/PlatformConfig.h"

namespace app {

class AppInputs {
 public:
  // When argv[i] is one of the options above, takes it (and its value, moving i past it) and
  // answers true; a bad value sets `fault`. False for any other argument.
  bool Take(int argc, char** argv, int& i, std::optional<std::string>& fault);

  // Reads the platform file and the script; the fault in one line when one is refused.
  std::optional<std::string> Load();

  // The app as a scripted run makes it: answered by the stand-ins on the simulated clock, the
  // game seeded like the stand-ins (the platform file's seed unless --seed overrides it).
  game::GameApp::Options AppOptions() const;
  const RunScript& Script() const { return script_; }
  const platform::PlatformConfig& Config() const { return config_; }

 private:
  std::optional<std::filesystem::path> dataDir_;
  std::optional<std::string> platformFile_;
  std::optional<std::string> scriptFile_;
  bool offline_ = false;
  std::optional<uint32_t> seed_;
  platform::PlatformConfig config_ = platform::DefaultPlatformConfig();
  RunScript script_;
};

}  // namespace app
