/*
 * Feeds JSON board documents to BuildBoard and ReadBoard and checks the object tree, the settings
 * or the error that comes back. Most tests take a fresh copy of one complete example, change a few
 * keys and build it, so an edit in one test cannot reach another. The accepted boards are compared
 * with the tree by path, by child order and by pointer identity, since the components refer to
 * each other's transforms. The refused boards go through a table in which each row spoils one
 * thing and names the start of the expected message. The last test clones a built board into a
 * world and checks that the copy refers to its own parts.
 */
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/json/Json.h"
#include "engine/render/MeshRenderer.h"
#include "game/gameplay/BoardBuilder.h"
#include "game/gameplay/BoardSettings.h"
#include "game/gameplay/LevelData.h"
#include "game/gameplay/RoadSegment.h"
#include "game/gameplay/Vehicle.h"
#include "game/gameplay/VehicleLook.h"
#include "game/gameplay/WalkingPeople.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Json;

// The example of docs/board-format.md.
constexpr const char* kExample = R"({
  "format": 1,
  "walkingPeople": false,
  "doubleRoad": false,
  "camera": {"orthographicSize": 10},
  "tuning": {
    "maxSpeed": 50, "rewindSpeed": 1, "rewindDuration": 2, "hitForceOnOtherVehicle": 100,
    "colliderCenter": [0, 0.5, 0],
    "colliderSizes": {"Smaller": [1, 1, 1.5], "Normal": [1, 1, 2], "Bigger": [1.2, 1.2, 3.5]}
  },
  "roads": [{"center": [0, 0], "size": [4, 30], "yaw": 0}],
  "vehicles": [
    {"name": "car_1", "position": [0, 0.6, -4], "yaw": 0, "size": "Normal",
     "direction": "Forward", "waypoints": [[0, 0.6, 30]], "color": "#d64541"}
  ],
  "pedestrians": [
    {"name": "ped_1", "start": [-3, 0, 5], "end": [3, 0, 5], "walkingSpeed": 3, "delayAtEndPoint": 1}
  ]
})";

// Parses the text anew on each call, so a test may spoil its copy freely. The result is
// dereferenced straight away, so kExample has to stay valid JSON.
Json Example() { return *engine::ParseJson(kExample); }

// Makes a vehicle that leaves out yaw and color. The waypoints run straight ahead at the vehicle's
// own x, 10 apart: a count of 3 gives z 10, 20 and 30. A count of 0 leaves an empty array, not a
// missing key.
Json VehicleJson(const std::string& name, const std::string& direction, int waypoints, float x = 0.0f) {
  Json v = {{"name", name}, {"position", {x, 0.6, 0}}, {"size", "Normal"}, {"direction", direction}};
  v["waypoints"] = Json::array();
  for (int i = 0; i < waypoints; ++i) v["waypoints"].push_back({x, 0.6, 10.0 * (i + 1)});
  return v;
}

// Compares axis by axis, so a failure tells which axis is off and the other two are still checked.
// The tolerance takes up the rounding of rotations, which rarely give exact zeros and ones.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// Lists direct children only, in their order in the tree, so comparing the result with a literal
// list also pins the order and catches an extra child.
std::vector<std::string> ChildNames(const GameObject& o) {
  std::vector<std::string> names;
  for (size_t i = 0; i < o.ChildCount(); ++i) names.push_back(o.Child(i).Name());
  return names;
}

