// The sensor world against a b2World set up the way it stands in for (sensor fixtures at density
// 1, no gravity, sleeping on, no continuous physics): the same script of bodies, footprints,
// teleports, velocities, forces, type changes and steps must give the same poses, velocities,
// sleep, contacts and ray hits, bit for bit.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>
#include <gtest/gtest.h>

#include "engine/physics/detail/SensorWorld.h"

namespace engine::detail {
namespace {

// Comparing bits also lets identical NaNs pass as equal, which == would not.
bool Same(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }  // -0 is not 0 here
bool Same(const b2Vec2& a, const b2Vec2& b) { return Same(a.x, b.x) && Same(a.y, b.y); }

// One footprint as it exists in each world. The pointers do not own: each fixture belongs to its
// world and goes when that world destroys it or its body.
struct Footprint {
  b2Fixture* reference;
  SensorFixture* sensor;
};

// One body as it exists in both worlds, which own it. Each change in the script must reach both
// sides, and `footprints` must lose an entry when its fixtures are destroyed.
struct Body {
  b2Body* reference;
  SensorBody* sensor;
  std::vector<Footprint> footprints;
};

// begin/end of a footprint pair, by footprint number, lower first.
using Event = std::tuple<int, int, bool>;

// Collects the reference world's contact events while `recording` is set, which Step() does just
// around the Box2D step. Box2D also reports ends when a fixture or body is destroyed or a body
// changes type; those are left out, so the sensor world must not log events for them either.
class Recorder : public b2ContactListener {
 public:
  void BeginContact(b2Contact* c) override { Record(c, true); }
  void EndContact(b2Contact* c) override { Record(c, false); }
  bool recording = false;
  // These are raw fixture pointers, so Compare() must turn them into numbers and empty the list
  // before the script destroys a fixture.
  std::vector<std::pair<std::pair<b2Fixture*, b2Fixture*>, bool>> events;

 private:
  void Record(b2Contact* c, bool begin) {
    if (recording) events.push_back({{c->GetFixtureA(), c->GetFixtureB()}, begin});
  }
};

// Both worlds, driven by one random script.
class Twins {
 public:
  explicit Twins(uint32_t seed) : rng_(seed), reference_(b2Vec2(0.0f, 0.0f)) {
    reference_.SetAllowSleeping(true);
    reference_.SetContinuousPhysics(false);
    reference_.SetContactListener(&recorder_);
  }

  float Uniform(float lo, float hi) {
    // The top 24 bits of the draw fit a float exactly, and 1/16777216 is 2^-24, so the factor lies
    // in [0, 1).
    return lo + (hi - lo) * static_cast<float>(rng_() >> 8) * (1.0f / 16777216.0f);
  }
  // `n` must not be 0, as the remainder would be undefined; callers pass constants or the sizes of
  // lists that are not empty.
  uint32_t Below(uint32_t n) { return rng_() % n; }
  bool Chance(uint32_t percent) { return Below(100) < percent; }

  void AddBody() {
    const b2Vec2 position(Uniform(-12, 12), Uniform(-12, 12));
    const float angle = Uniform(-4, 4);
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = position;
    def.angle = angle;
    // Both bodies start static. The type is changed before the footprints are added, so both
    // worlds meet the same sequence of calls.
    Body body{reference_.CreateBody(&def), &sensor_.CreateBody(position, angle), {}};
    if (Chance(75)) SetType(body, true);
    const int count = Chance(20) ? 2 : 1;
    bodies_.push_back(body);
    // Footprints go to the stored body, not to the local one, whose copy in `bodies_` would
    // otherwise miss them.
    for (int i = 0; i < count; ++i) AddFootprint(bodies_.back());
  }

  b2PolygonShape RandomBox() {
    b2PolygonShape shape;
    if (Chance(30)) {
      shape.SetAsBox(Uniform(0.0005f, 2), Uniform(0.0005f, 2));
    } else {
      // Not too thin off the centre: Box2D asserts on an inertia lost to rounding.
      shape.SetAsBox(Uniform(0.05f, 2), Uniform(0.05f, 2), b2Vec2(Uniform(-1, 1), Uniform(-1, 1)),
                     Chance(50) ? 0.0f : Uniform(-1, 1));
    }
    return shape;
  }

