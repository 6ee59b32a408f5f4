#include "game/headless/HeadlessGame.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/audio/AudioManager.h"
#include "engine/effects/EffectsClock.h"
#include "engine/json/Json.h"
#include "engine/math/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "game/flow/SoundController.h"
#include "game/gameplay/BoardBuilder.h"
#include "game/gameplay/GameConstant.h"
#include "game/gameplay/GamePlayManager.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/LevelData.h"
#include "game/gameplay/PlayerPrefsManager.h"
#include "game/gameplay/UserData.h"
#include "game/gameplay/Vehicle.h"
#include "game/scenes/GameScene.h"
#include "quillora/SdkState.h"

namespace game {

namespace fs = std::filesystem;

fs::path HeadlessGame::DefaultContentDir() {
  if (const char* env = std::getenv("CLEARWAY_CONTENT"); env && *env) return env;
  return CLEARWAY_CONTENT_DIR;
}

void HeadlessGame::ResetProcessState() {
  GameConstant::ResetToDefaults();
  UserData::ResetToDefaults();
  GamePlayManager::ResetStatics();
  Vehicle::canTakeInput = true;
  engine::AudioManager::SetPlaySound(true);
  SoundController::RegisterClips();
  engine::Random::Seed(engine::Random::kDefaultSeed);
  quillora::ResetSdkState();
  LevelData::withIntro = true;
}

HeadlessGame::HeadlessGame(const Options& options) : loop_(world_, options.step) {
  ResetProcessState();
  engine::PlayerPrefs::Use(&prefs_);
  engine::EffectsClock::Use(&world_.clock());
  catalogue_ = std::make_unique<engine::AssetCatalogue>(options.contentDir, BuildBoard);
  ready_ = catalogue_->LoadManifest(options.contentDir / "boards" / "manifest.json");
  world_.AddSystem(*catalogue_);
  RegisterGameScene(world_, *catalogue_);
}

HeadlessGame::~HeadlessGame() {
  if (savedFlow_) {
    GameConstant::popUplevelGap = savedFlow_->popUplevelGap;
    LevelData::withIntro = savedFlow_->withIntro;
  }
  world_.RemoveSystem(*catalogue_);
  engine::EffectsClock::Use(nullptr);
  engine::PlayerPrefs::Use(nullptr);
}

void HeadlessGame::LoadSavedProgress() {
  if (PlayerPrefsManager::Instance) return;
  // It loads as it wakes, which is now: from the store in use at the first level, so a command
  // that points the game at a data folder after making it still gets that folder's progress.
  world_.PersistentScene().CreateObject("PlayerPrefsManager").AddComponent<PlayerPrefsManager>();
}

void HeadlessGame::OpenLevel(int levelNumber, const std::string& address) {
  LoadSavedProgress();
  // The tools play boards: the in-level shop offer, which freezes the board until a person closes
  // it, is not shown, nor the board's intro. Both are put back when this game goes.
  if (!savedFlow_) savedFlow_ = SavedFlow{GameConstant::popUplevelGap, LevelData::withIntro};
  GameConstant::popUplevelGap = 0;
  LevelData::withIntro = false;
  // The level asked for replaces the stored index; the rest of the stored progress stays.
  UserData::currentLevelIndex = levelNumber - 1;
  // The level controller reads the override when it wakes with the new scene.
  auto id = std::make_shared<int>(0);
  *id = world_.scenes().AddSceneLoadedListener([this, address, id](engine::Scene&) {
    if (LevelController::Instance) LevelController::Instance->addressOverride = address;
    world_.scenes().RemoveSceneLoadedListener(*id);
  });
  world_.scenes().LoadScene(kGameSceneName);
}

bool HeadlessGame::AddBoardFile(const std::string& address, const fs::path& file, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (error) *error = file.string() + ": cannot be read";
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  engine::TemplateResult built = BuildBoardText(text.str(), file.string());
  if (!built.Ok()) {
    if (error) *error = built.error;
    return false;
  }
  catalogue_->AddTemplate(address, std::move(built.object));
  return true;
}

}  // namespace game
