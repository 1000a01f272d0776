// Index: parsing (size and depth limits, the library's errors) - echoing values - ranges - field
// access.
#include "content/JsonReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>

namespace content {

// --- Parsing -------------------------------------------------------------------------------------

namespace {

std::string LineColumn(const std::string& text, size_t byte) {
  size_t line = 1, col = 1;
  for (size_t i = 0; i < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      col = 1;
    } else {
      ++col;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

/// Cuts a message part to about `limit` characters.
std::string Cut(std::string s, size_t limit = 80) {
  if (s.size() <= limit) return s;
  s.resize(limit);
  return s + "...";
}

/// The byte at which the nesting first goes deeper than kMaxJsonDepth, if it does. A plain scan
/// (strings and escapes skipped), so that the library never sees a deeply nested file.
std::optional<size_t> TooDeepAt(const std::string& text) {
  // Depth counts the brackets open at this point. An extra closing bracket can take it below zero,
  // which does no harm here: the library rejects the text at that bracket.
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      // Skipping the character after a backslash keeps an escaped quote from ending the string.
      // Otherwise brackets in the rest of the string would be counted as nesting.
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // The limit itself is allowed: 32 open brackets pass, and the 33rd opener is the one whose
      // index is returned.
      if (++depth > kMaxJsonDepth) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return std::nullopt;
}

}  // namespace

// Size is checked first, then depth, then the library parses. No exception of the standard
// hierarchy leaves this function: each catch turns it into nullopt plus a message led by
// `fileName`. The parse_error handler must stay ahead of the one for its base class, or syntax
// errors would lose their exact position.
std::optional<nlohmann::json> ParseJsonText(const std::string& text, const std::string& fileName,
                                            std::string* error) {
  // Every failure leaves through here, so a caller that passes a null `error` still gets nullopt.
  auto fail = [&](const std::string& message) -> std::optional<nlohmann::json> {
    if (error) *error = fileName + ": " + message;
    return std::nullopt;
  };
  if (text.size() > kMaxJsonBytes)
    return fail("the file is " + std::to_string(text.size()) + " bytes; at most " +
                std::to_string(kMaxJsonBytes) + " are read");
  if (auto at = TooDeepAt(text))
    return fail("lists and objects nest deeper than " + std::to_string(kMaxJsonDepth) + " levels at " +
                LineColumn(text, *at));
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    // "[json.exception.parse_error.101] parse error at line 1, column 8: syntax error while
    // parsing value - invalid literal; last read: '[/'": keep everything after the position.
    std::string what = e.what();
    auto colon = what.find(": ");
    std::string reason = colon != std::string::npos ? what.substr(colon + 2) : what;
    // The library counts bytes from 1 and LineColumn from 0, hence the minus one. A byte of 0 is
    // kept as it is, because subtracting would wrap the unsigned value and report the end of the
    // text.
    return fail("malformed JSON at " + LineColumn(text, e.byte > 0 ? e.byte - 1 : 0) + ": " +
                Cut(reason, 160));
  } catch (const nlohmann::json::exception& e) {
    // A number too large for a double ("number overflow parsing '1e400'"), and anything else the
    // library may throw: find the literal for its position when the message names one.
    std::string what = e.what();
    // Drops the library's bracketed error id, so the message starts at "number overflow parsing
    // ...".
    auto close = what.find("] ");
    std::string reason = close != std::string::npos ? what.substr(close + 2) : what;
    std::string where;
    auto q1 = what.find('\''), q2 = what.rfind('\'');
    // Needs two different quotes with something between them: a lone quote makes q1 equal q2, and
    // an empty pair makes q2 equal q1 + 1. For '1e400' the text searched for is 1e400.
    if (q1 != std::string::npos && q2 > q1 + 1) {
      auto at = text.find(what.substr(q1 + 1, q2 - q1 - 1));
      if (at != std::string::npos) where = " at " + LineColumn(text, at);
    }
    return fail("unreadable JSON" + where + ": " + Cut(reason, 160));
  } catch (const std::exception& e) {
    return fail(std::string("unreadable JSON: ") + Cut(e.what(), 160));
  }
}

// `text` must not be null, while `error` may be. The descriptor is closed on every path. When
// reading fails midway, `text` keeps the bytes got so far, so use it only after a true result.
bool ReadJsonFileText(const std::filesystem::path& file, std::string* text, std::string* error) {
  // One open, one size, one read for the whole file (the start reads a few hundred of these).
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  // A directory can be opened read-only, and only the read would fail, so it is refused here with
  // the same message.
  if (fd < 0 || ::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    // The descriptor is open here when fstat failed or the path is a directory.
    if (fd >= 0) ::close(fd);
    if (error) *error = file.string() + ": cannot be read (missing or not readable)";
    return false;
  }
  // st_size is signed; clamping it at zero first keeps a negative size from becoming a huge
  // unsigned one.
  const size_t size = static_cast<size_t>(std::max<off_t>(st.st_size, 0));
  if (size > kMaxJsonBytes) {
    ::close(fd);
    if (error)
      *error = file.filename().string() + ": the file is " + std::to_string(size) + " bytes; at most " +
               std::to_string(kMaxJsonBytes) + " are read";
    return false;
  }
  // Up to one byte past the limit: a file that grew since its size was asked is still refused by
  // ParseJsonText rather than read without end.
  text->resize(size + 1);
  size_t got = 0;
  bool failed = false;
  while (true) {
    if (got == text->size()) {
      if (got > kMaxJsonBytes) break;
      // Reached when the file holds more than its stated size. With a stated size of 0 the buffer
      // goes from 1 byte to 4098, then 12292, up to one past the limit. It must grow on each pass:
      // a read of zero bytes returns 0, which would look like the end of the file.
      text->resize(std::min(got * 2 + 4096, kMaxJsonBytes + 1));
    }
    const ssize_t n = ::read(fd, text->data() + got, text->size() - got);
    // A signal interrupted the read before any data came; nothing is lost by asking again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) failed = true;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
    if (size > 0 && got == size) break;  // all its size said (no second read to meet the end)
  }
  ::close(fd);
  // Drops the unused tail, which holds zero bytes that the parser would otherwise see. This also
  // covers a file that shrank after its size was taken.
  text->resize(got);
  if (failed) {
    if (error) *error = file.string() + ": cannot be read (missing or not readable)";
    return false;
  }
  return true;
}

std::optional<nlohmann::json> ParseJsonFile(const std::filesystem::path& file, std::string* error) {
  std::string text;
  if (!ReadJsonFileText(file, &text, error)) return std::nullopt;
  return ParseJsonText(text, file.filename().string(), error);
}

// --- Echoing values ------------------------------------------------------------------------------

std::string Echo(const nlohmann::json& v) {
  switch (v.type()) {
    case nlohmann::json::value_t::array:
      return v.empty() ? "[]" : "a list of " + std::to_string(v.size());
    case nlohmann::json::value_t::object:
      return v.empty() ? "{}" : "an object of " + std::to_string(v.size()) + " keys";
    case nlohmann::json::value_t::string: {
      const auto& s = v.get_ref<const std::string&>();
      // Cut before dumping: the dump of a 2 MB string is 2 MB.
      nlohmann::json shortened = s.size() > 80 ? s.substr(0, 80) : s;
      // The cut at 80 bytes can split a UTF-8 character, and file text may hold invalid bytes. The
      // replace handler substitutes those; the default handler would throw while a message is
      // being built.
      std::string out = shortened.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
      // Puts the dots inside the closing quote, which is the last character of the dump.
      if (s.size() > 80) out.insert(out.size() - 1, "...");
      return out;
    }
    default:
      return Cut(v.dump());
  }
}

// The unsigned case must come first, since is_number_integer is also true for unsigned values.
// Read as int64_t, 18446744073709551615 would become -1 and pass the range test. A number written
// 5.0 is stored as a fraction and gives nullopt.
std::optional<int> AsInt(const nlohmann::json& v) {
  if (v.is_number_unsigned()) {
    auto u = v.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
    return static_cast<int>(u);
  }
  if (v.is_number_integer()) {
    auto i = v.get<int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(i);
  }
  return std::nullopt;
}

// --- Ranges --------------------------------------------------------------------------------------

namespace {
std::string Num(double v) {
  char buf[32];
  // Six significant digits, so 1234567 shows as 1.23457e+06; the longest result fits the buffer
  // easily.
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}
std::string Key(const std::string& key) {
  return "\"" + key + "\"";
}
}  // namespace

// The wording follows the same `aboveLo` test as Holds, so the two must change together.
std::string Range::Text() const {
  if (aboveLo) return "above " + Num(lo) + ", up to " + Num(hi);
  return Num(lo) + " to " + Num(hi);
}

// --- Field access --------------------------------------------------------------------------------

void JsonReader::Problem(const std::string& where, const std::string& message) {
  // Builds "file: where: message", leaving out the middle part when `where` is empty.
  problems_.push_back(file_ + ": " + (where.empty() ? "" : where + ": ") + message);
}

std::string JsonReader::Message() const {
  std::string out;
  for (const auto& p : problems_) out += (out.empty() ? "" : "\n") + p;
  return out;
}

// Returns false exactly when it has recorded one problem, so callers just fall back and add no
// message of their own.
bool JsonReader::CheckNumber(double v, const std::string& what, const std::string& where,
                             const std::optional<Range>& range) {
  // The float limit matters because vector parts are narrowed to float later: 1e39 is a finite
  // double but lies beyond FLT_MAX. This test also stops NaN before the range comparison.
  if (!std::isfinite(v) || std::fabs(v) > FLT_MAX) {
    Problem(where, what + ": " + Num(v) + " is not a usable number (too large)");
    return false;
  }
  if (range && !range->Holds(v)) {
    Problem(where, what + ": " + Num(v) + " is out of range (" + range->Text() + ")");
    return false;
  }
  return true;
}

double JsonReader::Number(const nlohmann::json& obj, const std::string& key, const std::string& where,
                          double fallback) {
  // An `obj` that is not an object is reported as a missing key, and the type test must come first
  // because at() throws on other types.
  if (!obj.is_object() || !obj.contains(key)) {
    Problem(where, Key(key) + " is missing");
    return fallback;
  }
  const auto& v = obj.at(key);
  if (!v.is_number()) {
    Problem(where, Key(key) + ": expected a number, found " + Echo(v));
    return fallback;
  }
  double d = v.get<double>();
  return CheckNumber(d, Key(key), where) ? d : fallback;
}

double JsonReader::Number(const nlohmann::json& obj, const std::string& key, const std::string& where,
                          const Range& range, double fallback) {
  size_t before = problems_.size();
  double d = Number(obj, key, where, fallback);
  // A grown problem list means the plain overload already reported this field. Without this
  // return, a fallback outside the range would add a second, misleading message about a value that
  // is not in the file.
  if (problems_.size() != before) return fallback;
  return CheckNumber(d, Key(key), where, range) ? d : fallback;
}

// Only an absent key gives nullopt. A key that is present but unusable records a problem and
// yields 0, so check Ok() before trusting the value.
std::optional<double> JsonReader::OptionalNumber(const nlohmann::json& obj, const std::string& key,
                                                 const std::string& where) {
  if (!obj.is_object() || !obj.contains(key)) return std::nullopt;
  return Number(obj, key, where);
}

int JsonReader::Int(const nlohmann::json& obj, const std::string& key, const std::string& where,
                    int fallback) {
  // With the full int range as bounds, only values that do not fit an int are refused.
  return Int(obj, key, where, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), fallback);
}

int JsonReader::Int(const nlohmann::json& obj, const std::string& key, const std::string& where, int lo,
                    int hi, int fallback) {
  if (!obj.is_object() || !obj.contains(key)) {
    Problem(where, Key(key) + " is missing");
    return fallback;
  }
  const auto& v = obj.at(key);
  if (!v.is_number_integer()) {
    Problem(where, Key(key) + ": expected a whole number, found " + Echo(v));
    return fallback;
  }
  auto i = AsInt(v);
  // AsInt is empty for a whole number beyond int, such as 3000000000. It gets the same message as
  // one outside lo..hi, with the value echoed from the JSON. The fallback itself is not checked
  // against the bounds.
  if (!i || *i < lo || *i > hi) {
    Problem(where, Key(key) + ": " + Echo(v) + " is out of range (" + std::to_string(lo) + " to " +
                       std::to_string(hi) + ")");
    return fallback;
  }
  return *i;
}

bool JsonReader::Bool(const nlohmann::json& obj, const std::string& key, const std::string& where,
                      bool fallback) {
  if (!obj.is_object() || !obj.contains(key)) {
    Problem(where, Key(key) + " is missing");
    return fallback;
  }
  const auto& v = obj.at(key);
  // No conversion is made: 0, 1 and "true" are all refused.
  if (!v.is_boolean()) {
    Problem(where, Key(key) + ": expected true or false, found " + Echo(v));
    return fallback;
  }
  return v.get<bool>();
}

std::string JsonReader::String(const nlohmann::json& obj, const std::string& key, const std::string& where,
                               const std::string& fallback) {
  if (!obj.is_object() || !obj.contains(key)) {
    Problem(where, Key(key) + " is missing");
    return fallback;
  }
  const auto& v = obj.at(key);
  if (!v.is_string()) {
    Problem(where, Key(key) + ": expected text, found " + Echo(v));
    return fallback;
  }
  return v.get<std::string>();
}

// Stops at the first bad part, so one vector adds at most one problem, and returns a default Vec3
// instead of a half-filled one.
eng::Vec3 JsonReader::VecValue(const nlohmann::json& v, const std::string& what, const std::string& where,
                               const std::optional<Range>& range) {
  if (!v.is_array() || v.size() < 2 || v.size() > 3) {
    Problem(where, what + ": expected [x, y] or [x, y, z], found " + Echo(v));
    return {};
  }
  // For [x, y] the third part stays 0 and is not checked against `range`.
  float parts[3] = {0, 0, 0};
  for (size_t i = 0; i < v.size(); ++i) {
    if (!v[i].is_number()) {
      Problem(where, what + ": expected numbers, found " + Echo(v[i]));
      return {};
    }
    double d = v[i].get<double>();
    static const char* kAxis[] = {"x", "y", "z"};
    // Names the axis in the message, as in "pos" y, and checks before the narrowing to float
    // below.
    if (!CheckNumber(d, what + " " + kAxis[i], where, range)) return {};
    parts[i] = static_cast<float>(d);
  }
  return {parts[0], parts[1], parts[2]};
}

eng::Vec3 JsonReader::Vec(const nlohmann::json& obj, const std::string& key, const std::string& where,
                          const std::optional<Range>& range) {
  if (!obj.is_object() || !obj.contains(key)) {
    Problem(where, Key(key) + " is missing");
    return {};
  }
  return VecValue(obj.at(key), Key(key), where, range);
}

// The pointer refers into `obj`, so it is valid only while that JSON value lives unchanged. With
// `required` false an absent key gives null silently, but a wrong type or too many entries is
// still recorded.
const nlohmann::json* JsonReader::Array(const nlohmann::json& obj, const std::string& key,
                                        const std::string& where, bool required, size_t maxItems) {
  if (!obj.is_object() || !obj.contains(key)) {
    if (required) Problem(where, Key(key) + " is missing");
    return nullptr;
  }
  const auto& v = obj.at(key);
  if (!v.is_array()) {
    Problem(where, Key(key) + ": expected a list, found " + Echo(v));
    return nullptr;
  }
  if (v.size() > maxItems) {
    Problem(where,
            Key(key) + ": " + std::to_string(v.size()) + " entries; at most " + std::to_string(maxItems));
    return nullptr;
  }
  return &v;
}

// As with Array, the result points into `obj` and is owned by it. Null always comes with a
// recorded problem.
const nlohmann::json* JsonReader::Object(const nlohmann::json& obj, const std::string& key,
                                         const std::string& where) {
  if (!obj.is_object() || !obj.contains(key)) {
    Problem(where, Key(key) + " is missing");
    return nullptr;
  }
  const auto& v = obj.at(key);
  if (!v.is_object()) {
    Problem(where, Key(key) + ": expected an object, found " + Echo(v));
    return nullptr;
  }
  return &v;
}

}  // namespace content
