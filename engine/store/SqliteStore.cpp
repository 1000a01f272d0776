// Index
//   helpers        error classification, value decoding, read-only loading, setting a file aside
//   opening        SqliteStoreOpener: folder, checks before any write, WAL, schema, fallbacks
//   the store      GetInt / HasKey / SetInt, the one-transaction write, failure reporting
#include "engine/store/SqliteStore.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

namespace eng {

namespace fs = std::filesystem;

namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)";
constexpr const char* kSelect = "SELECT value FROM settings WHERE key = ?1";
constexpr const char* kSelectAll = "SELECT key, value FROM settings";
// The conflict clause needs a unique key column, so preparing this statement also tests the shape
// of a table that already exists.
constexpr const char* kUpsert =
    "INSERT INTO settings(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";

// Why an attempt to open the file for writing did not succeed.
enum class OpenOutcome {
  Ok,
  BadFile,     // not a database, corrupt, or not a settings file: set it aside
  Unwritable,  // permissions or a read-only file system: read what we can, keep changes in memory
  Failed,      // anything else (disk full, locked past the timeout): leave the file alone
};

struct OpenAttempt {
  OpenOutcome outcome = OpenOutcome::Ok;
  std::string reason;
};

bool IsPermissionErrno(int e) {
  return e == EACCES || e == EPERM || e == EROFS;
}

// The message SQLite gives for the last failure on db, with the system's words when there are some.
std::string DescribeError(sqlite3* db, int rc) {
  // A failed open can leave no connection at all; then only the general text for the result code
  // is available.
  std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  const int sysErr = db ? sqlite3_system_errno(db) : 0;
  if (sysErr != 0) {
    text += ": ";
    text += std::strerror(sysErr);
  }
  return text;
}

// Turns a failed SQLite call into the course Run takes next. The message and system error are read
// from db, so this has to happen before the connection is closed.
OpenAttempt Classify(sqlite3* db, int rc) {
  const int sysErr = db ? sqlite3_system_errno(db) : 0;
  OpenAttempt attempt{OpenOutcome::Failed, DescribeError(db, rc)};
  // Extended result codes keep the primary code in the low byte: SQLITE_IOERR_READ is 266, and 266
  // & 0xff is 10, SQLITE_IOERR.
  switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      attempt.outcome = OpenOutcome::BadFile;
      break;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      attempt.outcome = OpenOutcome::Unwritable;
      break;
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
      // These two codes cover many causes, so only the system's error number can show that
      // permissions are to blame. Otherwise the outcome stays Failed and the file is left where it
      // is.
      if (IsPermissionErrno(sysErr)) attempt.outcome = OpenOutcome::Unwritable;
      break;
    default:
      break;
  }
  return attempt;
}

// Reads a stored value as a 32-bit int. Whole numbers outside the range are clamped (the file was
// edited by hand); text and blobs are not values.
bool DecodeValue(sqlite3_stmt* stmt, int column, int* out) {
  const int type = sqlite3_column_type(stmt, column);
  if (type != SQLITE_INTEGER && type != SQLITE_FLOAT) return false;
  // A fraction is cut toward zero, so 2.7 reads as 2. Going through 64 bits lets the clamp see the
  // real size: 3000000000 becomes 2147483647 instead of wrapping.
  const std::int64_t wide = sqlite3_column_int64(stmt, column);
  constexpr std::int64_t lo = std::numeric_limits<int>::min();
  constexpr std::int64_t hi = std::numeric_limits<int>::max();
  *out = static_cast<int>(wide < lo ? lo : wide > hi ? hi : wide);
  return true;
}

// Steps a one-column pragma and returns its first row as text, or the error.
int PragmaText(sqlite3* db, const char* sql, std::string* text) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) {
    // The text belongs to the statement and is gone after sqlite3_finalize, so it is copied first.
    const unsigned char* t = sqlite3_column_text(stmt, 0);
    *text = t ? reinterpret_cast<const char*>(t) : "";
    rc = SQLITE_OK;
  } else if (rc == SQLITE_DONE) {
    text->clear();
    rc = SQLITE_OK;
  }
  sqlite3_finalize(stmt);
  return rc;
}

