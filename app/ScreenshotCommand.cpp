/*
 * Plays one level headless up to a chosen game time, with taps given on the command line, and
 * writes a picture of it as a PNG. RunScreenshot first settles the options, the board and the
 * tapped names, then opens the offscreen picture, and only then opens the level and steps it. Each
 * step is followed by the taps that have come due, and near the end by a look at the world for the
 * effects. Refused input returns 2, a picture that cannot be opened or written returns 1.
 */
#include "app/ScreenshotCommand.h"

#include "app/AppScreenshot.h"
#include "app/Arguments.h"
#include "app/OffscreenPicture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/catalogue/AssetCatalogue.h"
#include "app/LevelView.h"
#include "engine/log/Log.h"
#include "game/gameplay/GamePlayManager.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/Vehicle.h"
#include "game/headless/HeadlessGame.h"

namespace app {
namespace {

namespace fs = std::filesystem;
constexpr int kExitUsage = 2;
constexpr double kLongest = 600.0;
// Puffs live about a second: the effects follow the last seconds before the picture.
constexpr double kEffectsWindow = 2.0;

int Refuse(const std::string& message) {
  std::fprintf(stderr, "clearway screenshot: %s\n", message.c_str());
  return kExitUsage;
}

// Used for --at and for each tap's time, so both share the range from 0 to 600.
std::optional<double> ParseSeconds(const std::string& text) {
  const std::optional<double> v = ParseNumber(text);
  if (!v || *v < 0.0 || *v > kLongest) return std::nullopt;
  return v;
}

// Only digits get through, and at most six of them, so std::stoi sees nothing above 999999 and can
// neither throw nor overflow. Signs and spaces are refused.
std::optional<int> ParseCount(const std::string& text, int lo, int hi) {
  if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  const int v = std::stoi(text);
  if (v < lo || v > hi) return std::nullopt;
  return v;
}

struct Tap {
  std::string vehicle;
  double time;
};

// The level is optional only so that a missing --level can be told apart from a given one;
// ParseOptions refuses to finish without it.
struct Options {
  std::optional<int> level;
  std::string board;
  double at = 1.0;
  std::vector<Tap> taps;
  int width = 540;
  int height = 960;
  std::string out;
};

// Returns the message for the first fault, or nullopt when the options can be used. On success the
// taps are in time order.
std::optional<std::string> ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Every option here takes a value, so the next argument is consumed before the option is even
    // recognised. When there is none, the option's own branch refuses.
    const std::optional<std::string> value = i + 1 < argc ? std::optional<std::string>(argv[i + 1]) : std::nullopt;
    if (value) ++i;
    if (arg == "--level") {
      if (!value || !(o.level = ParseCount(*value, 1, 100000))) return "--level needs a level number of 1 or more";
    } else if (arg == "--board") {
      if (!value || value->empty()) return "--board needs a catalogue address or a board file";
      o.board = *value;
    } else if (arg == "--at") {
      const std::optional<double> at = value ? ParseSeconds(*value) : std::nullopt;
      if (!at) return "--at needs a game time in seconds from 0 to 600";
      o.at = *at;
    } else if (arg == "--taps") {
      if (!value || value->empty()) return "--taps needs NAME@SECONDS[,NAME@SECONDS...], e.g. car_3@0.5";
      size_t begin = 0;
      // The end is included so that a trailing comma is caught: "a@1," has 4 characters, begin
      // reaches 4, and the empty item found there is refused. Without the comma begin becomes 4
      // against a size of 3 and the loop ends.
      while (begin <= value->size()) {
        const size_t end = std::min(value->find(',', begin), value->size());
        const std::string item = value->substr(begin, end - begin);
        // The last '@' splits the item, so a name may contain one itself. Position 0 would mean an
        // empty name and is refused below.
        const size_t at = item.rfind('@');
        const std::optional<double> t = at != std::string::npos ? ParseSeconds(item.substr(at + 1)) : std::nullopt;
        if (at == 0 || !t) return "--taps needs NAME@SECONDS[,NAME@SECONDS...], e.g. car_3@0.5 (bad: '" + item + "')";
        o.taps.push_back({item.substr(0, at), *t});
        begin = end + 1;
      }
    } else if (arg == "--size") {
      // Splits at the first 'x': "540x960" gives 540 and 960, while "540x960x2" leaves "960x2",
      // which ParseCount refuses.
      const size_t x = value ? value->find('x') : std::string::npos;
      const std::optional<int> w = x != std::string::npos ? ParseCount(value->substr(0, x), 16, 4096) : std::nullopt;
      const std::optional<int> h = x != std::string::npos ? ParseCount(value->substr(x + 1), 16, 4096) : std::nullopt;
      if (!w || !h) return "--size needs WIDTHxHEIGHT in pixels, each from 16 to 4096, e.g. 540x960";
      o.width = *w;
      o.height = *h;
    } else if (arg == "--out") {
      if (!value || value->empty()) return "--out needs a file name ending in .png";
      o.out = *value;
    } else {
      return "unknown option '" + arg + "'";
    }
  }
  if (!o.level) return "missing --level N";
  if (o.out.empty()) return "missing --out FILE.png";
  if (fs::path(o.out).extension() != ".png") return "--out needs a file name ending in .png";
  const fs::path folder = fs::path(o.out).parent_path();
  std::error_code ec;
  // An empty parent path means the current folder and needs no check. With the error code, a path
  // that cannot be examined counts as not a folder and does not throw.
  if (!folder.empty() && !fs::is_directory(folder, ec)) return "--out: the folder " + folder.string() + " does not exist";
  std::stable_sort(o.taps.begin(), o.taps.end(), [](const Tap& a, const Tap& b) { return a.time < b.time; });
  return std::nullopt;
}

