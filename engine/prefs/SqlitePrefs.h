#pragma once
// The player's preferences on disk, in an SQLite 3 database.
//
// Every write is committed before it returns (one autocommit upsert through a cached prepared
// statement), so a crash or a kill loses nothing that a setter already returned from. The journal
// is a WAL with synchronous=NORMAL: a commit appends to the WAL without an fsync, which keeps a
// write in the microseconds and still leaves an intact database after the process is killed at any
// point (only a power loss can drop the last commits, never corrupt the file).
//
// Reads come from an in-memory copy loaded at open: the store belongs to one process and is used
// from the main thread only, so the copy cannot go stale. The file stays locked while the store is
// open (SQLite's exclusive locking mode), which enforces that single owner and spares every write
// the lock calls; no other process can read the file meanwhile.
//
// Layout: one table `prefs(key TEXT PRIMARY KEY, type INTEGER, value)` with no affinity on
// `value`, so that each value keeps its own storage class:
//   type 1 = int    -> INTEGER
//   type 2 = float  -> REAL (a float widens to a double exactly and narrows back exactly); a NaN,
//                      which SQLite cannot store as REAL, is kept as the INTEGER of its 32 bits
//   type 3 = string -> TEXT (bytes as given, not validated as UTF-8)
//
// Opening never throws and never fails the game:
// - A file whose content is known to be bad (not a database, a malformed image, a failed
//   quick_check, a table of the wrong shape) is renamed to `<path>.corrupt-<n>` (the first unused
//   n; its -wal/-shm/-journal siblings move with it), an error naming the file and the reason is
//   logged, and a fresh store starts at the path.
// - A file that merely cannot be reached (held open by another copy of the game, no permission,
//   an I/O error, a directory in its place) is left untouched: the data in it may be fine, so
//   moving it aside would only lose the player's progress. The error is logged and the store runs
//   in memory.
// - If no database can be created at the path at all, the error is logged and the store runs in
//   memory, so the game still plays; IsPersistent() tells which case happened.
// A write that fails later (disk full, an I/O error) keeps the value in memory for this
// run and logs an error; further failures stay quiet until a write succeeds again.
//
// A group (Prefs::BeginGroup) is one SQLite transaction: its writes are committed at its end. A
// group that cannot begin leaves its writes to commit one by one, and one whose commit fails is
// rolled back on disk and kept in memory, both logged like a failed write.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/prefs/MemoryPrefs.h"
#include "engine/prefs/Prefs.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqlitePrefs final : public Prefs {
 public:
  // Opens (or creates, with its parent directories) the store at `path`. An empty path gives an
  // in-memory store without logging anything.
  explicit SqlitePrefs(std::filesystem::path path);
  ~SqlitePrefs() override;

  SqlitePrefs(const SqlitePrefs&) = delete;
  SqlitePrefs& operator=(const SqlitePrefs&) = delete;

  static std::unique_ptr<SqlitePrefs> Open(const std::filesystem::path& path);

  // False when the store fell back to memory: writes are kept for this run only.
  bool IsPersistent() const { return db_ != nullptr; }
  const std::filesystem::path& Path() const { return path_; }

 protected:
  int32_t DoGetInt(std::string_view key, int32_t defaultValue) const override;
  float DoGetFloat(std::string_view key, float defaultValue) const override;
  std::string DoGetString(std::string_view key, std::string_view defaultValue) const override;
  void DoSetInt(std::string_view key, int32_t value) override;
  void DoSetFloat(std::string_view key, float value) override;
  void DoSetString(std::string_view key, std::string_view value) override;
  bool DoHasKey(std::string_view key) const override;
  void DoDeleteKey(std::string_view key) override;
  void DoDeleteAll() override;
  void DoBeginGroup() override;
  void DoEndGroup() override;

 private:
  // How an attempt to open the database went; decides whether the file is moved aside.
  enum class OpenOutcome { Opened, Corrupt, Unavailable };

  OpenOutcome Connect(bool create, std::string& reason);
  OpenOutcome CheckIntegrity(std::string& reason);
  OpenOutcome CheckOrCreateTable(std::string& reason);
  OpenOutcome Configure(std::string& reason);
  OpenOutcome PrepareStatements(std::string& reason);
  OpenOutcome LoadAll(std::string& reason);
  OpenOutcome Failure(std::string& reason, std::string_view what);
  bool MoveAside(std::filesystem::path& movedTo, std::string& reason) const;
  void Close();

  int BindUpsert(std::string_view key, int type);
  // Steps a bound write statement (unless binding already failed with `bound`) and reports a
  // failure; `key` names the key in the message, if the write has one.
  void Run(sqlite3_stmt* statement, int bound, std::string_view action,
           std::optional<std::string_view> key);

  std::filesystem::path path_;
  MemoryPrefs cache_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  bool writeFailing_ = false;
  bool inTransaction_ = false;  // a group's transaction is open
};

}  // namespace engine
