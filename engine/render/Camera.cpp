#include "engine/render/Camera.h"

#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

namespace {
std::vector<Camera*>& EnabledCameras() {
  static std::vector<Camera*> cameras;  // in the order they were enabled
  return cameras;
}

// The last answer of Main, good while no camera was enabled or disabled and no tag changed. Of
// what decides the answer only "destroyed" can change otherwise, and only one way: a destroyed
// answer is looked up again, and a camera passed over stays passed over. The answer is known
// not to be destroyed while no object at all was marked since it was last checked.
struct MainCache {
  const World* world = nullptr;
  uint64_t cameras = 0;
  uint64_t tags = 0;
  uint64_t destroys = 0;
  Camera* camera = nullptr;
};
MainCache& Cache() {
  static MainCache cache;
  return cache;
}
uint64_t& CameraChanges() {
  static uint64_t changes = 1;
  return changes;
}
}  // namespace

void Camera::OnEnable() {
  EnabledCameras().push_back(this);
  ++CameraChanges();
}

void Camera::OnDisable() {
  std::erase(EnabledCameras(), this);
  ++CameraChanges();
}

namespace {

// Main's answer when its cache does not give it. Kept out of Main, so that the cached answer (every
// parked vehicle asks every frame) costs a few loads and compares.
[[gnu::noinline]] Camera* LookUpMain(const World& world) {
  MainCache& cache = Cache();
  if (cache.world == &world && cache.cameras == CameraChanges() && cache.tags == GameObject::TagChanges() &&
      (!cache.camera || !cache.camera->gameObject().IsDestroyed())) {
    cache.destroys = GameObject::DestroyRequests();
    return cache.camera;
  }
  Camera* found = nullptr;
  for (Camera* c : EnabledCameras()) {
    GameObject& o = c->gameObject();
    if (o.GetWorld() == &world && o.CompareTag("MainCamera") && !o.IsDestroyed()) {
      found = c;
      break;
    }
  }
  cache = MainCache{&world, CameraChanges(), GameObject::TagChanges(), GameObject::DestroyRequests(), found};
  return found;
}

}  // namespace

Camera* Camera::Main(const World& world) {
  const MainCache& cache = Cache();
  if (cache.world == &world && cache.cameras == CameraChanges() && cache.tags == GameObject::TagChanges() &&
      cache.destroys == GameObject::DestroyRequests()) {
    return cache.camera;
  }
  return LookUpMain(world);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  const Transform& t = transform();
  const glm::vec3 local = glm::inverse(t.Rotation()) * (world - t.Position());
  float halfH = orthographicSize;
  if (!orthographic) halfH = std::max(local.z, 1e-6f) * std::tan(glm::radians(fieldOfView) * 0.5f);
  const float halfW = halfH * Aspect();
  const float sx = (local.x / halfW * 0.5f + 0.5f) * static_cast<float>(pixelWidth);
  const float sy = (local.y / halfH * 0.5f + 0.5f) * static_cast<float>(pixelHeight);
  return {sx, sy, local.z};
}

Ray Camera::ScreenPointToRay(const glm::vec2& pixel) const {
  const Transform& t = transform();
  const float nx = pixelWidth > 0 ? pixel.x / static_cast<float>(pixelWidth) * 2.0f - 1.0f : 0.0f;
  const float ny = pixelHeight > 0 ? pixel.y / static_cast<float>(pixelHeight) * 2.0f - 1.0f : 0.0f;
  if (orthographic) {
    const glm::vec3 local(nx * orthographicSize * Aspect(), ny * orthographicSize, nearClipPlane);
    return {t.TransformPoint(local / t.LossyScale()), glm::normalize(t.Forward())};
  }
  const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
  const glm::vec3 dirLocal = glm::normalize(glm::vec3(nx * tanHalf * Aspect(), ny * tanHalf, 1.0f));
  const glm::vec3 dir = glm::normalize(t.Rotation() * dirLocal);
  return {t.Position() + dir * (nearClipPlane / dirLocal.z), dir};
}

glm::mat4 Camera::ViewMatrix() const {
  const Transform& t = transform();
  // Our camera looks along +z; GL's looks along -z. Mirror z so the picture is not flipped.
  glm::mat4 worldToCamera = glm::mat4_cast(glm::inverse(t.Rotation())) *
                            glm::translate(glm::mat4(1.0f), -t.Position());
  return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * worldToCamera;
}

glm::mat4 Camera::ProjectionMatrix() const {
  if (orthographic) {
    const float h = orthographicSize, w = h * Aspect();
    return glm::ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
  }
  return glm::perspective(glm::radians(fieldOfView), Aspect(), nearClipPlane, farClipPlane);
}

}  // namespace engine