// Walks through the tree built from the full example, where every value checked was written out in
// the file. The asserts guard the pointers and indices that the following lines use; the expects
// let the remaining checks run on.
TEST(BoardBuilderTest, TheExampleBuildsTheDocumentedTree) {
  engine::TemplateResult built = BuildBoard(Example(), "boards/example.json");
  ASSERT_TRUE(built.Ok()) << built.error;
  const GameObject& root = *built.object;
  // The root is named after the file, without its folder and extension: "boards/example.json"
  // gives "example".
  EXPECT_EQ(root.Name(), "example");
  EXPECT_EQ(ChildNames(root),
            (std::vector<std::string>{"Vehicles", "Roads", "Waypoints", "Pedestrians", "PedestrianMarkers", "CoinTemplate",
                                      "CarAnimation"}));
  ExpectNear(root.transform().Position(), glm::vec3(0.0f));

  const auto* settings = root.GetComponent<BoardSettings>();
  ASSERT_NE(settings, nullptr);
  // The source keeps the whole path as it was passed in, unlike the root's name.
  EXPECT_EQ(settings->source, "boards/example.json");
  EXPECT_EQ(settings->orthographicSize, 10.0f);
  EXPECT_EQ(settings->tuning.maxSpeed, 50.0f);
  EXPECT_EQ(settings->tuning.rewindSpeed, 1.0f);
  EXPECT_EQ(settings->tuning.rewindDuration, 2.0f);
  EXPECT_EQ(settings->tuning.hitForceOnOtherVehicle, 100.0f);
  EXPECT_EQ(settings->tuning.colliderCenter, glm::vec3(0.0f, 0.5f, 0.0f));
  // The three keys of colliderSizes end up in three separate fields, and the example gives each a
  // different size so that a mix-up would show.
  EXPECT_EQ(settings->tuning.smallerVehicleColliderSize, glm::vec3(1.0f, 1.0f, 1.5f));
  EXPECT_EQ(settings->tuning.normalVehicleColliderSize, glm::vec3(1.0f, 1.0f, 2.0f));
  EXPECT_EQ(settings->tuning.biggerVehicleColliderSize, glm::vec3(1.2f, 1.2f, 3.5f));

  // The vehicle, its parts and its route.
  const GameObject& vehicles = *root.FindChild("Vehicles");
  ASSERT_EQ(vehicles.ChildCount(), 1u);
  const GameObject& car = vehicles.Child(0);
  EXPECT_EQ(car.Name(), "car_1");
  EXPECT_EQ(car.Tag(), "Vehicle");
  ExpectNear(car.transform().Position(), {0.0f, 0.6f, -4.0f});
  // A yaw of 0 faces along positive z, which is also where the example's only waypoint lies.
  ExpectNear(car.transform().Forward(), {0.0f, 0.0f, 1.0f});
  const auto* vehicle = car.GetComponent<Vehicle>();
  ASSERT_NE(vehicle, nullptr);
  EXPECT_EQ(vehicle->directionType, DirectionType::Forward);
  EXPECT_EQ(vehicle->vehicleSize, Vehicle::VehicleSize::Normal);
  ASSERT_EQ(vehicle->vehicleWaypoints.size(), 1u);
  const GameObject* marker = root.Find("Waypoints/car_1/0");
  ASSERT_NE(marker, nullptr);
  // A route holds pointers to the transforms of marker objects in the same tree, not copies of
  // their positions. The markers are found under Waypoints, then the vehicle's name, then the
  // index counted from 0.
  EXPECT_EQ(vehicle->vehicleWaypoints[0], &marker->transform());
  ExpectNear(marker->transform().Position(), {0.0f, 0.6f, 30.0f});
  const auto* look = car.GetComponent<VehicleLook>();
  ASSERT_NE(look, nullptr);
  // The colour text is read as three pairs of hex digits, each divided by 255: d6 is 214, which
  // gives about 0.839. Alpha is not in the text and comes out as 1.
  EXPECT_NEAR(look->color.x, 0xd6 / 255.0f, 1e-6f);
  EXPECT_NEAR(look->color.y, 0x45 / 255.0f, 1e-6f);
  EXPECT_NEAR(look->color.z, 0x41 / 255.0f, 1e-6f);
  EXPECT_EQ(look->color.w, 1.0f);

  // The order of the parts matters as much as their names, because code picks a part by using a
  // VehiclePart value as the child index, as the lines below do for Arrows and Dust.
  EXPECT_EQ(ChildNames(car), (std::vector<std::string>{"Body", "BodyAlt1", "BodyAlt2", "Arrows", "CoinAudio", "Shadow",
                                                       "HeadLights", "TailLights", "Wheels", "Smoke", "Dust"}));
  std::vector<bool> active;
  for (size_t i = 0; i < car.ChildCount(); ++i) active.push_back(car.Child(i).ActiveSelf());
  // Read against the names above: of the three bodies only the first is on, and Dust, the last
  // part, is off. Everything between them is on.
  EXPECT_EQ(active, (std::vector<bool>{true, false, false, true, true, true, true, true, true, true, false}));
  const GameObject& arrows = car.Child(static_cast<size_t>(VehiclePart::Arrows));
  EXPECT_EQ(ChildNames(arrows), (std::vector<std::string>{"Forward", "ReverseRight", "ReverseLeft", "Right", "Left"}));
  // Building leaves all the arrows off, even the one that matches the vehicle's own direction.
  for (size_t i = 0; i < arrows.ChildCount(); ++i) EXPECT_FALSE(arrows.Child(i).ActiveSelf()) << i;
  // Dust is the last child, so this also catches a part added to or taken from the tree without
  // the same change in the enum.
  EXPECT_EQ(car.Child(static_cast<size_t>(VehiclePart::Dust)).Name(), "Dust");

  // The road.
  const GameObject& roads = *root.FindChild("Roads");
  ASSERT_EQ(roads.ChildCount(), 1u);
  const auto* road = roads.Child(0).GetComponent<RoadSegment>();
  ASSERT_NE(road, nullptr);
  EXPECT_EQ(road->center, glm::vec2(0.0f, 0.0f));
  EXPECT_EQ(road->size, glm::vec2(4.0f, 30.0f));
  EXPECT_EQ(road->yaw, 0.0f);

  // The pedestrian, its markers and the board's list of pedestrians.
  const GameObject* ped = root.Find("Pedestrians/ped_1");
  ASSERT_NE(ped, nullptr);
  EXPECT_EQ(ped->Tag(), "WalkingPeople");
  EXPECT_FALSE(ped->ActiveSelf()) << "this board's pedestrians do not walk";
  ExpectNear(ped->transform().Position(), {-3.0f, 0.0f, 5.0f});
  // A pedestrian is turned to face its end point: from x -3 to x 3 at the same z gives a heading
  // along positive x.
  ExpectNear(ped->transform().Forward(), {1.0f, 0.0f, 0.0f});
  const auto* walker = ped->GetComponent<WalkingPeople>();
  ASSERT_NE(walker, nullptr);
  // Like a vehicle's route, the two ends are pointers to marker transforms, found by the
  // pedestrian's name with _start or _end added.
  EXPECT_EQ(walker->startPoint, &root.Find("PedestrianMarkers/ped_1_start")->transform());
  EXPECT_EQ(walker->endPoint, &root.Find("PedestrianMarkers/ped_1_end")->transform());
  ExpectNear(walker->endPoint->Position(), {3.0f, 0.0f, 5.0f});
  EXPECT_EQ(walker->walkingSpeed, 3.0f);
  EXPECT_EQ(walker->delayAtEndPoint, 1.0f);

  const auto* level = root.GetComponent<LevelData>();
  ASSERT_NE(level, nullptr);
  EXPECT_FALSE(level->walkingPeople);
  EXPECT_FALSE(level->doubleRoad);
  // The list holds non-const pointers while walker was reached through a const root, hence the
  // cast. It serves only the comparison; nothing is changed through it.
  EXPECT_EQ(level->walkingPeoples, (std::vector<WalkingPeople*>{const_cast<WalkingPeople*>(walker)}));
}

