/*
 * Plays the scripted app frame by frame without a window and writes the last frame as a PNG.
 * Options are parsed and their files read first, then the offscreen GL picture opens, then the app
 * is made and started. Each turn of the loop sizes the camera, runs the script actions that are
 * due and steps one frame, until the requested time or a quit. Refused input exits with 2; a
 * failure of GL, the app or the writing exits with 1.
 */
#include "app/AppScreenshot.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AppInputs.h"
#include "app/Arguments.h"
#include "app/OffscreenPicture.h"
#include "app/ScriptPlayer.h"
#include "engine/core/World.h"
#include "app/LevelView.h"
#include "engine/log/Log.h"
#include "game/app/GameApp.h"

namespace app {
namespace {

namespace fs = std::filesystem;
constexpr int kExitUsage = 2;
constexpr double kDefaultAt = 3.0;
constexpr double kLongest = 86400.0;
// Puffs live about a second: the effects follow the last seconds before the picture.
constexpr double kEffectsWindow = 2.0;
// The clock's floating-point value can land a hair under the target; without the slack,
// 2.9999999999 against 3.0 would cost one frame too many.
constexpr double kTimeSlack = 1e-9;

struct Options {
  AppInputs inputs;
  double at = kDefaultAt;
  int width = 540;
  int height = 960;
  std::string out;
};

int Refuse(const std::string& message) {
  std::fprintf(stderr, "clearway screenshot: %s\n", message.c_str());
  return kExitUsage;
}

std::optional<int> ParseCount(const std::string& text, int lo, int hi) {
  // Six digits at most keep stoi within int, and the digit test keeps out signs and spaces, so
  // stoi cannot throw here.
  if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  const int v = std::stoi(text);
  if (v < lo || v > hi) return std::nullopt;
  return v;
}

std::optional<std::string> ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::optional<std::string> fault;
    if (o.inputs.Take(argc, argv, i, fault)) {
      if (fault) return fault;
      continue;
    }
    const std::string arg = argv[i];
    if (arg == "--app") continue;
    // Every remaining option takes a value, so it is consumed before the name is looked at; a
    // missing one reaches the branches as empty and is refused there.
    const std::optional<std::string> value = i + 1 < argc ? std::optional<std::string>(argv[i + 1]) : std::nullopt;
    if (value) ++i;
    if (arg == "--at") {
      const std::optional<double> at = value ? ParseNumber(*value) : std::nullopt;
      if (!at || *at < 0.0 || *at > kLongest) return "--at needs unscaled seconds from 0 to 86400";
      o.at = *at;
    } else if (arg == "--size") {
      // For 540x960 the x is at 3, giving 540 and 960; a second x, as in 540x960x2, lands in the
      // height text and fails the digit test.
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
      return "unknown option '" + arg + "' for --app";
    }
  }
  if (o.out.empty()) return "missing --out FILE.png";
  if (fs::path(o.out).extension() != ".png") return "--out needs a file name ending in .png";
  // A bare file name has an empty parent, which means the current folder and needs no check.
  const fs::path folder = fs::path(o.out).parent_path();
  std::error_code ec;
  if (!folder.empty() && !fs::is_directory(folder, ec)) return "--out: the folder " + folder.string() + " does not exist";
  return o.inputs.Load();
}

}  // namespace

int RunAppScreenshot(int argc, char** argv) {
  Options o;
  if (auto fault = ParseOptions(argc, argv, o)) return Refuse(*fault);
  engine::SetMinLogLevel(engine::LogLevel::Warning);

  // The GL context first: without one there is no picture, and nothing to run the app for.
  std::string error;
  OffscreenPicture picture;
  if (!picture.Open(o.width, o.height, &error)) {
    std::fprintf(stderr, "clearway screenshot: %s\n", error.c_str());
    return 1;
  }
  app::LevelView& view = picture.view();

  game::GameApp app(o.inputs.AppOptions());
  if (!app.Ready()) {
    std::fprintf(stderr, "clearway screenshot: %s\n", app.Error().c_str());
    return 1;
  }
  engine::World& world = app.world();
  ScriptPlayer player(o.inputs.Script(), world, app.platform());
  app.Start();
  // The same frames as `clearway run` with the same inputs: the picture is the moment it reports.
  while (world.clock().RealTime() + kTimeSlack < o.at) {
    picture.SizeCamera(world);
    player.RunDue(world.clock().RealTime());
    app.loop().StepFrame();
    // With the default of 3 s the effects start watching once the clock reaches 1 s; for a time
    // below 2 s the bound is negative and each stepped frame is observed.
    if (world.clock().RealTime() >= o.at - kEffectsWindow) view.Observe(world);
    // A quit ends the run early, and the picture is still written, of the moment the app stopped
    // at.
    if (player.QuitAsked() || world.QuitRequested()) break;
  }
  if (!picture.Write(world, o.out, &error)) {
    std::fprintf(stderr, "clearway screenshot: %s\n", error.c_str());
    return 1;
  }
  std::printf("%s: the app at %.3f s (%s), %dx%d\n", o.out.c_str(), world.clock().RealTime(),
              world.ActiveScene().Name().c_str(), o.width, o.height);
  return 0;
}

}  // namespace app
