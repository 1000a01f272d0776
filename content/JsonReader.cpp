#include "content/JsonReader.h"

#include <fstream>
#include <sstream>

namespace content {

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
}  // namespace

std::optional<nlohmann::json> ParseJsonText(const std::string& text, const std::string& fileName,
                                            std::string* error) {
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    if (error) {
      std::string what = e.what();
      // The library's message carries its own position text; keep only the explanation.
      auto pos = what.find(": ");
      auto last = what.rfind(": ");
      std::string reason = last != std::string::npos ? what.substr(last + 2) : what;
      (void)pos;
      *error =
          fileName + ": malformed JSON at " + LineColumn(text, e.byte > 0 ? e.byte - 1 : 0) + ": " + reason;
    }
    return std::nullopt;
  }
}

std::optional<nlohmann::json> ParseJsonFile(const std::filesystem::path& file, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (error) *error = file.string() + ": cannot be read (missing or not readable)";
    return std::nullopt;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return ParseJsonText(ss.str(), file.filename().string(), error);
}

std::string JsonReader::Where(const std::string& where, const std::string& key) const {
  std::string w = where.empty() ? "" : where + ": ";
  return w + "\"" + key + "\"";
}

void JsonReader::Problem(const std::string& where, const std::string& message) {
  problems_.push_back(file_ + ": " + (where.empty() ? "" : where + ": ") + message);
}

std::string JsonReader::Message() const {
  std::string out;
  for (const auto& p : problems_) out += (out.empty() ? "" : "\n") + p;
  return out;
}

double JsonReader::Number(const nlohmann::json& obj, const std::string& key, const std::string& where,
                          double fallback) {
  if (!obj.is_object() || !obj.contains(key)) {
    Problem(where, Where("", key) + " is missing");
    return fallback;
  }
  const auto& v = obj.at(key);
  if (!v.is_number()) {
    Problem(where, Where("", key) + ": expected a number, found " + v.dump());
    return fallback;
  }
  return v.get<double>();
}

std::optional<double> JsonReader::OptionalNumber(const nlohmann::json& obj, const std::string& key,
                                                 const std::string& where) {
  if (!obj.is_object() || !obj.contains(key)) return std::nullopt;
  return Number(obj, key, where);
}

int JsonReader::Int(const nlohmann::json& obj, const std::string& key, const std::string& where,
                    int fallback) {
  if (!obj.is_object() || !obj.contains(key)) {
    Problem(where, Where("", key) + " is missing");
    return fallback;
  }
  const auto& v = obj.at(key);
  if (!v.is_number_integer()) {
    Problem(where, Where("", key) + ": expected a whole number, found " + v.dump());
    return fallback;
  }
  return v.get<int>();
}

bool JsonReader::Bool(const nlohmann::json& obj, const std::string& key, const std::string& where,
                      bool fallback) {
  if (!obj.is_object() || !obj.contains(key)) {
    Problem(where, Where("", key) + " is missing");
    return fallback;
  }
  const auto& v = obj.at(key);
  if (!v.is_boolean()) {
    Problem(where, Where("", key) + ": expected true or false, found " + v.dump());
    return fallback;
  }
  return v.get<bool>();
}

std::string JsonReader::String(const nlohmann::json& obj, const std::string& key, const std::string& where,
                               const std::string& fallback) {
  if (!obj.is_object() || !obj.contains(key)) {
    Problem(where, Where("", key) + " is missing");
    return fallback;
  }
  const auto& v = obj.at(key);
  if (!v.is_string()) {
    Problem(where, Where("", key) + ": expected text, found " + v.dump());
    return fallback;
  }
  return v.get<std::string>();
}

eng::Vec3 JsonReader::Vec(const nlohmann::json& obj, const std::string& key, const std::string& where) {
  if (!obj.is_object() || !obj.contains(key)) {
    Problem(where, Where("", key) + " is missing");
    return {};
  }
  const auto& v = obj.at(key);
  if (!v.is_array() || v.size() < 2 || v.size() > 3) {
    Problem(where, Where("", key) + ": expected [x, y] or [x, y, z], found " + v.dump());
    return {};
  }
  for (const auto& c : v)
    if (!c.is_number()) {
      Problem(where, Where("", key) + ": expected numbers, found " + v.dump());
      return {};
    }
  return {v[0].get<float>(), v[1].get<float>(), v.size() > 2 ? v[2].get<float>() : 0.0f};
}

const nlohmann::json* JsonReader::Array(const nlohmann::json& obj, const std::string& key,
                                        const std::string& where, bool required) {
  if (!obj.is_object() || !obj.contains(key)) {
    if (required) Problem(where, Where("", key) + " is missing");
    return nullptr;
  }
  const auto& v = obj.at(key);
  if (!v.is_array()) {
    Problem(where, Where("", key) + ": expected a list, found " + v.dump());
    return nullptr;
  }
  return &v;
}

const nlohmann::json* JsonReader::Object(const nlohmann::json& obj, const std::string& key,
                                         const std::string& where) {
  if (!obj.is_object() || !obj.contains(key)) {
    Problem(where, Where("", key) + " is missing");
    return nullptr;
  }
  const auto& v = obj.at(key);
  if (!v.is_object()) {
    Problem(where, Where("", key) + ": expected an object, found " + v.dump());
    return nullptr;
  }
  return &v;
}

}  // namespace content
