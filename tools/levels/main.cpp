// snakebelt-levels: the makers' level tool. `validate` checks level files the way the game loads
// and plays them, `solve` finds (and writes) a solution order from the geometry, `generate` lays
// out a new level and proves it, `stats` measures difficulty (and checks the curve), `sheet` draws
// the start of every level on one page. Exit status 0 only when everything asked about is sound;
// 2 for a bad command line.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tools/levels/FitCommand.h"
#include "tools/levels/Generate.h"
#include "tools/levels/LevelCheck.h"
#include "tools/levels/LevelStats.h"
#include "tools/levels/Parallel.h"
#include "tools/levels/Pictures.h"
#include "tools/levels/QuestionSnakes.h"

namespace {

// Printed as it stands by main. The defaults and ranges in it are typed by hand, not built from
// the code, so a change to a default has to be made twice: the 20 columns and 135 pixels of sheet,
// for example, stand here and again as the starting values in Sheet.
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
        --jobs N         check N files at once (default: one per processor)
        --quiet          print only the problems and a count of sound files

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
        --camera SIZE         the level's own camera size; the side and bottom walls move out
                              with it (default the board's own; past 24 snakes as much larger as
                              they need, and the snakes lie coiled unless --body says otherwise)
        --candidates K        placements weighed per snake (default 16)
        --tries T             layouts tried before giving up (default 300)
        --questions Q         make Q snakes question snakes (drawn among those blocked at the
                              start, later ones in the solution first)
        --name NAME           the level's name
        --garage K            a garage of K snakes at the bottom, its door facing up the board
        --conveyor K          a conveyor along the bottom carrying a ring of K snakes
        --out FILE            write the level there
      The level's solution order is written with it. Before it is given out, the level passes
      every check of validate (the game's obstacle test along the order, and the solution bot
      winning it at two seeds); a layout that fails is dropped and the next one tried, so the
      same seed and settings always give the same level.

