#pragma once
// The whole app started headless, as a phone starts it, with a platform file's answers and
// (optionally) an ads configuration of the test's own. Every console line is kept with the
// unscaled time it was printed at, so tests can ask what happened and when.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneManager.h"
#include "game/app/GameApp.h"
#include "platform/Platform.h"
#include "quillora/SdkResources.h"
#include "tests/engine/prefs/TempDir.h"

namespace quillora::testing {

class AppStart : public ::testing::Test {
 protected:
  struct Line {
    double t;
    std::string text;
  };

  ~AppStart() override {
    app.reset();
    engine::SetLogSink(previousSink_);
  }

  // Starts a launch of the app. `adsConfig`: the packaged ads configuration to use instead of the
  // shipped one. A data folder keeps the store between launches.
  void Launch(const std::string& platformJson = "{}", const std::optional<std::string>& adsConfig = std::nullopt,
              const std::optional<std::filesystem::path>& dataDir = std::nullopt) {
    app.reset();
    lines.clear();
    scenes.clear();
    std::string error;
    std::optional<platform::PlatformConfig> config = platform::ParsePlatformConfig(platformJson, &error);
    ASSERT_TRUE(config) << error;
    game::GameApp::Options options;
    options.platform = *config;
    options.dataDir = dataDir;
    options.seed = 7;
    app = std::make_unique<game::GameApp>(options);
    ASSERT_TRUE(app->Ready()) << app->Error();
    if (adsConfig) {
      std::ofstream(resources / "AdsConfig.json") << *adsConfig;
      SetResourceDirectory(resources.Path());
    }
    previousSink_ = engine::SetLogSink([this](engine::LogLevel, std::string_view text) {
      lines.push_back({app ? app->world().clock().RealTime() : 0.0, std::string(text)});
    });
    app->world().scenes().AddSceneLoadedListener([this](engine::Scene& s) { scenes.push_back(s.Name()); });
    app->Start();
  }

  void Run(double seconds) { app->loop().RunFrames(static_cast<long>(seconds / app->loop().Step() + 0.5)); }

  // The time of the first line equal to `text`, or -1.
  double When(const std::string& text) const {
    for (const Line& l : lines) {
      if (l.text == text) return l.t;
    }
    return -1;
  }
  size_t Count(const std::string& text) const {
    size_t n = 0;
    for (const Line& l : lines) n += l.text == text;
    return n;
  }
  bool Has(const std::string& text) const { return When(text) >= 0; }
  // The first line that starts with `prefix` ("" when none).
  std::string Starting(const std::string& prefix) const {
    for (const Line& l : lines) {
      if (l.text.rfind(prefix, 0) == 0) return l.text;
    }
    return "";
  }
  std::string ActiveScene() const { return app->world().ActiveScene().Name(); }
  std::vector<std::string> EventNames() const {
    std::vector<std::string> names;
    for (const auto& e : app->platform().analytics().Events()) names.push_back(e.name);
    return names;
  }

  std::unique_ptr<game::GameApp> app;
  std::vector<Line> lines;
  std::vector<std::string> scenes;
  engine::test::TempDir resources;

 private:
  engine::LogSink previousSink_;
};

// An ads configuration with the app-open block given and AdMob interstitials in "Default".
inline std::string AdsConfigWith(const std::string& openAd, const std::string& config = "{}") {
  return R"({"Default": {"Inter": {"Enabled": true, "Network": 2}, "RV": {"Enabled": true, "Network": 2}},
             "OpenAds": {"OpenAd": )" +
         openAd + R"(}, "Configs": {"Config": )" + config + "}}";
}

}  // namespace quillora::testing
