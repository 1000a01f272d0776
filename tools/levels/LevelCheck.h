// The level tool's checks, run on the game itself: a level file is loaded with the game's loader,
// built by the game's scene factory in a headless run, and its solution order is tested with the
// snakes' own obstacle test (SnakeManager::Check_Obstacle) while the snakes before each one are
// taken off the board; then the solution bot plays it to the end.
//
//   tools::ToolSettings settings;
//   auto env = tools::LoadEnvironment(settings, &error);
//   tools::LevelCheck check = tools::ValidateLevel("data/levels/level_003.json", *env, settings);
//   tools::Solution found = tools::SolveLevel("data/levels/level_003.json", *env, settings);
//
// Header-only (inline) so that the level tool and the tests share it without a library target.
// Only one game runs at a time (the game's singletons are process-wide): none of these functions
// may be called while another Harness is alive.
//
// Index: settings and results - level files (lenient load, names, writing) - GameBoard (a level
// built by the game, no taps) - ValidateLevel - SolveLevel / SolveLevelData - JSON.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Harness.h"
#include "content/BootConfig.h"
#include "content/JsonReader.h"
#include "content/LevelFile.h"
#include "content/LevelMachines.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "game/core/GameServices.h"
#include "game/core/Tuning.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/KeySave.h"
#include "game/gameplay/LevelManager.h"
#include "game/gameplay/SnakeManager.h"
#include "game/gameplay/Types.h"
#include "tools/levels/BoardGeometry.h"
#include "tools/levels/Fit.h"

namespace tools {

// =================================================================================================
// Settings and results
// =================================================================================================

struct ToolSettings {
  std::filesystem::path dataDir;  ///< empty: the shipped data folder
  /// Play a file as this level number; 0: from its name (level_NNN.json is level NNN), else 2
  /// (a level past the tutorial).
  int level = 0;
  std::vector<uint64_t> seeds{1, 2};  ///< one bot run per seed (the food order is drawn anew)
  int maxFrames = 0;                  ///< frame bound of a bot run; 0: from the level's size
  bool play = true;                   ///< run the bot at all
};

/// The shipped boot values the checks measure against.
struct Environment {
  std::filesystem::path dataDir;
  content::BootConfig config;
  int ColourPool() const { return static_cast<int>(config.listAllColor.size()); }
  content::BoardArea Board() const { return content::BoardOf(config); }
};

inline std::filesystem::path DataDirOf(const ToolSettings& s) {
  return s.dataDir.empty() ? std::filesystem::path(SNAKEBELT_DATA_DIR) : s.dataDir;
}

/// Reads data/boot.json (which also checks that "sumLevel" counts the level files).
inline std::optional<Environment> LoadEnvironment(const ToolSettings& settings, std::string* error) {
  Environment env;
  env.dataDir = DataDirOf(settings);
  auto config =
      content::LoadBootConfig(env.dataDir / "boot.json", content::CountLevelFiles(env.dataDir), error);
  if (!config) return std::nullopt;
  env.config = std::move(*config);
  return env;
}

/// One problem of a level. `snake` is the snake's id, 0 when the problem is the level's.
struct Problem {
  int snake = 0;
  std::string check;  ///< "load", "overlap", "board", "tutorial", "order", "bot", "game"
  std::string message;
};

struct BotRun {
  uint64_t seed = 0;
  std::string outcome;  ///< "won", "lost" or "running" (not over within the bound)
  int frames = 0;
  double simSeconds = 0;
  int foodsLeft = 0;
  int snakesLeft = 0;
  int bounces = 0;
  /// Each bounce the bot ran into, e.g. "frame 412: snake 7 bounced off snake 3". The bot only taps
  /// a snake whose rays are clear, so a bounce means its body met a snake the rays passed by.
  std::vector<std::string> bounceNotes;
};

struct LevelCheck {
  std::string file;  ///< as given
  bool loaded = false;
  int level = 0;  ///< the level number it was played as
  int snakes = 0, foods = 0, colourGroups = 0;
  int depth = 0;  ///< rounds of freeing every free snake at once (longest blocking chain)
  std::vector<int> solution;
  std::vector<Problem> problems;
  std::vector<Problem> warnings;  ///< worth a look, not wrong (e.g. a tail drawn over a snake)
  std::vector<BotRun> runs;
  bool Ok() const { return loaded && problems.empty(); }
};

/// An order found from the geometry, by snake id.
struct Solution {
  bool loaded = false;
  std::string error;             ///< why the file could not be read (when !loaded)
  std::vector<int> order;        ///< every snake, in an order they can leave in
  std::vector<int> stuck;        ///< snakes that can never leave (empty when solved)
  std::map<int, int> blockedBy;  ///< for each stuck snake, the snake its rays meet first
  int depth = 0;                 ///< rounds of freeing every free snake at once
  bool Solved() const { return loaded && stuck.empty(); }
};

// =================================================================================================
// Level files
// =================================================================================================

/// The level number a file is played as: level_NNN.json is level NNN unless the settings say.
/// Any other name, or digits too many for a level number (level_99999999999.json), plays as
/// level 2, the first level past the tutorial.
inline int LevelNumberOf(const std::filesystem::path& file, const ToolSettings& settings) {
  if (settings.level > 0) return settings.level;
  static const std::regex kName(R"(level_(\d+)\.json)");
  std::smatch m;
  std::string name = file.filename().string();
  if (std::regex_match(name, m, kName)) {
    const std::string digits = m[1].str();
    int number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error == std::errc() && end == digits.data() + digits.size()) return std::max(1, number);
  }
  return 2;
}

