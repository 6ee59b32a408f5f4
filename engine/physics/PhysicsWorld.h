#pragma once
// Physics on the ground plane: a world of sensor bodies built on Box2D's collision module
// (detail::SensorWorld), which gives what a Box2D 2.4.1 world of sensor fixtures gives, bit for
// bit, without the solver that such a world runs for nothing. The world's (x, z) is the plane's
// (x, y); a yaw of θ about +y is a plane angle of −θ (so a body yawed 90° has its local +z along
// world +x, as everywhere in the game).
//
// Use: one per World, made by the code that owns the World and declared after it, so that it goes
// first:
//     World world;
//     PhysicsWorld physics(world);   // registers itself as the world's frame system
// Colliders find it through PhysicsWorld::Find(world) when they are enabled; colliders that are
// already live when it is made are taken in at once. A collider enabled in a world that has no
// PhysicsWorld is simply not simulated.
//
// Every frame, in BeforeUpdate (before Start and Update):
//   1. SyncTransforms: each body takes the pose of its transform if a script moved it since the
//      last step (vehicles drive by writing their transforms in Update); a frozen body always sits
//      where its transform says. Forces added since the last step act now, minus frozen axes.
//   2. One step of the frame's game time (paused time gives a tiny step; that is fine): contacts
//      are tested on the poses of step 1, then bodies with a velocity move (Box2D's integration:
//      forces, then damping, then the move), so a body pushed into another is found touching it
//      at the next step.
//   3. Bodies not frozen on the plane write their pose back to their transforms.
//   4. Contacts that began or ended during the step are delivered to ContactListeners, ordered by
//      the registration order of the two colliders, skipping any whose collider lost its footprint
//      or whose object was destroyed meanwhile (also by an earlier callback of the same batch).
// So a transform written in Update of frame N is seen by the step, the contacts and the rays of
// frame N+1.
//
// Ray casts see the colliders as the last step left them, plus changes made through the
// colliders' setters; call SyncTransforms first to see transforms written since.
//
// Rules kept from Box2D's world: every object with a Rigidbody is a dynamic body (two
// non-dynamic bodies never touch), and every footprint is a sensor (overlaps are reported, never
// resolved). Collider-only objects are static bodies. Box2D pads polygons by 1 cm, so two boxes
// count as touching from 2 cm apart; rays see the exact box.
//
// A body left alone for half a second sleeps and costs the step nothing (a board of parked
// vehicles). As in Box2D, no contact is tested unless one of its bodies is awake and dynamic, and
// teleporting does not wake a body, so every change made here wakes what it moves: a transform a
// script moved, a new or resized collider, a force or velocity; a collider-only object wakes the
// bodies it touched and those where it is now. A body whose transform has not changed since the
// last step (its change stamp) is not read again, and a contact between two bodies neither of
// which has changed since it was last tested keeps its answer without a new test.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/FrameSystem.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class BoxCollider;
class Rigidbody;
class World;
namespace detail {
class ListenerTypes;
class SensorBody;
class SensorWorld;
struct ContactEvent;
struct PhysicsBody;
}  // namespace detail

class PhysicsWorld : public FrameSystem {
 public:
  // Rays without a length limit are cast this far.
  static constexpr float kLongRay = 10000.0f;

  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The PhysicsWorld made for `world`, or null.
  static PhysicsWorld* Find(const World& world);

  World& world() const { return *world_; }

  void BeforeUpdate(World& world) override;
  // One whole physics frame (steps 1–4 above) of `deltaTime` seconds. BeforeUpdate calls it with
  // the frame's game time; benchmarks and tools may call it directly.
  void Step(float deltaTime);
  // Step 1 alone: bodies take the poses their transforms have now.
  void SyncTransforms();

  // The closest collider that the ray from `origin` along `direction` enters within
  // `maxDistance` (infinite: kLongRay). The collider the ray starts inside is not reported,
  // neither is one whose height range does not contain the ray's height where the ray enters it.
  // A zero or vertical direction hits nothing: rays run across the ground plane.
  std::optional<RaycastHit> Raycast(
      const glm::vec3& origin, const glm::vec3& direction,
      float maxDistance = std::numeric_limits<float>::infinity()) const;
  // The closest collider on the segment from `from` to `to`.
  std::optional<RaycastHit> Linecast(const glm::vec3& from, const glm::vec3& to) const;

  // Simulated objects (each has one body for all its enabled colliders).
  size_t BodyCount() const { return bodies_.size(); }

 private:
  friend class BoxCollider;
  friend class Rigidbody;

  void Attach(BoxCollider& collider);
  void Detach(BoxCollider& collider);
  void Refit(BoxCollider& collider);
  void AttachRigidbody(Rigidbody& rigidbody);
  void DetachRigidbody(Rigidbody& rigidbody);

  detail::PhysicsBody* BodyOf(const GameObject& object) const;
  detail::PhysicsBody& CreateBody(GameObject& object);
  void DestroyBody(detail::PhysicsBody& body);
  void LinkRigidbody(detail::PhysicsBody& body, Rigidbody& rigidbody);
  void UnlinkRigidbody(detail::PhysicsBody& body);
  void ApplyMass(detail::PhysicsBody& body);
  void FitShape(BoxCollider& collider, const glm::vec3& scale);
  void ReadPose(detail::PhysicsBody& body);
  void WriteBack();
  void Reconcile(detail::PhysicsBody& body);
  void Wake(detail::SensorBody& body);
  void DispatchContacts();
  bool IsLive(const BoxCollider& collider, uint64_t generation) const;
  void Deliver(const detail::ContactEvent& event, bool aHears);

  World* world_;
  std::unique_ptr<detail::SensorWorld> sensors_;
  std::unique_ptr<detail::ListenerTypes> listenerTypes_;
  std::vector<std::unique_ptr<detail::PhysicsBody>> bodies_;  // in creation order
  std::vector<Rigidbody*> rigidbodies_;                       // registered, with a body or not
  std::vector<detail::ContactEvent> dispatching_;             // reused every step
  uint64_t nextSerial_ = 1;
};

}  // namespace engine
