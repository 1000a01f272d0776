// snakebelt-levels: the makers' level tool. `validate` checks level files the way the game loads
// and plays them, `solve` finds (and writes) a solution order from the geometry, `generate` lays
// out a new solvable level. Exit status 0 only when everything asked about is sound; 2 for a bad
// command line.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tools/levels/Generate.h"
#include "tools/levels/LevelCheck.h"

namespace {

constexpr const char* kUsage = R"(snakebelt-levels - check, solve and make Snake Belt levels

Usage:
  snakebelt-levels validate [options] FILE...
      Every check of level loading; no two colliders overlapping at rest; every visible body on
      the board; each snake's way clear once the snakes before it in the solution have gone (the
      game's own obstacle test); the solution bot wins the level. Exit 0 only when every file is
      sound.
        --no-play        skip the bot runs
        --seeds LIST     bot runs at these seeds, e.g. 1,2,3 (default 1,2)
        --frames N       frame bound of each bot run (default: 60 s + 10 s per snake)

  snakebelt-levels solve [options] FILE...
      Finds an order from the geometry: again and again the first remaining snake, in file order,
      whose way is clear once the ones found so far have gone. Says which snakes are stuck when
      there is none.
        --write          write the order into the file (on level 1 the snakes are also listed in
                         that order: the tutorial hand walks them in file order)

  snakebelt-levels generate --snakes N [options]
      Lays out a new level whose snakes can all leave, and prints it (or writes --out FILE).
        --seed S              layout seed (default 1)
        --sizes LIST          snake sizes drawn from, e.g. 4,4,6,10 (default 4,6,10)
        --body MIN-MAX        laid-out points of a snake at rest, bodyStart (default 2-whole)
        --symmetry KIND       none, mirror (about the middle) or turn (half a turn) (default none)
        --directions 4|8      along the axes only, or diagonals too (default 4)
        --depth D             the longest blocking chain is at least D deep (default 1)
        --max-depth D         and at most D deep (default: no bound)
        --colours K           colour groups (default: a third of the snakes, 3 to 10)
        --grid STEP           heads snap to this step (default 0.5)
        --gap G               clearance between snake pictures (default 0.08)
        --area L,R,B,T        where snakes may lie (default the whole board)
        --candidates K        placements weighed per snake (default 16)
        --tries T             layouts tried before giving up (default 300)
        --name NAME           the level's name
        --garage K            a garage of K snakes at the bottom, its door facing up the board
        --conveyor K          a conveyor along the bottom carrying a ring of K snakes
        --out FILE            write the level there and validate it

Common options:
  --json             machine-readable output on stdout
  --level N          play the files as level N (default: level_NNN.json is level NNN, others 2)
  --data-dir DIR     the game's data folder (default: the shipped data/)
)";

int Usage(const std::string& problem) {
  std::fprintf(stderr, "snakebelt-levels: %s\n(see snakebelt-levels --help)\n", problem.c_str());
  return 2;
}

struct Args {
  std::vector<std::string> files;
  std::vector<std::pair<std::string, std::string>> options;  // --name value ("" for flags)
  bool Has(const std::string& name) const {
    for (const auto& [k, v] : options)
      if (k == name) return true;
    return false;
  }
  std::optional<std::string> Get(const std::string& name) const {
    std::optional<std::string> out;
    for (const auto& [k, v] : options)
      if (k == name) out = v;
    return out;
  }
};

bool IsFlag(const std::string& name) {
  return name == "--json" || name == "--no-play" || name == "--write" || name == "--help";
}

std::optional<Args> Parse(int argc, char** argv, int from, std::string* error) {
  Args a;
  for (int i = from; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg.rfind("--", 0) != 0) {
      a.files.push_back(arg);
      continue;
    }
    if (IsFlag(arg)) {
      a.options.emplace_back(arg, "");
      continue;
    }
    if (i + 1 >= argc) {
      *error = arg + " needs a value";
      return std::nullopt;
    }
    a.options.emplace_back(arg, argv[++i]);
  }
  return a;
}

