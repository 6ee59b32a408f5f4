#pragma once
// The race on the main menu: the race button (shown from the unlock level on), the join panel
// with its entry fee, the race room with the standings and the countdown, and the win pop-up.
// The button leads to the join panel while no race runs and to the room while one does.

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class PlayerUI;
class Shop;

class MainMenuRace : public engine::Component {
 public:
  static inline MainMenuRace* instance = nullptr;

  // --- scene references (any may be absent) ---
  std::vector<PlayerUI*> playerUIs;
  engine::Button* RaceBtn = nullptr;
  engine::Button* PlayBtn = nullptr;
  engine::Text* PlayBtnText = nullptr;
  engine::Text* time = nullptr;  // the countdown
  engine::GameObject* RoomJoinPanel = nullptr;
  engine::GameObject* Room = nullptr;
  Shop* shop = nullptr;  // the menu's shop; the live one when unset
  engine::GameObject* WinPopup = nullptr;
  engine::Text* winText = nullptr;
  std::vector<engine::GameObject*> feeObjects;  // shown only while entering costs the fee

  static constexpr double kRefreshSeconds = 0.1;

  void ChangeListeners();
  // The join button: pays the fee (the first race is free) and enters, or opens the shop.
  void StartRace();
  // Opens the room and keeps it fresh every 0.1 s of game time.
  void LoadRace();
  void UpdatePlayerUI();
  void Ok();
  void Play();
  void closeJoinRacePanel();
  void showWinPopup(int coins);
  void ShowBanner();
  bool Refreshing() const;

  ~MainMenuRace() override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void OpenJoinPanel();
  void StopRefresh();
  engine::RoutineHandle refresh_;
};

}  // namespace game
