/*
 * Follows pairs of footprints from broad-phase overlap to touching state and reports the changes
 * as events. AddPair turns pairs into contacts, Collide drops or retests them, and Solve moves
 * awake dynamic bodies and gathers pairs for the next step. Contacts sit in one dense array that
 * fixtures refer to by index, so removal goes through DestroyContact, which keeps those indices
 * right. Bodies and fixtures may be created or destroyed only between steps, as the asserts on
 * stepping_ demand.
 */
#include "engine/physics/detail/SensorWorld.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace engine::detail {

SensorBody& SensorWorld::CreateBody(const b2Vec2& position, float angle) {
  assert(!stepping_);
  bodies_.push_back(std::make_unique<SensorBody>(*this, position, angle));
  return *bodies_.back();
}

void SensorWorld::DestroyBody(SensorBody& body) {
  assert(!stepping_);
  // Contacts go first, while the fixtures on both sides still exist: removing one edits the index
  // lists of both.
  for (const auto& fixture : body.fixtures_) DestroyContactsOf(*fixture);
  for (auto it = body.fixtures_.rbegin(); it != body.fixtures_.rend(); ++it) {
    broadPhase_.DestroyProxy((*it)->proxyId);
  }
  auto it = std::find_if(bodies_.begin(), bodies_.end(),
                         [&body](const auto& b) { return b.get() == &body; });
  assert(it != bodies_.end());
  bodies_.erase(it);
}

SensorFixture& SensorWorld::CreateFixture(SensorBody& body, const b2PolygonShape& shape,
                                          BoxCollider* collider) {
  assert(!stepping_);
  auto owned = std::make_unique<SensorFixture>();
  SensorFixture& fixture = *owned;
  fixture.body = &body;
  fixture.collider = collider;
  fixture.shape = shape;
  // The proxy is created from this box, so it must be computed at the body's current pose first.
  fixture.shape.ComputeAABB(&fixture.aabb, body.xf_, 0);
  fixture.proxyId = broadPhase_.CreateProxy(fixture.aabb, &fixture);
  body.fixtures_.push_back(std::move(owned));
  body.still_ = false;
  body.ResetMassData();
  body.MarkChanged();
  newContacts_ = true;
  return fixture;
}

void SensorWorld::DestroyFixture(SensorFixture& fixture) {
  assert(!stepping_);
  SensorBody& body = *fixture.body;
  DestroyContactsOf(fixture);
  broadPhase_.DestroyProxy(fixture.proxyId);
  auto it = std::find_if(body.fixtures_.begin(), body.fixtures_.end(),
                         [&fixture](const auto& f) { return f.get() == &fixture; });
  assert(it != body.fixtures_.end());
  body.fixtures_.erase(it);
  body.ResetMassData();
  body.MarkChanged();
}

void SensorWorld::Step(float dt) {
  if (newContacts_) {
    FindNewContacts();
    newContacts_ = false;
  }
  stepping_ = true;
  Collide();
  if (dt > 0.0f) Solve(dt);
  // Forces and torques last for one step and are cleared on every body, even when dt is 0 and
  // nothing used them.
  for (const auto& body : bodies_) {
    body->force_.SetZero();
    body->torque_ = 0.0f;
  }
  stepping_ = false;
}

void SensorWorld::FindNewContacts() { broadPhase_.UpdatePairs(this); }

void SensorWorld::AddPair(void* proxyUserDataA, void* proxyUserDataB) {
  auto* fixtureA = static_cast<SensorFixture*>(proxyUserDataA);
  auto* fixtureB = static_cast<SensorFixture*>(proxyUserDataB);
  SensorBody* bodyA = fixtureA->body;
  SensorBody* bodyB = fixtureB->body;
  if (bodyA == bodyB) return;
  // The broad phase can report a pair again after a proxy moves, so it is looked up in either
  // order before a contact is added.
  for (uint32_t index : fixtureB->contacts) {
    const SensorContact& c = contacts_[index];
    if ((c.fixtureA == fixtureA && c.fixtureB == fixtureB) ||
        (c.fixtureA == fixtureB && c.fixtureB == fixtureA)) {
      return;  // already followed
    }
  }
  // Two bodies that cannot move by themselves never touch.
  if (bodyA->type_ != SensorBody::Type::Dynamic && bodyB->type_ != SensorBody::Type::Dynamic)
    return;
  const auto index = static_cast<uint32_t>(contacts_.size());
  contacts_.push_back(SensorContact{fixtureA, fixtureB, false, 0});
  fixtureA->contacts.push_back(index);
  fixtureB->contacts.push_back(index);
}

