// The snake conveyor in the whole game (the shipped boot scene, a fixture level built by the level
// builder): the placement and the re-entry point with its clamp, the belt scroll, the ride with
// the body holders, the wrap, the tap zones, no bottom wall, and the bot winning a conveyor level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Harness.h"
#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"
#include "game/gameplay/BangChuyenManager.h"
#include "game/gameplay/DataLevel.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/KeySave.h"
#include "game/gameplay/LevelManager.h"
#include "game/gameplay/SnakeManager.h"
#include "game/gameplay/WallController.h"

namespace {

using game::BangChuyenManager;
using game::SnakeManager;

app::HarnessOptions Fixture(uint64_t seed = 1) {
  app::HarnessOptions o;
  o.levelFile = app::FixturePath("conveyor_eight.json");
  o.level = 2;
  o.seed = seed;
  o.stored = {{game::KeySave::done_Tut, 1}};
  return o;
}

BangChuyenManager* Belt(app::Harness& h) {
  game::DataLevel* level = h.Level();
  return level && !level->listBangChuyen.empty() ? level->listBangChuyen[0] : nullptr;
}

// conveyor_eight.json: a belt from x -5 to 5, five spacings, the first snake at the start, a ring
// of eight 4-food snakes (ids 2..9) facing up, and one board snake.
TEST(Conveyor, LaysTheRingOutBehindTheStartWithItsReentryPoint) {
  app::Harness h(Fixture());
  ASSERT_TRUE(h.Ok()) << h.Error();
  ASSERT_TRUE(h.WaitUntilPlayable());
  BangChuyenManager* belt = Belt(h);
  ASSERT_NE(belt, nullptr);
  h.Game().onMoveBangChuyen = false;
  struct Case {
    size_t ring;
    float reentry;
  };
  const std::vector<SnakeManager*> all = belt->listSnake;
  for (Case c : {Case{8, -10.999f}, Case{3, -4.999f}}) {
    belt->listSnake.assign(all.begin(), all.begin() + static_cast<long>(c.ring));
    belt->PlaceSnakes();
    EXPECT_FLOAT_EQ(belt->deltaPos, -2);
    for (size_t i = 0; i < c.ring; ++i) {
      SnakeManager* s = belt->listSnake[i];
      const eng::Vec3 p = s->gameObject()->Position();
      EXPECT_NEAR(p.x, -5 - 2 * static_cast<float>(i), 1e-4) << "snake " << i;
      EXPECT_NEAR(p.y, -6, 1e-4);
      const eng::Vec3 holder = s->bodyPartsHolder->Position();
      EXPECT_NEAR(holder.x, p.x, 1e-4);
      EXPECT_NEAR(holder.y, p.y, 1e-4);
      EXPECT_NEAR(holder.z, p.z, 1e-4);
    }
    EXPECT_NEAR(belt->posLoopMove->Position().x, c.reentry, 1e-4) << c.ring << " snakes";
    for (SnakeManager* s : belt->listSnake) EXPECT_EQ(s->posLoopBangChuyen, belt->posLoopMove);
  }
}

TEST(Conveyor, TheReentryClampHoldsOnABeltLaidTheOtherWayRound) {
  // The loader refuses such a belt; the placement still keeps the re-entry point on the side where
  // the ring waits, nudged toward the belt.
  app::Harness h(Fixture());
  ASSERT_TRUE(h.Ok()) << h.Error();
  ASSERT_TRUE(h.WaitUntilPlayable());
  BangChuyenManager* belt = Belt(h);
  ASSERT_NE(belt, nullptr);
  h.Game().onMoveBangChuyen = false;
  belt->posStartMove->SetPosition({5, -6, 0});
  belt->posDoneMove->SetPosition({-5, -6, 0});
  const std::vector<SnakeManager*> all = belt->listSnake;
  struct Case {
    size_t ring;
    float reentry;
  };
  for (Case c : {Case{8, 10.999f}, Case{3, 4.999f}}) {
    belt->listSnake.assign(all.begin(), all.begin() + static_cast<long>(c.ring));
    belt->PlaceSnakes();
    EXPECT_FLOAT_EQ(belt->deltaPos, 2);
    EXPECT_NEAR(belt->listSnake[1]->gameObject()->Position().x, 7, 1e-4);
    EXPECT_NEAR(belt->posLoopMove->Position().x, c.reentry, 1e-4) << c.ring << " snakes";
  }
}

TEST(Conveyor, TheBeltScrollsOnlyWhileTheConveyorRunsAndPicksUpWhereItStopped) {
  app::Harness h(Fixture());
  ASSERT_TRUE(h.Ok()) << h.Error();
  ASSERT_TRUE(h.WaitUntilPlayable());
  BangChuyenManager* belt = Belt(h);
  ASSERT_TRUE(belt && belt->matRoad);
  ASSERT_NE(belt->speedOffset, 0);
  SnakeManager* rider = belt->listSnake[0];
  game::GameManager& gm = h.Game();
  const float x0 = belt->matRoad->offset.x;
  const float r0 = rider->gameObject()->Position().x;
  h.Step(60);
  const float x1 = belt->matRoad->offset.x;
  EXPECT_NEAR(x1 - x0, belt->speedOffset, 1e-3) << "one second of scroll";
  EXPECT_NEAR(rider->gameObject()->Position().x - r0, rider->speedDayChuyen, 1e-3);
  EXPECT_GT(rider->speedDayChuyen, 0);
  gm.onMoveBangChuyen = false;
  const float r1 = rider->gameObject()->Position().x;
  h.Step(30);
  EXPECT_EQ(belt->matRoad->offset.x, x1);
  EXPECT_EQ(rider->gameObject()->Position().x, r1);
  gm.onMoveBangChuyen = true;
  h.Step(30);
  EXPECT_NEAR(belt->matRoad->offset.x - x1, belt->speedOffset / 2, 1e-3);
  EXPECT_EQ(belt->matRoad->offset.y, 0);
  // Each body holder rides with its snake.
  for (SnakeManager* s : belt->listSnake)
    EXPECT_NEAR(s->bodyPartsHolder->Position().x, s->gameObject()->Position().x, 1e-3);
}

TEST(Conveyor, ASnakeAtTheEndWrapsBackKeepingItsHeight) {
  app::Harness h(Fixture());
  ASSERT_TRUE(h.Ok()) << h.Error();
  ASSERT_TRUE(h.WaitUntilPlayable());
  BangChuyenManager* belt = Belt(h);
  ASSERT_NE(belt, nullptr);
  SnakeManager* s = belt->listSnake[0];
  eng::GameObject* o = s->gameObject();
  const eng::Vec3 before = o->Position();
  const eng::Vec3 holder = s->bodyPartsHolder->Position();
  // Just short of the wrap line; the ride carries it over.
  o->SetPosition({5, before.y, before.z});
  s->bodyPartsHolder->SetPosition({5, holder.y, holder.z});
  ASSERT_TRUE(h.StepUntil([&] { return o->Position().x < 0; }, 60)) << "wrapped";
  const float loop = belt->posLoopMove->Position().x;
  EXPECT_NEAR(o->Position().x, loop, 0.1f);
  EXPECT_NEAR(o->Position().y, before.y, 1e-5);
  EXPECT_NEAR(o->Position().z, before.z, 1e-5);
  EXPECT_NEAR(s->bodyPartsHolder->Position().x, o->Position().x, 1e-4);
  EXPECT_NEAR(s->bodyPartsHolder->Position().y, holder.y, 1e-5);
}

TEST(Conveyor, ARingedSnakeTakesATapOnlyOnTheBeltAndTheLevelHasNoBottomWall) {
  app::Harness h(Fixture());
  ASSERT_TRUE(h.Ok()) << h.Error();
  ASSERT_TRUE(h.WaitUntilPlayable());
  EXPECT_FALSE(h.Board().wallBottom->gameObject()->ActiveSelf());
  BangChuyenManager* belt = Belt(h);
  ASSERT_NE(belt, nullptr);
  SnakeManager* waiting = belt->listSnake.back();  // far left of the board
  ASSERT_LT(waiting->gameObject()->Position().x, -6);
  EXPECT_FALSE(waiting->canClick);
  // The first snake rides onto the board; once its way up is clear a tap sends it to a slot.
  SnakeManager* s = belt->listSnake[0];
  ASSERT_TRUE(h.StepUntil([&] { return s->canClick && s->gameObject()->Position().x > 1; }, 300));
  ASSERT_FALSE(s->Check_Obstacle());
  h.TapSnake(s->id);
  ASSERT_TRUE(h.StepUntil([&] { return s->doneMovePark(); }, 300));
  EXPECT_EQ(s->snakeType, game::SnakeType::Normal);
  EXPECT_GE(s->indexParkUse, 1);
}

TEST(Conveyor, TheBotWinsAConveyorLevel) {
  for (uint64_t seed : {1u, 2u}) {
    app::HarnessOptions o = Fixture(seed);
    o.bot = true;
    app::Harness h(o);
    ASSERT_TRUE(h.Ok()) << h.Error();
    ASSERT_TRUE(h.StepUntil([&] { return h.Run().CurrentOutcome() != app::Outcome::Running; }, 60 * 90))
        << "seed " << seed;
    EXPECT_EQ(h.Run().CurrentOutcome(), app::Outcome::Won) << "seed " << seed;
  }
}

}  // namespace
