/*
 * Plays one board headless at a chosen frame time and prints what happens as JSON lines. The
 * arguments become options, the board is resolved to a catalogue address, and the names given for
 * taps and traces are checked against its template before the level opens. Contacts and departures
 * reach the output through Vehicle's static callbacks, while taps, playbacks, outcomes and poses
 * are found by looking at the world after each frame. Both ways write through one EventStream
 * stamped with the world's game time, so the callbacks must be cleared before that stream goes
 * away.
 */
#include "app/SimCommand.h"

#include "app/Arguments.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/math/Rotation.h"
#include "game/flow/UIManager.h"
#include "game/gameplay/GameConstant.h"
#include "game/gameplay/BoardBuilder.h"
#include "game/gameplay/GamePlayManager.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/Vehicle.h"
#include "game/gameplay/VehicleRewind.h"
#include "game/gameplay/WalkingPeople.h"
#include "game/headless/HeadlessGame.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using engine::Json;
using OrderedJson = nlohmann::ordered_json;

constexpr int kExitUsage = 2;
// Also the upper bound for --seconds and for the time of a tap. Without --seconds it ends the run
// of a board that neither finishes nor settles.
constexpr double kLongestRun = 600.0;
// Game seconds played on after the first win or failure when --seconds is absent, so that what
// follows the outcome is still reported.
constexpr double kAfterTheEnd = 3.0;
// Frame times: finer than a millisecond only multiplies the frames of a run (600 s at 1e-9 s
// would be 6e11 of them) without playing any differently; coarser than 0.1 s steps through walls.
constexpr double kShortestFrame = 0.001;
constexpr double kLongestFrame = 0.1;

struct Tap {
  std::string vehicle;
  double time;
  bool done = false;
};

// An empty `level` means the board's own level number, or 1 if it has none; an empty `seconds`
// lets the run decide for itself when to stop.
struct Options {
  std::string board;
  std::optional<int> level;
  double dt = 0.005;
  std::optional<double> seconds;
  std::vector<Tap> taps;
  std::vector<std::string> traces;
};

// Hands back the exit code so that a caller can refuse and return in one statement; stderr keeps
// the message out of the event stream.
int Refuse(const std::string& message) {
  std::fprintf(stderr, "clearway sim: %s\n", message.c_str());
  return kExitUsage;
}