  // Gives both worlds the same shape. The local shape may go out of scope, as Box2D clones it. The
  // position in `numbers_` becomes the footprint's number, the common name by which events and
  // hits from the two worlds are compared.
  void AddFootprint(Body& body) {
    const b2PolygonShape shape = RandomBox();
    b2FixtureDef def;
    def.shape = &shape;
    def.isSensor = true;
    def.density = 1.0f;
    Footprint f{body.reference->CreateFixture(&def),
                &sensor_.CreateFixture(*body.sensor, shape, nullptr)};
    body.footprints.push_back(f);
    numbers_.push_back(f);
  }

  void SetType(Body& body, bool dynamic) {
    body.reference->SetType(dynamic ? b2_dynamicBody : b2_staticBody);
    body.sensor->SetType(dynamic ? SensorBody::Type::Dynamic : SensorBody::Type::Static);
  }

  // The rigid body's mass, as PhysicsWorld sets it over the footprints' own.
  void SetMass(Body& body, float mass) {
    // One generic lambda for both body types makes sure that the same float operations run in the
    // same order, which a comparison of bits needs.
    auto apply = [mass](auto& b) {
      // Starts again from the mass that the footprints give, so a mass set earlier does not feed
      // into the new one.
      b.ResetMassData();
      b2MassData data;
      b.GetMassData(&data);
      if (data.mass > 0.0f) {
        // The inertia grows with the mass: going from 2 to 5 multiplies it by 2.5. With no mass of
        // its own, as on a static body, there is nothing to scale and the division would be by
        // zero.
        data.I *= mass / data.mass;
      } else {
        data.center.SetZero();
        data.I = 0.0f;
      }
      data.mass = mass;
      b.SetMassData(&data);
    };
    apply(*body.reference);
    apply(*body.sensor);
  }

