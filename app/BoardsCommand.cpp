/*
 * Makes, solves, checks and measures boards from the command line. RunBoards picks the subcommand
 * and hands it the rest of the arguments. Generate writes one board from its options, or the whole
 * shipped set through GenerateShipped. The other three turn their arguments into targets with
 * Select; Solve and Stats then pass each target through WithSolution, which builds the model, the
 * blocking relation and the solution, while Validate leaves the work to BoardValidator.
 */
#include "app/BoardsCommand.h"

#include "app/Arguments.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "game/boards/BoardGenerator.h"
#include "game/boards/BoardStats.h"
#include "game/boards/BoardValidator.h"
#include "game/boards/BoardWriter.h"
#include "game/boards/LevelPlan.h"
#include "game/gameplay/BoardBuilder.h"
#include "game/headless/HeadlessGame.h"

namespace app {
namespace {

constexpr int kExitUsage = 2;

int Refuse(const std::string& message) {
  std::fprintf(stderr, "clearway boards: %s\n", message.c_str());
  return kExitUsage;
}

// Writes `text` to `file`; false (with a message) when it cannot.
bool WriteFile(const std::filesystem::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary);
  out << text;
  // Closing flushes the buffer, so a full disk shows in the stream state; testing before the close
  // could miss it.
  out.close();
  if (out) return true;
  std::fprintf(stderr, "clearway boards generate: cannot write %s\n", file.string().c_str());
  return false;
}

// Writes every board of the shipped set, the manifest and the tutorial steps into `content`. The
// boards are made on `jobs` threads: each depends on its own seed and parameters alone, so the
// bytes are the same whatever the count.
int GenerateShipped(const std::filesystem::path& content, int jobs) {
  namespace fs = std::filesystem;
  const std::vector<game::PlannedBoard> plan = game::LevelPlan::ShippedSet();
  struct Made {
    std::optional<game::GeneratedBoard> board;
    std::string error;
  };
  // Sized in full before any thread starts: each worker writes to the element of the index it
  // drew, so the vector never moves and no lock is needed.
  std::vector<Made> made(plan.size());
  std::atomic<size_t> next{0};
  auto work = [&plan, &made, &next] {
    // The atomic counter hands each index to one worker; a slow board holds up its own thread
    // while the others take the rest.
    for (size_t i = next++; i < plan.size(); i = next++) {
      // A planned board without parameters is made by hand; its slot stays empty and the loop
      // below takes the board from FirstBoard.
      if (plan[i].params) made[i].board = game::BoardGenerator(*plan[i].params).Generate(&made[i].error);
    }
  };
  std::vector<std::thread> threads;
  // The calling thread works too, so jobs 4 starts three threads and jobs 1 none.
  for (int t = 1; t < jobs; ++t) threads.emplace_back(work);
  work();
  // The workers use locals of this function by reference, and the results are read below, so all
  // of them must have finished first.
  for (std::thread& t : threads) t.join();

  std::vector<std::pair<std::string, std::string>> manifest;
  std::vector<game::TutorialEntry> tutorials;
  std::error_code ec;
  // The error code is not looked at here: a folder that could not be made shows up when a file is
  // written into it.
  fs::create_directories(content / "boards", ec);
  for (size_t i = 0; i < plan.size(); ++i) {
    const game::PlannedBoard& planned = plan[i];
    game::BoardDescription board;
    if (planned.params) {
      const std::optional<game::GeneratedBoard>& generated = made[i].board;
      // Results are read in plan order, so the output and the failure reported do not depend on
      // which thread finished first. Files of earlier boards stay on disk after a failure.
      if (!generated) {
        std::fprintf(stderr, "clearway boards generate: %s: %s\n", planned.address.c_str(), made[i].error.c_str());
        return 1;
      }
      board = generated->board;
      if (generated->tutorial) tutorials.push_back({planned.address, *generated->tutorial});
      std::printf("%-28s seed %-5llu layout %d\n", planned.path.c_str(),
                  static_cast<unsigned long long>(planned.params->seed), generated->attempt);
    } else {
      board = game::LevelPlan::FirstBoard();
      std::printf("%-28s made by hand\n", planned.path.c_str());
    }
    if (!WriteFile(content / planned.path, game::BoardWriter::BoardText(board))) return 1;
    manifest.push_back({planned.address, planned.path});
  }
  // Written after the boards, so the manifest on disk changes only when every board it names has
  // been written.
  if (!WriteFile(content / "boards" / "manifest.json", game::BoardWriter::ManifestText(manifest)) ||
      !WriteFile(content / "boards" / "tutorials.json", game::BoardWriter::TutorialsText(tutorials))) {
    return 1;
  }
  std::printf("%zu boards, the manifest and the tutorial steps written to %s\n", manifest.size(),
              (content / "boards").string().c_str());
  return 0;
}

int Generate(int argc, char** argv) {
  // Starts with the generator's defaults, and options change it in the order given, so a later one
  // wins over an earlier one.
  game::GeneratorParams p;
  std::string out;
  bool shipped = false;
  int jobs = 2;
  bool jobsGiven = false;
  std::filesystem::path content = game::HeadlessGame::DefaultContentDir();
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= argc) return std::nullopt;
      return std::string(argv[++i]);
    };
    auto number = [&](double lo, double hi) -> std::optional<double> {
      auto v = value();
      auto d = v ? ParseNumber(*v) : std::nullopt;
      if (!d || *d < lo || *d > hi) return std::nullopt;
      return d;
    };
    // Tests the value, not the spelling: 3.0 and 1e2 pass as 3 and 100, 2.5 does not.
    auto whole = [&](double lo, double hi) -> std::optional<double> {
      auto d = number(lo, hi);
      return d && *d == std::floor(*d) ? d : std::nullopt;
    };
    if (arg == "--seed") {
      // 1e15 is below 2 to the power 53, so each whole number up to it is held exactly by the
      // double and survives the cast.
      auto d = whole(0, 1e15);
      if (!d) return Refuse("--seed needs a whole number");
      p.seed = static_cast<uint64_t>(*d);
    } else if (arg == "--vehicles") {
      auto d = whole(1, 200);
      if (!d) return Refuse("--vehicles needs a count from 1 to 200");
      p.vehicles = static_cast<int>(*d);
    } else if (arg == "--pedestrians") {
      auto d = whole(0, 8);
      if (!d) return Refuse("--pedestrians needs a count from 0 to 8");
      p.pedestrians = static_cast<int>(*d);
    } else if (arg == "--chain") {
      auto d = whole(1, 200);
      if (!d) return Refuse("--chain needs a length from 1 to 200");
      p.chain = static_cast<int>(*d);
    } else if (arg == "--free") {
      auto d = number(0, 1);
      if (!d) return Refuse("--free needs a share from 0 to 1");
      p.freeShare = static_cast<float>(*d);
    } else if (arg == "--framing") {
      auto d = number(5, 60);
      if (!d) return Refuse("--framing needs an orthographic size from 5 to 60");
      p.framing = static_cast<float>(*d);
    } else if (arg == "--level") {
      auto d = whole(1, 100000);
      if (!d) return Refuse("--level needs a level number of 1 or more");
      p.level = static_cast<int>(*d);
    } else if (arg == "--turns" || arg == "--u-turns") {
      auto d = number(0, 1);
      if (!d) return Refuse(arg + " needs a share from 0 to 1");
      (arg == "--turns" ? p.turns : p.uTurns) = static_cast<float>(*d);
    } else if (arg == "--sizes") {
      auto v = value();
      float w[3];
      char tail = 0;
      // The extra character catches a tail: 1,2,1 converts three items and passes, 1,2,1x converts
      // four and is refused, 1,2 converts two. Weights of 0,0,0 are refused because their sum
      // leaves nothing to share out.
      if (!v || std::sscanf(v->c_str(), "%f,%f,%f%c", &w[0], &w[1], &w[2], &tail) != 3 || w[0] < 0 || w[1] < 0 ||
          w[2] < 0 || w[0] + w[1] + w[2] <= 0) {
        return Refuse("--sizes needs three weights SMALLER,NORMAL,BIGGER, e.g. 1,2,1");
      }
      p.smaller = w[0];
      p.normal = w[1];
      p.bigger = w[2];
    } else if (arg == "--tutorial") {
      auto v = value();
      // A missing value compares unequal to all three names and ends in the refusal below.
      if (v == std::optional<std::string>("hollow-car")) {
        p.tutorial = game::GeneratorParams::Tutorial::HollowCar;
      } else if (v == std::optional<std::string>("double-road")) {
        p.tutorial = game::GeneratorParams::Tutorial::DoubleRoad;
      } else if (v == std::optional<std::string>("pedestrians")) {
        p.tutorial = game::GeneratorParams::Tutorial::Pedestrians;
      } else {
        return Refuse("--tutorial needs hollow-car, double-road or pedestrians");
      }
    } else if (arg == "--shipped") {
      shipped = true;
    } else if (arg == "--jobs") {
      auto d = whole(1, 64);
      if (!d) return Refuse("--jobs needs a count from 1 to 64");
      jobs = static_cast<int>(*d);
      jobsGiven = true;
    } else if (arg == "--planned") {
      auto v = value();
      if (!v) return Refuse("--planned needs a board of the shipped set, e.g. Level_12");
      bool found = false;
      for (const game::PlannedBoard& b : game::LevelPlan::ShippedSet()) {
        // Compares the part of the address after its last slash. Without a slash rfind gives npos,
        // and adding 1 wraps to 0, so the whole address is compared. Boards made by hand have no
        // parameters to copy and do not match.
        if (b.address.substr(b.address.rfind('/') + 1) == *v && b.params) {
          // Replaces every parameter at once: board options before --planned are lost, those after
          // it adjust the planned board.
          p = *b.params;
          found = true;
        }
      }
      if (!found) return Refuse("--planned: no generated board '" + *v + "' in the shipped set");
    } else if (arg == "--content") {
      auto v = value();
      if (!v) return Refuse("--content needs a folder");
      content = *v;
    } else if (arg == "--double-road") {
      p.doubleRoad = true;
    } else if (arg == "--out") {
      auto v = value();
      if (!v) return Refuse("--out needs a file");
      out = *v;
    } else {
      return Refuse("generate: unknown option '" + arg + "'");
    }
  }
  // Checked after the loop, since --shipped may come after --jobs.
  if (jobsGiven && !shipped) return Refuse("generate: --jobs is for --shipped");
  if (shipped) return GenerateShipped(content, jobs);
  std::string error;
  auto board = game::BoardGenerator(p).Generate(&error);
  if (!board) {
    std::fprintf(stderr, "clearway boards generate: %s\n", error.c_str());
    return 1;
  }
  const std::string text = game::BoardWriter::BoardText(board->board);
  if (out.empty()) {
    // The board alone goes to stdout and the tutorial steps below go to stderr, so the output can
    // be redirected into a file or a pipe.
    std::fwrite(text.data(), 1, text.size(), stdout);
  } else if (!WriteFile(out, text)) {
    return 1;
  }
  if (board->tutorial) {
    // The steps go to the tutorials file of the content folder; here they are shown.
    std::fprintf(stderr, "tutorial steps:\n%s\n", game::TutorialData::ToJson(*board->tutorial).dump(2).c_str());
  }
  return 0;
}

