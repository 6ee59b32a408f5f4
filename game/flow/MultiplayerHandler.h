#pragma once
// The level scene's link to the result panel: the level progress the panel's rank step reads,
// the panel itself, its leaderboard tabs and its way home. One per level scene, reached through
// `instance` (the first one that woke).

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"
#include "game/flow/WinLosePanel.h"

namespace engine {
class GameObject;
}

namespace game {

class LeaderBoardItem;
struct ProfileDatabase;

class MultiplayerHandler : public engine::Component {
 public:
  static inline MultiplayerHandler* instance = nullptr;

  const ProfileDatabase* profileDatabase = nullptr;  // null: the profile's own data
  // Set when a level is completed: the levels with a board of their own, and the level just
  // completed. Left at 0 and 0 a failed level does not move the world rank.
  int totalLevels = 0;
  int currentLevel = 0;
  WinLosePanel winLosePanelUi;
  engine::Tween opponentProgressTween;  // stopped when the panel opens; usually none
  engine::GameObject* NoInterNetDialog = nullptr;  // none in this scene yet

  // Opens the result panel for a won or lost level.
  void ShowLeaderBoard(bool won);
  // The panel's tabs: the local (or world) list shown, the pressed tab selected.
  void Local();
  void Global();
  // A new copy of `item` under `parent` (the floating row of the rank animation).
  LeaderBoardItem* InstantiateItem(const LeaderBoardItem& item, engine::GameObject& parent);
  // Back to the main menu: normal time, every tween stopped.
  void HomeButton();
  // The no-internet dialog's button: closes it once a network is reachable.
  void RetryButton();

  ~MultiplayerHandler() override {
    if (instance == this) instance = nullptr;
  }

 protected:
  void Awake() override {
    if (!instance) instance = this;
  }
  void OnCloned(const engine::CloneMap& map) override;
};

}  // namespace game