std::optional<int> ToInt(const std::string& s) {
  try {
    size_t used = 0;
    int v = std::stoi(s, &used);
    if (used != s.size()) return std::nullopt;
    return v;
  } catch (...) {
    return std::nullopt;
  }
}

std::optional<float> ToFloat(const std::string& s) {
  try {
    size_t used = 0;
    float v = std::stof(s, &used);
    if (used != s.size()) return std::nullopt;
    return v;
  } catch (...) {
    return std::nullopt;
  }
}

std::optional<std::vector<float>> ToFloats(const std::string& s) {
  std::vector<float> out;
  std::stringstream in(s);
  std::string part;
  while (std::getline(in, part, ',')) {
    auto v = ToFloat(part);
    if (!v) return std::nullopt;
    out.push_back(*v);
  }
  return out;
}

// Reads the options every command shares; nullopt (with a message) on a bad value.
std::optional<tools::ToolSettings> Common(const Args& a, std::string* error) {
  tools::ToolSettings s;
  if (auto d = a.Get("--data-dir")) s.dataDir = *d;
  if (auto l = a.Get("--level")) {
    auto v = ToInt(*l);
    if (!v || *v < 1) {
      *error = "--level wants a level number from 1, not \"" + *l + "\"";
      return std::nullopt;
    }
    s.level = *v;
  }
  if (auto f = a.Get("--frames")) {
    auto v = ToInt(*f);
    if (!v || *v < 1) {
      *error = "--frames wants a positive number, not \"" + *f + "\"";
      return std::nullopt;
    }
    s.maxFrames = *v;
  }
  if (auto list = a.Get("--seeds")) {
    auto v = ToFloats(*list);
    if (!v || v->empty()) {
      *error = "--seeds wants a list like 1,2,3, not \"" + *list + "\"";
      return std::nullopt;
    }
    s.seeds.clear();
    for (float x : *v) s.seeds.push_back(static_cast<uint64_t>(x));
  }
  s.play = !a.Has("--no-play");
  return s;
}

