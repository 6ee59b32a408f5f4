// One player's session on one data folder, played as launches of `clearway run` that are each
// killed with SIGKILL at a seeded random point: a wall-clock moment anywhere in the launch, or
// just after the n-th change the app makes to a file of the data folder (so that the kill lands
// in the middle of a save). Each launch continues where the last one left off: the menu, a
// purchase in the store, the current level played through, its reward. After every kill what a
// player would find at the next start is checked:
// - the preferences store passes SQLite's integrity check and the game's own open accepts it;
// - the store's ledger and the other JSON files of the folder parse, and every line of the
//   services' JSON-lines logs parses;
// - progress never goes back, and nothing the run reported as saved before it died (its stdout is
//   read as it streams) is missing: coins, the level, the purchase flags.
// After the last kill, one launch that is left to run shows that every purchase the store charged
// for was granted.
//
// The run's stdout is block-buffered, so the reported saves are those of the whole blocks that
// reached the pipe; each is reported after it was committed, so whatever was reported was saved.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/app/RunScriptBuilder.h"
#include "engine/log/Log.h"
#include "engine/prefs/SqlitePrefs.h"
#include "game/boards/BlockingRelation.h"
#include "game/boards/BoardModel.h"
#include "game/boards/BoardSolver.h"
#include "game/boards/BoardValidator.h"
#include "game/gameplay/LevelController.h"
#include "game/headless/HeadlessGame.h"
#include "tests/engine/prefs/TempDir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

#if defined(__SANITIZE_ADDRESS__)
#define CLEARWAY_KILL_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CLEARWAY_KILL_TEST_SANITIZED 1
#endif
#endif

// Under the sanitizers a launch takes about five times as long: half the kills keep the pass short.
#ifdef CLEARWAY_KILL_TEST_SANITIZED
constexpr int kKills = 50;
#else
constexpr int kKills = 100;
#endif
// Launches that end on their own (the kill drawn after their end) do not count as kills.
constexpr int kMostLaunches = kKills * 4;
constexpr uint32_t kSeed = 20261225;
constexpr double kStep = 0.005;
constexpr double kLaunchTimeout = 60.0;  // wall seconds: a launch that takes longer hangs

// How the stand-ins answer: ads close themselves after a second (watched), the purchase sheet
// answers quickly with "buy", and the device facts are fixed so that launches repeat.
const char* const kPlatform = R"({
  "viewer": {"closeAfter": 1},
  "store": {"sheetLatency": 0.3},
  "device": {"memoryMB": [{"at": 0, "mb": 4000}], "fps": [{"at": 0, "fps": 60}],
             "battery": [{"at": 0, "level": 0.9, "discharging": false}]}
})";

// --- the session's script ---------------------------------------------------------------------

// Screen paths (docs/screens.md, docs/shop.md).
const std::string kMenuCoins = "MenuCanvas/TopBar/Coins";
const std::string kMenuNoAds = "MenuCanvas/TopBar/RemoveAdsButton";
const std::string kPlay = "MenuCanvas/PlayButton";
const std::string kLevels = "MenuCanvas/LevelsButton";
const std::string kAckOk = "InAppPurchaser/AckDialog/Card/OkButton";
const std::string kShopClose = "ShopCanvas/ShopPanel/Card/CloseButton";
const std::vector<std::string> kBanners = {
    "Canvas/LeaderBoardFUT/Card/ContinueButton", "Canvas/WalkingPeopleFUT/Card/ContinueButton",
    "Canvas/DoubleRoadFUT/Card/ContinueButton", "Canvas/BossLevelFUT/Card/ContinueButton"};
const std::vector<std::string> kOfferPacks = {"NoAdsPack",   "NoAdsPlusPack", "StarterToolkitPack",
                                              "BuilderPack", "PowerUpsPack",  "GemsPack",
                                              "UltimatePack", "CrossNoAdsPack"};
const std::vector<std::string> kContinue = {"Canvas/InitialLevelCompletePanel/Card/ContinueButton",
                                            "Canvas/LevelCompletePanel/Card/NoThanksButton"};
