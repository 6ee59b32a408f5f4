#pragma once
// Board files (docs/board-format.md) into board templates. Reading and building are separate so
// that tools can check a file, or look at what it describes, without making any objects.
//
// The template's tree (later code finds children by name and vehicle parts by index):
//   <file stem>            LevelData, BoardSettings
//     Vehicles             one child per vehicle, in file order: tag "Vehicle", Vehicle, VehicleLook
//       <name>             0 Body, 1 BodyAlt1 (off), 2 BodyAlt2 (off), 3 Arrows (Forward,
//                          ReverseRight, ReverseLeft, Right, Left; all off), 4 CoinAudio, 5 Shadow,
//                          6 HeadLights, 7 TailLights, 8 Wheels, 9 Smoke, 10 Dust (off)
//     Roads                one child per road: RoadSegment
//     Waypoints            one child per vehicle, named like it, with markers "0", "1", ...
//     Pedestrians          one child per pedestrian: tag "WalkingPeople", WalkingPeople
//     PedestrianMarkers    "<name>_start", "<name>_end" for each pedestrian
//     CarAnimation         the board's intro: CarAnimation over every vehicle (LevelData.carAnimation)
// The root sits at the origin, so local positions below it are board positions.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/catalogue/TemplateResult.h"
#include "engine/core/GameObject.h"
#include "engine/json/Json.h"
#include "game/gameplay/BoardSettings.h"
#include "game/gameplay/DirectionType.h"
#include "game/gameplay/Vehicle.h"

namespace game {

inline constexpr int kBoardFormat = 1;

// What a board file may hold (docs/board-format.md, "Limits"). Far above what any designed board
// needs, and inside the range where the physics and the transforms stay sound: beyond a few
// thousand units a float no longer tells a vehicle's position from a short ray along it, and
// colliders much thinner than the physics' own skin have no area.
struct BoardLimits {
  static constexpr float kCoordinate = 1000.0f;      // every value of every point, either sign
  static constexpr float kColliderOffset = 100.0f;   // every value of tuning.colliderCenter, either sign
  static constexpr float kMinSize = 0.05f;           // collider and road sizes
  static constexpr float kMaxColliderSize = 100.0f;
  static constexpr float kMaxRoadSize = 2000.0f;     // a road may span the whole board
  static constexpr float kYaw = 360.0f;              // either sign
  static constexpr float kMinOrthographicSize = 0.5f;
  static constexpr float kMaxOrthographicSize = 1000.0f;
  static constexpr float kMaxSpeed = 1000.0f;        // maxSpeed, rewindSpeed, walkingSpeed; above 0
  static constexpr float kMaxDuration = 600.0f;      // rewindDuration, delayAtEndPoint; from 0
  static constexpr float kMaxHitForce = 10000.0f;
  static constexpr size_t kMaxVehicles = 200;
  // Fewer than vehicles: walking pedestrians are moving bodies that all meet one another, and 200
  // on one crossing play 20 s of game in 10 s.
  static constexpr size_t kMaxPedestrians = 64;
  static constexpr size_t kMaxRoads = 500;
  static constexpr size_t kMaxWaypoints = 64;        // per vehicle
};

// Child indices of a vehicle object in a built board.
enum class VehiclePart : size_t {
  Body = 0,
  BodyAlt1,
  BodyAlt2,
  Arrows,
  CoinAudio,
  Shadow,
  HeadLights,
  TailLights,
  Wheels,
  Smoke,
  Dust,
};
inline constexpr size_t kVehiclePartCount = 11;

// An "#rrggbb" or "#rrggbbaa" colour of a board file, as RGBA from 0 to 1.
struct HexColor {
  glm::vec4 rgba{1.0f};
};

struct VehicleDescription {
  std::string name;
  glm::vec3 position{0.0f};
  float yaw = 0.0f;
  Vehicle::VehicleSize size = Vehicle::VehicleSize::Normal;
  DirectionType direction = DirectionType::Forward;
  std::vector<glm::vec3> waypoints;
  std::optional<HexColor> color;  // none: VehicleLook::PaletteColor(index in the file)
};

struct PedestrianDescription {
  std::string name;
  glm::vec3 start{0.0f};
  glm::vec3 end{0.0f};
  float walkingSpeed = 3.0f;
  float delayAtEndPoint = 1.0f;
};

struct RoadDescription {
  glm::vec2 center{0.0f};  // (x, z)
  glm::vec2 size{0.0f};    // (width, length)
  float yaw = 0.0f;
};

struct BoardDescription {
  int format = kBoardFormat;
  bool walkingPeople = false;
  bool doubleRoad = false;
  std::optional<float> orthographicSize;
  BoardTuning tuning;
  std::vector<RoadDescription> roads;
  std::vector<VehicleDescription> vehicles;
  std::vector<PedestrianDescription> pedestrians;
};

struct BoardReadResult {
  std::optional<BoardDescription> board;
  std::string error;  // "<file>: <json path>: <fault>" when there is no board
};

// Checks a board document against the format and reads it. The first fault found is the one
// reported; nothing else is looked at after it.
BoardReadResult ReadBoard(const engine::Json& doc, const std::string& fileLabel);

// Parses the text of a board file (refusing a key repeated in an object, with its path), then
// ReadBoard. Readers of board files go through here rather than a plain JSON parse.
BoardReadResult ReadBoardText(std::string_view text, const std::string& fileLabel);

// Builds the template of a board that ReadBoard accepted. The root is named `rootName`.
std::unique_ptr<engine::GameObject> BuildBoardTemplate(const BoardDescription& board, const std::string& rootName,
                                                       const std::string& source);

// ReadBoard then BuildBoardTemplate, with the root named after the file's stem; the signature is
// the asset catalogue's factory.
engine::TemplateResult BuildBoard(const engine::Json& doc, const std::string& fileLabel);
// ReadBoardText then BuildBoardTemplate, for a board file read from outside the catalogue.
engine::TemplateResult BuildBoardText(std::string_view text, const std::string& fileLabel);

}  // namespace game
