#include "engine/store/StoreWriter.h"

#include <chrono>

namespace eng {

namespace {
// After a failed commit (file locked past the busy timeout, disk full) the writer tries again this
// often, and at once when the next change comes.
constexpr auto kRetryPeriod = std::chrono::milliseconds(250);
constexpr size_t kLatenciesKept = 4096;
}  // namespace

StoreWriter::StoreWriter(const std::filesystem::path& file, Log& log, const SqliteStoreOptions& options)
    : log_(log) {
  writerLog_.SetEcho(false);
  writerLog_.SetSink([this](LogLevel level, std::string_view line) {
    std::lock_guard lock(mutex_);
    forwarded_.emplace_back(level, std::string(line));
  });
  std::unique_ptr<Store> opened = SqliteStore::Open(file, writerLog_, options);
  file_.reset(static_cast<SqliteStore*>(opened.release()));
  values_ = file_->ReadAll();
  ForwardLog();
  writer_ = std::thread([this] { Run(); });
}

StoreWriter::~StoreWriter() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  writer_.join();
  file_.reset();  // a value it still could not save is named in the log
  ForwardLog();
}

int StoreWriter::GetInt(std::string_view key, int defaultValue) {
  ForwardLog();
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

bool StoreWriter::HasKey(std::string_view key) {
  ForwardLog();
  std::lock_guard lock(mutex_);
  return values_.find(key) != values_.end();
}

void StoreWriter::SetInt(std::string_view key, int value) {
  ForwardLog();
  {
    std::lock_guard lock(mutex_);
    values_.insert_or_assign(std::string(key), value);
    if (pending_.empty()) oldestPending_ = std::chrono::steady_clock::now();
    pending_.insert_or_assign(std::string(key), value);
    ++made_;
  }
  wake_.notify_one();
}

void StoreWriter::Flush() {
  {
    std::unique_lock lock(mutex_);
    const uint64_t target = made_;
    wake_.notify_one();
    settled_.wait(lock, [&] { return attempted_ >= target; });
  }
  ForwardLog();
}

uint64_t StoreWriter::ChangesMade() const {
  std::lock_guard lock(mutex_);
  return made_;
}

uint64_t StoreWriter::ChangesCommitted() const {
  std::lock_guard lock(mutex_);
  return committed_;
}

std::vector<double> StoreWriter::CommitLatencies() const {
  std::lock_guard lock(mutex_);
  return latencies_;
}

void StoreWriter::ForwardLog() {
  std::vector<std::pair<LogLevel, std::string>> lines;
  {
    std::lock_guard lock(mutex_);
    if (forwarded_.empty()) return;
    lines.swap(forwarded_);
  }
  for (const auto& [level, line] : lines) log_.Write(level, line);
}

void StoreWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (failing_) {
      wake_.wait_for(lock, kRetryPeriod, [&] { return stop_ || !pending_.empty(); });
    } else {
      wake_.wait(lock, [&] { return stop_ || !pending_.empty(); });
    }
    if (pending_.empty()) {
      if (stop_) return;
      if (!failing_) continue;
    }
    // Take every change made so far; later ones wait for the next commit.
    SqliteStore::ValueMap batch;
    batch.swap(pending_);
    const uint64_t upTo = made_;
    const auto since = oldestPending_;
    lock.unlock();
    const bool ok = file_->SetMany(batch);  // the file store keeps failed values for the next try
    const auto done = std::chrono::steady_clock::now();
    lock.lock();
    failing_ = !ok && file_->backing() == SqliteStore::Backing::File;
    if (ok) {
      committed_ = upTo;
      if (!batch.empty()) {
        if (latencies_.size() >= kLatenciesKept) latencies_.erase(latencies_.begin());
        latencies_.push_back(std::chrono::duration<double>(done - since).count());
      }
    }
    attempted_ = upTo;
    settled_.notify_all();
    if (stop_ && pending_.empty() && !failing_) return;
    if (stop_ && failing_) return;  // tried once more at exit; the file store logs what is lost
  }
}

}  // namespace eng