std::string ShopRow(const std::string& row) {
  return "ShopCanvas/ShopPanel/Card/Viewport/Content/" + row + "/BuyButton";
}
std::string GridLevel(int level) { return "LevelGrid/Viewport/Content/Level_" + std::to_string(level); }

// Levels the session plays as they come. From the Hollow Car tutorial on (level 15) a level needs
// its lesson followed, so the session replays earlier levels from the level grid instead, which
// must not move the stored progress back.
constexpr int kLastLevelPlayed = 14;

// When things happen in a launch, in its seconds.
constexpr double kFirstLaunchPlaced = 1.545;  // a first launch opens the level straight away
constexpr double kShopOpen = 3.6;             // the menu is up (after the launch's app-open ad)
constexpr double kPlayPress = 5.0;
constexpr double kPressToPlaced = 0.515;  // the level scene opens half a second after the press
// Banners (first-use, hard level) are continued, then an offer pop-up closed, then the board's
// intro plays: the first tap waits for all of that.
constexpr double kBannerContinue = 0.3;
constexpr double kOfferClose = 1.8;
constexpr double kFirstTap = 4.5;
constexpr double kTapGap = 0.25;   // at least this much between taps
constexpr double kComplete = 4.0;  // from the last tap to the level-complete panel's button
constexpr double kEndAfterTaps = 9.0;

// What the session buys: mostly coins, sometimes power-ups (both consumed, so bought again and
// again), and ad removal once (owned from then on).
struct Product {
  std::string id;
  std::string path;  // the button that buys it
  int coins = 0;
  int powerUps = 0;  // of each kind
};
const Product kCoins1000 = {"clearway.coins1000", ShopRow("Coins1000"), 1000, 0};
const Product kPowerUpsPack = {"clearway.powerupspack", ShopRow("PowerUpsPack"), 0, 5};
const Product kNoAds = {"clearway.noads", kMenuNoAds, 0, 0};
constexpr int kNoAdsFromLaunch = 10;

using clearway_test::Script;

// The taps that clear level `level` when its board is placed in frame `placedFrame` of the run,
// none before frame `firstFrame`: the board tools' solver, with the pedestrians walking from the
// placement. Null when the tools cannot read or clear it.
std::optional<std::vector<game::BoardTap>> PlanTaps(int level, int placedFrame, int firstFrame) {
  game::BoardValidator::Options options;
  options.contentDir = game::HeadlessGame::DefaultContentDir();
  options.dt = kStep;
  const game::BoardValidator tools(options);
  std::string error;
  const std::optional<game::BoardValidator::Target> target =
      tools.TargetFor(game::LevelController::AddressFor(level), level, &error);
  if (!target) return std::nullopt;
  const std::optional<game::BoardValidator::LoadedBoard> loaded = tools.Load(*target, &error);
  if (!loaded) return std::nullopt;
  game::BoardModelSettings settings;
  settings.dt = kStep;
  settings.levelNumber = level;
  settings.loadFrame = placedFrame;
  const game::BoardModel model(loaded->board, settings);
  const game::BlockingRelation relation(model);
  game::BoardSolver::Options solverOptions = game::BoardValidator::SolverOptionsFor(*loaded);
  solverOptions.minGap = kTapGap;
  const game::BoardSolution solution = game::BoardSolver(relation).Solve(solverOptions, nullptr, firstFrame);
  if (!solution.solved) return std::nullopt;
  return solution.taps;
}

// A script action runs after the first frame whose time reaches its "at": half a step early
// lands it after exactly that frame.
double AfterFrame(int frame) { return (frame - 0.5) * kStep; }
int FrameAt(double seconds) { return static_cast<int>(std::lround(seconds / kStep)); }

// Plays level `level` on a board placed at `placed` seconds; returns when the launch may end, or
// null when there is no plan for it.
std::optional<double> PlayLevel(Script& script, int level, double placed) {
  const std::optional<std::vector<game::BoardTap>> taps =
      PlanTaps(level, FrameAt(placed), FrameAt(placed + kFirstTap));
  if (!taps || taps->empty()) return std::nullopt;
  for (const std::string& banner : kBanners) script.Click(placed + kBannerContinue, banner);
  for (const std::string& pack : kOfferPacks) {
    script.Click(placed + kOfferClose, "ShopCanvas/OfferPopUp/" + pack + "/CloseButton");
  }
  for (const game::BoardTap& tap : *taps) script.Tap(AfterFrame(tap.frame), tap.vehicle);
  const double last = AfterFrame(taps->back().frame);
  for (double extra : {0.0, 1.5}) {
    for (const std::string& button : kContinue) script.Click(last + kComplete + extra, button);
  }
  return last + kEndAfterTaps;
}

