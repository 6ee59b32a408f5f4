#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

#include <box2d/b2_polygon_shape.h>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ContactListener.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/ContactEvent.h"
#include "engine/physics/detail/ListenerTypes.h"
#include "engine/physics/detail/PhysicsBody.h"
#include "engine/physics/detail/Plane.h"
#include "engine/physics/detail/SensorWorld.h"

namespace engine {
namespace {

using detail::PhysicsBody;
using detail::SensorBody;
using detail::SensorFixture;

// Half a millimetre: the thinnest half-extent a footprint gets, so that Box2D always has an area
// for the mass and a proper polygon for rays.
constexpr float kMinHalfExtent = 0.0005f;

std::vector<PhysicsWorld*>& Registry() {
  static std::vector<PhysicsWorld*> registry;
  return registry;
}

bool DestroyedInTree(const GameObject& object) {
  for (const GameObject* o = &object; o; o = o->Parent()) {
    if (o->IsDestroyed()) return true;
  }
  return false;
}

// The closest hit of a ray, as the broad phase reports every footprint it crosses in no
// particular order. Ties (two boxes entered at the same point) go to the collider registered
// first.
class ClosestHit {
 public:
  using Before = bool (*)(const BoxCollider&, const BoxCollider&);
  ClosestHit(const glm::vec3& origin, const glm::vec3& direction, float length, Before before)
      : origin_(origin), direction_(direction), length_(length), before_(before) {}

  float operator()(const SensorFixture& fixture, const b2Vec2& normal, float fraction) {
    BoxCollider* collider = fixture.collider;
    if (collider->IsDestroyed() || DestroyedInTree(collider->gameObject())) return -1.0f;
    const float distance = fraction * length_;
    const float height = origin_.y + direction_.y * distance;
    if (height < collider->Bottom() || height > collider->Top()) return -1.0f;  // passes over/under
    const bool closer = !hit_ || fraction < fraction_ ||
                        (fraction == fraction_ && before_(*collider, *hit_->collider));
    if (closer) {
      fraction_ = fraction;
      hit_ = RaycastHit{collider, &collider->gameObject(), origin_ + direction_ * distance,
                        glm::vec3(normal.x, 0.0f, normal.y), distance};
    }
    // Clip the ray here: only closer fixtures (or ones exactly as close) are reported from now on.
    return fraction;
  }

  const std::optional<RaycastHit>& Hit() const { return hit_; }

