#pragma once
// What an object looks like in the world: one of a few built-in shapes in a colour, sized in the
// object's own frame (x width, y height, z length) around `center`. The frontend draws every
// active MeshRenderer (instanced by shape); nothing here needs a window.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace engine {

enum class MeshShape {
  Box,      // a plain lit box
  Car,      // a body with a cabin
  Bus,      // a long box with windows
  Truck,    // a cab and a load box
  Road,     // a flat strip with lane markings, drawn just above the ground
  Ground,   // the ground plane
  Person,   // a pedestrian
  Arrow,    // a flat direction arrow (its forward is the arrow's direction)
  Marker,   // a small flat disc
  Crossing, // a flat zebra crossing: white bars across its length (its forward is the walk), its
            // colour between them
};

class MeshRenderer : public Component {
 public:
  MeshShape shape = MeshShape::Box;
  glm::vec4 color{0.8f, 0.8f, 0.8f, 1.0f};
  glm::vec3 size{1.0f};
  glm::vec3 center{0.0f};
  // Arrow variants: 0 forward, 1 reverse right, 2 reverse left, 3 right, 4 left. Road: lanes.
  int variant = 0;
};

}  // namespace engine
