// The level pipeline: the generator gives the same level for the same seed and target and every
// level it gives is sound by the game's own obstacle test; the stats of a fixture whose figures
// are known by hand; the fewest-slots rule on colour orders; the curve bounds rejecting a jump; the
// hasty random-order bot playing fair (only free snakes, the same run for the same seed).
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/Harness.h"
#include "tools/levels/LevelCheck.h"
#include "tools/levels/LevelStats.h"

namespace {

namespace fs = std::filesystem;
using game::SnakeColor;

// Loaded on the first call and shared by the later ones in this process. A failed load is recorded
// against the test that called first, and callers then get a default Environment instead of a
// crash on an empty result.
const tools::Environment& Env() {
  static const tools::Environment env = [] {
    std::string error;
    auto e = tools::LoadEnvironment({}, &error);
    EXPECT_TRUE(e) << error;
    return e ? *e : tools::Environment{};
  }();
  return env;
}

// The process id keeps test processes running side by side off each other's files. Within one
// process the same name gives the same path, so a test that reuses a name overwrites its earlier
// file, and each caller removes its own.
fs::path Scratch(const std::string& name) {
  return fs::temp_directory_path() / ("sb_levelcurve_" + std::to_string(::getpid()) + "_" + name);
}

struct Ran {
  // Stays -1 when the tool was not started or did not exit normally, so it can't be mistaken for
  // the exit codes 0, 1 and 2 that the tests expect.
  int status = -1;
  std::string out;
};

// Runs the tool through the shell, which splits args into options, and gathers its standard output
// only; error output is dropped so that it can't mix into the JSON or the level text being
// compared.
Ran RunTool(const std::string& args) {
  fs::path tool = fs::path(SNAKEBELT_TEST_BINARY_DIR) / "tools" / "snakebelt-levels";
  Ran r;
  if (!fs::exists(tool)) {
    // ADD_FAILURE marks the test failed but does not stop it; the returned status of -1 then trips
    // the caller's own status check.
    ADD_FAILURE() << tool << " is missing: build the snakebelt-levels target";
    return r;
  }
  std::string cmd = tool.string() + " " + args + " 2>/dev/null";
  // The deleter closes the pipe if reading leaves early, for example when append throws.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
  if (!pipe) return r;
  // The buffer is not null-terminated, so the loop appends by the count read; a count of zero, at
  // the end of output or on an error, ends it.
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, pipe.get())) r.out.append(buf, n);
  // release() gives up ownership first, so the deleter doesn't close the pipe a second time;
  // closing by hand is what yields the exit status.
  int raw = pclose(pipe.release());
  // pclose returns a wait status, not the exit code: on Linux an exit with 2 arrives as 512, and
  // WEXITSTATUS turns it back into 2. A tool ended by a signal gives -1.
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

// --- Generator -----------------------------------------------------------------------------------

TEST(LevelGenerator, TheSameSeedAndTargetGiveTheSameLevelAndAnotherSeedAnother) {
  const std::string target =
      "generate --snakes 8 --sizes 4,6 --body 3-5 --symmetry mirror --depth 3 --colours 3";
  // All three runs share the target text, so the seed is the only thing that can make their output
  // differ.
  Ran a = RunTool(target + " --seed 12");
  Ran b = RunTool(target + " --seed 12");
  Ran c = RunTool(target + " --seed 13");
  ASSERT_EQ(a.status, 0) << a.out;
  // Without this check a failed third run, with its empty output, would satisfy the inequality
  // below.
  ASSERT_EQ(c.status, 0) << c.out;
  // Two empty outputs would also be equal, so the comparison of a and b means something only once
  // this holds.
  EXPECT_FALSE(a.out.empty());
  EXPECT_EQ(a.out, b.out);
  EXPECT_NE(a.out, c.out);
}

