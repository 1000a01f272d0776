// A snake's timed steps are sequences it owns: whatever step it is in (on the route into its slot,
// sliding back after a bounce, nudged, flying to the VIP slot, leaving full), removing the snake
// (a level reload, a replay) ends them, and nothing of it runs again.
#include <gtest/gtest.h>

#include <functional>

#include "SnakeRig.h"

namespace {

using game::SnakeManager;
using snaketest::kFrame;
using snaketest::SnakeDef;
using snaketest::SnakeRig;

SnakeDef Up(eng::Vec3 at, int id) {
  SnakeDef d;
  d.id = id;
  d.position = at;
  d.angle = 90;
  return d;
}

struct Phase {
  const char* name;
  // Brings `s` (the first of `snakes`) into the phase; false when it did not get there.
  std::function<bool(SnakeRig&, SnakeManager* s)> enter;
  // The level: the snake, and whatever the phase needs besides.
  std::vector<SnakeDef> level;
};

TEST(SnakeSequences, RemovingTheSnakeInAnyTimedStepEndsItsSequencesAndNothingRunsAgain) {
  const SnakeDef mover = Up({-1, -3, 0}, 1);
  const Phase phases[] = {
      {"on the route into its slot",
       [](SnakeRig& rig, SnakeManager* s) {
         SnakeRig::Tap(s);
         return rig.StepUntil([&] { return s->colWallMove; }, 3);
       },
       {mover}},
      {"sliding back after a bounce",
       [](SnakeRig& rig, SnakeManager* s) {
         SnakeRig::Tap(s);
         return rig.StepUntil([&] { return s->onMoveReset(); }, 3);
       },
       {mover, Up({-1, 1, 0}, 2)}},
      {"nudged",
       [](SnakeRig&, SnakeManager* s) {
         s->SnakeCol({0.1f, 0, 0}, 0.05f);
         return !s->canClick;
       },
       {mover}},
      {"flying to the VIP slot",
       [](SnakeRig& rig, SnakeManager* s) {
         rig.lm->Unlock_Park_Normal(0);
         rig.lm->useVipPark = true;
         SnakeRig::Tap(s);
         rig.Step(3);
         return s->goPark() && !s->doneMovePark();
       },
       {mover}},
      {"leaving its slot full",
       [](SnakeRig& rig, SnakeManager* s) {
         SnakeRig::Tap(s);
         if (!rig.StepUntil([&] { return s->doneMovePark(); }, 3)) return false;
         for (int i = 0; i < s->sumFood; ++i) s->EatFood();
         rig.StepSeconds(0.1 + 2 * kFrame);
         return s->fullFood() && !s->onDone();
       },
       {mover}},
  };
  for (const Phase& p : phases) {
    SCOPED_TRACE(p.name);
    SnakeRig rig;
    rig.store.SetInt("done_Tut", 1);
    std::vector<SnakeManager*> snakes = rig.AddLevel(p.level);
    rig.Settle(snakes);
    rig.Ready();
    SnakeManager* s = snakes[0];
    ASSERT_TRUE(p.enter(rig, s));
    ASSERT_GT(rig.engine->Sequences().CountOwnedBy(s), 0u) << "a timed step waits";
    const size_t tweensBefore = rig.engine->Tweens().Count();
    ASSERT_GT(tweensBefore, 0u);
    eng::ObjectRef holder(s->bodyPartsHolder);
    rig.engine->Destroy(s->gameObject());
    if (holder) rig.engine->Destroy(holder.Get());
    EXPECT_EQ(rig.engine->Sequences().CountOwnedBy(s), 0u);
    // Long enough for every tween and wait of the step to have come due (ASan reports any
    // resumption of the freed snake).
    rig.StepSeconds(3);
    EXPECT_EQ(rig.engine->Sequences().CountOwnedBy(s), 0u);
  }
}

}  // namespace