// Accepts 1 to 100000 and nothing after the digits: "12x" stops the conversion at 2 of 3
// characters and is refused. Text with no number, or one too large for a long, makes std::stol
// throw, which comes back as empty too.
std::optional<int> ParseInt(const std::string& text) {
  try {
    size_t used = 0;
    const long v = std::stol(text, &used);
    if (used != text.size() || v < 1 || v > 100000) return std::nullopt;
    return static_cast<int>(v);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// Numbers in the event stream are rounded so the text is stable across platforms' last digits.
// `scale` is a power of ten: 1e6 keeps microseconds. Dividing (not multiplying by 1e-6) gives the
// double nearest to the decimal, which prints as that decimal.
double Round(double v, double scale) {
  // For example, 1.23456789 at scale 1e6 becomes 1234567.89, rounds to 1234568 and comes back as
  // 1.234568.
  const double r = std::round(v * scale) / scale;
  return r == 0.0 ? 0.0 : r;  // no "-0"
}

Json Vec(const glm::vec3& v) { return Json::array({Round(v.x, 1e4), Round(v.y, 1e4), Round(v.z, 1e4)}); }

// Holds a pointer to the clock, so the world that owns the clock must outlive the stream.
class EventStream {
 public:
  explicit EventStream(const engine::Clock& clock) : clock_(&clock) {}
  void Emit(const char* event, OrderedJson fields = OrderedJson::object()) {
    // The ordered kind of JSON keeps insertion order, so a line starts with "t" and "event" and
    // then has the fields as the caller listed them.
    OrderedJson line;
    line["t"] = Round(clock_->Time(), 1e6);
    line["event"] = event;
    for (auto& [k, v] : fields.items()) line[k] = v;
    const std::string text = line.dump();
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
  }

 private:
  const engine::Clock* clock_;
};

// Returns the fault text, or empty when `o` is filled in. A repeated --level, --dt or --seconds
// replaces the earlier one, while --tap and --trace add up.
std::optional<std::string> ParseOptions(int argc, char** argv, Options& o) {
  if (argc < 2) return "missing BOARD (a catalogue address or a board file)";
  o.board = argv[1];
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    // Takes the next argument and moves `i` past it, so the loop does not read the value as an
    // option; empty when the option is the last argument.
    auto value = [&](const char* name) -> std::optional<std::string> {
      if (i + 1 >= argc) return std::nullopt;
      (void)name;
      return std::string(argv[++i]);
    };
    if (arg == "--level") {
      auto v = value("--level");
      if (!v || !(o.level = ParseInt(*v))) return "--level needs a level number of 1 or more";
    } else if (arg == "--dt") {
      auto v = value("--dt");
      std::optional<double> d = v ? ParseNumber(*v) : std::nullopt;
      if (!d || *d < kShortestFrame || *d > kLongestFrame) return "--dt needs a frame time in seconds, from 0.001 to 0.1";
      o.dt = *d;
    } else if (arg == "--seconds") {
      auto v = value("--seconds");
      std::optional<double> d = v ? ParseNumber(*v) : std::nullopt;
      if (!d || *d < 0.0 || *d > kLongestRun) return "--seconds needs a game time from 0 to 600";
      o.seconds = *d;
    } else if (arg == "--tap") {
      auto v = value("--tap");
      // Splits at the last '@', so a name may contain one itself: "a@b@2" taps "a@b" at 2 s. With
      // no '@' the time stays empty and the option is refused.
      const size_t at = v ? v->rfind('@') : std::string::npos;
      std::optional<double> t = at != std::string::npos ? ParseNumber(v->substr(at + 1)) : std::nullopt;
      if (!v || at == 0 || !t || *t < 0.0 || *t > kLongestRun) return "--tap needs NAME@SECONDS, e.g. car_3@1.25";
      o.taps.push_back({v->substr(0, at), *t});
    } else if (arg == "--trace") {
      auto v = value("--trace");
      if (!v || v->empty()) return "--trace needs the name of a vehicle or pedestrian";
      o.traces.push_back(*v);
    } else {
      return "unknown option '" + arg + "'";
    }
  }
  // Taps in time order; equal times keep the order given.
  std::stable_sort(o.taps.begin(), o.taps.end(), [](const Tap& a, const Tap& b) { return a.time < b.time; });
  return std::nullopt;
}

const char* OutcomeName(game::UIManager::LevelOutcome o) {
  switch (o) {
    case game::UIManager::LevelOutcome::Playing: return "Playing";
    case game::UIManager::LevelOutcome::Won: return "Won";
    case game::UIManager::LevelOutcome::Failed: return "Failed";
  }
  return "Playing";
}

}  // namespace

