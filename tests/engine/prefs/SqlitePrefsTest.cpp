// What only the store on disk can get wrong: writes that must reach the file at once, a process
// killed in the middle of writing, damaged files, places it cannot write to, and rows it cannot
// read.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/prefs/SqlitePrefs.h"
#include "tests/engine/prefs/TempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

fs::path WithSuffix(const fs::path& path, const std::string& suffix) {
  fs::path result = path;
  result += suffix;
  return result;
}

// A second connection, independent of the store, to look at and tamper with the file directly.
class RawDatabase {
 public:
  explicit RawDatabase(const fs::path& path) {
    EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK);
  }
  ~RawDatabase() { sqlite3_close(db_); }
  RawDatabase(const RawDatabase&) = delete;
  RawDatabase& operator=(const RawDatabase&) = delete;

  void Exec(const std::string& sql) {
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << sql << ": " << (error ? error : "");
    sqlite3_free(error);
  }

  // Each row as its columns' text joined by '|'.
  std::vector<std::string> Rows(const std::string& sql) {
    std::vector<std::string> rows;
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sql;
    while (sqlite3_step(statement) == SQLITE_ROW) {
      std::string row;
      for (int i = 0; i < sqlite3_column_count(statement); ++i) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
        row += (i ? "|" : "") + std::string(text ? text : "NULL");
      }
      rows.push_back(row);
    }
    sqlite3_finalize(statement);
    return rows;
  }

 private:
  sqlite3* db_ = nullptr;
};

// Every path under `root`, relative to it, sorted.
std::vector<std::string> ListTree(const fs::path& root) {
  std::vector<std::string> paths;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    paths.push_back(fs::relative(entry.path(), root).string());
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

// Runs `body` in a forked child that then leaves through _exit, skipping every destructor (the
// store in it is never closed), and expects it to have ended normally.
void RunInChild(const std::function<void()>& body) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    body();
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
}

// Whatever happens to the assertions of a test, a forked child must not outlive it.
struct ChildGuard {
  pid_t pid;
  ~ChildGuard() {
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
  }
};

size_t CountAtLevel(const LogCapture& log, LogLevel level) {
  size_t n = 0;
  for (const auto& line : log.Lines()) n += line.first == level;
  return n;
}

TEST(SqlitePrefsTest, WritesReachTheFileWithoutSaveOrClose) {
  test::TempDir dir;
  const fs::path path = dir / "profile" / "saves" / "prefs.db";  // folders do not exist yet
  // The child never closes the store and skips every destructor, as a crash would.
  RunInChild([&] {
    SqlitePrefs prefs(path);
    if (!prefs.IsPersistent()) _exit(3);
    prefs.SetInt("coins", 120);
    prefs.SetFloat("volume", 0.75f);
    prefs.SetString("name", "Ann");
    prefs.SetString("gone", "soon");
    prefs.DeleteKey("gone");
  });
  {
    RawDatabase raw(path);
    EXPECT_EQ(
        raw.Rows("SELECT key, type, typeof(value), value FROM prefs ORDER BY key"),
        (std::vector<std::string>{"coins|1|integer|120", "name|3|text|Ann", "volume|2|real|0.75"}));
    EXPECT_EQ(raw.Rows("PRAGMA journal_mode"), std::vector<std::string>{"wal"});
  }  // closed, or the store could not take the file below

  RunInChild([&] {
    SqlitePrefs prefs(path);
    if (!prefs.IsPersistent()) _exit(3);
    prefs.DeleteAll();
  });
  EXPECT_TRUE(RawDatabase(path).Rows("SELECT key FROM prefs").empty());
}

