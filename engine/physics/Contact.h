#pragma once
// What a contact callback hears: which of its own colliders touched, and what it touched.

#include "engine/core/GameObject.h"

namespace engine {

class BoxCollider;

struct Contact {
  BoxCollider& collider;       // the listener's own collider (its object carries the listener)
  BoxCollider& otherCollider;  // the collider it touched
  GameObject& other;           // the object of otherCollider; other.Tag() tells what it is
};

}  // namespace engine