/// `ids` with the snakes of each queue put in that queue's order, in the places the queue's
/// snakes held (a garage lets its snakes out in its order, which the loader asks of a solution).
inline std::vector<int> InQueueOrder(std::vector<int> ids, const std::vector<std::vector<int>>& queues) {
  for (const std::vector<int>& queue : queues) {
    std::vector<size_t> places;
    for (size_t i = 0; i < ids.size(); ++i)
      if (std::find(queue.begin(), queue.end(), ids[i]) != queue.end()) places.push_back(i);
    std::vector<int> present;
    for (int id : queue)
      if (std::find(ids.begin(), ids.end(), id) != ids.end()) present.push_back(id);
    for (size_t k = 0; k < places.size() && k < present.size(); ++k) ids[places[k]] = present[k];
  }
  return ids;
}

/// Reads a level whose solution may be missing, incomplete or wrong: the solution is replaced by
/// the snakes in file order (garage queues in their own order) before the checks, so only the rest
/// of the file must be sound.
inline std::optional<content::LevelData> LoadLenient(const std::filesystem::path& file, int colourPool,
                                                     std::string* error) {
  auto json = content::ParseJsonFile(file, error);
  if (!json) return std::nullopt;
  if (json->is_object() && json->contains("snakes") && (*json)["snakes"].is_array()) {
    std::vector<int> ids;
    for (const auto& s : (*json)["snakes"])
      if (s.is_object() && s.contains("id") && s["id"].is_number_integer()) ids.push_back(s["id"].get<int>());
    std::vector<std::vector<int>> queues;
    if (json->contains("garages") && (*json)["garages"].is_array())
      for (const auto& g : (*json)["garages"])
        if (g.is_object() && g.contains("snakes") && g["snakes"].is_array()) {
          std::vector<int> queue;
          for (const auto& v : g["snakes"])
            if (v.is_number_integer()) queue.push_back(v.get<int>());
          queues.push_back(queue);
        }
    (*json)["solution"] = InQueueOrder(ids, queues);
  }
  return content::ParseLevel(*json, file.filename().string(), colourPool, error);
}

namespace detail {

inline nlohmann::ordered_json Tidy(const nlohmann::ordered_json& j) {
  if (j.is_number_float()) {
    double v = std::round(j.get<double>() * 10000.0) / 10000.0;
    if (v == 0) v = 0;  // no "-0"
    if (std::floor(v) == v && std::fabs(v) < 1e9) return static_cast<int64_t>(v);
    return v;
  }
  if (j.is_array() || j.is_object()) {
    nlohmann::ordered_json out = j;
    for (auto& [k, v] : out.items()) v = Tidy(v);
    return out;
  }
  return j;
}

// Compact JSON with a space after every comma and colon: {"id": 1, "pos": [0, -1.2]}.
inline std::string Compact(const nlohmann::ordered_json& j) {
  if (j.is_object()) {
    std::string s = "{";
    bool first = true;
    for (auto& [k, v] : j.items()) {
      s += (first ? "" : ", ") + nlohmann::json(k).dump() + ": " + Compact(v);
      first = false;
    }
    return s + "}";
  }
  if (j.is_array()) {
    std::string s = "[";
    for (size_t i = 0; i < j.size(); ++i) s += (i ? ", " : "") + Compact(j[i]);
    return s + "]";
  }
  return j.dump();
}

}  // namespace detail