  // Performs one random action on one random body, the same in both worlds. Random values are
  // drawn once into locals and then passed to both sides; a separate draw for each would make the
  // worlds differ. Below(14) can also give 13, which falls to the default and does nothing.
  void Act() {
    // The first four calls each add a body; after that a call adds one with a 3% chance until
    // there are 40.
    if (bodies_.size() < 4 || (bodies_.size() < 40 && Chance(3))) AddBody();
    if (bodies_.empty()) return;
    // Taken only after AddBody(), which can reallocate `bodies_` and leave an earlier reference
    // dangling.
    Body& body = bodies_[Below(static_cast<uint32_t>(bodies_.size()))];
    switch (Below(14)) {
      case 0:
      case 1: {  // a drive: a small teleport
        const b2Vec2 p =
            body.reference->GetPosition() + b2Vec2(Uniform(-0.08f, 0.08f), Uniform(-0.08f, 0.08f));
        const float a = body.reference->GetAngle() + (Chance(50) ? 0.0f : Uniform(-0.05f, 0.05f));
        body.reference->SetTransform(p, a);
        body.sensor->SetTransform(p, a);
        // SetTransform does not wake a Box2D body, so a drive wakes it explicitly. The jump below
        // does not, which also covers bodies moved in their sleep.
        body.reference->SetAwake(true);
        body.sensor->SetAwake(true);
        break;
      }
      case 2: {  // a jump
        const b2Vec2 p(Uniform(-12, 12), Uniform(-12, 12));
        const float a = Uniform(-4, 4);
        body.reference->SetTransform(p, a);
        body.sensor->SetTransform(p, a);
        break;
      }
      case 3: {  // a shove, sometimes faster than a step may move
        // Box2D limits a body's travel to 2 units a step. At 0.005 s that is a speed of 400, so a
        // scale of 1000 can go beyond it while 10 cannot.
        const float scale = Chance(10) ? 1000.0f : 10.0f;
        const b2Vec2 v(Uniform(-scale, scale), Uniform(-scale, scale));
        body.reference->SetLinearVelocity(v);
        body.sensor->SetLinearVelocity(v);
        break;
      }
      case 4: {
        // The turn per step is limited too, to a quarter turn: about 314 rad/s at 0.005 s, well
        // inside the range of 900.
        const float w = Chance(10) ? Uniform(-900, 900) : Uniform(-3, 3);
        body.reference->SetAngularVelocity(w);
        body.sensor->SetAngularVelocity(w);
        break;
      }
      case 5: {
        const b2Vec2 f(Uniform(-50, 50), Uniform(-50, 50));
        // Without waking, Box2D drops a force on a sleeping body, and the sensor world has to do
        // the same.
        const bool wake = Chance(50);
        body.reference->ApplyForceToCenter(f, wake);
        body.sensor->ApplyForceToCenter(f, wake);
        break;
      }
      case 6: {
        const float d = Chance(30) ? 0.0f : Uniform(0, 5);
        const float ad = Uniform(0, 2);
        body.reference->SetLinearDamping(d);
        body.sensor->SetLinearDamping(d);
        body.reference->SetAngularDamping(ad);
        body.sensor->SetAngularDamping(ad);
        break;
      }
      case 7:
        SetMass(body, Uniform(0.1f, 5));
        break;
      case 8:
        SetType(body, Chance(50));
        break;
      case 9:
        if (body.footprints.size() < 3) {
          AddFootprint(body);
          body.reference->SetTransform(body.reference->GetPosition(), body.reference->GetAngle());
          body.sensor->SetTransform(body.sensor->GetPosition(), body.sensor->GetAngle());
        }
        break;
      case 10: {  // a refit in place
        // A body keeps at least one footprint: AddBody() gives it one, and case 11 removes a
        // single footprint only when there are more. So the size passed to Below() is not 0.
        Footprint& f = body.footprints[Below(static_cast<uint32_t>(body.footprints.size()))];
        const b2PolygonShape shape = RandomBox();
        *static_cast<b2PolygonShape*>(f.reference->GetShape()) = shape;
        f.sensor->shape = shape;
        // Box2D does not notice a shape overwritten in place. Setting the current transform again
        // recomputes the fixture boxes and their place in the broad phase; without it they would
        // still fit the old shape. The mass stays as it was until something resets it.
        body.reference->SetTransform(body.reference->GetPosition(), body.reference->GetAngle());
        body.sensor->SetTransform(body.sensor->GetPosition(), body.sensor->GetAngle());
        break;
      }
      case 11:
        if (body.footprints.size() > 1) {
          const size_t i = Below(static_cast<uint32_t>(body.footprints.size()));
          body.reference->DestroyFixture(body.footprints[i].reference);
          sensor_.DestroyFixture(*body.footprints[i].sensor);
          // Forget() looks the footprint up by its old address, so it has to run before the erase
          // below removes that address from the body.
          Forget(body.footprints[i]);
          body.footprints.erase(body.footprints.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (Chance(30)) {
          // Destroying a body destroys its fixtures as well, so all their numbers are retired
          // first.
          for (const Footprint& f : body.footprints) Forget(f);
          reference_.DestroyBody(body.reference);
          sensor_.DestroyBody(*body.sensor);
          // `body` refers into `bodies_`, so its index is the pointer difference. After the erase
          // the reference no longer means this body and must not be used.
          bodies_.erase(bodies_.begin() + (&body - bodies_.data()));
        }
        break;
      case 12:
        body.reference->SetAwake(true);
        body.sensor->SetAwake(true);
        break;
      default:
        break;  // leave things alone, so that bodies get to sleep
    }
  }

  // Returns how many bodies fell asleep in the step.
  int Step() {
    // About 3% of steps have no length and nearly 3% an extremely short one, where dividing by the
    // time step needs care.
    const float dt = Chance(3) ? 0.0f : Chance(3) ? 5e-9f : 0.005f;
    const int awake = AwakeCount();
    recorder_.recording = true;
    // The iteration counts have no contacts to work on, because Box2D does not solve contacts of
    // sensor fixtures.
    reference_.Step(dt, 8, 3);
    recorder_.recording = false;
    sensor_.Step(dt);
    eventCount += static_cast<int>(recorder_.events.size());
    // This is the net change: a body waking in the same step hides one that fell asleep, and a net
    // gain counts as 0.
    return std::max(0, awake - AwakeCount());
  }

  int eventCount = 0;
  int rayHitCount = 0;

  // What differs between the two worlds, or "".
  std::string Compare() {
    // Checks run from body state to contacts, tree and events, and the first difference is
    // returned, so the message names the earliest one in that order.
    for (size_t i = 0; i < bodies_.size(); ++i) {
      const b2Body& r = *bodies_[i].reference;
      const SensorBody& s = *bodies_[i].sensor;
      const std::string which = "body " + std::to_string(i) + ": ";
      if (!Same(r.GetPosition(), s.GetPosition())) return which + "position";
      if (!Same(r.GetAngle(), s.GetAngle())) return which + "angle";
      if (!Same(r.GetTransform().q.s, s.GetTransform().q.s) ||
          !Same(r.GetTransform().q.c, s.GetTransform().q.c)) {
        return which + "rotation";
      }
      if (!Same(r.GetLinearVelocity(), s.GetLinearVelocity())) return which + "velocity";
      if (!Same(r.GetAngularVelocity(), s.GetAngularVelocity())) return which + "angular velocity";
      if (r.IsAwake() != s.IsAwake()) return which + "sleep";
      b2MassData mass;
      s.GetMassData(&mass);
      if (!Same(r.GetMass(), mass.mass)) return which + "mass";
      for (size_t k = 0; k < bodies_[i].footprints.size(); ++k) {
        // Child 0 is the whole shape, as a polygon has just one child.
        const b2AABB& a = bodies_[i].footprints[k].reference->GetAABB(0);
        const b2AABB& b = bodies_[i].footprints[k].sensor->aabb;
        if (!Same(a.lowerBound, b.lowerBound) || !Same(a.upperBound, b.upperBound))
          return which + "footprint box";
      }
    }
    if (reference_.GetContactCount() != static_cast<int32>(sensor_.ContactCount()))
      return "contact count";
    const b2BroadPhase& tree = reference_.GetContactManager().m_broadPhase;
    // Height, balance and quality stand in for comparing the trees node by node. The tree's
    // structure decides the order in which queries and rays report footprints, which CompareRay()
    // and CompareQuery() also compare.
    if (tree.GetTreeHeight() != sensor_.BroadPhase().GetTreeHeight() ||
        tree.GetTreeBalance() != sensor_.BroadPhase().GetTreeBalance() ||
        !Same(tree.GetTreeQuality(), sensor_.BroadPhase().GetTreeQuality())) {
      return "broad-phase tree";
    }
    std::vector<Event> expected, actual;
    for (const auto& [pair, begin] : recorder_.events)
      expected.push_back(Numbered(pair.first, pair.second, begin));
    for (const SensorWorld::Event& e : sensor_.Events())
      actual.push_back(Numbered(e.a, e.b, e.begin));
    // Emptied on both sides, so the next call sees only what happened since this one.
    recorder_.events.clear();
    sensor_.Events().clear();
    // Sorting makes the order of events within a step irrelevant, while a missing or doubled event
    // still shows.
    std::sort(expected.begin(), expected.end());
    std::sort(actual.begin(), actual.end());
    if (expected != actual) return "contact events";
    return "";
  }

  // A random ray: the footprints reported, in order, with their fractions and normals, while the
  // callback clips the ray as the closest-hit search does (and sometimes ignores a footprint).
  std::string CompareRay() {
    const b2Vec2 p1(Uniform(-15, 15), Uniform(-15, 15));
    const b2Vec2 p2(Uniform(-15, 15), Uniform(-15, 15));
    // Box2D asserts on a ray of zero length, so nearly equal end points count as no difference.
    if ((p2 - p1).LengthSquared() < 1e-6f) return "";
    struct Hit {
      int footprint;
      float fraction;
      b2Vec2 normal;
      bool operator==(const Hit& o) const {
        return footprint == o.footprint && Same(fraction, o.fraction) && Same(normal, o.normal);
      }
    };
    // For Box2D, -1 means ignore this fixture and carry on, and returning the fraction cuts the
    // ray off at this hit. Footprints with a number divisible by 3 are ignored, yet still
    // recorded, so the comparison covers the full order of visits.
    auto clip = [](int footprint, float fraction) { return footprint % 3 == 0 ? -1.0f : fraction; };
    struct Reference : b2RayCastCallback {
      Twins* twins;
      std::vector<Hit> hits;
      decltype(clip)* clipFn;
      float ReportFixture(b2Fixture* f, const b2Vec2&, const b2Vec2& n, float fraction) override {
        const int number = twins->NumberOf(f);
        hits.push_back({number, fraction, n});
        return (*clipFn)(number, fraction);
      }
    } reference;
    reference.twins = this;
    reference.clipFn = &clip;
    reference_.RayCast(&reference, p1, p2);
    std::vector<Hit> hits;
    sensor_.RayCast(p1, p2, [&](SensorFixture& f, const b2Vec2& n, float fraction) {
      const int number = NumberOf(&f);
      hits.push_back({number, fraction, n});
      return clip(number, fraction);
    });
    rayHitCount += static_cast<int>(hits.size());
    // The lists are compared unsorted: the same hits in another order are a difference, since each
    // answer changes how far the ray still reaches.
    return reference.hits == hits ? "" : "ray hits";
  }

  std::string CompareQuery() {
    b2AABB box;
    box.lowerBound.Set(Uniform(-14, 10), Uniform(-14, 10));
    box.upperBound = box.lowerBound + b2Vec2(Uniform(0, 4), Uniform(0, 4));
    struct Reference : b2QueryCallback {
      Twins* twins;
      std::vector<int> found;
      bool ReportFixture(b2Fixture* f) override {
        found.push_back(twins->NumberOf(f));
        // Returning true continues the search, so the complete list in its order gets compared.
        return true;
      }
    } reference;
    reference.twins = this;
    reference_.QueryAABB(&reference, box);
    std::vector<int> found;
    sensor_.QueryAABB(box, [&](SensorFixture& f) {
      found.push_back(NumberOf(&f));
      return true;
    });
    return reference.found == found ? "" : "box query";
  }

  int AwakeCount() const {
    return static_cast<int>(std::count_if(bodies_.begin(), bodies_.end(),
                                          [](const Body& b) { return b.reference->IsAwake(); }));
  }

 private:
  template <class F>
  int NumberOf(const F* f) const {
    // Finds a footprint's number by its address, looking at the pointer that matches the type of
    // F. A destroyed footprint is no longer found and gives -1.
    for (size_t i = 0; i < numbers_.size(); ++i) {
      if constexpr (std::is_same_v<F, b2Fixture>) {
        if (numbers_[i].reference == f) return static_cast<int>(i);
      } else {
        if (numbers_[i].sensor == f) return static_cast<int>(i);
      }
    }
    return -1;
  }
  template <class F>
  Event Numbered(const F* a, const F* b, bool begin) const {
    // The lower number goes first, so a pair reads the same whichever fixture its world calls A.
    const int x = NumberOf(a), y = NumberOf(b);
    return {std::min(x, y), std::max(x, y), begin};
  }
  void Forget(const Footprint& f) {
    for (Footprint& n : numbers_) {
      // The entry is blanked, not erased, because erasing would shift the numbers of later
      // footprints. Leaving the old pointers would be wrong too: a new fixture may be given the
      // same address and would then be found under the old number.
      if (n.reference == f.reference) n = Footprint{nullptr, nullptr};
    }
  }

  std::mt19937 rng_;
  // Declared before `reference_`, which holds a pointer to it, so that it is destroyed after that
  // world.
  Recorder recorder_;
  b2World reference_;
  SensorWorld sensor_;
  std::vector<Body> bodies_;
  std::vector<Footprint> numbers_;  // every footprint ever made, by number
};

// Runs the script for four seeds, 1500 steps each, comparing before and after each step. The first
// comparison catches a setter that differs before the step can blur the cause. ASSERT stops at the
// first difference, since later ones would only follow from it.
TEST(SensorWorldTest, MatchesBox2DWorldBitForBit) {
  for (uint32_t seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(seed);
    Twins twins(seed);
    int fellAsleep = 0;
    for (int step = 0; step < 1500; ++step) {
      SCOPED_TRACE(step);
      // In each 300 steps, 150 get three actions and 150 get none. The quiet half lasts about 150
      // * 0.005 = 0.75 s, longer than the 0.5 s of rest after which Box2D lets a body sleep.
      const int actions = step % 300 < 150 ? 3 : 0;  // quiet spells let bodies fall asleep
      for (int i = 0; i < actions; ++i) twins.Act();
      ASSERT_EQ(twins.Compare(), "") << "after the script's changes";
      fellAsleep += twins.Step();
      ASSERT_EQ(twins.Compare(), "") << "after the step";
      ASSERT_EQ(twins.CompareRay(), "");
      ASSERT_EQ(twins.CompareQuery(), "");
    }
    // The script must have reached what it is about.
    EXPECT_GT(fellAsleep, 10);
    // Two worlds in which nothing touched or was hit would agree as well, so these minimums keep
    // the comparison from passing on empty lists.
    EXPECT_GT(twins.eventCount, 100);
    EXPECT_GT(twins.rayHitCount, 100);
  }
}

}  // namespace
}  // namespace engine::detail
