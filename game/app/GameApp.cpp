#include "game/app/GameApp.h"

#include <chrono>
#include <random>

#include "engine/catalogue/AssetCatalogue.h"
#include "engine/core/World.h"
#include "engine/effects/EffectsClock.h"
#include "engine/math/Random.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/MemoryPrefs.h"
#include "engine/prefs/ObservedPrefs.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SqlitePrefs.h"
#include "engine/scene/SceneManager.h"
#include "game/gameplay/BoardBuilder.h"
#include "game/headless/HeadlessGame.h"
#include "game/race/RaceManager.h"
#include "game/remote/FirebaseGameLogicRemoteValuesSetup.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/MainMenuScene.h"
#include "game/scenes/SplashScene.h"
#include "platform/Platform.h"
#include "quillora/SdkResources.h"

namespace game {

struct GameApp::Parts {
  std::unique_ptr<engine::Prefs> store;
  std::unique_ptr<engine::ObservedPrefs> observed;
  std::unique_ptr<engine::AssetCatalogue> catalogue;
  std::unique_ptr<engine::World> world;
  std::unique_ptr<engine::PhysicsWorld> physics;
};

void GameApp::ResetProcessState() {
  HeadlessGame::ResetProcessState();
  FirebaseGameLogicRemoteValuesSetup::EnableAdsFromLevelNo = 0;
  // A new app run holds no race in memory until it reads the stored one.
  RaceManager::ResetProcessState();
}

GameApp::GameApp(Options options) : parts_(std::make_unique<Parts>()) {
  ResetProcessState();
  const std::filesystem::path content =
      options.contentDir.empty() ? HeadlessGame::DefaultContentDir() : options.contentDir;
  quillora::SetResourceDirectory(content / "sdk");

  if (options.dataDir) {
    parts_->store = engine::SqlitePrefs::Open(*options.dataDir / "prefs.db");
  } else {
    parts_->store = std::make_unique<engine::MemoryPrefs>();
  }
  parts_->observed = std::make_unique<engine::ObservedPrefs>(*parts_->store);
  engine::PlayerPrefs::Use(parts_->observed.get());

  // Past the designed boards the game draws one at random: in play a different one each launch,
  // in tests and scripted runs the one the seed gives.
  if (options.seed) {
    engine::Random::Seed(*options.seed);
  } else {
    engine::Random::Seed(static_cast<uint32_t>(std::random_device{}() ^
                                               std::chrono::steady_clock::now().time_since_epoch().count()));
  }

  parts_->catalogue = std::make_unique<engine::AssetCatalogue>(content, BuildBoard);
  if (!parts_->catalogue->LoadManifest(content / "boards" / "manifest.json")) {
    error_ = "the board catalogue could not be read from " + (content / "boards").string();
  }
  parts_->world = std::make_unique<engine::World>();
  engine::World& world = *parts_->world;
  engine::EffectsClock::Use(&world.clock());
  parts_->physics = std::make_unique<engine::PhysicsWorld>(world);
  world.AddSystem(*parts_->catalogue);
  // The start scene first: it is the app's first scene (build index 0).
  RegisterSplashScene(world);
  RegisterMainMenuScene(world);
  RegisterGameScene(world, *parts_->catalogue);
  loop_ = std::make_unique<engine::FrameLoop>(world, options.step);

  platform::Platform::Options po;
  po.config = options.platform;
  po.dataDir = options.dataDir;
  po.interactive = options.interactive;
  po.simulatedClock = options.simulatedClock;
  platform_ = std::make_unique<platform::Platform>(world, std::move(po));
}

GameApp::~GameApp() {
  // The services go first (they are a frame system of the world and hold callbacks into it),
  // then the world, which still releases boards to the catalogue and may write to the store.
  platform_.reset();
  loop_.reset();
  parts_->physics.reset();
  if (parts_->world) parts_->world->RemoveSystem(*parts_->catalogue);
  parts_->world.reset();
  engine::EffectsClock::Use(nullptr);
  engine::PlayerPrefs::Use(nullptr);
  parts_->catalogue.reset();
}

void GameApp::Start() { parts_->world->scenes().LoadScene(kSplashSceneName); }

engine::World& GameApp::world() { return *parts_->world; }

engine::Prefs& GameApp::prefs() { return *parts_->observed; }

void GameApp::SetPrefsListener(PrefsListener listener) { parts_->observed->SetListener(std::move(listener)); }

}  // namespace game