// The names of the board's vehicles, or none when the board cannot be loaded.
std::optional<std::set<std::string>> VehicleNames(engine::AssetCatalogue& catalogue, const std::string& address) {
  auto handle = catalogue.LoadNow(address);
  if (!handle || !handle->Result()) {
    catalogue.Release(handle);
    return std::nullopt;
  }
  // The names are copied, so they outlast the handle released below. A board without a "Vehicles"
  // child gives an empty set, not nullopt: it can still be drawn, but any tap on it is refused.
  std::set<std::string> names;
  if (const engine::GameObject* vehicles = handle->Result()->FindChild("Vehicles")) {
    for (size_t i = 0; i < vehicles->ChildCount(); ++i) names.insert(vehicles->Child(i).Name());
  }
  catalogue.Release(handle);
  return names;
}

}  // namespace

int RunScreenshot(int argc, char** argv) {
  // The whole app rather than one level.
  for (int i = 1; i < argc; ++i) {
    // Looked for before ParseOptions, which does not know --app and would refuse it. The arguments
    // are passed on whole.
    if (std::string(argv[i]) == "--app") return RunAppScreenshot(argc, argv);
  }
  Options o;
  if (auto fault = ParseOptions(argc, argv, o)) return Refuse(*fault);
  engine::SetMinLogLevel(engine::LogLevel::Warning);

  game::HeadlessGame headless({game::HeadlessGame::DefaultContentDir()});
  if (!headless.Ready()) return Refuse("the board catalogue could not be read");
  // --level is needed even with --board, because OpenLevel below takes the number along with the
  // address.
  std::string address = o.board.empty() ? game::LevelController::AddressFor(*o.level) : o.board;
  if (!headless.catalogue().Has(address)) {
    std::error_code ec;
    if (o.board.empty()) return Refuse("level " + std::to_string(*o.level) + " has no board ('" + address + "')");
    if (!fs::is_regular_file(o.board, ec)) {
      return Refuse("unknown board '" + o.board + "': not a catalogue address nor a board file");
    }
    // A board file outside the catalogue (a board being made).
    address = "file:" + o.board;
    // Once registered under the "file:" address, the board is loaded through the catalogue like
    // any other.
    std::string error;
    if (!headless.AddBoardFile(address, o.board, &error)) return Refuse(error);
  }
  // Loading the board once beforehand turns an unreadable board or a mistyped vehicle name into a
  // refusal, before any drawing or simulation starts.
  const std::optional<std::set<std::string>> names = VehicleNames(headless.catalogue(), address);
  if (!names) return Refuse("board '" + address + "' could not be loaded");
  for (const Tap& t : o.taps) {
    if (!names->count(t.vehicle)) return Refuse("--taps names no vehicle of the board: '" + t.vehicle + "'");
  }

  // The GL context first: without one there is no picture, and nothing to simulate for.
  std::string error;
  OffscreenPicture picture;
  if (!picture.Open(o.width, o.height, &error)) {
    std::fprintf(stderr, "clearway screenshot: %s\n", error.c_str());
    return 1;
  }
  app::LevelView& view = picture.view();

  engine::World& world = headless.world();
  headless.OpenLevel(*o.level, o.board.empty() ? std::string() : address);
  size_t nextTap = 0;
  // Time adds up from steps, so the sum may land a hair below the target; the slack avoids an
  // extra frame then. With --at 0 no frame is stepped.
  while (world.clock().Time() + 1e-9 < o.at) {
    picture.SizeCamera(world);
    headless.loop().StepFrame();
    game::GamePlayManager* gpm = game::GamePlayManager::Instance;
    const bool loaded = gpm && gpm->vehicles;
    // Taps that come due before the vehicles exist stay queued and all go off after the first step
    // that finds them loaded. A tap is made after the step that reaches its time.
    while (loaded && nextTap < o.taps.size() && o.taps[nextTap].time <= world.clock().Time() + 1e-9) {
      const Tap& tap = o.taps[nextTap++];
      // The vehicle may be gone by now. Its tap is then dropped, and since the index has already
      // moved on, later taps are not held up.
      if (engine::GameObject* v = gpm->vehicles->gameObject().FindChild(tap.vehicle); v && !v->IsDestroyed()) {
        if (auto* vehicle = v->GetComponent<game::Vehicle>()) vehicle->OnTap();
      }
    }
    // With --at 5 the view observes from second 3 on; with --at 1 the limit is below zero and
    // every frame is observed.
    if (world.clock().Time() >= o.at - kEffectsWindow) view.Observe(world);
  }
  if (!picture.Write(world, o.out, &error)) {
    std::fprintf(stderr, "clearway screenshot: %s\n", error.c_str());
    return 1;
  }
  // Prints the time the clock really reached, which can lie up to a step past the one asked for.
  std::printf("%s: level %d (%s) at %.2f s, %dx%d\n", o.out.c_str(), *o.level, address.c_str(), world.clock().Time(),
              o.width, o.height);
  return 0;
}

}  // namespace app