// A process that dies inside a group of writes leaves none of the group on disk (and all that was
// written before it); one that ends the group leaves all of it. Groups nest: the outermost end
// commits, and reads inside a group see its writes.
TEST(SqlitePrefsTest, AGroupOfWritesReachesTheFileWholeOrNotAtAll) {
  test::TempDir dir;
  const fs::path path = dir / "prefs.db";
  const std::string query = "SELECT key, value FROM prefs ORDER BY key";
  for (bool ended : {false, true}) {
    SCOPED_TRACE(ended ? "group ended" : "died inside the group");
    fs::remove(path);
    fs::remove(WithSuffix(path, "-wal"));
    RunInChild([&] {
      SqlitePrefs prefs(path);
      if (!prefs.IsPersistent()) _exit(3);
      prefs.SetInt("level", 4);
      prefs.BeginGroup();
      prefs.SetInt("coins", 1000);
      prefs.BeginGroup();
      prefs.SetString("granted", "t-1");
      prefs.EndGroup();
      if (prefs.GetInt("coins") != 1000 || prefs.GetString("granted") != "t-1") _exit(4);
      prefs.SetInt("level", 5);
      if (!ended) _exit(0);  // as a kill: no destructor (closing the store ends its group)
      prefs.EndGroup();
    });
    EXPECT_EQ(RawDatabase(path).Rows(query),
              ended ? (std::vector<std::string>{"coins|1000", "granted|t-1", "level|5"})
                    : (std::vector<std::string>{"level|4"}));
  }
}