int HasSettingsTable(sqlite3* db, bool* has) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'settings'",
                              -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(stmt);
  *has = rc == SQLITE_ROW;
  sqlite3_finalize(stmt);
  return rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// "file:" URI for path, for opening with query parameters.
std::string FileUri(const fs::path& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  // Each byte outside the plain set is escaped, so a space becomes %20 and a '?' in a file name
  // cannot start the query part. The unsigned type keeps c >> 4 within 0..15 for bytes above 0x7F.
  for (unsigned char c : fs::absolute(path).string()) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 0xf];
    }
  }
  return uri;
}

// Reads every entry of a settings file without writing anything, into values. Tries a normal
// read-only open first, then an immutable one (a WAL file in a folder where SQLite cannot make its
// shared-memory file).
bool ReadAllReadOnly(const fs::path& file, std::map<std::string, int, std::less<>>* values,
                     std::string* reason) {
  // Both strings are named variables because the table below keeps only their c_str() pointers.
  const std::string plain = file.string();
  const std::string immutable = FileUri(file) + "?immutable=1";
  const std::pair<const char*, int> attempts[] = {
      {plain.c_str(), SQLITE_OPEN_READONLY},
      {immutable.c_str(), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI},
  };
  for (const auto& [name, flags] : attempts) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(name, &db, flags, nullptr);
    sqlite3_stmt* stmt = nullptr;
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, kSelectAll, -1, &stmt, nullptr);
    // Each attempt fills its own map, so one that fails halfway leaves nothing behind in *values.
    std::map<std::string, int, std::less<>> read;
    // The loop is entered with SQLITE_OK from the prepare and goes on while rows arrive. If the
    // open or prepare failed it is skipped, and finalising the null statement below does nothing.
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
      rc = sqlite3_step(stmt);
      int value = 0;
      if (rc == SQLITE_ROW && sqlite3_column_type(stmt, 0) == SQLITE_TEXT && DecodeValue(stmt, 1, &value)) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        // The length comes from SQLite rather than from a terminator, so a key containing a zero
        // byte is kept whole.
        read[std::string(key, static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)))] = value;
      }
    }
    // The message has to be taken before sqlite3_close. When both attempts fail, the caller sees
    // the reason of the second.
    if (rc != SQLITE_DONE) *reason = DescribeError(db, rc);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    if (rc == SQLITE_DONE) {
      *values = std::move(read);
      return true;
    }
  }
  return false;
}

std::string TimeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// Appends to the file name itself; operator/ would make the suffix a child of the path instead.
fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
  fs::path out = path;
  out += std::string(suffix);
  return out;
}

constexpr std::string_view kSidecars[] = {"-wal", "-shm", "-journal"};

// Renames a bad store file (and SQLite's files beside it) to "<name>.corrupt-<time>", never over an
// existing file. Returns the new name, or nothing with the reason.
std::optional<fs::path> SetAside(const fs::path& file, std::string* reason) {
  const fs::path base = WithSuffix(file, ".corrupt-" + TimeStamp());
  fs::path target = base;
  std::error_code ec;
  // symlink_status makes a dangling link count as taken too. A stray "-wal" also rules a name out,
  // since it would otherwise be paired with the moved file. Later tries end in "-2", "-3" and so
  // on.
  for (int n = 2; fs::exists(fs::symlink_status(target, ec)) || fs::exists(WithSuffix(target, "-wal"), ec);
       ++n) {
    target = WithSuffix(base, "-" + std::to_string(n));
  }
  fs::rename(file, target, ec);
  if (ec) {
    *reason = ec.message();
    return std::nullopt;
  }
  // SQLite finds these files by the database's name, so any left here would be taken for part of
  // the new file created under that name. The main file has already moved, so a failure here does
  // not change the result.
  for (std::string_view sidecar : kSidecars) {
    const fs::path from = WithSuffix(file, sidecar);
    if (fs::exists(fs::symlink_status(from, ec))) fs::rename(from, WithSuffix(target, sidecar), ec);
  }
  return target;
}

}  // namespace

