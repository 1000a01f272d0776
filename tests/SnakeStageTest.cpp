// A snake's stage: the chart of moves (every walk a snake makes in play is on it, the game's flag
// names read off each stage, a move off the chart stops a debug build), and the stories real
// snakes tell in whole levels played by the bot: free, bounced, garage, question and conveyor
// snakes, each from its first stage to gone.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/Harness.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/KeySave.h"
#include "game/gameplay/LevelManager.h"
#include "game/gameplay/SnakeManager.h"
#include "game/gameplay/SnakeStage.h"

namespace {

using game::SnakeStage;
using game::SnakeType;
using game::Stage;
using Story = std::vector<Stage>;

std::string Tell(const Story& story) {
  std::string out;
  for (Stage s : story) out += std::string(out.empty() ? "" : " > ") + game::StageName(s);
  return out;
}

// --- The chart -------------------------------------------------------------------------------------

struct Walk {
  const char* name;
  SnakeType kind;
  Story steps;  // after the start
};

const Walk kWalks[] = {
    {"freed, parked, fed, gone",
     SnakeType::Normal,
     {Stage::Sliding, Stage::Travelling, Stage::Parked, Stage::Full, Stage::Leaving, Stage::Gone}},
    {"bounced twice, then freed",
     SnakeType::Normal,
     {Stage::Sliding, Stage::Bouncing, Stage::Resting, Stage::Sliding, Stage::Bouncing, Stage::Resting,
      Stage::Sliding, Stage::Travelling, Stage::Parked}},
    {"the VIP flight", SnakeType::Normal, {Stage::Travelling, Stage::Parked, Stage::Full}},
    {"out of a garage",
     SnakeType::Gara,
     {Stage::LeavingGarage, Stage::Resting, Stage::Sliding, Stage::Travelling, Stage::Parked}},
    {"a question shown", SnakeType::Question, {Stage::Resting, Stage::Sliding, Stage::Travelling}},
    {"off a conveyor and back after a bounce",
     SnakeType::DayChuyen,
     {Stage::Sliding, Stage::Bouncing, Stage::OnConveyor, Stage::Sliding, Stage::Travelling}},
    {"the level export's slide", SnakeType::Normal, {Stage::Drifting}},
};

TEST(SnakeStageChart, EveryWalkOfPlayIsOnTheChart) {
  for (const Walk& w : kWalks) {
    SCOPED_TRACE(w.name);
    SnakeStage stage;
    stage.Begin(w.kind);
    Stage from = stage.Now();
    for (Stage next : w.steps) {
      EXPECT_TRUE(SnakeStage::Allowed(from, next)) << game::StageName(from) << " > " << game::StageName(next);
      stage.To(next);
      EXPECT_EQ(stage.Now(), next);
      from = next;
    }
  }
}

TEST(SnakeStageChart, TheGameFlagsAndQuestionsReadOffEachStage) {
  struct Row {
    Stage stage;
    bool goPark, doneMovePark, fullFood, onDone, onMoveReset;
    bool acceptsTap, held, onBoard, canEat;
  };
  const Row rows[] = {
      // stage                 goPark park   full   done   reset  tap    held   board  eat
      {Stage::Resting, false, false, false, false, false, true, false, true, false},
      {Stage::InGarage, false, false, false, false, false, false, true, true, false},
      {Stage::LeavingGarage, false, false, false, false, false, false, true, true, false},
      {Stage::HiddenQuestion, false, false, false, false, false, false, true, true, false},
      {Stage::OnConveyor, false, false, false, false, false, true, false, true, false},
      {Stage::Drifting, false, false, false, false, false, false, false, true, false},
      {Stage::Sliding, true, false, false, false, false, false, false, false, false},
      {Stage::Travelling, true, false, false, false, false, false, false, false, false},
      {Stage::Bouncing, false, false, false, false, true, false, false, false, false},
      {Stage::Parked, true, true, false, false, false, false, false, false, true},
      {Stage::Full, true, true, true, false, false, false, false, false, false},
      {Stage::Leaving, true, true, true, false, false, false, false, false, false},
      {Stage::Gone, true, true, true, true, false, false, false, false, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(game::StageName(r.stage));
    SnakeStage s;
    s.Put(r.stage);
    EXPECT_EQ(s.goPark(), r.goPark);
    EXPECT_EQ(s.doneMovePark(), r.doneMovePark);
    EXPECT_EQ(s.fullFood(), r.fullFood);
    EXPECT_EQ(s.onDone(), r.onDone);
    EXPECT_EQ(s.onMoveReset(), r.onMoveReset);
    EXPECT_EQ(s.AcceptsTap(), r.acceptsTap);
    EXPECT_EQ(s.Held(), r.held);
    EXPECT_EQ(s.OnBoard(), r.onBoard);
    EXPECT_EQ(s.CanEat(), r.canEat);
    // The questions the board, the bot and the report ask, in the game's words.
    EXPECT_EQ(s.Sent(), r.goPark);
    EXPECT_EQ(s.Parked(), r.doneMovePark);
    EXPECT_EQ(s.Done(), r.fullFood);
    EXPECT_EQ(s.Gone(), r.onDone);
  }
}

TEST(SnakeStageChart, AMoveOffTheChartStopsADebugBuild) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    Stage from, to;
  };
  const Case cases[] = {
      {Stage::Resting, Stage::Parked},       // parked without the trip
      {Stage::Gone, Stage::Resting},         // back from the dead
      {Stage::Parked, Stage::Sliding},       // sent twice
      {Stage::InGarage, Stage::Sliding},     // tapped inside its garage
      {Stage::HiddenQuestion, Stage::Full},  // fed before it was shown
      {Stage::Travelling, Stage::Bouncing},  // bounced off the route into its slot
      {Stage::Resting, Stage::InGarage},     // only a level puts a snake in a garage
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(game::StageName(c.from)) + " > " + game::StageName(c.to));
    EXPECT_FALSE(SnakeStage::Allowed(c.from, c.to));
    SnakeStage s;
    s.Put(c.from);
    EXPECT_DEBUG_DEATH(s.To(c.to), "snake stage: no move from");
  }
}

