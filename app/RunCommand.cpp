#include "app/RunCommand.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/AppInputs.h"
#include "app/Arguments.h"
#include "app/RunEvents.h"
#include "app/RunScript.h"
#include "app/ScriptPlayer.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneManager.h"
#include "game/app/GameApp.h"
#include "platform/Platform.h"

namespace app {
namespace {

constexpr int kExitUsage = 2;
constexpr double kDefaultSeconds = 30.0;
constexpr double kLongestRun = 86400.0;
// Frame times are sums of steps; the last frame may land a hair short of the end.
constexpr double kTimeSlack = 1e-9;

struct Options {
  AppInputs inputs;
  double seconds = kDefaultSeconds;
};

int Refuse(const std::string& message) {
  std::fprintf(stderr, "clearway run: %s\n", message.c_str());
  return kExitUsage;
}

std::optional<std::string> ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::optional<std::string> fault;
    if (o.inputs.Take(argc, argv, i, fault)) {
      if (fault) return fault;
      continue;
    }
    const std::string arg = argv[i];
    if (arg == "--seconds") {
      const std::optional<double> s = i + 1 < argc ? ParseNumber(argv[++i]) : std::nullopt;
      if (!s || *s <= 0.0 || *s > kLongestRun) return "--seconds needs unscaled seconds above 0 and at most 86400";
      o.seconds = *s;
    } else {
      return "unknown option '" + arg + "' (see 'clearway --help')";
    }
  }
  return o.inputs.Load();
}

// Puts the previous log sink and level back however the run ends.
class LogSinkScope {
 public:
  explicit LogSinkScope(engine::LogSink sink)
      : previousLevel_(engine::MinLogLevel()), previous_(engine::SetLogSink(std::move(sink))) {}
  ~LogSinkScope() {
    engine::SetLogSink(std::move(previous_));
    engine::SetMinLogLevel(previousLevel_);
  }
  LogSinkScope(const LogSinkScope&) = delete;
  LogSinkScope& operator=(const LogSinkScope&) = delete;

 private:
  engine::LogLevel previousLevel_;
  engine::LogSink previous_;
};

void WriteLine(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
}

}  // namespace

int RunRun(int argc, char** argv) {
  // Every input is read and checked before the app exists: a refused run prints nothing on stdout
  // and touches no stored progress.
  Options o;
  if (auto fault = ParseOptions(argc, argv, o)) return Refuse(*fault);
  const game::GameApp::Options appOptions = o.inputs.AppOptions();

  // What the app logs while it is being built (a store moved aside, say) belongs to the run, but
  // only once the app could be built at all: until then the lines wait here.
  std::vector<std::string> held;
  bool holding = true;
  const engine::Clock* clock = nullptr;
  RunEvents events(
      [&](std::string_view line) {
        if (holding) {
          held.emplace_back(line);
        } else {
          WriteLine(line);
        }
      },
      [&clock] { return clock ? clock->RealTime() : 0.0; });
  LogSinkScope logScope([&events](engine::LogLevel level, std::string_view text) { events.Log(level, text); });
  engine::SetMinLogLevel(engine::LogLevel::Info);

  auto app = std::make_unique<game::GameApp>(appOptions);
  if (!app->Ready()) {
    events.End("");  // closes the stream: nothing of this run reaches stdout
    std::fprintf(stderr, "clearway run: %s\n", app->Error().c_str());
    return 1;
  }
  engine::World& world = app->world();
  clock = &world.clock();
  holding = false;
  for (const std::string& line : held) WriteLine(line);
  held.clear();

  app->SetPrefsListener([&events](std::string_view key, const engine::Json& value) { events.Prefs(key, value); });
  world.scenes().AddSceneLoadedListener([&events](engine::Scene& scene) { events.Scene(scene.Name()); });
  app->platform().SetObserver(&events);
  ScriptPlayer player(o.inputs.Script(), world, app->platform());

  int status = 0;
  app->Start();
  try {
    while (world.clock().RealTime() + kTimeSlack < o.seconds) {
      player.RunDue(world.clock().RealTime());
      app->loop().StepFrame();
      // Like the app quitting: the frame in which it was asked for is the last one.
      if (player.QuitAsked() || world.QuitRequested()) break;
    }
  } catch (const std::exception& e) {
    // The game keeps its exceptions inside the frame; one that gets out is a bug, reported in the
    // stream so that the run still ends with its end line.
    engine::LogError(std::string("run: the app stopped on an exception: ") + e.what());
    status = 1;
  }
  events.End(world.ActiveScene().Name());
  std::fflush(stdout);
  // The app shuts down with the stream closed; the observer outlives it.
  app.reset();
  return status;
}

}  // namespace app
