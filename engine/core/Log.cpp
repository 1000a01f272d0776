/*
 * Keeps every message, hands it to the sink if one is set, then prints it to stderr when echo and
 * level allow.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace eng {

void Log::Write(LogLevel level, std::string_view line) {
  lines_.emplace_back(line);
  if (sink_) sink_(level, line);
  if (!echo_ || level < echoLevel_) return;
  const char* tag = level == LogLevel::Debug     ? "debug"
                    : level == LogLevel::Info    ? "info"
                    : level == LogLevel::Warning ? "warning"
                                                 : "error";
  // A string_view need not end in a null, so the precision bounds the read.
  std::fprintf(stderr, "[%s] %.*s\n", tag, static_cast<int>(line.size()), line.data());
}

}  // namespace eng
