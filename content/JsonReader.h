// Reading JSON files with messages that name the file, the field and the problem, e.g.
//   level_003.json: snakes[4] (id 7): "size": 5 is not one of 4, 6, 10
// A reader collects every problem instead of stopping at the first, so a maker sees them all.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/Vec.h"

namespace content {

/// Parses a file; on failure returns nullopt and sets `error` with the line and column.
std::optional<nlohmann::json> ParseJsonFile(const std::filesystem::path& file, std::string* error);
std::optional<nlohmann::json> ParseJsonText(const std::string& text, const std::string& fileName,
                                            std::string* error);

class JsonReader {
 public:
  explicit JsonReader(std::string fileName) : file_(std::move(fileName)) {}

  /// Field access; a missing or mistyped field records a problem and returns the fallback.
  double Number(const nlohmann::json& obj, const std::string& key, const std::string& where,
                double fallback = 0);
  std::optional<double> OptionalNumber(const nlohmann::json& obj, const std::string& key,
                                       const std::string& where);
  int Int(const nlohmann::json& obj, const std::string& key, const std::string& where, int fallback = 0);
  bool Bool(const nlohmann::json& obj, const std::string& key, const std::string& where,
            bool fallback = false);
  std::string String(const nlohmann::json& obj, const std::string& key, const std::string& where,
                     const std::string& fallback = "");
  eng::Vec3 Vec(const nlohmann::json& obj, const std::string& key, const std::string& where);
  const nlohmann::json* Array(const nlohmann::json& obj, const std::string& key, const std::string& where,
                              bool required = true);
  const nlohmann::json* Object(const nlohmann::json& obj, const std::string& key, const std::string& where);

  void Problem(const std::string& where, const std::string& message);
  bool Ok() const { return problems_.empty(); }
  const std::vector<std::string>& Problems() const { return problems_; }
  /// Every problem, one per line.
  std::string Message() const;
  const std::string& File() const { return file_; }

 private:
  std::string Where(const std::string& where, const std::string& key) const;
  std::string file_;
  std::vector<std::string> problems_;
};

}  // namespace content