// Checks defaults at both stages. ReadBoard leaves an omitted tuning or camera value unset, so
// that later code can tell it from a value given in the file, while yaw, the road list and
// doubleRoad already have their defaults there.
TEST(BoardBuilderTest, OmittedKeysTakeTheirDefaults) {
  Json doc = {{"format", 1}, {"walkingPeople", true}};
  doc["vehicles"] = {VehicleJson("a", "Forward", 1), VehicleJson("b", "Left", 2, 3.0f)};
  doc["vehicles"][1]["yaw"] = 90;
  doc["pedestrians"] = {{{"name", "p"}, {"start", {0, 0, 0}}, {"end", {0, 0, 4}}}};
  const BoardReadResult read = ReadBoard(doc, "boards/minimal.json");
  ASSERT_TRUE(read.board) << read.error;
  EXPECT_FALSE(read.board->doubleRoad);
  EXPECT_FALSE(read.board->orthographicSize);
  // One check covers three optional values: if any of them were set, the whole expression would be
  // true.
  EXPECT_FALSE(read.board->tuning.maxSpeed || read.board->tuning.colliderCenter ||
               read.board->tuning.normalVehicleColliderSize);
  EXPECT_TRUE(read.board->roads.empty());
  // Vehicle b is given a yaw of 90 above, so only vehicle a shows the default.
  EXPECT_EQ(read.board->vehicles[0].yaw, 0.0f);

  engine::TemplateResult built = BuildBoard(doc, "boards/minimal.json");
  ASSERT_TRUE(built.Ok()) << built.error;
  const GameObject& root = *built.object;
  EXPECT_EQ(root.FindChild("Roads")->ChildCount(), 0u);
  // Without a colour each vehicle takes the palette colour of its place in the file.
  EXPECT_EQ(root.Find("Vehicles/a")->GetComponent<VehicleLook>()->color, VehicleLook::PaletteColor(0));
  EXPECT_EQ(root.Find("Vehicles/b")->GetComponent<VehicleLook>()->color, VehicleLook::PaletteColor(1));
  // Without this the two colour checks above could pass with a palette that gives every vehicle
  // the same colour.
  EXPECT_NE(VehicleLook::PaletteColor(0), VehicleLook::PaletteColor(1));
  // A yaw of 90 turns the heading from positive z to positive x, which fixes the sense of rotation
  // as well as the unit, degrees.
  ExpectNear(root.Find("Vehicles/b")->transform().Forward(), {1.0f, 0.0f, 0.0f});
  const GameObject* ped = root.Find("Pedestrians/p");
  EXPECT_TRUE(ped->ActiveSelf()) << "this board's pedestrians walk";
  // The defaults of 3 and 1 equal the values written in the example, so only a document that omits
  // the keys, as this one does, can show that they are applied.
  EXPECT_EQ(ped->GetComponent<WalkingPeople>()->walkingSpeed, 3.0f);
  EXPECT_EQ(ped->GetComponent<WalkingPeople>()->delayAtEndPoint, 1.0f);
  EXPECT_TRUE(root.GetComponent<LevelData>()->walkingPeople);
  // The missing camera size stays unset in the built component too; it is not replaced by a number
  // on the way.
  EXPECT_FALSE(root.GetComponent<BoardSettings>()->orthographicSize);
}

