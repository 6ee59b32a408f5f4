#pragma once
// A board as the board tools reason about it: each vehicle's parked footprint, its route, the
// rays its move prediction casts and the motion it makes when sent, and each pedestrian's walk,
// all on the ground plane (x, z). Built from a board file's description with the level scene's
// values where the file sets none.

#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "game/boards/BoardView.h"
#include "game/boards/FootprintBox.h"
#include "game/boards/PedestrianMotion.h"
#include "game/boards/VehicleMotion.h"
#include "game/gameplay/BoardBuilder.h"

namespace game {

struct BoardModelSettings {
  double dt = 0.005;    // the frame step the board is played at
  int levelNumber = 3;  // decides the framing of levels 1 and 2
  // The frame in which the level scene places the board (and the pedestrians start walking), when
  // the scene is opened before the first frame of a fresh game.
  int loadFrame = 3;
};

class BoardModel {
 public:
  // A prediction ray: cast from `origin` along `direction` (unit), with no length limit.
  struct Ray {
    glm::vec2 origin{0.0f};
    glm::vec2 direction{0.0f, 1.0f};
  };

  struct Car {
    std::string name;
    Vehicle::VehicleSize size = Vehicle::VehicleSize::Normal;
    DirectionType direction = DirectionType::Forward;
    glm::vec3 position{0.0f};
    float yaw = 0.0f;
    std::vector<glm::vec3> waypoints;
    FootprintBox parked;
    std::vector<glm::vec2> route;  // the parked position, then the waypoints
    std::vector<Ray> rays;         // in the order the prediction casts them
    VehicleMotion motion;
  };

  struct Walker {
    std::string name;
    PedestrianMotion motion;
    FootprintBox strip;  // everything the pedestrian's collider can cover on its walk
  };

  BoardModel(const BoardDescription& board, const BoardModelSettings& settings);

  const BoardDescription& Board() const { return board_; }
  const BoardModelSettings& Settings() const { return settings_; }
  const std::vector<Car>& Cars() const { return cars_; }
  // The pedestrians that walk (none on a board whose pedestrians are inactive).
  const std::vector<Walker>& Walkers() const { return walkers_; }
  std::optional<size_t> FindCar(const std::string& name) const;
  const BoardView& View() const { return view_; }
  float Framing() const { return view_.Size(); }
  float MaxSpeed() const { return maxSpeed_; }

  // The collider footprint (width, length) and centre of a size class under a board's tuning.
  static glm::vec2 ColliderSize(const BoardTuning& tuning, Vehicle::VehicleSize size);
  static glm::vec3 ColliderCenter(const BoardTuning& tuning);
  static VehicleMotion::Settings MotionSettings(const BoardTuning& tuning, Vehicle::VehicleSize size, double dt);
  static std::vector<Ray> PredictionRays(const VehicleDescription& vehicle);
  // One vehicle as the model has it, for a board with `tuning` played at frame step `dt`.
  static Car MakeCar(const VehicleDescription& vehicle, const BoardTuning& tuning, double dt);

 private:
  BoardDescription board_;
  BoardModelSettings settings_;
  BoardView view_;
  float maxSpeed_ = 50.0f;
  std::vector<Car> cars_;
  std::vector<Walker> walkers_;
};

}  // namespace game
