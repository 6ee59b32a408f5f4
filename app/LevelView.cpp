#include "app/LevelView.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Picking.h"
#include "game/gameplay/BoardBuilder.h"
#include "game/gameplay/Vehicle.h"

namespace app {

using namespace engine;
using namespace engine::frontend;

bool LevelView::Init(std::string* error) {
  if (!scene_.Init(error)) return false;
  if (!ui_.Init()) {
    if (error) *error = "the UI renderer could not start";
    return false;
  }
  return true;
}

void LevelView::Observe(World& world) {
  effects_.Observe(world);
  const double now = world.clock().Time();
  constexpr size_t kDust = static_cast<size_t>(game::VehiclePart::Dust);
  constexpr size_t kBody = static_cast<size_t>(game::VehiclePart::Body);
  for (game::Vehicle* v : world.FindObjectsOfType<game::Vehicle>()) {
    GameObject& object = v->gameObject();
    if (object.ChildCount() <= kDust || !object.Child(kDust).ActiveInHierarchy()) continue;
    // From under the back of the body, drifting backwards.
    float length = 2.0f;
    if (const auto* body = object.Child(kBody).GetComponent<MeshRenderer>()) length = body->size.z;
    const glm::vec3 forward = object.transform().Forward();
    glm::vec3 rear = object.transform().Position() - forward * (length * 0.5f);
    rear.y = 0.2f;
    effects_.Trail(v, rear, -forward, now);
  }
}

void LevelView::Draw(World& world, int width, int height) {
  Camera* camera = Camera::Main(world);
  if (camera) {
    camera->pixelWidth = width;
    camera->pixelHeight = height;
    puffs_.clear();
    effects_.Collect(world.clock().Time(), puffs_);
    scene_.Draw(world, *camera, width, height, puffs_);
  } else {
    scene_.Clear(width, height);
  }
  ui_.Draw(world, width, height);
}

game::Vehicle* LevelView::VehicleAt(World& world, const glm::vec2& pixel, int width, int height) {
  Camera* camera = Camera::Main(world);
  if (!camera) return nullptr;
  camera->pixelWidth = width;
  camera->pixelHeight = height;
  // The camera counts pixels from the bottom-left.
  const Ray ray = camera->ScreenPointToRay({pixel.x, static_cast<float>(height) - pixel.y});
  std::vector<BoxCollider*> colliders;
  std::vector<game::Vehicle*> vehicles = world.FindObjectsOfType<game::Vehicle>();
  for (game::Vehicle* v : vehicles) {
    if (auto* c = v->gameObject().GetComponent<BoxCollider>()) colliders.push_back(c);
  }
  const std::optional<PickHit> hit = PickClosest(ray, colliders);
  return hit ? hit->object->GetComponent<game::Vehicle>() : nullptr;
}

}  // namespace app
