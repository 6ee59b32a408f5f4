/*
 * Gathers the options of a headless app run in two steps. Take is called once per argument and
 * stores what it recognises without opening the platform or script file; Load then reads those
 * files and lays the offline and seed options over the configuration. Script, Config and
 * AppOptions hand out the result, so they are meant to be asked once Load has returned no fault.
 */
#include "app/AppInputs.h"

#include "app/Arguments.h"

namespace app {

namespace fs = std::filesystem;

bool AppInputs::Take(int argc, char** argv, int& i, std::optional<std::string>& fault) {
  const std::string arg = argv[i];
  // Advances i onto the value, so the caller's loop does not meet it again as an option; at the
  // end of the arguments i stays put and the result is empty.
  auto value = [&]() -> std::optional<std::string> {
    if (i + 1 >= argc) return std::nullopt;
    return std::string(argv[++i]);
  };
  if (arg == "--data-dir") {
    const std::optional<std::string> v = value();
    std::error_code ec;
    if (!v || v->empty()) {
      fault = "--data-dir needs a folder";
    } else if (fs::exists(*v, ec) && !fs::is_directory(*v, ec)) {
      fault = "--data-dir " + *v + " is not a folder";
    } else {
      dataDir_ = *v;
    }
  } else if (arg == "--platform") {
    const std::optional<std::string> v = value();
    if (!v || v->empty()) {
      fault = "--platform needs a platform file (docs/platform.md)";
    } else {
      platformFile_ = *v;
    }
  } else if (arg == "--script") {
    const std::optional<std::string> v = value();
    if (!v || v->empty()) {
      fault = "--script needs a script file (docs/run.md)";
    } else {
      scriptFile_ = *v;
    }
  } else if (arg == "--offline") {
    offline_ = true;
  } else if (arg == "--seed") {
    const std::optional<std::string> v = value();
    // The assignment sits inside the test: a refused text also clears a seed taken earlier, while
    // repeated valid seeds leave the last one.
    if (!v || !(seed_ = ParseSeed(*v))) fault = "--seed needs a whole number from 0 to 4294967295";
  } else {
    return false;
  }
  return true;
}

std::optional<std::string> AppInputs::Load() {
  if (platformFile_) {
    std::string error;
    std::optional<platform::PlatformConfig> read = ReadPlatformFile(*platformFile_, &error);
    if (!read) return error;
    config_ = std::move(*read);
  }
  if (scriptFile_) {
    const std::optional<std::string> text = ReadTextFile(*scriptFile_);
    if (!text) return "script " + *scriptFile_ + " cannot be read";
    std::string error;
    std::optional<RunScript> parsed = RunScript::Parse(*text, &error);
    if (!parsed) return error + " (in " + *scriptFile_ + ")";
    script_ = std::move(*parsed);
  }
  // Applied after the platform file has replaced config_ whole; done earlier, the file's own
  // online value would win.
  if (offline_) config_.online = false;
  // One seed for the stand-ins and the game, so that a run repeats exactly; only the window
  // seeds the game from the clock.
  if (seed_) config_.seed = *seed_;
  return std::nullopt;
}

game::GameApp::Options AppInputs::AppOptions() const {
  game::GameApp::Options options;
  options.dataDir = dataDir_;
  options.platform = config_;
  options.interactive = false;
  options.simulatedClock = true;
  options.seed = config_.seed;
  return options;
}

}  // namespace app
