/*
 * Builds a flat glowing box sized from the vehicle's collider, then keeps it on the vehicle until
 * it destroys its own object. Show fills in the vehicle reference and the glow before its first
 * Follow, which reads both; from then on Update advances the time, tests for the end and calls
 * Follow again. Position and heading go to the outer object, while the swell scales the child
 * alone.
 */
#include "game/hint/HintPulse.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/gameplay/Vehicle.h"

namespace game {
namespace {
constexpr double kPi = 3.14159265358979323846;
}  // namespace

HintPulse& HintPulse::Show(engine::GameObject& board, Vehicle& vehicle) {
  engine::GameObject& object = board.AddChild(kObjectName);
  engine::GameObject& glow = object.AddChild("Glow");
  engine::MeshRenderer& look = glow.AddComponent<engine::MeshRenderer>();
  look.shape = engine::MeshShape::Box;
  look.color = kColor;
  glm::vec2 footprint{1.0f, 2.0f};  // (width, length)
  HintPulse& pulse = object.AddComponent<HintPulse>();
  // Without a collider, the 1 by 2 footprint and the zero centre stand.
  if (const engine::BoxCollider* collider = vehicle.gameObject().GetComponent<engine::BoxCollider>()) {
    footprint = {collider->Size().x, collider->Size().z};
    pulse.center_ = collider->Center();
  }
  look.size = {footprint.x + 2.0f * kMargin, 0.01f, footprint.y + 2.0f * kMargin};
  pulse.vehicle_ = engine::ObjectRef<Vehicle>(&vehicle);
  pulse.vehicleName_ = vehicle.gameObject().Name();
  pulse.glow_ = &look;
  pulse.Follow();
  return pulse;
}

float HintPulse::Swell() const {
  // A raised cosine, so the glow starts at rest: 0 at 0 s, 1 at 0.25 s and 0 again at 0.5 s.
  return static_cast<float>(0.5 - 0.5 * std::cos(2.0 * kPi * kPulsesPerSecond * elapsed_));
}

void HintPulse::Follow() {
  const Vehicle* vehicle = vehicle_.Get();
  if (!vehicle) return;
  // Under the collider's centre, turned as the vehicle is (about the vertical only).
  const glm::vec3 at = vehicle->transform().TransformPoint({center_.x, 0.0f, center_.z});
  transform().SetPosition({at.x, kHeight, at.z});
  transform().SetEulerAngles({0.0f, vehicle->transform().EulerAngles().y, 0.0f});
  const float scale = 1.0f + kGrowth * Swell();
  if (glow_) {
    glow_->transform().SetLocalScale({scale, 1.0f, scale});
    glow_->color.w = kMinAlpha + (kMaxAlpha - kMinAlpha) * Swell();
  }
}

void HintPulse::Update() {
  elapsed_ += world().clock().DeltaTime();
  const Vehicle* vehicle = vehicle_.Get();
  // Sent (its tap was taken), gone, or shown long enough.
  if (!vehicle || vehicle->canMove || vehicle->hasReachedFinalWaypoint || elapsed_ >= kDuration) {
    world().Destroy(gameObject());
    return;
  }
  Follow();
}

}  // namespace game