// ---- opening ----------------------------------------------------------------------------------

// Runs the steps of SqliteStore::Open; a friend so the store's members stay private.
class SqliteStoreOpener {
 public:
  SqliteStoreOpener(SqliteStore& store, const SqliteStoreOptions& options)
      : store_(store), options_(options) {}

  // Leaves the store either with an open connection in db_ or with db_ null, in which case it
  // works from memory alone. Only a BadFile outcome moves the file; the other failures leave it in
  // place and at most read it.
  void Run() {
    const fs::path& file = store_.file_;
    std::error_code ec;
    if (file.has_parent_path() && !fs::is_directory(file.parent_path(), ec)) {
      fs::create_directories(file.parent_path(), ec);
      if (ec) {
        store_.log_.Warn("Cannot create the settings folder " + file.parent_path().string() + " (" +
                         ec.message() + "): settings are kept in memory for this run only");
        return;
      }
    }

    OpenAttempt attempt;
    const fs::file_status status = fs::status(file, ec);
    // A directory or device under this name is treated like a damaged file and renamed away. A
    // missing file goes on to TryOpen, which creates it.
    if (fs::exists(status) && !fs::is_regular_file(status)) {
      attempt = {OpenOutcome::BadFile, "it is not a regular file"};
    } else {
      attempt = TryOpen();
    }

    if (attempt.outcome == OpenOutcome::BadFile) {
      std::string renameError;
      const std::optional<fs::path> aside = SetAside(file, &renameError);
      if (!aside) {
        store_.log_.Error("Settings file " + file.string() + " is unusable (" + attempt.reason +
                          ") and could not be moved aside (" + renameError +
                          "): left as it is; settings start from defaults and are kept in memory "
                          "for this run only");
        return;
      }
      store_.log_.Warn("Settings file " + file.string() + " is unusable (" + attempt.reason +
                       "): moved it aside to " + aside->string() + " and starting from defaults");
      // The old file is out of the way, so this attempt starts with a new one. It is made only
      // once: a second failure of whatever kind ends in memory-only use, not in another rename.
      attempt = TryOpen();
      if (attempt.outcome != OpenOutcome::Ok) {
        store_.log_.Error("Cannot create a new settings file " + file.string() + " (" + attempt.reason +
                          "): settings are kept in memory for this run only");
        return;
      }
    }

    if (attempt.outcome == OpenOutcome::Ok) return;

    // Only Unwritable and Failed get this far.
    const std::string problem =
        attempt.outcome == OpenOutcome::Unwritable ? " cannot be written (" : " cannot be opened (";
    std::string readReason;
    std::string found;
    // The values read go into unsaved_, which GetInt consults before anything else, so they are
    // served as if they had been set in this run. With db_ null nothing tries to write them back.
    if (!fs::exists(file, ec)) {
      found = "starting from defaults";
    } else if (ReadAllReadOnly(file, &store_.unsaved_, &readReason)) {
      found = "read the " + std::to_string(store_.unsaved_.size()) + " settings it holds";
    } else {
      found = "could not read it either (" + readReason + "), starting from defaults";
    }
    store_.log_.Warn("Settings file " + file.string() + problem + attempt.reason + "): " + found +
                     "; changes are kept in memory for this run only");
  }