// --- Stories from whole levels ---------------------------------------------------------------------

struct Level {
  const char* fixture;
  // The stories that must be among the level's (each snake of that kind tells one of them).
  std::vector<Story> expected;
};

TEST(SnakeStageStory, EverySnakeOfABotWonLevelWalksTheChartToGone) {
  const Story freed{Stage::Resting, Stage::Sliding, Stage::Travelling, Stage::Parked,
                    Stage::Full,    Stage::Leaving, Stage::Gone};
  const Story garage{Stage::InGarage, Stage::LeavingGarage, Stage::Resting, Stage::Sliding, Stage::Travelling,
                     Stage::Parked,   Stage::Full,          Stage::Leaving, Stage::Gone};
  const Story question{Stage::HiddenQuestion, Stage::Resting, Stage::Sliding, Stage::Travelling,
                       Stage::Parked,         Stage::Full,    Stage::Leaving, Stage::Gone};
  const Story conveyor{Stage::OnConveyor, Stage::Sliding, Stage::Travelling, Stage::Parked,
                       Stage::Full,       Stage::Leaving, Stage::Gone};
  const Level levels[] = {
      {"three_snakes.json", {freed}},
      {"garage_three.json", {freed, garage}},
      {"question_three.json", {freed, question}},
      {"conveyor_eight.json", {conveyor}},
  };
  for (const Level& l : levels) {
    SCOPED_TRACE(l.fixture);
    app::HarnessOptions o;
    o.levelFile = app::FixturePath(l.fixture);
    o.level = 2;
    o.bot = true;
    o.stored = {{game::KeySave::done_Tut, 1}};
    app::Harness h(o);
    ASSERT_TRUE(h.Ok()) << h.Error();
    ASSERT_TRUE(h.WaitUntilPlayable());
    std::map<int, Story> stories;
    auto record = [&] {
      for (game::SnakeManager* s : h.Engine().All<game::SnakeManager>()) {
        Story& story = stories[s->id];
        if (story.empty() || story.back() != s->stage.Now()) story.push_back(s->stage.Now());
      }
    };
    record();
    const bool won = h.StepUntil(
        [&] {
          record();
          return h.Board().levelWon;
        },
        60 * 240);
    ASSERT_TRUE(won);
    for (int i = 0; i < 120; ++i) {  // the last snake leaves
      h.Step();
      record();
    }
    ASSERT_FALSE(stories.empty());
    for (const auto& [id, story] : stories) {
      SCOPED_TRACE("snake " + std::to_string(id) + ": " + Tell(story));
      for (size_t i = 1; i < story.size(); ++i) EXPECT_TRUE(SnakeStage::Allowed(story[i - 1], story[i]));
      EXPECT_EQ(story.back(), Stage::Gone);
    }
    for (const Story& want : l.expected) {
      bool told = false;
      for (const auto& [id, story] : stories) told = told || story == want;
      EXPECT_TRUE(told) << "no snake told " << Tell(want);
    }
  }
}

}  // namespace
