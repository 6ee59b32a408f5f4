// The limits of a board file and its strict parse: each number at its bound is played, just past
// it refused with one line naming the place; oversized lists, repeated keys and numbers no double
// holds are refused too.

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "engine/catalogue/AssetCatalogue.h"
#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "game/gameplay/BoardBuilder.h"
#include "game/headless/HeadlessGame.h"

namespace game {
namespace {

using engine::Json;
using L = BoardLimits;

// A small sound board with every kind of entry and every tuning value.
Json Board() {
  // The tests that start from this board change one place and blame any error on that change, so
  // it must stay valid JSON and read without error. The parse result is dereferenced unchecked.
  return *engine::ParseJson(R"({
    "format": 1, "walkingPeople": true,
    "camera": {"orthographicSize": 10},
    "tuning": {"maxSpeed": 50, "rewindSpeed": 1, "rewindDuration": 2, "hitForceOnOtherVehicle": 100,
               "colliderCenter": [0, 0.5, 0],
               "colliderSizes": {"Smaller": [1, 1, 1.5], "Normal": [1, 1, 2], "Bigger": [1.2, 1.2, 3.5]}},
    "roads": [{"center": [0, 0], "size": [3, 40], "yaw": 0}],
    "vehicles": [{"name": "car_1", "position": [0, 0.6, -4], "yaw": 0, "size": "Normal",
                  "direction": "Forward", "waypoints": [[0, 0.6, 30]]}],
    "pedestrians": [{"name": "ped_1", "start": [-3, 0, 5], "end": [3, 0, 5], "walkingSpeed": 3,
                     "delayAtEndPoint": 1}]
  })");
}

// An empty result means the board was read. The name passed here heads the refusals, so the
// expected texts below begin with "b.json: ".
std::string ReadError(const Json& doc) { return ReadBoard(doc, "b.json").error; }

// Each row names one number, its bounds and the message for leaving them. The loop writes values
// at and beyond those bounds into a fresh board and compares the whole error text, so a changed
// limit or wording must be changed here too.
TEST(BoardLimits, EveryNumberIsPlayedAtItsBoundsAndRefusedJustPast) {
  struct Case {
    const char* name;
    // It returns a reference into the document passed in, so assigning to the result edits that
    // document. The lambdas spell out "-> Json&" because a deduced return type would be a copy and
    // the edit would be lost.
    std::function<Json&(Json&)> at;  // the number's place in the document
    double lowest, highest;          // the bounds it may take; NAN-free, so "past" is below / above
    // With an open bound the loop reads lowest + 0.001 as the smallest good value and adds lowest
    // itself to the refused ones. For maxSpeed, 0.001 is read and 0 is refused.
    bool lowestOpen;                 // the lower bound itself is refused (speeds)
    const char* path;
    // One message serves both sides of the range, so a value that is too small and one that is too
    // large must give the same text.
    const char* why;  // the message after "b.json: <path>: "
  };
  const double C = L::kCoordinate;
  const std::vector<Case> cases = {
      {"vehicle x", [](Json& d) -> Json& { return d["vehicles"][0]["position"][0]; }, -C, C, false,
       "vehicles[0].position", "every value must be from -1000 to 1000"},
      {"vehicle z", [](Json& d) -> Json& { return d["vehicles"][0]["position"][2]; }, -C, C, false,
       "vehicles[0].position", "every value must be from -1000 to 1000"},
      {"waypoint", [](Json& d) -> Json& { return d["vehicles"][0]["waypoints"][0][2]; }, -C, C, false,
       "vehicles[0].waypoints[0]", "every value must be from -1000 to 1000"},
      {"pedestrian start", [](Json& d) -> Json& { return d["pedestrians"][0]["start"][1]; }, -C, C, false,
       "pedestrians[0].start", "every value must be from -1000 to 1000"},
      {"pedestrian end", [](Json& d) -> Json& { return d["pedestrians"][0]["end"][0]; }, -C, C, false,
       "pedestrians[0].end", "every value must be from -1000 to 1000"},
      {"road centre", [](Json& d) -> Json& { return d["roads"][0]["center"][1]; }, -C, C, false, "roads[0].center",
       "every value must be from -1000 to 1000"},
      {"road width", [](Json& d) -> Json& { return d["roads"][0]["size"][0]; }, 0.05, 2000, false, "roads[0].size",
       "every value must be from 0.05 to 2000"},
      {"road yaw", [](Json& d) -> Json& { return d["roads"][0]["yaw"]; }, -360, 360, false, "roads[0].yaw",
       "must be from -360 to 360"},
      {"vehicle yaw", [](Json& d) -> Json& { return d["vehicles"][0]["yaw"]; }, -360, 360, false, "vehicles[0].yaw",
       "must be from -360 to 360"},
      {"framing", [](Json& d) -> Json& { return d["camera"]["orthographicSize"]; }, 0.5, 1000, false,
       "camera.orthographicSize", "must be from 0.5 to 1000"},
      {"collider centre", [](Json& d) -> Json& { return d["tuning"]["colliderCenter"][0]; }, -100, 100, false,
       "tuning.colliderCenter", "every value must be from -100 to 100"},
      {"collider width", [](Json& d) -> Json& { return d["tuning"]["colliderSizes"]["Smaller"][0]; }, 0.05, 100,
       false, "tuning.colliderSizes.Smaller", "every value must be from 0.05 to 100"},
      {"collider length", [](Json& d) -> Json& { return d["tuning"]["colliderSizes"]["Bigger"][2]; }, 0.05, 100,
       false, "tuning.colliderSizes.Bigger", "every value must be from 0.05 to 100"},
      {"vehicle speed", [](Json& d) -> Json& { return d["tuning"]["maxSpeed"]; }, 0, 1000, true, "tuning.maxSpeed",
       "must be greater than 0 and at most 1000"},
      {"playback rate", [](Json& d) -> Json& { return d["tuning"]["rewindSpeed"]; }, 0, 1000, true,
       "tuning.rewindSpeed", "must be greater than 0 and at most 1000"},
      {"walking speed", [](Json& d) -> Json& { return d["pedestrians"][0]["walkingSpeed"]; }, 0, 1000, true,
       "pedestrians[0].walkingSpeed", "must be greater than 0 and at most 1000"},
      {"playback length", [](Json& d) -> Json& { return d["tuning"]["rewindDuration"]; }, 0, 600, false,
       "tuning.rewindDuration", "must be from 0 to 600"},
      {"pause", [](Json& d) -> Json& { return d["pedestrians"][0]["delayAtEndPoint"]; }, 0, 600, false,
       "pedestrians[0].delayAtEndPoint", "must be from 0 to 600"},
      {"shove", [](Json& d) -> Json& { return d["tuning"]["hitForceOnOtherVehicle"]; }, 0, 10000, false,
       "tuning.hitForceOnOtherVehicle", "must be from 0 to 10000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // For the road width this gives "b.json: roads[0].size: every value must be from 0.05 to
    // 2000". For a list the path stops at the list and does not name the element.
    const std::string refused = std::string("b.json: ") + c.path + ": " + c.why;
    // Inside: the bounds (the lower one unless it is open), and a little inside an open one.
    for (double v : {c.lowestOpen ? c.lowest + 0.001 : c.lowest, c.highest}) {
      // A new board for each value keeps the edit under test the only difference from a board
      // known to be good.
      Json d = Board();
      c.at(d) = v;
      EXPECT_EQ(ReadError(d), "") << v;
    }
    // Past them, just and by far: what the physics and the transforms cannot hold.
    std::vector<double> outside = {c.highest + 0.01 * (c.highest - c.lowest), 1e19, 3e38};
    // An open lower bound counts as outside, although the same number would be accepted for a
    // closed one such as rewindDuration.
    if (c.lowestOpen) outside.push_back(c.lowest);
    // One hundredth of the range is the step past a bound. For a coordinate from -1000 to 1000 the
    // step is 20, giving -1020 here and 1020 above.
    outside.push_back(c.lowest - 0.01 * (c.highest - c.lowest));
    // The last value depends on the sign of the lower bound. A negative bound gets a huge negative
    // number, a positive one gets half of itself (0.05 gives 0.025, still above zero), and zero
    // gets -1e-30, which a check with a tolerance would let through.
    outside.push_back(c.lowest < 0 ? -1e19 : (c.lowest > 0 ? c.lowest * 0.5 : -1e-30));
    for (double v : outside) {
      Json d = Board();
      c.at(d) = v;
      EXPECT_EQ(ReadError(d), refused) << v;
    }
  }
}

// Each list is filled to its limit and must be read, then given one entry more and refused by
// count. The limits come from BoardLimits, so the test follows them when they change, as long as
// the entry makers still give sound entries.
TEST(BoardLimits, ListsAreCappedBeforeTheirEntriesAreRead) {
  struct Case {
    const char* name;
    size_t limit;
    std::function<Json&(Json&)> list;
    // Entries have to be sound at every index below the limit, with distinct names for vehicles
    // and pedestrians, or the full list would be refused for a reason other than its length.
    std::function<Json(size_t)> entry;  // the i-th entry, sound on its own
    const char* path;
  };
  const std::vector<Case> cases = {
      {"vehicles", L::kMaxVehicles, [](Json& d) -> Json& { return d["vehicles"]; },
       [](size_t i) {
         // Vehicles stand 9 apart from x = -900, so car 0 is at -900 and car 211 at 999. Car 212
         // would be at 1008, past the coordinate bound of 1000, so a vehicle limit above 212 needs
         // a smaller spacing here.
         const double x = -900.0 + 9.0 * static_cast<double>(i);
         return Json{{"name", "car_" + std::to_string(i)}, {"position", {x, 0.6, 0}}, {"size", "Smaller"},
                     {"direction", "Forward"}, {"waypoints", {{x, 0.6, 900}}}};
       },
       "vehicles"},
      {"pedestrians", L::kMaxPedestrians, [](Json& d) -> Json& { return d["pedestrians"]; },
       [](size_t i) {
         // The start and end share a z that grows with the index, so each pedestrian gets its own
         // parallel path from x = -3 to x = 3.
         return Json{{"name", "ped_" + std::to_string(i)}, {"start", {-3, 0, 5.0 + static_cast<double>(i)}},
                     {"end", {3, 0, 5.0 + static_cast<double>(i)}}};
       },
       "pedestrians"},
      {"roads", L::kMaxRoads, [](Json& d) -> Json& { return d["roads"]; },
       [](size_t) { return Json{{"center", {0, 0}}, {"size", {3, 40}}}; }, "roads"},
      {"waypoints", L::kMaxWaypoints, [](Json& d) -> Json& { return d["vehicles"][0]["waypoints"]; },
       [](size_t i) { return Json::array({0, 0.6, 30.0 + static_cast<double>(i)}); }, "vehicles[0].waypoints"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Json full = Board();
    // Drops the entry that Board() supplies, so the list holds exactly the number pushed below and
    // no leftover is counted.
    c.list(full) = Json::array();
    for (size_t i = 0; i < c.limit; ++i) c.list(full).push_back(c.entry(i));
    EXPECT_EQ(ReadError(full), "") << "the limit itself is played";

    // Built from the full list that was just accepted, so the one added entry is the only possible
    // cause of the refusal.
    Json over = full;
    c.list(over).push_back(c.entry(c.limit));
    // The message gives both the limit and the number found, so for a limit of N it ends in "at
    // most N, found N+1".
    EXPECT_EQ(ReadError(over), std::string("b.json: ") + c.path + ": too many entries: at most " +
                                   std::to_string(c.limit) + ", found " + std::to_string(c.limit + 1));
    // The count is the first fault: entries past the limit are never looked at.
    Json spoilt = over;
    // A string is no valid entry for any of these lists. If entries were read before the count,
    // this would bring up a different error from the one for the list that is merely too long.
    c.list(spoilt).back() = "not an entry";
    EXPECT_EQ(ReadError(spoilt), ReadError(over));
  }
}

// A usual JSON parse keeps one value for a repeated key and hides the other, so these cases go in
// as text rather than as a parsed document. The expected path leads to the repeated key itself,
// with list indexes, as in vehicles[1].yaw.
TEST(BoardLimits, AKeyRepeatedInAnyObjectIsRefusedWithItsPath) {
  struct Case {
    const char* text;
    const char* expected;  // empty: the board is read
  };
  // The braces are left out so that a case can put more keys after these ones inside the same
  // object.
  const std::string car = R"("name": "car_1", "position": [0, 0.6, 0], "size": "Normal", "direction": "Forward",
                             "waypoints": [[0, 0.6, 30]])";
  const std::string car2 = R"("name": "car_2", "position": [5, 0.6, 0], "size": "Normal", "direction": "Forward",
                              "waypoints": [[5, 0.6, 30]])";
  const std::vector<Case> cases = {
      {R"({"format": 1, "format": 1, "vehicles": [{CAR}]})", "b.json: format: the key appears twice in one object"},
      {R"({"format": 1, "vehicles": [{CAR}], "vehicles": [{CAR}]})",
       "b.json: vehicles: the key appears twice in one object"},
      {R"({"format": 1, "vehicles": [{CAR}, {CAR2, "yaw": 0, "yaw": 90}]})",
       "b.json: vehicles[1].yaw: the key appears twice in one object"},
      {R"({"format": 1, "vehicles": [{CAR, "name": "car_9"}]})",
       "b.json: vehicles[0].name: the key appears twice in one object"},
      {R"({"format": 1, "tuning": {"colliderSizes": {"Normal": [1, 1, 2], "Normal": [1, 1, 3]}}, "vehicles": [{CAR}]})",
       "b.json: tuning.colliderSizes.Normal: the key appears twice in one object"},
      {R"({"format": 1, "roads": [{"center": [0, 0], "size": [3, 9]}, {"center": [0, 0], "size": [3, 9], "size": [3, 9]}],
           "vehicles": [{CAR}]})",
       "b.json: roads[1].size: the key appears twice in one object"},
      {R"({"format": 1, "camera": {"orthographicSize": 10}, "vehicles": [{CAR}, {CAR2}], "camera": {}})",
       "b.json: camera: the key appears twice in one object"},
      // The same key in different objects is no repeat, however deep the lists around them.
      {R"({"format": 1, "camera": {"orthographicSize": 10}, "vehicles": [{CAR}, {CAR2}]})", ""},
      // A repeat is found before a syntax error later in the file.
      {R"({"format": 1, "format": 1, "vehicles": [})", "b.json: format: the key appears twice in one object"},
  };
  // Turns a template into full JSON. A token includes the opening brace but not the closing one,
  // so {CAR, "name": "car_9"} becomes car_1's object with a second name at its end.
  auto expand = [&](std::string text) {
    // The longer token must go first, since {CAR is the beginning of {CAR2. The other way round,
    // {CAR2} would become car_1's text followed by a stray 2.
    for (auto [token, value] : {std::pair{std::string("{CAR2"), "{" + car2}, std::pair{std::string("{CAR"), "{" + car}}) {
      // The search starts from the beginning after each replacement. It ends because the inserted
      // text does not contain the token.
      for (size_t at; (at = text.find(token)) != std::string::npos;) text.replace(at, token.size(), value);
    }
    return text;
  };
  for (const Case& c : cases) {
    const std::string text = expand(c.text);
    SCOPED_TRACE(text);
    const BoardReadResult read = ReadBoardText(text, "b.json");
    EXPECT_EQ(read.error, c.expected);
    // Error and board exclude each other: a refused text must not leave a partly read board
    // behind.
    EXPECT_EQ(read.board.has_value(), std::string(c.expected).empty());
    // The builder has to give the same reason as the reader, word for word.
    EXPECT_EQ(BuildBoardText(text, "b.json").error, c.expected);
  }
}

