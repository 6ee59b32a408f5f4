#pragma once
// The race introduction in the level scene, opened when the player first reaches the race's
// unlock level: a free first race and the same room as the main menu's, whose play button opens
// the next level.

#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class PlayerUI;

class RaceTutorialGameplay : public engine::Component {
 public:
  std::vector<PlayerUI*> playerUIs;
  engine::Text* time = nullptr;
  engine::GameObject* RoomJoinPanel = nullptr;
  engine::GameObject* Room = nullptr;

  static constexpr double kRefreshSeconds = 0.1;

  // Enters the race without a fee.
  void StartRace();
  void LoadRace();
  void UpdatePlayerUI();
  // Click sound, then the level scene.
  void Play();
  bool Refreshing() const;

 protected:
  // The dialog closing ends its refresh.
  void OnDisable() override;

 private:
  engine::RoutineHandle refresh_;
};

}  // namespace game
