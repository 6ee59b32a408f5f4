#pragma once
// A camera: where the board is seen from and how world points map to screen pixels. Screen
// pixels count from the bottom-left corner. The camera looks along its object's +z.

#include <optional>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {

class World;

struct Ray {
  glm::vec3 origin;
  glm::vec3 direction;  // unit length
};

class Camera : public Component {
 public:
  bool orthographic = true;
  float orthographicSize = 5.0f;  // half the view height in world units
  float fieldOfView = 60.0f;      // vertical, degrees (perspective only)
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  int pixelWidth = 540;  // the screen it draws to; the frontend keeps these current
  int pixelHeight = 960;

  float Aspect() const { return pixelHeight > 0 ? static_cast<float>(pixelWidth) / pixelHeight : 1.0f; }

  // The active camera tagged "MainCamera", if any.
  static Camera* Main(const World& world);

  // (pixel x, pixel y, distance in front of the camera along its forward).
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  // The ray through a pixel, starting on the near plane.
  Ray ScreenPointToRay(const glm::vec2& pixel) const;

  glm::mat4 ViewMatrix() const;        // world to camera (right-handed view for GL)
  glm::mat4 ProjectionMatrix() const;  // camera to clip space (GL conventions)

 protected:
  // Enabled cameras keep themselves in a list, so finding the main one (every vehicle asks,
  // every frame) does not walk the scene.
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
