#include "app/PlayCommand.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <epoxy/gl.h>
#include <unistd.h>

#include "app/Arguments.h"
#include "app/AutoplayCommand.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/frontend/audio/AudioOutput.h"
#include "app/LevelView.h"
#include "engine/frontend/Window.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Clock.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiInput.h"
#include "game/app/GameApp.h"
#include "game/flow/UIManager.h"
#include "game/gameplay/GamePlayManager.h"
#include "game/gameplay/Vehicle.h"
#include "platform/Platform.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using app::LevelView;
using engine::frontend::Window;
using engine::frontend::WindowEvent;
using engine::frontend::WindowEventType;

constexpr int kExitUsage = 2;
constexpr int kMeasureFrames = 300;

// How long the process had been running when the statics were set up (loading the program and
// its libraries comes first), from the kernel's start time of the process, which it counts in
// clock ticks (10 ms here). 0 where that cannot be read.
double MillisecondsBeforeStatics() {
  std::FILE* f = std::fopen("/proc/self/stat", "r");
  if (!f) return 0.0;
  char buffer[1024] = {};
  const size_t n = std::fread(buffer, 1, sizeof buffer - 1, f);
  std::fclose(f);
  buffer[n] = '\0';
  // The command name (field 2) is in parentheses and may hold spaces: count from its end.
  const char* p = std::strrchr(buffer, ')');
  if (!p) return 0.0;
  unsigned long long startTicks = 0;
  int field = 2;
  for (const char* c = p + 1; *c && field < 22; ++c) {
    if (*c == ' ') {
      ++field;
      if (field == 22) startTicks = std::strtoull(c + 1, nullptr, 10);
    }
  }
  const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
  timespec now{};
  if (field != 22 || ticksPerSecond <= 0 || ::clock_gettime(CLOCK_BOOTTIME, &now) != 0) return 0.0;
  const double since = static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9 -
                       static_cast<double>(startTicks) / static_cast<double>(ticksPerSecond);
  return since > 0.0 ? since * 1000.0 : 0.0;
}

// Taken while the program's statics are set up; the process started kBeforeStaticsMs earlier.
const Clock::time_point kProcessStart = Clock::now();
const double kBeforeStaticsMs = MillisecondsBeforeStatics();

#ifdef CLEARWAY_DEBUG_KEYS
constexpr bool kDebugKeys = true;
#else
constexpr bool kDebugKeys = false;
#endif

int Refuse(const std::string& message) {
  std::fprintf(stderr, "clearway: %s\n", message.c_str());
  return kExitUsage;
}

double MillisecondsSince(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

double MillisecondsSinceProcessStart() { return kBeforeStaticsMs + MillisecondsSince(kProcessStart); }

struct Options {
  std::optional<fs::path> dataDir;
  bool measure = false;
  std::optional<std::string> platformFile;
  bool offline = false;
};

// Frames the loop may take to bring up the start scene before the first picture (it becomes
// active at the end of the first frame; the rest is a guard against a flow that never does).
constexpr int kStartSceneFrames = 20;

// Enter or Space presses the main button of the panel on top, when one is open: a banner's
// continue, the level complete panels' continue, the fail panel's revive or skip.
constexpr const char* kDefaultButtons[] = {
    "Canvas/BossLevelFUT/Card/ContinueButton",       "Canvas/LeaderBoardFUT/Card/ContinueButton",
    "Canvas/DoubleRoadFUT/Card/ContinueButton",      "Canvas/WalkingPeopleFUT/Card/ContinueButton",
    "Canvas/PausePanel/Card/ResumeButton",           "Canvas/LevelFailPanel/Card/ReviveAdButton",
    "Canvas/InitialLevelCompletePanel/Card/ContinueButton", "Canvas/LevelCompletePanel/Card/NoThanksButton",
    "TestAd/Close"};

void PressDefaultButton(engine::World& world) {
  for (const char* path : kDefaultButtons) {
    engine::GameObject* o = world.Find(path);
    if (!o) continue;
    if (auto* button = o->GetComponent<engine::Button>()) button->Click();
    return;
  }
}

// Escape opens the level's pause panel, or closes it when it is open.
void TogglePause() {
  game::UIManager* ui = game::UIManager::Instance;
  if (!ui) return;
  if (ui->pausePanel && ui->pausePanel->ActiveSelf()) {
    ui->PausePanelCloseButton();
  } else if (ui->outcome == game::UIManager::LevelOutcome::Playing) {
    ui->PauseButton();
  }
}

struct FrameTimes {
  std::vector<double> ms;
  double Percentile(double p) {
    if (ms.empty()) return 0.0;
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    return sorted[std::min(sorted.size() - 1, static_cast<size_t>(p * static_cast<double>(sorted.size())))];
  }
};

}  // namespace

