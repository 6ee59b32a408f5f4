#pragma once
// The app as the player sees it: the board through the main camera with its particle effects,
// and over it the scenes' UI canvases (HUD, panels, menus), drawn by the generic UI renderer.
// Used by the window, screenshots, tests and benchmarks alike, so what they show is what the
// player sees.

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/frontend/render/Billboard.h"
#include "engine/frontend/render/ParticleEffects.h"
#include "engine/frontend/render/SceneRenderer.h"
#include "engine/frontend/ui/UiRenderer.h"

namespace engine {
class World;
}
namespace game {
class Vehicle;
}

namespace app {

class LevelView {
 public:
  // Needs a current GL context; false with the reason.
  bool Init(std::string* error);

  // Lets the effects follow the world; call after the game frames of each drawn frame.
  void Observe(engine::World& world);
  // Draws everything into the bound framebuffer of this size. Sets the main camera's pixel size
  // to it, so the camera's aspect is the picture's.
  void Draw(engine::World& world, int width, int height);

  // The vehicle under `pixel` (from the top-left of a picture of this size), or null.
  static game::Vehicle* VehicleAt(engine::World& world, const glm::vec2& pixel, int width, int height);

  const engine::frontend::SceneStats& Stats() const { return scene_.Stats(); }
  engine::frontend::ParticleEffects& effects() { return effects_; }

 private:
  engine::frontend::SceneRenderer scene_;
  engine::frontend::ParticleEffects effects_;
  engine::frontend::UiRenderer ui_;
  std::vector<engine::frontend::Billboard> puffs_;
};

}  // namespace app