// --- a launch, and its kill ---------------------------------------------------------------------

struct KillPoint {
  double seconds = -1;  // wall seconds after the start; negative: not by time
  int write = 0;        // just after the n-th file change in the data folder; 0: not by writes
  std::string Describe() const {
    return write > 0 ? "after file change " + std::to_string(write) : "at " + std::to_string(seconds) + " s";
  }
};

struct Launch {
  std::string out;      // what reached the pipe
  bool killed = false;  // by our SIGKILL, not by its own end
  bool hung = false;
  int exitCode = -1;    // when it ended on its own
  double wallSeconds = 0;
  int writes = 0;       // file changes seen in the data folder
};

// A descriptor, closed however the launch ends.
struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

Launch RunLaunch(const std::vector<std::string>& args, const fs::path& dataDir, const fs::path& errFile,
                 const KillPoint& at) {
  Launch launch;
  Fd watch;
  watch.fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (watch.fd < 0 || ::inotify_add_watch(watch.fd, dataDir.c_str(), IN_MODIFY | IN_MOVED_TO) < 0) {
    ADD_FAILURE() << "inotify: " << std::strerror(errno);
    return launch;
  }
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe: " << std::strerror(errno);
    return launch;
  }
  Fd readEnd{pipeFds[0]};
  Fd writeEnd{pipeFds[1]};

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, writeEnd.fd, STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<std::string> all = {CLEARWAY_BINARY};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const auto start = Clock::now();
  const int spawned = ::posix_spawn(&pid, all.front().c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    ADD_FAILURE() << "posix_spawn: " << std::strerror(spawned);
    return launch;
  }
  ::close(writeEnd.fd);
  writeEnd.fd = -1;

  bool killSent = false;
  auto kill = [&] {
    if (!killSent) ::kill(pid, SIGKILL);
    killSent = true;
  };
  auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
  alignas(inotify_event) std::array<char, 65536> buffer;
  for (bool eof = false; !eof;) {
    if (!killSent && at.seconds >= 0 && elapsed() >= at.seconds) kill();
    if (!killSent && elapsed() > kLaunchTimeout) {
      launch.hung = true;
      kill();
    }
    double wait = 0.05;
    if (!killSent && at.seconds >= 0) wait = std::clamp(at.seconds - elapsed(), 0.0, wait);
    const timespec timeout = {0, static_cast<long>(wait * 1e9)};
    pollfd fds[2] = {{readEnd.fd, POLLIN, 0}, {watch.fd, POLLIN, 0}};
    if (::ppoll(fds, 2, &timeout, nullptr) < 0 && errno != EINTR) {
      ADD_FAILURE() << "ppoll: " << std::strerror(errno);
      kill();
      break;
    }
    // The file changes first: the kill should land as close after the change as it can.
    if (fds[1].revents & POLLIN) {
      ssize_t n;
      while ((n = ::read(watch.fd, buffer.data(), buffer.size())) > 0) {
        for (ssize_t i = 0; i < n;) {
          const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + i);
          ++launch.writes;
          if (at.write > 0 && launch.writes >= at.write) kill();
          i += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
      }
    }
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      const ssize_t n = ::read(readEnd.fd, buffer.data(), buffer.size());
      if (n > 0) {
        launch.out.append(buffer.data(), static_cast<size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        eof = true;
      }
    }
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  launch.wallSeconds = elapsed();
  launch.killed = killSent && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  if (WIFEXITED(status)) launch.exitCode = WEXITSTATUS(status);
  return launch;
}

