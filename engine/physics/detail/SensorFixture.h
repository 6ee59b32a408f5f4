#pragma once
// One collider's footprint in a SensorWorld: its box (a Box2D polygon, with Box2D's 1 cm skin),
// its broad-phase proxy and the contacts it takes part in.

#include <cstdint>
#include <vector>

#include <box2d/b2_broad_phase.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_polygon_shape.h>

namespace engine {

class BoxCollider;

namespace detail {

class SensorBody;

struct SensorFixture {
  SensorBody* body = nullptr;
  BoxCollider* collider = nullptr;
  // Edited in place by its owner; whoever edits it re-places the body (SensorBody::SetTransform)
  // so that the broad phase and the contacts see the new box.
  b2PolygonShape shape;
  // The box last handed to the broad phase: the footprint where the body was synchronised,
  // swept over the step when the body moved by velocity.
  b2AABB aabb{};
  int32 proxyId = b2BroadPhase::e_nullProxy;
  std::vector<uint32_t> contacts;  // indices into the world's contact list
};

}  // namespace detail
}  // namespace engine
