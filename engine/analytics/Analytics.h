// Analytics: where the game's progress events go. A sink is set up once and then receives events
// (a kind and a flat table of string parameters). Sending never fails from the caller's side: a
// sink that cannot deliver keeps quiet after saying so once in the log, and play goes on.
//
// Index: AnalyticsSink - JsonlAnalyticsSink (one JSON object per line in the save folder) -
// MemoryAnalyticsSink (records, for tests) - NullAnalyticsSink (`--analytics off`).
#pragma once

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

class Log;

/// The parameters of one event, in the order they are given.
using AnalyticsParams = std::vector<std::pair<std::string, std::string>>;

class AnalyticsSink {
 public:
  virtual ~AnalyticsSink() = default;
  /// Prepares delivery (opens the file, ...). Calling it again does nothing more.
  virtual void Setup() = 0;
  /// Sends one event. Never throws; an event sent before Setup() sets the sink up first.
  virtual void Event(std::string_view kind, const AnalyticsParams& params) = 0;
};

/// Appends one JSON object per event to `<folder>/analytics.jsonl`, flushed line by line:
///   {"kind":"level_start","params":{"missionName":"Level_3"},"utc":"2026-12-29T22:30:00Z","session":"..."}
/// The session id is drawn once per sink from the system's entropy (not the engine's seeded random
/// source, so a replay with --seed plays exactly the same whether analytics is on or off).
class JsonlAnalyticsSink final : public AnalyticsSink {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";
  using Clock = std::function<std::chrono::system_clock::time_point()>;

  /// `log` (may be null) receives the one line that says the sink cannot write.
  JsonlAnalyticsSink(std::filesystem::path folder, Log* log);
  ~JsonlAnalyticsSink() override;
  JsonlAnalyticsSink(const JsonlAnalyticsSink&) = delete;
  JsonlAnalyticsSink& operator=(const JsonlAnalyticsSink&) = delete;

  void Setup() override;
  void Event(std::string_view kind, const AnalyticsParams& params) override;

  /// The file the lines go to.
  std::filesystem::path FilePath() const { return folder_ / kFileName; }
  const std::string& SessionId() const { return session_; }
  /// False once the sink has given up writing (it said why in the log).
  bool Healthy() const { return !failed_; }
  /// Events that could not be written.
  int Dropped() const { return dropped_; }
  /// Replaces the wall clock (tests).
  void SetClock(Clock clock) { clock_ = std::move(clock); }
  /// Replaces the session id (tests).
  void SetSessionId(std::string id) { session_ = std::move(id); }

  /// The JSON line of one event (without the newline).
  static std::string FormatLine(std::string_view kind, const AnalyticsParams& params,
                                std::chrono::system_clock::time_point when, std::string_view session);
  /// "2026-12-29T22:30:00Z".
  static std::string FormatUtc(std::chrono::system_clock::time_point when);

 private:
  void Fail(const std::string& why);

  std::filesystem::path folder_;
  Log* log_ = nullptr;
  std::FILE* file_ = nullptr;
  std::string session_;
  Clock clock_;
  bool setUp_ = false;
  bool failed_ = false;
  int dropped_ = 0;
};

/// Keeps every event in memory (tests and the run report).
class MemoryAnalyticsSink final : public AnalyticsSink {
 public:
  struct Record {
    std::string kind;
    AnalyticsParams params;
  };
  void Setup() override { ++setupCount_; }
  void Event(std::string_view kind, const AnalyticsParams& params) override {
    events_.push_back({std::string(kind), params});
  }
  const std::vector<Record>& Events() const { return events_; }
  /// How many times Setup() was called.
  int SetupCount() const { return setupCount_; }
  /// Events of this kind.
  int Count(std::string_view kind) const;
  void Clear() { events_.clear(); }

 private:
  std::vector<Record> events_;
  int setupCount_ = 0;
};

/// Drops everything (`--analytics off`).
class NullAnalyticsSink final : public AnalyticsSink {
 public:
  void Setup() override {}
  void Event(std::string_view, const AnalyticsParams&) override {}
};

}  // namespace eng
