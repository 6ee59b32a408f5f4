#include "engine/physics/detail/SensorBody.h"

#include <cassert>
#include <cstring>

#include <box2d/b2_common.h>

#include "engine/physics/detail/SensorWorld.h"

namespace engine::detail {
namespace {

// Bit for bit: a -0 where there was a +0 may round differently later.
bool SameTransform(const b2Transform& a, const b2Transform& b) {
  return std::memcmp(&a, &b, sizeof(b2Transform)) == 0;
}

// The plane has no gravity; the term stays in the integration so that it rounds as Box2D's.
const b2Vec2 kGravity(0.0f, 0.0f);
constexpr float kGravityScale = 1.0f;
constexpr float kLinearSleepToleranceSquared = b2_linearSleepTolerance * b2_linearSleepTolerance;
constexpr float kAngularSleepToleranceSquared = b2_angularSleepTolerance * b2_angularSleepTolerance;

}  // namespace

SensorBody::SensorBody(SensorWorld& world, const b2Vec2& position, float angle) : world_(&world) {
  xf_.p = position;
  xf_.q.Set(angle);
  sweep_.localCenter.SetZero();
  sweep_.c0 = xf_.p;
  sweep_.c = xf_.p;
  sweep_.a0 = angle;
  sweep_.a = angle;
  sweep_.alpha0 = 0.0f;
  changed_ = world.NextChange();
}

void SensorBody::MarkChanged() { changed_ = world_->NextChange(); }

void SensorBody::SetType(Type type) {
  assert(!world_->stepping_);
  if (type_ == type) return;
  type_ = type;
  ResetMassData();
  if (type_ == Type::Static) {
    linearVelocity_.SetZero();
    angularVelocity_ = 0.0f;
    sweep_.a0 = sweep_.a;
    sweep_.c0 = sweep_.c;
    awake_ = false;
    SynchronizeFixtures();
  }
  SetAwake(true);
  force_.SetZero();
  torque_ = 0.0f;
  // The contacts go (a static body has none with another static one) and come back at the next
  // pair update, without an end or a begin of their own until they are tested again.
  for (const auto& fixture : fixtures_) world_->DestroyContactsOf(*fixture);
  for (auto it = fixtures_.rbegin(); it != fixtures_.rend(); ++it) {
    world_->broadPhase_.TouchProxy((*it)->proxyId);
  }
}

void SensorBody::SetTransform(const b2Vec2& position, float angle) {
  assert(!world_->stepping_);
  xf_.q.Set(angle);
  xf_.p = position;
  sweep_.c = b2Mul(xf_, sweep_.localCenter);
  sweep_.a = angle;
  sweep_.c0 = sweep_.c;
  sweep_.a0 = angle;
  SynchronizeStill(true);  // also after a footprint was edited in place, which re-places the body
  world_->newContacts_ = true;
  MarkChanged();
}

void SensorBody::SetAwake(bool flag) {
  if (type_ == Type::Static) return;
  if (flag) {
    awake_ = true;
    sleepTime_ = 0.0f;
  } else {
    awake_ = false;
    sleepTime_ = 0.0f;
    linearVelocity_.SetZero();
    angularVelocity_ = 0.0f;
    force_.SetZero();
    torque_ = 0.0f;
  }
}

void SensorBody::SetLinearVelocity(const b2Vec2& v) {
  if (type_ == Type::Static) return;
  if (b2Dot(v, v) > 0.0f) SetAwake(true);
  linearVelocity_ = v;
}

void SensorBody::SetAngularVelocity(float w) {
  if (type_ == Type::Static) return;
  if (w * w > 0.0f) SetAwake(true);
  angularVelocity_ = w;
}

void SensorBody::ApplyForceToCenter(const b2Vec2& force, bool wake) {
  if (type_ != Type::Dynamic) return;
  if (wake && !awake_) SetAwake(true);
  if (awake_) force_ += force;
}

void SensorBody::ResetMassData() {
  mass_ = 0.0f;
  invMass_ = 0.0f;
  inertia_ = 0.0f;
  invInertia_ = 0.0f;
  sweep_.localCenter.SetZero();
  if (type_ == Type::Static) {
    sweep_.c0 = xf_.p;
    sweep_.c = xf_.p;
    sweep_.a0 = sweep_.a;
    return;
  }
  // Newest footprint first, as Box2D sums them.
  b2Vec2 localCenter = b2Vec2_zero;
  for (auto it = fixtures_.rbegin(); it != fixtures_.rend(); ++it) {
    b2MassData massData;
    (*it)->shape.ComputeMass(&massData, 1.0f);
    mass_ += massData.mass;
    localCenter += massData.mass * massData.center;
    inertia_ += massData.I;
  }
  if (mass_ > 0.0f) {
    invMass_ = 1.0f / mass_;
    localCenter *= invMass_;
  }
  if (inertia_ > 0.0f) {
    // About the centre of mass.
    inertia_ -= mass_ * b2Dot(localCenter, localCenter);
    SetInverseInertia();
  } else {
    inertia_ = 0.0f;
    invInertia_ = 0.0f;
  }
  // Moving the centre of mass keeps the velocity of the body's points.
  const b2Vec2 oldCenter = sweep_.c;
  sweep_.localCenter = localCenter;
  sweep_.c0 = sweep_.c = b2Mul(xf_, sweep_.localCenter);
  linearVelocity_ += b2Cross(angularVelocity_, sweep_.c - oldCenter);
}

void SensorBody::GetMassData(b2MassData* data) const {
  data->mass = mass_;
  data->I = inertia_ + mass_ * b2Dot(sweep_.localCenter, sweep_.localCenter);
  data->center = sweep_.localCenter;
}

void SensorBody::SetMassData(const b2MassData* data) {
  if (type_ != Type::Dynamic) return;
  invMass_ = 0.0f;
  inertia_ = 0.0f;
  invInertia_ = 0.0f;
  mass_ = data->mass;
  if (mass_ <= 0.0f) mass_ = 1.0f;
  invMass_ = 1.0f / mass_;
  if (data->I > 0.0f) {
    inertia_ = data->I - mass_ * b2Dot(data->center, data->center);
    SetInverseInertia();
  }
  const b2Vec2 oldCenter = sweep_.c;
  sweep_.localCenter = data->center;
  sweep_.c0 = sweep_.c = b2Mul(xf_, sweep_.localCenter);
  linearVelocity_ += b2Cross(angularVelocity_, sweep_.c - oldCenter);
}

void SensorBody::SetInverseInertia() {
  // A small box far from the body's origin has an inertia about the origin so much larger than
  // about its centre that moving it to the centre can round to zero or below. Box2D aborts there
  // (without its assert, a zero would make the spin not a number); nothing here applies a torque,
  // so such a body simply gets no rotational inertia.
  if (inertia_ > 0.0f) {
    invInertia_ = 1.0f / inertia_;
  } else {
    inertia_ = 0.0f;
    invInertia_ = 0.0f;
  }
}

void SensorBody::Advance(float h) {
  b2Vec2 c = sweep_.c;
  float a = sweep_.a;
  b2Vec2 v = linearVelocity_;
  float w = angularVelocity_;
  sweep_.c0 = sweep_.c;
  sweep_.a0 = sweep_.a;

  // Velocities, then damping by the Padé approximation of exp(-h·damping).
  v += h * invMass_ * (kGravityScale * mass_ * kGravity + force_);
  w += h * invInertia_ * torque_;
  v *= 1.0f / (1.0f + h * linearDamping_);
  w *= 1.0f / (1.0f + h * angularDamping_);

  // Box2D caps the motion of one step.
  const b2Vec2 translation = h * v;
  if (b2Dot(translation, translation) > b2_maxTranslationSquared) {
    const float ratio = b2_maxTranslation / translation.Length();
    v *= ratio;
  }
  const float rotation = h * w;
  if (rotation * rotation > b2_maxRotationSquared) {
    const float ratio = b2_maxRotation / b2Abs(rotation);
    w *= ratio;
  }
  c += h * v;
  a += h * w;

  const b2Transform before = xf_;
  sweep_.c = c;
  sweep_.a = a;
  linearVelocity_ = v;
  angularVelocity_ = w;
  SynchronizeTransform();
  if (xf_.p.x != before.p.x || xf_.p.y != before.p.y || xf_.q.s != before.q.s ||
      xf_.q.c != before.q.c) {
    MarkChanged();
  }

  // An island of one body: it sleeps once it has been slow for long enough.
  float minSleepTime = b2_maxFloat;
  if (angularVelocity_ * angularVelocity_ > kAngularSleepToleranceSquared ||
      b2Dot(linearVelocity_, linearVelocity_) > kLinearSleepToleranceSquared) {
    sleepTime_ = 0.0f;
    minSleepTime = 0.0f;
  } else {
    sleepTime_ += h;
    minSleepTime = b2Min(minSleepTime, sleepTime_);
  }
  if (minSleepTime >= b2_timeToSleep) SetAwake(false);
}

void SensorBody::SynchronizeTransform() {
  xf_.q.Set(sweep_.a);
  xf_.p = sweep_.c - b2Mul(xf_.q, sweep_.localCenter);
}

void SensorBody::SynchronizeFixtures() {
  if (awake_) {
    b2Transform xf1;
    xf1.q.Set(sweep_.a0);
    xf1.p = sweep_.c0 - b2Mul(xf1.q, sweep_.localCenter);
    if (!SameTransform(xf1, xf_)) {
      for (auto it = fixtures_.rbegin(); it != fixtures_.rend(); ++it) Synchronize(**it, xf1, xf_);
      still_ = false;
      return;
    }
  }
  SynchronizeStill(false);
}

void SensorBody::SynchronizeStill(bool always) {
  if (!always && still_ && SameTransform(stillAt_, xf_)) return;
  for (auto it = fixtures_.rbegin(); it != fixtures_.rend(); ++it) Synchronize(**it, xf_, xf_);
  still_ = true;
  stillAt_ = xf_;
}

void SensorBody::Synchronize(SensorFixture& fixture, const b2Transform& xf1,
                             const b2Transform& xf2) {
  b2AABB aabb1, aabb2;
  fixture.shape.ComputeAABB(&aabb1, xf1, 0);
  if (&xf1 == &xf2) {
    aabb2 = aabb1;  // the same box, without working it out twice
  } else {
    fixture.shape.ComputeAABB(&aabb2, xf2, 0);
  }
  fixture.aabb.Combine(aabb1, aabb2);
  const b2Vec2 displacement = aabb2.GetCenter() - aabb1.GetCenter();
  world_->broadPhase_.MoveProxy(fixture.proxyId, fixture.aabb, displacement);
}

}  // namespace engine::detail
