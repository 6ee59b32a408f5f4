#pragma once
// The hint's mark on the board: a glow on the road under the vehicle to send, its footprint with a
// margin all round, swelling and brightening a few times a second, for kDuration seconds of game
// time or until that vehicle is sent or gone, whichever comes first. It has the vehicle's shape
// rather than a disc's so that it cannot seem to point at a neighbour beside a long bus. Drawn with
// the renderer's own shapes (a flat box under the vehicle), so the window shows it with nothing of
// the game in the engine; headless code sees the component and its object.
//
// The glow lives under the board's root, not under the vehicle: the vehicle's parts are found by
// their index, and a glow there would also swell and shrink with the vehicle's intro.

#include <string>

#include <glm/vec4.hpp>

#include "engine/core/CloneMap.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"

namespace engine {
class MeshRenderer;
}

namespace game {

class Vehicle;

class HintPulse : public engine::Component {
 public:
  static constexpr double kDuration = 2.0;         // seconds of game time
  static constexpr double kPulsesPerSecond = 2.0;  // four swells in the two seconds
  static constexpr float kMargin = 0.35f;          // round the footprint, at rest
  static constexpr float kGrowth = 0.18f;          // the glow swells by this part of its size
  static constexpr float kMinAlpha = 0.45f;        // its brightness between swells...
  static constexpr float kMaxAlpha = 0.95f;        // ...and at their height
  static constexpr float kHeight = 0.07f;          // above the road and the vehicle's shadow
  static constexpr glm::vec4 kColor{1.0f, 0.9f, 0.3f, kMinAlpha};
  static inline const std::string kObjectName = "HintPulse";

  // A pulse under `board` (the placed board's root) around `vehicle`, starting now.
  static HintPulse& Show(engine::GameObject& board, Vehicle& vehicle);

  const std::string& VehicleName() const { return vehicleName_; }
  double Elapsed() const { return elapsed_; }
  // How far into its swell the glow is: 0 at rest, 1 at its largest and brightest.
  float Swell() const;

 protected:
  void Update() override;
  void OnCloned(const engine::CloneMap& map) override { map.Remap(glow_); }

 private:
  void Follow();

  engine::ObjectRef<Vehicle> vehicle_;
  std::string vehicleName_;
  engine::MeshRenderer* glow_ = nullptr;
  glm::vec3 center_{0.0f};  // of the vehicle's collider, in the vehicle's frame
  double elapsed_ = 0.0;
};

}  // namespace game