TEST(LevelGenerator, EveryLevelItGivesIsSoundByTheGamesObstacleTestAlongItsOrder) {
  struct Target {
    const char* args;
    // These repeat the figures in args. Snakes and colours must match exactly, while depth is a
    // floor: a level asked for depth 2 may come out with chains of 3.
    int snakes, depth, colours;
  } targets[] = {
      {"--snakes 6 --sizes 4 --symmetry none --depth 2 --colours 2 --seed 3", 6, 2, 2},
      {"--snakes 10 --sizes 4,6,10 --body 2-4 --symmetry turn --depth 4 --colours 4 --seed 5", 10, 4, 4},
      {"--snakes 9 --sizes 4,6 --symmetry mirror --directions 8 --depth 3 --colours 5 --seed 8", 9, 3, 5},
  };
  for (const Target& t : targets) {
    SCOPED_TRACE(t.args);
    fs::path file = Scratch("gen.json");
    Ran r = RunTool(std::string("generate ") + t.args + " --out " + file.string());
    ASSERT_EQ(r.status, 0) << r.out;
    std::string error;
    auto level = content::LoadLevelFile(file, Env().ColourPool(), &error);
    ASSERT_TRUE(level) << error;
    EXPECT_EQ(static_cast<int>(level->snakes.size()), t.snakes);
    EXPECT_EQ(level->ColourGroups(), t.colours);
    // An order that left a snake out could be walked without a block and prove nothing about the
    // missing one, so the lengths are compared before the walk.
    ASSERT_EQ(level->solution.size(), level->snakes.size()) << "the solution order is written with the level";
    // Walk the written order on the game's own board: each snake free once those before it left.
    tools::GameBoard game(file, 2, {});
    ASSERT_TRUE(game.Ok()) << game.Error();
    for (int id : level->solution) {
      EXPECT_FALSE(game.Blocked(id)) << "snake " << id << " is blocked at its turn";
      // Marking the snake gone clears its way for those after it; without this a snake waiting for
      // an earlier one would still count as blocked at its turn. It has to follow the Blocked test
      // for the same id.
      game.SetGone(id, true);
    }
    tools::ToolSettings noBot;
    noBot.play = false;
    tools::LevelCheck c = tools::ValidateLevel(file, Env(), noBot);
    // Removed only after the loader, the board and the validation have had the file; the next
    // target writes to the same path.
    fs::remove(file);
    EXPECT_TRUE(c.Ok()) << (c.problems.empty() ? "" : c.problems.front().message);
    EXPECT_GE(c.depth, t.depth);
  }
}

// --- Stats ---------------------------------------------------------------------------------------

TEST(LevelStats, FewestSlotsFollowsTheColoursOfEachTurnOfThree) {
  // The orders are cut into threes from the start, and the neediest turn decides. In the last case
  // R, R, R needs 1 slot and R, B, Y needs 3, so the answer is 3; R, R, R, B, B, B is two turns of
  // 1 and stays at 1.
  const SnakeColor R = SnakeColor::Red, B = SnakeColor::Blue, Y = SnakeColor::Yellow;
  struct Case {
    std::vector<SnakeColor> order;
    int slots;
  } cases[] = {
      {{}, 0},
      {{R}, 1},
      {{R, R, R}, 1},  // one colour: each snake fills before the next is wanted
      {{R, B, R}, 2},  // the third waits for the first to fill, the second may still wait
      {{R, R, B}, 3},  // blue's first food may come before either red is full
      {{R, B, Y}, 3},
      {{B, R, R}, 2},
      {{R, R, R, B, B, B}, 1},  // turns start with the slots empty
      {{R, R, R, R, B, Y}, 3},
  };
  for (const Case& c : cases) EXPECT_EQ(tools::FewestSlots(c.order), c.slots) << c.order.size() << " snakes";
}

