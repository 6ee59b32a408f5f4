#pragma once
// The app as the player sees it: the board through the main camera with its particle effects,
// and over it the scenes' UI canvases (HUD, panels, menus), drawn by the generic UI renderer.
// Used by the window, screenshots, tests and benchmarks alike, so what they show is what the
// player sees. While colour-blind mode is on (game::ColourBlindMode), every vehicle also carries
// the roof pattern of its colour, laid on its top as decals.

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/frontend/render/Billboard.h"
#include "engine/frontend/render/ComponentSweep.h"
#include "engine/frontend/render/Decal.h"
#include "engine/frontend/render/MeshBuilder.h"
#include "engine/frontend/render/ParticleEffects.h"
#include "engine/frontend/render/SceneRenderer.h"
#include "engine/frontend/render/SceneItems.h"
#include "engine/frontend/ui/UiRenderer.h"
#include "game/gameplay/RoofPattern.h"

namespace engine {
class Animation;
class Animator;
class MeshRenderer;
class ParticleSystem;
class SpriteRenderer;
class World;
}  // namespace engine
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
  // The roof patterns of the last drawn frame (none while colour-blind mode is off).
  const std::vector<engine::frontend::Decal>& RoofDecals() const { return decals_; }

  // The side of a roof pattern's badge, in world units: at most that of a bus's roof, and at
  // least a fifth of a unit (about 8 pixels at the usual framing), below which it is a speck.
  static constexpr float kMaxBadge = 0.8f;
  static constexpr float kMinBadge = 0.2f;

 private:
  // What Observe and Draw need of the world (what the scene draws, what the effects follow, the
  // vehicles), each finding all of it in one walk.
  using Sweep = engine::frontend::ComponentSweep<engine::MeshRenderer, engine::SpriteRenderer, engine::Animation,
                                                 engine::Animator, engine::ParticleSystem, game::Vehicle>;

  void CollectRoofPatterns(const std::vector<game::Vehicle*>& vehicles);

  std::array<int, game::RoofPattern::kCount> patternMeshes_{};
  // Per arrow variant, how far its strokes reach along it (rim included), as fractions of its
  // side: its lowest and highest z.
  std::vector<std::pair<float, float>> arrowReach_;
  // The top panels of each vehicle body (shape, variant).
  std::map<std::pair<engine::MeshShape, int>, std::vector<engine::frontend::TopPanel>> panels_;
  std::vector<engine::frontend::Decal> decals_;
  engine::frontend::SceneRenderer scene_;
  engine::frontend::ParticleEffects effects_;
  engine::frontend::UiRenderer ui_;
  std::vector<engine::frontend::Billboard> puffs_;
  Sweep sweep_;
  engine::frontend::SceneItems items_;
};

}  // namespace app
