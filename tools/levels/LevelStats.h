// How hard a level is, measured on the game itself: its shape (snakes, colours, sizes, specials),
// its blocking structure (the longest chain, the snakes free at the start) by the snakes' own
// obstacle test, the fewest slots a player keeping to the solution order needs, how often a hasty
// player who taps free snakes in random order loses (seeded runs of the real game), and how long
// the careful solution bot plays. Also the written bounds the shipped curve must keep.
//
//   tools::StatsSettings s;  // 16 random-order runs
//   tools::LevelStats st = tools::MeasureLevel("data/levels/level_010.json", env, s);
//   std::vector<tools::CurveProblem> bad = tools::CheckCurve(allStats, bounds);
//
// Header-only, like LevelCheck.h. Index: results - fewest slots - MeasureLevel - curve bounds - JSON.
#pragma once

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/levels/LevelCheck.h"

namespace tools {

// =================================================================================================
// Results
// =================================================================================================

struct StatsSettings {
  ToolSettings tool;     ///< data folder, level number, frame bound
  int randomRuns = 16;   ///< hasty-player runs per level, at seeds 1..randomRuns
  uint64_t botSeed = 1;  ///< seed of the solution bot's run
};

struct LevelStats {
  std::string file;
  bool ok = false;  ///< measured (false: `error` says why)
  std::string error;
  int level = 0;
  std::string name;
  int snakes = 0, colours = 0, foods = 0;
  int size4 = 0, size6 = 0, size10 = 0;
  int questions = 0, garages = 0, conveyors = 0;
  int depth = 0;         ///< longest blocking chain: rounds of freeing every free snake at once
  int freeAtStart = 0;   ///< snakes whose way is clear before anyone has moved
  int fewestSlots = 0;   ///< slots a player keeping to the solution order needs at worst
  int randomRuns = 0;    ///< hasty-player runs made
  int randomLosses = 0;  ///< of those, lost (or not over within the frame bound)
  double LossRate() const { return randomRuns ? static_cast<double>(randomLosses) / randomRuns : 0; }
  std::string botOutcome;  ///< the solution bot: "won", "lost" or "running"
  double botSeconds = 0;   ///< its play time (game seconds, from level start to the end)
};

// =================================================================================================
// Fewest slots
// =================================================================================================

/// The slots a player needs who sends snakes in the solution order, each only when the belt's
/// front food wants it, whatever order the planner deals the foods in. The planner cuts the order
/// into turns of three and deals each turn's foods, shuffled, before the next turn's, with exactly
/// as many foods of a colour as the turn's snakes of that colour eat; so every turn starts with
/// the slots empty. Within a turn, when snake j first eats, every earlier snake of the turn is
/// still waiting unless it has its colour (a food goes to the first parked snake of its colour
/// that can eat, so those are full by then): j needs j minus that many slots at worst.
inline int FewestSlots(const std::vector<game::SnakeColor>& coloursInOrder, int turn = 3) {
  int most = 0;
  for (size_t start = 0; start < coloursInOrder.size(); start += static_cast<size_t>(turn)) {
    size_t end = std::min(coloursInOrder.size(), start + static_cast<size_t>(turn));
    for (size_t j = start; j < end; ++j) {
      int need = static_cast<int>(j - start) + 1;
      for (size_t k = start; k < j; ++k) need -= coloursInOrder[k] == coloursInOrder[j];
      most = std::max(most, need);
    }
  }
  return most;
}

inline int FewestSlots(const content::LevelData& level) {
  std::vector<game::SnakeColor> colours;
  for (int id : level.solution)
    if (const content::SnakeDef* s = level.Find(id)) colours.push_back(s->color);
  return FewestSlots(colours);
}

// =================================================================================================
// MeasureLevel
// =================================================================================================

namespace detail {

/// One run of the hasty player; true when it lost (or did not finish).
inline bool RandomRunLost(const std::filesystem::path& file, int level, uint64_t seed, int maxFrames,
                          const ToolSettings& settings) {
  app::HarnessOptions o;
  o.levelFile = file;
  o.level = level;
  o.seed = seed;
  o.bot = true;
  o.randomBot = true;
  o.dataDir = settings.dataDir;
  o.stored = {{game::KeySave::done_Tut, 1}};
  app::Harness h(o);
  if (!h.Ok()) return true;
  h.Engine().GetLog().SetEcho(false);
  h.StepUntil([&] { return h.Run().CurrentOutcome() != app::Outcome::Running; }, maxFrames);
  return h.Run().CurrentOutcome() != app::Outcome::Won;
}

}  // namespace detail

/// Every figure of LevelStats for one file. The file must load; its solution need not be sound
/// (the bot's outcome says so).
inline LevelStats MeasureLevel(const std::filesystem::path& file, const Environment& env,
                               const StatsSettings& settings) {
  LevelStats st;
  st.file = file.string();
  st.level = LevelNumberOf(file, settings.tool);
  std::string error;
  auto level = content::LoadLevelFile(file, env.ColourPool(), &error);
  if (!level) {
    st.error = error;
    return st;
  }
  st.name = level->name;
  st.snakes = static_cast<int>(level->snakes.size());
  st.colours = level->ColourGroups();
  for (const auto& s : level->snakes) {
    st.foods += s.size;
    st.size4 += s.size == 4;
    st.size6 += s.size == 6;
    st.size10 += s.size == 10;
  }
  st.questions = static_cast<int>(level->questions.size());
  st.garages = static_cast<int>(level->garages.size());
  st.conveyors = static_cast<int>(level->conveyors.size());
  st.fewestSlots = FewestSlots(*level);
  {
    GameBoard game(file, st.level, settings.tool);
    if (!game.Ok()) {
      st.error = "the game could not build the level: " + game.Error();
      return st;
    }
    std::vector<int> ids;
    for (const auto& s : level->snakes) ids.push_back(s.id);
    for (int id : ids) st.freeAtStart += !game.Blocked(id);
    Solution sol;
    detail::SolveOnBoard(game, ids, sol);
    st.depth = sol.depth;
  }
  const int bound = settings.tool.maxFrames > 0 ? settings.tool.maxFrames : DefaultFrameBound(*level);
  BotRun run = detail::PlayWithBot(file, st.level, settings.botSeed, bound, settings.tool, &error);
  st.botOutcome = run.outcome;
  st.botSeconds = run.simSeconds;
  for (int k = 1; k <= settings.randomRuns; ++k) {
    ++st.randomRuns;
    st.randomLosses += detail::RandomRunLost(file, st.level, static_cast<uint64_t>(k), bound, settings.tool);
  }
  st.ok = true;
  return st;
}

// =================================================================================================
// Curve bounds
// =================================================================================================

/// What the shipped sequence must keep to (tools/levels/curve-bounds.json).
struct CurveBounds {
  /// A level's random-order loss rate may exceed the average of the `window` levels before it by
  /// at most `step` (the first level is held to `step` above 0).
  double step = 0.35;
  int window = 5;
  /// Every level is won by the solution bot; no level loses more than this often at random.
  double maxLossRate = 1.0;
};

struct CurveProblem {
  int level = 0;
  std::string message;
};

inline std::optional<CurveBounds> ParseCurveBounds(const nlohmann::json& j, std::string* error) {
  CurveBounds b;
  if (!j.is_object()) {
    if (error) *error = "the curve bounds are not a JSON object";
    return std::nullopt;
  }
  auto number = [&](const char* key, double& into, double lo, double hi) {
    if (!j.contains(key)) return true;
    if (!j[key].is_number() || j[key].get<double>() < lo || j[key].get<double>() > hi) {
      if (error)
        *error =
            std::string("\"") + key + "\" wants a number from " + detail::Num(lo) + " to " + detail::Num(hi);
      return false;
    }
    into = j[key].get<double>();
    return true;
  };
  double window = b.window;
  if (!number("step", b.step, 0, 1) || !number("window", window, 1, 1000) ||
      !number("maxLossRate", b.maxLossRate, 0, 1))
    return std::nullopt;
  b.window = static_cast<int>(window);
  return b;
}

/// The bounds broken by a sequence of levels (in play order); empty when it keeps them all.
inline std::vector<CurveProblem> CheckCurve(const std::vector<LevelStats>& seq, const CurveBounds& b) {
  std::vector<CurveProblem> out;
  for (size_t i = 0; i < seq.size(); ++i) {
    const LevelStats& s = seq[i];
    if (!s.ok) {
      out.push_back({s.level, "not measured: " + s.error});
      continue;
    }
    if (s.botOutcome != "won")
      out.push_back({s.level, "the solution bot did not win (" + s.botOutcome + ")"});
    double rate = s.LossRate();
    if (rate > b.maxLossRate + 1e-9)
      out.push_back({s.level, "lost " + detail::Num(static_cast<float>(rate * 100)) +
                                  "% of random-order runs, more than the bound of " +
                                  detail::Num(static_cast<float>(b.maxLossRate * 100)) + "%"});
    size_t from = i >= static_cast<size_t>(b.window) ? i - static_cast<size_t>(b.window) : 0;
    double sum = 0;
    for (size_t k = from; k < i; ++k) sum += seq[k].LossRate();
    double average = i > from ? sum / static_cast<double>(i - from) : 0;
    if (rate > average + b.step + 1e-9)
      out.push_back({s.level, "random-order loss rate " + detail::Num(static_cast<float>(rate)) +
                                  " jumps more than " + detail::Num(static_cast<float>(b.step)) +
                                  " above the average " + detail::Num(static_cast<float>(average)) +
                                  " of the " + std::to_string(i - from) + " levels before it"});
  }
  return out;
}

// =================================================================================================
// JSON
// =================================================================================================

inline nlohmann::ordered_json ToJson(const LevelStats& s) {
  nlohmann::ordered_json j;
  j["file"] = s.file;
  j["level"] = s.level;
  j["ok"] = s.ok;
  if (!s.ok) {
    j["error"] = s.error;
    return j;
  }
  j["name"] = s.name;
  j["snakes"] = s.snakes;
  j["colours"] = s.colours;
  j["foods"] = s.foods;
  j["sizes"] = {{"4", s.size4}, {"6", s.size6}, {"10", s.size10}};
  j["questions"] = s.questions;
  j["garages"] = s.garages;
  j["conveyors"] = s.conveyors;
  j["depth"] = s.depth;
  j["freeAtStart"] = s.freeAtStart;
  j["fewestSlots"] = s.fewestSlots;
  j["randomRuns"] = s.randomRuns;
  j["randomLosses"] = s.randomLosses;
  j["randomLossRate"] = std::round(s.LossRate() * 1000) / 1000;
  j["botOutcome"] = s.botOutcome;
  j["botSeconds"] = std::round(s.botSeconds * 100) / 100;
  return j;
}

inline std::optional<LevelStats> StatsFromJson(const nlohmann::json& j) {
  if (!j.is_object() || !j.contains("file")) return std::nullopt;
  LevelStats s;
  s.file = j.value("file", "");
  s.level = j.value("level", 0);
  s.ok = j.value("ok", false);
  s.error = j.value("error", "");
  if (!s.ok) return s;
  s.name = j.value("name", "");
  s.snakes = j.value("snakes", 0);
  s.colours = j.value("colours", 0);
  s.foods = j.value("foods", 0);
  if (j.contains("sizes") && j["sizes"].is_object()) {
    s.size4 = j["sizes"].value("4", 0);
    s.size6 = j["sizes"].value("6", 0);
    s.size10 = j["sizes"].value("10", 0);
  }
  s.questions = j.value("questions", 0);
  s.garages = j.value("garages", 0);
  s.conveyors = j.value("conveyors", 0);
  s.depth = j.value("depth", 0);
  s.freeAtStart = j.value("freeAtStart", 0);
  s.fewestSlots = j.value("fewestSlots", 0);
  s.randomRuns = j.value("randomRuns", 0);
  s.randomLosses = j.value("randomLosses", 0);
  s.botOutcome = j.value("botOutcome", "");
  s.botSeconds = j.value("botSeconds", 0.0);
  return s;
}

}  // namespace tools