TEST(BoardBuilderTest, RoadsShowTheirLanesAndAWalkingPedestrianItsCrossing) {
  Json doc = Example();
  doc["walkingPeople"] = true;
  // The second road spans x 3.5 to 8.5. The walk ends at x 3, just short of it, so the crossing
  // checked below has only the first road, x -2 to 2, to cover.
  doc["roads"].push_back({{"center", {6, 0}}, {"size", {5, 30}}, {"yaw", 0}});
  engine::TemplateResult built = BuildBoard(doc, "boards/crossing.json");
  ASSERT_TRUE(built.Ok()) << built.error;
  const GameObject& root = *built.object;
  EXPECT_EQ(root.Find("Roads/Road_0")->GetComponent<engine::MeshRenderer>()->variant, 1) << "4 wide: one lane";
  EXPECT_EQ(root.Find("Roads/Road_1")->GetComponent<engine::MeshRenderer>()->variant, 2) << "5 wide: a lane each way";
  // The walk from -3 to 3 crosses the road 4 wide at x 0: the crossing covers the road, not the
  // pavements either side.
  const GameObject* crossing = root.Find("PedestrianMarkers/ped_1_crossing");
  ASSERT_NE(crossing, nullptr);
  const auto* look = crossing->GetComponent<engine::MeshRenderer>();
  ASSERT_NE(look, nullptr);
  EXPECT_EQ(look->shape, engine::MeshShape::Crossing);
  // The length of the crossing lies along its own z. It is 4, the width of the road, and not 6,
  // the length of the walk.
  EXPECT_NEAR(look->size.z, 4.0f, 1e-4f);
  // The crossing sits at the middle of the stretch that lies on the road, x -2 to 2, at the z of
  // the walk.
  ExpectNear(crossing->transform().Position(), {0.0f, 0.0f, 5.0f});
  // It is turned to the direction of the walk, so its local z runs along the world's x.
  ExpectNear(crossing->transform().Forward(), {1.0f, 0.0f, 0.0f});
  // Pedestrians that do not walk get no crossing.
  engine::TemplateResult still = BuildBoard(Example(), "boards/still.json");
  EXPECT_EQ(still.object->Find("PedestrianMarkers/ped_1_crossing"), nullptr);
}

