#pragma once
// A body of a SensorWorld: a pose on the plane, the footprints that move with it and, when it is
// dynamic, a velocity with damping. The methods are Box2D 2.4.1's b2Body methods of the same
// name, with the same arithmetic in the same order, so that poses, velocities and the moments a
// body falls asleep are bit for bit what a b2World gives (SensorWorldTest compares the two).
//
// Static bodies never move by velocity and never sleep or wake; dynamic bodies sleep after
// b2_timeToSleep below both sleep tolerances and are woken by SetAwake, a velocity or a force.

#include <cstdint>
#include <memory>
#include <vector>

#include <box2d/b2_collision.h>
#include <box2d/b2_math.h>
#include <box2d/b2_shape.h>

#include "engine/physics/detail/SensorFixture.h"

namespace engine::detail {

class SensorWorld;

class SensorBody {
 public:
  enum class Type { Static, Dynamic };

  SensorBody(SensorWorld& world, const b2Vec2& position, float angle);
  SensorBody(const SensorBody&) = delete;
  SensorBody& operator=(const SensorBody&) = delete;

  Type GetType() const { return type_; }
  // Dropping to static zeroes the velocity and puts the body to rest; either way the body's
  // contacts are dropped without an end and found again by the next pair update.
  void SetType(Type type);

  const b2Transform& GetTransform() const { return xf_; }
  const b2Vec2& GetPosition() const { return xf_.p; }
  float GetAngle() const { return sweep_.a; }
  // A teleport: the broad phase follows at once, velocities are kept and the body is not woken.
  void SetTransform(const b2Vec2& position, float angle);

  bool IsAwake() const { return awake_; }
  // Waking resets the sleep timer (also of an awake body); going to sleep zeroes the motion.
  // Static bodies ignore both.
  void SetAwake(bool flag);

  const b2Vec2& GetLinearVelocity() const { return linearVelocity_; }
  void SetLinearVelocity(const b2Vec2& v);  // wakes the body unless v is zero
  float GetAngularVelocity() const { return angularVelocity_; }
  void SetAngularVelocity(float w);  // wakes the body unless w is zero
  void SetLinearDamping(float damping) { linearDamping_ = damping; }
  void SetAngularDamping(float damping) { angularDamping_ = damping; }
  // Acts during the next step (dynamic bodies only; a sleeping body ignores it unless woken).
  void ApplyForceToCenter(const b2Vec2& force, bool wake);

  // Mass from the footprints at density 1 (dynamic bodies), centred on their centroid.
  void ResetMassData();
  void GetMassData(b2MassData* data) const;
  void SetMassData(const b2MassData* data);

  // In creation order (Box2D keeps them newest first, and so does everything here that walks
  // them in an order Box2D could show).
  const std::vector<std::unique_ptr<SensorFixture>>& Fixtures() const { return fixtures_; }

 private:
  friend class SensorWorld;

  // One body's share of a step of `h` seconds, as a Box2D island of one body: forces and damping
  // act on the velocity, the velocity moves the centre of mass, and a body slow for long enough
  // falls asleep.
  void Advance(float h);
  void SetInverseInertia();
  void SynchronizeTransform();
  // Hands the broad phase the footprints' boxes, swept from the start of the step when awake.
  void SynchronizeFixtures();
  // The same where the body stands at xf_ at both ends; skipped when the broad phase was last
  // handed exactly these boxes (it would keep them: a box that still contains the footprint and
  // is not too large stays).
  void SynchronizeStill(bool always);
  void Synchronize(SensorFixture& fixture, const b2Transform& xf1, const b2Transform& xf2);
  void MarkChanged();

  SensorWorld* world_;
  Type type_ = Type::Static;
  bool awake_ = false;
  b2Transform xf_;
  b2Sweep sweep_;
  b2Vec2 linearVelocity_{0.0f, 0.0f};
  float angularVelocity_ = 0.0f;
  b2Vec2 force_{0.0f, 0.0f};
  float torque_ = 0.0f;  // nothing applies a torque; kept so the integration rounds as Box2D's
  float mass_ = 0.0f;
  float invMass_ = 0.0f;
  float inertia_ = 0.0f;
  float invInertia_ = 0.0f;
  float linearDamping_ = 0.0f;
  float angularDamping_ = 0.0f;
  float sleepTime_ = 0.0f;
  std::vector<std::unique_ptr<SensorFixture>> fixtures_;
  // The world's change count when the pose or a footprint last changed.
  uint64_t changed_ = 0;
  // Awake and dynamic when the step began integrating: its footprints are synchronised after.
  bool stepped_ = false;
  // The footprints' boxes were last handed to the broad phase unswept, at stillAt_.
  bool still_ = false;
  b2Transform stillAt_;
};

}  // namespace engine::detail
