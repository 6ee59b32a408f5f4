#pragma once
// The pause panel's colour-blind switch. While it is on, every vehicle carries the roof pattern of
// its colour (VehicleLook, RoofPattern), so vehicles that differ only in hue can be told apart
// without seeing the hue. Stored under "ColourBlindMode" (1 = on, default 0) on every toggle and
// read when each level scene starts, like the music and vibration switches. The drawing follows
// the live switch every frame, so the vehicles on the board change the moment it is pressed.

#include <cstdint>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace game {

class ColourBlindMode : public engine::Component {
 public:
  static constexpr const char* prefs_colourBlindMode = "ColourBlindMode";

  // The switch of the level scene on screen. The latest one to wake takes it (a new level scene
  // replaces the one it follows), and only its own destruction clears it.
  static inline ColourBlindMode* instance = nullptr;

  int32_t colourBlind = 0;  // 1 = on
  engine::GameObject* colourBlindOFF = nullptr;  // the switch's "off" mark

  // The switch's button: flips the choice, shows it and stores it.
  void setColourBlind();
  void UpdateColourBlindImage();

  // Whether vehicles show their patterns now. Off where no level scene runs (tools, and tests
  // that draw a board without its screen).
  static bool IsOn() { return instance && instance->colourBlind == 1; }

  ~ColourBlindMode() override {
    if (instance == this) instance = nullptr;
  }

 protected:
  // Read as the scene wakes rather than when it starts, so the very first picture of the board
  // already has the player's choice.
  void Awake() override;
};

}  // namespace game
