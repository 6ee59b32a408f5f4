/*
 * Adds a z turn every frame, scaled by frame time: -5 degrees per second over 0.02 s gives -0.1
 * degrees.
 */
#include "game/anim/Rotation.h"

#include <glm/vec3.hpp>

#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace game {

void Rotation::Update() { transform().Rotate(glm::vec3(0.0f, 0.0f, rotateSpeed * world().clock().DeltaTime())); }

}  // namespace game
