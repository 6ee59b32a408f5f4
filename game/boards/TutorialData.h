#pragma once
// The steps of the three tutorial boards, as board data: which vehicles start with their collider
// disabled (they cannot be tapped, and nothing sees them), the pointing hands each step shows and
// hides, the colliders each step turns on and off, and for the power-up tutorials what the first
// use of the power-up opens. The scene components that play these steps (TutorialVehicle,
// EventListener) read this; the board tools check it and walk through it.
//
// The file is content/boards/tutorials.json (docs/board-format.md, "Tutorial steps"):
//   {"format": 1, "tutorials": [{"address": "New 30 Levels/Level_tut_1", "tutorial": {...}}]}

#include <optional>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "game/gameplay/BoardBuilder.h"

namespace game {

struct TutorialHand {
  std::string name;
  std::string pointsAt;  // a vehicle of the board
  bool active = false;   // shown when the board starts
};

// What tapping a vehicle does on top of sending it (TutorialVehicle).
struct TutorialStep {
  std::string vehicle;
  std::vector<std::string> turnOn, turnOff;            // hands
  std::vector<std::string> collidersOn, collidersOff;  // vehicles
};

// What the first use of the power-up opens (EventListener).
struct TutorialPowerUpStep {
  std::string stepObject;                        // a hand to show
  std::optional<std::string> colliderOn;         // a vehicle whose collider it turns on
  std::vector<std::string> collidersOnWhenDone;  // turned on at the start once the tutorial is done
};

struct TutorialDescription {
  std::string teaches;                   // "HollowCar", "DoubleRoad" or "Pedestrians"
  std::optional<std::string> powerUp;    // "HollowCar" or "PedestrianVanish"
  std::optional<std::string> hollowCar;  // the vehicle the Hollow Car sends (HollowCar only)
  std::vector<std::string> collidersOff;
  std::vector<TutorialHand> hands;
  std::vector<TutorialStep> steps;
  std::optional<TutorialPowerUpStep> powerUpStep;
};

struct TutorialEntry {
  std::string address;
  TutorialDescription tutorial;
};

// The taps a tutorial leads the player through, in order, before it hands over to free play.
struct TutorialWalkthrough {
  bool usesPowerUp = false;
  std::vector<std::string> guidedTaps;
  std::string fault;  // empty when the steps lead to free play
};

class TutorialData {
 public:
  static constexpr int kFormat = 1;

  // The tutorials file; on a fault, none and `error` says where ("<file>: tutorials[0].hands[1].name: ...").
  static std::optional<std::vector<TutorialEntry>> Read(const engine::Json& doc, const std::string& fileLabel,
                                                        std::string* error);
  // Names that must exist on the board and rules that tie the tutorial to it; empty when fine.
  static std::string CheckAgainst(const TutorialDescription& tutorial, const BoardDescription& board);
  // Plays the steps: the power-up first when there is one, then every vehicle a shown hand points
  // at, until no hand is shown. Every collider must be on by then.
  static TutorialWalkthrough Walk(const TutorialDescription& tutorial, const BoardDescription& board);

  // Keys in the order the file lists them.
  static nlohmann::ordered_json ToJson(const std::vector<TutorialEntry>& entries);
  static nlohmann::ordered_json ToJson(const TutorialDescription& tutorial);
};

}  // namespace game