// Each row spoils a fresh example in one way and gives the start of the message it must lead to. A
// new rule of the format needs a row here, with a path precise enough to find the spot in the
// file.
TEST(BoardBuilderTest, RefusedFilesGiveOneMessageNamingTheFileAndThePath) {
  // JSON text has no way to write infinity, so the row that needs it puts the number straight into
  // the parsed document.
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    // Edits the example in place, and may replace the whole document, as the first row does. It
    // should break one rule only, or the expected message would depend on which rule is checked
    // first.
    std::function<void(Json&)> spoil;
    std::string expected;  // what the message starts with, after "boards/bad.json: "
  };
  // Several rows sit right at a limit. A yaw of 1e39 is finite as a double but beyond the largest
  // float, about 3.4e38, so it must be refused as not finite. A row that gives only the start of a
  // message, such as "unknown key", leaves the rest of the wording open.
  const std::vector<Case> cases = {
      {"not an object", [](Json& d) { d = Json::array(); }, "expected an object, found array"},
      {"no format", [](Json& d) { d.erase("format"); }, "format: required key is missing"},
      {"format 2", [](Json& d) { d["format"] = 2; }, "format: unsupported format"},
      {"format as text", [](Json& d) { d["format"] = "1"; }, "format: expected a whole number, found string"},
      {"no vehicles", [](Json& d) { d.erase("vehicles"); }, "vehicles: required key is missing"},
      {"no vehicle", [](Json& d) { d["vehicles"] = Json::array(); }, "vehicles: a board needs at least one vehicle"},
      {"vehicles not a list", [](Json& d) { d["vehicles"] = Json::object(); },
       "vehicles: expected an array, found object"},
      {"vehicle not an object", [](Json& d) { d["vehicles"].push_back("car"); },
       "vehicles[1]: expected an object, found string"},
      {"no name",
       [](Json& d) {
         // The nameless vehicle is added second, after a good one, so the message has to carry the
         // index 1 and cannot pass with a fixed 0.
         d["vehicles"].push_back(VehicleJson("x", "Forward", 1));
         d["vehicles"][1].erase("name");
       },
       "vehicles[1].name: required key is missing"},
      {"misspelt name",
       [](Json& d) {
         // The value is copied to the misspelt key before the right one is erased. The document
         // then has both an unknown key and a missing one, and the unknown key must be the one
         // reported, since it points at the actual slip.
         d["vehicles"][0]["nmae"] = d["vehicles"][0]["name"];
         d["vehicles"][0].erase("name");
       },
       "vehicles[0].nmae: unknown key (expected one of: name, position, yaw, size, direction, waypoints, color)"},
      {"unknown key at the top", [](Json& d) { d["colour"] = "red"; }, "colour: unknown key"},
      {"unknown key in a vehicle", [](Json& d) { d["vehicles"][0]["speed"] = 3; }, "vehicles[0].speed: unknown key"},
      {"unknown collider size",
       [](Json& d) {
         d["tuning"]["colliderSizes"]["Huge"] = {1, 1, 1};
       },
       "tuning.colliderSizes.Huge: unknown key"},
      {"unknown camera key", [](Json& d) { d["camera"]["zoom"] = 2; }, "camera.zoom: unknown key"},
      {"unknown road key", [](Json& d) { d["roads"][0]["width"] = 2; }, "roads[0].width: unknown key"},
      {"unknown pedestrian key", [](Json& d) { d["pedestrians"][0]["speed"] = 2; },
       "pedestrians[0].speed: unknown key"},
      {"tuning not an object", [](Json& d) { d["tuning"] = "fast"; }, "tuning: expected an object, found string"},
      {"position as text", [](Json& d) { d["vehicles"][0]["position"] = "here"; },
       "vehicles[0].position: expected an array of 3 numbers, found string"},
      {"position of two",
       [](Json& d) {
         d["vehicles"][0]["position"] = {1, 2};
       },
       "vehicles[0].position: expected an array of 3 numbers, found 2"},
      {"coordinate as text", [](Json& d) { d["vehicles"][0]["position"][2] = "x"; },
       "vehicles[0].position[2]: expected a number, found string"},
      {"yaw as bool", [](Json& d) { d["vehicles"][0]["yaw"] = true; },
       "vehicles[0].yaw: expected a number, found boolean"},
      {"yaw beyond float", [](Json& d) { d["vehicles"][0]["yaw"] = 1e39; },
       "vehicles[0].yaw: expected a finite number"},
      {"infinite waypoint", [inf](Json& d) { d["vehicles"][0]["waypoints"][0][1] = inf; },
       "vehicles[0].waypoints[0][1]: expected a finite number"},
      {"not-a-number road", [](Json& d) { d["roads"][0]["center"][0] = std::nan(""); },
       "roads[0].center[0]: expected a finite number"},
      {"unknown size", [](Json& d) { d["vehicles"][0]["size"] = "Huge"; }, "vehicles[0].size: unknown size \"Huge\""},
      {"unknown direction", [](Json& d) { d["vehicles"][0]["direction"] = "Up"; },
       "vehicles[0].direction: unknown direction \"Up\""},
      {"Forward without waypoints", [](Json& d) { d["vehicles"][0]["waypoints"] = Json::array(); },
       "vehicles[0].waypoints: a Forward vehicle needs at least 1 waypoint, found 0"},
      {"Right with one waypoint",
       [](Json& d) {
         // The Left vehicle with 2 waypoints is acceptable and only moves the faulty one to index
         // 2. The Right vehicle then falls one short of the same minimum.
         d["vehicles"].push_back(VehicleJson("car_2", "Left", 2));
         d["vehicles"].push_back(VehicleJson("car_3", "Right", 1));
       },
       "vehicles[2].waypoints: a Right vehicle needs at least 2 waypoints, found 1"},
      {"ReverseLeft with two waypoints", [](Json& d) { d["vehicles"][0] = VehicleJson("car_1", "ReverseLeft", 2); },
       "vehicles[0].waypoints: a ReverseLeft vehicle needs at least 3 waypoints, found 2"},
      {"waypoint not a point", [](Json& d) { d["vehicles"][0]["waypoints"][0] = 30; },
       "vehicles[0].waypoints[0]: expected an array of 3 numbers, found number"},
      {"vehicle named twice",
       [](Json& d) {
         // A good vehicle stands between the two that share a name, so the message must name both
         // the repeat, at index 2, and the first use, at index 0.
         d["vehicles"].push_back(VehicleJson("car_2", "Forward", 1));
         d["vehicles"].push_back(VehicleJson("car_1", "Forward", 1));
       },
       "vehicles[2].name: the name \"car_1\" is already used by vehicles[0]"},
      {"pedestrian named twice", [](Json& d) { d["pedestrians"].push_back(d["pedestrians"][0]); },
       "pedestrians[1].name: the name \"ped_1\" is already used by pedestrians[0]"},
      {"name with a slash", [](Json& d) { d["vehicles"][0]["name"] = "a/b"; },
       "vehicles[0].name: a name must not contain '/'"},
      {"empty name", [](Json& d) { d["pedestrians"][0]["name"] = ""; },
       "pedestrians[0].name: a name must not be empty"},
      {"short colour", [](Json& d) { d["vehicles"][0]["color"] = "#12345"; }, "vehicles[0].color: expected a colour"},
      {"colour not hex", [](Json& d) { d["vehicles"][0]["color"] = "#gg0000"; },
       "vehicles[0].color: expected a colour"},
      {"flag as text", [](Json& d) { d["walkingPeople"] = "yes"; },
       "walkingPeople: expected true or false, found string"},
      {"standing pedestrian", [](Json& d) { d["pedestrians"][0]["walkingSpeed"] = 0; },
       "pedestrians[0].walkingSpeed: must be greater than 0"},
      {"negative pause", [](Json& d) { d["pedestrians"][0]["delayAtEndPoint"] = -1; },
       "pedestrians[0].delayAtEndPoint: must be from 0 to 600"},
      {"pedestrian going nowhere", [](Json& d) { d["pedestrians"][0]["end"] = d["pedestrians"][0]["start"]; },
       "pedestrians[0].end: the end point is the start point"},
      {"flat road",
       [](Json& d) {
         d["roads"][0]["size"] = {0, 30};
       },
       "roads[0].size: every value must be from 0.05 to 2000"},
      {"no framing", [](Json& d) { d["camera"]["orthographicSize"] = -1; },
       "camera.orthographicSize: must be from 0.5 to 1000"},
      {"flat collider",
       [](Json& d) {
         // Only the middle value is out of range, which shows that each axis is checked and not
         // just the first.
         d["tuning"]["colliderSizes"]["Normal"] = {1, 0, 2};
       },
       "tuning.colliderSizes.Normal: every value must be from 0.05 to 100"},
      {"standing vehicles", [](Json& d) { d["tuning"]["maxSpeed"] = 0; }, "tuning.maxSpeed: must be greater than 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The example is parsed again for each row, so the damage done by one row does not carry over
    // to the next.
    Json doc = Example();
    c.spoil(doc);
    const engine::TemplateResult built = BuildBoard(doc, "boards/bad.json");
    // A refusal gives no object at all, not a half-built tree.
    EXPECT_FALSE(built.object);
    const std::string expected = "boards/bad.json: " + c.expected;
    // Only the beginning is compared, so messages may go on with details such as the list of known
    // keys. An error shorter than expected is simply a mismatch, since substr from 0 cuts at the
    // end of the text.
    EXPECT_EQ(built.error.substr(0, expected.size()), expected) << built.error;
    EXPECT_EQ(built.error.find('\n'), std::string::npos);
    // Reading alone must give the very same text as building, so a caller can use either to report
    // a bad file.
    EXPECT_EQ(ReadBoard(doc, "boards/bad.json").error, built.error);
  }
}

