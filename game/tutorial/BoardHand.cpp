/*
 * Builds a marker from a ring and a pin under one parent object, then moves the pin up and down
 * from the world clock. The parent is placed once, so the marker stays where it was built even if
 * the vehicle moves.
 */
#include "game/tutorial/BoardHand.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

namespace {
constexpr glm::vec4 kHandColor{1.0f, 0.82f, 0.2f, 1.0f};
constexpr double kPi = 3.14159265358979323846;
}  // namespace

BoardHand& BoardHand::Build(engine::GameObject& parent, const std::string& name, const std::string& pointsAt,
                            const glm::vec3& over) {
  engine::GameObject& hand = parent.AddChild(name);
  hand.transform().SetPosition(over);
  engine::GameObject& ring = hand.AddChild("Ring");
  ring.transform().SetLocalPosition({0.0f, 0.05f, 0.0f});
  engine::MeshRenderer& disc = ring.AddComponent<engine::MeshRenderer>();
  disc.shape = engine::MeshShape::Marker;
  disc.size = {3.4f, 1.0f, 3.4f};
  disc.color = {kHandColor.x, kHandColor.y, kHandColor.z, 0.45f};
  // The pin: a head that faces the camera and a stick down towards the vehicle's roof.
  engine::GameObject& pin = hand.AddChild("Pin");
  pin.transform().SetLocalPosition({0.0f, kPinHeight, 0.0f});
  engine::SpriteRenderer& head = pin.AddChild("Head").AddComponent<engine::SpriteRenderer>();
  head.sprite = "hand";
  head.color = kHandColor;
  head.size = 1.2f;
  engine::MeshRenderer& stick = pin.AddChild("Stick").AddComponent<engine::MeshRenderer>();
  stick.shape = engine::MeshShape::Box;
  stick.size = {0.2f, 1.2f, 0.2f};
  // With a height of 1.2 the stick runs from 1.4 to 0.2 below the pin's origin, just under the
  // head.
  stick.center = {0.0f, -0.8f, 0.0f};
  stick.color = kHandColor;
  BoardHand& h = hand.AddComponent<BoardHand>();
  h.pointsAt = pointsAt;
  return h;
}

void BoardHand::Update() {
  // Looked up by name, so it has to match the name given in Build; without a pin nothing moves.
  engine::GameObject* pin = gameObject().FindChild("Pin");
  if (!pin) return;
  // One bob lasts 2/3 of a second. At a time of 1/6 s the phase is pi/2, the sine is 1 and the pin
  // is at 3.2 + 0.35 = 3.55; its lowest point is 2.85.
  const double phase = 2.0 * kPi * kBobsPerSecond * world().clock().Time();
  pin->transform().SetLocalPosition({0.0f, kPinHeight + kBob * static_cast<float>(std::sin(phase)), 0.0f});
}

}  // namespace game
