/*
 * Turns a level's JSON into a checked LevelData, writes it back as JSON, and finds and counts
 * level files on disk. LoadLevelFile parses the text and hands it to ParseLevel, which reads the
 * snakes first, then the id lists that refer to them, then garages and conveyors, and last checks
 * the parts against each other. One JsonReader is passed through these steps and collects their
 * problems, so a bad field rarely stops the reading. The level is returned only if the reader ends
 * with no problem. LevelToJson goes the other way and does no checking.
 */
#include "content/LevelFile.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "content/JsonReader.h"

namespace content {

// Linear search; with a repeated id the first snake wins. The pointer refers into `snakes`, so
// adding to that vector can leave it dangling. Null means no such snake, which callers test for.
const SnakeDef* LevelData::Find(int id) const {
  for (const auto& s : snakes)
    if (s.id == id) return &s;
  return nullptr;
}

// Counts distinct colours, not snakes: Red, Red, Blue and NoColor give 2. NoColor forms no group,
// so it takes nothing from the colours that can be dealt.
int LevelData::ColourGroups() const {
  std::set<int> groups;
  for (const auto& s : snakes)
    if (s.color != game::SnakeColor::NoColor) groups.insert(game::ToInt(s.color));
  return static_cast<int>(groups.size());
}

namespace {

// The name of a level's file: level_001.json, ... level_1000.json.
struct LevelFileName {
  // %03d pads to at least three digits but never cuts, so 7 gives level_007.json and 1000 gives
  // level_1000.json. Even the longest int fits in the 32 bytes.
  explicit LevelFileName(int buildIndex) { std::snprintf(text, sizeof text, "level_%03d.json", buildIndex); }
  char text[32];
};

}  // namespace

std::filesystem::path LevelPath(const std::filesystem::path& dataDir, int buildIndex) {
  return dataDir / "levels" / LevelFileName(buildIndex).text;
}

int CountLevelFiles(const std::filesystem::path& dataDir) {
  // One listing of the folder rather than a look-up per file, read as the system gives it: names
  // only, no path put together or taken apart for each (at a few hundred files that was most of a
  // start's count).
  std::vector<bool> present;
  // Any index would do here: only the folder is kept, so the count looks where LevelPath points.
  const std::filesystem::path folder = LevelPath(dataDir, 1).parent_path();
  DIR* listing = ::opendir(folder.c_str());
  // A folder that can't be opened counts as no levels; the caller gets no separate error.
  if (!listing) return 0;
  while (const dirent* entry = ::readdir(listing)) {
    // The name belongs to the directory stream and may be overwritten by the next readdir, so it
    // is used only within this turn of the loop.
    const char* name = entry->d_name;
    int n = 0;
    // sscanf reports 1 as soon as the number is read, whatever follows it, so the name is built
    // again from n and compared. level_1.json and level_001.json.bak both yield 1 but differ from
    // level_001.json and are passed over. The upper bound on n also limits how far `present` can
    // grow.
    if (std::sscanf(name, "level_%d.json", &n) != 1 || n < 1 || n > 100000 ||
        std::strcmp(LevelFileName(n).text, name) != 0)
      continue;
    // A link counts when what it names is there; anything else listed is there.
    struct stat st {};
    // With flags 0 fstatat follows links, so a link whose target is gone fails and is left out.
    // File systems that don't report an entry's type give DT_UNKNOWN and take the same test.
    if ((entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) &&
        ::fstatat(::dirfd(listing), name, &st, 0) != 0)
      continue;
    // Entries come in no fixed order, so the table grows to the largest index seen and new slots
    // start false. Slot 0 stays unused, so slot n stands for build index n.
    if (present.size() <= static_cast<size_t>(n)) present.resize(static_cast<size_t>(n) + 1);
    present[static_cast<size_t>(n)] = true;
  }
  ::closedir(listing);
  // Stops at the first gap: with files 1, 2 and 4 the table has five slots and the result is 2, so
  // level 4 is not counted.
  int n = 0;
  while (static_cast<size_t>(n + 1) < present.size() && present[static_cast<size_t>(n + 1)]) ++n;
  return n;
}

namespace {

std::string Id(int id) {
  return std::to_string(id);
}

// A list of snake ids under `where`.`key`: each must name a snake of the level of kind `kind`.
std::vector<int> ReadQueue(const nlohmann::json& obj, const char* key, const std::string& where,
                           game::SnakeType kind, JsonReader& r, const LevelData& level) {
  // Level snakes must already be read, since each id is looked up in them. Problems go to `r`, and
  // the list returned may be partial; ParseLevel discards the whole level in that case.
  std::vector<int> out;
  const auto* list = r.Array(obj, key, where);
  if (!list) return out;
  if (list->empty()) r.Problem(where, "\"" + std::string(key) + "\" is empty (it needs at least one snake)");
  for (size_t i = 0; i < list->size(); ++i) {
    const auto& v = (*list)[i];
    std::string at = where + " " + key + "[" + std::to_string(i) + "]";
    if (!v.is_number_integer()) {
      r.Problem(at, "expected a snake id, found " + v.dump());
      continue;
    }
    int id = v.get<int>();
    const SnakeDef* s = level.Find(id);
    if (!s)
      r.Problem(at, "names snake " + Id(id) + ", which is not in the level");
    else if (s->kind != kind)
      r.Problem(at, "names snake " + Id(id) + " of kind " + std::string(game::SnakeTypeName(s->kind)) +
                        " (expected " + std::string(game::SnakeTypeName(kind)) + ")");
    // An unknown id or one of the wrong kind is kept after being reported, so CheckPlaces still
    // sees where it was listed. Entries that are not integers were skipped above.
    out.push_back(id);
  }
  return out;
}

void ReadGarages(const nlohmann::json& json, JsonReader& r, LevelData& level) {
  const auto* list = r.Array(json, "garages", "", false);
  if (!list) return;
  // Garage ids need only differ among garages; conveyors keep a set of their own.
  std::set<int> ids;
  for (size_t i = 0; i < list->size(); ++i) {
    const auto& j = (*list)[i];
    std::string where = "garages[" + std::to_string(i) + "]";
    if (!j.is_object()) {
      r.Problem(where, "expected an object");
      continue;
    }
    GarageDef g;
    g.id = r.Int(j, "id", where);
    where += " (id " + Id(g.id) + ")";
    if (!ids.insert(g.id).second) r.Problem(where, "\"id\": " + Id(g.id) + " is used twice");
    g.position = r.Vec(j, "pos", where);
    g.angle = static_cast<float>(r.Number(j, "angle", where));
    g.queue = ReadQueue(j, "snakes", where, game::SnakeType::Gara, r, level);
    if (const auto* exits = r.Array(j, "exits", where, false)) {
      // All three or none: GarageGeometry::ExitPoint picks by position, 0 for size 4, 1 for size 6
      // and 2 for size 10, so a shorter list would leave a size without its point.
      if (exits->size() != 3) {
        r.Problem(where, "\"exits\": expected three points (for 4-, 6- and 10-food snakes), found " +
                             std::to_string(exits->size()));
      } else {
        for (size_t k = 0; k < 3; ++k) {
          // The reader takes a point by field name, so each bare array element is wrapped in a
          // small object with one key.
          nlohmann::json one = {{"exit", (*exits)[k]}};
          g.exits.push_back(r.Vec(one, "exit", where + " exits[" + std::to_string(k) + "]"));
        }
      }
    }
    level.garages.push_back(g);
  }
}

void ReadConveyors(const nlohmann::json& json, JsonReader& r, LevelData& level) {
  const auto* list = r.Array(json, "conveyors", "", false);
  if (!list) return;
  std::set<int> ids;
  for (size_t i = 0; i < list->size(); ++i) {
    const auto& j = (*list)[i];
    std::string where = "conveyors[" + std::to_string(i) + "]";
    if (!j.is_object()) {
      r.Problem(where, "expected an object");
      continue;
    }
    ConveyorDef c;
    c.id = r.Int(j, "id", where);
    where += " (id " + Id(c.id) + ")";
    if (!ids.insert(c.id).second) r.Problem(where, "\"id\": " + Id(c.id) + " is used twice");
    c.y = static_cast<float>(r.Number(j, "y", where));
    c.start = static_cast<float>(r.Number(j, "start", where));
    c.end = static_cast<float>(r.Number(j, "end", where));
    // The re-entry point is clamped to the start on the side the ring waits: the belt runs left to
    // right, so its start must lie left of its end.
    if (!(c.start < c.end))
      r.Problem(where, "\"start\" (" + std::to_string(c.start) + ") must lie left of \"end\" (" +
                           std::to_string(c.end) + ")");
    c.countSnakeShow = static_cast<float>(r.Number(j, "countSnakeShow", where, 1));
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // reported too.
    if (!(c.countSnakeShow > 0))
      r.Problem(where, "\"countSnakeShow\" must be above 0 (it divides the belt into spacings)");
    c.countSnakeDis = static_cast<float>(r.OptionalNumber(j, "countSnakeDis", where).value_or(0));
    if (c.countSnakeDis < 0) r.Problem(where, "\"countSnakeDis\" must be 0 or more");
    c.ring = ReadQueue(j, "snakes", where, game::SnakeType::DayChuyen, r, level);
    // Left unset when absent, so WrapX works it out from the end: an end of 5.6 gives 5.95.
    if (auto w = r.OptionalNumber(j, "wrap", where)) c.wrap = static_cast<float>(*w);
    if (auto v = r.OptionalNumber(j, "speedOffset", where)) c.speedOffset = static_cast<float>(*v);
    // An absent list and an empty one come to the same: BuildConveyor then makes a single zone
    // from start to end.
    if (const auto* zones = r.Array(j, "dontClick", where, false)) {
      for (size_t k = 0; k < zones->size(); ++k) {
        const auto& z = (*zones)[k];
        std::string at = where + " dontClick[" + std::to_string(k) + "]";
        if (!z.is_array() || z.size() != 2 || !z[0].is_number() || !z[1].is_number()) {
          r.Problem(at, "expected [x0, x1], found " + z.dump());
          continue;
        }
        float x0 = z[0].get<float>(), x1 = z[1].get<float>();
        if (!(x0 < x1)) r.Problem(at, "x0 must lie left of x1");
        c.dontClick.emplace_back(x0, x1);
      }
    }
    level.conveyors.push_back(c);
  }
}

// No snake waits in two places; every garage and conveyor snake has its place; a garage's queue
// comes out in its order, so the solution (and so the food plan) must list it that way.
void CheckPlaces(JsonReader& r, const LevelData& level) {
  // Maps a snake id to the first place that claimed it. emplace leaves an existing entry alone, so
  // the message can name both places, and a snake listed twice in the same queue is caught as
  // well.
  std::map<int, std::string> place;
  auto claim = [&](int id, const std::string& where) {
    auto [it, fresh] = place.emplace(id, where);
    if (!fresh) r.Problem(where, "snake " + Id(id) + " is already in " + it->second);
  };
  for (size_t i = 0; i < level.garages.size(); ++i)
    for (int id : level.garages[i].queue) claim(id, "garage " + Id(level.garages[i].id));
  for (size_t i = 0; i < level.conveyors.size(); ++i)
    for (int id : level.conveyors[i].ring) claim(id, "conveyor " + Id(level.conveyors[i].id));
  for (const SnakeDef& s : level.snakes) {
    if (s.kind == game::SnakeType::Gara && !place.count(s.id))
      r.Problem("snakes", "Gara snake " + Id(s.id) + " is in no garage (it would never come out)");
    if (s.kind == game::SnakeType::DayChuyen && !place.count(s.id))
      r.Problem("snakes", "DayChuyen snake " + Id(s.id) + " is on no conveyor (nothing would carry it)");
  }
  // Maps a snake id to its index in the solution, the first one if it is repeated.
  std::map<int, size_t> turn;
  for (size_t k = 0; k < level.solution.size(); ++k) turn.emplace(level.solution[k], k);
  // Comparing neighbours is enough, because order carries along the queue. With queue 7, 8, 9 and
  // solution 8, 7, 9, snake 8 has turn 0 and snake 7 has turn 1, so the pair 7, 8 is reported. Ids
  // missing from the solution are skipped here; ParseLevel has already reported them.
  for (const GarageDef& g : level.garages)
    for (size_t k = 1; k < g.queue.size(); ++k) {
      auto a = turn.find(g.queue[k - 1]), b = turn.find(g.queue[k]);
      if (a != turn.end() && b != turn.end() && b->second < a->second)
        r.Problem("solution", "lists snake " + Id(g.queue[k]) + " before snake " + Id(g.queue[k - 1]) +
                                  ", which comes out of garage " + Id(g.id) + " first");
    }
}

}  // namespace

// Order matters: `ids` and level.snakes must be filled before anything that names a snake is read,
// and CheckPlaces needs the garages, conveyors and solution. Bad values are reported and then
// replaced or skipped, so one run can list many problems. `error` may be null.
std::optional<LevelData> ParseLevel(const nlohmann::json& json, const std::string& fileName, int colourPool,
                                    std::string* error, const BoardArea* board) {
  JsonReader r(fileName);
  LevelData level;
  level.file = fileName;
  // The one early exit: the field look-ups below need an object to work on.
  if (!json.is_object()) {
    r.Problem("", "expected an object at the top of the file");
    if (error) *error = r.Message();
    return std::nullopt;
  }
  // Optional fields are tested with contains first, so leaving one out keeps a default and is not
  // reported.
  level.name = json.contains("name") ? r.String(json, "name", "") : "";
  // The walls' shift stays well inside the board; the camera's half height is a sane view.
  if (json.contains("deltaX"))
    level.deltaX =
        static_cast<float>(r.Number(json, "deltaX", "", Range{-kBoardHalfWidth / 2, kBoardHalfWidth / 2}, 0));
  level.changeSizeCam = json.contains("changeSizeCam") ? r.Bool(json, "changeSizeCam", "") : false;
  if (json.contains("sizeCamNew"))
    level.sizeCamNew = static_cast<float>(r.Number(json, "sizeCamNew", "", Positive(100), 10));

  // NoColor is refused here, though a snake may have it: these entries are added to the colours
  // that can be dealt.
  if (const auto* pool = r.Array(json, "listColorRandom", "", false, game::kColorCount)) {
    for (size_t i = 0; i < pool->size(); ++i) {
      const auto& c = (*pool)[i];
      auto color = c.is_string() ? game::ParseSnakeColor(c.get<std::string>()) : std::nullopt;
      if (!color || *color == game::SnakeColor::NoColor)
        r.Problem("listColorRandom[" + std::to_string(i) + "]", Echo(c) + " is not a colour (Red..Sky)");
      else
        level.listColorRandom.push_back(*color);
    }
  }

  // The side and bottom walls follow the camera; the top wall stays where it is.
  const float wider = board && board->camSize > 0 && level.changeSizeCam && level.sizeCamNew > board->camSize
                          ? level.sizeCamNew / board->camSize
                          : 1.0f;
  // With camSize 10 and sizeCamNew 12, `wider` is 1.2: a left wall at -5.625 moves to -6.75 and a
  // bottom at -8 to -9.6, while the top is unchanged. A smaller camera never narrows the area.
  const Range across = board ? Range{board->left * wider, board->right * wider} : Range{-1000, 1000};
  const Range upDown = board ? Range{board->bottom * wider, board->top} : Range{-1000, 1000};
  std::set<int> ids;
  if (const auto* snakes = r.Array(json, "snakes", "", true, kMaxSnakes)) {
    if (snakes->empty()) r.Problem("", "\"snakes\": a level needs at least one snake");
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
      // y is checked only if x passes, so a snake outside on both axes gives one message. Queued
      // and ringed snakes are checked too, although PlacedSnake later replaces their position.
      if (r.CheckNumber(s.position.x, "\"pos\" x", where, across))
        r.CheckNumber(s.position.y, "\"pos\" y", where, upDown);
      s.angle = static_cast<float>(r.Number(j, "angle", where, Range{-3600, 3600}, 0));
      s.size = r.Int(j, "size", where, 4);
      if (s.size != 4 && s.size != 6 && s.size != 10) {
        r.Problem(where, "\"size\": " + std::to_string(s.size) + " is not one of 4, 6, 10");
        // Falls back to a valid size so that the bodyStart check below has a meaningful range: a
        // size of 7 is reported, then bodyStart is held to 1..5.
        s.size = 4;
      }
      std::string color = r.String(j, "color", where, "Red");
      if (auto c = game::ParseSnakeColor(color))
        s.color = *c;
      else
        r.Problem(where, "\"color\": " + Echo(nlohmann::json(color)) +
                             " is not a colour (Red, Yellow, Green, Blue, Violet, Gray, Pink, "
                             "Orange, Black, Sky, NoColor)");
      std::string kind = j.contains("kind") ? r.String(j, "kind", where) : "Normal";
      if (auto k = game::ParseSnakeType(kind))
        s.kind = *k;
      else
        r.Problem(where, "\"kind\": " + Echo(nlohmann::json(kind)) +
                             " is not one of Normal, Gara, DayChuyen, Question");
      s.bodyStart = r.Int(j, "bodyStart", where, 1);
      if (s.bodyStart < 1 || s.bodyStart > s.size + 1) {
        r.Problem(where, "\"bodyStart\": " + std::to_string(s.bodyStart) + " is out of range 1.." +
                             std::to_string(s.size + 1));
        s.bodyStart = std::max(1, std::min(s.bodyStart, s.size + 1));
      }
      // Added even after problems, so that lists naming this snake don't raise false reports that
      // it is not in the level.
      level.snakes.push_back(s);
    }
  }

