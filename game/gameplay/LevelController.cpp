/*
 * Takes the stored level index to a playable board. Waking claims the instance and sets up the
 * overlays; starting then settles the level number, turns it into a catalogue address and asks for
 * that asset. The rest of the work runs in the load's completion callback, which places a copy of
 * the template and passes its tuning, pedestrians and vehicles to the gameplay manager. The asset
 * handle is held while the board is in use, and unloading returns the borrowed ground, destroys
 * the board and releases the handle, in that order.
 */
#include "game/gameplay/LevelController.h"

#include <algorithm>

#include "engine/catalogue/AssetCatalogue.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "game/ads/AddsCalling.h"
#include "game/flow/UIManager.h"
#include "game/gameplay/BoardSettings.h"
#include "game/gameplay/GameConstant.h"
#include "game/gameplay/GamePlayManager.h"
#include "game/gameplay/LevelData.h"
#include "game/gameplay/PlayerPrefsManager.h"
#include "game/gameplay/UserData.h"
#include "game/tutorial/TutorialSetup.h"

namespace game {

using FM = quillora::FirebaseManager;

// A boss number of 0 means an ordinary level, so the test falls through to the tutorials and then
// to the plain number. Level 20 has boss number 3 and gives "Level_B3"; level 15 gives
// "Level_tut_1".
std::string LevelController::AddressFor(int n) {
  if (const int boss = BossBoardNumber(n)) return kAddressFolder + "Level_B" + std::to_string(boss);
  if (n == GameConstant::HollowcarUnlockat) return kAddressFolder + "Level_tut_1";
  if (n == GameConstant::UnlockDoubleRoadat) return kAddressFolder + "Level_tut_2";
  if (n == GameConstant::Walkingcharactertut) return kAddressFolder + "Level_tut_3";
  return kAddressFolder + "Level_" + std::to_string(n);
}

// Reads the part after "Level_" as a tutorial name, a boss number or a plain number. Plain numbers
// are not checked against the boss and tutorial levels, so "Level_15" gives 15 although
// AddressFor(15) names the tutorial board.
std::optional<int> LevelController::LevelOfAddress(const std::string& address) {
  const std::string prefix = kAddressFolder + "Level_";
  if (address.rfind(prefix, 0) != 0) return std::nullopt;
  const std::string rest = address.substr(prefix.size());
  if (rest == "tut_1") return GameConstant::HollowcarUnlockat;
  if (rest == "tut_2") return GameConstant::UnlockDoubleRoadat;
  if (rest == "tut_3") return GameConstant::Walkingcharactertut;
  // A level number: digits only, 1 to 100000.
  auto number = [](const std::string& s) -> std::optional<int> {
    // The length limit comes before the conversion, so std::stoi cannot overflow: "100000" passes,
    // "999999" fails the range test and "1000000" is refused here.
    if (s.empty() || s.size() > 6 || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      return std::nullopt;
    }
    const int n = std::stoi(s);
    return n >= 1 && n <= 100000 ? std::optional<int>(n) : std::nullopt;
  };
  if (!rest.empty() && rest[0] == 'B') {
    const std::optional<int> k = number(rest.substr(1));
    // Inverts BossBoardNumber by search, so a boss level above 200 is not found. "B3" stops at
    // level 20. "B0" never reaches the loop because number() refuses 0, which would otherwise
    // match the first ordinary level.
    for (int n = 1; k && n <= 200; ++n) {
      if (BossBoardNumber(n) == *k) return n;
    }
    return std::nullopt;
  }
  return number(rest);
}

bool LevelController::IsBossType(int n) {
  return IsBossLevelNumber(n) || n == GameConstant::HollowcarUnlockat || n == GameConstant::UnlockDoubleRoadat ||
         n == GameConstant::Walkingcharactertut;
}

void LevelController::Awake() {
  ClaimInstance();
  firstTimeWalkingPeople = engine::PlayerPrefs::GetInt("FirstTimeWalkingPeople", firstTimeWalkingPeople);
  firstTimeDoubleRoad = engine::PlayerPrefs::GetInt("FirstTimeDoubleRoad", firstTimeDoubleRoad);
  if (UIManager::Instance) UIManager::Instance->ShowFUT();
  // Must run before the board starts: LevelData::Start reads FUTshowing to decide whether the
  // intro waits.
  ShopPopUpShow();
  if (UIManager::Instance) UIManager::Instance->ShowLevelNumber(UserData::currentLevelIndex + 1);
}

void LevelController::Start() { StartLevel(); }

void LevelController::OnDestroy() {
  if (catalogue && handle_) catalogue->Release(handle_);
  handle_.reset();
}

void LevelController::StartLevel() {
  // Test mode also overwrites the player's current index in memory. TestLevelNumb is zero-based: 4
  // plays level 5.
  if (isTestMode) {
    levelNumber = TestLevelNumb + 1;
    UserData::currentLevelIndex = TestLevelNumb;
  } else {
    levelNumber = UserData::currentLevelIndex + 1;
  }
  // Past the designed boards the index keeps counting and a board is drawn from the second half.
  if (levelNumber > maxNumberOfLevels) levelNumber = engine::Random::Range(randomLevelIndexMin, randomLevelIndexMax);
  // With the default limit of 70, index 69 plays board 70, while index 70 gives 71 and draws a
  // board. Each call draws afresh, so restarting such a level can bring a different board.
  LoadLevel();
}

void LevelController::LoadLevel() {
  if (currentLevel) UnloadCurrentLevel();
  address = addressOverride.empty() ? AddressFor(levelNumber) : addressOverride;
  // Reported before the load, so a load that fails has still counted as a start. An address
  // override does not change the level number or type reported.
  AddsCalling::LogLevelProgression(FM::LevelStatus::LevelStart,
                                   IsBossType(levelNumber) ? FM::LevelType::Boss : FM::LevelType::Classic,
                                   levelNumber, FM::LevelFailReason::NotApplicable);
  if (!catalogue) {
    engine::LogError("Failed to load level at address " + address + ": no asset catalogue in the scene");
    return;
  }
  handle_ = catalogue->LoadAssetAsync(address);
  handle_->completed = [this](engine::AssetHandle& h) {
    if (h.Status() != engine::AssetStatus::Succeeded || !h.Result()) {
      engine::LogError("Failed to load level at address " + address + ": " + h.Error());
      return;
    }
    const engine::GameObject& tmpl = *h.Result();
    // The template's position is kept, but its rotation is replaced by the identity.
    currentLevel = &world().Instantiate(tmpl, tmpl.transform().Position(), glm::quat(1, 0, 0, 0));
    AfterLevelLoader();
  };
}

void LevelController::AfterLevelLoader() {
  if (!currentLevel) return;
  engine::Camera* camera = engine::Camera::Main(world());
  GamePlayManager* gpm = GamePlayManager::Instance;
  if (auto* settings = currentLevel->GetComponent<BoardSettings>()) {
    // On levels 1 and 2 this size is replaced by 16 further down.
    if (camera && settings->orthographicSize) camera->orthographicSize = *settings->orthographicSize;
    if (gpm) {
      const BoardTuning& t = settings->tuning;
      // A value the board leaves unset keeps what the manager already holds. The tuning goes in as
      // soon as the board is placed because vehicles read it when they start.
      gpm->maxSpeed = t.maxSpeed.value_or(gpm->maxSpeed);
      gpm->rewindSpeed = t.rewindSpeed.value_or(gpm->rewindSpeed);
      gpm->rewindDuration = t.rewindDuration.value_or(gpm->rewindDuration);
      gpm->hitForceOnOtherVehicle = t.hitForceOnOtherVehicle.value_or(gpm->hitForceOnOtherVehicle);
      gpm->colliderCenterValue = t.colliderCenter.value_or(gpm->colliderCenterValue);
      gpm->smallerVehicleColliderSize = t.smallerVehicleColliderSize.value_or(gpm->smallerVehicleColliderSize);
      gpm->normalVehicleColliderSize = t.normalVehicleColliderSize.value_or(gpm->normalVehicleColliderSize);
      gpm->biggerVehicleColliderSize = t.biggerVehicleColliderSize.value_or(gpm->biggerVehicleColliderSize);
    }
  }
  // The first two boards are framed wider.
  if (levelNumber <= 2 && camera) camera->orthographicSize = 16.0f;

  engine::GameObject* vehicles = currentLevel->FindChild("Vehicles");
  if (!vehicles) {
    engine::LogError("Board at address " + address + " has no \"Vehicles\" child");
    return;
  }
  // A missing ground is logged and the setup goes on, unlike a missing "Vehicles" child, which
  // ends it before the manager, moves panel or tutorial is reached.
  if (engine::GameObject* ground = world().FindWithTag("Ground")) {
    ground->SetParent(currentLevel, true);
    ground->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
  } else {
    engine::LogError("The game scene has no object tagged \"Ground\"");
  }
  if (gpm) {
    if (auto* data = currentLevel->GetComponent<LevelData>()) gpm->SetWalkingPeople(*data);
    gpm->SetVehicles(vehicles->transform());
  }
  if (UIManager::Instance) UIManager::Instance->SetNumberOfMovesPanel();
  // A tutorial board's lesson. A tool that plays a chosen address plays the board as a puzzle.
  if (addressOverride.empty() && catalogue) TutorialSetup::AttachFor(*currentLevel, address, catalogue->ContentDir());
}

void LevelController::UnloadCurrentLevel() {
  if (!currentLevel) return;
  // The scene's ground was lent to the board; give it back before the board goes.
  if (engine::GameObject* ground = currentLevel->Find("Ground")) {
    // The ground is looked up by name here and by tag when it is lent, so the scene's object needs
    // both. The tag test leaves a board's own child named "Ground" in place.
    if (ground->CompareTag("Ground")) ground->SetParent(nullptr, true);
  }
  world().Destroy(*currentLevel);
  currentLevel = nullptr;
  if (catalogue && handle_) catalogue->Release(handle_);
  handle_.reset();
}

// Sets the zero-based index and stores the progress but loads nothing; StartLevel has to run
// afterwards to show the board.
void LevelController::StartLevelAtIndex(int index) {
  UserData::currentLevelIndex = index;
  // After a replayed earlier level the index to play next lies below the progress: the larger
  // one stays stored.
  PlayerPrefsManager::SaveLevelProgress(index);
}

void LevelController::ShopPopUpShow() {
  // Without an offer to show, nothing may cover the board: a flag set for a pop-up that never
  // opens would never be cleared, and the board's intro would wait for it for ever.
  if (!popUpScript) return;
  const int n = UserData::currentLevelIndex + 1;
  // The gap is tested for 0 first because the next line divides by it. With a start of 10 and a
  // gap of 5, levels 10, 15 and 20 qualify.
  if (GameConstant::popUplevelGap == 0 || n < GameConstant::popUpStartLevel) return;
  if ((n - GameConstant::popUpStartLevel) % GameConstant::popUplevelGap != 0) return;
  if (!GameConstant::FUTshowing) {
    GameConstant::FUTshowing = true;
    if (popUpScript) popUpScript->SetActive(true);
  } else {
    // Another overlay already holds the screen, so the pop-up is marked as due instead of being
    // opened over it.
    GameConstant::PopUpToShow = true;
  }
}

}  // namespace game
