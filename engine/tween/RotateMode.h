#pragma once
// How a rotation tween gets from its start rotation to the given Euler angles (degrees).

namespace engine {

enum class RotateMode {
  Fast,           // shortest-path slerp to the rotation of the target Euler angles
  FastBeyond360,  // interpolate the Euler angles component-wise (0 -> 360 is a full turn)
  WorldAxisAdd,   // add the angles to the start rotation about the world axes
  LocalAxisAdd,   // add the angles to the start rotation about the object's own axes
};

}  // namespace engine
