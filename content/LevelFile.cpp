#include "content/LevelFile.h"

#include <cstdio>
#include <set>

#include "content/JsonReader.h"

namespace content {

const SnakeDef* LevelData::Find(int id) const {
  for (const auto& s : snakes)
    if (s.id == id) return &s;
  return nullptr;
}

int LevelData::ColourGroups() const {
  std::set<int> groups;
  for (const auto& s : snakes)
    if (s.color != game::SnakeColor::NoColor) groups.insert(game::ToInt(s.color));
  return static_cast<int>(groups.size());
}

std::filesystem::path LevelPath(const std::filesystem::path& dataDir, int buildIndex) {
  char name[32];
  std::snprintf(name, sizeof name, "level_%03d.json", buildIndex);
  return dataDir / "levels" / name;
}

int CountLevelFiles(const std::filesystem::path& dataDir) {
  int n = 0;
  while (std::filesystem::exists(LevelPath(dataDir, n + 1))) ++n;
  return n;
}

std::optional<LevelData> ParseLevel(const nlohmann::json& json, const std::string& fileName, int colourPool,
                                    std::string* error) {
  JsonReader r(fileName);
  LevelData level;
  level.file = fileName;
  if (!json.is_object()) {
    r.Problem("", "expected an object at the top of the file");
    if (error) *error = r.Message();
    return std::nullopt;
  }
  level.name = json.contains("name") ? r.String(json, "name", "") : "";
  level.deltaX = static_cast<float>(r.OptionalNumber(json, "deltaX", "").value_or(0));
  level.changeSizeCam = json.contains("changeSizeCam") ? r.Bool(json, "changeSizeCam", "") : false;
  level.sizeCamNew = static_cast<float>(r.OptionalNumber(json, "sizeCamNew", "").value_or(10));
  if (level.changeSizeCam && level.sizeCamNew <= 0) r.Problem("", "\"sizeCamNew\" must be above 0");

  if (const auto* pool = r.Array(json, "listColorRandom", "", false)) {
    for (size_t i = 0; i < pool->size(); ++i) {
      const auto& c = (*pool)[i];
      auto color = c.is_string() ? game::ParseSnakeColor(c.get<std::string>()) : std::nullopt;
      if (!color || *color == game::SnakeColor::NoColor)
        r.Problem("listColorRandom[" + std::to_string(i) + "]", c.dump() + " is not a colour (Red..Sky)");
      else
        level.listColorRandom.push_back(*color);
    }
  }

  std::set<int> ids;
  if (const auto* snakes = r.Array(json, "snakes", "")) {
    for (size_t i = 0; i < snakes->size(); ++i) {
      const auto& j = (*snakes)[i];
      std::string where = "snakes[" + std::to_string(i) + "]";
      if (!j.is_object()) {
        r.Problem(where, "expected an object");
        continue;
      }
      SnakeDef s;
      s.id = r.Int(j, "id", where);
      where += " (id " + std::to_string(s.id) + ")";
      if (!ids.insert(s.id).second) r.Problem(where, "\"id\": " + std::to_string(s.id) + " is used twice");
      s.position = r.Vec(j, "pos", where);
      s.angle = static_cast<float>(r.Number(j, "angle", where));
      s.size = r.Int(j, "size", where, 4);
      if (s.size != 4 && s.size != 6 && s.size != 10) {
        r.Problem(where, "\"size\": " + std::to_string(s.size) + " is not one of 4, 6, 10");
        s.size = 4;
      }
      std::string color = r.String(j, "color", where, "Red");
      if (auto c = game::ParseSnakeColor(color))
        s.color = *c;
      else
        r.Problem(where, "\"color\": \"" + color +
                             "\" is not a colour (Red, Yellow, Green, Blue, Violet, Gray, Pink, "
                             "Orange, Black, Sky, NoColor)");
      std::string kind = j.contains("kind") ? r.String(j, "kind", where) : "Normal";
      if (auto k = game::ParseSnakeType(kind))
        s.kind = *k;
      else
        r.Problem(where, "\"kind\": \"" + kind + "\" is not one of Normal, Gara, DayChuyen, Question");
      s.bodyStart = r.Int(j, "bodyStart", where, 1);
      if (s.bodyStart < 1 || s.bodyStart > s.size + 1) {
        r.Problem(where, "\"bodyStart\": " + std::to_string(s.bodyStart) + " is out of range 1.." +
                             std::to_string(s.size + 1));
        s.bodyStart = std::max(1, std::min(s.bodyStart, s.size + 1));
      }
      level.snakes.push_back(s);
    }
  }

  auto readIds = [&](const char* key, std::vector<int>& out, bool required) {
    const auto* list = r.Array(json, key, "", required);
    if (!list) return;
    for (size_t i = 0; i < list->size(); ++i) {
      const auto& v = (*list)[i];
      std::string where = std::string(key) + "[" + std::to_string(i) + "]";
      if (!v.is_number_integer()) {
        r.Problem(where, "expected a snake id, found " + v.dump());
        continue;
      }
      int id = v.get<int>();
      if (!ids.count(id))
        r.Problem(where, "names snake " + std::to_string(id) + ", which is not in the level");
      out.push_back(id);
    }
  };
  readIds("solution", level.solution, true);
  readIds("questions", level.questions, false);

  // Question snakes: the list names each of them once, and nothing else.
  std::set<int> inQuestions;
  for (size_t i = 0; i < level.questions.size(); ++i) {
    int id = level.questions[i];
    std::string where = "questions[" + std::to_string(i) + "]";
    if (!inQuestions.insert(id).second) r.Problem(where, "names snake " + std::to_string(id) + " twice");
    if (const SnakeDef* s = level.Find(id); s && s->kind != game::SnakeType::Question)
      r.Problem(where, "names snake " + std::to_string(id) + ", which is of kind " +
                           std::string(game::SnakeTypeName(s->kind)) + ", not Question");
  }
  for (const auto& s : level.snakes)
    if (s.kind == game::SnakeType::Question && !inQuestions.count(s.id))
      r.Problem("questions", "leaves out snake " + std::to_string(s.id) +
                                 ", which is of kind Question (it would never show its colour)");

  // The food plan is built from the solution order: every snake must be in it exactly once.
  std::set<int> inSolution;
  for (int id : level.solution)
    if (!inSolution.insert(id).second) r.Problem("solution", "names snake " + std::to_string(id) + " twice");
  for (const auto& s : level.snakes)
    if (!inSolution.count(s.id))
      r.Problem("solution", "leaves out snake " + std::to_string(s.id) + " (every snake must be in it once)");

  int groups = level.ColourGroups();
  int pool = colourPool + static_cast<int>(level.listColorRandom.size());
  if (groups > pool)
    r.Problem("snakes", "the level has " + std::to_string(groups) + " colour groups but only " +
                            std::to_string(pool) + " colours can be dealt");

  if (json.contains("garages")) {
    if (json["garages"].is_array())
      level.garages = json["garages"];
    else
      r.Problem("", "\"garages\": expected a list");
  }
  if (json.contains("conveyors")) {
    if (json["conveyors"].is_array())
      level.conveyors = json["conveyors"];
    else
      r.Problem("", "\"conveyors\": expected a list");
  }

  if (!r.Ok()) {
    if (error) *error = r.Message();
    return std::nullopt;
  }
  return level;
}

std::optional<LevelData> LoadLevelFile(const std::filesystem::path& file, int colourPool,
                                       std::string* error) {
  auto json = ParseJsonFile(file, error);
  if (!json) return std::nullopt;
  return ParseLevel(*json, file.filename().string(), colourPool, error);
}

nlohmann::ordered_json LevelToJson(const LevelData& level) {
  nlohmann::ordered_json j;
  j["name"] = level.name;
  j["deltaX"] = level.deltaX;
  j["changeSizeCam"] = level.changeSizeCam;
  j["sizeCamNew"] = level.sizeCamNew;
  nlohmann::ordered_json pool = nlohmann::ordered_json::array();
  for (auto c : level.listColorRandom) pool.push_back(std::string(game::SnakeColorName(c)));
  j["listColorRandom"] = pool;
  nlohmann::ordered_json snakes = nlohmann::ordered_json::array();
  for (const auto& s : level.snakes) {
    nlohmann::ordered_json o;
    o["id"] = s.id;
    o["pos"] = {s.position.x, s.position.y};
    o["angle"] = s.angle;
    o["size"] = s.size;
    o["color"] = std::string(game::SnakeColorName(s.color));
    o["kind"] = std::string(game::SnakeTypeName(s.kind));
    o["bodyStart"] = s.bodyStart;
    snakes.push_back(o);
  }
  j["snakes"] = snakes;
  j["solution"] = level.solution;
  j["questions"] = level.questions;
  j["garages"] = level.garages;
  j["conveyors"] = level.conveyors;
  return j;
}

}  // namespace content
