#include "engine/prefs/SqlitePrefs.h"

#include <sqlite3.h>

#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/log/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Values of the `type` column. They are on disk: never renumber them.
constexpr int kTypeInt = 1;
constexpr int kTypeFloat = 2;
constexpr int kTypeString = 3;

// How long opening waits for a file that another process holds (a copy of the game that is just
// closing) before falling back to memory. Writes never wait: the store holds its lock throughout.
constexpr int kBusyTimeoutMs = 100;

constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
    "WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";
constexpr const char* kSelectAll = "SELECT key, type, value FROM prefs";

// Files SQLite keeps beside a database; they belong to it and move with it.
constexpr std::array<const char*, 3> kSiblingSuffixes = {"-wal", "-shm", "-journal"};

struct StatementDeleter {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// A default-constructed string_view has a null data pointer, which SQLite would bind as NULL
// rather than as the empty string.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  static constexpr char kEmpty[] = "";
  return sqlite3_bind_text64(statement, index, text.data() ? text.data() : kEmpty, text.size(),
                             SQLITE_STATIC, SQLITE_UTF8);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
  // sqlite3_column_text before sqlite3_column_bytes, so the length is that of the text form.
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  const int bytes = sqlite3_column_bytes(statement, column);
  return text ? std::string(text, static_cast<size_t>(bytes)) : std::string();
}

// The findings of an integrity check, as one short line for the log: there may be hundreds, and
// a finding may itself span lines.
std::string OneLine(const std::vector<std::string>& findings) {
  constexpr size_t kMaxLength = 240;
  std::string line;
  for (const std::string& finding : findings) {
    if (!line.empty()) line += "; ";
    line += finding;
  }
  if (line.empty()) line = "no result";
  for (char& c : line) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  if (line.size() > kMaxLength) line = line.substr(0, kMaxLength) + "...";
  return line;
}

bool Exists(const fs::path& path) {
  std::error_code error;
  // symlink_status: a dangling link still occupies the name.
  return fs::exists(fs::symlink_status(path, error));
}

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
  fs::path result = path;
  result += suffix;
  return result;
}

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

}  // namespace

SqlitePrefs::SqlitePrefs(std::filesystem::path path) : path_(std::move(path)) {
  if (path_.empty()) return;

  const fs::path parent = path_.parent_path();
  if (!parent.empty()) {
    std::error_code error;
    fs::create_directories(parent, error);
    if (error) {
      LogError("Prefs: cannot create the folder " + Quoted(parent) + " for " + Quoted(path_) +
               " (" + error.message() + "); keeping preferences in memory for this run");
      return;
    }
  }

  if (Exists(path_)) {
    std::string reason;
    const OpenOutcome outcome = Connect(false, reason);
    if (outcome == OpenOutcome::Opened) return;
    Close();
    if (outcome == OpenOutcome::Unavailable) {
      LogError("Prefs: cannot open " + Quoted(path_) + " (" + reason +
               "); leaving the file as it is and keeping preferences in memory for this run");
      return;
    }
    fs::path movedTo;
    std::string moveReason;
    if (!MoveAside(movedTo, moveReason)) {
      LogError("Prefs: " + Quoted(path_) + " is not a valid preferences store (" + reason +
               ") and could not be moved aside (" + moveReason +
               "); keeping preferences in memory for this run");
      return;
    }
    LogError("Prefs: " + Quoted(path_) + " is not a valid preferences store (" + reason +
             "); moved it to " + Quoted(movedTo) + " and started a fresh store");
  }

  std::string reason;
  if (Connect(true, reason) != OpenOutcome::Opened) {
    Close();
    cache_.DeleteAll();
    LogError("Prefs: cannot create " + Quoted(path_) + " (" + reason +
             "); keeping preferences in memory for this run, nothing will be saved");
  }
}

SqlitePrefs::~SqlitePrefs() { Close(); }