// However the file spells its keys, a refusal is the one line the tools print, and the file and the
// catalogue refuse it alike.
TEST(BoardLimits, ARefusalStaysOneLineWhateverTheKeysHold) {
  // The two expected texts differ in the file name given, and for repeated keys in the wording
  // too: the reader gives a path, while the catalogue quotes the key after "invalid JSON".
  struct Case {
    const char* text;
    const char* fromFile;     // ReadBoardText's reason
    const char* fromContent;  // the catalogue's, through the board factory
  };
  // In these raw strings \n is a JSON escape, so the parsed key holds a real line break. The
  // expected "\\n" is a backslash and an n, the form that keeps the message on one line.
  const Case cases[] = {
      // A line break in a vehicle's key.
      {R"({"format": 1, "vehicles": [{"name": "car_1", "position": [0, 0.6, 0], "\nze": "Normal",
                                      "direction": "Forward", "waypoints": [[0, 0.6, 30]]}]})",
       "b.json: vehicles[0].\\nze: unknown key (expected one of: name, position, yaw, size, direction, waypoints, color)",
       "boards/b.json: vehicles[0].\\nze: unknown key (expected one of: name, position, yaw, size, direction, "
       "waypoints, color)"},
      // Repeated keys with a line break, and the empty key repeated.
      {R"({"format": 1, "a\nb": 1, "a\nb": 2, "vehicles": []})", "b.json: a\\nb: the key appears twice in one object",
       "boards/b.json: invalid JSON: the key \"a\\nb\" appears twice in one object"},
      {R"({"format": 1, "": 1, "": 2, "vehicles": []})", "b.json: the key appears twice in one object",
       "boards/b.json: invalid JSON: the key \"\" appears twice in one object"},
  };
  engine::AssetCatalogue catalogue(HeadlessGame::DefaultContentDir(), BuildBoard);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReadBoardText(c.text, "b.json").error, c.fromFile);
    // The text is passed in directly, and "boards/b.json" is the name that heads the message.
    EXPECT_EQ(catalogue.MakeTemplate(c.text, "boards/b.json").error, c.fromContent);
  }
}