// The complete lines of a launch's stdout (a killed one may end inside a line), each parsed; a
// line that is not JSON is a fault of the stream and is reported in `bad`.
std::vector<Json> EventsOf(const std::string& out, std::string& bad) {
  std::vector<Json> events;
  const size_t end = out.rfind('\n');
  if (end == std::string::npos) return events;
  std::istringstream in(out.substr(0, end + 1));
  for (std::string line; std::getline(in, line);) {
    Json e = Json::parse(line, nullptr, false);
    if (e.is_object()) {
      events.push_back(std::move(e));
    } else if (bad.empty()) {
      bad = line;
    }
  }
  return events;
}

// --- what a player finds at the next start ---------------------------------------------------------

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The preferences store, read from a copy so that the check leaves the data folder exactly as the
// kill left it (opening folds SQLite's log back into the database).
struct SavedPrefs {
  bool exists = false;
  std::string integrity;                   // PRAGMA integrity_check, one line
  std::vector<std::string> gameOpenErrors;  // what the game's own store logged opening it
  std::map<std::string, Json> values;

  int Int(const std::string& key, int absent = 0) const {
    const auto it = values.find(key);
    return it != values.end() && it->second.is_number_integer() ? it->second.get<int>() : absent;
  }
};

void CopyStore(const fs::path& dataDir, const fs::path& to) {
  fs::remove_all(to);
  fs::create_directories(to);
  for (const char* name : {"prefs.db", "prefs.db-wal", "prefs.db-journal"}) {
    if (fs::exists(dataDir / name)) fs::copy_file(dataDir / name, to / name);
  }
}

SavedPrefs ReadPrefs(const fs::path& dataDir, const fs::path& scratch) {
  SavedPrefs saved;
  if (!fs::exists(dataDir / "prefs.db")) return saved;
  saved.exists = true;

  CopyStore(dataDir, scratch / "raw");
  sqlite3* db = nullptr;
  if (sqlite3_open_v2((scratch / "raw" / "prefs.db").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    saved.integrity = std::string("cannot open: ") + sqlite3_errmsg(db);
    sqlite3_close(db);
    return saved;
  }
  auto each = [&](const char* sql, const std::function<void(sqlite3_stmt*)>& row) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
      saved.integrity += std::string(" [") + sql + ": " + sqlite3_errmsg(db) + "]";
      return;
    }
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) row(statement);
    if (rc != SQLITE_DONE) saved.integrity += std::string(" [") + sql + ": " + sqlite3_errmsg(db) + "]";
    sqlite3_finalize(statement);
  };
  auto text = [](sqlite3_stmt* s, int column) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    return t ? std::string(t, static_cast<size_t>(sqlite3_column_bytes(s, column))) : std::string();
  };
  std::string findings;
  each("PRAGMA integrity_check", [&](sqlite3_stmt* s) { findings += (findings.empty() ? "" : "; ") + text(s, 0); });
  saved.integrity = findings + saved.integrity;
  each("SELECT key, type, value FROM prefs", [&](sqlite3_stmt* s) {
    const std::string key = text(s, 0);
    switch (sqlite3_column_int(s, 1)) {
      case 1: saved.values[key] = sqlite3_column_int(s, 2); break;
      case 2: saved.values[key] = sqlite3_column_double(s, 2); break;
      default: saved.values[key] = text(s, 2); break;
    }
  });
  sqlite3_close(db);

  // The game's own open: its quick check and table check would move a bad file aside with an error.
  CopyStore(dataDir, scratch / "game");
  {
    engine::LogCapture capture;
    const std::unique_ptr<engine::SqlitePrefs> store = engine::SqlitePrefs::Open(scratch / "game" / "prefs.db");
    if (!store->IsPersistent()) saved.gameOpenErrors.push_back("the store fell back to memory");
    for (const auto& [level, message] : capture.Lines()) {
      if (level >= engine::LogLevel::Warning) saved.gameOpenErrors.push_back(message);
    }
  }
  return saved;
}

struct SavedLedger {
  bool exists = false;
  std::string fault;  // why it does not read as a ledger
  uint64_t nextTransaction = 1;
  std::map<std::string, Json> transactions;  // by id
};