// The boards a command works on: the ones named, or the whole manifest.
struct Selection {
  std::vector<game::BoardValidator::Target> targets;
  std::optional<int> level;
  int jobs = 2;
};

std::optional<std::string> Select(int argc, char** argv, const game::BoardValidator& validator, Selection& s,
                                  bool allowJobs) {
  std::vector<std::string> names;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // With allowJobs false, --jobs falls through to the refusal of unknown options.
    if (arg == "--level" || (allowJobs && arg == "--jobs")) {
      const auto v = i + 1 < argc ? ParseNumber(argv[++i]) : std::nullopt;
      if (!v || *v < 1 || *v > 100000 || *v != std::floor(*v)) return arg + " needs a whole number of 1 or more";
      if (arg == "--level") s.level = static_cast<int>(*v);
      if (arg == "--jobs") s.jobs = static_cast<int>(*v);
    } else if (!arg.empty() && arg[0] == '-') {
      return "unknown option '" + arg + "'";
    } else {
      names.push_back(arg);
    }
  }
  std::string error;
  // No names means the whole manifest. The level number serves named boards alone, through
  // TargetFor.
  if (names.empty()) {
    s.targets = validator.ManifestTargets(&error);
    if (s.targets.empty()) return error.empty() ? "the manifest lists no boards" : error;
    return std::nullopt;
  }
  for (const std::string& n : names) {
    std::optional<game::BoardValidator::Target> t;
    try {
      t = validator.TargetFor(n, s.level, &error);
    } catch (const std::filesystem::filesystem_error&) {
      // A name the file system cannot even look up (one too long, say) names no board either.
      t.reset();
      error = "unknown board '" + n + "': not a catalogue address nor a board file";
    }
    if (!t) return error;
    // An empty address is how a board file is told from a catalogue board.
    if (t->address.empty()) {
      // A board file meets the game's own strict reader first (the one the sim and the level
      // scene use): a file the game would refuse is bad input here too, not a board to measure.
      const std::optional<std::string> text = ReadTextFile(t->file.string());
      if (!text) return t->file.string() + " cannot be read";
      const game::BoardReadResult read = game::ReadBoardText(*text, t->label);
      if (!read.board) return read.error;
    }
    // Targets keep the order of the command line, and a board named twice is listed twice.
    s.targets.push_back(*t);
  }
  return std::nullopt;
}