  snakebelt-levels stats [options] FILE...
      Measures each level: snakes, colour groups, sizes, special snakes; the longest blocking
      chain and the snakes free at the start (the game's obstacle test); the fewest slots a
      player keeping to the solution order needs; how often a hasty player who taps free snakes
      in random order loses (seeded runs of the real game); the solution bot's play time.
        --runs N         random-order runs per level (default 16)
        --jobs N         measure N files at once (default: one per processor)
        --png FILE       plot the curve over the files, in the order given
        --bounds FILE    check the sequence against the curve bounds in FILE (JSON: "step",
                         "window", "maxLossRate"); exit 1 when it breaks one
        --from FILE      read the figures from an earlier --json output instead of measuring

  snakebelt-levels sheet --png FILE [options] FILE...
      Draws the start of every level through the game's renderer, as thumbnails with their
      level numbers on one picture.
        --columns N      thumbnails per row (default 20)
        --thumb W        thumbnail width in pixels (default 135)
        --jobs N         draw N levels at once (default: one per processor)

  snakebelt-levels fit [options] FILE...
      Fits each level's camera to what must be seen of it (its snakes, garages with the snakes
      they let out, conveyors' tap zones): the smallest camera size from the boot's minSizeCam to
      its maxSizeCam whose board holds it all, at 9:16 and at 9:21. Exit 0 only when every file
      already has its fit (or --write stored it).
        --margin M       room left between the content and the board's edges (default 0)
        --spread FILL    first spread a sparse layout over the board until it fills FILL (e.g.
                         0.85) of its width or height, keeping each snake's blocker, the chain
                         depth and the solution order (not on levels with garages or conveyors)
        --write          store the fit (and the spread layout) in the file

Common options:
  --json             machine-readable output on stdout
  --level N          play the files as level N (default: level_NNN.json is level NNN, others 2)
  --data-dir DIR     the game's data folder (default: the shipped data/)
)";

// Prints the problem to stderr, which keeps stdout free for levels and JSON, and hands back 2 so
// that a caller can write `return Usage(...)` and end the command with the bad command line
// status. Work that was asked for properly and failed returns 1 instead.
int Usage(const std::string& problem) {
  std::fprintf(stderr, "snakebelt-levels: %s\n(see snakebelt-levels --help)\n", problem.c_str());
  return 2;
}

// The command line split once by Parse and then read by whichever command runs. Files keep the
// order in which they were typed, which matters to stats, where that order is the curve, and to
// sheet, where it is the order of the thumbnails.
struct Args {
  std::vector<std::string> files;
  std::vector<std::pair<std::string, std::string>> options;  // --name value ("" for flags)
  // True when the option was given at all, with or without a value. This is the test for flags,
  // whose stored value is empty.
  bool Has(const std::string& name) const {
    for (const auto& [k, v] : options)
      if (k == name) return true;
    return false;
  }
  // Walks the whole list without stopping at a match, so the last of several equal options wins:
  // `--seed 1 --seed 7` gives 7. An option that was not given yields nullopt, which callers take
  // as "keep the default".
  std::optional<std::string> Get(const std::string& name) const {
    std::optional<std::string> out;
    for (const auto& [k, v] : options)
      if (k == name) out = v;
    return out;
  }
};

// The options that stand alone. Parse takes the next argument as the value of any other `--` word,
// so a new flag must be added here: were --write missing, `solve --write a.json` would store
// a.json as its value and be left with no files.
bool IsFlag(const std::string& name) {
  return name == "--json" || name == "--no-play" || name == "--write" || name == "--help" ||
         name == "--quiet";
}

// Sorts the arguments from index `from` on into files and options. Nothing is checked for meaning
// here: values stay text until a command asks for them through ToInt, ToFloat or ToFloats.
std::optional<Args> Parse(int argc, char** argv, int from, std::string* error) {
  Args a;
  for (int i = from; i < argc; ++i) {
    std::string arg = argv[i];
    // rfind with start position 0 can match at the very beginning and nowhere else, so this reads
    // as "does not start with --". A word with a single dash therefore counts as a file.
    if (arg.rfind("--", 0) != 0) {
      a.files.push_back(arg);
      continue;
    }
    if (IsFlag(arg)) {
      a.options.emplace_back(arg, "");
      continue;
    }
    // A value option as the last word has nothing to take, and the test also keeps the `++i` below
    // from stepping past the end of argv.
    if (i + 1 >= argc) {
      *error = arg + " needs a value";
      return std::nullopt;
    }
    // The increment consumes the value, so the loop goes on with the word after it. The value is
    // taken whatever it looks like, which lets a negative number through to the range checks of
    // the commands.
    a.options.emplace_back(arg, argv[++i]);
  }
  return a;
}

// Whole-string conversion: stoi stops quietly at the first character it can't use, so the count of
// used characters is compared with the length. "12" gives 12, while "12x" uses 2 of 3 characters
// and is refused. Empty text and numbers too large for an int make stoi throw, which ends in
// nullopt too.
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

// The same whole-string rule as ToInt, for fractions: "0.5" passes and "0.5m" is refused.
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

// Splits at commas and gives up on the whole list at the first part that is not a number, so
// "1,,2" is refused for its empty middle part. A comma at the very end adds no part, and empty
// text gives an empty list rather than nullopt, which is why callers test for empty() as well.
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
  // Starts from the defaults of ToolSettings and overwrites just what was given, so an absent
  // option leaves its field as the struct sets it.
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
    // The given list replaces the default seeds; without the clear it would be added to them and
    // the bot would play extra runs.
    s.seeds.clear();
    for (float x : *v) s.seeds.push_back(static_cast<uint64_t>(x));
  }
  s.play = !a.Has("--no-play");
  return s;
}