SavedLedger ReadLedger(const fs::path& dataDir) {
  SavedLedger ledger;
  const fs::path file = dataDir / "store-ledger.json";
  if (!fs::exists(file)) return ledger;
  ledger.exists = true;
  const Json json = Json::parse(ReadFile(file), nullptr, false);
  if (!json.is_object() || json.value("version", 0) != 1 || !json.contains("nextTransaction") ||
      !json["nextTransaction"].is_number_unsigned() || !json.contains("transactions") ||
      !json["transactions"].is_array()) {
    ledger.fault = "not a ledger: " + ReadFile(file).substr(0, 200);
    return ledger;
  }
  ledger.nextTransaction = json["nextTransaction"].get<uint64_t>();
  for (const Json& t : json["transactions"]) {
    if (!t.is_object() || !t.contains("transaction") || !t["transaction"].is_string() || !t.contains("state")) {
      ledger.fault = "a malformed transaction: " + t.dump();
      return ledger;
    }
    ledger.transactions[t["transaction"].get<std::string>()] = t;
  }
  return ledger;
}

// The other files of the data folder: every JSON file parses, every line of a JSON-lines log
// parses and the log ends with a whole line, and nothing was moved aside as unreadable.
std::vector<std::string> FolderFaults(const fs::path& dataDir) {
  std::vector<std::string> faults;
  for (const fs::directory_entry& entry : fs::directory_iterator(dataDir)) {
    const std::string name = entry.path().filename().string();
    if (name.find(".corrupt-") != std::string::npos) faults.push_back(name + ": a file was moved aside as unreadable");
    if (entry.path().extension() == ".json" && Json::parse(ReadFile(entry.path()), nullptr, false).is_discarded()) {
      faults.push_back(name + " does not parse");
    }
    if (entry.path().extension() == ".jsonl") {
      const std::string text = ReadFile(entry.path());
      if (!text.empty() && text.back() != '\n') faults.push_back(name + " ends inside a line");
      std::istringstream in(text);
      int number = 0;
      for (std::string line; std::getline(in, line);) {
        ++number;
        if (Json::parse(line, nullptr, false).is_discarded()) {
          faults.push_back(name + " line " + std::to_string(number) + " does not parse: " + line.substr(0, 120));
          break;
        }
      }
    }
  }
  return faults;
}

// --- the session -------------------------------------------------------------------------------------

// What a launch's stdout says it saved, and what the store did.
struct Reported {
  std::map<std::string, Json> lastWrite;  // the last reported value of each key
  int highestLevelIndex = -1;
  bool levelIndexWentDown = false;
  std::set<std::string> purchased;  // transaction ids the store charged for
  std::map<std::string, std::string> productOf;
};

Reported ReportedBy(const std::vector<Json>& events) {
  Reported r;
  for (const Json& e : events) {
    if (e["event"] == "prefs") {
      const std::string key = e["key"];
      r.lastWrite[key] = e["value"];
      if (key == "currentLevelIndex" && e["value"].is_number_integer()) {
        const int index = e["value"].get<int>();
        r.levelIndexWentDown = r.levelIndexWentDown || index < r.highestLevelIndex;
        r.highestLevelIndex = std::max(r.highestLevelIndex, index);
      }
    } else if (e["event"] == "store" && e["action"] == "purchased") {
      r.purchased.insert(e["transaction"].get<std::string>());
      r.productOf[e["transaction"].get<std::string>()] = e["product"].get<std::string>();
    }
  }
  return r;
}