void SensorWorld::Collide() {
  for (uint32_t i = 0; i < contacts_.size();) {
    SensorContact& c = contacts_[i];
    const SensorBody& bodyA = *c.fixtureA->body;
    const SensorBody& bodyB = *c.fixtureB->body;
    const bool activeA = bodyA.awake_ && bodyA.type_ != SensorBody::Type::Static;
    const bool activeB = bodyB.awake_ && bodyB.type_ != SensorBody::Type::Static;
    // With neither side awake and non-static, the contact keeps its touching state and is not even
    // checked for separated boxes.
    if (!activeA && !activeB) {
      ++i;
      continue;
    }
    if (!broadPhase_.TestOverlap(c.fixtureA->proxyId, c.fixtureB->proxyId)) {
      DestroyContact(i, true);  // the last contact moved into slot i: look at it next
      continue;
    }
    const bool wasTouching = c.touching;
    // A contact tested at count 7 is skipped while both bodies hold 7 or less; once one holds 8,
    // it is retested and stamped with the current count.
    if (c.tested < bodyA.changed_ || c.tested < bodyB.changed_) {
      c.touching =
          b2TestOverlap(&c.fixtureA->shape, 0, &c.fixtureB->shape, 0, bodyA.xf_, bodyB.xf_);
      c.tested = changes_;
    }
    if (wasTouching != c.touching) {
      events_.push_back(Event{c.fixtureA, c.fixtureB, c.touching});
    }
    ++i;
  }
}

void SensorWorld::Solve(float dt) {
  // Each awake dynamic body is an island of its own (sensor contacts join no islands), so the
  // order of the islands cannot show; the broad phase is then fed newest body first, as Box2D
  // does, which keeps its tree (and so the order of ray hits) the same.
  for (auto it = bodies_.rbegin(); it != bodies_.rend(); ++it) {
    SensorBody& body = **it;
    // Latched before Advance, so the second loop synchronises exactly the bodies integrated here,
    // whatever Advance does to awake_.
    body.stepped_ = body.awake_ && body.type_ == SensorBody::Type::Dynamic;
    if (body.stepped_) body.Advance(dt);
  }
  for (auto it = bodies_.rbegin(); it != bodies_.rend(); ++it) {
    SensorBody& body = **it;
    if (!body.stepped_) continue;
    body.stepped_ = false;
    body.SynchronizeFixtures();
  }
  FindNewContacts();
}

void SensorWorld::DestroyContact(uint32_t index, bool report) {
  SensorContact& c = contacts_[index];
  if (report && c.touching) {
    events_.push_back(Event{c.fixtureA, c.fixtureB, false});
  }
  std::erase(c.fixtureA->contacts, index);
  std::erase(c.fixtureB->contacts, index);
  const auto last = static_cast<uint32_t>(contacts_.size() - 1);
  // Fills the hole with the last contact: removing 1 of 5 moves contact 4 into slot 1, and both
  // its fixtures' lists must then say 1 instead of 4.
  if (index != last) {
    SensorContact& moved = contacts_[last];
    std::replace(moved.fixtureA->contacts.begin(), moved.fixtureA->contacts.end(), last, index);
    std::replace(moved.fixtureB->contacts.begin(), moved.fixtureB->contacts.end(), last, index);
    contacts_[index] = moved;
  }
  contacts_.pop_back();
}

// Rereads the list's back each time, because a removal shortens this list and may renumber an
// index still in it.
void SensorWorld::DestroyContactsOf(SensorFixture& fixture) {
  while (!fixture.contacts.empty()) DestroyContact(fixture.contacts.back(), false);
}

}  // namespace engine::detail
