#pragma once
// The level scene as the player sees it: the board through the main camera, the particle
// effects, the scene's UI canvases (UiRenderer), the level label, moves counter and notices that
// no canvas lays out, and (until the end-of-level panels exist) a plain result line with a
// button once the level is won or failed. Used by the window, screenshots,
// tests and benchmarks alike, so what they show is what the player sees.

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/frontend/render/Billboard.h"
#include "engine/frontend/render/Overlay2D.h"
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
  enum class Action { None, NextLevel, Retry };

  // Needs a current GL context; false with the reason.
  bool Init(std::string* error);

  // Lets the effects follow the world; call after the game frames of each drawn frame.
  void Observe(engine::World& world);
  // Draws everything into the bound framebuffer of this size. Sets the main camera's pixel size
  // to it, so the camera's aspect is the picture's.
  void Draw(engine::World& world, int width, int height);

  // What a tap at `pixel` (drawable pixels from the top-left) does on the screen's own controls,
  // as last drawn; None when it is meant for the board.
  Action ActionAt(const glm::vec2& pixel) const;
  // The vehicle under `pixel` (from the top-left of a picture of this size), or null.
  static game::Vehicle* VehicleAt(engine::World& world, const glm::vec2& pixel, int width, int height);

  const engine::frontend::SceneStats& Stats() const { return scene_.Stats(); }
  engine::frontend::ParticleEffects& effects() { return effects_; }

 private:
  void DrawHud(engine::World& world, int width, int height);

  engine::frontend::SceneRenderer scene_;
  engine::frontend::ParticleEffects effects_;
  engine::frontend::UiRenderer ui_;
  engine::frontend::Overlay2D overlay_;
  std::vector<engine::frontend::Billboard> puffs_;
  engine::frontend::PixelRect button_;
  Action buttonAction_ = Action::None;
};

}  // namespace app