class KilledRun : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(data);
    std::ofstream(dir / "platform.json") << kPlatform;
  }

  // The next launch's script for the state the data folder is in, and how long it runs.
  std::pair<Script, double> NextLaunch(const SavedPrefs& saved) {
    Script script;
    if (!saved.values.count("FirstTimeGameOpen")) {
      // The very first launch goes straight into level 1.
      const std::optional<double> end = PlayLevel(script, 1, kFirstLaunchPlaced);
      EXPECT_TRUE(end) << "no plan for level 1";
      return {script, end.value_or(20.0)};
    }
    // Later launches come to the menu: buy something, then play.
    const Product& product = saved.Int("RemoveAds") == 0 && launches >= kNoAdsFromLaunch ? kNoAds
                             : rng() % 4 == 0                          ? kPowerUpsPack
                                                                          : kCoins1000;
    if (product.path != kMenuNoAds) script.Click(kShopOpen, kMenuCoins);
    script.Click(kShopOpen + 0.2, product.path);
    script.Click(kShopOpen + 0.9, kAckOk);
    script.Click(kShopOpen + 1.0, kShopClose);
    const int level = saved.Int("currentLevelIndex") + 1;
    double placed = kPlayPress + kPressToPlaced;
    int playing = level;
    if (level > kLastLevelPlayed) {
      // A level the player has already won, from the grid.
      playing = 1 + static_cast<int>(rng() % kLastLevelPlayed);
      script.Click(kPlayPress - 0.5, kLevels);
      script.Click(kPlayPress, GridLevel(playing));
    } else {
      script.Click(kPlayPress, kPlay);
    }
    const std::optional<double> end = PlayLevel(script, playing, placed);
    EXPECT_TRUE(end) << "no plan for level " << playing;
    return {script, end.value_or(20.0)};
  }

  Launch Run(const Script& script, double seconds, const KillPoint& at) {
    const fs::path scriptFile = dir / "script.json";
    std::ofstream(scriptFile) << script.Text();
    ++launches;
    return RunLaunch({"run", "--data-dir", data.string(), "--seconds", std::to_string(seconds), "--platform",
                      (dir / "platform.json").string(), "--script", scriptFile.string(), "--seed", "7"},
                     data, dir / "stderr.txt", at);
  }

  engine::test::TempDir dir;
  fs::path data = dir / "data";
  std::mt19937 rng{kSeed};
  int launches = 0;
};

