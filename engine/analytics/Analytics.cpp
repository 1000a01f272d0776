/*
 * Appends each analytics event to a file as one line of JSON and stops writing for good at the
 * first failure. Event opens the file through Setup on first use, formats the line from the clock
 * and the session id, then writes and flushes it. Fail closes the file and latches failed_, after
 * which Event only counts what it drops.
 */
#include "engine/analytics/Analytics.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <exception>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"

namespace eng {

namespace {

std::string NewSessionId() {
  // 64 bits from the system's entropy, as 16 hex digits.
  std::random_device device;
  uint64_t bits = (static_cast<uint64_t>(device()) << 32) ^ device();
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id(16, '0');
  // Fills from the last digit backwards, four bits at a time, so leading zeros are kept and the id
  // always has 16 digits. Bits ending in 0x2F put 'f' at index 15 and '2' at index 14.
  for (int i = 15; i >= 0; --i, bits >>= 4) id[static_cast<size_t>(i)] = kHex[bits & 0xF];
  return id;
}

}  // namespace

// --- JsonlAnalyticsSink ---------------------------------------------------------------------------

JsonlAnalyticsSink::JsonlAnalyticsSink(std::filesystem::path folder, Log* log)
    : folder_(std::move(folder)),
      log_(log),
      session_(NewSessionId()),
      clock_([] { return std::chrono::system_clock::now(); }) {}

JsonlAnalyticsSink::~JsonlAnalyticsSink() {
  if (file_) std::fclose(file_);
}

void JsonlAnalyticsSink::Setup() {
  if (setUp_) return;
  // Set before anything can fail, so later events do not retry a setup that failed.
  setUp_ = true;
  if (auto problem = EnsureDirectory(folder_)) {
    Fail(*problem);
    return;
  }
  const std::filesystem::path path = FilePath();
  // "a+": every write goes to the end, and the last byte can be read back.
  file_ = std::fopen(path.string().c_str(), "a+");
  if (!file_) {
    Fail("cannot open " + path.string() + ": " + std::strerror(errno));
    return;
  }
  // A run that died in the middle of a line leaves it unfinished: end it, so the next line parses.
  std::error_code ec;
  const bool hasBytes =
      std::filesystem::is_regular_file(path, ec) && std::filesystem::file_size(path, ec) > 0;
  // The size check comes first because an empty file has no last byte to step back to.
  if (hasBytes && std::fseek(file_, -1, SEEK_END) == 0 && std::fgetc(file_) != '\n') {
    if (std::fputc('\n', file_) == EOF || std::fflush(file_) != 0)
      Fail("cannot write " + path.string() + ": " + std::strerror(errno));
  }
}

void JsonlAnalyticsSink::Event(std::string_view kind, const AnalyticsParams& params) {
  if (!setUp_) Setup();
  if (failed_ || !file_) {
    ++dropped_;
    return;
  }
  try {
    std::string line = FormatLine(kind, params, clock_(), session_);
    line += '\n';
    // Flushing after each event hands the line to the system at once, so a later crash of the
    // process does not lose it.
    if (std::fputs(line.c_str(), file_) < 0 || std::fflush(file_) != 0) {
      ++dropped_;
      Fail("cannot write " + FilePath().string() + ": " + std::strerror(errno));
    }
  } catch (const std::exception& e) {
    ++dropped_;
    Fail(std::string("cannot record an event: ") + e.what());
  }
}

void JsonlAnalyticsSink::Fail(const std::string& why) {
  if (file_) {
    std::fclose(file_);
    file_ = nullptr;
  }
  // Only the first failure is logged; the latch keeps a broken disk from filling the log.
  if (failed_) return;
  failed_ = true;
  if (log_) log_->Warn("analytics: " + why + "; this run's events are not recorded");
}

std::string JsonlAnalyticsSink::FormatUtc(std::chrono::system_clock::time_point when) {
  std::time_t t = std::chrono::system_clock::to_time_t(when);
  std::tm utc{};
  gmtime_r(&t, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

std::string JsonlAnalyticsSink::FormatLine(std::string_view kind, const AnalyticsParams& params,
                                           std::chrono::system_clock::time_point when,
                                           std::string_view session) {
  nlohmann::ordered_json line;
  line["kind"] = std::string(kind);
  // Starts as an explicit object so that an event without parameters gives {} and not null. A
  // repeated key keeps its first position but takes the last value.
  nlohmann::ordered_json table = nlohmann::ordered_json::object();
  for (const auto& [key, value] : params) table[key] = value;
  line["params"] = std::move(table);
  line["utc"] = FormatUtc(when);
  line["session"] = std::string(session);
  // Bad UTF-8 in a parameter is replaced rather than thrown about.
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// --- MemoryAnalyticsSink --------------------------------------------------------------------------

int MemoryAnalyticsSink::Count(std::string_view kind) const {
  int n = 0;
  for (const auto& e : events_)
    if (e.kind == kind) ++n;
  return n;
}

}  // namespace eng