// The refusal must come from the JSON parse, wherever the number stands. Some of these texts have
// other things to refuse, such as an unknown key, yet "not valid JSON" is still the expected
// reason.
TEST(BoardLimits, NumbersNoDoubleHoldsAreRefusedAnywhereInTheFile) {
  // A 1 with 400 zeros is 1e400 written out, while the largest double is about 1.8e308. It covers
  // plain digits, where 1e309 covers the exponent form.
  const std::string huge = "1" + std::string(400, '0');
  const std::string places[] = {
      R"({"format": 1, "vehicles": [{"name": "a", "position": [0, 0.6, X], "size": "Normal", "direction": "Forward", "waypoints": [[0, 0.6, 30]]}]})",
      R"({"format": X, "vehicles": []})",
      R"({"format": 1, "unknown": {"deep": [[X]]}, "vehicles": []})",
      R"({"format": 1, "tuning": {"maxSpeed": X}, "vehicles": []})",
  };
  for (const std::string& number : {std::string("1e309"), std::string("-1e309"), huge, "-" + huge}) {
    // Taken by value, because the next line overwrites the placeholder and the template is needed
    // again for the next number.
    for (std::string text : places) {
      // Replaces the first capital X, so a template must not contain another one before the place
      // meant for the number.
      text.replace(text.find('X'), 1, number);
      // Cut short so that a failure does not print hundreds of digits.
      SCOPED_TRACE(text.substr(0, 120));
      const BoardReadResult read = ReadBoardText(text, "b.json");
      EXPECT_FALSE(read.board);
      // Searching backwards from position 0 can only match at the start, so this tests the prefix
      // and leaves the parser's own wording open.
      EXPECT_EQ(read.error.rfind("b.json: not valid JSON: ", 0), 0u) << read.error;
      EXPECT_EQ(read.error.find('\n'), std::string::npos);
    }
  }
}