std::unique_ptr<SqlitePrefs> SqlitePrefs::Open(const std::filesystem::path& path) {
  return std::make_unique<SqlitePrefs>(path);
}

SqlitePrefs::OpenOutcome SqlitePrefs::Connect(bool create, std::string& reason) {
  // NOMUTEX: the store is used from one thread, so SQLite's per-call locking is pure overhead.
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
  if (sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    return Failure(reason, "open");
  }
  // READWRITE quietly degrades to read-only for a write-protected file; writes would then fail
  // one by one later, so say it now.
  if (sqlite3_db_readonly(db_, "main") == 1) {
    reason = "the file is read-only";
    return OpenOutcome::Unavailable;
  }
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  // The store has one owner, so it keeps the file locked for as long as it is open. That saves the
  // lock and unlock calls of every transaction (most of a write's cost), keeps the WAL index in
  // private memory instead of a -shm file, and makes a second copy of the game that opens the same
  // file fall back to memory instead of silently overwriting this one's values. It must be set
  // before the first read for the WAL index to stay private.
  if (sqlite3_exec(db_, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    return Failure(reason, "setting the locking mode");
  }
  // A file that turns out to be damaged is moved aside as it was found, so nothing may write to it
  // while it is being checked: not the checkpoint SQLite runs when the last connection closes
  // (which would also delete the WAL), and not a change of journal mode. The checks below only
  // read until the table is known to be ours (or the database is empty).
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  for (auto step :
       {&SqlitePrefs::CheckIntegrity, &SqlitePrefs::CheckOrCreateTable, &SqlitePrefs::Configure,
        &SqlitePrefs::PrepareStatements, &SqlitePrefs::LoadAll}) {
    const OpenOutcome outcome = (this->*step)(reason);
    if (outcome != OpenOutcome::Opened) return outcome;
  }
  // A good file may be tidied on close: the WAL is folded back in and removed.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return OpenOutcome::Opened;
}

SqlitePrefs::OpenOutcome SqlitePrefs::Failure(std::string& reason, std::string_view what) {
  reason = std::string(what) + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory");
  const int code = db_ ? (sqlite3_errcode(db_) & 0xff) : SQLITE_NOMEM;
  // Only these two say the bytes themselves are bad; anything else (busy, permissions, I/O) may
  // leave a perfectly good file that must not be moved away.
  return code == SQLITE_NOTADB || code == SQLITE_CORRUPT ? OpenOutcome::Corrupt
                                                         : OpenOutcome::Unavailable;
}

SqlitePrefs::OpenOutcome SqlitePrefs::CheckIntegrity(std::string& reason) {
  sqlite3_stmt* raw = nullptr;
  const int prepared = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &raw, nullptr);
  Statement statement(raw);
  if (prepared != SQLITE_OK) return Failure(reason, "reading the database");

  std::vector<std::string> findings;
  int rc;
  while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
    findings.push_back(ColumnText(statement.get(), 0));
  }
  if (rc != SQLITE_DONE) return Failure(reason, "integrity check");
  if (findings.size() != 1 || findings.front() != "ok") {
    reason = "integrity check failed: " + OneLine(findings);
    return OpenOutcome::Corrupt;
  }
  return OpenOutcome::Opened;
}

SqlitePrefs::OpenOutcome SqlitePrefs::Configure(std::string& reason) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &raw, nullptr) != SQLITE_OK) {
    return Failure(reason, "setting the journal mode");
  }
  Statement statement(raw);
  if (sqlite3_step(statement.get()) != SQLITE_ROW)
    return Failure(reason, "setting the journal mode");
  const std::string mode = ColumnText(statement.get(), 0);
  statement.reset();
  if (mode != "wal") {
    // Still a correct store, each commit just costs a journal file and an fsync.
    LogWarning("Prefs: " + Quoted(path_) + " cannot use a write-ahead log (journal mode is '" +
               mode + "'); saving will be slower");
  }
  if (sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK) {
    return Failure(reason, "setting synchronous mode");
  }
  return OpenOutcome::Opened;
}

