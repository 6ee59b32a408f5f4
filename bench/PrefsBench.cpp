// Cost of the preferences store on a real file (WAL, synchronous=NORMAL), as the game uses it:
// one committed write per call, reads from the in-memory copy. The goal for a write is a median
// of 10 us or less, so saving coins or a level index on any frame stays unnoticed.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#include "engine/prefs/SqlitePrefs.h"

namespace {

// A store in a fresh temp folder holding a few dozen keys, like a player's progress after a while.
class BenchStore {
 public:
  BenchStore() {
    std::random_device random;
    dir_ = std::filesystem::temp_directory_path() /
           ("clearway-prefs-bench-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
    prefs_ = engine::SqlitePrefs::Open(dir_ / "prefs.db");
    for (int i = 0; i < 40; ++i) prefs_->SetInt("level" + std::to_string(i) + "Stars", i % 4);
    prefs_->SetInt("coins", 0);
    prefs_->SetString("playerName", "Player");
  }
  ~BenchStore() {
    prefs_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  BenchStore(const BenchStore&) = delete;
  BenchStore& operator=(const BenchStore&) = delete;

  engine::SqlitePrefs& prefs() { return *prefs_; }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<engine::SqlitePrefs> prefs_;
};

void BM_PrefsSetInt(benchmark::State& state) {
  BenchStore store;
  if (!store.prefs().IsPersistent()) state.SkipWithError("the store fell back to memory");
  int32_t value = 0;
  for (auto _ : state) store.prefs().SetInt("coins", ++value);  // a new value every time
}
BENCHMARK(BM_PrefsSetInt);

void BM_PrefsSetString(benchmark::State& state) {
  BenchStore store;
  if (!store.prefs().IsPersistent()) state.SkipWithError("the store fell back to memory");
  std::string name = "Player-0000000";
  uint32_t n = 0;
  for (auto _ : state) {
    ++n;
    for (size_t i = 0; i < 7; ++i)
      name[name.size() - 1 - i] = static_cast<char>('0' + (n >> (3 * i)) % 8);
    store.prefs().SetString("playerName", name);
  }
}
BENCHMARK(BM_PrefsSetString);

void BM_PrefsGetInt(benchmark::State& state) {
  BenchStore store;
  for (auto _ : state) benchmark::DoNotOptimize(store.prefs().GetInt("level17Stars", -1));
}
BENCHMARK(BM_PrefsGetInt);

}  // namespace
