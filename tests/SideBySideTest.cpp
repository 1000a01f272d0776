// Two games in one process: each reaches its own managers through its own services, so one game's
// taps, coins, camera and level never show in the other.
#include <gtest/gtest.h>

#include "app/Harness.h"
#include "engine/render/CameraComponent.h"
#include "game/analytics/Tidewave_Api.h"
#include "game/audio/AudioManager.h"
#include "game/gameplay/DataLevel.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelManager.h"
#include "game/gameplay/SnakeManager.h"
#include "game/ui/UIManager.h"

namespace {

app::HarnessOptions Played(int level, uint64_t seed) {
  app::HarnessOptions o;
  o.level = level;
  o.seed = seed;
  o.bot = true;
  o.stored = {{"done_Tut", 1}};
  return o;
}

TEST(SideBySide, TwoLevelsPlayToTheirOwnWinsInOneProcess) {
  app::Harness a(Played(2, 7));
  app::Harness b(Played(5, 11));
  ASSERT_TRUE(a.Ok()) << a.Error();
  ASSERT_TRUE(b.Ok()) << b.Error();

  // Every run-wide manager is its own game's.
  EXPECT_NE(game::GameManager::Of(a.Engine()), game::GameManager::Of(b.Engine()));
  EXPECT_NE(game::LevelManager::Of(a.Engine()), game::LevelManager::Of(b.Engine()));
  EXPECT_NE(game::UIManager::Of(a.Engine()), game::UIManager::Of(b.Engine()));
  EXPECT_NE(game::AudioManager::Of(a.Engine()), game::AudioManager::Of(b.Engine()));
  EXPECT_NE(game::Tidewave_Api::Of(a.Engine()), game::Tidewave_Api::Of(b.Engine()));
  EXPECT_NE(eng::Camera::Main(a.Engine()), eng::Camera::Main(b.Engine()));
  for (app::Harness* h : {&a, &b}) {
    ASSERT_NE(game::GameManager::Of(h->Engine()), nullptr);
    EXPECT_EQ(&game::GameManager::Of(h->Engine())->GetEngine(), &h->Engine());
  }

  // Frame by frame in turns, the bots of both games free their own snakes.
  auto over = [](app::Harness& h) { return h.Run().CurrentOutcome() != app::Outcome::Running; };
  for (int frame = 0; frame < 60 * 300 && !(over(a) && over(b)); ++frame) {
    if (!over(a)) a.Step();
    if (!over(b)) b.Step();
  }
  EXPECT_EQ(a.Run().CurrentOutcome(), app::Outcome::Won);
  EXPECT_EQ(b.Run().CurrentOutcome(), app::Outcome::Won);
  EXPECT_EQ(a.Game().levelNow, 3) << "game A won its level 2 and no other";
  EXPECT_EQ(b.Game().levelNow, 6) << "game B won its level 5 and no other";
  EXPECT_NE(a.Game().dataLevel, b.Game().dataLevel);
  for (app::Harness* h : {&a, &b})
    for (game::SnakeManager* s : h->Game().dataLevel->listSnake)
      EXPECT_EQ(&s->GetEngine(), &h->Engine()) << "a level lists only its own game's snakes";
}

TEST(SideBySide, OneGameEndingLeavesTheOtherWhole) {
  auto a = std::make_unique<app::Harness>(Played(3, 5));
  app::Harness b(Played(3, 5));
  ASSERT_TRUE(a->WaitUntilPlayable());
  ASSERT_TRUE(b.WaitUntilPlayable());
  a.reset();  // the first game goes, with its managers and camera
  ASSERT_NE(game::GameManager::Of(b.Engine()), nullptr);
  ASSERT_NE(eng::Camera::Main(b.Engine()), nullptr);
  ASSERT_TRUE(b.StepUntil([&] { return b.Run().CurrentOutcome() != app::Outcome::Running; }, 60 * 300));
  EXPECT_EQ(b.Run().CurrentOutcome(), app::Outcome::Won);
}

}  // namespace
