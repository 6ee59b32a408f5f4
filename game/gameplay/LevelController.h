#pragma once
// Turns the player's level index into a board on screen: picks the board, reports the level
// start, loads the board's template from the catalogue, places it and hands its vehicles and
// pedestrians to the gameplay manager. One per game scene.

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/InstanceRegistry.h"

namespace engine {
class AssetCatalogue;
class AssetHandle;
}  // namespace engine

namespace game {

class LevelController : public engine::Component, public engine::InstanceRegistry<LevelController> {
 public:
  static inline const std::string kAddressFolder = "New 30 Levels/";

  engine::AssetCatalogue* catalogue = nullptr;  // set by the scene
  bool isTestMode = false;
  int TestLevelNumb = 0;
  engine::GameObject* currentLevel = nullptr;
  int firstTimeWalkingPeople = 0;
  int firstTimeDoubleRoad = 0;
  int maxNumberOfLevels = 70;
  int levelNumber = 0;
  int randomLevelIndexMin = 30;
  int randomLevelIndexMax = 70;
  engine::GameObject* popUpScript = nullptr;  // the shop pop-up
  std::string address;
  // Tools only (sim, screenshots): play this catalogue address instead of the level's own board.
  std::string addressOverride;

  void StartLevel();
  void LoadLevel();
  void AfterLevelLoader();
  void UnloadCurrentLevel();
  void StartLevelAtIndex(int index);
  void ShopPopUpShow();

  // The catalogue address of a level number's board (hard boards first, then the tutorials).
  static std::string AddressFor(int levelNumber);
  // The level number a catalogue address stands for ("Level_12" 12, "Level_B3" 20, "Level_tut_1"
  // 15); none for an address of no level.
  static std::optional<int> LevelOfAddress(const std::string& address);
  // Hard boards and the three tutorial boards report as Boss levels.
  static bool IsBossType(int levelNumber);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  std::shared_ptr<engine::AssetHandle> handle_;
};

}  // namespace game