// Counts with a plain s for anything but one: "1 snake", "0 snakes", "3 colour groups". Words with
// an irregular plural don't fit.
std::string Count(int n, const std::string& what) {
  return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

// Builds one line of output, newline included. A snake id of 0 stands for a problem that belongs
// to no particular snake, and the "snake N: " part is then left out. Validate passes "note: " as
// the kind to set warnings apart from problems.
std::string ProblemLine(const std::string& file, const tools::Problem& p, const char* kind = "") {
  std::string who = p.snake ? "snake " + std::to_string(p.snake) + ": " : "";
  return file + ": " + kind + who + p.message + "\n";
}

// --jobs N (default: one per processor this process may use).
bool Jobs(const Args& a, int* jobs, std::string* error) {
  *jobs = tools::AvailableCores();
  // The core count is already in place by now, so returning early leaves a usable number, and a
  // bad value leaves it untouched too while the false return makes the caller stop.
  auto v = a.Get("--jobs");
  if (!v) return true;
  auto n = ToInt(*v);
  if (!n || *n < 1) {
    *error = "--jobs wants a whole number from 1, not \"" + *v + "\"";
    return false;
  }
  *jobs = *n;
  return true;
}

// Checks the files in parallel, then goes through the answers in one pass for printing and for the
// exit status. Each answer carries both the JSON record and the finished text, so the choice
// between --json and plain output is made here and not in the workers.
int Validate(const Args& a) {
  std::string error;
  auto settings = Common(a, &error);
  if (!settings) return Usage(error);
  if (a.files.empty()) return Usage("validate needs at least one level file");
  auto env = tools::LoadEnvironment(*settings, &error);
  const bool json = a.Has("--json");
  nlohmann::ordered_json out;
  // Set before anything can fail, so that an environment that won't load still prints a full
  // record with --json: ok false, an empty files list and the error. Since the JSON type keeps
  // insertion order, this also puts "ok" first in the output.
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
  int jobs = 0;
  if (!Jobs(a, &jobs, &error)) return Usage(error);
  // Each file in a process of its own; the answer is its JSON record and its lines of text.
  auto answers = tools::ParallelMap(
      a.files.size(), jobs,
      [&](size_t i) {
        const std::string& file = a.files[i];
        tools::LevelCheck c = tools::ValidateLevel(file, *env, *settings);
        std::string text;
        // Problems and warnings are both printed, but warnings carry the "note: " mark and are not
        // counted in the "NOT SOUND" line below.
        for (const auto& p : c.problems) text += ProblemLine(file, p);
        for (const auto& w : c.warnings) text += ProblemLine(file, w, "note: ");
        char line[512];
        if (c.Ok()) {
          // Joins the bot runs as "900 frames at seed 1, 950 frames at seed 2". It stays empty
          // when there were no runs, as with --no-play, and the "; won in " part of the line is
          // then dropped with it.
          std::string runs;
          for (const auto& r : c.runs)
            runs += (runs.empty() ? "" : ", ") + std::to_string(r.frames) + " frames at seed " +
                    std::to_string(r.seed);
          std::snprintf(line, sizeof line, "%s: ok (level %d: %s, %s, %s, chains %d deep%s%s)\n",
                        file.c_str(), c.level, Count(c.snakes, "snake").c_str(),
                        Count(c.foods, "food").c_str(), Count(c.colourGroups, "colour group").c_str(),
                        c.depth, runs.empty() ? "" : "; won in ", runs.c_str());
        } else {
          std::snprintf(line, sizeof line, "%s: NOT SOUND (%zu problem%s)\n", file.c_str(), c.problems.size(),
                        c.problems.size() == 1 ? "" : "s");
        }
        text += line;
        // The worker's result has to be one string, so the record and the text are packed into a
        // JSON object here and unpacked again in the loop over the answers.
        nlohmann::ordered_json j;
        j["check"] = tools::ToJson(c);
        j["text"] = text;
        return j.dump();
      },
      [&](size_t i) {
        nlohmann::ordered_json j;
        j["check"] = {{"file", a.files[i]},
                      {"ok", false},
                      {"problems", {{{"check", "game"}, {"message", "the check crashed"}}}}};
        j["text"] = a.files[i] + ": NOT SOUND (the check crashed)\n";
        return j.dump();
      });
  bool allOk = true;
  int sound = 0;
  const bool quietOk = a.Has("--quiet");
  for (const std::string& answer : answers) {
    // With the last argument false, text that doesn't parse gives a discarded value instead of an
    // exception. That value is not an object, so the file counts as failed.
    auto j = nlohmann::ordered_json::parse(answer, nullptr, false);
    bool ok = j.is_object() && j["check"].value("ok", false);
    allOk = allOk && ok;
    // The bool adds 1 or 0, which gives the count that --quiet prints at the end.
    sound += ok;
    if (json)
      out["files"].push_back(j["check"]);
    else if (!ok || !quietOk)
      std::fputs(j.is_object() ? j.value("text", "").c_str() : "a check gave no answer\n", stdout);
  }
  if (!json && quietOk) std::printf("%d of %zu level files sound\n", sound, a.files.size());
  if (json) {
    out["ok"] = allOk;
    std::cout << out.dump(2) << "\n";
  }
  return allOk ? 0 : 1;
}

// Turns a failed solve into one sentence, pairing each stuck snake with its blocker. With 3 and 5
// in each other's way the bracket reads "(3 by 5, 5 by 3)"; a snake with no entry in blockedBy, or
// with blocker 0, gets a question mark.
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

// Solves the files one after another and goes on after a failure, so one stuck level spoils the
// exit status but not the output for the rest. A file is written back only when it was solved and
// --write was given.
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
    // Holds the outcome of the write for both kinds of output: empty when nothing was to be
    // written, otherwise the success sentence or the error text.
    std::string wrote;
    if (s.Solved() && write) {
      level.solution = s.order;
      if (tools::LevelNumberOf(file, *settings) == 1) {
        // The reordered list is built apart from level.snakes because Find still looks the snakes
        // up in the old one. The assignment then replaces the whole list, so the order must name
        // every snake of the level: one left out of it would vanish from the file.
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
      // Tells success from failure by the opening word of the sentence set above, so that sentence
      // must go on starting with "wrote". The key is left out altogether when no write was tried.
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
  // A single file gives its object bare; two or more files, or none left to unwrap, give the
  // array. Scripts reading this output must expect both shapes.
  if (json) std::cout << (a.files.size() == 1 ? out[0] : out).dump(2) << "\n";
  return allOk ? 0 : 1;
}

// Turns the options into GenerateSettings, then lays out candidates until one passes validation.
// The level goes to stdout or to --out, and the errors and progress go to stderr, so that stdout
// can be redirected straight into a level file.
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
  // Reads one option into its field if it was given. Absent counts as success and leaves the
  // default; a bad or too small value fills the shared `error` and returns false.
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
  int seed = 1, questions = 0;
  // Asked for separately because intOpt treats a missing option as fine and would let the default
  // count through.
  if (!a.Has("--snakes")) return Usage("generate needs --snakes N");
  if (!intOpt("--questions", questions, 0)) return Usage(error);
  // The chain of || stops at the first option that fails, so `error` describes that one when it is
  // returned.
  if (!intOpt("--snakes", g.snakes, 1) || !intOpt("--seed", seed, 0) ||
      !intOpt("--directions", g.directions, 4) || !intOpt("--depth", g.minDepth, 0) ||
      !intOpt("--max-depth", g.maxDepth, 0) || !intOpt("--colours", g.colours, 1) ||
      !intOpt("--candidates", g.candidates, 1) || !intOpt("--tries", g.restarts, 1) ||
      !intOpt("--garage", g.garageSnakes, 0) || !intOpt("--conveyor", g.conveyorSnakes, 0) ||
      !floatOpt("--grid", g.grid) || !floatOpt("--gap", g.gap) || !floatOpt("--camera", g.camera))
    return Usage(error);
  // The option was held to 0 or more above, so the change to an unsigned type can't wrap round.
  g.seed = static_cast<uint64_t>(seed);
  if (auto v = a.Get("--sizes")) {
    auto list = ToFloats(*v);
    if (!list || list->empty()) return Usage("--sizes wants a list like 4,6,10");
    g.sizes.clear();
    for (float x : *list) g.sizes.push_back(static_cast<int>(x));
  }
  if (auto v = a.Get("--body")) {
    // "2-5" splits into 2 and 5. Without a dash, substr takes the whole text and the upper bound
    // repeats the lower one, so "4" means exactly 4. A leading dash leaves an empty first part,
    // which ToInt refuses, so negative bounds don't get in.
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
  // No file name exists yet from which a level number could be read, so one is fixed here: the
  // number from --level if given, otherwise 2.
  quiet.level = settings->level > 0 ? settings->level : 2;
  // Handed to Generate so that it can put its layouts to the game's obstacle test. Returns the
  // order when all can leave; otherwise it explains itself through `why`, which may be null.
  auto solve = [&](const content::LevelData& level, std::string* why) -> std::optional<std::vector<int>> {
    tools::Solution s = tools::SolveLevelData(level, quiet.level, quiet);
    if (s.Solved()) return s.order;
    if (why) {
      if (!s.loaded) {
        *why = s.error;
      } else {
        *why = "the game's obstacle test finds " + std::to_string(s.stuck.size()) + " snake" +
               (s.stuck.size() == 1 ? "" : "s") + " that can never leave (";
        // Names at most three of the stuck snakes to keep the message short: with five stuck,
        // three are listed and the bracket ends in ", ...)".
        for (size_t k = 0; k < s.stuck.size() && k < 3; ++k) {
          const int id = s.stuck[k];
          auto by = s.blockedBy.find(id);
          *why += (k ? ", " : "") + std::to_string(id) +
                  (by != s.blockedBy.end() ? " blocked by " + std::to_string(by->second) : "");
        }
        *why += s.stuck.size() > 3 ? ", ...)" : ")";
      }
    }
    return std::nullopt;
  };
  // Proof: every check of validate, the bot at two seeds included. A layout that fails is
  // dropped for the next layout seed, so the same seed and settings still give one level.
  tools::ToolSettings proof = quiet;
  // Replaces whatever --seeds gave, in step with the closing message, which has seeds 1 and 2
  // written into its text.
  proof.seeds = {1, 2};
  std::optional<tools::Generated> made;
  std::string refused;
  const uint64_t firstSeed = g.seed;
  // At most eight layouts are put to the proof. Their seeds lie 1000003 apart, counted from the
  // seed asked for: seed 1 is followed by 1000004 and then 2000007. They are computed from
  // firstSeed because g.seed itself is overwritten on each round.
  for (int k = 0; k < 8 && !made; ++k) {
    g.seed = firstSeed + static_cast<uint64_t>(k) * 1000003ull;
    auto candidate = tools::Generate(g, env->config, solve, &error);
    // With no layout to be had the loop ends instead of moving to the next seed, and `error` then
    // holds the reason.
    if (!candidate) break;
    // Has to come before the validation, since it changes the level: the checks must see the level
    // exactly as it will be given out.
    if (!tools::AddQuestionSnakes(candidate->level, questions, g.seed, quiet.level, quiet, &refused)) {
      std::fprintf(stderr, "layout %d refused: %s\n", k + 1, refused.c_str());
      continue;
    }
    // ValidateLevel takes a path, not a level in memory, so the candidate goes through a scratch
    // level first. The object must stay alive until the check has returned.
    tools::ScratchLevel scratch(candidate->level);
    tools::LevelCheck c = tools::ValidateLevel(scratch.Path(), *env, proof);
    if (c.Ok()) {
      made = std::move(candidate);
      break;
    }
    refused = c.problems.empty() ? "not sound" : c.problems.front().message;
    std::fprintf(stderr, "layout %d refused: %s\n", k + 1, refused.c_str());
  }
  // The last refusal takes precedence over Generate's own error, even when the loop ended because
  // Generate gave up on a later round. The message built in the call lives until fprintf has
  // returned, so its c_str() stays valid.
  if (!made) {
    std::fprintf(
        stderr, "snakebelt-levels: %s\n",
        refused.empty() ? error.c_str() : ("no layout passed the checks; the last: " + refused).c_str());
    return 1;
  }
  std::fprintf(stderr,
               "generated %d snakes, chains %d deep, after %d layout%s; solution %s; won by the bot at seeds "
               "1 and 2\n",
               g.snakes, made->depth, made->attempts, made->attempts == 1 ? "" : "s",
               tools::detail::IdList(made->level.solution).c_str());
  auto out = a.Get("--out");
  if (!out) {
    std::cout << tools::FormatLevel(made->level);
    return 0;
  }
  if (!tools::WriteLevelFile(*out, made->level, &error)) {
    std::fprintf(stderr, "snakebelt-levels: %s\n", error.c_str());
    return 1;
  }
  std::printf("%s: ok (%zu snakes, chains %d deep)\n", out->c_str(), made->level.snakes.size(), made->depth);
  return 0;
}

// Reads the curve bounds of --bounds (nullopt with a message on a bad file; defaults without it).
std::optional<tools::CurveBounds> BoundsOf(const Args& a, std::string* error) {
  // Having no --bounds is not a failure: it gives the default bounds, so nullopt is left to mean a
  // file that could not be used. Stats needs the defaults even then, because PlotCurve takes
  // bounds whether or not the curve is being checked.
  auto file = a.Get("--bounds");
  if (!file) return tools::CurveBounds{};
  auto j = content::ParseJsonFile(*file, error);
  if (!j) return std::nullopt;
  auto b = tools::ParseCurveBounds(*j, error);
  if (!b && error) *error = *file + ": " + *error;
  return b;
}

// Gets the figures for the sequence, either measured from level files or read from an earlier run,
// and then treats both alike: check the curve, plot it, print. The exit status is 0 when every
// level's figures are ok and no bound is broken.
int Stats(const Args& a) {
  std::string error;
  auto settings = Common(a, &error);
  if (!settings) return Usage(error);
  tools::StatsSettings st;
  st.tool = *settings;
  if (auto v = a.Get("--runs")) {
    auto n = ToInt(*v);
    if (!n || *n < 0) return Usage("--runs wants a whole number from 0, not \"" + *v + "\"");
    st.randomRuns = *n;
  }
  int jobs = 0;
  if (!Jobs(a, &jobs, &error)) return Usage(error);
  auto bounds = BoundsOf(a, &error);
  if (!bounds) return Usage(error);

  std::vector<tools::LevelStats> seq;
  if (auto from = a.Get("--from")) {
    auto j = content::ParseJsonFile(*from, &error);
    if (!j) return Usage(error);
    // Takes either the full output object with its "levels" list or a bare list of figures.
    // Nothing is measured on this path, so neither the game's data nor any level file is needed,
    // and files named on the command line are not looked at.
    const nlohmann::json& list = j->is_object() && j->contains("levels") ? (*j)["levels"] : *j;
    if (!list.is_array()) return Usage(*from + ": wants the output of stats --json");
    for (const auto& e : list) {
      auto s = tools::StatsFromJson(e);
      if (!s) return Usage(*from + ": an entry is not a level's figures");
      seq.push_back(*s);
    }
  } else {
    if (a.files.empty()) return Usage("stats needs at least one level file");
    auto env = tools::LoadEnvironment(*settings, &error);
    if (!env) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    size_t finished = 0;
    // The counter goes to stderr and rewrites its own line with \r, so it doesn't mix with the
    // table or JSON on stdout. It is left out for a single file and with --quiet.
    const bool progress = !a.Has("--quiet") && a.files.size() > 1;
    auto answers = tools::ParallelMap(
        a.files.size(), jobs,
        [&](size_t i) { return tools::ToJson(tools::MeasureLevel(a.files[i], *env, st)).dump(); },
        [&](size_t i) {
          // A crash still yields a full entry with the file, the level number and an error, so the
          // table can name the level that failed.
          tools::LevelStats bad;
          bad.file = a.files[i];
          bad.level = tools::LevelNumberOf(a.files[i], *settings);
          bad.error = "the measurement crashed";
          return tools::ToJson(bad).dump();
        },
        [&](size_t) {
          if (progress) std::fprintf(stderr, "\rmeasured %zu of %zu", ++finished, a.files.size());
        });
    if (progress) std::fprintf(stderr, "\n");
    for (const auto& answer : answers) {
      auto s = tools::StatsFromJson(nlohmann::json::parse(answer, nullptr, false));
      // An answer that can't be read is replaced by an empty entry rather than skipped, which
      // keeps one entry per file in the order given.
      seq.push_back(s ? *s : tools::LevelStats{});
    }
  }

  std::vector<tools::CurveProblem> broken;
  // The curve is checked only on request; without --bounds the defaults serve the plot and can't
  // affect the exit status.
  if (a.Has("--bounds")) broken = tools::CheckCurve(seq, *bounds);
  if (auto png = a.Get("--png")) {
    if (!tools::PlotCurve(seq, *bounds, *png, &error)) {
      std::fprintf(stderr, "snakebelt-levels: %s\n", error.c_str());
      return 1;
    }
  }
  bool allOk = broken.empty();
  for (const auto& s : seq) allOk = allOk && s.ok;
  if (a.Has("--json")) {
    nlohmann::ordered_json out;
    out["ok"] = allOk;
    out["levels"] = nlohmann::ordered_json::array();
    for (const auto& s : seq) out["levels"].push_back(tools::ToJson(s));
    out["curveProblems"] = nlohmann::ordered_json::array();
    for (const auto& p : broken) out["curveProblems"].push_back({{"level", p.level}, {"message", p.message}});
    std::cout << out.dump(2) << "\n";
    return allOk ? 0 : 1;
  }
  // The widths here must match those of the row format below. Two of them are sums: losses over
  // runs take 4 + 1 + 4 = 9 characters, and the bot time takes 7 plus its "s", which makes 8.
  std::printf("%-5s %-16s %6s %7s %9s %5s %4s %5s %5s %9s %8s %s\n", "level", "name", "snakes", "colours",
              "4/6/10", "depth", "free", "slots", "foods", "lossRate", "botTime", "specials");
  for (const auto& s : seq) {
    if (!s.ok) {
      std::printf("%-5d %s: %s\n", s.level, s.file.c_str(), s.error.c_str());
      continue;
    }
    std::string sizes =
        std::to_string(s.size4) + "/" + std::to_string(s.size6) + "/" + std::to_string(s.size10);
    std::string specials;
    if (s.questions) specials += std::to_string(s.questions) + " question ";
    if (s.garages) specials += std::to_string(s.garages) + " garage ";
    if (s.conveyors) specials += std::to_string(s.conveyors) + " conveyor ";
    // %-16.16s both pads and cuts the name to 16 bytes, so a long one can't push the columns out
    // of line. The bot's outcome is added at the end only when it did not win.
    std::printf("%-5d %-16.16s %6d %7d %9s %5d %4d %5d %5d %4d/%-4d %7.1fs %s%s\n", s.level, s.name.c_str(),
                s.snakes, s.colours, sizes.c_str(), s.depth, s.freeAtStart, s.fewestSlots, s.foods,
                s.randomLosses, s.randomRuns, s.botSeconds, specials.c_str(),
                s.botOutcome == "won" ? "" : ("bot " + s.botOutcome).c_str());
  }
  for (const auto& p : broken) std::printf("level %d: %s\n", p.level, p.message.c_str());
  if (a.Has("--bounds"))
    std::printf("%s\n", broken.empty() ? "the curve keeps its bounds" : "the curve breaks its bounds");
  return allOk ? 0 : 1;
}

// Works in two stages: the workers each play one level to its start and leave a screenshot in a
// temporary folder, then DrawSheet puts the pictures together on one page. What passes between the
// stages is a small JSON record holding the path of the picture, not the picture itself.
int Sheet(const Args& a) {
  std::string error;
  auto settings = Common(a, &error);
  if (!settings) return Usage(error);
  auto png = a.Get("--png");
  if (!png) return Usage("sheet needs --png FILE");
  if (a.files.empty()) return Usage("sheet needs at least one level file");
  int columns = 20, thumb = 135, jobs = 0;
  if (auto v = a.Get("--columns")) {
    auto n = ToInt(*v);
    if (!n || *n < 1) return Usage("--columns wants a whole number from 1");
    columns = *n;
  }
  if (auto v = a.Get("--thumb")) {
    auto n = ToInt(*v);
    if (!n || *n < 32 || *n > 1080) return Usage("--thumb wants a width from 32 to 1080 pixels");
    thumb = *n;
  }
  if (!Jobs(a, &jobs, &error)) return Usage(error);
  auto env = tools::LoadEnvironment(*settings, &error);
  if (!env) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  // The process id in the name keeps two sheets drawn at the same time out of each other's folder.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("snakebelt-sheet-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  size_t finished = 0;
  auto answers = tools::ParallelMap(
      a.files.size(), jobs,
      [&](size_t i) {
        const std::string& file = a.files[i];
        nlohmann::ordered_json j;
        j["level"] = tools::LevelNumberOf(file, *settings);
        std::string why;
        // Loaded here just for the name under the thumbnail. A failure leaves the name empty and
        // does not stop the work; whether the level can be drawn is decided by the harness below.
        auto level = tools::LoadLenient(file, env->ColourPool(), &why);
        j["name"] = level ? level->name : "";
        app::HarnessOptions o;
        o.levelFile = file;
        o.level = j["level"].get<int>();
        o.dataDir = settings->dataDir;
        o.pictures = true;
        o.stored = {{game::KeySave::done_Tut, 1}};
        app::Harness h(o);
        if (h.Ok()) h.Engine().GetLog().SetEcho(false);
        // The order of the tests matters: waiting makes sense only for a harness that started, and
        // the error text is chosen by the same question, a failed start or a level that did not
        // become playable.
        if (!h.Ok() || !h.WaitUntilPlayable(1200)) {
          j["error"] = h.Ok() ? "the level did not become playable" : h.Error();
          return j.dump();
        }
        h.Step(30);  // every body laid out, the belt at rest
        // Named by the position in the file list and not by the level number, so two files with
        // the same number don't overwrite each other's picture.
        const std::filesystem::path shot = dir / ("level_" + std::to_string(i) + ".png");
        if (!h.Run().Screenshot(shot, &why)) {
          j["error"] = why;
          return j.dump();
        }
        j["shot"] = shot.string();
        return j.dump();
      },
      [&](size_t i) {
        // Has no "shot" key, so the loop over the answers reports the error and leaves the picture
        // path empty.
        return nlohmann::ordered_json{{"level", tools::LevelNumberOf(a.files[i], *settings)},
                                      {"error", "crashed"}}
            .dump();
      },
      [&](size_t) {
        if (a.files.size() > 1) std::fprintf(stderr, "\rdrew %zu of %zu", ++finished, a.files.size());
      });
  if (a.files.size() > 1) std::fprintf(stderr, "\n");
  std::vector<tools::SheetEntry> entries;
  bool allOk = true;
  // Answer i belongs to file i, which is how the error message finds its file name. A level that
  // failed still gets an entry, so the levels after it keep their places on the sheet.
  for (size_t i = 0; i < answers.size(); ++i) {
    auto j = nlohmann::json::parse(answers[i], nullptr, false);
    tools::SheetEntry e;
    if (j.is_object()) {
      e.level = j.value("level", 0);
      e.name = j.value("name", "");
      e.shot = j.value("shot", "");
      if (j.contains("error")) {
        allOk = false;
        std::fprintf(stderr, "%s: %s\n", a.files[i].c_str(), j.value("error", "").c_str());
      }
    }
    entries.push_back(e);
  }
  bool drawn = tools::DrawSheet(entries, columns, thumb, *png, &error);
  // The folder goes only after DrawSheet has run, since the entries hold paths into it, and before
  // the result is looked at, so it is removed after a failed drawing too. With the error code
  // passed in, a failed removal doesn't throw and doesn't change the exit status.
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  if (!drawn) {
    std::fprintf(stderr, "snakebelt-levels: %s\n", error.c_str());
    return 1;
  }
  std::printf("%s: %zu levels\n", png->c_str(), entries.size());
  return allOk ? 0 : 1;
}

}  // namespace

// Picks the command and returns its result as the exit status. Asking for help is a success and
// prints to stdout; giving no arguments at all prints the same text to stderr and returns 2.
int main(int argc, char** argv) {
  if (argc < 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "help") {
    std::fputs(kUsage, argc < 2 ? stderr : stdout);
    return argc < 2 ? 2 : 0;
  }
  std::string command = argv[1], error;
  auto args = Parse(argc, argv, 2, &error);
  if (!args) return Usage(error);
  // Looked at before the command name, so --help after any word shows the help, even when the word
  // is no known command.
  if (args->Has("--help")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (command == "validate") return Validate(*args);
  if (command == "solve") return Solve(*args);
  if (command == "generate") return GenerateCommand(*args);
  if (command == "stats") return Stats(*args);
  if (command == "sheet") return Sheet(*args);
  // Gets the files and options as Parse split them, without passing through Common here. Its
  // options still depend on IsFlag to tell flags from options with a value.
  if (command == "fit") return tools::RunFit(args->files, args->options);
  return Usage("unknown command \"" + command + "\" (validate, solve, generate, stats, sheet or fit)");
}
