#pragma once
// Rigid-body constraint flags, as a bit mask in the usual game-engine numbering. On the ground
// plane only three of them act: FreezePositionX, FreezePositionZ and FreezeRotationY. The others
// (height, pitch, roll) are kept in the mask so values round-trip, but the plane never moves a body
// along them anyway.
//
// The game uses three values: None (0, free), 20 (FreezePositionY | FreezeRotationX: slides and
// spins on the plane) and FreezeAll (126, parked: the pose comes from the transform).

namespace engine {

struct RigidbodyConstraints {
  static constexpr int None = 0;
  static constexpr int FreezePositionX = 2;
  static constexpr int FreezePositionY = 4;
  static constexpr int FreezePositionZ = 8;
  static constexpr int FreezeRotationX = 16;
  static constexpr int FreezeRotationY = 32;
  static constexpr int FreezeRotationZ = 64;
  static constexpr int FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ;  // 14
  static constexpr int FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ;  // 112
  static constexpr int FreezeAll = FreezePosition | FreezeRotation;                           // 126
  // The three flags that hold a body still on the ground plane.
  static constexpr int FreezePlane = FreezePositionX | FreezePositionZ | FreezeRotationY;  // 42
};

}  // namespace engine