TEST_F(KilledRun, EveryKillLeavesTheStoreWholeAndKeepsWhatWasSaved) {
  const fs::path scratch = dir / "scratch";

  // A first launch and a later one, run to their ends on a folder of their own: they show that the
  // script plays (a level won, a purchase granted) and how long a launch takes and how many file
  // changes it makes, which the kill points are drawn from.
  std::vector<double> wholeLaunches;  // wall seconds of launches that ran to their end
  int launchWrites = 0;
  {
    const fs::path real = data;
    data = dir / "calibration";
    fs::create_directories(data);
    for (int i = 0; i < 2; ++i) {
      const SavedPrefs before = ReadPrefs(data, scratch);
      const auto [script, seconds] = NextLaunch(before);
      const Launch launch = Run(script, seconds, {});
      ASSERT_EQ(launch.exitCode, 0) << ReadFile(dir / "stderr.txt");
      const SavedPrefs after = ReadPrefs(data, scratch);
      ASSERT_EQ(after.Int("currentLevelIndex"), i + 1) << "the script did not win level " << i + 1;
      wholeLaunches.push_back(launch.wallSeconds);
      launchWrites = std::max(launchWrites, launch.writes);
    }
    ASSERT_EQ(ReadPrefs(data, scratch).Int("OneInappPurchased"), 1) << "the purchase was not granted";
    data = real;
    launches = 0;
  }

  SavedPrefs saved = ReadPrefs(data, scratch);
  SavedLedger ledger = ReadLedger(data);
  std::set<std::string> charged;  // every transaction the store reported as purchased
  std::map<std::string, std::string> productOf;
  int kills = 0;
  std::uniform_int_distribution<int> change(1, std::max(1, launchWrites));
  while (kills < kKills && launches < kMostLaunches) {
    KillPoint at;
    if (rng() % 2 == 0) {
      // Anywhere in a launch as long as the recent whole ones took: the machine's load changes.
      const auto last = static_cast<std::ptrdiff_t>(std::min<size_t>(wholeLaunches.size(), 9));
      std::vector<double> recent(wholeLaunches.end() - last, wholeLaunches.end());
      std::nth_element(recent.begin(), recent.begin() + recent.size() / 2, recent.end());
      at.seconds = std::uniform_real_distribution<double>(0.0, recent[recent.size() / 2])(rng);
    } else {
      at.write = change(rng);
    }
    const auto [script, seconds] = NextLaunch(saved);
    const int number = launches + 1;
    const Launch launch = Run(script, seconds, at);
    SCOPED_TRACE("launch " + std::to_string(number) + ", killed " + at.Describe() + " (" +
                 std::to_string(launch.wallSeconds) + " s)");
    ASSERT_FALSE(launch.hung) << "the launch did not end";
    if (!launch.killed) {
      ASSERT_EQ(launch.exitCode, 0) << ReadFile(dir / "stderr.txt");
    }
    kills += launch.killed;
    if (!launch.killed) wholeLaunches.push_back(launch.wallSeconds);

    std::string badLine;
    const std::vector<Json> events = EventsOf(launch.out, badLine);
    EXPECT_EQ(badLine, "") << "a line of the run's stdout is not JSON";
    const Reported reported = ReportedBy(events);
    charged.insert(reported.purchased.begin(), reported.purchased.end());
    productOf.insert(reported.productOf.begin(), reported.productOf.end());

    const SavedPrefs now = ReadPrefs(data, scratch);
    ASSERT_TRUE(now.exists);
    EXPECT_EQ(now.integrity, "ok");
    EXPECT_EQ(now.gameOpenErrors, std::vector<std::string>{});
    const SavedLedger nextLedger = ReadLedger(data);
    EXPECT_EQ(nextLedger.fault, "");
    EXPECT_GE(nextLedger.nextTransaction, ledger.nextTransaction) << "a transaction id would be handed out again";
    EXPECT_EQ(FolderFaults(data), std::vector<std::string>{});

    // Progress and coins only grow in this session (nothing spends coins), so the stored value is
    // at least the last one reported, and at least what the launch started from.
    EXPECT_FALSE(reported.levelIndexWentDown);
    for (const char* key : {"currentLevelIndex", "coins", "SDKsessionNumber", "HollowCarPowerCount",
                            "PedestrianVanishPowerCount", "OneInappPurchased", "RemoveAds", "FirstTimeGameOpen"}) {
      SCOPED_TRACE(key);
      EXPECT_GE(now.Int(key, -1), saved.Int(key, -1)) << "went back";
      const auto it = reported.lastWrite.find(key);
      if (it != reported.lastWrite.end() && it->second.is_number_integer()) {
        EXPECT_GE(now.Int(key, -1), it->second.get<int>()) << "a reported save was lost";
      }
    }
    if (HasFailure()) {
      ADD_FAILURE() << "the launch's script: " << script.Text();
      return;
    }
    saved = now;
    ledger = nextLedger;
  }
  EXPECT_EQ(kills, kKills) << "launches ended before their kill";

  // One launch left to run, long enough for the shop's delivery round: every purchase the store
  // charged for is granted and settled.
  Script menu;
  const Launch last = Run(menu, 25.0, {});
  ASSERT_EQ(last.exitCode, 0) << ReadFile(dir / "stderr.txt");
  std::string badLine;
  const Reported reported = ReportedBy(EventsOf(last.out, badLine));
  charged.insert(reported.purchased.begin(), reported.purchased.end());
  productOf.insert(reported.productOf.begin(), reported.productOf.end());
  const SavedPrefs end = ReadPrefs(data, scratch);
  const SavedLedger endLedger = ReadLedger(data);
  for (const auto& [txn, t] : endLedger.transactions) EXPECT_EQ(t["state"], "owned") << txn << " is not settled";
  // Levels pay a few coins each: far less than one lost pack of 1000.
  int coins = 0;
  int powerUps = 0;
  bool adsRemoved = false;
  for (const std::string& txn : charged) {
    coins += productOf[txn] == kCoins1000.id ? kCoins1000.coins : 0;
    powerUps += productOf[txn] == kPowerUpsPack.id ? kPowerUpsPack.powerUps : 0;
    adsRemoved = adsRemoved || productOf[txn] == kNoAds.id;
  }
  EXPECT_GE(end.Int("coins"), coins) << charged.size() << " purchases";
  EXPECT_GE(end.Int("HollowCarPowerCount"), powerUps);
  EXPECT_GE(end.Int("PedestrianVanishPowerCount"), powerUps);
  if (adsRemoved) {
    EXPECT_EQ(end.Int("RemoveAds"), 1);
  }
  std::printf("[ KilledRun ] %d launches, %d killed; level index %d, %d coins, %zu purchases\n", launches, kills,
              end.Int("currentLevelIndex"), end.Int("coins"), charged.size());
}

}  // namespace
