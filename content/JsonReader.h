// Reading JSON files with messages that name the file, the field and the problem, e.g.
//   level_003.json: snakes[4] (id 7): "size": 5 is not one of 4, 6, 10
// A reader collects every problem instead of stopping at the first, so a maker sees them all.
//
// Nothing read from a file can crash the game: parsing catches every library error, refuses
// nesting deeper than kMaxJsonDepth before the library builds anything (so nothing later recurses
// deeply on input), every number read is finite and inside the range its field allows, whole
// numbers are never narrowed silently, and a value echoed in a message is cut to about 80
// characters.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/Vec.h"

namespace content {

/// The deepest nesting of lists and objects a file may hold (game files need fewer than 10).
inline constexpr int kMaxJsonDepth = 32;
/// The largest file read (a level of 120 snakes is about 20 KB).
inline constexpr size_t kMaxJsonBytes = size_t{4} << 20;

/// Parses a file; on failure returns nullopt and sets `error` with the line and column.
std::optional<nlohmann::json> ParseJsonFile(const std::filesystem::path& file, std::string* error);
/// Reads a whole file of at most kMaxJsonBytes into `text`; false with `error` set when it cannot be
/// read or is larger (the messages ParseJsonFile gives for the same faults).
bool ReadJsonFileText(const std::filesystem::path& file, std::string* text, std::string* error);
std::optional<nlohmann::json> ParseJsonText(const std::string& text, const std::string& fileName,
                                            std::string* error);

/// A value as a message shows it: scalars as written, cut to about 80 characters; lists and
/// objects by their size only. Never recursive.
std::string Echo(const nlohmann::json& v);
/// The whole number `v` holds when it fits an int; nullopt for anything else (a fraction, text,
/// or a whole number out of int's range). Never narrows.
std::optional<int> AsInt(const nlohmann::json& v);

/// The values a number field allows, by meaning: [lo, hi], or (lo, hi] when `aboveLo`.
struct Range {
  double lo;
  double hi;
  bool aboveLo = false;
  bool Holds(double v) const { return (aboveLo ? v > lo : v >= lo) && v <= hi; }
  /// "0.01 to 100" or "above 0, up to 100".
  std::string Text() const;
};
/// Positive: above 0, up to `hi`.
inline Range Positive(double hi) {
  return {0, hi, true};
}

class JsonReader {
 public:
  explicit JsonReader(std::string fileName) : file_(std::move(fileName)) {}

  /// Field access; a missing or mistyped field records a problem and returns the fallback.
  /// Every number is finite and fits a float; with a range it must lie in it (key, value and
  /// range in the message).
  double Number(const nlohmann::json& obj, const std::string& key, const std::string& where,
                double fallback = 0);
  double Number(const nlohmann::json& obj, const std::string& key, const std::string& where,
                const Range& range, double fallback);
  std::optional<double> OptionalNumber(const nlohmann::json& obj, const std::string& key,
                                       const std::string& where);
  int Int(const nlohmann::json& obj, const std::string& key, const std::string& where, int fallback = 0);
  /// A whole number in lo..hi.
  int Int(const nlohmann::json& obj, const std::string& key, const std::string& where, int lo, int hi,
          int fallback);
  bool Bool(const nlohmann::json& obj, const std::string& key, const std::string& where,
            bool fallback = false);
  std::string String(const nlohmann::json& obj, const std::string& key, const std::string& where,
                     const std::string& fallback = "");
  /// [x, y] or [x, y, z]; every part finite, and inside `range` when one is given.
  eng::Vec3 Vec(const nlohmann::json& obj, const std::string& key, const std::string& where,
                const std::optional<Range>& range = std::nullopt);
  /// The same for a value that is itself the vector (an element of a list), named `what`.
  eng::Vec3 VecValue(const nlohmann::json& v, const std::string& what, const std::string& where,
                     const std::optional<Range>& range = std::nullopt);
  /// A list; with `maxItems` a longer list is a problem (and null is returned).
  const nlohmann::json* Array(const nlohmann::json& obj, const std::string& key, const std::string& where,
                              bool required = true, size_t maxItems = 100000);
  const nlohmann::json* Object(const nlohmann::json& obj, const std::string& key, const std::string& where);

  /// A number already fetched: finite, a float, inside `range` (when given); else a problem.
  bool CheckNumber(double v, const std::string& what, const std::string& where,
                   const std::optional<Range>& range = std::nullopt);

  void Problem(const std::string& where, const std::string& message);
  bool Ok() const { return problems_.empty(); }
  const std::vector<std::string>& Problems() const { return problems_; }
  /// Every problem, one per line.
  std::string Message() const;
  const std::string& File() const { return file_; }

 private:
  std::string file_;
  std::vector<std::string> problems_;
};

}  // namespace content
