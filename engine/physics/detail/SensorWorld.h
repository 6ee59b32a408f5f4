#pragma once
// The simulation under PhysicsWorld: bodies whose footprints only report overlaps, built on
// Box2D's collision module (broad phase, polygons, overlap test, ray cast).
//
// Every footprint is a sensor and bodies move by teleports or, when hit, by a velocity with
// damping, so a b2World's solver, islands and per-island timers have nothing to do; this world
// keeps only what shows: the broad phase and its fat boxes, the contacts between footprints of
// two bodies one of which is dynamic, their touching state, and each dynamic body's integration
// and sleep. Each of those follows Box2D 2.4.1 step for step (the same broad-phase calls in the
// same order, so the same proxies, pairs and ray order; the same arithmetic), so the events,
// poses and ray hits are those a b2World with sensor fixtures gives.
//
// A step: pairs of footprints moved since the last step are found (when a teleport or a new
// footprint asks for it), every contact with an awake dynamic body is tested on the poses as they
// are now (two bodies that have not changed since the last test keep their answer), then awake
// dynamic bodies integrate, and pairs their motion brings together are found for the next step.
// So a body pushed into another by velocity touches it one step after the pose that overlaps.

#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include <box2d/b2_broad_phase.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_polygon_shape.h>

#include "engine/physics/detail/SensorBody.h"
#include "engine/physics/detail/SensorContact.h"
#include "engine/physics/detail/SensorFixture.h"

namespace engine::detail {

class SensorWorld {
 public:
  // Two footprints began or stopped touching; A and B in the contact's order.
  struct Event {
    SensorFixture* a = nullptr;
    SensorFixture* b = nullptr;
    bool begin = true;
  };

  SensorWorld() = default;
  SensorWorld(const SensorWorld&) = delete;
  SensorWorld& operator=(const SensorWorld&) = delete;

  // A static body; SetType makes it dynamic.
  SensorBody& CreateBody(const b2Vec2& position, float angle);
  // Ends its contacts silently.
  void DestroyBody(SensorBody& body);
  // A footprint with a copy of `shape`, density 1; its pairs are found at the next step.
  SensorFixture& CreateFixture(SensorBody& body, const b2PolygonShape& shape,
                               BoxCollider* collider);
  // Ends its contacts silently.
  void DestroyFixture(SensorFixture& fixture);

  // One step of `dt` seconds (0: contacts are tested, nothing moves). The contacts that began
  // and ended in it are appended to Events(), for the caller to take.
  void Step(float dt);
  std::vector<Event>& Events() { return events_; }
  // Pairs followed (both broad-phase boxes overlap, one body dynamic), touching or not.
  size_t ContactCount() const { return contacts_.size(); }
  const b2BroadPhase& BroadPhase() const { return broadPhase_; }

  // Calls fn(SensorFixture&) for each footprint whose fat box overlaps `aabb`; false stops.
  template <class Fn>
  void QueryAABB(const b2AABB& aabb, Fn&& fn) const;
  // Calls report(fixture, normal, fraction) for footprints the segment p1→p2 enters, in the
  // broad phase's order. Its return clips the ray as Box2D's ray callbacks do: -1 ignores the
  // footprint, 0 stops, a fraction clips the ray there.
  template <class Fn>
  void RayCast(const b2Vec2& p1, const b2Vec2& p2, Fn&& report) const;
  // Calls fn(SensorBody& other) for each contact of `body`.
  template <class Fn>
  void ForEachContact(const SensorBody& body, Fn&& fn) const;

  // Called by the broad phase's pair update with the user data of two proxies.
  void AddPair(void* proxyUserDataA, void* proxyUserDataB);

 private:
  friend class SensorBody;

  void FindNewContacts();
  void Collide();
  void Solve(float dt);
  // Removes contact `index` (reporting its end when it was touching and `report`).
  void DestroyContact(uint32_t index, bool report);
  void DestroyContactsOf(SensorFixture& fixture);
  uint64_t NextChange() { return ++changes_; }

  b2BroadPhase broadPhase_;
  // In creation order; Box2D walks its bodies newest first and so does the step.
  std::vector<std::unique_ptr<SensorBody>> bodies_;
  std::vector<SensorContact> contacts_;
  std::vector<Event> events_;
  // A teleport or a new footprint since the last pair update: the step updates pairs first.
  bool newContacts_ = false;
  bool stepping_ = false;
  uint64_t changes_ = 0;
};

template <class Fn>
void SensorWorld::QueryAABB(const b2AABB& aabb, Fn&& fn) const {
  struct Wrapper {
    const b2BroadPhase* broadPhase;
    std::remove_reference_t<Fn>* fn;
    bool QueryCallback(int32 proxyId) {
      return (*fn)(*static_cast<SensorFixture*>(broadPhase->GetUserData(proxyId)));
    }
  } wrapper{&broadPhase_, &fn};
  broadPhase_.Query(&wrapper, aabb);
}

template <class Fn>
void SensorWorld::RayCast(const b2Vec2& p1, const b2Vec2& p2, Fn&& report) const {
  struct Wrapper {
    const b2BroadPhase* broadPhase;
    std::remove_reference_t<Fn>* report;
    float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
      auto* fixture = static_cast<SensorFixture*>(broadPhase->GetUserData(proxyId));
      b2RayCastOutput output;
      if (!fixture->shape.RayCast(&output, input, fixture->body->GetTransform(), 0)) {
        return input.maxFraction;
      }
      return (*report)(*fixture, output.normal, output.fraction);
    }
  } wrapper{&broadPhase_, &report};
  b2RayCastInput input;
  input.p1 = p1;
  input.p2 = p2;
  input.maxFraction = 1.0f;
  broadPhase_.RayCast(&wrapper, input);
}

template <class Fn>
void SensorWorld::ForEachContact(const SensorBody& body, Fn&& fn) const {
  for (const auto& fixture : body.Fixtures()) {
    for (uint32_t index : fixture->contacts) {
      const SensorContact& c = contacts_[index];
      fn(c.fixtureA->body == &body ? *c.fixtureB->body : *c.fixtureA->body);
    }
  }
}

}  // namespace engine::detail
