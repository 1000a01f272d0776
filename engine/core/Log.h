// The debug log: one line per message to stderr, with a level tag. Tests can install a sink to
// capture lines. The game writes almost nothing here; the engine reports platform trouble once.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Debug, Info, Warning, Error };

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  /// Writes one line. Thread-compatible (main thread only, like the rest of the engine).
  void Write(LogLevel level, std::string_view line);
  void Debug(std::string_view line) { Write(LogLevel::Debug, line); }
  void Info(std::string_view line) { Write(LogLevel::Info, line); }
  void Warn(std::string_view line) { Write(LogLevel::Warning, line); }
  void Error(std::string_view line) { Write(LogLevel::Error, line); }

  /// Replaces where lines go (default: stderr). Pass nullptr to restore stderr.
  void SetSink(Sink sink) { sink_ = std::move(sink); }
  /// When false, lines still reach the sink but nothing goes to stderr (quiet tests and tools).
  void SetEcho(bool echo) { echo_ = echo; }
  /// The least level echoed to stderr (default Info: debug lines are kept and reach the sink,
  /// but only a verbose run prints them).
  void SetEchoLevel(LogLevel least) { echoLevel_ = least; }
  /// Every line written so far, oldest first (kept for tests and the run report).
  const std::vector<std::string>& Lines() const { return lines_; }
  void ClearLines() { lines_.clear(); }

 private:
  Sink sink_;
  bool echo_ = true;
  LogLevel echoLevel_ = LogLevel::Info;
  std::vector<std::string> lines_;
};

}  // namespace eng
