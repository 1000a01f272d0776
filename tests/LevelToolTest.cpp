// The level tool: its solver on fixture boards (a chain, a circle of three), the validator catching
// overlaps, snakes off the board, unsound orders and slides that brush a snake no ray sees, the
// quick geometry agreeing with the game's own obstacle test, files written back in the format,
// and the command line's exit codes and JSON.
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/Harness.h"
#include "tools/levels/BoardGeometry.h"
#include "tools/levels/LevelCheck.h"

namespace {

namespace fs = std::filesystem;
using tools::Problem;

// Loaded on the first call and shared by the tests of this process. A failed load is recorded with
// EXPECT_TRUE, because ASSERT_TRUE needs a function returning void, and a default Environment is
// handed back so that an empty optional is not dereferenced.
const tools::Environment& Env() {
  static const tools::Environment env = [] {
    std::string error;
    auto e = tools::LoadEnvironment({}, &error);
    EXPECT_TRUE(e) << error;
    return e ? *e : tools::Environment{};
  }();
  return env;
}

// For tests about order, geometry or files: with play off no game is run, so a result rests on the
// tool's own checks.
tools::ToolSettings NoBot() {
  tools::ToolSettings s;
  s.play = false;
  return s;
}

// A scratch file of this test process (tests run in parallel).
fs::path Scratch(const std::string& name) {
  // The process id keeps parallel processes apart, but tests within one process share the name, so
  // each caller picks its own and removes the file afterwards.
  return fs::temp_directory_path() / ("sb_leveltool_" + std::to_string(::getpid()) + "_" + name);
}

// The check and the snake must match exactly, the message by a part of it. Empty words match any
// message of that check and snake. Snake 0 stands for trouble not pinned to one snake, such as a
// file that does not load.
bool HasProblem(const tools::LevelCheck& c, const std::string& check, int snake, const std::string& words) {
  for (const Problem& p : c.problems)
    if (p.check == check && p.snake == snake && p.message.find(words) != std::string::npos) return true;
  return false;
}

std::string AllProblems(const tools::LevelCheck& c) {
  std::string s;
  for (const Problem& p : c.problems)
    s += p.check + " snake " + std::to_string(p.snake) + ": " + p.message + "\n";
  return s;
}

// --- Solver --------------------------------------------------------------------------------------

TEST(LevelToolSolve, FindsAnOrderFromTheGeometry) {
  struct Case {
    const char* fixture;
    std::vector<int> order;
  };
  const Case cases[] = {
      {"chain_two_back_first.json", {2, 1}},  // the back snake is listed first: the front one goes first
      {"order_unsound.json", {1, 2}},         // its own (wrong) solution is not looked at
      {"free_snake.json", {1}},
  };
  for (const Case& c : cases) {
    tools::Solution s = tools::SolveLevel(app::FixturePath(c.fixture), Env(), NoBot());
    // A level that did not load has no order worth comparing, so this ends the test with the
    // loader's message. Rows after the failing one are not run.
    ASSERT_TRUE(s.loaded) << c.fixture << ": " << s.error;
    EXPECT_TRUE(s.Solved()) << c.fixture;
    EXPECT_EQ(s.order, c.order) << c.fixture;
  }
}

TEST(LevelToolSolve, ACircleOfThreeIsReportedStuckWithWhoBlocksWhom) {
  tools::Solution s = tools::SolveLevel(app::FixturePath("circle_three.json"), Env(), NoBot());
  ASSERT_TRUE(s.loaded) << s.error;
  EXPECT_FALSE(s.Solved());
  EXPECT_EQ(s.order, std::vector<int>{4});  // the one free snake still leaves
  EXPECT_EQ(s.stuck, (std::vector<int>{1, 2, 3}));
  // The key waits for the value: 1 for 2, 2 for 3 and 3 for 1. Following the entries leads back to
  // the start, so none of the three can go first.
  EXPECT_EQ(s.blockedBy, (std::map<int, int>{{1, 2}, {2, 3}, {3, 1}}));
}

TEST(LevelToolSolve, AQuestionSnakeWaitsForAnotherToLeaveFirst) {
  // Free from the start, but hidden until a snake leaves: and the one behind it waits for it.
  tools::Solution first = tools::SolveLevel(app::FixturePath("question_first.json"), Env(), NoBot());
  ASSERT_TRUE(first.loaded) << first.error;
  EXPECT_FALSE(first.Solved());
  // Snake 1 needs another departure before it is revealed, and the other one waits for snake 1, so
  // neither can start and both are listed as stuck.
  EXPECT_EQ(first.stuck, (std::vector<int>{1, 2}));
  // Behind a free snake it is revealed as that one leaves.
  tools::Solution behind = tools::SolveLevel(app::FixturePath("question_three.json"), Env(), NoBot());
  ASSERT_TRUE(behind.loaded) << behind.error;
  EXPECT_TRUE(behind.Solved());
  EXPECT_EQ(behind.order, (std::vector<int>{1, 2, 3}));
}

TEST(LevelToolSolve, ReadsAFileWhoseSolutionLeavesSnakesOut) {
  // The game would refuse to load it; the solver only needs the snakes.
  std::string error;
  // The file is read as plain JSON, not as a level, so that it can be edited into a form the level
  // loader refuses.
  auto json = content::ParseJsonFile(app::FixturePath("chain_two_back_first.json"), &error);
  ASSERT_TRUE(json) << error;
  (*json)["solution"] = {1};
  fs::path file = Scratch("incomplete.json");
  // The stream is a temporary: it is destroyed at the end of this statement, which flushes and
  // closes the file before SolveLevel opens it.
  std::ofstream(file) << json->dump(2);
  tools::Solution s = tools::SolveLevel(file, Env(), NoBot());
  // Removed before the ASSERT below, which would return early and leave the file behind.
  fs::remove(file);
  ASSERT_TRUE(s.loaded) << s.error;
  EXPECT_EQ(s.order, (std::vector<int>{2, 1}));
}

// --- Validator -----------------------------------------------------------------------------------

TEST(LevelToolValidate, CatchesEachKindOfUnsoundLevel) {
  // Each row pins the kind of check, the snake blamed and a telling part of the message. A level
  // may have further problems, and these do not fail the row.
  struct Case {
    const char* fixture;
    const char* check;
    int snake;
    const char* words;
  };
  const Case cases[] = {
      {"overlap_two.json", "overlap", 1, "overlaps snake 2"},
      {"order_unsound.json", "order", 2, "by snake 1"},
      {"circle_three.json", "order", 1, "by snake 2"},
      {"off_board.json", "board", 1, "past the left wall"},
      {"bad_fields.json", "load", 0, "\"size\": 5 is not one of 4, 6, 10"},
      {"bad_json.json", "load", 0, "line 3, column 29"},
      {"question_first.json", "order", 1, "a question snake first in the solution"},
  };
  for (const Case& c : cases) {
    tools::LevelCheck check = tools::ValidateLevel(app::FixturePath(c.fixture), Env(), NoBot());
    EXPECT_FALSE(check.Ok()) << c.fixture;
    EXPECT_TRUE(HasProblem(check, c.check, c.snake, c.words)) << c.fixture << ":\n" << AllProblems(check);
  }
}

// Garage and conveyor fixtures spoilt one way each: the level tool names the snake and the trouble.
TEST(LevelToolValidate, CatchesUnsoundGaragesAndConveyors) {
  struct Case {
    const char* name;
    const char* fixture;
    // An edit made on the parsed fixture. The file on disk stays as it is, so several rows can
    // start from the same sound level.
    std::function<void(nlohmann::json&)> spoil;
    const char* check;
    int snake;
    const char* words;
  };
  const Case cases[] = {
      {"a garage snake's turn before its door is clear", "garage_three.json",
       [](auto& j) {
         // Snakes 1 and 2 change places, so the garage's first snake would have to come out while
         // snake 1 still lies across the door.
         j["solution"] = {2, 1, 3, 4};
       },
       "order", 2, "its garage's door is not clear"},
      {"a released snake resting on a board snake", "garage_three.json",
       [](auto& j) {
         // The board snake is the one moved, yet the problem is filed under snake 2, which comes
         // out on top of it. The message names snake 1 as the other party.
         j["snakes"][0]["pos"] = {1.4, -3.1};
       },
       "overlap", 2, "at garage 1's exit its collider overlaps snake 1"},
      {"a garage off the board", "garage_three.json",
       [](auto& j) {
         // A garage is not a snake, so the problem carries snake 0 and the message has to tell
         // which garage is meant.
         j["garages"][0]["pos"] = {0, -7.2};
       },
       "board", 0, "garage 1 is not on the board"},
      {"a ringed snake never clear in its tap zone", "conveyor_eight.json",
       [](auto& j) {
         // Two edits work together: one narrow pair replaces the conveyor's list, and the next
         // line puts snake 2 first, while snake 1 is still on the board.
         j["conveyors"][0]["dontClick"] = {{-0.1, 0.1}};
         j["solution"] = {2, 1, 3, 4, 5, 6, 7, 8, 9};
       },
       "order", 2, "not clear anywhere along its conveyor's tap zones"},
      {"a board snake facing down over a conveyor", "conveyor_eight.json",
       [](auto& j) { j["snakes"][0]["angle"] = 270; }, "board", 1, "faces down on a level with a conveyor"},
  };
  for (const Case& c : cases) {
    std::string error;
    auto json = content::ParseJsonFile(app::FixturePath(c.fixture), &error);
    ASSERT_TRUE(json) << error;
    c.spoil(*json);
    // One name serves all rows, since each row removes its file before the next one writes it.
    fs::path file = Scratch("machine.json");
    std::ofstream(file) << json->dump(2);
    tools::LevelCheck check = tools::ValidateLevel(file, Env(), NoBot());
    fs::remove(file);
    // Ok() is not asked here: the row passes when the named problem is among those found, whatever
    // else the edit has upset.
    EXPECT_TRUE(HasProblem(check, c.check, c.snake, c.words)) << c.name << ":\n" << AllProblems(check);
  }
}

TEST(LevelToolSolve, AGarageSnakeComesAfterTheSnakeAcrossItsDoorAndInQueueOrder) {
  // The file lists the garage's snakes first, last in the queue at the top.
  std::string error;
  auto json = content::ParseJsonFile(app::FixturePath("garage_three.json"), &error);
  ASSERT_TRUE(json) << error;
  nlohmann::json snakes = nlohmann::json::array();
  // Walking backwards turns the listing 1, 2, 3, 4 into 4, 3, 2, 1, so a solver that simply
  // followed the file order would give the wrong answer.
  for (auto it = (*json)["snakes"].rbegin(); it != (*json)["snakes"].rend(); ++it) snakes.push_back(*it);
  (*json)["snakes"] = snakes;
  fs::path file = Scratch("garage_reversed.json");
  std::ofstream(file) << json->dump(2);
  tools::Solution s = tools::SolveLevel(file, Env(), NoBot());
  fs::remove(file);
  ASSERT_TRUE(s.loaded) << s.error;
  EXPECT_TRUE(s.Solved());
  // Snake 1 has to clear the door first. Then the garage lets out 2, 3 and 4 in queue order,
  // although the file now lists them the other way round.
  EXPECT_EQ(s.order, (std::vector<int>{1, 2, 3, 4}));
}

TEST(LevelToolValidate, ASoundLevelPassesAndTheBotWinsIt) {
  tools::ToolSettings settings;
  // One bot run is made for each seed, so two runs are expected below.
  settings.seeds = {1, 7};
  tools::LevelCheck c = tools::ValidateLevel(app::FixturePath("chain_two_back_first.json"), Env(), settings);
  EXPECT_TRUE(c.Ok()) << AllProblems(c);
  EXPECT_EQ(c.snakes, 2);
  EXPECT_EQ(c.foods, 8);
  // The back snake can leave once the front one has gone, which makes a chain of two.
  EXPECT_EQ(c.depth, 2);
  // Checked before the loop, which would pass without testing anything if no run had been made.
  ASSERT_EQ(c.runs.size(), 2u);
  for (const auto& r : c.runs) {
    EXPECT_EQ(r.outcome, "won") << "seed " << r.seed;
    // A win alone is not enough: a bounce on the way would mean that the game held a snake blocked
    // where the order said it was free.
    EXPECT_EQ(r.bounces, 0) << "seed " << r.seed;
  }
}

TEST(LevelToolValidate, ALevelWithAQuestionSnakeIsWonByTheBot) {
  tools::ToolSettings settings;
  settings.seeds = {1, 5};
  tools::LevelCheck c = tools::ValidateLevel(app::FixturePath("question_three.json"), Env(), settings);
  EXPECT_TRUE(c.Ok()) << AllProblems(c);
  for (const auto& r : c.runs) EXPECT_EQ(r.outcome, "won") << "seed " << r.seed;
}

TEST(LevelToolValidate, ABotThatCannotFinishInTheBoundIsAProblem) {
  tools::ToolSettings settings;
  settings.seeds = {1};
  settings.maxFrames = 30;  // not even the loading screen is over
  tools::LevelCheck c = tools::ValidateLevel(app::FixturePath("free_snake.json"), Env(), settings);
  // The level itself is sound, so the frame bound is the one thing that can fail here. The 30 in
  // the message is the bound set above, and the problem belongs to no snake.
  EXPECT_TRUE(HasProblem(c, "bot", 0, "did not finish within 30 frames")) << AllProblems(c);
}

TEST(LevelToolValidate, TheTutorialLevelMustListItsSnakesInSolutionOrder) {
  tools::ToolSettings settings = NoBot();
  // The fixture's name carries no level number, and such names count as level 2, so the tutorial's
  // number has to be asked for.
  settings.level = 1;
  tools::LevelCheck c = tools::ValidateLevel(app::FixturePath("chain_two_back_first.json"), Env(), settings);
  EXPECT_TRUE(HasProblem(c, "tutorial", 0, "file order")) << AllProblems(c);
  // With a single snake the file order and the solution order cannot differ, so the same rule
  // passes.
  c = tools::ValidateLevel(app::FixturePath("free_snake.json"), Env(), settings);
  EXPECT_TRUE(c.Ok()) << AllProblems(c);
}

// --- Geometry ------------------------------------------------------------------------------------

content::SnakeDef Def(int id, float x, float y, float angle, int size = 4, int bodyStart = 5) {
  // Just the fields the geometry tests vary are set; the others keep the defaults of SnakeDef.
  content::SnakeDef d;
  d.id = id;
  d.position = {x, y, 0};
  d.angle = angle;
  d.size = size;
  d.bodyStart = bodyStart;
  return d;
}

TEST(LevelToolGeometry, RaysEnterCapsulesWhereTheyShould) {
  // The capsule reaches 0.5 around the segment: along y = 0 it covers x from -0.5 to 2.5. A ray
  // from (1, -3) going up enters at y = -0.5 after 2.5, and one from (-3, 0) going right enters
  // the cap at x = -0.5, also after 2.5.
  const tools::Capsule c{{0, 0}, {2, 0}, 0.5f};
  struct Case {
    const char* name;
    eng::Vec2 origin, dir;
    // The distance to the entry point, or empty when there is none. A ray that starts inside has
    // no entry and counts as empty. At height 0.49 the cap is entered 0.0995 before its centre at
    // x = 0, so the distance is 3 - 0.0995 = 2.9005.
    std::optional<float> t;
  };
  const Case cases[] = {
      {"side on", {1, -3}, {0, 1}, 2.5f},
      {"into a cap", {-3, 0}, {1, 0}, 2.5f},
      {"grazing the cap", {-3, 0.49f}, {1, 0}, 3 - std::sqrt(0.5f * 0.5f - 0.49f * 0.49f)},
      {"just beside", {-3, 0.51f}, {1, 0}, std::nullopt},
      {"pointing away", {1, -3}, {0, -1}, std::nullopt},
      {"from inside", {1, 0.2f}, {0, 1}, std::nullopt},
  };
  for (const Case& k : cases) {
    auto t = tools::RayCapsule(k.origin, k.dir, c);
    // Both must agree on hit or miss before the values are compared, because k.t is dereferenced
    // below.
    ASSERT_EQ(t.has_value(), k.t.has_value()) << k.name;
    if (t) {
      EXPECT_NEAR(*t, *k.t, 1e-4f) << k.name;
    }
  }
}

TEST(LevelToolGeometry, ASlideThatBrushesAnUnseenSnakeIsAGraze) {
  const auto& cfg = Env().config;
  // Two snakes facing +x, side by side: 0.6 apart their colliders touch while one slides past the
  // other, but no ray (0.276 off the centre line) meets the other.
  tools::SnakeShape slider = tools::ShapeOf(Def(1, -3, 0, 0, 4, 2), cfg);
  // A graze is a narrow band. A side ray meets a collider of radius r at distance d when d - r is
  // under 0.276, and equal colliders touch when d is under 2r. At 0.6 they touch and the rays
  // miss; at 0.5 a ray already sees the snake, so it is an ordinary blocker; at 0.9 nothing
  // touches.
  struct Case {
    const char* name;
    content::SnakeDef other;
    bool grazes;
  };
  const Case cases[] = {
      {"0.6 beside the path", Def(2, 2, 0.6f, 180, 4, 2), true},
      {"0.5 beside: a side ray meets it", Def(2, 2, 0.5f, 180, 4, 2), false},
      {"0.9 beside: clear of the path", Def(2, 2, 0.9f, 180, 4, 2), false},
      {"straight ahead", Def(2, 2, 0, 90, 4, 2), false},
      {"behind", Def(2, -5, 0.6f, 0, 4, 2), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(tools::Grazes(slider, tools::ShapeOf(c.other, cfg)), c.grazes) << c.name;
}

// The generator searches with the quick geometry; it must agree with the game's obstacle test on
// every snake of every shipped level, at every turn of the solution.
TEST(LevelToolGeometry, QuickObstacleTestAgreesWithTheGameOnShippedLevels) {
  const int levels = content::CountLevelFiles(Env().dataDir);
  // Without this an empty data directory would skip the loop and pass.
  ASSERT_GT(levels, 0);
  // The teaching levels and every ninth after them: layouts of every size and kind, in a few
  // seconds under the sanitizers.
  for (int n = 1; n <= levels; n += n < 3 ? 1 : 9) {
    // The loop visits levels 1, 2, 3, 12, 21 and so on: it steps by one below 3 and by nine from
    // there.
    fs::path file = content::LevelPath(Env().dataDir, n);
    std::string error;
    auto level = content::LoadLevelFile(file, Env().ColourPool(), &error);
    ASSERT_TRUE(level) << error;
    std::vector<tools::SnakeShape> shapes;
    // Maps a snake's id to its place in shapes and gone. The quick test works with places, the
    // solution and the game with ids.
    std::map<int, size_t> index;
    for (const auto& s : level->snakes) {
      index[s.id] = shapes.size();
      shapes.push_back(tools::ShapeOf(s, Env().config));
    }
    // The game loads the same file and keeps its own record of who has left. That record and gone
    // must move forward together, or the two tests would look at different boards.
    tools::GameBoard game(file, n, NoBot());
    ASSERT_TRUE(game.Ok()) << game.Error();
    // Snakes in garages and on conveyors are not where their file puts them: the quick test leaves
    // them out, and the game's test of them is the level tool's own (LevelCheck.h).
    std::vector<bool> gone(shapes.size(), false);
    auto machine = [](const content::SnakeDef& s) {
      return s.kind == game::SnakeType::Gara || s.kind == game::SnakeType::DayChuyen;
    };
    for (const auto& s : level->snakes)
      if (machine(s)) gone[index[s.id]] = true;
    // At each turn the remaining board snakes are all compared, not just the one about to leave,
    // so the blocked answers are checked as well as the free ones.
    for (int id : level->solution) {
      for (const auto& s : level->snakes) {
        if (gone[index[s.id]]) continue;
        // QuickBlocker gives the place of a blocker, or a negative number for none. The game
        // answers yes or no, so the two are compared on whether the snake is blocked, not on who
        // blocks it.
        bool quick = tools::QuickBlocker(shapes, index[s.id], gone) >= 0;
        EXPECT_EQ(quick, game.Blocked(s.id))
            << file.filename() << ": snake " << s.id << " before snake " << id << " leaves";
      }
      // Marked after the comparison, so that the board is judged as it stood before this
      // departure. A garage or conveyor snake is already marked here, but the game still has to be
      // told that it left.
      gone[index[id]] = true;
      game.SetGone(id, true);
    }
  }
}

// --- Files ---------------------------------------------------------------------------------------

TEST(LevelToolFiles, AWrittenLevelKeepsTheFormatAndReadsTheSame) {
  std::string error;
  fs::path from = content::LevelPath(Env().dataDir, 2);
  auto level = content::LoadLevelFile(from, Env().ColourPool(), &error);
  ASSERT_TRUE(level) << error;
  fs::path file = Scratch("written.json");
  ASSERT_TRUE(tools::WriteLevelFile(file, *level, &error)) << error;
  auto again = content::LoadLevelFile(file, Env().ColourPool(), &error);
  ASSERT_TRUE(again) << error;
  // The formatted texts are compared, not the fields: writing rounds numbers, so a field read back
  // may differ slightly from the one first loaded.
  EXPECT_EQ(tools::FormatLevel(*again), tools::FormatLevel(*level));
  std::ifstream in(file);
  // Takes the whole file with its blanks and line ends. The extra parentheses around the first
  // argument keep the line from being parsed as a function declaration.
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  fs::remove(file);
  EXPECT_NE(text.find("\n    {\"id\": 1, \"pos\": ["), std::string::npos) << "one snake a line:\n" << text;
  // A float written out at double precision shows such a tail: 0.1f becomes 0.10000000149.
  EXPECT_EQ(text.find("0000001"), std::string::npos) << "numbers are rounded:\n" << text;
}

// --- Command line --------------------------------------------------------------------------------

struct Ran {
  // Stays -1 when the tool could not be started or did not exit normally, which matches no real
  // exit code.
  int status = -1;
  std::string out;
};

// Runs the tool through the shell and collects what it prints. Error output is dropped by default
// so that JSON on standard output can be parsed; withErrors merges it in for tests that read the
// messages.
Ran RunTool(const std::string& args, bool withErrors = false) {
  fs::path tool = fs::path(SNAKEBELT_TEST_BINARY_DIR) / "tools" / "snakebelt-levels";
  Ran r;
  if (!fs::exists(tool)) {
    // Recorded as a failure of its own, because a status of -1 would satisfy tests that just ask
    // for a non-zero exit.
    ADD_FAILURE() << tool << " is missing: build the snakebelt-levels target";
    return r;
  }
  std::string cmd = tool.string() + " " + args + (withErrors ? " 2>&1" : " 2>/dev/null");
  // The deleter closes the pipe if appending to the string throws.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
  if (!pipe) return r;
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, pipe.get())) r.out.append(buf, n);
  // Released first so that the deleter does not close the pipe a second time, and closed by hand
  // because the deleter would throw the exit status away.
  int raw = pclose(pipe.release());
  // pclose returns a wait status, not the exit code itself, so the code has to be taken out with
  // the macros.
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

TEST(LevelToolCommandLine, ExitsZeroOnlyWhenEveryFileIsSoundAndPrintsJson) {
  const std::string good = app::FixturePath("chain_two_back_first.json").string();
  const std::string bad = app::FixturePath("order_unsound.json").string();
  Ran ok = RunTool("validate --seeds 1 " + good);
  EXPECT_EQ(ok.status, 0) << ok.out;
  EXPECT_NE(ok.out.find(": ok"), std::string::npos) << ok.out;

  Ran mixed = RunTool("validate --json --no-play " + good + " " + bad);
  // One unsound file is enough to fail the whole run, even though the other is sound.
  EXPECT_EQ(mixed.status, 1) << mixed.out;
  // With exceptions turned off a parse failure gives a discarded value, which is_object() rejects
  // below, so the test can show the raw output.
  auto j = nlohmann::json::parse(mixed.out, nullptr, false);
  ASSERT_TRUE(j.is_object()) << mixed.out;
  EXPECT_FALSE(j["ok"].get<bool>());
  ASSERT_EQ(j["files"].size(), 2u);
  // The results stand in the order of the arguments: the good file first, then the bad one.
  EXPECT_TRUE(j["files"][0]["ok"].get<bool>());
  EXPECT_FALSE(j["files"][1]["ok"].get<bool>());
  EXPECT_EQ(j["files"][1]["problems"][0]["snake"], 2);
  EXPECT_EQ(j["files"][1]["problems"][0]["check"], "order");

  Ran stuck = RunTool("solve --json " + app::FixturePath("circle_three.json").string());
  EXPECT_EQ(stuck.status, 1);
  auto s = nlohmann::json::parse(stuck.out, nullptr, false);
  ASSERT_TRUE(s.is_object()) << stuck.out;
  EXPECT_EQ(s["stuck"], nlohmann::json({1, 2, 3}));

  // A command line that cannot be understood exits with 2, which keeps it apart from the 1 of an
  // unsound or unsolved level.
  EXPECT_EQ(RunTool("frobnicate x.json").status, 2);
  EXPECT_EQ(RunTool("validate --seeds many " + good).status, 2);
}

TEST(LevelToolFiles, TheLevelNumberComesFromTheFileNameAndNeverThrows) {
  // 2147483647 is the largest int and is kept; one more no longer fits and falls back to 2, like a
  // name without a number or one with something after .json. A zero is raised to 1.
  const struct {
    const char* name;
    int level;
  } cases[] = {
      {"level_001.json", 1},
      {"level_015.json", 15},
      {"level_000.json", 1},
      {"level_2147483647.json", 2147483647},
      {"level_2147483648.json", 2},
      {"level_99999999999.json", 2},
      {"mine.json", 2},
      {"level_12.json.bak", 2},
  };
  for (const auto& c : cases) EXPECT_EQ(tools::LevelNumberOf(c.name, NoBot()), c.level) << c.name;
  tools::ToolSettings asked = NoBot();
  asked.level = 7;
  // The level asked for in the settings is used here, not the fallback of 2.
  EXPECT_EQ(tools::LevelNumberOf("level_99999999999.json", asked), 7);

  // The command line reads such a file as any other instead of aborting.
  fs::path dir = Scratch("huge_number");
  fs::create_directories(dir);
  fs::path file = dir / "level_99999999999.json";
  fs::copy_file(app::FixturePath("chain_two_back_first.json"), file, fs::copy_options::overwrite_existing);
  Ran validate = RunTool("validate --no-play " + file.string());
  Ran solve = RunTool("solve " + file.string());
  // Both runs are finished by now, so the directory can go before the checks.
  fs::remove_all(dir);
  EXPECT_EQ(validate.status, 0) << validate.out;
  EXPECT_NE(validate.out.find(": ok"), std::string::npos) << validate.out;
  EXPECT_EQ(solve.status, 0) << solve.out;
}

TEST(LevelToolCommandLine, SolveWriteFixesTheOrderInTheFile) {
  fs::path file = Scratch("solve_write.json");
  // Works on a copy, because --write changes the file in place and other tests read the fixture.
  fs::copy_file(app::FixturePath("order_unsound.json"), file, fs::copy_options::overwrite_existing);
  Ran r = RunTool("solve --write " + file.string());
  EXPECT_EQ(r.status, 0) << r.out;
  std::string error;
  auto level = content::LoadLevelFile(file, Env().ColourPool(), &error);
  ASSERT_TRUE(level) << error;
  EXPECT_EQ(level->solution, (std::vector<int>{1, 2}));
  tools::LevelCheck c = tools::ValidateLevel(file, Env(), NoBot());
  fs::remove(file);
  // Empty words match any text, so an order problem of any sort against snake 2 fails the test.
  EXPECT_FALSE(HasProblem(c, "order", 2, "")) << AllProblems(c);
}

TEST(LevelToolCommandLine, GenerateCanPlaceAGarageOrAConveyor) {
  struct Case {
    const char* option;
    // What the loaded level must hold. The number after the option is not a count of machines:
    // --garage 3 still makes one garage, and --conveyor 4 one conveyor.
    size_t garages, conveyors;
  };
  for (Case c : {Case{"--garage 3", 1, 0}, Case{"--conveyor 4", 0, 1}}) {
    fs::path file = Scratch("generated_machine.json");
    Ran r = RunTool(std::string("generate --snakes 6 --seed 5 ") + c.option + " --out " + file.string());
    EXPECT_EQ(r.status, 0) << c.option << ": " << r.out;
    std::string error;
    auto level = content::LoadLevelFile(file, Env().ColourPool(), &error);
    fs::remove(file);
    ASSERT_TRUE(level) << c.option << ": " << error;
    EXPECT_EQ(level->garages.size(), c.garages) << c.option;
    EXPECT_EQ(level->conveyors.size(), c.conveyors) << c.option;
  }
  // The two options exclude each other, so asking for both must fail.
  Ran both = RunTool("generate --snakes 6 --garage 2 --conveyor 2");
  EXPECT_NE(both.status, 0);
}

TEST(LevelToolCommandLine, GenerateMakesALevelThatValidates) {
  fs::path file = Scratch("generated.json");
  Ran r = RunTool("generate --snakes 9 --seed 4 --symmetry mirror --depth 3 --out " + file.string());
  EXPECT_EQ(r.status, 0) << r.out;
  std::string error;
  auto level = content::LoadLevelFile(file, Env().ColourPool(), &error);
  ASSERT_TRUE(level) << error;
  // Nine is odd, which mirror symmetry accepts, while turn symmetry refuses an odd count.
  EXPECT_EQ(level->snakes.size(), 9u);
  tools::ToolSettings settings;
  settings.seeds = {3};
  // The bot is left on, so the generated level must also be won in play with seed 3.
  tools::LevelCheck c = tools::ValidateLevel(file, Env(), settings);
  fs::remove(file);
  EXPECT_TRUE(c.Ok()) << AllProblems(c);
  // The depth asked for is a lower bound: a deeper chain is fine.
  EXPECT_GE(c.depth, 3);
}

// Parameters no layout can meet are refused with what stopped them, and a non-zero exit.
TEST(LevelToolCommandLine, GenerateSaysWhyItCannotPlaceALevel) {
  struct Case {
    const char* args;
    // Some of these parts stop just before a figure that the search itself produces, such as the
    // most snakes placed, so the test does not depend on it.
    const char* why;
  };
  const Case cases[] = {
      {"--snakes 7 --symmetry turn", "--snakes must be even"},
      {"--snakes 45 --camera 10 --tries 2", "filled the board first (most snakes placed: "},
      {"--snakes 3 --depth 9 --tries 2", "had chains too shallow (deepest "},
      {"--snakes 40 --garage 2", "a garage or a conveyor stands on the board's own camera"},
      {"--snakes 401", "at most 400"},
      {"--snakes 20 --camera 200", "--camera 200 is outside"},
  };
  for (const Case& c : cases) {
    // Error output is merged in, so the reason is found whichever stream it was printed to.
    Ran r = RunTool(std::string("generate --seed 3 ") + c.args, true);
    EXPECT_NE(r.status, 0) << c.args;
    EXPECT_NE(r.out.find(c.why), std::string::npos) << c.args << ": " << r.out;
  }
}

// Past what the board holds the camera widens and the snakes lie coiled; the level still loads,
// every snake lies on the wider board and the bot wins it.
TEST(LevelToolCommandLine, GeneratePacksSixtySnakesOnAWiderBoard) {
  fs::path file = Scratch("generated_sixty.json");
  Ran r = RunTool("generate --snakes 60 --seed 2 --out " + file.string(), true);
  ASSERT_EQ(r.status, 0) << r.out;
  std::string error;
  const content::BoardArea board = Env().Board();
  // The board is passed along so that the loader also checks positions against it.
  auto level = content::LoadLevelFile(file, Env().ColourPool(), &error, &board);
  ASSERT_TRUE(level) << error;
  EXPECT_EQ(level->snakes.size(), 60u);
  EXPECT_TRUE(level->changeSizeCam);
  // The flag alone would not prove a wider view; the new size must also exceed the configured
  // minimum.
  EXPECT_GT(level->sizeCamNew, Env().config.minSizeCam);
  tools::ToolSettings settings;
  settings.seeds = {3};
  tools::LevelCheck c = tools::ValidateLevel(file, Env(), settings);
  fs::remove(file);
  EXPECT_TRUE(c.Ok()) << AllProblems(c);
}

}  // namespace