// Returns 2 for whatever is refused before play, and 0 once the run is over, whether the board was
// won, lost or left unfinished.
int RunSim(int argc, char** argv) {
  Options o;
  if (auto fault = ParseOptions(argc, argv, o)) return Refuse(*fault);

  // Console texts go to stderr; only at warning level, so stdout stays the event stream.
  engine::SetMinLogLevel(engine::LogLevel::Warning);

  game::HeadlessGame headless({game::HeadlessGame::DefaultContentDir(), o.dt});
  if (!headless.Ready()) return Refuse("the board catalogue could not be read");
  engine::World& world = headless.world();

  std::string address = o.board;
  int level = 1;
  // The catalogue is asked first, so an address wins over a file of the same name.
  if (headless.catalogue().Has(o.board)) {
    level = game::LevelController::LevelOfAddress(o.board).value_or(1);
  } else if (std::error_code ec; fs::is_regular_file(o.board, ec)) {
    // Read here, not by the headless game's own loader, so that the file meets the same strict
    // reader as the catalogue's boards (a key repeated in an object is refused too).
    const std::optional<std::string> text = ReadTextFile(o.board);
    if (!text) return Refuse(o.board + ": cannot be read");
    engine::TemplateResult built = game::BuildBoardText(*text, o.board);
    if (!built.Ok()) return Refuse(built.error);
    // The "file:" prefix marks the template's address as coming from a file; from here on both
    // kinds of board are loaded by address alike.
    address = "file:" + o.board;
    if (!headless.catalogue().AddTemplate(address, std::move(built.object))) {
      return Refuse("board file " + o.board + " could not be added");
    }
  } else {
    // Also what a name the file system cannot even look up (one too long, say) comes to.
    return Refuse("unknown board '" + o.board + "': not a catalogue address nor a board file");
  }
  // Applied last, so --level overrides the number derived from the address.
  if (o.level) level = *o.level;

  // Every tapped and traced name must be on the board.
  {
    auto handle = headless.catalogue().LoadNow(address);
    if (!handle || !handle->Result()) return Refuse("board '" + o.board + "' could not be loaded: " +
                                                    (handle ? handle->Error() : std::string("unknown")));
    // Copies of the names, because the handle is released before they are checked.
    std::set<std::string> names;
    if (const engine::GameObject* vehicles = handle->Result()->FindChild("Vehicles")) {
      for (size_t i = 0; i < vehicles->ChildCount(); ++i) names.insert(vehicles->Child(i).Name());
    }
    // Pedestrians can be traced but not tapped, hence two sets.
    std::set<std::string> traceable = names;
    if (const engine::GameObject* peds = handle->Result()->FindChild("Pedestrians")) {
      for (size_t i = 0; i < peds->ChildCount(); ++i) traceable.insert(peds->Child(i).Name());
    }
    headless.catalogue().Release(handle);
    for (const Tap& t : o.taps) {
      if (!names.count(t.vehicle)) return Refuse("--tap names no vehicle of the board: '" + t.vehicle + "'");
    }
    for (const std::string& t : o.traces) {
      if (!traceable.count(t)) return Refuse("--trace names no vehicle or pedestrian of the board: '" + t + "'");
    }
  }

  EventStream out(world.clock());
  // These callbacks are static and capture `out` by reference, so they must not outlive this
  // function. They are set before the level opens, so that no early event is missed.
  game::Vehicle::events.contact = [&out](game::Vehicle& v, engine::GameObject& other) {
    out.Emit("contact", {{"vehicle", v.gameObject().Name()}, {"other", other.Name()}});
  };
  game::Vehicle::events.pedestrianContact = [&out](game::Vehicle& v, engine::GameObject& p, bool fatal) {
    out.Emit("pedestrianContact", {{"vehicle", v.gameObject().Name()}, {"pedestrian", p.Name()}, {"fatal", fatal}});
  };
  game::Vehicle::events.left = [&out](game::Vehicle& v) {
    out.Emit("left", {{"vehicle", v.gameObject().Name()},
                      {"vehiclesLeft", game::GamePlayManager::Instance ? game::GamePlayManager::Instance->vehiclesCount : 0}});
  };
  // Declared after `out` and `headless`, so it is destroyed before them on the way out: nothing
  // that happens while the game is torn down can reach a stream that is gone.
  struct ResetHooks {
    ~ResetHooks() { game::Vehicle::events = {}; }
  } resetHooks;

  headless.OpenLevel(level, address);

  bool loaded = false;
  auto outcome = game::UIManager::LevelOutcome::Playing;
  std::optional<double> endedAt;
  // Last seen state per recorder, compared with the current one to report only the changes.
  std::map<const game::VehicleRewind*, bool> rewinding;
  size_t nextTap = 0;
  double lastTapTime = o.taps.empty() ? 0.0 : o.taps.back().time;

  engine::FrameLoop& loop = headless.loop();
  const double limit = o.seconds.value_or(kLongestRun);
  // Frame times are sums of steps, so the small slack prevents an extra frame when the sum lands a
  // hair below the limit. With --seconds 0 no frame runs and only the "end" line is printed.
  while (world.clock().Time() + 1e-9 < limit) {
    loop.StepFrame();
    const double now = world.clock().Time();
    game::GamePlayManager* gpm = game::GamePlayManager::Instance;
    game::UIManager* ui = game::UIManager::Instance;
    if (!loaded && gpm && gpm->vehicles) {
      loaded = true;
      out.Emit("loaded", {{"vehicles", gpm->vehiclesCount}, {"moves", gpm->movesCount}});
    }
    // Taps fire on the first frame whose game time has reached them, once the board is there.
    while (loaded && nextTap < o.taps.size() && o.taps[nextTap].time <= now + 1e-9) {
      const Tap& tap = o.taps[nextTap++];
      game::Vehicle* vehicle = nullptr;
      // Looked up anew for each tap, since a vehicle that was on the board at the start may have
      // left by now. Its tap is still reported, with a default result.
      if (engine::GameObject* node = gpm->vehicles ? &gpm->vehicles->gameObject() : nullptr) {
        if (engine::GameObject* v = node->FindChild(tap.vehicle); v && !v->IsDestroyed()) {
          vehicle = v->GetComponent<game::Vehicle>();
        }
      }
      game::Vehicle::TapResult r = vehicle ? vehicle->OnTap() : game::Vehicle::TapResult{};
      // Written after OnTap has run, so "moves" is the count that the tap leaves behind.
      out.Emit("tap", {{"vehicle", tap.vehicle}, {"accepted", r.accepted}, {"predictedBlocked", r.predictedBlocked},
                       {"moves", gpm->movesCount}});
    }
    // Playbacks beginning and ending.
    for (game::VehicleRewind* rec : world.FindObjectsOfType<game::VehicleRewind>()) {
      // A recorder seen for the first time starts as false, so one that is already rewinding still
      // gets its "playbackStart".
      bool& was = rewinding[rec];
      if (rec->isRewinding && !was) out.Emit("playbackStart", {{"vehicle", rec->gameObject().Name()}});
      if (!rec->isRewinding && was) {
        out.Emit("playbackEnd", {{"vehicle", rec->gameObject().Name()},
                                 {"position", Vec(rec->transform().Position())},
                                 {"yaw", Round(rec->transform().EulerAngles().y, 1e3)}});
      }
      was = rec->isRewinding;
    }
    if (ui && ui->outcome != outcome) {
      outcome = ui->outcome;
      if (outcome == game::UIManager::LevelOutcome::Won) {
        out.Emit("won", {{"movesLeft", gpm ? gpm->movesCount : 0}});
      } else if (outcome == game::UIManager::LevelOutcome::Failed) {
        out.Emit("failed", {{"reason", ui->failReason == game::UIManager::FailReason::PedestrianHit ? "Collided"
                                                                                                    : "OutOfMoves"}});
      }
      // Only the first ending sets the time, so a later change of outcome does not prolong the
      // run.
      if (outcome != game::UIManager::LevelOutcome::Playing && !endedAt) endedAt = now;
    }
    for (const std::string& name : o.traces) {
      engine::GameObject* obj = nullptr;
      if (game::LevelController* lc = game::LevelController::Instance; lc && lc->currentLevel) {
        // Vehicles come first, so a name shared with a pedestrian traces the vehicle. Once the
        // object is gone its pose lines simply stop.
        obj = lc->currentLevel->Find("Vehicles/" + name);
        if (!obj) obj = lc->currentLevel->Find("Pedestrians/" + name);
      }
      if (obj && !obj->IsDestroyed()) {
        out.Emit("pose", {{"name", name}, {"position", Vec(obj->transform().Position())},
                          {"yaw", Round(obj->transform().EulerAngles().y, 1e3)}});
      }
    }
    // With --seconds the run goes to its limit, even past a win or failure. Otherwise a board that
    // ended at 4.2 s stops on the first frame at or after 7.2 s.
    if (!o.seconds) {
      if (endedAt && now >= *endedAt + kAfterTheEnd - 1e-9) break;
      // Without an ending, the run stops early only when the level is loaded, every tap has been
      // sent and nothing is left in motion to change the result.
      if (!endedAt && loaded && nextTap == o.taps.size() && now >= lastTapTime) {
        if (game::GamePlayManager::Settled(world)) break;
      }
    }
  }

  game::GamePlayManager* gpm = game::GamePlayManager::Instance;
  out.Emit("end", {{"state", OutcomeName(outcome)},
                   {"moves", gpm ? gpm->movesCount : 0},
                   {"vehiclesLeft", gpm ? gpm->vehiclesCount : 0}});
  std::fflush(stdout);
  return 0;
}

}  // namespace app
