// The player's stored settings on disk: one SQLite file, in WAL mode with synchronous=FULL and one
// transaction per write, so a value is on disk before SetInt returns and a crash or power cut loses
// nothing that was acknowledged. Two running games may share the file (a busy timeout serialises
// writers). A file that is not a database or is corrupt is moved aside, never deleted; a folder that
// cannot be written keeps the settings in memory for the run. None of this throws or crashes.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/store/Store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

/// Tuning for SqliteStore::Open; the defaults are what the game uses.
struct SqliteStoreOptions {
  int busyTimeoutMs = 2000;  ///< how long a write waits for another game holding the file, in ms
};

class SqliteStore final : public Store {
 public:
  /// Where the settings live after Open.
  enum class Backing {
    File,    ///< in the file: every SetInt is durable
    Memory,  ///< in memory for this run only (the file could not be written); see the log
  };

  /// Opens (creating if missing, with its folder) the store file. Never throws, never crashes, never
  /// deletes the player's file. A file that is not a database, is corrupt (PRAGMA quick_check) or is
  /// not a settings file is renamed aside ("settings.db.corrupt-20261229-223000", named in the log)
  /// and a fresh store is made in its place. If the folder or file is read-only, whatever the file
  /// holds is read once and the store keeps working in memory, saying so once in the log.
  /// `log` must outlive the store: later trouble (a write failing on a full disk) is reported there.
  static std::unique_ptr<Store> Open(const std::filesystem::path& file, Log& log,
                                     const SqliteStoreOptions& options = {});

  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  int GetInt(std::string_view key, int defaultValue) override;
  /// Writes at once in its own transaction. If the write fails (disk full, file locked past the busy
  /// timeout), the value is kept in memory, the trouble is logged once, and the next successful
  /// write also saves it.
  void SetInt(std::string_view key, int value) override;
  bool HasKey(std::string_view key) override;

  using ValueMap = std::map<std::string, int, std::less<>>;
  /// Sets every value of `values` in one transaction (failures as SetInt). True when they are in
  /// the file; false when they are kept in memory (memory mode, or the write failed).
  bool SetMany(const ValueMap& values);
  /// Every stored value (the file's, and those not yet saved over them).
  ValueMap ReadAll();

  Backing backing() const { return db_ ? Backing::File : Backing::Memory; }
  const std::filesystem::path& file() const { return file_; }
  /// Values set but not yet on disk (all of them in memory mode).
  std::size_t UnsavedCount() const { return unsaved_.size(); }

 private:
  // Writes the unsaved values; logs the first failure (naming `key`) and the recovery.
  bool SaveUnsaved(std::string_view key);

  SqliteStore(std::filesystem::path file, Log& log);

  bool Prepare(std::string* error);
  void CloseDb();
  // Writes every unsaved value in one transaction; the error text when it fails.
  std::optional<std::string> WriteUnsaved();
  void ReportReadFailure(std::string_view key, int rc);

  std::filesystem::path file_;
  Log& log_;
  sqlite3* db_ = nullptr;  // null in memory mode
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  ValueMap unsaved_;  // values not (yet) in the file; they win over the file
  ValueMap known_;    // last value seen per key, answered when a read fails
  bool writeFailureLogged_ = false;
  bool writesFailing_ = false;
  bool readFailureLogged_ = false;
  bool badValueLogged_ = false;

  friend class SqliteStoreOpener;
};

}  // namespace eng