/// The level as its file holds it (the loader's field order): one top-level key a line and one
/// snake a line, numbers rounded to 0.0001, so hand edits and diffs stay readable.
inline std::string FormatLevel(const content::LevelData& level) {
  nlohmann::ordered_json j = detail::Tidy(content::LevelToJson(level));
  std::string s = "{\n";
  bool first = true;
  for (auto& [k, v] : j.items()) {
    if (!first) s += ",\n";
    first = false;
    s += "  " + nlohmann::json(k).dump() + ": ";
    if (v.is_array() && !v.empty() && v[0].is_object()) {
      s += "[\n";
      for (size_t i = 0; i < v.size(); ++i)
        s += "    " + detail::Compact(v[i]) + (i + 1 < v.size() ? ",\n" : "\n");
      s += "  ]";
    } else {
      s += detail::Compact(v);
    }
  }
  return s + "\n}\n";
}

inline bool WriteLevelFile(const std::filesystem::path& file, const content::LevelData& level,
                           std::string* error) {
  std::filesystem::path tmp = file;
  tmp += ".tmp";
  {
    std::ofstream out(tmp);
    out << FormatLevel(level);
    if (!out) {
      if (error) *error = "cannot write " + tmp.string();
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(tmp, file, ec);  // a half-written level never replaces a good one
  if (ec) {
    if (error) *error = "cannot replace " + file.string() + ": " + ec.message();
    return false;
  }
  return true;
}

/// A scratch level file that is removed with this object.
class ScratchLevel {
 public:
  explicit ScratchLevel(const content::LevelData& level) {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("snakebelt-levels-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".json");
    std::ofstream(path_) << FormatLevel(level);
  }
  ~ScratchLevel() {
    std::error_code ec;
    std::filesystem::remove(path_, ec);
  }
  ScratchLevel(const ScratchLevel&) = delete;
  ScratchLevel& operator=(const ScratchLevel&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// =================================================================================================
// GameBoard: a level built by the game, headless, nobody tapping
// =================================================================================================

class GameBoard {
 public:
  GameBoard(const std::filesystem::path& levelFile, int level, const ToolSettings& settings) {
    app::HarnessOptions o;
    o.levelFile = levelFile;
    o.level = level;
    o.dataDir = settings.dataDir;
    o.stored = {{game::KeySave::done_Tut, 1}};
    harness_ = std::make_unique<app::Harness>(o);
    if (!harness_->Ok()) {
      error_ = harness_->Error();
      return;
    }
    harness_->Engine().GetLog().SetEcho(false);
    if (!harness_->WaitUntilPlayable(1200)) {
      error_ = "the level did not become playable within 1200 frames";
      return;
    }
    for (game::SnakeManager* s : harness_->Engine().FindAll<game::SnakeManager>()) snakes_[s->id] = s;
    ok_ = true;
  }

  bool Ok() const { return ok_; }
  const std::string& Error() const { return error_; }
  /// Tells the board about the level's garages and conveyors: a queued snake is free only once
  /// the one before it in its garage has gone, and a ringed snake when it is clear somewhere in
  /// its conveyor's tap zones (it rides past all of them).
  void Learn(const content::LevelData& level) {
    for (const content::GarageDef& g : level.garages) {
      for (size_t k = 1; k < g.queue.size(); ++k) queuedBehind_[g.queue[k]] = g.queue[k - 1];
      for (int id : g.queue) queued_.push_back(id);
    }
    for (const content::ConveyorDef& c : level.conveyors) {
      auto zones = c.dontClick;
      if (zones.empty()) zones.emplace_back(c.start, c.end);
      for (int id : c.ring) rideZones_[id] = zones;
    }
  }
  game::SnakeManager* Snake(int id) const {
    auto it = snakes_.find(id);
    return it == snakes_.end() ? nullptr : it->second;
  }
  /// Takes a snake off the board (its collider is seen by no query) or puts it back.
  void SetGone(int id, bool gone) {
    if (game::SnakeManager* s = Snake(id); s && s->boxBody) s->boxBody->SetEnabled(!gone);
    if (gone)
      gone_.insert(id);
    else
      gone_.erase(id);
  }
  /// A question snake: it takes no tap until a check after some snake's departure finds its way
  /// clear, so it can never be the first snake to leave.
  bool Hidden(int id) const {
    game::SnakeManager* s = Snake(id);
    return s && s->snakeType == game::SnakeType::Question;
  }
  /// Lets garage snakes out as the game would after the last departure: the first one still
  /// inside each garage, when the one before it has gone and its door is clear, moves to its exit
  /// point (where it blocks others until it goes itself).
  void ReleaseGarages() {
    for (bool moved = true; moved;) {
      moved = false;
      for (int id : queued_) {
        game::SnakeManager* s = Snake(id);
        if (!s || out_.count(id) || gone_.count(id)) continue;
        if (auto q = queuedBehind_.find(id); q != queuedBehind_.end() && !out_.count(q->second)) continue;
        if (auto q = queuedBehind_.find(id); q != queuedBehind_.end() && !gone_.count(q->second)) continue;
        if (s->Check_Obstacle()) continue;  // from inside, along the door's rays
        home_[id] = s->gameObject()->Position();
        s->gameObject()->SetPosition(s->posOutGara);
        out_.insert(id);
        moved = true;
      }
    }
  }
  /// Puts every garage snake back inside its garage.
  void ResetGarages() {
    for (int id : out_)
      if (game::SnakeManager* s = Snake(id)) s->gameObject()->SetPosition(home_[id]);
    out_.clear();
  }
  /// The game's own obstacle test. A queued snake is free once it is out (ReleaseGarages); a
  /// ringed snake is tested across its tap zones.
  bool Blocked(int id) {
    game::SnakeManager* s = Snake(id);
    if (!s) return false;
    if (std::find(queued_.begin(), queued_.end(), id) != queued_.end() && !out_.count(id)) return true;
    if (auto z = rideZones_.find(id); z != rideZones_.end()) return !ClearX(id, z->second).has_value();
    return s->Check_Obstacle();
  }
  /// The first x (left to right, in 0.1 steps) inside `zones` where the snake's way is clear.
  std::optional<float> ClearX(int id, const std::vector<std::pair<float, float>>& zones) {
    game::SnakeManager* s = Snake(id);
    if (!s) return std::nullopt;
    eng::GameObject* o = s->gameObject();
    const eng::Vec3 home = o->Position();
    std::optional<float> found;
    for (auto [x0, x1] : zones) {
      for (float x = x0; x <= x1 && !found; x += 0.1f) {
        o->SetPosition({x, home.y, home.z});
        if (!s->Check_Obstacle()) found = x;
      }
      if (found) break;
    }
    o->SetPosition(home);
    return found;
  }
  /// The snake the game's rays meet first (the same rays, for messages), 0 when none.
  int BlockerOf(int id) {
    game::SnakeManager* s = Snake(id);
    eng::Physics* physics = eng::Physics::Of(harness_->Engine());
    if (!s || !physics) return 0;
    eng::Vec3 dir = s->gameObject()->Right().Normalized();
    for (eng::GameObject* o : {s->gameObject(), s->posRaycast1, s->posRaycast2}) {
      if (!o) continue;
      eng::Vec3 origin = o->Position();
      float left = 100;
      for (int tries = 0; tries < 4 && left > 0; ++tries) {
        auto hit = physics->RayCast(origin, dir, left, game::TuningOf(harness_->Engine()).snakeLayer);
        if (!hit) break;
        if (hit->collider != s->boxBody) {
          auto* other = hit->collider->gameObject()->GetComponent<game::SnakeManager>();
          if (other) return other->id;
          break;
        }
        origin = hit->point + dir * 1e-4f;
        left -= hit->distance + 1e-4f;
      }
    }
    return 0;
  }
  /// Whether two snakes' colliders overlap or touch where they rest.
  bool Overlap(int a, int b) {
    game::SnakeManager* sa = Snake(a);
    game::SnakeManager* sb = Snake(b);
    eng::Physics* physics = eng::Physics::Of(harness_->Engine());
    if (!sa || !sb || !sa->boxBody || !sb->boxBody || !physics) return false;
    physics->Sync();
    return physics->World().TestOverlap(sa->boxBody->Id(), sb->boxBody->Id());
  }

 private:
  std::unique_ptr<app::Harness> harness_;
  std::map<int, game::SnakeManager*> snakes_;
  std::map<int, int> queuedBehind_;  ///< queued snake -> the one before it in its garage
  std::vector<int> queued_;          ///< every garage snake
  std::set<int> out_;                ///< garage snakes standing at their exit
  std::map<int, eng::Vec3> home_;
  std::map<int, std::vector<std::pair<float, float>>> rideZones_;
  std::set<int> gone_;
  bool ok_ = false;
  std::string error_;
};

namespace detail {

/// Frees snakes with the game's test: greedy in `ids` order; fills order/stuck/blockedBy/depth.
inline void SolveOnBoard(GameBoard& board, const std::vector<int>& ids, Solution& out) {
  std::set<int> gone;
  board.ReleaseGarages();
  for (size_t step = 0; step < ids.size(); ++step) {
    bool found = false;
    for (int id : ids) {
      if (gone.count(id) || board.Blocked(id)) continue;
      if (gone.empty() && board.Hidden(id)) continue;  // nothing has left to reveal it
      gone.insert(id);
      board.SetGone(id, true);
      board.ReleaseGarages();
      out.order.push_back(id);
      found = true;
      break;
    }
    if (!found) break;
  }
  for (int id : ids)
    if (!gone.count(id)) {
      out.stuck.push_back(id);
      out.blockedBy[id] = board.BlockerOf(id);
    }
  // Depth: put everyone back, then free every free snake at once, round after round.
  for (int id : ids) board.SetGone(id, false);
  board.ResetGarages();
  board.ReleaseGarages();
  std::set<int> freed;
  for (;;) {
    std::vector<int> now;
    for (int id : ids)
      if (!freed.count(id) && !board.Blocked(id) && !(freed.empty() && board.Hidden(id))) now.push_back(id);
    if (now.empty()) break;
    for (int id : now) {
      freed.insert(id);
      board.SetGone(id, true);
    }
    board.ReleaseGarages();
    ++out.depth;
  }
  for (int id : ids) board.SetGone(id, false);
  board.ResetGarages();
}

inline BotRun PlayWithBot(const std::filesystem::path& file, int level, uint64_t seed, int maxFrames,
                          const ToolSettings& settings, std::string* error) {
  BotRun run;
  run.seed = seed;
  app::HarnessOptions o;
  o.levelFile = file;
  o.level = level;
  o.seed = seed;
  o.bot = true;
  o.dataDir = settings.dataDir;
  app::Harness h(o);
  if (!h.Ok()) {
    if (error) *error = h.Error();
    run.outcome = "not started";
    return run;
  }
  h.Engine().GetLog().SetEcho(false);
  // A bounce is the start of a way back (a snake let out of a garage is on the bounced layer too).
  std::set<game::SnakeManager*> returning;
  eng::Physics* physics = eng::Physics::Of(h.Engine());
  h.StepUntil(
      [&] {
        for (game::SnakeManager* s : h.Engine().All<game::SnakeManager>()) {
          bool now = s->onMoveReset();
          if (!now) returning.erase(s);
          if (!now || returning.count(s)) continue;
          returning.insert(s);
          std::string note =
              "frame " + std::to_string(h.Run().Frames()) + ": snake " + std::to_string(s->id) + " bounced";
          if (physics && s->boxBody) {
            physics->Sync();
            for (game::SnakeManager* o : h.Engine().All<game::SnakeManager>())
              if (o != s && o->boxBody && o->boxBody->IsActiveAndEnabled() &&
                  physics->World().TestOverlap(s->boxBody->Id(), o->boxBody->Id()))
                note += " off snake " + std::to_string(o->id);
          }
          run.bounceNotes.push_back(note);
        }
        return h.Run().CurrentOutcome() != app::Outcome::Running;
      },
      maxFrames);
  auto report = nlohmann::json::parse(h.Run().ReportJson(), nullptr, false);
  run.outcome = app::OutcomeName(h.Run().CurrentOutcome());
  run.frames = static_cast<int>(h.Run().Frames());
  run.simSeconds = h.Time();
  if (report.is_object()) {
    run.foodsLeft = report.value("foodsLeft", 0);
    run.snakesLeft = report.value("snakesLeft", 0);
    run.bounces = report.value("bounces", 0);
  }
  return run;
}

inline std::string Num(float v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.2f", static_cast<double>(v));
  return b;
}

inline std::string IdList(const std::vector<int>& ids) {
  std::string s;
  for (size_t i = 0; i < ids.size(); ++i) s += (i ? ", " : "") + std::to_string(ids[i]);
  return s;
}

}  // namespace detail

/// Garages and conveyors on the board: a garage and its exits lie on the board, a released snake
/// comes to rest clear of every garage and every snake lying on the board, and on a conveyor level
/// (which has no bottom wall) no board snake faces down, where nothing would stop it.
inline void CheckMachines(const content::LevelData& level, const content::BootConfig& config,
                          const BoardRect& board, const std::vector<SnakeShape>& boardSnakes,
                          std::vector<Problem>& problems) {
  using G = content::GarageGeometry;
  auto garageBox = [](const content::GarageDef& g) {
    // The square's inscribed capsule is a fair stand-in for the box (a point along its axis).
    return Capsule{g.position.XY(), g.position.XY(), G::kHalf};
  };
  for (const content::GarageDef& g : level.garages) {
    std::string name = "garage " + std::to_string(g.id);
    if (!board.Contains(g.position.XY(), G::kHalf))
      problems.push_back({0, "board", name + " is not on the board"});
    for (int id : g.queue) {
      const content::SnakeDef* def = level.Find(id);
      if (!def) continue;
      content::SnakeDef out = *def;
      out.position = G::ExitPoint(g, def->size, config);
      out.angle = g.angle;
      SnakeShape shape = ShapeOf(out, config);
      if (auto why = OutsideBoard(shape, board); !why.empty())
        problems.push_back({id, "board", "at " + name + "'s exit " + why});
      for (const content::GarageDef& other : level.garages)
        if (CapsuleGap(shape.collider, garageBox(other)) < 0)
          problems.push_back({id, "overlap",
                              "at " + name + "'s exit its collider overlaps garage " +
                                  std::to_string(other.id) +
                                  " (move the exit further out, or give the snake a shorter bodyStart)"});
      for (const SnakeShape& b : boardSnakes)
        if (CapsuleGap(shape.collider, b.collider) < 0)
          problems.push_back({id, "overlap",
                              "at " + name + "'s exit its collider overlaps snake " + std::to_string(b.id) +
                                  " lying on the board"});
    }
  }
  for (const SnakeShape& b : boardSnakes)
    for (const content::GarageDef& g : level.garages)
      if (CapsuleGap(b.collider, garageBox(g)) < 0)
        problems.push_back({b.id, "overlap", "its collider overlaps garage " + std::to_string(g.id)});
  if (!level.conveyors.empty())
    for (const SnakeShape& b : boardSnakes)
      if (b.facing.y < -0.5f)
        problems.push_back(
            {b.id, "board", "faces down on a level with a conveyor, which has no bottom wall to stop it"});
}

/// The default frame bound of a bot run: a minute, and ten more seconds per snake.
inline int DefaultFrameBound(const content::LevelData& level) {
  return 60 * 60 + 600 * static_cast<int>(level.snakes.size());
}

// =================================================================================================
// ValidateLevel
// =================================================================================================

/// Every check of level loading, then: no two colliders overlap at rest, every visible body is on
/// the board, the tutorial level lists its snakes in solution order, each snake's way is clear
/// once the snakes before it in the solution have gone (the game's own obstacle test; a question
/// snake also needs a snake to have left before it, which reveals it), and the bot wins the level
/// at every seed of the settings.
inline LevelCheck ValidateLevel(const std::filesystem::path& file, const Environment& env,
                                const ToolSettings& settings) {
  LevelCheck c;
  c.file = file.string();
  c.level = LevelNumberOf(file, settings);
  std::string error;
  const content::BoardArea area = env.Board();
  auto level = content::LoadLevelFile(file, env.ColourPool(), &error, &area);
  if (!level) {
    // One problem per line of the loader's message; drop its "file: " prefix (we name the file).
    std::istringstream lines(error);
    std::string line, prefix = file.filename().string() + ": ";
    while (std::getline(lines, line))
      if (!line.empty())
        c.problems.push_back({0, "load", line.rfind(prefix, 0) == 0 ? line.substr(prefix.size()) : line});
    return c;
  }
  c.loaded = true;
  c.snakes = static_cast<int>(level->snakes.size());
  c.colourGroups = level->ColourGroups();
  c.solution = level->solution;
  for (const auto& s : level->snakes) c.foods += s.size;

  // Board and look, from the builder's geometry. Queued snakes wait inside their garage and ringed
  // ones ride on and off the board: only the snakes lying on the board are measured here.
  BoardRect board = BoardFor(*level, env.config);
  std::vector<SnakeShape> shapes;
  for (const auto& s : level->snakes)
    if (s.kind != game::SnakeType::Gara && s.kind != game::SnakeType::DayChuyen)
      shapes.push_back(ShapeOf(s, env.config));
  CheckMachines(*level, env.config, board, shapes, c.problems);
  for (const auto& s : shapes)
    if (auto why = OutsideBoard(s, board); !why.empty())
      c.problems.push_back({s.id, "board",
                            why + " (the board is x " + detail::Num(board.left) + ".." +
                                detail::Num(board.right) + ", y " + detail::Num(board.bottom) + ".." +
                                detail::Num(board.top) + ")"});
  // A level's own camera widens the view on a 9:21 screen only up to maxSizeCam, so a board wider
  // than that one's can lose its sides there.
  if (level->changeSizeCam) {
    const BoardRect tall = BoardAt(*level, level->sizeCamNew, kAspectTall, env.config);
    for (const auto& s : shapes)
      if (auto why = OutsideBoard(s, tall); !why.empty())
        c.warnings.push_back({s.id, "board",
                              "on a 9:21 screen " + why + " (the board there is x " + detail::Num(tall.left) +
                                  ".." + detail::Num(tall.right) +
                                  ": the view widens only up to maxSizeCam)"});
  }
  for (size_t i = 0; i < shapes.size(); ++i)
    for (size_t j = 0; j < shapes.size(); ++j)
      if (i != j && CapsuleGap(shapes[i].collider, shapes[j].collider) > 0 && Grazes(shapes[i], shapes[j]))
        c.problems.push_back({shapes[i].id, "graze",
                              "its slide out would brush snake " + std::to_string(shapes[j].id) +
                                  ", which none of its rays meets: it would look free and bounce"});
  for (size_t i = 0; i < shapes.size(); ++i)
    for (size_t j = i + 1; j < shapes.size(); ++j)
      if (CapsuleGap(shapes[i].collider, shapes[j].collider) > 0 &&
          CapsuleGap(shapes[i].outline, shapes[j].outline) < 0)
        c.warnings.push_back(
            {shapes[i].id, "look", "its picture touches snake " + std::to_string(shapes[j].id) + "'s"});

  if (c.level == 1 && level->solution != [&] {
        std::vector<int> ids;
        for (const auto& s : level->snakes) ids.push_back(s.id);
        return ids;
      }())
    c.problems.push_back(
        {0, "tutorial",
         "level 1's tutorial hand walks the snakes in file order: list them in the solution's "
         "order (" +
             detail::IdList(level->solution) + ")"});

  // The game's own colliders and obstacle test.
  {
    GameBoard game(file, c.level, settings);
    if (!game.Ok()) {
      c.problems.push_back({0, "game", "the game could not build the level: " + game.Error()});
      return c;
    }
    game.Learn(*level);
    auto onBoard = [&](size_t i) {
      return level->snakes[i].kind != game::SnakeType::Gara &&
             level->snakes[i].kind != game::SnakeType::DayChuyen;
    };
    for (size_t i = 0; i < level->snakes.size(); ++i)
      for (size_t j = i + 1; j < level->snakes.size(); ++j)
        if (onBoard(i) && onBoard(j) && game.Overlap(level->snakes[i].id, level->snakes[j].id))
          c.problems.push_back({level->snakes[i].id, "overlap",
                                "its collider overlaps snake " + std::to_string(level->snakes[j].id) +
                                    "'s where they rest (it would bounce at once)"});
    game.ReleaseGarages();
    for (size_t k = 0; k < level->solution.size(); ++k) {
      int id = level->solution[k];
      if (game.Blocked(id)) {
        int by = game.BlockerOf(id);
        const content::SnakeDef* def = level->Find(id);
        std::string why = def && def->kind == game::SnakeType::DayChuyen
                              ? " (its way is not clear anywhere along its conveyor's tap zones)"
                          : def && def->kind == game::SnakeType::Gara
                              ? " (its garage's door is not clear, or the snake before it is still inside)"
                              : "";
        c.problems.push_back(
            {id, "order",
             "blocked at its turn in the solution (place " + std::to_string(k + 1) + ")" + why +
                 (by ? " by snake " + std::to_string(by) + ", which is still on the board" : "")});
      } else if (k == 0 && game.Hidden(id)) {
        c.problems.push_back({id, "order",
                              "a question snake first in the solution: it shows its colour only after "
                              "another snake has left, so nothing could ever be tapped first"});
      }
      game.SetGone(id, true);
      game.ReleaseGarages();
    }
    for (const auto& sd : level->snakes) game.SetGone(sd.id, false);
    game.ResetGarages();
    std::vector<int> ids;
    for (const auto& s : level->snakes) ids.push_back(s.id);
    Solution depth;
    detail::SolveOnBoard(game, ids, depth);
    c.depth = depth.depth;
  }

  // A careful player in solution order.
  if (settings.play && c.problems.empty()) {
    int bound = settings.maxFrames > 0 ? settings.maxFrames : DefaultFrameBound(*level);
    for (uint64_t seed : settings.seeds) {
      std::string why;
      BotRun run = detail::PlayWithBot(file, c.level, seed, bound, settings, &why);
      c.runs.push_back(run);
      if (!why.empty()) {
        c.problems.push_back({0, "bot", "the game could not start: " + why});
        break;
      }
      // The bot taps only snakes whose rays are clear: a bounce means a body grazes a snake's path
      // where no ray looks, and a player would see a free-looking snake bounce.
      for (size_t k = 0; k < run.bounceNotes.size() && k < 5; ++k)
        c.problems.push_back(
            {0, "graze",
             "seed " + std::to_string(seed) + ", " + run.bounceNotes[k] + " though its rays were clear"});
      if (run.outcome == "lost")
        c.problems.push_back({0, "bot",
                              "the solution bot lost at seed " + std::to_string(seed) + " after " +
                                  std::to_string(run.frames) + " frames (" + std::to_string(run.foodsLeft) +
                                  " foods and " + std::to_string(run.snakesLeft) + " snakes left)"});
      else if (run.outcome != "won")
        c.problems.push_back({0, "bot",
                              "the solution bot did not finish within " + std::to_string(bound) +
                                  " frames at seed " + std::to_string(seed) + " (" +
                                  std::to_string(run.foodsLeft) + " foods and " +
                                  std::to_string(run.snakesLeft) + " snakes left)"});
    }
  }
  return c;
}

// =================================================================================================
// SolveLevel
// =================================================================================================

/// Finds an order from the geometry with the game's obstacle test: repeatedly the first remaining
/// snake, in `level`'s list order, whose way is clear once the ones already found have gone.
inline Solution SolveLevelData(const content::LevelData& level, int levelNumber,
                               const ToolSettings& settings) {
  Solution out;
  content::LevelData copy = level;
  copy.solution.clear();
  std::vector<int> ids;
  for (const auto& s : copy.snakes) ids.push_back(s.id);
  std::vector<std::vector<int>> queues;
  for (const auto& g : copy.garages) queues.push_back(g.queue);
  ids = InQueueOrder(ids, queues);
  copy.solution = ids;  // the loader wants every snake listed; the order is what we look for
  ScratchLevel scratch(copy);
  GameBoard game(scratch.Path(), levelNumber, settings);
  if (!game.Ok()) {
    out.error = "the game could not build the level: " + game.Error();
    return out;
  }
  game.Learn(copy);
  out.loaded = true;
  detail::SolveOnBoard(game, ids, out);
  return out;
}

/// Reads the file leniently (its solution may be missing or wrong) and solves it.
inline Solution SolveLevel(const std::filesystem::path& file, const Environment& env,
                           const ToolSettings& settings, content::LevelData* levelOut = nullptr) {
  std::string error;
  auto level = LoadLenient(file, env.ColourPool(), &error);
  if (!level) {
    Solution out;
    out.error = error;
    return out;
  }
  if (levelOut) *levelOut = *level;
  return SolveLevelData(*level, LevelNumberOf(file, settings), settings);
}

// =================================================================================================
// JSON
// =================================================================================================

inline nlohmann::ordered_json ToJson(const Problem& p) {
  nlohmann::ordered_json j;
  j["snake"] = p.snake ? nlohmann::ordered_json(p.snake) : nlohmann::ordered_json(nullptr);
  j["check"] = p.check;
  j["message"] = p.message;
  return j;
}

inline nlohmann::ordered_json ToJson(const LevelCheck& c) {
  nlohmann::ordered_json j;
  j["file"] = c.file;
  j["ok"] = c.Ok();
  j["level"] = c.level;
  j["snakes"] = c.snakes;
  j["foods"] = c.foods;
  j["colourGroups"] = c.colourGroups;
  j["depth"] = c.depth;
  j["solution"] = c.solution;
  j["problems"] = nlohmann::ordered_json::array();
  for (const auto& p : c.problems) j["problems"].push_back(ToJson(p));
  j["warnings"] = nlohmann::ordered_json::array();
  for (const auto& p : c.warnings) j["warnings"].push_back(ToJson(p));
  j["runs"] = nlohmann::ordered_json::array();
  for (const auto& r : c.runs)
    j["runs"].push_back({{"seed", r.seed},
                         {"outcome", r.outcome},
                         {"frames", r.frames},
                         {"simSeconds", std::round(r.simSeconds * 1000) / 1000},
                         {"foodsLeft", r.foodsLeft},
                         {"snakesLeft", r.snakesLeft},
                         {"bounces", r.bounces},
                         {"bounceNotes", r.bounceNotes}});
  return j;
}

inline nlohmann::ordered_json ToJson(const std::string& file, const Solution& s) {
  nlohmann::ordered_json j;
  j["file"] = file;
  j["ok"] = s.Solved();
  if (!s.loaded) {
    j["error"] = s.error;
    return j;
  }
  j["solution"] = s.order;
  j["stuck"] = s.stuck;
  nlohmann::ordered_json by = nlohmann::ordered_json::object();
  for (auto [id, b] : s.blockedBy) by[std::to_string(id)] = b;
  j["blockedBy"] = by;
  j["depth"] = s.depth;
  return j;
}

}  // namespace tools