// The child writes 1, 2, 3, ... to one key and reports each value through a pipe once SetInt has
// returned. The parent kills it mid-stream; the file must then open cleanly and hold at least the
// last reported value (or the next one, if the kill fell between a commit and its report). Three
// rounds, so later children also start from a file left behind by a killed writer.
TEST(SqlitePrefsTest, KillDuringWritesKeepsEveryCommittedValue) {
  test::TempDir dir;
  const fs::path path = dir / "prefs.db";
  int32_t expectedStart = 1;
  for (size_t killAfter : {50u, 700u, 4000u}) {
    SCOPED_TRACE("kill after " + std::to_string(killAfter) + " reports");
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      SqlitePrefs prefs(path);  // never destroyed: the child is killed or leaves through _exit
      if (!prefs.IsPersistent()) _exit(3);
      for (int32_t value = prefs.GetInt("counter") + 1;; ++value) {
        prefs.SetInt("counter", value);
        if (write(fds[1], &value, sizeof value) != sizeof value) _exit(4);
      }
    }
    close(fds[1]);
    ChildGuard guard{child};

    std::vector<int32_t> reported;
    std::string pending;
    char buffer[4096];
    for (;;) {
      const ssize_t n = read(fds[0], buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;  // end of file: the child is gone and the pipe is drained
      pending.append(buffer, static_cast<size_t>(n));
      while (pending.size() >= sizeof(int32_t)) {
        int32_t value;
        std::memcpy(&value, pending.data(), sizeof value);
        pending.erase(0, sizeof value);
        reported.push_back(value);
        if (reported.size() == killAfter) kill(child, SIGKILL);
      }
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    guard.pid = -1;
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child ended on its own with status " << status;
    ASSERT_GE(reported.size(), killAfter);
    EXPECT_EQ(reported.front(), expectedStart);  // the child resumed from what was on disk

    LogCapture log;
    SqlitePrefs prefs(path);
    EXPECT_TRUE(prefs.IsPersistent());
    EXPECT_TRUE(log.Lines().empty()) << log.Messages().front();
    const int32_t stored = prefs.GetInt("counter");
    EXPECT_GE(stored, reported.back());
    EXPECT_LE(stored, reported.back() + 1);
    expectedStart = stored + 1;
  }
}

struct Damage {
  const char* name;
  std::function<void(const fs::path&)> apply;
};

std::string Garbage(size_t size) {
  std::mt19937 random(1234);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

const std::vector<Damage>& Damages() {
  static const std::vector<Damage> damages = {
      {"garbage bytes", [](const fs::path& path) { WriteFile(path, Garbage(8192)); }},
      {"truncated database",
       [](const fs::path& path) {
         {
           SqlitePrefs prefs(path);
           for (int i = 0; i < 300; ++i) prefs.SetString("key" + std::to_string(i), Garbage(300));
         }
         ASSERT_GT(fs::file_size(path), 40000u);
         fs::resize_file(path, 6000);
       }},
      {"prefs table of another shape",
       [](const fs::path& path) {
         RawDatabase(path).Exec(
             "CREATE TABLE prefs(name TEXT, data BLOB); "
             "INSERT INTO prefs VALUES('a', x'00')");
       }},
      {"some other database",
       [](const fs::path& path) {
         RawDatabase(path).Exec("CREATE TABLE scores(player TEXT, points INTEGER)");
       }},
  };
  return damages;
}

TEST(SqlitePrefsTest, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
  for (const Damage& damage : Damages()) {
    SCOPED_TRACE(damage.name);
    test::TempDir dir;
    const fs::path path = dir / "prefs.db";
    damage.apply(path);
    const std::string damaged = ReadFile(path);
    {
      LogCapture log;
      SqlitePrefs prefs(path);
      EXPECT_TRUE(prefs.IsPersistent());
      ASSERT_EQ(CountAtLevel(log, LogLevel::Error), 1u) << ::testing::PrintToString(log.Messages());
      EXPECT_TRUE(log.Contains(path.string() + "' is not a valid preferences store"))
          << log.Messages().front();
      EXPECT_TRUE(ReadFile(WithSuffix(path, ".corrupt-1")) == damaged)
          << "moved aside, but changed";
      EXPECT_FALSE(prefs.HasKey("key0"));
      prefs.SetInt("coins", 30);
    }
    LogCapture log;
    SqlitePrefs reopened(path);
    EXPECT_TRUE(log.Lines().empty()) << log.Messages().front();
    EXPECT_EQ(reopened.GetInt("coins"), 30);
  }
}

TEST(SqlitePrefsTest, MovingAsideKeepsEarlierCopiesAndTakesTheSiblingFiles) {
  test::TempDir dir;
  const fs::path path = dir / "prefs.db";
  WriteFile(WithSuffix(path, ".corrupt-1"), "an earlier damaged copy");
  WriteFile(path, Garbage(4096));
  WriteFile(WithSuffix(path, "-wal"), "stale log");  // must not be replayed into the fresh store

  {
    LogCapture log;
    SqlitePrefs prefs(path);
    EXPECT_TRUE(prefs.IsPersistent());
    EXPECT_TRUE(log.Contains(WithSuffix(path, ".corrupt-2").string())) << log.Messages().front();
    EXPECT_EQ(ReadFile(WithSuffix(path, ".corrupt-1")), "an earlier damaged copy");
    EXPECT_TRUE(ReadFile(WithSuffix(path, ".corrupt-2")) == Garbage(4096))
        << "moved aside, but changed";
    EXPECT_EQ(ReadFile(WithSuffix(path, ".corrupt-2-wal")), "stale log");
    prefs.SetInt("coins", 1);
  }
  EXPECT_EQ(RawDatabase(path).Rows("SELECT key, value FROM prefs"),
            std::vector<std::string>{"coins|1"});
}

TEST(SqlitePrefsTest, UnusableLocationFallsBackToMemory) {
  struct Case {
    const char* name;
    fs::path (*prepare)(const fs::path& dir);  // returns the store's path
  };
  const Case cases[] = {
      {"a file where its folder should be",
       [](const fs::path& dir) {
         WriteFile(dir / "blocker", "not a folder");
         return dir / "blocker" / "prefs.db";
       }},
      {"a folder where the file should be",
       [](const fs::path& dir) {
         fs::create_directories(dir / "prefs.db" / "inside");
         return dir / "prefs.db";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    const fs::path path = c.prepare(dir.Path());
    const std::vector<std::string> before = ListTree(dir.Path());
    LogCapture log;
    SqlitePrefs prefs(path);
    EXPECT_FALSE(prefs.IsPersistent());
    EXPECT_EQ(CountAtLevel(log, LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(path.string())) << ::testing::PrintToString(log.Messages());
    prefs.SetInt("coins", 5);
    prefs.SetString("name", "Ann");
    EXPECT_EQ(prefs.GetInt("coins"), 5);
    EXPECT_EQ(prefs.GetString("name"), "Ann");
    EXPECT_EQ(ListTree(dir.Path()), before);  // nothing moved aside, nothing created
  }
}

TEST(SqlitePrefsTest, SecondStoreOnAFileInUseRunsInMemoryAndLeavesItAlone) {
  test::TempDir dir;
  const fs::path path = dir / "prefs.db";
  SqlitePrefs first(path);
  first.SetInt("coins", 10);
  const std::vector<std::string> before = ListTree(dir.Path());
  {
    LogCapture log;
    SqlitePrefs second(path);
    EXPECT_FALSE(second.IsPersistent());
    EXPECT_EQ(CountAtLevel(log, LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(path.string())) << ::testing::PrintToString(log.Messages());
    second.SetInt("coins", 99);
  }
  EXPECT_EQ(ListTree(dir.Path()), before);
  first.SetInt("gems", 2);
  EXPECT_EQ(first.GetInt("coins"), 10);
}

// Lowers this process's file size limit to what the WAL holds now, so the next commit cannot
// append to it, as on a full disk. Restores the limit (and SIGXFSZ) when it goes away.
class FullDisk {
 public:
  explicit FullDisk(const fs::path& wal) {
    previousHandler_ = signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead
    getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limit = previous_;
    limit.rlim_cur = static_cast<rlim_t>(fs::file_size(wal));
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  }
  ~FullDisk() {
    setrlimit(RLIMIT_FSIZE, &previous_);
    signal(SIGXFSZ, previousHandler_);
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

 private:
  rlimit previous_{};
  void (*previousHandler_)(int) = nullptr;
};

TEST(SqlitePrefsTest, FailedWriteKeepsTheValueForThisRunAndLogsOncePerOutage) {
  test::TempDir dir;
  const fs::path path = dir / "prefs.db";
  const fs::path wal = WithSuffix(path, "-wal");
  {
    SqlitePrefs prefs(path);
    prefs.SetInt("coins", 1);
    LogCapture log;
    {
      FullDisk full(wal);
      prefs.SetInt("coins", 2);
      prefs.SetString("name", "Ann");
    }
    EXPECT_EQ(CountAtLevel(log, LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("could not save 'coins' in '" + path.string() + "'"))
        << ::testing::PrintToString(log.Messages());
    EXPECT_EQ(prefs.GetInt("coins"), 2);  // the game goes on with what it wrote
    EXPECT_EQ(prefs.GetString("name"), "Ann");

    prefs.SetInt("stars", 4);  // works again, and the next outage is reported afresh
    {
      FullDisk full(wal);
      prefs.DeleteKey("stars");
    }
    EXPECT_EQ(CountAtLevel(log, LogLevel::Error), 2u);
    EXPECT_FALSE(prefs.HasKey("stars"));
    prefs.SetInt("gems", 5);
  }
  SqlitePrefs reopened(path);
  EXPECT_EQ(reopened.GetInt("coins"), 1);  // the failed writes never reached the file
  EXPECT_FALSE(reopened.HasKey("name"));
  EXPECT_EQ(reopened.GetInt("stars"), 4);
  EXPECT_EQ(reopened.GetInt("gems"), 5);
}

TEST(SqlitePrefsTest, UnreadableRowsAreSkippedWithAWarningAndTheRestLoads) {
  test::TempDir dir;
  const fs::path path = dir / "prefs.db";
  {
    SqlitePrefs prefs(path);
    prefs.SetInt("coins", 9);
    prefs.SetString("name", "Ann");
  }
  RawDatabase(path).Exec(
      "INSERT INTO prefs VALUES('tooBig', 1, 1099511627776), ('textAsInt', 1, '5'), "
      "('unknownType', 9, 1), ('notNanBits', 2, 5), ('nullValue', 3, NULL)");

  LogCapture log;
  {
    SqlitePrefs prefs(path);
    EXPECT_TRUE(prefs.IsPersistent());
    EXPECT_EQ(CountAtLevel(log, LogLevel::Error), 0u);
    EXPECT_EQ(CountAtLevel(log, LogLevel::Warning), 5u);
    for (const char* key : {"tooBig", "textAsInt", "unknownType", "notNanBits", "nullValue"}) {
      EXPECT_TRUE(log.Contains("'" + std::string(key) + "'")) << key;
      EXPECT_FALSE(prefs.HasKey(key)) << key;
    }
    EXPECT_EQ(prefs.GetInt("coins"), 9);
    EXPECT_EQ(prefs.GetString("name"), "Ann");
    prefs.SetInt("tooBig", 7);  // writing the key repairs its row
  }
  log.Clear();
  SqlitePrefs reopened(path);
  EXPECT_EQ(reopened.GetInt("tooBig"), 7);
  EXPECT_EQ(CountAtLevel(log, LogLevel::Warning), 4u);
}

}  // namespace
}  // namespace engine
