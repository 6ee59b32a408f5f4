#pragma once
// The in-level offer: one shop pack over the board. Each time it is activated it refreshes the
// shop's prices and shows one of its children (the packs): a random one while
// GameConstant::popUpRandom is set, else the starter toolkit. The pick leaves out the last child,
// and the first two (the ad-removal packs) once ads are removed; a range with nothing in it falls
// back to the starter toolkit. When the pack has grown in, the board freezes (time scale 1e-6)
// until ClosePack, which hands the board back to its intro.

#include <cstdint>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

class LevelData;
class Shop;

class PopUpScript : public engine::Component {
 public:
  int32_t currentPackInt = 0;
  engine::GameObject* currentPack = nullptr;
  // Not used: the due levels come from GameConstant (popUpStartLevel, popUpLevelGap).
  int32_t startLevel = 5;
  int32_t levelGap = 3;
  Shop* shop = nullptr;
  engine::GameObject* starterToolKit = nullptr;
  LevelData* levelData = nullptr;

  // The indices a random pick chooses from, [first, last): first 0, or 2 with ads removed; last
  // the index of the last child. False when that range is empty (the starter toolkit is shown).
  static bool PickRange(int childCount, bool adsRemoved, int& first, int& last);

  void ClosePack();

 protected:
  void OnEnable() override;

 private:
  void ChoosePack();
};

}  // namespace game
