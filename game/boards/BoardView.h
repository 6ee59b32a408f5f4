#pragma once
// The level scene's camera as the board tools need it: where a board point lands on the 540×960
// portrait screen at a given framing (orthographic size), and whether it is off screen by the rule
// a vehicle uses for its coin sound. The scene's camera stands at (0, 40, -24), pitched 60° down.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace game {

class BoardView {
 public:
  static constexpr float kSceneSize = 10.0f;        // the scene camera's orthographic size
  static constexpr float kFirstLevelsSize = 16.0f;  // levels 1 and 2 are framed wider
  static constexpr int kWidth = 540;
  static constexpr int kHeight = 960;
  static constexpr float kScreenBorder = 10.0f;  // Vehicle::screenBorder
  // The level scene's top bar (coins, level, moves) covers this much of the top of the screen.
  static constexpr float kTopBarPixels = 100.0f;

  explicit BoardView(float orthographicSize);
  // The framing a level scene uses for a board: the file's (or the scene's) size, except levels 1
  // and 2.
  static float FramingFor(int levelNumber, float fileSize);

  float Size() const { return size_; }
  // (pixel x, pixel y) from the bottom-left corner.
  glm::vec2 ToScreen(const glm::vec3& world) const;
  // Off screen as Vehicle::IsObjectOutsideCameraView has it.
  bool Outside(const glm::vec3& world) const;
  // On screen with `marginPixels` to spare on every side.
  bool Inside(const glm::vec3& world, float marginPixels) const;
  // Below the top bar with `marginPixels` to spare.
  bool ClearOfTopBar(const glm::vec3& world, float marginPixels) const;

 private:
  float size_;
  glm::vec3 position_{0.0f, 40.0f, -24.0f};
  glm::quat inverseRotation_;
};

}  // namespace game
