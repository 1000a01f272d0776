// The auto-play in the whole game: its 2-second beat, one sequence however often it is started,
// nothing sent while no slot is usable or the game is paused, snakes sent by hand skipped, and
// whole levels finished by it alone (also through --bot autoplay and --booster).
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/Harness.h"
#include "game/gameplay/DataLevel.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/KeySave.h"
#include "game/gameplay/LevelManager.h"
#include "game/gameplay/ParkManager.h"
#include "game/gameplay/SnakeManager.h"
#include "game/planner/RefreshDataLoadlevel.h"
#include "game/ui/UIManager.h"

namespace {

app::HarnessOptions On(const std::string& fixture) {
  app::HarnessOptions o;
  o.level = 2;
  o.levelFile = app::FixturePath(fixture);
  return o;
}

// Steps until the snake starts to leave; the game time it did, or -1.
double LeavesAt(app::Harness& h, int id, int maxFrames = 600) {
  if (!h.StepUntil([&] { return h.Snake(id)->goPark(); }, maxFrames)) return -1;
  return h.Time();
}

constexpr double kFrame = 1.0 / 60;

TEST(AutoPlay, SendsOneSnakeEveryTwoSecondsAndASecondStartAddsNoSecondBeat) {
  // chain_two: snake 2 is free once snake 1 has gone.
  app::Harness h(On("chain_two.json"));
  ASSERT_TRUE(h.WaitUntilPlayable());
  const double start = h.Time();
  h.Ui()->UseBooster(3);
  h.Step(60);
  h.Board().refresData->AiAutoPlay();  // a second start, a second later
  const double first = LeavesAt(h, 1);
  const double second = LeavesAt(h, 2);
  EXPECT_NEAR(first - start, 2, 2 * kFrame);
  EXPECT_NEAR(second - first, 2, 2 * kFrame);
  EXPECT_TRUE(h.Level()->Lst_CoilRushs_Succes.empty()) << "sent entries leave the level's own list";
}

TEST(AutoPlay, NothingIsSentWhileNoSlotIsUsableOrWhileTheGameIsPaused) {
  app::Harness h(On("chain_two.json"));
  ASSERT_TRUE(h.WaitUntilPlayable());
  for (game::ParkManager* p : h.Board().listPark) p->canUse = false;
  h.Ui()->UseBooster(3);
  EXPECT_EQ(LeavesAt(h, 1, 60 * 5), -1) << "no usable slot";
  h.Game().PauseLevel();
  h.Board().listPark[1]->canUse = true;
  EXPECT_EQ(LeavesAt(h, 1, 60 * 5), -1) << "paused";
  h.Game().ContinueLevel();
  const double resumed = h.Time();
  const double sent = LeavesAt(h, 1, 60 * 3);
  ASSERT_GT(sent, 0);
  EXPECT_LE(sent - resumed, 2 + kFrame) << "at the next 2-second check";
  EXPECT_EQ(h.Snake(1)->indexParkUse, 1);
}

TEST(AutoPlay, ASnakeSentByHandIsSkippedNotWaitedFor) {
  app::Harness h(On("chain_two.json"));
  ASSERT_TRUE(h.WaitUntilPlayable());
  h.TapSnake(1);
  ASSERT_TRUE(h.StepUntil([&] { return h.Snake(1)->goPark(); }, 30));
  const double start = h.Time();
  h.Ui()->UseBooster(3);
  const double sent = LeavesAt(h, 2, 60 * 5);
  ASSERT_GT(sent, 0) << "the auto-play went on to the next snake";
  EXPECT_NEAR(sent - start, 2, 2 * kFrame);
}

TEST(AutoPlay, StopsWhenPausedFromItsPanelAndAtTheNextLevel) {
  app::Harness h(On("chain_two.json"));
  ASSERT_TRUE(h.WaitUntilPlayable());
  h.Ui()->UseBooster(3);
  h.Step(30);
  h.Board().Pause_Booster_AutoPlay();
  EXPECT_EQ(LeavesAt(h, 1, 60 * 5), -1);
  EXPECT_FALSE(h.Board().on_UseBooster_AutoPlay);
  // Spent for the level: a second start (the shop's, say) leaves the board to the player.
  h.Ui()->UseBooster(3);
  EXPECT_FALSE(h.Board().on_UseBooster_AutoPlay);
  h.TapSnake(1);
  EXPECT_GT(LeavesAt(h, 1, 30), 0) << "taps are taken";
}

TEST(AutoPlay, FinishesALevelAloneThroughTheBotAndReportsWhatItSent) {
  // question_three: its question snake is sent once revealed.
  for (const char* fixture : {"three_snakes.json", "question_three.json"}) {
    SCOPED_TRACE(fixture);
    app::HarnessOptions o = On(fixture);
    o.autoPlayBot = true;
    app::Harness h(o);
    ASSERT_TRUE(h.Ok()) << h.Error();
    ASSERT_TRUE(h.StepUntil([&] { return h.Run().CurrentOutcome() != app::Outcome::Running; }, 60 * 60));
    EXPECT_EQ(h.Run().CurrentOutcome(), app::Outcome::Won);
    auto report = nlohmann::json::parse(h.Run().ReportJson());
    EXPECT_EQ(report["autoPlaySent"], 3);
    EXPECT_EQ(report["coinsSpent"], 0) << "no coins: the free start";
    EXPECT_EQ(report["bounces"], 0);
    EXPECT_TRUE(report["boosters"].is_object());
  }
}

TEST(AutoPlay, TheTutorialLevelWithoutAnAutoPlayButtonIsPlayedByTheSolutionBotInstead) {
  app::HarnessOptions o;
  o.level = 1;
  o.autoPlayBot = true;
  app::Harness h(o);
  ASSERT_TRUE(h.Ok()) << h.Error();
  ASSERT_TRUE(h.StepUntil([&] { return h.Run().CurrentOutcome() != app::Outcome::Running; }, 60 * 90))
      << "the run does not stand still";
  EXPECT_EQ(h.Run().CurrentOutcome(), app::Outcome::Won);
  auto report = nlohmann::json::parse(h.Run().ReportJson());
  EXPECT_EQ(report["autoPlaySent"], 0);
  EXPECT_GT(report["botTaps"], 0);
}

TEST(AutoPlay, ABoosterPressIsATapOnItsButton) {
  // As --booster sort@6 and --booster autoplay@6: the button is tapped where it is drawn; Auto-play
  // is then bought on its panel with coins.
  struct Case {
    int booster;
    int coinsSpent;
  };
  for (const Case& c : {Case{0, 0}, Case{3, 200}}) {
    SCOPED_TRACE(c.booster);
    app::HarnessOptions o = On("sort_two.json");
    o.stored = {{game::KeySave::number_BoosterSort, 1}, {game::KeySave::valueCoin, 500}};
    o.boosters = {{c.booster, 6.0}};
    app::Harness h(o);
    ASSERT_TRUE(h.WaitUntilPlayable());
    ASSERT_LT(h.Time(), 6.0);
    if (c.booster == 0)
      EXPECT_TRUE(h.StepUntil([&] { return h.Ui()->numberBooster[0] == 0; }, 60 * 3)) << "the sort was used";
    else
      EXPECT_TRUE(h.StepUntil([&] { return h.Board().on_UseBooster_AutoPlay; }, 60 * 3))
          << "Auto-play bought";
    auto report = nlohmann::json::parse(h.Run().ReportJson());
    EXPECT_EQ(report["boosters"]["sort"], c.booster == 0 ? 0 : 1);
    EXPECT_EQ(report["coinsSpent"], c.coinsSpent);
    EXPECT_EQ(h.Game().valueCoin, 500 - c.coinsSpent);
  }
}

}  // namespace