// The level scene's way in: a refused board fails its load with the error logged, nothing thrown.
TEST(BoardLimits, TheCatalogueRefusesTheSameFilesAndLogsWhy) {
  namespace fs = std::filesystem;
  const fs::path content = fs::temp_directory_path() / ("clearway-limits-" + std::to_string(::getpid()));
  fs::create_directories(content / "boards");
  // Z stands for the vehicle's z position and must be the first capital Z in the text.
  const std::string car = R"({"name": "a", "position": [0, 0.6, Z], "size": "Normal", "direction": "Forward",
                              "waypoints": [[0, 0.6, 30]]})";
  // The number arrives as text because values such as 1e309 could not be passed as a double.
  auto board = [&](const std::string& z) {
    return R"({"format": 1, "vehicles": [)" + std::string(car).replace(car.find('Z'), 1, z) + "]}";
  };
  // "sound" is the control. "huge" and "long" hold numbers beyond a double, "far" is valid JSON
  // but outside the coordinate bounds, and "repeat" has a key twice.
  const std::vector<std::pair<std::string, std::string>> files = {
      {"sound", board("0")},
      {"huge", board("1e309")},
      {"long", board("1" + std::string(400, '0'))},
      {"far", board("-1e19")},
      {"repeat", R"({"format": 1, "format": 1, "vehicles": [)" + std::string(car).replace(car.find('Z'), 1, "0") + "]}"},
  };
  // The manifest is put together by hand, with the file stem as the address and a path relative to
  // the content directory. The entry for far.json has the address "far" and the path
  // "boards/far.json".
  std::string manifest = R"({"format": 1, "assets": [)";
  for (size_t i = 0; i < files.size(); ++i) {
    std::ofstream(content / "boards" / (files[i].first + ".json")) << files[i].second;
    manifest += (i ? ", " : "") + std::string(R"({"address": ")") + files[i].first + R"(", "path": "boards/)" +
                files[i].first + R"(.json"})";
  }
  std::ofstream(content / "boards" / "manifest.json") << manifest + "]}";

  // Must exist before the loads below, since their errors are looked up in it.
  engine::LogCapture log;
  engine::AssetCatalogue catalogue(content, BuildBoard);
  // The manifest itself is sound and has to load, although four of the five boards it lists are to
  // be refused.
  ASSERT_TRUE(catalogue.LoadManifest(content / "boards" / "manifest.json"));
  // Shows that the directory, manifest and factory work, so the failures below come from the
  // contents of the files.
  EXPECT_EQ(catalogue.LoadNow("sound")->Status(), engine::AssetStatus::Succeeded);
  for (const char* refused : {"huge", "long", "far", "repeat"}) {
    SCOPED_TRACE(refused);
    const auto handle = catalogue.LoadNow(refused);
    EXPECT_EQ(handle->Status(), engine::AssetStatus::Failed);
    // For "far" the error must begin "AssetCatalogue: cannot load 'far': boards/far.json: ". What
    // follows depends on the fault and is not checked.
    EXPECT_EQ(handle->Error().rfind(std::string("AssetCatalogue: cannot load '") + refused + "': boards/" + refused +
                                        ".json: ",
                                    0),
              0u)
        << handle->Error();
    // The text kept on the handle must also be in the log, so someone reading only the log sees
    // the full reason.
    EXPECT_TRUE(log.Contains(handle->Error()));
  }
  fs::remove_all(content);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// Every reader of a board file from outside goes through the strict reader: a file added to a
// headless game (screenshots, tests) refuses a repeated key exactly as the catalogue does.
TEST(BoardLimits, BoardFilesFromOutsideTheCatalogueAreReadStrictlyToo) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("clearway-repeated-" + std::to_string(::getpid()) + ".json");
  std::ofstream(file) << R"({"format": 1, "format": 1, "vehicles": [{"name": "car_1", "position": [0, 0.6, 0],
                             "size": "Normal", "direction": "Forward", "waypoints": [[0, 0.6, 30]]}]})";
  HeadlessGame game({HeadlessGame::DefaultContentDir()});
  std::string error;
  EXPECT_FALSE(game.AddBoardFile("Test/Repeated", file, &error));
  // Looks for the reason anywhere in the message, as the file name in front of it is not part of
  // what is tested.
  EXPECT_NE(error.find("format: the key appears twice in one object"), std::string::npos) << error;
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace game