 private:
  glm::vec3 origin_;
  glm::vec3 direction_;
  float length_;
  Before before_;
  float fraction_ = 2.0f;
  std::optional<RaycastHit> hit_;
};

struct Pose {
  glm::vec3 position;
  float yaw;
  glm::vec3 scale;
};

Pose ReadTransform(const GameObject& object) {
  const Transform& t = object.transform();
  return {t.Position(), detail::YawOf(t.Rotation()), t.LossyScale()};
}

// The height range of a collider on a body (pitch and roll ignored, like the footprint).
void FitHeights(const BoxCollider& collider, const PhysicsBody& body, float& bottom, float& top) {
  const float middle = body.position.y + collider.Center().y * body.scale.y;
  const float half = std::abs(collider.Size().y * body.scale.y) * 0.5f;
  bottom = middle - half;
  top = middle + half;
}

}  // namespace

// --- lifetime ----------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(World& world)
    : world_(&world),
      sensors_(std::make_unique<detail::SensorWorld>()),
      listenerTypes_(std::make_unique<detail::ListenerTypes>()) {
  assert(!Find(world) && "a World has at most one PhysicsWorld");
  // Bodies left alone for half a second sleep, so a board of parked vehicles costs the step
  // almost nothing. A sleeping body still reports contacts with an awake one, and every way this
  // world moves a body (its transform, a force, a velocity, a new collider) wakes it first.
  Registry().push_back(this);
  world.AddSystem(*this);
  // Colliders that are live already (a scene built before the physics): take them in now, in
  // hierarchy order, rigid bodies first so that their objects become dynamic bodies at once.
  for (Rigidbody* rigidbody : world.FindObjectsOfType<Rigidbody>()) {
    if (rigidbody->IsActiveAndEnabled()) AttachRigidbody(*rigidbody);
  }
  for (BoxCollider* collider : world.FindObjectsOfType<BoxCollider>()) {
    if (collider->IsActiveAndEnabled()) Attach(*collider);
  }
}

PhysicsWorld::~PhysicsWorld() {
  // Colliders and rigid bodies outlive us (the World goes later): leave them unsimulated, with
  // their velocities, and nothing pointing here.
  for (auto& body : bodies_) {
    for (BoxCollider* c : body->colliders) {
      c->physics_ = nullptr;
      c->body_ = nullptr;
      c->fixture_ = nullptr;
      ++c->generation_;
    }
    if (body->rigidbody) UnlinkRigidbody(*body);
  }
  for (Rigidbody* rigidbody : rigidbodies_) rigidbody->physics_ = nullptr;
  bodies_.clear();
  rigidbodies_.clear();
  world_->RemoveSystem(*this);
  std::erase(Registry(), this);
  sensors_.reset();
}

PhysicsWorld* PhysicsWorld::Find(const World& world) {
  for (PhysicsWorld* p : Registry()) {
    if (p->world_ == &world) return p;
  }
  return nullptr;
}

// --- colliders and rigid bodies ----------------------------------------------------------------

PhysicsBody* PhysicsWorld::BodyOf(const GameObject& object) const {
  for (const BoxCollider* c : object.GetComponents<BoxCollider>()) {
    if (c->physics_ == this) return c->body_;
  }
  return nullptr;
}

PhysicsBody& PhysicsWorld::CreateBody(GameObject& object) {
  auto owned = std::make_unique<PhysicsBody>();
  PhysicsBody& body = *owned;
  body.object = &object;
  const Pose pose = ReadTransform(object);
  body.position = pose.position;
  body.yaw = pose.yaw;
  body.scale = pose.scale;

  const b2Vec2 position = detail::ToPlane(pose.position);
  const float angle = detail::AngleOfYaw(pose.yaw);
  body.body = &sensors_->CreateBody(position, angle);
  body.bodyX = position.x;
  body.bodyY = position.y;
  body.bodyAngle = angle;
  bodies_.push_back(std::move(owned));

  for (Rigidbody* rigidbody : object.GetComponents<Rigidbody>()) {
    if (rigidbody->physics_ == this && !rigidbody->body_) {
      LinkRigidbody(body, *rigidbody);
      break;
    }
  }
  return body;
}

void PhysicsWorld::DestroyBody(PhysicsBody& body) {
  if (body.rigidbody) UnlinkRigidbody(body);
  sensors_->DestroyBody(*body.body);
  auto it = std::find_if(bodies_.begin(), bodies_.end(),
                         [&body](const auto& b) { return b.get() == &body; });
  assert(it != bodies_.end());
  bodies_.erase(it);
}

void PhysicsWorld::LinkRigidbody(PhysicsBody& body, Rigidbody& rigidbody) {
  body.rigidbody = &rigidbody;
  rigidbody.body_ = &body;
  SensorBody* b = body.body;
  b->SetType(SensorBody::Type::Dynamic);
  b->SetLinearDamping(rigidbody.drag_);
  b->SetAngularDamping(rigidbody.angularDrag_);
  b->SetLinearVelocity(detail::ToPlane(rigidbody.velocity_));
  b->SetAngularVelocity(detail::AngleOfYaw(rigidbody.angularVelocity_));
  ApplyMass(body);
}

void PhysicsWorld::UnlinkRigidbody(PhysicsBody& body) {
  Rigidbody& rigidbody = *body.rigidbody;
  rigidbody.velocity_ = rigidbody.Velocity();
  rigidbody.angularVelocity_ = rigidbody.AngularVelocity().y;
  rigidbody.pendingForce_ = glm::vec3(0.0f);  // no step of this body left to act in
  rigidbody.body_ = nullptr;
  body.rigidbody = nullptr;
}

void PhysicsWorld::ApplyMass(PhysicsBody& body) {
  if (!body.rigidbody) return;
  SensorBody* b = body.body;
  // The body derives the centre of mass and inertia from the footprints (density 1); scale them to
  // the rigid body's mass.
  b->ResetMassData();
  b2MassData data;
  b->GetMassData(&data);
  const float mass = body.rigidbody->mass_;
  if (data.mass > 0.0f) {
    data.I *= mass / data.mass;
  } else {
    data.center.SetZero();
    data.I = 0.0f;
  }
  data.mass = mass;
  b->SetMassData(&data);
}

void PhysicsWorld::FitShape(BoxCollider& collider, const glm::vec3& scale) {
  const glm::vec3 size = glm::abs(collider.size_ * scale);
  const glm::vec3 center = collider.center_ * scale;
  // Scale is applied in the object's own axes, then the body's yaw turns the box.
  collider.fixture_->shape.SetAsBox(std::max(size.x * 0.5f, kMinHalfExtent),
                                    std::max(size.z * 0.5f, kMinHalfExtent),
                                    b2Vec2(center.x, center.z), 0.0f);
}

void PhysicsWorld::Attach(BoxCollider& collider) {
  if (collider.physics_ == this) return;
  assert(!collider.physics_ && "a collider belongs to one physics world");
  GameObject& object = collider.gameObject();
  PhysicsBody* body = BodyOf(object);
  if (!body) body = &CreateBody(object);
  collider.physics_ = this;
  collider.body_ = body;
  if (collider.serial_ == 0) collider.serial_ = nextSerial_++;
  ++collider.generation_;
  body->colliders.push_back(&collider);

  // A unit box first, fitted below: the proxy's first fat box is the unit box's, as it was when a
  // b2World held these bodies, which keeps the broad phase (pairs, ray order) and so every replay
  // the same.
  b2PolygonShape shape;
  shape.SetAsBox(0.5f, 0.5f);
  collider.fixture_ = &sensors_->CreateFixture(*body->body, shape, &collider);
  FitShape(collider, body->scale);
  // Re-place the body so that the broad phase sees the fitted box.
  body->body->SetTransform(body->body->GetPosition(), body->body->GetAngle());
  Wake(*body->body);
  ApplyMass(*body);
  FitHeights(collider, *body, collider.bottom_, collider.top_);
}

void PhysicsWorld::Detach(BoxCollider& collider) {
  if (collider.physics_ != this) return;
  PhysicsBody& body = *collider.body_;
  sensors_->DestroyFixture(*collider.fixture_);  // ends its contacts silently
  std::erase(body.colliders, &collider);
  collider.physics_ = nullptr;
  collider.body_ = nullptr;
  collider.fixture_ = nullptr;
  ++collider.generation_;
  if (body.colliders.empty()) {
    DestroyBody(body);
  } else {
    ApplyMass(body);
  }
}

// A body that moved or changed shape must be awake for the next step to find its contacts
// beginning and ending. A collider without a rigid body cannot be: the bodies it touches and the
// bodies where it is now are woken instead.
void PhysicsWorld::Wake(SensorBody& b) {
  if (b.GetType() != SensorBody::Type::Static) {
    b.SetAwake(true);
    return;
  }
  sensors_->ForEachContact(b, [](SensorBody& other) { other.SetAwake(true); });
  for (const auto& f : b.Fixtures()) {
    sensors_->QueryAABB(f->aabb, [](SensorFixture& found) {
      found.body->SetAwake(true);
      return true;
    });
  }
}

void PhysicsWorld::Refit(BoxCollider& collider) {
  if (collider.physics_ != this) return;
  PhysicsBody& body = *collider.body_;
  // The shape is edited in place, not rebuilt: its contacts live on and end only if the new box
  // no longer overlaps.
  FitShape(collider, body.scale);
  body.body->SetTransform(body.body->GetPosition(), body.body->GetAngle());
  Wake(*body.body);
  ApplyMass(body);
  FitHeights(collider, body, collider.bottom_, collider.top_);
}

void PhysicsWorld::AttachRigidbody(Rigidbody& rigidbody) {
  if (rigidbody.physics_ == this) return;
  assert(!rigidbody.physics_ && "a rigid body belongs to one physics world");
  rigidbody.physics_ = this;
  rigidbodies_.push_back(&rigidbody);
  PhysicsBody* body = BodyOf(rigidbody.gameObject());
  if (body && !body->rigidbody) LinkRigidbody(*body, rigidbody);
}

void PhysicsWorld::DetachRigidbody(Rigidbody& rigidbody) {
  if (rigidbody.physics_ != this) return;
  if (PhysicsBody* body = rigidbody.body_) {
    UnlinkRigidbody(*body);
    // Back to a static collider. (Box2D drops the body's contacts here: they begin again.)
    body->body->SetType(SensorBody::Type::Static);
  }
  std::erase(rigidbodies_, &rigidbody);
  rigidbody.physics_ = nullptr;
}

// --- the step ----------------------------------------------------------------------------------

void PhysicsWorld::BeforeUpdate(World& world) {
  assert(&world == world_);
  Step(world.clock().DeltaTime());
}

void PhysicsWorld::Step(float deltaTime) {
  SyncTransforms();
  sensors_->Step(deltaTime > 0.0f ? deltaTime : 0.0f);
  WriteBack();
  DispatchContacts();
}

void PhysicsWorld::SyncTransforms() {
  for (auto& owned : bodies_) {
    PhysicsBody& body = *owned;
    SensorBody* b = body.body;
    Rigidbody* rigidbody = body.rigidbody;
    // Neither the transform nor the body has moved since the last step: nothing to reconcile.
    const uint64_t stamp = body.object->transform().ChangeStamp();
    const bool untouched = stamp == body.stamp && b->GetPosition().x == body.bodyX &&
                           b->GetPosition().y == body.bodyY && b->GetAngle() == body.bodyAngle;
    body.stamp = stamp;
    if (!untouched) Reconcile(body);
    if (rigidbody) {
      // Velocities are masked whenever they are set, so frozen axes are still here.
      assert(!b->IsAwake() || rigidbody->Velocity() == rigidbody->FreeAxes(rigidbody->Velocity()));
      if (rigidbody->pendingForce_ != glm::vec3(0.0f)) {
        const glm::vec3 force = rigidbody->FreeAxes(rigidbody->pendingForce_);
        rigidbody->pendingForce_ = glm::vec3(0.0f);
        if (force != glm::vec3(0.0f)) b->ApplyForceToCenter(detail::ToPlane(force), true);
      }
    }
    body.bodyX = b->GetPosition().x;
    body.bodyY = b->GetPosition().y;
    body.bodyAngle = b->GetAngle();
  }
}

// Brings body and transform together: a script that moved the transform moves the body; a new
// scale refits the shapes.
void PhysicsWorld::Reconcile(PhysicsBody& body) {
  SensorBody* b = body.body;
  const Pose pose = ReadTransform(*body.object);
  const bool rescaled = pose.scale != body.scale;
  if (rescaled) {
    body.scale = pose.scale;
    for (BoxCollider* c : body.colliders) FitShape(*c, body.scale);
    ApplyMass(body);
  }
  // A frozen body is wherever its transform says. Any other body has its own pose, unless a
  // script moved the transform since the last step: exact comparisons on purpose, as a
  // transform that reads back what it read last time was not moved, and the body keeps its own
  // (unrounded) pose.
  Rigidbody* rigidbody = body.rigidbody;
  const bool frozen = rigidbody && rigidbody->IsFrozen();
  const b2Vec2 plane = detail::ToPlane(pose.position);
  const float angle = detail::AngleOfYaw(pose.yaw);
  const bool moved =
      frozen ? plane != b->GetPosition()
             : pose.position.x != body.position.x || pose.position.z != body.position.z;
  const bool turned = frozen ? angle != b->GetAngle() : pose.yaw != body.yaw;
  if (moved || turned || rescaled) {
    b->SetTransform(moved ? plane : b->GetPosition(), turned ? angle : b->GetAngle());
    Wake(*b);
  }
  if (pose.position.y != body.position.y || rescaled) {
    body.position.y = pose.position.y;
    for (BoxCollider* c : body.colliders) FitHeights(*c, body, c->bottom_, c->top_);
  }
  body.position = pose.position;
  body.yaw = pose.yaw;
}

void PhysicsWorld::WriteBack() {
  for (auto& owned : bodies_) {
    PhysicsBody& body = *owned;
    if (!body.rigidbody || body.rigidbody->IsFrozen()) continue;
    const b2Vec2 p = body.body->GetPosition();
    const float angle = body.body->GetAngle();
    if (p.x == body.bodyX && p.y == body.bodyY && angle == body.bodyAngle) continue;
    Transform& t = body.object->transform();
    t.SetPosition({p.x, t.Position().y, p.y});
    if (angle != body.bodyAngle) {
      // A turn about world up changes the yaw alone and keeps the pitch and roll.
      const float turn = detail::YawOfAngle(angle - body.bodyAngle);
      t.SetRotation(AngleAxis(glm::degrees(turn), kUp) * t.Rotation());
    }
    const Pose pose = ReadTransform(*body.object);
    body.position = pose.position;
    body.yaw = pose.yaw;
    body.stamp = t.ChangeStamp();
  }
}

// --- contacts ----------------------------------------------------------------------------------

bool PhysicsWorld::IsLive(const BoxCollider& collider, uint64_t generation) const {
  return collider.physics_ == this && collider.generation_ == generation &&
         !collider.IsDestroyed() && !DestroyedInTree(collider.gameObject());
}

void PhysicsWorld::DispatchContacts() {
  std::vector<detail::SensorWorld::Event>& events = sensors_->Events();
  if (events.empty()) return;
  // The colliders are all alive here: nothing is freed during a step. Order each pair by serial,
  // then the pairs, so delivery never depends on the contact list's order or on addresses.
  dispatching_.clear();
  for (const detail::SensorWorld::Event& event : events) {
    detail::ContactEvent e{event.a->collider, event.b->collider, 0, 0, event.begin};
    if (e.a->serial_ > e.b->serial_) std::swap(e.a, e.b);
    e.generationA = e.a->generation_;
    e.generationB = e.b->generation_;
    dispatching_.push_back(e);
  }
  events.clear();
  std::stable_sort(dispatching_.begin(), dispatching_.end(),
                   [](const detail::ContactEvent& x, const detail::ContactEvent& y) {
                     if (x.a->serial_ != y.a->serial_) return x.a->serial_ < y.a->serial_;
                     return x.b->serial_ < y.b->serial_;
                   });
  for (const detail::ContactEvent& e : dispatching_) {
    Deliver(e, true);
    Deliver(e, false);
  }
  dispatching_.clear();
}

void PhysicsWorld::Deliver(const detail::ContactEvent& e, bool aHears) {
  BoxCollider& self = aHears ? *e.a : *e.b;
  BoxCollider& other = aHears ? *e.b : *e.a;
  GameObject& object = self.gameObject();
  // Index loop and a fresh check before every call: a listener may add components, destroy
  // either object or disable either collider.
  for (size_t i = 0; i < object.ComponentCount(); ++i) {
    Component& component = object.ComponentAt(i);
    ContactListener* listener = listenerTypes_->ListenerOf(component);
    if (!listener) continue;
    if (!IsLive(*e.a, e.generationA) || !IsLive(*e.b, e.generationB)) return;
    if (component.IsDestroyed()) continue;
    const Contact contact{self, other, other.gameObject()};
    if (e.begin) {
      listener->OnContactBegin(contact);
    } else {
      listener->OnContactEnd(contact);
    }
  }
}

// --- rays --------------------------------------------------------------------------------------

std::optional<RaycastHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance) const {
  const float length = glm::length(direction);
  if (!(length > 1e-12f) || !(maxDistance > 0.0f)) return std::nullopt;
  const glm::vec3 d = direction / length;
  if (!(d.x * d.x + d.z * d.z > 1e-12f)) return std::nullopt;  // vertical: crosses no footprint
  const float reach = std::isfinite(maxDistance) ? std::min(maxDistance, kLongRay) : kLongRay;
  ClosestHit callback(origin, d, reach, [](const BoxCollider& x, const BoxCollider& y) {
    return x.serial_ < y.serial_;
  });
  const b2Vec2 from = detail::ToPlane(origin);
  const b2Vec2 to = detail::ToPlane(origin + d * reach);
  // A ray too short for floats to tell its end from its start (a tiny limit, or a short one far
  // out) enters nothing; the broad phase's ray cast asserts on it.
  if (!((to - from).LengthSquared() > 0.0f)) return std::nullopt;
  sensors_->RayCast(from, to, callback);
  return callback.Hit();
}

std::optional<RaycastHit> PhysicsWorld::Linecast(const glm::vec3& from, const glm::vec3& to) const {
  return Raycast(from, to - from, glm::length(to - from));
}

}  // namespace engine
