/*
 * Checks when contact callbacks arrive, in which order, and when they must stay away. Listeners on
 * the objects write lines into one log owned by the fixture, so the order across objects shows up
 * in the log. A test places boxes, runs frames, then takes the log and compares it; taking it also
 * empties it, so each comparison covers only what happened since the last one. Contacts are found
 * while frames run, so a moved or resized box needs at least one frame before its lines appear.
 */
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/physics/ContactListener.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine {
namespace {

using Lines = std::vector<std::string>;

// Logs "<self> hears <other> (<tag>) @<frame>" and "<self> leaves <other> @<frame>", then runs an
// optional reaction.
struct ContactLog : Component, ContactListener {
  explicit ContactLog(Lines* l) : log(l) {}
  void OnContactBegin(const Contact& c) override {
    // The line is written before the reaction runs, so whatever the reaction causes can only show
    // up after it.
    log->push_back(gameObject().Name() + " hears " + c.other.Name() + " (" + c.other.Tag() + ") @" +
                   std::to_string(world().clock().FrameCount()));
    // A contact is seen from the listener's side: `collider` is its own and `otherCollider`
    // belongs to the object it met.
    EXPECT_EQ(&c.collider.gameObject(), &gameObject());
    EXPECT_EQ(&c.otherCollider.gameObject(), &c.other);
    if (onBegin) onBegin(c);
  }
  void OnContactEnd(const Contact& c) override {
    log->push_back(gameObject().Name() + " leaves " + c.other.Name() + " @" +
                   std::to_string(world().clock().FrameCount()));
  }
  // Borrowed and shared by the listeners of a test; it must outlive the callbacks.
  Lines* log;
  std::function<void(const Contact&)> onBegin;
};

// Logs "<label> hears <other>".
struct LabelledListener : Component, ContactListener {
  LabelledListener(Lines* l, std::string n) : log(l), label(std::move(n)) {}
  void OnContactBegin(const Contact& c) override {
    log->push_back(label + " hears " + c.other.Name());
  }
  Lines* log;
  // Tells apart several listeners on one object, which would all log the same object name.
  std::string label;
};

// Put between listeners to show that components without the listener interface are passed over.
struct NotAListener : Component {};

// Drives its object towards a target in Update, like a vehicle on its route.
struct Driver : Component {
  glm::vec3 target{0.0f};
  float speed = 10.0f;
  void Update() override {
    const glm::vec3 p = transform().Position();
    const glm::vec3 to = target - p;
    const float step = speed * world().clock().DeltaTime();
    const float left = glm::length(to);
    // Snapping to the target on the last step prevents overshoot, and also avoids dividing by zero
    // once the object has arrived.
    transform().SetPosition(left <= step ? target : p + to / left * step);
  }
};

// Jumps to `target` in Update of frame `frame`, logging every Update from that frame on.
struct Jumper : Component {
  Lines* log = nullptr;
  int64_t frame = 0;
  glm::vec3 target{0.0f};
  void Update() override {
    const int64_t now = world().clock().FrameCount();
    // Logged before the jump, so the log shows where Update falls relative to the callbacks of the
    // same frame.
    if (now >= frame) log->push_back("update @" + std::to_string(now));
    if (now == frame) transform().SetPosition(target);
  }
};

class ContactTest : public PhysicsFixture {
 protected:
  ContactLog& Listen(GameObject& o, const std::string& tag) {
    o.SetTag(tag);
    return o.AddComponent<ContactLog>(&log);
  }
  // Hands over the lines so far and leaves the log empty for the next check.
  Lines Take() { return std::exchange(log, {}); }

  Lines log;
};

// Frame numbers in the log are only compared where the test is about timing.
Lines WithoutFrames(const Lines& lines) {
  Lines out;
  // A line without " @" is kept whole, because find then returns npos and substr takes everything.
  for (const std::string& l : lines) out.push_back(l.substr(0, l.find(" @")));
  return out;
}

TEST_F(ContactTest, EachSideHearsTheOtherOnceWithItsTag) {
  enum class Other { Moving, Parked, ColliderOnly };
  struct Case {
    const char* name;
    int moverConstraints;
    Other other;
    const char* otherTag;
  };
  const Case cases[] = {
      {"two moving vehicles", RigidbodyConstraints::FreezeAll, Other::Moving, "Vehicle"},
      {"moving vs parked vehicle", RigidbodyConstraints::FreezeAll, Other::Parked, "Vehicle"},
      {"moving vehicle vs collider-only object", RigidbodyConstraints::FreezeAll,
       Other::ColliderOnly, "WalkingPeople"},
      {"free (0) mover vs parked vehicle", RigidbodyConstraints::None, Other::Parked, "Vehicle"},
      {"sliding (20) mover vs collider-only object", 20, Other::ColliderOnly, "Border"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& mover = Body("mover", {-3, 0, 0}, c.moverConstraints, {1, 1, 2});
    // The way is 5.5 long and a frame covers 10 * 0.005 = 0.05, so the mover needs 110 of the 120
    // frames below.
    mover.AddComponent<Driver>().target = {2.5f, 0, 0};
    Listen(mover, "Vehicle");
    GameObject& other = c.other == Other::ColliderOnly
                            ? Box("other", {3, 0, 0}, {1, 1, 2})
                            : Body("other", {3, 0, 0}, RigidbodyConstraints::FreezeAll, {1, 1, 2});
    if (c.other == Other::Moving) other.AddComponent<Driver>().target = {2.5f, 0, 0};
    Listen(other, c.otherTag);

    Frames(120);  // the mover ends up half-way into a parked other, fully into a moving one
    EXPECT_EQ(WithoutFrames(Take()), (Lines{"mover hears other (" + std::string(c.otherTag) + ")",
                                            "other hears mover (Vehicle)"}));
    world.Destroy(mover);
    world.Destroy(other);
    Frames(1);
    EXPECT_TRUE(Take().empty()) << "destruction ends contacts silently";
  }
}

TEST_F(ContactTest, TransformWrittenInUpdateIsHeardBeforeUpdateOfTheNextFrame) {
  Listen(Body("a", {0, 0, 0}, RigidbodyConstraints::FreezeAll), "Vehicle");
  GameObject& b = Body("b", {5, 0, 0}, RigidbodyConstraints::FreezeAll);
  Listen(b, "Vehicle");
  auto& jumper = b.AddComponent<Jumper>();
  jumper.log = &log;
  jumper.frame = 3;
  jumper.target = {0.5f, 0, 0};
  Frames(4);
  // The jump in frame 3 comes after that frame's callbacks, so both sides hear of it in frame 4,
  // ahead of its Update.
  EXPECT_EQ(Take(),
            (Lines{"update @3", "a hears b (Vehicle) @4", "b hears a (Vehicle) @4", "update @4"}));
}

TEST_F(ContactTest, BodiesLeftAloneLongEnoughToRestStillMeetAndPart) {
  // Everything stands still for two seconds first (long enough for a resting body to be put to
  // sleep), then one side moves in and, later, out again.
  enum class Move { Transform, Velocity, Grow };
  struct Case {
    const char* name;
    bool moverHasRigidbody;
    bool otherHasRigidbody;
    Move move;
  };
  const Case cases[] = {
      {"a parked vehicle driven into another", true, true, Move::Transform},
      {"a collider-only object moved into a parked vehicle", false, true, Move::Transform},
      {"a parked vehicle moved into a collider-only object", true, false, Move::Transform},
      {"a free body pushed into a parked vehicle", true, true, Move::Velocity},
      {"a parked vehicle whose box grows into another", true, true, Move::Grow},
      {"a collider-only box that grows into a parked vehicle", false, true, Move::Grow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The mover needs its freedom only where velocity moves it; the other cases write the
    // transform or the size directly.
    const int constraints = c.move == Move::Velocity ? RigidbodyConstraints::None : RigidbodyConstraints::FreezeAll;
    GameObject& mover = c.moverHasRigidbody ? Body("mover", {0, 0, 0}, constraints) : Box("mover", {0, 0, 0});
    GameObject& other = c.otherHasRigidbody ? Body("other", {3, 0, 0}, RigidbodyConstraints::FreezeAll)
                                            : Box("other", {3, 0, 0});
    Listen(mover, "Vehicle");
    Listen(other, "Vehicle");
    Frames(400);
    ASSERT_TRUE(Take().empty());
    // In: the mover's box reaches 1.5 into the other's; out: back where it started.
    auto move = [&](bool in) {
      switch (c.move) {
        case Move::Transform: mover.transform().SetPosition({in ? 2.5f : 0.0f, 0, 0}); break;
        case Move::Velocity: {
          Rigidbody& body = *mover.GetComponent<Rigidbody>();
          body.SetVelocity({in ? 10.0f : -10.0f, 0, 0});
          // 50 frames are 0.25 s, which at 10 per second covers the 2.5; zeroing the velocity then
          // keeps the body there.
          Frames(50);
          body.SetVelocity(glm::vec3(0.0f));
          break;
        }
        case Move::Grow: mover.GetComponent<BoxCollider>()->SetSize({in ? 6.0f : 1.0f, 1, 1}); break;
      }
      // Gives the new position or size a frame in which to be noticed.
      Frames(1);
    };
    move(true);
    EXPECT_EQ(WithoutFrames(Take()), (Lines{"mover hears other (Vehicle)", "other hears mover (Vehicle)"}));
    // Rests again, this time while overlapping, so that parting is also tested from a long
    // standstill.
    Frames(400);
    move(false);
    EXPECT_EQ(WithoutFrames(Take()), (Lines{"mover leaves other", "other leaves mover"}));
    world.Destroy(mover);
    world.Destroy(other);
    Frames(1);
    Take();
  }
}

TEST_F(ContactTest, ContactBeginsAgainOnlyAfterSeparating) {
  GameObject& a = Body("a", {0, 0, 0}, RigidbodyConstraints::FreezeAll);
  Listen(a, "Vehicle");
  Listen(Box("b", {0.5f, 0, 0}), "Border");
  Frames(5);
  EXPECT_EQ(WithoutFrames(Take()), (Lines{"a hears b (Border)", "b hears a (Vehicle)"}));

  a.transform().SetPosition({0.2f, 0, 0});  // still overlapping
  Frames(5);
  EXPECT_TRUE(Take().empty());

  a.transform().SetPosition({-3, 0, 0});
  Frames(5);
  EXPECT_EQ(WithoutFrames(Take()), (Lines{"a leaves b", "b leaves a"}));

  a.transform().SetPosition({0, 0, 0});
  Frames(5);
  EXPECT_EQ(WithoutFrames(Take()), (Lines{"a hears b (Border)", "b hears a (Vehicle)"}));
}

TEST_F(ContactTest, ResizingACollidingBoxKeepsItsContactUntilTheyNoLongerOverlap) {
  GameObject& a = Body("a", {0, 0, 0}, RigidbodyConstraints::FreezeAll, {2, 1, 2});
  Listen(a, "Vehicle");
  Listen(Box("b", {1.5f, 0, 0}), "Border");
  Frames(2);
  // a's right face and b's left face are both at x = 1, and touching already counts as contact.
  EXPECT_EQ(Take().size(), 2u);
  auto& collider = *a.GetComponent<BoxCollider>();
  collider.SetSize({2.5f, 1, 2});  // still overlapping: no new begin
  Frames(2);
  EXPECT_TRUE(Take().empty());
  collider.SetSize({1, 1, 1});  // now 0.5 apart
  Frames(2);
  EXPECT_EQ(WithoutFrames(Take()), (Lines{"a leaves b", "b leaves a"}));
  collider.SetCenter({1, 0, 0});
  EXPECT_EQ(HitName({-5, 0, 0}, {1, 0, 0}), "a");
  // The box now spans x from 0.5 to 1.5, so a ray from -5 travels 5.5. Rays see the new centre
  // before a frame has run, while contacts wait for the next one.
  EXPECT_NEAR(physics.Raycast({-5, 0, 0}, {1, 0, 0})->distance, 5.5f, 1e-4f) << "at once";
  Frames(2);
  EXPECT_EQ(WithoutFrames(Take()), (Lines{"a hears b (Border)", "b hears a (Vehicle)"}));
}

// a registers first and b before c, so the pair of a and b is delivered first. Whatever is done to
// c at that moment must cancel both halves of the pair of a and c, while b still hears a.
TEST_F(ContactTest, NoCallbackAfterTheOtherIsGoneInTheSameBatch) {
  // A long box touches b and c in the same step; hearing b, it does something to c first.
  struct Case {
    const char* name;
    std::function<void(World&, GameObject&)> act;
  };
  const Case cases[] = {
      {"destroy c", [](World& w, GameObject& c) { w.Destroy(c); }},
      {"destroy c's parent", [](World& w, GameObject& c) { w.Destroy(*c.Parent()); }},
      {"destroy c's collider",
       [](World& w, GameObject& c) { w.Destroy(*c.GetComponent<BoxCollider>()); }},
      {"disable c's collider",
       [](World&, GameObject& c) { c.GetComponent<BoxCollider>()->SetEnabled(false); }},
      {"deactivate c", [](World&, GameObject& c) { c.SetActive(false); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    auto& listener =
        Listen(Body("a", {0, 0, 0}, RigidbodyConstraints::FreezeAll, {10, 1, 1}), "Vehicle");
    Listen(Box("b", {-3, 0, 0}), "Vehicle");
    GameObject& holder = world.CreateObject("holder");
    GameObject& c = holder.AddChild("c");
    c.transform().SetPosition({3, 0, 0});
    c.AddComponent<BoxCollider>();
    Listen(c, "Vehicle");
    listener.onBegin = [&](const Contact& contact) {
      // Acts only on hearing b, so c is not touched again after it may have been destroyed.
      if (contact.other.Name() == "b") k.act(world, c);
    };
    Frames(3);
    EXPECT_EQ(WithoutFrames(Take()), (Lines{"a hears b (Vehicle)", "b hears a (Vehicle)"}));
    for (const char* name : {"a", "b", "holder"}) {
      if (GameObject* o = world.Find(name)) world.Destroy(*o);  // the holder may be gone already
    }
    Frames(1);
    Take();
  }
}

// The pairs stand 10 apart and do not meet each other, and b and d have no listeners, so only one
// side of each pair logs. The listener destroyed before the first frame hears nothing.
TEST_F(ContactTest, EveryListenerOnTheObjectHearsInComponentOrder) {
  // The second pair's objects are made of the same component types as the first's.
  for (float x : {0.0f, 10.0f}) {
    const std::string name = x == 0.0f ? "a" : "c";
    GameObject& o = Body(name, {x, 0, 0}, RigidbodyConstraints::FreezeAll);
    o.AddComponent<NotAListener>();
    o.AddComponent<LabelledListener>(&log, name + "1");
    o.AddComponent<NotAListener>();
    o.AddComponent<LabelledListener>(&log, name + "2").SetEnabled(false);  // hears all the same
    world.Destroy(o.AddComponent<LabelledListener>(&log, name + " destroyed"));
    o.AddComponent<LabelledListener>(&log, name + "3");
    Box(x == 0.0f ? "b" : "d", {x + 0.5f, 0, 0});
  }
  Frames(1);
  EXPECT_EQ(Take(), (Lines{"a1 hears b", "a2 hears b", "a3 hears b", "c1 hears d", "c2 hears d",
                           "c3 hears d"}));
}

// The small boxes stand 3 apart, so each touches only the long one. Within a pair the side
// registered first hears first, which is why a leads each time.
TEST_F(ContactTest, BatchIsDeliveredInRegistrationOrder) {
  Listen(Body("a", {0, 0, 0}, RigidbodyConstraints::FreezeAll, {10, 1, 1}), "Vehicle");
  std::vector<GameObject*> others;
  for (int i = 0; i < 3; ++i) {
    GameObject& o = world.CreateObject("c" + std::to_string(i));
    o.SetActive(false);  // a collider registers when it first becomes active
    o.transform().SetPosition({-3.0f + 3.0f * static_cast<float>(i), 0, 0});
    o.AddComponent<BoxCollider>();
    Listen(o, "Vehicle");
    others.push_back(&o);
  }
  // Activated in another order than created, so the log shows which of the two decides.
  for (int i : {2, 0, 1}) others[i]->SetActive(true);
  Frames(1);
  EXPECT_EQ(WithoutFrames(Take()),
            (Lines{"a hears c2 (Vehicle)", "c2 hears a (Vehicle)", "a hears c0 (Vehicle)",
                   "c0 hears a (Vehicle)", "a hears c1 (Vehicle)", "c1 hears a (Vehicle)"}));
}

TEST_F(ContactTest, ListenersMayCastRaysAndChangeCollidersInsideTheCallback) {
  GameObject& a = Body("a", {0, 0, 0}, RigidbodyConstraints::FreezeAll);
  auto& listener = Listen(a, "Vehicle");
  Box("wall", {0, 0, 5});
  GameObject& b = Box("b", {0.5f, 0, 0});
  Listen(b, "Border");
  std::string seen;
  listener.onBegin = [&](const Contact& contact) {
    // The ray starts inside a's own box and on the face of b's, yet it reports the wall. It has to
    // be cast before the new collider is added at z = 2, which would stand in its way.
    seen = HitName({0, 0, 0}, {0, 0, 1});
    contact.otherCollider.SetEnabled(false);
    a.AddComponent<BoxCollider>().SetCenter({0, 0, 2});
  };
  Frames(2);
  EXPECT_EQ(seen, "wall");
  // Switching off b's collider cancels b's half of the pair, and no leave line follows either.
  EXPECT_EQ(WithoutFrames(Take()), (Lines{"a hears b (Border)"})) << "b lost its collider first";
  auto added = physics.Raycast({0, 0, 1}, {0, 0, 1});  // between a's two colliders
  ASSERT_TRUE(added);
  EXPECT_EQ(added->gameObject, &a);
  // The added unit box is centred at z = 2, so its near face is at 1.5, 0.5 from the ray's start.
  EXPECT_NEAR(added->distance, 0.5f, 1e-4f);
}

}  // namespace
}  // namespace engine
