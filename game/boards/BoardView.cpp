/*
 * Maps world points to pixels of a fixed portrait screen by undoing the camera's offset and 60°
 * pitch. Outside, Inside and ClearOfTopBar all compare the result of ToScreen with pixel limits,
 * so depth plays no part in them.
 */
#include "game/boards/BoardView.h"

#include "engine/math/Rotation.h"

namespace game {

BoardView::BoardView(float orthographicSize)
    : size_(orthographicSize), inverseRotation_(glm::inverse(engine::Euler(60.0f, 0.0f, 0.0f))) {}

float BoardView::FramingFor(int levelNumber, float fileSize) { return levelNumber <= 2 ? kFirstLevelsSize : fileSize; }

glm::vec2 BoardView::ToScreen(const glm::vec3& world) const {
  // As engine::Camera::WorldToScreenPoint for an orthographic camera.
  const glm::vec3 local = inverseRotation_ * (world - position_);
  const float halfH = size_;
  const float halfW = halfH * static_cast<float>(kWidth) / static_cast<float>(kHeight);
  // At size 10, halfH is 10 and halfW 5.625, so a local y of 5 lands at (0.25 + 0.5) · 960 = 720
  // pixels.
  return {(local.x / halfW * 0.5f + 0.5f) * kWidth, (local.y / halfH * 0.5f + 0.5f) * kHeight};
}

bool BoardView::Outside(const glm::vec3& world) const {
  const glm::vec2 s = ToScreen(world);
  // The limits differ by side: x = 10 is already outside, y = 10 is not.
  return s.x <= kScreenBorder || s.x >= kWidth || s.y < kScreenBorder || s.y >= kHeight;
}

bool BoardView::Inside(const glm::vec3& world, float marginPixels) const {
  const glm::vec2 s = ToScreen(world);
  return s.x >= marginPixels && s.x <= kWidth - marginPixels && s.y >= marginPixels && s.y <= kHeight - marginPixels;
}

bool BoardView::ClearOfTopBar(const glm::vec3& world, float marginPixels) const {
  return ToScreen(world).y <= kHeight - kTopBarPixels - marginPixels;
}

}  // namespace game
