#pragma once
// A world with the phone's stand-ins, stepped headless at the game's fixed step, and a watcher
// that writes down what the stand-ins report.

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "platform/Platform.h"
#include "platform/PlatformConfig.h"
#include "platform/PlatformObserver.h"

namespace platform::test {

// "AdMob AppOpen unit-1 load", "analytics firebase LevelStart", "toast Hello".
class RecordingObserver : public PlatformObserver {
 public:
  void OnAd(std::string_view network, std::string_view format, std::string_view unit, std::string_view action) override {
    lines.push_back(std::string(network) + " " + std::string(format) + " " + std::string(unit) + " " + std::string(action));
  }
  void OnAnalytics(std::string_view service, std::string_view name, const std::vector<AnalyticsParam>&) override {
    lines.push_back("analytics " + std::string(service) + " " + std::string(name));
  }
  void OnToast(std::string_view text) override { lines.push_back("toast " + std::string(text)); }

  std::vector<std::string> lines;
};

class PlatformFixture : public ::testing::Test {
 protected:
  static constexpr double kStep = 1.0 / 200;

  static PlatformConfig Config(const std::string& json) {
    std::string error;
    std::optional<PlatformConfig> config = ParsePlatformConfig(json, &error);
    EXPECT_TRUE(config) << error;
    return config.value_or(DefaultPlatformConfig());
  }

  // A fresh platform (the previous one goes first) answering as `json` says.
  Platform& Start(const std::string& json = "{}", bool interactive = false,
                  std::optional<std::filesystem::path> dataDir = std::nullopt) {
    platform.reset();
    Platform::Options options;
    options.config = Config(json);
    options.interactive = interactive;
    options.dataDir = std::move(dataDir);
    platform = std::make_unique<Platform>(world, std::move(options));
    platform->SetObserver(&observer);
    return *platform;
  }

  // Steps the world for about `seconds` of real time.
  void Run(double seconds) {
    const long frames = std::lround(seconds / kStep);
    for (long i = 0; i < frames; ++i) world.Frame(kStep);
  }

  engine::World world;
  RecordingObserver observer;
  std::unique_ptr<Platform> platform;
};

}  // namespace platform::test
