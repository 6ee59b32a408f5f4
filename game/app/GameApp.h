#pragma once
// The whole app, as a phone runs it: the preferences store, the board catalogue, the world with
// its physics, the phone's services (platform/), and the three scenes registered with the start
// scene first. Start() opens the start scene; from there the SDK and the game's own flow decide
// everything, exactly as in the window. The window, `clearway run` and the tests all drive this.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/json/Json.h"
#include "engine/time/FrameLoop.h"
#include "platform/PlatformConfig.h"

namespace engine {
class AssetCatalogue;
class PhysicsWorld;
class Prefs;
class World;
}  // namespace engine
namespace platform {
class Platform;
}

namespace game {

class GameApp {
 public:
  struct Options {
    std::filesystem::path contentDir;                  // empty: HeadlessGame::DefaultContentDir()
    std::optional<std::filesystem::path> dataDir;      // prefs.db and the services' files; null: memory only
    platform::PlatformConfig platform = platform::DefaultPlatformConfig();
    bool interactive = false;                          // a person answers dialogs and closes ads
    bool simulatedClock = true;                        // the platform's simulated wall clock
    std::optional<uint32_t> seed;                      // the game's random seed; null: from the clock
    double step = engine::FrameLoop::kDefaultStep;
  };
  // Hears every write to the preferences store: key and the value written (number or string).
  using PrefsListener = std::function<void(std::string_view key, const engine::Json& value)>;

  explicit GameApp(Options options);
  ~GameApp();
  GameApp(const GameApp&) = delete;
  GameApp& operator=(const GameApp&) = delete;

  // False with Error() when the store or the catalogue could not be opened.
  bool Ready() const { return error_.empty(); }
  const std::string& Error() const { return error_; }

  // Opens the start scene (it becomes active at the end of the next frame).
  void Start();

  engine::World& world();
  engine::FrameLoop& loop() { return *loop_; }
  platform::Platform& platform() { return *platform_; }
  engine::Prefs& prefs();
  void SetPrefsListener(PrefsListener listener);

  // Every static holder of the game and the SDK back to a fresh process's values.
  static void ResetProcessState();

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
  std::unique_ptr<engine::FrameLoop> loop_;
  std::unique_ptr<platform::Platform> platform_;
  std::string error_;
};

}  // namespace game