game::BoardValidator::Options ValidatorOptions() {
  game::BoardValidator::Options o;
  o.contentDir = game::HeadlessGame::DefaultContentDir();
  return o;
}

// Loads the target, works out its blocking relation and solves it (the tutorial's guided taps
// first), then hands both to `use`; false, with `error`, when the board cannot be loaded.
bool WithSolution(const game::BoardValidator& validator, const game::BoardValidator::Target& target,
                  std::string* error,
                  const std::function<void(const game::BlockingRelation&, const game::BoardSolution&)>& use) {
  const std::optional<game::BoardValidator::LoadedBoard> loaded = validator.Load(target, error);
  if (!loaded) return false;
  game::BoardModelSettings settings;
  settings.levelNumber = target.level;
  const game::BoardModel model(loaded->board, settings);
  const game::BlockingRelation relation(model);
  // The model, the relation and the solution live until this function returns at the latest, so
  // the callback has to take what it needs during the call and keep no reference.
  use(relation, game::BoardSolver(relation).Solve(game::BoardValidator::SolverOptionsFor(*loaded)));
  return true;
}

int Solve(int argc, char** argv) {
  const game::BoardValidator validator(ValidatorOptions());
  Selection s;
  // Without this test Select would read an empty list of names as the whole manifest.
  if (argc < 2) return Refuse("solve needs a BOARD (a catalogue address or a board file)");
  if (auto fault = Select(argc, argv, validator, s, false)) return Refuse(*fault);
  if (s.targets.size() != 1) return Refuse("solve takes one BOARD");
  const game::BoardValidator::Target& t = s.targets.front();
  std::string error;
  // An unsolvable board gives 1 and one that cannot be loaded gives 2, so a calling script can
  // tell them apart.
  int status = 0;
  const bool loaded =
      WithSolution(validator, t, &error, [&](const game::BlockingRelation&, const game::BoardSolution& solution) {
        if (!solution.solved) {
          std::printf("%s: unsolvable: %s\n", t.label.c_str(), solution.message.c_str());
          status = 1;
          return;
        }
        for (const game::BoardTap& tap : solution.taps) {
          if (tap.hollowCar)
            std::printf("# %s is sent with the Hollow Car armed (the sim cannot arm it)\n", tap.vehicle.c_str());
        }
        std::printf("%s\n", solution.SimArguments().c_str());
      });
  return loaded ? status : Refuse(error);
}