TEST(LevelStats, AFixtureWhoseFiguresAreKnownByHand) {
  // 1 and 4 are free; 2 waits for 1, 3 for 2: chains three deep. The order 1, 4, 2 is one red
  // turn (one slot at a time), then 3 alone.
  tools::StatsSettings s;
  s.randomRuns = 4;
  tools::LevelStats st = tools::MeasureLevel(app::FixturePath("stats_known.json"), Env(), s);
  ASSERT_TRUE(st.ok) << st.error;
  EXPECT_EQ(st.snakes, 4);
  EXPECT_EQ(st.colours, 2);
  EXPECT_EQ(st.size4, 4);
  // Follows from the sizes: four snakes of size 4 eat 4 foods each, 16 in all.
  EXPECT_EQ(st.foods, 16);
  EXPECT_EQ(st.depth, 3);
  EXPECT_EQ(st.freeAtStart, 2);
  EXPECT_EQ(st.fewestSlots, 1);
  EXPECT_EQ(st.botOutcome, "won");
  // Only the sign is checked, since the play time is not one of the figures that can be counted by
  // hand.
  EXPECT_GT(st.botSeconds, 0);
  EXPECT_EQ(st.randomRuns, 4);
  // Four slots and two colours: whatever a hasty player taps, the belt finds an eater.
  EXPECT_EQ(st.randomLosses, 0);
}

TEST(LevelStats, TheCommandLineGivesJsonAndAPlot) {
  fs::path png = Scratch("curve.png");
  Ran r = RunTool("stats --json --runs 2 --png " + png.string() + " " +
                  app::FixturePath("stats_known.json").string() + " " +
                  app::FixturePath("three_snakes.json").string());
  ASSERT_EQ(r.status, 0) << r.out;
  // With exceptions off, malformed output gives a discarded value instead of a throw, so the next
  // line fails with the tool's output in its message.
  auto j = nlohmann::json::parse(r.out, nullptr, false);
  ASSERT_TRUE(j.is_object()) << r.out;
  ASSERT_EQ(j["levels"].size(), 2u);
  // Results come in the order of the arguments, so index 0 is stats_known.json and must agree with
  // the figures measured in the test above.
  EXPECT_EQ(j["levels"][0]["depth"], 3);
  EXPECT_EQ(j["levels"][0]["freeAtStart"], 2);
  EXPECT_EQ(j["levels"][0]["fewestSlots"], 1);
  EXPECT_EQ(j["levels"][0]["randomRuns"], 2);
  EXPECT_TRUE(fs::exists(png));
  // The size floor tells a drawn picture from an empty or barely started file.
  EXPECT_GT(fs::file_size(png), 10000u);
  fs::remove(png);
  // A run count that is not a number is a usage error, exit status 2, apart from the 1 given for a
  // curve that breaks its bounds.
  EXPECT_EQ(RunTool("stats --runs lots " + app::FixturePath("stats_known.json").string()).status, 2);
}

// --- Curve bounds --------------------------------------------------------------------------------

std::vector<tools::LevelStats> Sequence(const std::vector<double>& lossRates) {
  std::vector<tools::LevelStats> seq;
  for (size_t i = 0; i < lossRates.size(); ++i) {
    tools::LevelStats s;
    s.ok = true;
    s.level = static_cast<int>(i) + 1;
    // A won bot run leaves the loss rate as the only thing that can break a bound, unless a test
    // changes it.
    s.botOutcome = "won";
    s.randomRuns = 20;
    // Adding 0.5 rounds to the nearest whole count, so a product falling just short of a whole
    // number is not cut down by one: 0.45 of 20 runs gives 9 losses. Rates in steps of 0.05
    // therefore come through unchanged.
    s.randomLosses = static_cast<int>(lossRates[i] * 20 + 0.5);
    seq.push_back(s);
  }
  return seq;
}