SqlitePrefs::OpenOutcome SqlitePrefs::CheckOrCreateTable(std::string& reason) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db_, "PRAGMA table_info(prefs)", -1, &raw, nullptr) != SQLITE_OK) {
    return Failure(reason, "reading the table layout");
  }
  Statement statement(raw);
  struct Column {
    std::string name;
    std::string type;
    int primaryKey;
  };
  std::vector<Column> columns;
  int rc;
  while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
    columns.push_back({ColumnText(statement.get(), 1), ColumnText(statement.get(), 2),
                       sqlite3_column_int(statement.get(), 5)});
  }
  if (rc != SQLITE_DONE) return Failure(reason, "reading the table layout");
  statement.reset();

  if (columns.empty()) {
    // No prefs table: fine for a new (or zero-length) file, but a database holding something
    // else is not ours to write into.
    if (sqlite3_prepare_v2(db_, "SELECT count(*) FROM sqlite_master", -1, &raw, nullptr) !=
        SQLITE_OK) {
      return Failure(reason, "reading the schema");
    }
    statement.reset(raw);
    if (sqlite3_step(statement.get()) != SQLITE_ROW) return Failure(reason, "reading the schema");
    const int objects = sqlite3_column_int(statement.get(), 0);
    statement.reset();
    if (objects != 0) {
      reason = "it holds other tables but no prefs table";
      return OpenOutcome::Corrupt;
    }
    // Small pages: a value is a few bytes, and each commit appends whole pages to the WAL, which a
    // checkpoint then has to sync. 1 KiB still keeps strings of several hundred bytes in the page.
    if (sqlite3_exec(db_, "PRAGMA page_size=1024", nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr) != SQLITE_OK) {
      return Failure(reason, "creating the table");
    }
    return OpenOutcome::Opened;
  }

  // The declared types matter: a key column with numeric affinity would turn the key "7" into
  // the integer 7, and a typed value column would convert values away from their storage class.
  auto has = [&](std::string_view name, std::string_view type, int primaryKey) {
    for (const Column& column : columns) {
      if (column.name == name) {
        return sqlite3_stricmp(column.type.c_str(), std::string(type).c_str()) == 0 &&
               column.primaryKey == primaryKey;
      }
    }
    return false;
  };
  if (columns.size() != 3 || !has("key", "TEXT", 1) || !has("type", "INTEGER", 0) ||
      !has("value", "", 0)) {
    reason = "the prefs table has the wrong shape";
    return OpenOutcome::Corrupt;
  }
  return OpenOutcome::Opened;
}

SqlitePrefs::OpenOutcome SqlitePrefs::PrepareStatements(std::string& reason) {
  for (auto [sql, target] : {std::pair{kUpsert, &upsert_}, std::pair{kDelete, &delete_},
                             std::pair{kDeleteAll, &deleteAll_}}) {
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, target, nullptr) != SQLITE_OK) {
      // The table passed the layout check, so a plain SQL error here still means a table we
      // cannot use (a constraint or a view in its place).
      const bool sqlError = (sqlite3_errcode(db_) & 0xff) == SQLITE_ERROR;
      const OpenOutcome outcome = Failure(reason, "preparing statements");
      return sqlError ? OpenOutcome::Corrupt : outcome;
    }
  }
  return OpenOutcome::Opened;
}

