// The per-frame rules of --check-invariants: a careful run and a random-tap run keep them all, and a
// state broken behind the game's back is named (a food taken off the belt, coins below zero, two
// snakes in one slot, a snake thrown off the board, a won level with a food left).
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "app/Harness.h"
#include "app/Invariants.h"
#include "app/RandomPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/Pool.h"
#include "game/gameplay/DataLevel.h"
#include "game/gameplay/FoodManager.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelManager.h"
#include "game/gameplay/SnakeManager.h"
#include "game/planner/RefreshDataLoadlevel.h"
#include "game/ui/UIManager.h"

namespace {

using app::Harness;

// One run's checker, called each frame.
struct Checked {
  app::InvariantChecker checker;
  std::string operator()(Harness& h) { return checker.Check(h.Engine()).value_or(""); }
};

TEST(Invariants, SolutionBotWinsWithEveryRuleHeldEveryFrame) {
  for (int level : {1, 2, 5}) {
    Harness h({.level = level, .seed = 7, .bot = true, .stored = {{"done_Tut", 1}}});
    ASSERT_TRUE(h.Ok()) << h.Error();
    Checked Broken;
    std::string broken;
    bool won = h.StepUntil(
        [&] {
          broken = Broken(h);
          return !broken.empty() || (h.Board().onDone && h.Board().levelWon);
        },
        60 * 120);
    EXPECT_EQ(broken, "") << "level " << level;
    EXPECT_TRUE(won) << "level " << level;
  }
}

// A conveyor's ring stands mostly off the screen to the left of its belt: its snakes are on their
// route, and a careful run through the level keeps every rule.
TEST(Invariants, RingedSnakesOffTheScreenAreOnTheirRoute) {
  Harness h({.levelFile = app::FixturePath("conveyor_eight.json"),
             .seed = 3,
             .bot = true,
             .stored = {{"done_Tut", 1}}});
  ASSERT_TRUE(h.Ok()) << h.Error();
  Checked Broken;
  std::string broken;
  bool won = h.StepUntil(
      [&] {
        broken = Broken(h);
        return !broken.empty() || (h.Board().onDone && h.Board().levelWon);
      },
      60 * 120);
  EXPECT_EQ(broken, "");
  EXPECT_TRUE(won);
}

TEST(Invariants, RandomTapsKeepEveryRule) {
  Harness h({.level = 3, .seed = 11, .stored = {{"done_Tut", 1}}});
  ASSERT_TRUE(h.Ok()) << h.Error();
  app::RandomPlayer player(h.Engine(), 11);
  Checked Broken;
  for (int frame = 0; frame < 60 * 40; ++frame) {
    player.BeforeFrame();
    h.Step();
    ASSERT_EQ(Broken(h), "") << "frame " << frame << " level " << h.Game().levelNow << " playable "
                             << h.Board().doneMoveFood << " done " << h.Board().onDone;
  }
  EXPECT_GT(player.Taps(), 100);
}

// A replay mid-level rebuilds the level scene at once: the new content registers a frame before its
// level start clears the board, so for that frame the belt and the plan are still the old level's
// (a checker that took them for the new level's reported foods lost).
TEST(Invariants, ReplayMidLevelKeepsTheFoodCount) {
  Harness h({.level = 2, .seed = 5, .bot = true, .stored = {{"done_Tut", 1}}});
  ASSERT_TRUE(h.Ok()) << h.Error();
  Checked Broken;
  std::string broken;
  auto planned = [&] { return h.Board().refresData->Lst_FoodManager_GamePlay.size(); };
  ASSERT_TRUE(h.StepUntil(
      [&] {
        broken = Broken(h);
        return !broken.empty() || (h.Board().doneMoveFood && h.Board().listFood.size() + 8 <= planned());
      },
      60 * 60));
  const game::DataLevel* first = h.Level();
  ASSERT_EQ(broken, "");
  ASSERT_NE(h.Ui(), nullptr);
  h.Ui()->Replay(true);
  for (int frame = 0; frame < 120 && broken.empty(); ++frame) {
    h.Step();
    broken = Broken(h);
  }
  EXPECT_EQ(broken, "");
  ASSERT_NE(h.Level(), first);
  // The rule is live again on the new board: a food taken off its belt is caught.
  ASSERT_FALSE(h.Board().listFood.empty());
  h.Engine().Pool().Despawn(h.Board().listFood.back()->gameObject());
  h.Board().listFood.pop_back();
  EXPECT_EQ(Broken(h).rfind("foods conserved", 0), 0u);
}

TEST(Invariants, StateBrokenBehindTheGamesBackIsNamed) {
  struct Case {
    const char* name;
    std::function<void(Harness&)> breakIt;
    const char* invariant;
  };
  const Case cases[] = {
      {"a food taken off the belt",
       [](Harness& h) {
         game::FoodManager* f = h.Board().listFood.back();
         h.Board().listFood.pop_back();
         h.Engine().Pool().Despawn(f->gameObject());
       },
       "foods conserved"},
      {"coins below zero", [](Harness& h) { h.Game().valueCoin = -1; }, "coins >= 0"},
      {"two snakes in one slot",
       [](Harness& h) {
         auto snakes = h.Engine().FindAll<game::SnakeManager>();
         snakes.at(0)->indexParkUse = 0;
         snakes.at(1)->indexParkUse = 0;
       },
       "at most one snake per slot"},
      {"a parked snake left on the board list",
       [](Harness& h) {
         game::SnakeManager* s = h.Engine().FindAll<game::SnakeManager>().at(0);
         s->stage.Put(game::Stage::Parked);
         h.Board().listSnake.push_back(s);
       },
       "no snake both parked and on the board list"},
      {"a snake thrown off the board",
       [](Harness& h) {
         h.Engine().FindAll<game::SnakeManager>().at(0)->gameObject()->SetPosition({1000, 1000, 0});
       },
       "every snake inside the board or on a route"},
      {"a won level with snakes and foods left",
       [](Harness& h) {
         h.Board().onDone = true;
         h.Board().levelWon = true;
       },
       "a won level has no snake and no food left"},
  };
  for (const Case& c : cases) {
    Harness h({.level = 2, .seed = 3, .stored = {{"done_Tut", 1}}});
    ASSERT_TRUE(h.Ok()) << h.Error();
    ASSERT_TRUE(h.WaitUntilPlayable());
    Checked Broken;
    ASSERT_EQ(Broken(h), "") << c.name;
    c.breakIt(h);
    EXPECT_EQ(Broken(h).rfind(c.invariant, 0), 0u) << c.name << ": " << Broken(h);
  }
}

}  // namespace