// Copying a board must redirect every pointer between its parts. A plain copy of the members would
// leave the clone's vehicles and pedestrians aiming at the template's markers.
TEST(BoardBuilderTest, AClonePointsIntoItselfAndTheTemplateIsLeftAlone) {
  Json doc = Example();
  // A route of three waypoints shows that every entry of the list is redirected, where car_1 with
  // its single one could not.
  doc["vehicles"].push_back(VehicleJson("car_2", "ReverseRight", 3, 2.0f));
  doc["pedestrians"].push_back({{"name", "ped_2"}, {"start", {0, 0, -2}}, {"end", {0, 0, 2}}});
  engine::TemplateResult built = BuildBoard(doc, "boards/clone.json");
  ASSERT_TRUE(built.Ok()) << built.error;
  const GameObject& tmpl = *built.object;

  engine::World world;
  // Under an inactive holder the clone is made and remapped but nothing in it comes to life.
  GameObject& holder = world.CreateObject("Holder");
  holder.SetActive(false);
  GameObject& clone = world.Instantiate(tmpl, &holder);
  ASSERT_NE(&clone, &tmpl);

  for (const char* name : {"car_1", "car_2"}) {
    SCOPED_TRACE(name);
    const auto* vehicle = clone.Find(std::string("Vehicles/") + name)->GetComponent<Vehicle>();
    const auto* original = tmpl.Find(std::string("Vehicles/") + name)->GetComponent<Vehicle>();
    // The loop below indexes both lists by the clone's size, so unequal sizes have to stop the
    // test here.
    ASSERT_EQ(vehicle->vehicleWaypoints.size(), original->vehicleWaypoints.size());
    for (size_t i = 0; i < vehicle->vehicleWaypoints.size(); ++i) {
      const std::string path = std::string("Waypoints/") + name + "/" + std::to_string(i);
      // Both sides are checked: the clone's route leads to the clone's markers, and the template's
      // still leads to its own, so cloning has not altered the source.
      EXPECT_EQ(vehicle->vehicleWaypoints[i], &clone.Find(path)->transform());
      EXPECT_EQ(original->vehicleWaypoints[i], &tmpl.Find(path)->transform());
    }
  }
  const auto* level = clone.GetComponent<LevelData>();
  ASSERT_EQ(level->walkingPeoples.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    // Index 0 stands for ped_1 and index 1 for ped_2: the board's list keeps the order of the
    // file, in the clone as in the template.
    const std::string name = "ped_" + std::to_string(i + 1);
    SCOPED_TRACE(name);
    const auto* walker = clone.Find("Pedestrians/" + name)->GetComponent<WalkingPeople>();
    EXPECT_EQ(level->walkingPeoples[i], walker);
    EXPECT_EQ(walker->startPoint, &clone.Find("PedestrianMarkers/" + name + "_start")->transform());
    EXPECT_EQ(walker->endPoint, &clone.Find("PedestrianMarkers/" + name + "_end")->transform());
    EXPECT_EQ(tmpl.GetComponent<LevelData>()->walkingPeoples[i],
              tmpl.Find("Pedestrians/" + name)->GetComponent<WalkingPeople>());
  }
  // Plain values such as the source and the colour are carried over unchanged; only references
  // within the tree differ.
  EXPECT_EQ(clone.GetComponent<BoardSettings>()->source, "boards/clone.json");
  EXPECT_EQ(clone.Find("Vehicles/car_1")->GetComponent<VehicleLook>()->color,
            tmpl.Find("Vehicles/car_1")->GetComponent<VehicleLook>()->color);
  std::string why;
  // The reason is passed out through the pointer, and the message is put together only after the
  // call and only on failure.
  EXPECT_TRUE(world.CheckInvariants(&why)) << why;
}

}  // namespace
}  // namespace game