SqlitePrefs::OpenOutcome SqlitePrefs::LoadAll(std::string& reason) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db_, kSelectAll, -1, &raw, nullptr) != SQLITE_OK) {
    return Failure(reason, "reading the values");
  }
  Statement statement(raw);
  sqlite3_stmt* row = statement.get();
  int rc;
  while ((rc = sqlite3_step(row)) == SQLITE_ROW) {
    const std::string key = ColumnText(row, 0);
    const int storage = sqlite3_column_type(row, 2);
    const sqlite3_int64 type = sqlite3_column_int64(row, 1);
    const char* problem = nullptr;
    if (sqlite3_column_type(row, 0) != SQLITE_TEXT) {
      problem = "its key is not text";
    } else if (type == kTypeInt && storage == SQLITE_INTEGER) {
      const sqlite3_int64 value = sqlite3_column_int64(row, 2);
      if (value < std::numeric_limits<int32_t>::min() ||
          value > std::numeric_limits<int32_t>::max()) {
        problem = "its integer is out of range";
      } else {
        cache_.SetInt(key, static_cast<int32_t>(value));
      }
    } else if (type == kTypeFloat && storage == SQLITE_FLOAT) {
      const double value = sqlite3_column_double(row, 2);
      if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max()) {
        problem = "its number is out of range for a float";
      } else {
        cache_.SetFloat(key, static_cast<float>(value));
      }
    } else if (type == kTypeFloat && storage == SQLITE_INTEGER) {
      // A NaN, kept as its bit pattern (see the header).
      const sqlite3_int64 bits = sqlite3_column_int64(row, 2);
      const float value = std::bit_cast<float>(static_cast<uint32_t>(bits));
      if (bits < 0 || bits > std::numeric_limits<uint32_t>::max() || !std::isnan(value)) {
        problem = "its float bit pattern is not a NaN";
      } else {
        cache_.SetFloat(key, value);
      }
    } else if (type == kTypeString && storage == SQLITE_TEXT) {
      cache_.SetString(key, ColumnText(row, 2));
    } else {
      problem = "its value does not match its type";
    }
    if (problem) {
      // One bad row is not worth the rest of the player's progress: skip it and say so. The row
      // stays on disk until the game writes that key again.
      LogWarning("Prefs: ignoring the stored key '" + key + "' in " + Quoted(path_) + " (" +
                 problem + ")");
    }
  }
  if (rc != SQLITE_DONE) {
    cache_.DeleteAll();
    return Failure(reason, "reading the values");
  }
  return OpenOutcome::Opened;
}

bool SqlitePrefs::MoveAside(std::filesystem::path& movedTo, std::string& reason) const {
  constexpr int kMaxAttempts = 1000;
  for (int n = 1; n <= kMaxAttempts; ++n) {
    const fs::path candidate = WithSuffix(path_, ".corrupt-" + std::to_string(n));
    bool taken = Exists(candidate);
    for (const char* suffix : kSiblingSuffixes)
      taken = taken || Exists(WithSuffix(candidate, suffix));
    if (taken) continue;

    std::error_code error;
    fs::rename(path_, candidate, error);
    if (error) {
      reason = "renaming to " + Quoted(candidate) + ": " + error.message();
      return false;
    }
    // A stale WAL left beside a fresh database would be replayed into it, so a sibling that will
    // not move is a failure, not a detail.
    for (const char* suffix : kSiblingSuffixes) {
      const fs::path sibling = WithSuffix(path_, suffix);
      if (!Exists(sibling)) continue;
      fs::rename(sibling, WithSuffix(candidate, suffix), error);
      if (error) {
        reason = "renaming " + Quoted(sibling) + ": " + error.message();
        return false;
      }
    }
    movedTo = candidate;
    return true;
  }
  reason = "every name up to .corrupt-" + std::to_string(kMaxAttempts) + " is taken";
  return false;
}

void SqlitePrefs::DoBeginGroup() {
  if (!db_) return;
  if (sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK) {
    inTransaction_ = true;
    return;
  }
  LogError("Prefs: could not begin a group of writes in " + Quoted(path_) + " (" + sqlite3_errmsg(db_) +
           "); its writes are saved one by one");
}

void SqlitePrefs::DoEndGroup() {
  if (!db_ || !inTransaction_) return;
  inTransaction_ = false;
  if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return;
  const std::string error = sqlite3_errmsg(db_);
  // A commit that failed may leave the transaction open; none of it is on disk then.
  if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  if (!writeFailing_) {
    LogError("Prefs: could not save a group of writes in " + Quoted(path_) + " (" + error +
             "); the changes are kept in memory for this run only (further failures are not logged "
             "until a write succeeds)");
  }
  writeFailing_ = true;
}