  // Shared by both id lists and dependent on `ids` being complete. Entries that are not integers
  // are dropped; unknown ids are reported but kept, so the checks below may meet ids that Find
  // does not know.
  auto readIds = [&](const char* key, std::vector<int>& out, bool required) {
    const auto* list = r.Array(json, key, "", required, kMaxSnakes);
    if (!list) return;
    for (size_t i = 0; i < list->size(); ++i) {
      const auto& v = (*list)[i];
      std::string where = std::string(key) + "[" + std::to_string(i) + "]";
      auto asId = AsInt(v);
      if (!asId) {
        r.Problem(where, "expected a snake id, found " + Echo(v));
        continue;
      }
      int id = *asId;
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
    // A null from Find is passed over, since readIds has already reported that id.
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
  // Together with the unknown-id check in readIds and the loop below, this makes the solution a
  // permutation of the level's snakes.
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

  ReadGarages(json, r, level);
  ReadConveyors(json, r, level);
  CheckPlaces(r, level);

  // All or nothing: everything read so far is dropped if even one problem was found.
  if (!r.Ok()) {
    if (error) *error = r.Message();
    return std::nullopt;
  }
  return level;
}

// A file that can't be parsed fails with the message from ParseJsonFile. Later messages carry the
// file name without its folders.
std::optional<LevelData> LoadLevelFile(const std::filesystem::path& file, int colourPool, std::string* error,
                                       const BoardArea* board) {
  auto json = ParseJsonFile(file, error);
  if (!json) return std::nullopt;
  return ParseLevel(*json, file.filename().string(), colourPool, error, board);
}

// Meant to be read back by ParseLevel: fields that are optional in LevelData are written only when
// set, so defaults are worked out anew on loading. ordered_json keeps the order of insertion, so
// moving an assignment moves the field in the file. The `file` member is not written.
nlohmann::ordered_json LevelToJson(const LevelData& level) {
  nlohmann::ordered_json j;
  j["name"] = level.name;
  j["deltaX"] = level.deltaX;
  j["changeSizeCam"] = level.changeSizeCam;
  j["sizeCamNew"] = level.sizeCamNew;
  // Made an array explicitly, because a default-made JSON value is null and an empty pool would
  // then be written as null instead of [].
  nlohmann::ordered_json pool = nlohmann::ordered_json::array();
  for (auto c : level.listColorRandom) pool.push_back(std::string(game::SnakeColorName(c)));
  j["listColorRandom"] = pool;
  nlohmann::ordered_json snakes = nlohmann::ordered_json::array();
  for (const auto& s : level.snakes) {
    nlohmann::ordered_json o;
    o["id"] = s.id;
    // Only x and y are stored; z has no place in the format.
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
  nlohmann::ordered_json garages = nlohmann::ordered_json::array();
  for (const GarageDef& g : level.garages) {
    nlohmann::ordered_json o;
    o["id"] = g.id;
    o["pos"] = {g.position.x, g.position.y};
    o["angle"] = g.angle;
    o["snakes"] = g.queue;
    // Omitted when empty, since ReadGarages accepts exactly three points or no field at all.
    if (!g.exits.empty()) {
      o["exits"] = nlohmann::ordered_json::array();
      for (const eng::Vec3& p : g.exits) o["exits"].push_back({p.x, p.y});
    }
    garages.push_back(o);
  }
  j["garages"] = garages;
  nlohmann::ordered_json conveyors = nlohmann::ordered_json::array();
  for (const ConveyorDef& c : level.conveyors) {
    nlohmann::ordered_json o;
    o["id"] = c.id;
    o["y"] = c.y;
    o["start"] = c.start;
    o["end"] = c.end;
    o["countSnakeShow"] = c.countSnakeShow;
    o["countSnakeDis"] = c.countSnakeDis;
    o["snakes"] = c.ring;
    // Writing WrapX() here instead would freeze the default, and a later edit of "end" would no
    // longer move the wrap line.
    if (c.wrap) o["wrap"] = *c.wrap;
    if (!c.dontClick.empty()) {
      o["dontClick"] = nlohmann::ordered_json::array();
      for (auto [x0, x1] : c.dontClick) o["dontClick"].push_back({x0, x1});
    }
    if (c.speedOffset) o["speedOffset"] = *c.speedOffset;
    conveyors.push_back(o);
  }
  j["conveyors"] = conveyors;
  return j;
}

}  // namespace content
