// Shipped levels: every one loads; a sample (the teaching levels, every 25th, the last) passes
// the level tool's checks (board, overlaps, a geometrically sound solution order) and is won by
// the solution bot as a player would play it, here under the sanitizers. Every level is proven
// at release speed by scripts/prove-levels in CI. Also the boot scene's level count, and the
// tutorial level's shape (the hand walks its snakes in file order).
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Harness.h"
#include "content/LevelFile.h"
#include "game/gameplay/GameManager.h"
#include "tools/levels/LevelCheck.h"

namespace {

namespace fs = std::filesystem;

const fs::path kDataDir = SNAKEBELT_DATA_DIR;

const tools::Environment& Env() {
  static const tools::Environment env = [] {
    std::string error;
    auto e = tools::LoadEnvironment({}, &error);
    EXPECT_TRUE(e) << error;
    return e ? *e : tools::Environment{};
  }();
  return env;
}

TEST(ShippedLevels, BootCountsEveryLevelFileAndLoopsPastTheFirstOnes) {
  const int files = content::CountLevelFiles(kDataDir);
  ASSERT_GE(files, 200);
  EXPECT_EQ(Env().config.sumLevel, files);
  EXPECT_GT(Env().config.levelStartLoop, 1) << "the loop should not replay the tutorial";
  EXPECT_LE(Env().config.levelStartLoop, files);
}

TEST(ShippedLevels, TheTutorialHasOneObviouslyFreeSnakeAndListsItsSnakesInTapOrder) {
  std::string error;
  auto level = content::LoadLevelFile(content::LevelPath(kDataDir, 1), Env().ColourPool(), &error);
  ASSERT_TRUE(level) << error;
  EXPECT_GE(level->snakes.size(), 3u);
  EXPECT_LE(level->snakes.size(), 4u);
  std::vector<int> fileOrder;
  for (const auto& s : level->snakes) fileOrder.push_back(s.id);
  EXPECT_EQ(level->solution, fileOrder);
  tools::GameBoard game(content::LevelPath(kDataDir, 1), 1, {});
  ASSERT_TRUE(game.Ok()) << game.Error();
  int free = 0;
  for (int id : fileOrder) free += !game.Blocked(id);
  EXPECT_EQ(free, 1);
  EXPECT_FALSE(game.Blocked(fileOrder.front()));
}

class ShippedLevel : public ::testing::TestWithParam<int> {};

TEST_P(ShippedLevel, LoadsValidatesAndIsWonByTheBot) {
  const int n = GetParam();
  const fs::path file = content::LevelPath(kDataDir, n);
  std::string error;
  auto level = content::LoadLevelFile(file, Env().ColourPool(), &error);
  ASSERT_TRUE(level) << error;

  tools::ToolSettings noBot;
  noBot.play = false;
  tools::LevelCheck check = tools::ValidateLevel(file, Env(), noBot);
  for (const auto& p : check.problems)
    ADD_FAILURE() << file.filename().string() << ": snake " << p.snake << ": " << p.message;
  ASSERT_TRUE(check.Ok());

  // As a player meets it: the shipped scene of that level, the tutorial on for level 1.
  app::HarnessOptions options;
  options.level = n;
  options.bot = true;
  app::Harness h(options);
  ASSERT_TRUE(h.Ok()) << h.Error();
  h.Engine().GetLog().SetEcho(false);
  ASSERT_TRUE(h.StepUntil([&] { return h.Run().CurrentOutcome() != app::Outcome::Running; },
                          tools::DefaultFrameBound(*level)))
      << "not over after " << h.Run().Frames() << " frames: " << h.Run().ReportJson();
  EXPECT_EQ(h.Run().CurrentOutcome(), app::Outcome::Won) << h.Run().ReportJson();
  EXPECT_EQ(h.Game().levelNow, n + 1);
}

std::string LevelName(const ::testing::TestParamInfo<int>& info) {
  char name[16];
  std::snprintf(name, sizeof name, "level_%03d", info.param);
  return name;
}

TEST(ShippedLevels, EveryLevelFileLoads) {
  const int files = content::CountLevelFiles(kDataDir);
  for (int n = 1; n <= files; ++n) {
    std::string error;
    EXPECT_TRUE(content::LoadLevelFile(content::LevelPath(kDataDir, n), Env().ColourPool(), &error)) << error;
  }
}

// The teaching levels (1 to 3 and the first appearances around 10, 20 and 35), every 25th, the last.
std::vector<int> Sample() {
  const int files = content::CountLevelFiles(kDataDir);
  std::vector<int> out;
  for (int n : {1, 2, 3, 10, 20, 21, 35, 36})
    if (n <= files) out.push_back(n);
  for (int n = 25; n < files; n += 25) out.push_back(n);
  if (files > 3) out.push_back(files);
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

INSTANTIATE_TEST_SUITE_P(Sample, ShippedLevel, ::testing::ValuesIn(Sample()), LevelName);

}  // namespace
