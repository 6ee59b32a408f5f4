#include "game/gameplay/BoardBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/effects/Animation.h"
#include "engine/effects/Animator.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/anim/CarAnimation.h"
#include "game/flow/SoundController.h"
#include "game/gameplay/CoinMovement.h"
#include "game/gameplay/Vehicle.h"
#include "game/gameplay/VehicleRewind.h"
#include "game/gameplay/LevelData.h"
#include "game/gameplay/RoadSegment.h"
#include "game/gameplay/StrictJson.h"
#include "game/gameplay/VehicleLook.h"
#include "game/gameplay/WalkingPeople.h"

namespace game {

using engine::Json;

// --- reading ------------------------------------------------------------------------------------
// Through the content files' strict reader (game/gameplay/StrictJson.h): one Read overload per type
// of the board file, here in the reader's namespace.

namespace strict_json {

bool Read(const Json& j, HexColor& out, const std::string& path, Context& ctx);
bool Read(const Json& j, DirectionType& out, const std::string& path, Context& ctx);
bool Read(const Json& j, Vehicle::VehicleSize& out, const std::string& path, Context& ctx);
bool Read(const Json& j, RoadDescription& out, const std::string& path, Context& ctx);
bool Read(const Json& j, VehicleDescription& out, const std::string& path, Context& ctx);
bool Read(const Json& j, PedestrianDescription& out, const std::string& path, Context& ctx);
bool Read(const Json& j, BoardTuning& out, const std::string& path, Context& ctx);

namespace {

// --- checks ---
// Every number of a board has a range (BoardLimits), and every list a length.

using L = BoardLimits;
struct Coordinate { static constexpr float kLo = -L::kCoordinate, kHi = L::kCoordinate; };
struct Yaw { static constexpr float kLo = -L::kYaw, kHi = L::kYaw; };
struct Speed { static constexpr float kLo = 0.0f, kHi = L::kMaxSpeed; };
struct Duration { static constexpr float kLo = 0.0f, kHi = L::kMaxDuration; };
struct RoadSize { static constexpr float kLo = L::kMinSize, kHi = L::kMaxRoadSize; };
struct HitForce { static constexpr float kLo = 0.0f, kHi = L::kMaxHitForce; };
struct ColliderOffset { static constexpr float kLo = -L::kColliderOffset, kHi = L::kColliderOffset; };
struct ColliderSize { static constexpr float kLo = L::kMinSize, kHi = L::kMaxColliderSize; };
struct OrthographicSize { static constexpr float kLo = L::kMinOrthographicSize, kHi = L::kMaxOrthographicSize; };
constexpr auto WithinBoard3 = EachInRange<Coordinate, 3>;
constexpr auto WithinBoard2 = EachInRange<Coordinate, 2>;
constexpr auto YawRange = InRange<Yaw>;
constexpr auto SpeedRange = AboveAtMost<Speed>;
constexpr auto DurationRange = InRange<Duration>;

const char* Name(const std::string& name) {
  if (name.empty()) return "a name must not be empty";
  // Names become object names, and "/" separates names in object paths.
  if (name.find('/') != std::string::npos) return "a name must not contain '/'";
  return nullptr;
}
const char* FormatOne(const int& format) {
  return format == kBoardFormat ? nullptr : "unsupported format (this game reads format 1)";
}
const char* NotEmpty(const std::vector<VehicleDescription>& v) {
  return v.empty() ? "a board needs at least one vehicle" : nullptr;
}

}  // namespace

bool Read(const Json& j, HexColor& out, const std::string& path, Context& ctx) {
  static constexpr const char* kExpected = "expected a colour \"#rrggbb\" or \"#rrggbbaa\"";
  if (!j.is_string()) return ctx.Fail(path, kExpected + Found(j));
  const std::string& s = j.get_ref<const std::string&>();
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
    return ctx.Fail(path, std::string(kExpected) + ", found \"" + s + "\"");
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  glm::vec4 rgba{1.0f};
  for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
    const int hi = hex(s[1 + 2 * i]), lo = hex(s[2 + 2 * i]);
    if (hi < 0 || lo < 0) return ctx.Fail(path, std::string(kExpected) + ", found \"" + s + "\"");
    rgba[static_cast<int>(i)] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out.rgba = rgba;
  return true;
}

bool Read(const Json& j, DirectionType& out, const std::string& path, Context& ctx) {
  static constexpr const char* kExpected = "expected Forward, ReverseRight, ReverseLeft, Right or Left";
  if (!j.is_string()) return ctx.Fail(path, kExpected + Found(j));
  const auto type = ParseDirectionType(j.get_ref<const std::string&>());
  if (!type) return ctx.Fail(path, "unknown direction \"" + j.get<std::string>() + "\" (" + kExpected + ")");
  out = *type;
  return true;
}

bool Read(const Json& j, Vehicle::VehicleSize& out, const std::string& path, Context& ctx) {
  static constexpr const char* kExpected = "expected Smaller, Normal or Bigger";
  if (!j.is_string()) return ctx.Fail(path, kExpected + Found(j));
  const auto size = Vehicle::ParseVehicleSize(j.get_ref<const std::string&>());
  if (!size) return ctx.Fail(path, "unknown size \"" + j.get<std::string>() + "\" (" + kExpected + ")");
  out = *size;
  return true;
}

// --- objects ---

bool Read(const Json& j, RoadDescription& out, const std::string& path, Context& ctx) {
  ObjectReader r(j, path, ctx);
  r.Required("center", out.center, WithinBoard2);
  r.Required("size", out.size, EachInRange<RoadSize, 2>);
  r.Optional("yaw", out.yaw, YawRange);
  r.Finish();
  return !ctx.Failed();
}

bool Read(const Json& j, VehicleDescription& out, const std::string& path, Context& ctx) {
  ObjectReader r(j, path, ctx);
  r.Required("name", out.name, Name);
  r.Required("position", out.position, WithinBoard3);
  r.Optional("yaw", out.yaw, YawRange);
  r.Required("size", out.size);
  r.Required("direction", out.direction);
  r.RequiredList("waypoints", out.waypoints, L::kMaxWaypoints);
  r.Optional("color", out.color);
  r.Finish();
  if (ctx.Failed()) return false;
  for (size_t i = 0; i < out.waypoints.size(); ++i) {
    if (const char* why = WithinBoard3(out.waypoints[i])) return ctx.Fail(Index(Key(path, "waypoints"), i), why);
  }
  const size_t needed = static_cast<size_t>(SegmentsExamined(out.direction));
  if (out.waypoints.size() < needed) {
    return ctx.Fail(Key(path, "waypoints"), "a " + std::string(DirectionTypeName(out.direction)) +
                                                " vehicle needs at least " + std::to_string(needed) + " waypoint" +
                                                (needed == 1 ? "" : "s") + ", found " +
                                                std::to_string(out.waypoints.size()));
  }
  return true;
}

bool Read(const Json& j, PedestrianDescription& out, const std::string& path, Context& ctx) {
  ObjectReader r(j, path, ctx);
  r.Required("name", out.name, Name);
  r.Required("start", out.start, WithinBoard3);
  r.Required("end", out.end, WithinBoard3);
  r.Optional("walkingSpeed", out.walkingSpeed, SpeedRange);
  r.Optional("delayAtEndPoint", out.delayAtEndPoint, DurationRange);
  r.Finish();
  if (ctx.Failed()) return false;
  if (out.start == out.end) return ctx.Fail(Key(path, "end"), "the end point is the start point");
  return true;
}

bool Read(const Json& j, BoardTuning& out, const std::string& path, Context& ctx) {
  ObjectReader r(j, path, ctx);
  r.Optional("maxSpeed", out.maxSpeed, SpeedRange);
  r.Optional("rewindSpeed", out.rewindSpeed, SpeedRange);
  r.Optional("rewindDuration", out.rewindDuration, DurationRange);
  r.Optional("hitForceOnOtherVehicle", out.hitForceOnOtherVehicle, InRange<HitForce>);
  r.Optional("colliderCenter", out.colliderCenter, EachInRange<ColliderOffset, 3>);
  r.OptionalObject("colliderSizes", [&out](ObjectReader& sizes) {
    constexpr auto SizeRange = EachInRange<ColliderSize, 3>;
    sizes.Optional("Smaller", out.smallerVehicleColliderSize, SizeRange);
    sizes.Optional("Normal", out.normalVehicleColliderSize, SizeRange);
    sizes.Optional("Bigger", out.biggerVehicleColliderSize, SizeRange);
  });
  r.Finish();
  return !ctx.Failed();
}

namespace {

// The first repeated name in `items`, as (index of the repeat, index of the first use).
template <class T>
std::optional<std::pair<size_t, size_t>> RepeatedName(const std::vector<T>& items) {
  std::unordered_map<std::string_view, size_t> seen;
  for (size_t i = 0; i < items.size(); ++i) {
    const auto [it, fresh] = seen.emplace(items[i].name, i);
    if (!fresh) return std::make_pair(i, it->second);
  }
  return std::nullopt;
}

void ReadDocument(const Json& doc, BoardDescription& board, Context& ctx) {
  ObjectReader r(doc, "", ctx);
  r.Required("format", board.format, FormatOne);
  r.Optional("walkingPeople", board.walkingPeople);
  r.Optional("doubleRoad", board.doubleRoad);
  r.OptionalObject("camera", [&board](ObjectReader& camera) {
    camera.Optional("orthographicSize", board.orthographicSize,
                    InRange<OrthographicSize>);
  });
  r.Optional("tuning", board.tuning);
  r.OptionalList("roads", board.roads, L::kMaxRoads);
  r.RequiredList("vehicles", board.vehicles, L::kMaxVehicles, NotEmpty);
  r.OptionalList("pedestrians", board.pedestrians, L::kMaxPedestrians);
  r.Finish();
  if (ctx.Failed()) return;
  if (auto repeat = RepeatedName(board.vehicles)) {
    ctx.Fail(Key(Index("vehicles", repeat->first), "name"), "the name \"" + board.vehicles[repeat->first].name +
                                                                "\" is already used by " +
                                                                Index("vehicles", repeat->second));
    return;
  }
  if (auto repeat = RepeatedName(board.pedestrians)) {
    ctx.Fail(Key(Index("pedestrians", repeat->first), "name"), "the name \"" + board.pedestrians[repeat->first].name +
                                                                   "\" is already used by " +
                                                                   Index("pedestrians", repeat->second));
  }
}

}  // namespace

}  // namespace strict_json

namespace {

// --- building -----------------------------------------------------------------------------------

constexpr std::array<const char*, kVehiclePartCount> kVehiclePartNames = {
    "Body",       "BodyAlt1",   "BodyAlt2", "Arrows", "CoinAudio", "Shadow",
    "HeadLights", "TailLights", "Wheels",   "Smoke",  "Dust"};
// In DirectionType order, which is the order the vehicle expects its arrows in.
constexpr std::array<const char*, 5> kArrowNames = {"Forward", "ReverseRight", "ReverseLeft", "Right", "Left"};

// The pedestrians' resting scale: their stop pulse returns to it.
constexpr float kPedestrianScale = 0.55f;

engine::GameObject& AddMarker(engine::GameObject& parent, std::string name, const glm::vec3& position) {
  engine::GameObject& marker = parent.AddChild(std::move(name));
  marker.transform().SetLocalPosition(position);
  return marker;
}

constexpr const char* kCoinClip = "NewSingleSound";
// The pedestrians' collider: a body-sized box at their feet, in their own (unscaled) frame.
constexpr glm::vec3 kPedestrianColliderCenter{0.0f, 0.9f, 0.0f};
constexpr glm::vec3 kPedestrianColliderSize{0.8f, 1.8f, 0.8f};

// A vehicle and a pedestrian are moved by their scripts and frozen on the plane until a crash
// frees them; the frozen setting also makes them dynamic bodies that report contacts.
void AddBody(engine::GameObject& object, const glm::vec3& center, const glm::vec3& size) {
  engine::BoxCollider& collider = object.AddComponent<engine::BoxCollider>();
  collider.SetCenter(center);
  collider.SetSize(size);
  object.AddComponent<engine::Rigidbody>().SetConstraints(Vehicle::kConstraintsFrozen);
}

// The coin sprite that pops out of a leaving vehicle: kept inactive under the board root, cloned
// by the vehicle.
engine::GameObject& BuildCoinTemplate(engine::GameObject& root) {
  engine::GameObject& coin = root.AddChild("CoinTemplate");
  engine::SpriteRenderer& sprite = coin.AddComponent<engine::SpriteRenderer>();
  sprite.sprite = "coin";
  sprite.color = {1.0f, 0.8f, 0.15f, 1.0f};
  coin.AddComponent<CoinMovement>();
  coin.SetActive(false);
  return coin;
}

// --- looks ---
// What the frontend draws for each part. The body fills the collider's footprint of the size
// class and stands on the ground whatever height the board puts the vehicle at; the arrow lies on
// the roof (clear of the body's idle bob), square so that its bends keep one line width.

struct BodyLook {
  engine::MeshShape shape;
  int variant;
  glm::vec3 size;
};

BodyLook BodyLookFor(const VehicleDescription& desc, const BoardTuning& tuning) {
  switch (desc.size) {
    case Vehicle::VehicleSize::Smaller: {
      const glm::vec3 c = tuning.smallerVehicleColliderSize.value_or(glm::vec3(1.0f, 1.0f, 1.5f));
      return {engine::MeshShape::Car, 0, {c.x * 0.92f, 0.78f * c.y, c.z * 0.96f}};  // a hatchback
    }
    case Vehicle::VehicleSize::Normal: {
      const glm::vec3 c = tuning.normalVehicleColliderSize.value_or(glm::vec3(1.0f, 1.0f, 2.0f));
      return {engine::MeshShape::Car, 1, {c.x * 0.95f, 0.8f * c.y, c.z * 0.96f}};  // a saloon
    }
    case Vehicle::VehicleSize::Bigger: {
      const glm::vec3 c = tuning.biggerVehicleColliderSize.value_or(glm::vec3(1.2f, 1.2f, 3.5f));
      // Big vehicles are trucks unless the board names them buses.
      const bool bus = desc.name.rfind("bus", 0) == 0;
      return {bus ? engine::MeshShape::Bus : engine::MeshShape::Truck, 0, {c.x * 0.95f, c.y * 1.05f, c.z * 0.97f}};
    }
  }
  return {engine::MeshShape::Box, 0, glm::vec3(1.0f)};
}

engine::MeshRenderer& AddLook(engine::GameObject& object, engine::MeshShape shape, const glm::vec4& color,
                              const glm::vec3& size, const glm::vec3& center, int variant = 0) {
  engine::MeshRenderer& look = object.AddComponent<engine::MeshRenderer>();
  look.shape = shape;
  look.color = color;
  look.size = size;
  look.center = center;
  look.variant = variant;
  return look;
}

// Shirts of the pedestrians, in board order.
constexpr std::array<glm::vec4, 4> kShirtColors = {{
    {0.95f, 0.95f, 0.92f, 1.0f},
    {0.98f, 0.55f, 0.25f, 1.0f},
    {0.35f, 0.45f, 0.85f, 1.0f},
    {0.85f, 0.30f, 0.45f, 1.0f},
}};
constexpr glm::vec4 kAsphalt{0.27f, 0.29f, 0.33f, 1.0f};
constexpr float kTwoLaneWidth = 4.5f;  // a road this wide or wider has a lane each way
constexpr glm::vec4 kCrossingColor = kAsphalt;  // between the bars
constexpr float kCrossingWidth = 1.6f;  // along the road
constexpr glm::vec4 kArrowColor{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kShadowColor{0.0f, 0.0f, 0.0f, 0.22f};

void BuildVehicleParts(engine::GameObject& vehicle, const BodyLook& look, const glm::vec4& color, float height) {
  // The vehicle's origin is `height` above the ground.
  const float ground = -height;
  for (size_t i = 0; i < kVehiclePartCount; ++i) {
    engine::GameObject& part = vehicle.AddChild(kVehiclePartNames[i]);
    switch (static_cast<VehiclePart>(i)) {
      case VehiclePart::BodyAlt1:
      case VehiclePart::BodyAlt2:
      case VehiclePart::Dust:
        part.SetActive(false);
        break;
      case VehiclePart::Arrows: {
        // The vehicle shows the one arrow of its direction type when it starts.
        const float side = std::min(look.size.x, look.size.z) * 0.9f;
        for (size_t a = 0; a < kArrowNames.size(); ++a) {
          engine::GameObject& arrow = part.AddChild(kArrowNames[a]);
          AddLook(arrow, engine::MeshShape::Arrow, kArrowColor, {side, 0.02f, side},
                  {0.0f, ground + look.size.y + 0.05f, 0.0f}, static_cast<int>(a));
          arrow.SetActive(false);
        }
        break;
      }
      case VehiclePart::Body:
        part.AddComponent<engine::Animation>();  // the idle animation
        AddLook(part, look.shape, color, look.size, {0.0f, ground + look.size.y * 0.5f, 0.0f}, look.variant);
        break;
      case VehiclePart::Shadow:
        // A soft footprint on the road, a little larger than the body.
        AddLook(part, engine::MeshShape::Box, kShadowColor, {look.size.x * 1.12f, 0.01f, look.size.z * 1.06f},
                {0.0f, ground + 0.06f, 0.0f});
        break;
      case VehiclePart::CoinAudio:
        part.AddComponent<engine::AudioSource>().clip = &engine::AudioClips::Get(kCoinClip);
        break;
      case VehiclePart::Smoke:
        part.AddComponent<engine::ParticleSystem>();
        break;
      default:
        break;
    }
  }
}

}  // namespace

BoardReadResult ReadBoard(const Json& doc, const std::string& fileLabel) {
  BoardReadResult result;
  BoardDescription board;
  strict_json::Context ctx;
  strict_json::ReadDocument(doc, board, ctx);
  if (ctx.Failed()) {
    result.error = ctx.Message(fileLabel);
  } else {
    result.board = std::move(board);
  }
  return result;
}

BoardReadResult ReadBoardText(std::string_view text, const std::string& fileLabel) {
  strict_json::Context ctx;
  const std::optional<Json> doc = strict_json::Parse(text, ctx);
  if (!doc) {
    BoardReadResult result;
    result.error = ctx.Message(fileLabel);
    return result;
  }
  return ReadBoard(*doc, fileLabel);
}

std::unique_ptr<engine::GameObject> BuildBoardTemplate(const BoardDescription& board, const std::string& rootName,
                                                       const std::string& source) {
  // The parts' sources name the game's clips; make sure they are known.
  if (!engine::AudioClips::Find(kCoinClip)) SoundController::RegisterClips();
  std::unique_ptr<engine::GameObject> root = engine::GameObject::CreateTemplate(rootName);
  LevelData& level = root->AddComponent<LevelData>();
  level.walkingPeople = board.walkingPeople;
  level.doubleRoad = board.doubleRoad;
  BoardSettings& settings = root->AddComponent<BoardSettings>();
  settings.source = source;
  settings.orthographicSize = board.orthographicSize;
  settings.tuning = board.tuning;

  engine::GameObject& vehicles = root->AddChild("Vehicles");
  engine::GameObject& roads = root->AddChild("Roads");
  engine::GameObject& waypoints = root->AddChild("Waypoints");
  engine::GameObject& pedestrians = root->AddChild("Pedestrians");
  engine::GameObject& pedestrianMarkers = root->AddChild("PedestrianMarkers");
  engine::GameObject& coinTemplate = BuildCoinTemplate(*root);

  for (size_t i = 0; i < board.roads.size(); ++i) {
    const RoadDescription& desc = board.roads[i];
    engine::GameObject& object = roads.AddChild("Road_" + std::to_string(i));
    object.transform().SetLocalPosition({desc.center.x, 0.0f, desc.center.y});
    object.transform().SetLocalRotation(engine::Euler(0.0f, desc.yaw, 0.0f));
    RoadSegment& road = object.AddComponent<RoadSegment>();
    road.center = desc.center;
    road.size = desc.size;
    road.yaw = desc.yaw;
    // Each road a hair above the one before, so where roads cross the later one covers the
    // earlier one's markings instead of flickering with them. A road wide enough for a lane each
    // way shows a dashed line between them; a narrow one is a single lane.
    const int lanes = desc.size.x >= kTwoLaneWidth ? 2 : 1;
    AddLook(object, engine::MeshShape::Road, kAsphalt, {desc.size.x, 0.02f, desc.size.y},
            {0.0f, 0.01f + 0.002f * static_cast<float>(i % 16), 0.0f}, lanes);
  }

  for (size_t i = 0; i < board.vehicles.size(); ++i) {
    const VehicleDescription& desc = board.vehicles[i];
    engine::GameObject& route = waypoints.AddChild(desc.name);
    engine::GameObject& object = vehicles.AddChild(desc.name);
    object.SetTag("Vehicle");
    object.transform().SetLocalPosition(desc.position);
    object.transform().SetLocalRotation(engine::Euler(0.0f, desc.yaw, 0.0f));
    Vehicle& vehicle = object.AddComponent<Vehicle>();
    vehicle.directionType = desc.direction;
    vehicle.vehicleSize = desc.size;
    vehicle.vehicleWaypoints.reserve(desc.waypoints.size());
    for (size_t w = 0; w < desc.waypoints.size(); ++w) {
      vehicle.vehicleWaypoints.push_back(&AddMarker(route, std::to_string(w), desc.waypoints[w]).transform());
    }
    const glm::vec4 color = desc.color ? desc.color->rgba : VehicleLook::PaletteColor(i);
    object.AddComponent<VehicleLook>().color = color;
    vehicle.coinTemplate = &coinTemplate;
    // The collider's size and centre are the gameplay manager's for the size class; the vehicle
    // applies them when it starts.
    AddBody(object, glm::vec3(0.0f), glm::vec3(1.0f));
    object.AddComponent<VehicleRewind>();
    object.AddComponent<engine::AudioSource>();
    BuildVehicleParts(object, BodyLookFor(desc, board.tuning), color, desc.position.y);
  }

  for (size_t i = 0; i < board.pedestrians.size(); ++i) {
    const PedestrianDescription& desc = board.pedestrians[i];
    engine::Transform& start = AddMarker(pedestrianMarkers, desc.name + "_start", desc.start).transform();
    engine::Transform& end = AddMarker(pedestrianMarkers, desc.name + "_end", desc.end).transform();
    if (board.walkingPeople) {
      // The zebra crossing the pedestrian walks on, across the road under the middle of the
      // walk (the whole walk when no road is there).
      engine::GameObject& crossing = pedestrianMarkers.AddChild(desc.name + "_crossing");
      const glm::vec3 walk = desc.end - desc.start;
      const glm::vec3 middle = (desc.start + desc.end) * 0.5f;
      float length = glm::length(glm::vec2(walk.x, walk.z));
      for (const RoadDescription& road : board.roads) {
        if (RoadSegment::Contains(road.center, road.size, road.yaw, {middle.x, middle.z})) length = std::min(length, road.size.x);
      }
      crossing.transform().SetLocalPosition(middle);
      crossing.transform().SetLocalRotation(engine::LookRotation({walk.x, 0.0f, walk.z}));
      AddLook(crossing, engine::MeshShape::Crossing, kCrossingColor, {kCrossingWidth, 0.02f, length},
              {0.0f, 0.05f, 0.0f});
    }
    engine::GameObject& object = pedestrians.AddChild(desc.name);
    object.SetTag("WalkingPeople");
    object.transform().SetLocalPosition(desc.start);
    object.transform().SetLocalRotation(engine::LookRotation(desc.end - desc.start));
    object.transform().SetLocalScale(glm::vec3(kPedestrianScale));
    WalkingPeople& walker = object.AddComponent<WalkingPeople>();
    walker.startPoint = &start;
    walker.endPoint = &end;
    walker.walkingSpeed = desc.walkingSpeed;
    walker.delayAtEndPoint = desc.delayAtEndPoint;
    AddBody(object, kPedestrianColliderCenter, kPedestrianColliderSize);
    object.AddComponent<engine::Animator>();
    // Drawn a little broader than the collider: at the board's framing a person is small.
    AddLook(object, engine::MeshShape::Person, kShirtColors[i % kShirtColors.size()], {1.2f, 1.9f, 1.25f},
            {0.0f, 0.95f, 0.0f});
    // Active only on boards whose pedestrians walk (LevelData applies the same rule when the
    // board starts), so a board without them never starts their walk.
    object.SetActive(board.walkingPeople);
    level.walkingPeoples.push_back(&walker);
  }

  // The board's intro: every vehicle grows in, in file order. Last child, so the level data (on
  // the root) starts first and can hold it back while a banner covers the board.
  CarAnimation& intro = root->AddChild("CarAnimation").AddComponent<CarAnimation>();
  for (size_t i = 0; i < vehicles.ChildCount(); ++i) intro.cars.push_back(&vehicles.Child(i).transform());
  level.carAnimation = &intro;
  return root;
}

namespace {

engine::TemplateResult BuildRead(BoardReadResult read, const std::string& fileLabel) {
  if (!read.board) return engine::TemplateResult::Failure(std::move(read.error));
  const std::string stem = std::filesystem::path(fileLabel).stem().string();
  return engine::TemplateResult::Success(BuildBoardTemplate(*read.board, stem.empty() ? "LevelData" : stem, fileLabel));
}

}  // namespace

engine::TemplateResult BuildBoard(const Json& doc, const std::string& fileLabel) {
  return BuildRead(ReadBoard(doc, fileLabel), fileLabel);
}

engine::TemplateResult BuildBoardText(std::string_view text, const std::string& fileLabel) {
  return BuildRead(ReadBoardText(text, fileLabel), fileLabel);
}

}  // namespace game