void SqlitePrefs::Close() {
  // A store closed inside a group (not by a crash: that loses the group) keeps what it was told.
  if (inTransaction_) DoEndGroup();
  for (sqlite3_stmt** statement : {&upsert_, &delete_, &deleteAll_}) {
    sqlite3_finalize(*statement);
    *statement = nullptr;
  }
  // Every statement is finalized by now, so the close cannot be refused as busy.
  sqlite3_close(db_);
  db_ = nullptr;
}

void SqlitePrefs::Run(sqlite3_stmt* statement, int bound, std::string_view action,
                      std::optional<std::string_view> key) {
  int rc = bound;
  if (rc == SQLITE_OK) rc = sqlite3_step(statement);
  if (rc != SQLITE_DONE) {
    if (!writeFailing_) {
      const std::string error = bound == SQLITE_OK ? sqlite3_errmsg(db_) : sqlite3_errstr(bound);
      LogError("Prefs: could not " + std::string(action) +
               (key ? " '" + std::string(*key) + "'" : "") + " in " + Quoted(path_) + " (" + error +
               "); the change is kept in memory for this run only (further failures are not "
               "logged until a write succeeds)");
    }
    writeFailing_ = true;
  } else {
    writeFailing_ = false;
  }
  sqlite3_reset(statement);
  // The text bindings point into the caller's strings; drop them before those go away.
  sqlite3_clear_bindings(statement);
}

int32_t SqlitePrefs::DoGetInt(std::string_view key, int32_t defaultValue) const {
  return cache_.GetInt(key, defaultValue);
}

float SqlitePrefs::DoGetFloat(std::string_view key, float defaultValue) const {
  return cache_.GetFloat(key, defaultValue);
}

std::string SqlitePrefs::DoGetString(std::string_view key, std::string_view defaultValue) const {
  return cache_.GetString(key, defaultValue);
}

bool SqlitePrefs::DoHasKey(std::string_view key) const { return cache_.HasKey(key); }

int SqlitePrefs::BindUpsert(std::string_view key, int type) {
  int rc = BindText(upsert_, 1, key);
  if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_, 2, type);
  return rc;
}

void SqlitePrefs::DoSetInt(std::string_view key, int32_t value) {
  cache_.SetInt(key, value);
  if (!db_) return;
  int rc = BindUpsert(key, kTypeInt);
  if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_, 3, value);
  Run(upsert_, rc, "save", key);
}

void SqlitePrefs::DoSetFloat(std::string_view key, float value) {
  cache_.SetFloat(key, value);
  if (!db_) return;
  int rc = BindUpsert(key, kTypeFloat);
  if (rc == SQLITE_OK) {
    // SQLite turns a NaN into NULL, so a NaN goes in as its bits; every other float is exact as a
    // double.
    rc = std::isnan(value) ? sqlite3_bind_int64(upsert_, 3, std::bit_cast<uint32_t>(value))
                           : sqlite3_bind_double(upsert_, 3, static_cast<double>(value));
  }
  Run(upsert_, rc, "save", key);
}

void SqlitePrefs::DoSetString(std::string_view key, std::string_view value) {
  cache_.SetString(key, value);
  if (!db_) return;
  int rc = BindUpsert(key, kTypeString);
  if (rc == SQLITE_OK) rc = BindText(upsert_, 3, value);
  Run(upsert_, rc, "save", key);
}

void SqlitePrefs::DoDeleteKey(std::string_view key) {
  cache_.DeleteKey(key);
  if (!db_) return;
  Run(delete_, BindText(delete_, 1, key), "delete", key);
}

void SqlitePrefs::DoDeleteAll() {
  cache_.DeleteAll();
  if (!db_) return;
  Run(deleteAll_, SQLITE_OK, "delete all keys", std::nullopt);
}

}  // namespace engine
