#pragma once
// The game without a window: a fresh process's state, an in-memory preferences store (a player's
// progress is never touched), the world with its physics and board catalogue, and the level
// scene, stepped by a fixed-step frame loop as fast as the machine allows. The sim command, the
// autoplay and the tests drive the game through this, the same loop the window uses.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/catalogue/AssetCatalogue.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/MemoryPrefs.h"
#include "engine/time/FrameLoop.h"

namespace game {

class HeadlessGame {
 public:
  struct Options {
    std::filesystem::path contentDir;  // holds boards/manifest.json
    double step = engine::FrameLoop::kDefaultStep;
  };

  explicit HeadlessGame(const Options& options);
  ~HeadlessGame();
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  // False when the shipped manifest could not be read (the reason is logged).
  bool Ready() const { return ready_; }

  // Opens the level scene on level number `levelNumber`, playing the catalogue board at
  // `address` (empty: the level's own board). The scene opens at the end of the next frame.
  // The first call loads the saved progress first (LoadSavedProgress).
  void OpenLevel(int levelNumber, const std::string& address = "");
  // Makes the keeper of saved progress (in the persistent scene) unless one is there; it loads
  // the progress from the store in use as it is made. The start scene does this in the app;
  // the commands that skip it go through here.
  void LoadSavedProgress();
  // Adds a board file outside the catalogue under `address` (for boards under test).
  bool AddBoardFile(const std::string& address, const std::filesystem::path& file, std::string* error);

  engine::World& world() { return world_; }
  engine::FrameLoop& loop() { return loop_; }
  engine::AssetCatalogue& catalogue() { return *catalogue_; }
  engine::MemoryPrefs& prefs() { return prefs_; }

  // Where the shipped content is: $CLEARWAY_CONTENT, else the source tree's content folder.
  static std::filesystem::path DefaultContentDir();
  // Every static holder back to a fresh process's values.
  static void ResetProcessState();

 private:
  // Declared in this order so they go in reverse: the physics before the world, and the world
  // (whose teardown still releases boards) before the catalogue and the store.
  engine::MemoryPrefs prefs_;
  std::unique_ptr<engine::AssetCatalogue> catalogue_;
  engine::World world_;
  engine::PhysicsWorld physics_{world_};
  engine::FrameLoop loop_;
  bool ready_ = false;
  // The level-flow switches as they were before OpenLevel changed them for the tools.
  struct SavedFlow {
    int popUplevelGap;
    bool withIntro;
  };
  std::optional<SavedFlow> savedFlow_;
};

}  // namespace game