int Validate(int argc, char** argv) {
  const game::BoardValidator::Options options = ValidatorOptions();
  Selection s;
  {
    // Select needs a validator to look up names, but the job count is known only after it; so a
    // short-lived one does the lookup and the working one is made below with the jobs set.
    const game::BoardValidator probe(options);
    if (auto fault = Select(argc, argv, probe, s, true)) return Refuse(*fault);
  }
  game::BoardValidator::Options o = options;
  o.jobs = s.jobs;
  const game::BoardValidator validator(o);
  int failed = 0;
  double sim = 0.0;
  const auto start = std::chrono::steady_clock::now();
  // The callback changes plain counters and prints, so its calls must not overlap, whatever the
  // number of jobs.
  validator.ValidateAll(s.targets, [&](const game::BoardCheck& c) {
    std::printf("%s\n", c.Line().c_str());
    std::fflush(stdout);
    failed += c.ok ? 0 : 1;
    sim += c.simSeconds;
  });
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%zu boards, %d failed; %.0f s of play simulated in %.2f s\n", s.targets.size(), failed, sim, wall);
  return failed ? 1 : 0;
}

int Stats(int argc, char** argv) {
  const game::BoardValidator validator(ValidatorOptions());
  Selection s;
  if (auto fault = Select(argc, argv, validator, s, false)) return Refuse(*fault);
  std::printf("%s\n", game::BoardStats::Header().c_str());
  for (const game::BoardValidator::Target& t : s.targets) {
    std::string error;
    const bool loaded =
        WithSolution(validator, t, &error, [&t](const game::BlockingRelation& relation, const game::BoardSolution& solution) {
          std::printf("%s\n", game::BoardStats::Row(t.label, game::BoardStats::Measure(relation, &solution)).c_str());
        });
    // A board that cannot be loaded gets its error as a row, and the table goes on with the rest;
    // the exit status stays 0.
    if (!loaded) std::printf("%-19s %s\n", t.label.c_str(), error.c_str());
  }
  return 0;
}

}  // namespace

int RunBoards(int argc, char** argv) {
  if (argc < 2) return Refuse("missing a command: generate, solve, validate or stats");
  const std::string command = argv[1];
  // Moving argv on by one puts the subcommand's name at index 0, which is why the option loops
  // start at 1.
  if (command == "generate") return Generate(argc - 1, argv + 1);
  if (command == "solve") return Solve(argc - 1, argv + 1);
  if (command == "validate") return Validate(argc - 1, argv + 1);
  if (command == "stats") return Stats(argc - 1, argv + 1);
  return Refuse("unknown command '" + command + "' (expected generate, solve, validate or stats)");
}

}  // namespace app
