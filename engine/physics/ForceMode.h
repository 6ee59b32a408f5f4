#pragma once
// How Rigidbody::AddForce reads its vector.

namespace engine {

enum class ForceMode {
  Force,           // continuous, mass-based: velocity changes by force / mass × step time
  Acceleration,    // continuous, ignores mass: velocity changes by force × step time
  Impulse,         // at once, mass-based: velocity changes by force / mass
  VelocityChange,  // at once, ignores mass: velocity changes by force
};

}  // namespace engine