 private:
  // Opens the file for writing and prepares it; on success the store holds the connection.
  OpenAttempt TryOpen() {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(store_.file_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // SQLite usually returns a connection even when opening fails; it carries the error details
    // and still has to be closed.
    if (db) sqlite3_extended_result_codes(db, 1);
    // The argument is built before the body runs, so a Classify(db, rc) passed in has read its
    // error by the time CloseDb closes the connection. CloseDb also clears db_, which lets Run
    // call TryOpen again.
    auto fail = [&](OpenAttempt attempt) {
      store_.db_ = db;  // lets the store's cleanup finalise anything prepared
      store_.CloseDb();
      return attempt;
    };
    if (rc != SQLITE_OK) return fail(Classify(db, rc));
    // Set before the first query, so that a lock held by another process is waited out from the
    // start.
    sqlite3_busy_timeout(db, options_.busyTimeoutMs);

    // A damaged file is found here, before anything is written to it.
    std::string check;
    // Opening does not yet read the file's content, so a file that is no database at all first
    // shows up here. A sound one answers with the single row "ok"; otherwise the first row
    // describes a problem.
    rc = PragmaText(db, "PRAGMA quick_check", &check);
    if (rc != SQLITE_OK) return fail(Classify(db, rc));
    if (check != "ok") return fail({OpenOutcome::BadFile, "PRAGMA quick_check: " + check});

    // SQLite may quietly fall back to a read-only connection when the file's permissions forbid
    // writing, so a successful open does not prove that writes will work.
    if (sqlite3_db_readonly(db, "main") == 1) return fail({OpenOutcome::Unwritable, "the file is read-only"});

    // Some other program's database with a 'settings' table of another shape is not ours to change:
    // find out before the first write (even switching the journal mode rewrites the header).
    store_.db_ = db;
    std::string prepareError;
    bool hasTable = false;
    rc = HasSettingsTable(db, &hasTable);
    if (rc != SQLITE_OK) return fail(Classify(db, rc));
    // Preparing the statements is the shape test: it fails if the key or value column is missing
    // or key is not unique. Without a table it would fail as well, so for a new file it waits
    // until the table has been created.
    if (hasTable && !store_.Prepare(&prepareError)) {
      return fail({OpenOutcome::BadFile, "not a settings file: " + prepareError});
    }

    std::string mode;
    // When the switch is not possible SQLite can report the mode still in force instead of an
    // error, so the returned text has to be checked too.
    rc = PragmaText(db, "PRAGMA journal_mode=WAL", &mode);
    if (rc != SQLITE_OK) return fail(Classify(db, rc));
    if (mode != "wal") {
      // Still durable with synchronous=FULL, only slower and not shared as smoothly.
      store_.log_.Warn("Settings file " + store_.file_.string() +
                       " cannot use WAL journaling (journal mode is '" + mode + "')");
    }
    rc = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK && !hasTable) rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(Classify(db, rc));
    if (!hasTable && !store_.Prepare(&prepareError)) return fail({OpenOutcome::Failed, prepareError});
    return {};
  }

  SqliteStore& store_;
  const SqliteStoreOptions& options_;
};

// ---- the store ----------------------------------------------------------------------------------

std::unique_ptr<Store> SqliteStore::Open(const fs::path& file, Log& log, const SqliteStoreOptions& options) {
  std::unique_ptr<SqliteStore> store(new SqliteStore(file, log));
  SqliteStoreOpener(*store, options).Run();
  return store;
}

SqliteStore::SqliteStore(fs::path file, Log& log) : file_(std::move(file)), log_(log) {}

// Gives changes left over from failed writes one last chance. If that fails as well, the log lists
// each lost key with its value.
SqliteStore::~SqliteStore() {
  if (db_ && !unsaved_.empty()) {
    if (const std::optional<std::string> error = WriteUnsaved()) {
      std::string lost;
      for (const auto& [key, value] : unsaved_) lost += " " + key + "=" + std::to_string(value);
      log_.Error("Settings not saved to " + file_.string() + " (" + *error + "):" + lost);
    }
  }
  CloseDb();
}

// Statements go first, because sqlite3_close refuses to close a connection that still has some.
// Null pointers are accepted and everything is set to null afterwards, so this works after a
// partial Prepare and when called twice.
void SqliteStore::CloseDb() {
  for (sqlite3_stmt** stmt : {&select_, &upsert_, &begin_, &commit_, &rollback_}) {
    sqlite3_finalize(*stmt);
    *stmt = nullptr;
  }
  sqlite3_close(db_);
  db_ = nullptr;
}