std::string Count(int n, const std::string& what) {
  return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

void PrintProblem(const std::string& file, const tools::Problem& p, const char* kind = "") {
  std::string who = p.snake ? "snake " + std::to_string(p.snake) + ": " : "";
  std::printf("%s: %s%s%s\n", file.c_str(), kind, who.c_str(), p.message.c_str());
}

int Validate(const Args& a) {
  std::string error;
  auto settings = Common(a, &error);
  if (!settings) return Usage(error);
  if (a.files.empty()) return Usage("validate needs at least one level file");
  auto env = tools::LoadEnvironment(*settings, &error);
  const bool json = a.Has("--json");
  nlohmann::ordered_json out;
  out["ok"] = false;
  out["files"] = nlohmann::ordered_json::array();
  if (!env) {
    if (json) {
      out["error"] = error;
      std::cout << out.dump(2) << "\n";
    } else {
      std::printf("%s\n", error.c_str());
    }
    return 1;
  }
  bool allOk = true;
  for (const std::string& file : a.files) {
    tools::LevelCheck c = tools::ValidateLevel(file, *env, *settings);
    allOk = allOk && c.Ok();
    if (json) {
      out["files"].push_back(tools::ToJson(c));
      continue;
    }
    for (const auto& p : c.problems) PrintProblem(file, p);
    for (const auto& w : c.warnings) PrintProblem(file, w, "note: ");
    if (c.Ok()) {
      std::string runs;
      for (const auto& r : c.runs)
        runs += (runs.empty() ? "" : ", ") + std::to_string(r.frames) + " frames at seed " +
                std::to_string(r.seed);
      std::printf("%s: ok (level %d: %s, %s, %s, chains %d deep%s%s)\n", file.c_str(), c.level,
                  Count(c.snakes, "snake").c_str(), Count(c.foods, "food").c_str(),
                  Count(c.colourGroups, "colour group").c_str(), c.depth, runs.empty() ? "" : "; won in ",
                  runs.c_str());
    } else {
      std::printf("%s: NOT SOUND (%zu problem%s)\n", file.c_str(), c.problems.size(),
                  c.problems.size() == 1 ? "" : "s");
    }
  }
  if (json) {
    out["ok"] = allOk;
    std::cout << out.dump(2) << "\n";
  }
  return allOk ? 0 : 1;
}

std::string DescribeStuck(const tools::Solution& s) {
  std::string text = "no solution: snake" + std::string(s.stuck.size() == 1 ? " " : "s ") +
                     tools::detail::IdList(s.stuck) + (s.stuck.size() == 1 ? " is" : " are") + " stuck (";
  bool first = true;
  for (int id : s.stuck) {
    auto it = s.blockedBy.find(id);
    text += (first ? "" : ", ") + std::to_string(id) + " by " +
            (it != s.blockedBy.end() && it->second ? std::to_string(it->second) : std::string("?"));
    first = false;
  }
  return text + ")";
}

int Solve(const Args& a) {
  std::string error;
  auto settings = Common(a, &error);
  if (!settings) return Usage(error);
  if (a.files.empty()) return Usage("solve needs a level file");
  auto env = tools::LoadEnvironment(*settings, &error);
  if (!env) {
    std::printf("%s\n", error.c_str());
    return 1;
  }
  const bool json = a.Has("--json"), write = a.Has("--write");
  nlohmann::ordered_json out = nlohmann::ordered_json::array();
  bool allOk = true;
  for (const std::string& file : a.files) {
    content::LevelData level;
    tools::Solution s = tools::SolveLevel(file, *env, *settings, &level);
    allOk = allOk && s.Solved();
    std::string wrote;
    if (s.Solved() && write) {
      level.solution = s.order;
      if (tools::LevelNumberOf(file, *settings) == 1) {
        std::vector<content::SnakeDef> ordered;
        for (int id : s.order) ordered.push_back(*level.Find(id));
        level.snakes = ordered;
      }
      if (!tools::WriteLevelFile(file, level, &error)) {
        allOk = false;
        wrote = error;
      } else {
        wrote = "wrote the solution into " + file;
      }
    }
    if (json) {
      auto j = tools::ToJson(file, s);
      if (!wrote.empty()) j["written"] = wrote.rfind("wrote", 0) == 0;
      out.push_back(j);
      continue;
    }
    if (!s.loaded)
      std::printf("%s\n", s.error.c_str());
    else if (s.Solved())
      std::printf("%s: solution %s (chains %d deep)\n", file.c_str(), tools::detail::IdList(s.order).c_str(),
                  s.depth);
    else
      std::printf("%s: %s\n", file.c_str(), DescribeStuck(s).c_str());
    if (!wrote.empty()) std::printf("%s\n", wrote.c_str());
  }
  if (json) std::cout << (a.files.size() == 1 ? out[0] : out).dump(2) << "\n";
  return allOk ? 0 : 1;
}

int GenerateCommand(const Args& a) {
  std::string error;
  auto settings = Common(a, &error);
  if (!settings) return Usage(error);
  auto env = tools::LoadEnvironment(*settings, &error);
  if (!env) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  tools::GenerateSettings g;
  auto intOpt = [&](const char* name, int& into, int least) -> bool {
    auto v = a.Get(name);
    if (!v) return true;
    auto n = ToInt(*v);
    if (!n || *n < least) {
      error =
          std::string(name) + " wants a whole number from " + std::to_string(least) + ", not \"" + *v + "\"";
      return false;
    }
    into = *n;
    return true;
  };
  auto floatOpt = [&](const char* name, float& into) -> bool {
    auto v = a.Get(name);
    if (!v) return true;
    auto n = ToFloat(*v);
    if (!n || *n < 0) {
      error = std::string(name) + " wants a number of 0 or more, not \"" + *v + "\"";
      return false;
    }
    into = *n;
    return true;
  };
  int seed = 1;
  if (!a.Has("--snakes")) return Usage("generate needs --snakes N");
  if (!intOpt("--snakes", g.snakes, 1) || !intOpt("--seed", seed, 0) ||
      !intOpt("--directions", g.directions, 4) || !intOpt("--depth", g.minDepth, 0) ||
      !intOpt("--max-depth", g.maxDepth, 0) || !intOpt("--colours", g.colours, 1) ||
      !intOpt("--candidates", g.candidates, 1) || !intOpt("--tries", g.restarts, 1) ||
      !intOpt("--garage", g.garageSnakes, 0) || !intOpt("--conveyor", g.conveyorSnakes, 0) ||
      !floatOpt("--grid", g.grid) || !floatOpt("--gap", g.gap))
    return Usage(error);
  g.seed = static_cast<uint64_t>(seed);
  if (auto v = a.Get("--sizes")) {
    auto list = ToFloats(*v);
    if (!list || list->empty()) return Usage("--sizes wants a list like 4,6,10");
    g.sizes.clear();
    for (float x : *list) g.sizes.push_back(static_cast<int>(x));
  }
  if (auto v = a.Get("--body")) {
    auto dash = v->find('-');
    auto lo = ToInt(v->substr(0, dash));
    auto hi = dash == std::string::npos ? lo : ToInt(v->substr(dash + 1));
    if (!lo || !hi || *lo < 1 || *hi < *lo) return Usage("--body wants MIN-MAX, e.g. 2-5");
    g.bodyMin = *lo;
    g.bodyMax = *hi;
  }
  if (auto v = a.Get("--symmetry")) {
    if (*v == "none")
      g.symmetry = tools::Symmetry::None;
    else if (*v == "mirror")
      g.symmetry = tools::Symmetry::Mirror;
    else if (*v == "turn")
      g.symmetry = tools::Symmetry::Turn;
    else
      return Usage("--symmetry is none, mirror or turn");
  }
  if (auto v = a.Get("--area")) {
    auto list = ToFloats(*v);
    if (!list || list->size() != 4) return Usage("--area wants L,R,B,T");
    g.area = {(*list)[0], (*list)[1], (*list)[2], (*list)[3]};
  }
  if (auto v = a.Get("--name")) g.name = *v;

  tools::ToolSettings quiet = *settings;
  quiet.level = settings->level > 0 ? settings->level : 2;
  auto solve = [&](const content::LevelData& level) -> std::optional<std::vector<int>> {
    tools::Solution s = tools::SolveLevelData(level, quiet.level, quiet);
    if (!s.Solved()) return std::nullopt;
    return s.order;
  };
  auto made = tools::Generate(g, env->config, solve, &error);
  if (!made) {
    std::fprintf(stderr, "snakebelt-levels: %s\n", error.c_str());
    return 1;
  }
  std::fprintf(stderr, "generated %d snakes, chains %d deep, after %d layout%s\n", g.snakes, made->depth,
               made->attempts, made->attempts == 1 ? "" : "s");
  auto out = a.Get("--out");
  if (!out) {
    std::cout << tools::FormatLevel(made->level);
    return 0;
  }
  if (!tools::WriteLevelFile(*out, made->level, &error)) {
    std::fprintf(stderr, "snakebelt-levels: %s\n", error.c_str());
    return 1;
  }
  tools::LevelCheck c = tools::ValidateLevel(*out, *env, quiet);
  for (const auto& p : c.problems) PrintProblem(*out, p);
  std::printf("%s: %s (%d snakes, %d foods, chains %d deep)\n", out->c_str(), c.Ok() ? "ok" : "NOT SOUND",
              c.snakes, c.foods, c.depth);
  return c.Ok() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "help") {
    std::fputs(kUsage, argc < 2 ? stderr : stdout);
    return argc < 2 ? 2 : 0;
  }
  std::string command = argv[1], error;
  auto args = Parse(argc, argv, 2, &error);
  if (!args) return Usage(error);
  if (args->Has("--help")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (command == "validate") return Validate(*args);
  if (command == "solve") return Solve(*args);
  if (command == "generate") return GenerateCommand(*args);
  return Usage("unknown command \"" + command + "\" (validate, solve or generate)");
}