TEST(CurveBounds, ARiseInStepsPassesAndAJumpOrALostLevelIsRejected) {
  tools::CurveBounds b;
  b.step = 0.3;
  b.window = 3;
  // The largest rise from one level to the next here is 0.2, inside the step of 0.3, and the drop
  // from 0.45 to 0.1 is allowed.
  EXPECT_TRUE(tools::CheckCurve(Sequence({0, 0.1, 0.2, 0.3, 0.45, 0.1, 0.3, 0.5}), b).empty());

  // Level 4 stands at 0.6 where nothing before it is above 0.1, a rise of 0.5. The fall to 0.2
  // after it is no fault, hence exactly one problem.
  auto jump = tools::CheckCurve(Sequence({0, 0.1, 0.1, 0.6, 0.2}), b);
  ASSERT_EQ(jump.size(), 1u);
  EXPECT_EQ(jump[0].level, 4);
  EXPECT_NE(jump[0].message.find("jumps"), std::string::npos) << jump[0].message;

  auto first = tools::CheckCurve(Sequence({0.5}), b);
  ASSERT_EQ(first.size(), 1u) << "the first level is held to the step above nothing";

  // These rates pass by themselves, so the single problem found must come from the lost bot run at
  // index 1, which is level 2.
  auto seq = Sequence({0, 0.1, 0.1});
  seq[1].botOutcome = "lost";
  auto lost = tools::CheckCurve(seq, b);
  ASSERT_EQ(lost.size(), 1u);
  EXPECT_EQ(lost[0].level, 2);
  EXPECT_NE(lost[0].message.find("solution bot"), std::string::npos);
}

TEST(CurveBounds, TheCommandLineChecksStoredFiguresAgainstABoundsFile) {
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before the tool is started.
  auto write = [](const fs::path& p, const nlohmann::ordered_json& j) { std::ofstream(p) << j.dump(); };
  nlohmann::ordered_json levels = nlohmann::ordered_json::array();
  for (auto s : Sequence({0, 0.1, 0.1, 0.7})) levels.push_back(tools::ToJson(s));
  fs::path figures = Scratch("figures.json"), bounds = Scratch("bounds.json"),
           bad = Scratch("badbounds.json");
  write(figures, {{"levels", levels}});
  write(bounds, {{"step", 0.35}, {"window", 5}});
  write(bad, {{"step", "big"}});
  Ran r = RunTool("stats --from " + figures.string() + " --bounds " + bounds.string());
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("level 4: random-order loss rate"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("breaks its bounds"), std::string::npos) << r.out;

  // Dropping level 4, the one at 0.7, leaves a curve within bounds; the same figures file is
  // overwritten, so only the data differs from the failing run.
  levels.erase(levels.end() - 1);
  write(figures, {{"levels", levels}});
  Ran ok = RunTool("stats --from " + figures.string() + " --bounds " + bounds.string());
  EXPECT_EQ(ok.status, 0) << ok.out;
  // The figures are sound by now, so status 2 can only be due to the bounds file, whose step is
  // text instead of a number.
  EXPECT_EQ(RunTool("stats --from " + figures.string() + " --bounds " + bad.string()).status, 2);
  for (const auto& p : {figures, bounds, bad}) fs::remove(p);
}

// --- The hasty bot -------------------------------------------------------------------------------

TEST(RandomOrderBot, TapsOnlyFreeSnakesAndTheSameSeedPlaysTheSameRun) {
  // Each call builds its own Harness, so two runs have only the options and the seed in common.
  auto play = [](uint64_t seed) {
    app::HarnessOptions o;
    o.levelFile = app::FixturePath("stats_known.json");
    o.level = 2;
    o.seed = seed;
    o.bot = true;
    o.randomBot = true;
    app::Harness h(o);
    EXPECT_TRUE(h.Ok()) << h.Error();
    h.Engine().GetLog().SetEcho(false);
    // The step limit turns a run that never reaches an outcome into a failure.
    EXPECT_TRUE(h.StepUntil([&] { return h.Run().CurrentOutcome() != app::Outcome::Running; }, 6000));
    return nlohmann::json::parse(h.Run().ReportJson());
  };
  auto a = play(3), b = play(3);
  EXPECT_EQ(a["outcome"], "won");
  EXPECT_EQ(a["bounces"], 0) << "it tapped a snake whose way was blocked";
  // One tap for each of the fixture's four snakes; together with zero bounces, no tap was wasted.
  EXPECT_EQ(a["botTaps"], 4);
  EXPECT_EQ(a["frames"], b["frames"]);
  EXPECT_EQ(a["coins"], b["coins"]);
}

}  // namespace