fs::path DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute()) {
    return fs::path(xdg) / "clearway";
  }
  if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local" / "share" / "clearway";
  return fs::path(".clearway");
}

int RunPlay(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--data-dir") {
      if (i + 1 >= argc || std::string(argv[i + 1]).empty()) return Refuse("--data-dir needs a folder");
      o.dataDir = argv[++i];
      std::error_code ec;
      if (fs::exists(*o.dataDir, ec) && !fs::is_directory(*o.dataDir, ec)) {
        return Refuse("--data-dir " + o.dataDir->string() + " is not a folder");
      }
    } else if (arg == "--measure") {
      o.measure = true;
    } else if (arg == "--platform") {
      if (i + 1 >= argc || std::string(argv[i + 1]).empty()) return Refuse("--platform needs a platform file (docs/platform.md)");
      o.platformFile = argv[++i];
    } else if (arg == "--offline") {
      o.offline = true;
    } else {
      return Refuse("unknown option '" + arg + "' (see 'clearway --help')");
    }
  }
  // The platform file is read before anything opens, so a refused one leaves no window behind.
  platform::PlatformConfig config = platform::DefaultPlatformConfig();
  if (o.platformFile) {
    std::string error;
    std::optional<platform::PlatformConfig> read = ReadPlatformFile(*o.platformFile, &error);
    if (!read) return Refuse(error);
    config = std::move(*read);
  }
  if (o.offline) config.online = false;

  AutoplayOptions headlessInstead;
  headlessInstead.dataDir = std::nullopt;  // a player's progress is never played through
  if (!Window::DisplayAvailable()) {
    std::printf("clearway: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); playing headless instead:\n");
    std::fflush(stdout);
    return Autoplay(headlessInstead);
  }
  const double atMain = MillisecondsSinceProcessStart();
  std::string error;
  engine::frontend::WindowOptions windowOptions;
  windowOptions.title = "Clearway";
  // A multisampled window costs a third of a second to open and half again per frame on a
  // software rasteriser; the picture is clean enough without.
  windowOptions.samples = 0;
  std::unique_ptr<Window> window = Window::Open(windowOptions, &error);
  const double atWindow = MillisecondsSinceProcessStart();
  if (!window) {
    std::printf("clearway: no window could be opened (%s); playing headless instead:\n", error.c_str());
    std::fflush(stdout);
    return Autoplay(headlessInstead);
  }
  LevelView view;
  if (!view.Init(&error)) {
    std::fprintf(stderr, "clearway: the renderer could not start: %s\n", error.c_str());
    return 1;
  }

  const double atRenderer = MillisecondsSinceProcessStart();
  // The whole app, as `clearway run` drives it, but answered by a person: ads wait for their
  // close button, the wall clock is the system's and the game's random draws differ per launch.
  game::GameApp::Options appOptions;
  appOptions.dataDir = o.dataDir.value_or(DefaultDataDir());
  appOptions.platform = config;
  appOptions.interactive = true;
  appOptions.simulatedClock = false;
  appOptions.seed = std::nullopt;
  game::GameApp app(appOptions);
  if (!app.Ready()) {
    std::fprintf(stderr, "clearway: %s\n", app.Error().c_str());
    return 1;
  }
  game::GamePlayManager::debugKeysEnabled = kDebugKeys;

  engine::World& world = app.world();
  engine::FrameLoop& loop = app.loop();
  platform::Platform& phone = app.platform();
  phone.device().SetScreen(window->Width(), window->Height());
  // Sound: the game's clips are synthesised when the first frame is on screen, so that start-up
  // is not kept waiting; with no sound device it falls back to a silent driver and the game
  // plays on.
  engine::frontend::AudioOutput audio;
  bool audioStarted = false;
  // The start scene becomes active at the end of the first frame: run it now, so the first
  // picture already shows it. From there the app's own flow decides where to go.
  bool startSceneUp = false;
  const int listener = world.scenes().AddSceneLoadedListener([&startSceneUp](engine::Scene&) { startSceneUp = true; });
  app.Start();
  for (int i = 0; i < kStartSceneFrames && !startSceneUp; ++i) loop.StepFrame();
  world.scenes().RemoveSceneLoadedListener(listener);
  const double atGame = MillisecondsSinceProcessStart();

  const double frameBudget = 1.0 / std::max(window->RefreshRate(), 30);
  std::vector<WindowEvent> events;
  FrameTimes frameTimes;
  std::optional<double> firstFrameMs;
  double firstDrawnMs = 0;
  auto last = Clock::now();
  auto lastPresented = last;
  bool running = true;
  long frames = 0;
  while (running) {
    const auto frameStart = Clock::now();
    const int width = window->Width(), height = window->Height();
    events.clear();
    window->PollEvents(events);
    for (const WindowEvent& e : events) {
      switch (e.type) {
        case WindowEventType::Quit: running = false; break;
        case WindowEventType::Tap: {
          // The UI first (it counts pixels from the bottom), then the board. A paused board takes
          // no taps.
          const glm::vec2 fromBottom(e.pixel.x, static_cast<float>(height) - e.pixel.y);
          const bool paused = world.clock().TimeScale() <= engine::Clock::kPausedTimeScale;
          if (engine::UiInput::Click(world, fromBottom, width, height)) break;
          if (game::Vehicle* vehicle = paused ? nullptr : LevelView::VehicleAt(world, e.pixel, width, height)) {
            vehicle->OnTap();
          }
          break;
        }
        case WindowEventType::Key:
          // While a text field has the focus the keys are typing: only these edit or end it.
          if (engine::InputField* field = engine::InputField::Focused()) {
            if (e.key == engine::Key::Backspace) field->Backspace();
            if (e.key == engine::Key::Enter || e.key == engine::Key::Escape) field->EndEdit();
            break;
          }
          if (e.key == engine::Key::Escape) {
            TogglePause();
          } else if (e.key == engine::Key::F) {
            window->ToggleFullscreen();
          } else if (e.key == engine::Key::Enter || e.key == engine::Key::Space) {
            PressDefaultButton(world);
          } else if ((e.key == engine::Key::T || e.key == engine::Key::R) && kDebugKeys) {
            engine::Input::PressKey(e.key);
          }
          break;
        case WindowEventType::Text:
          if (engine::InputField* field = engine::InputField::Focused()) field->Type(e.text);
          break;
        case WindowEventType::Resized: phone.device().SetScreen(width, height); break;
        case WindowEventType::FocusGained: phone.focus().Set(true); break;
        case WindowEventType::FocusLost: phone.focus().Set(false); break;
      }
    }

    const auto now = Clock::now();
    const double elapsed = std::chrono::duration<double>(now - last).count();
    last = now;
    loop.Advance(elapsed);
    view.Observe(world);
    if (audioStarted) audio.Pump(world);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    view.Draw(world, width, height);
    if (o.measure) {
      // The frame's own work, with the GL queue drained, and without the wait for the display.
      glFinish();
      if (frames > 0) frameTimes.ms.push_back(MillisecondsSince(frameStart));
    }
    if (!firstFrameMs && o.measure) {
      glFinish();
      firstDrawnMs = MillisecondsSinceProcessStart();
    }
    window->Present();
    const auto presented = Clock::now();
    if (frames > 0) phone.device().PresentedFrame(std::chrono::duration<double>(presented - lastPresented).count());
    lastPresented = presented;
    ++frames;
    if (!firstFrameMs) firstFrameMs = MillisecondsSinceProcessStart();
    if (!audioStarted) {
      audio.Init();  // silent, never failing, when there is no device
      audioStarted = true;
    }
    if (world.QuitRequested()) running = false;
    if (o.measure && frames >= kMeasureFrames) running = false;
    // The frame rate the game asks for, capped by the device's quality tier, paces the frames;
    // the display's rate is the fastest they go. Without vsync the loop keeps to it by itself.
    const int rate = engine::RenderSettings::FrameRate();
    const double budget = rate > 0 ? std::max(frameBudget, 1.0 / rate) : frameBudget;
    if (!window->VsyncOn() || budget > frameBudget) {
      const double spent = std::chrono::duration<double>(Clock::now() - frameStart).count();
      if (spent < budget) std::this_thread::sleep_for(std::chrono::duration<double>(budget - spent));
    }
  }
  if (o.measure) {
    std::printf("first frame presented %.1f ms after start (main %.1f, window %.1f, renderer %.1f, game %.1f, "
                "drawn %.1f); frame time median %.2f ms, 95th percentile %.2f ms over %zu frames (%s, %s, vsync %s)\n",
                firstFrameMs.value_or(0.0), atMain, atWindow, atRenderer, atGame, firstDrawnMs,
                frameTimes.Percentile(0.5),
                frameTimes.Percentile(0.95),
                frameTimes.ms.size(), window->VideoDriver(), window->GlDescription().c_str(),
                window->VsyncOn() ? "on" : "off");
  }
  return 0;
}

}  // namespace app
