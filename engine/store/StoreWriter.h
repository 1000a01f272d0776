// Stored settings without the disk on the frame: reads and writes are answered from memory at
// once, and a writer thread commits every change to the SQLite file (one transaction, WAL with
// synchronous=FULL) as soon as it is made, so a change is durable a few milliseconds later, well
// within a frame, and a kill -9 loses at most what changed since. Changes made while a commit is
// under way go together in the next one: the file always holds the settings as they stood after
// some change, never a mixture. Destroying the store (an orderly exit) commits whatever is left.
//
// The file is read once, when the store is made; a second game sharing the file does not see this
// one's later writes until it starts again (the game reads its settings at start anyway).
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/SqliteStore.h"

namespace eng {

class StoreWriter final : public Store {
 public:
  /// Opens the settings file as SqliteStore::Open does (a bad file is set aside, an unwritable
  /// place keeps the settings in memory), reads its values and starts the writer. What the file
  /// store reports later (a failed commit) reaches `log` on the caller's thread, at the next call
  /// into this store. `log` must outlive the store.
  StoreWriter(const std::filesystem::path& file, Log& log, const SqliteStoreOptions& options = {});
  /// Commits everything still waiting, then stops the writer.
  ~StoreWriter() override;
  StoreWriter(const StoreWriter&) = delete;
  StoreWriter& operator=(const StoreWriter&) = delete;

  int GetInt(std::string_view key, int defaultValue) override;
  /// Answered from memory at once; committed by the writer thread right after.
  void SetInt(std::string_view key, int value) override;
  bool HasKey(std::string_view key) override;

  /// Waits until every change made so far has been committed or has failed (tests, tools).
  void Flush();
  /// Changes made so far, and those of them committed to the file (monotonic counters).
  uint64_t ChangesMade() const;
  uint64_t ChangesCommitted() const;
  /// Wall-clock seconds from each change to the commit that made it durable (latest 4096 commits).
  std::vector<double> CommitLatencies() const;
  const SqliteStore& File() const { return *file_; }

 private:
  void Run();
  void ForwardLog();  // caller's thread: moves the writer's log lines to log_

  Log& log_;
  Log writerLog_;  // the file store's log: its lines are queued for log_
  std::unique_ptr<SqliteStore> file_;

  mutable std::mutex mutex_;
  std::condition_variable wake_;                             // the writer: work, or stop
  std::condition_variable settled_;                          // Flush: a commit finished
  std::map<std::string, int, std::less<>> values_;           // every value, as the game last set it
  std::map<std::string, int, std::less<>> pending_;          // set but not yet handed to a commit
  std::vector<std::pair<LogLevel, std::string>> forwarded_;  // for the caller's thread
  std::vector<double> latencies_;
  uint64_t made_ = 0;
  uint64_t committed_ = 0;
  uint64_t attempted_ = 0;  // changes handed to a commit that finished (well or not)
  bool failing_ = false;    // the last commit failed: retry now and then
  bool stop_ = false;
  std::chrono::steady_clock::time_point oldestPending_{};
  std::thread writer_;
};

}  // namespace eng