bool SqliteStore::Prepare(std::string* error) {
  // BEGIN IMMEDIATE takes the write lock at once, so waiting for another writer happens at the
  // start of a transaction and not in the middle of it.
  const std::pair<sqlite3_stmt**, const char*> statements[] = {
      {&select_, kSelect},  {&upsert_, kUpsert},      {&begin_, "BEGIN IMMEDIATE"},
      {&commit_, "COMMIT"}, {&rollback_, "ROLLBACK"},
  };
  for (const auto& [stmt, sql] : statements) {
    // On failure the statements prepared so far stay in their members for CloseDb to finalise. The
    // persistent flag tells SQLite that they will be kept for a long time.
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) != SQLITE_OK) {
      *error = sqlite3_errmsg(db_);
      return false;
    }
  }
  return true;
}

namespace {

// Resets a statement and drops its bindings when the scope ends.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* stmt) : stmt_(stmt) {}
  // A select left standing on its row would keep a read transaction open. Column values therefore
  // have to be read before the scope ends.
  ~StatementUse() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

 private:
  sqlite3_stmt* stmt_;
};

void BindKey(sqlite3_stmt* stmt, std::string_view key) {
  // A string_view has no guaranteed terminator, so the size is passed along; SQLITE_TRANSIENT
  // makes SQLite take its own copy.
  sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

}  // namespace

// Looks in unsaved_ first, then in the database, and falls back to known_ only when the read
// itself fails. A key that simply has no row gives the default.
int SqliteStore::GetInt(std::string_view key, int defaultValue) {
  if (const auto it = unsaved_.find(key); it != unsaved_.end()) return it->second;
  if (!db_) return defaultValue;
  StatementUse use(select_);
  BindKey(select_, key);
  const int rc = sqlite3_step(select_);
  if (rc == SQLITE_DONE) return defaultValue;
  int value = 0;
  if (rc == SQLITE_ROW) {
    if (DecodeValue(select_, 0, &value)) {
      // Remembered so that a later read failure can still answer with this value.
      known_.insert_or_assign(std::string(key), value);
      return value;
    }
    // ReadAll uses the same flag, so a store warns about one such value at most, however many
    // there are.
    if (!badValueLogged_) {
      badValueLogged_ = true;
      log_.Warn("Setting '" + std::string(key) + "' in " + file_.string() +
                " is not a whole number; using the default");
    }
    return defaultValue;
  }
  ReportReadFailure(key, rc);
  const auto it = known_.find(key);
  return it == known_.end() ? defaultValue : it->second;
}

// Only the presence of a row counts here, so a key whose value GetInt cannot decode is still
// reported as present.
bool SqliteStore::HasKey(std::string_view key) {
  if (unsaved_.find(key) != unsaved_.end()) return true;
  if (!db_) return false;
  StatementUse use(select_);
  BindKey(select_, key);
  const int rc = sqlite3_step(select_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  ReportReadFailure(key, rc);
  return known_.find(key) != known_.end();
}

void SqliteStore::SetInt(std::string_view key, int value) {
  // The value is recorded as unsaved before the write is tried, so a failed write loses nothing
  // and GetInt returns the new value either way.
  unsaved_.insert_or_assign(std::string(key), value);
  if (!db_) return;
  known_.insert_or_assign(std::string(key), value);
  SaveUnsaved(key);
}

// Stores all values in one transaction, together with any left over from earlier failures. False
// means they are held only in memory, because there is no database or the write failed.
bool SqliteStore::SetMany(const ValueMap& values) {
  for (const auto& [key, value] : values) {
    unsaved_.insert_or_assign(key, value);
    if (db_) known_.insert_or_assign(key, value);
  }
  if (!db_) return false;
  if (unsaved_.empty()) return true;
  // The key serves only to name a setting in the warning. With no values given, leftovers are
  // still written and the first of them lends its name.
  return SaveUnsaved(values.empty() ? unsaved_.begin()->first : values.begin()->first);
}

bool SqliteStore::SaveUnsaved(std::string_view key) {
  const std::optional<std::string> error = WriteUnsaved();
  if (!error) {
    // The write is all or nothing, so after a commit the whole map can go; after a failure it
    // stays complete for the next try.
    unsaved_.clear();
    if (writesFailing_) {
      writesFailing_ = false;
      log_.Info("Settings are being saved to " + file_.string() + " again");
    }
    return true;
  }
  writesFailing_ = true;
  // The warning comes once per store, while the message about saving again follows each recovery.
  if (!writeFailureLogged_) {
    writeFailureLogged_ = true;
    log_.Warn("Could not save setting '" + std::string(key) + "' to " + file_.string() + " (" + *error +
              "): keeping it in memory and saving it with the next change that succeeds");
  }
  return false;
}

// Uses a statement of its own, leaving select_ alone. If reading breaks off, the rows read so far
// are still returned.
SqliteStore::ValueMap SqliteStore::ReadAll() {
  ValueMap all;
  if (db_) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, kSelectAll, -1, &stmt, nullptr);
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
      rc = sqlite3_step(stmt);
      int value = 0;
      // The continue goes back to the loop condition, which ends the loop on SQLITE_DONE or an
      // error and moves on past a row whose key is not text.
      if (rc != SQLITE_ROW || sqlite3_column_type(stmt, 0) != SQLITE_TEXT) continue;
      const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      std::string name(key, static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
      if (DecodeValue(stmt, 1, &value)) {
        all[name] = value;
      } else if (!badValueLogged_) {
        badValueLogged_ = true;
        log_.Warn("Setting '" + name + "' in " + file_.string() +
                  " is not a whole number; using the default");
      }
    }
    if (rc != SQLITE_DONE) ReportReadFailure("*", rc);
    sqlite3_finalize(stmt);
  }
  // Applied last, because unsaved values are newer than the rows in the file.
  for (const auto& [key, value] : unsaved_) all.insert_or_assign(key, value);
  return all;
}

// Writes every unsaved entry in one transaction and returns the error text, or nothing on success.
// It does not touch unsaved_; SaveUnsaved clears it.
std::optional<std::string> SqliteStore::WriteUnsaved() {
  auto step = [](sqlite3_stmt* stmt) {
    StatementUse use(stmt);
    return sqlite3_step(stmt);
  };
  int rc = step(begin_);
  // No transaction was started, so there is nothing to roll back.
  if (rc != SQLITE_DONE) return DescribeError(db_, rc);
  for (const auto& [key, value] : unsaved_) {
    StatementUse use(upsert_);
    BindKey(upsert_, key);
    sqlite3_bind_int(upsert_, 2, value);
    rc = sqlite3_step(upsert_);
    if (rc != SQLITE_DONE) break;
  }
  if (rc == SQLITE_DONE) rc = step(commit_);
  if (rc == SQLITE_DONE) return std::nullopt;
  // Taken before the rollback, whose own result would replace the message on the connection.
  std::string error = DescribeError(db_, rc);
  // After some errors, such as a full disk, SQLite may already have rolled back by itself and
  // autocommit is on again. If the transaction is still open, it has to end here or the next BEGIN
  // would fail.
  if (!sqlite3_get_autocommit(db_)) step(rollback_);
  return error;
}

void SqliteStore::ReportReadFailure(std::string_view key, int rc) {
  // One warning per store is enough; a file that fails once may well fail on each read.
  if (readFailureLogged_) return;
  readFailureLogged_ = true;
  log_.Warn("Could not read setting '" + std::string(key) + "' from " + file_.string() + " (" +
            DescribeError(db_, rc) + "): using the last value seen this run");
}

}  // namespace eng
