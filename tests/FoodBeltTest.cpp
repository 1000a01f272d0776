// The food belt: laying the foods out, their look, riding the belt in fixed steps (the 0.01 rule,
// the stop at the end, pause), starting and stopping the belt, a food's flight into a snake, the
// feeding dispatch with its blocking, waiting and loss rules, and appending foods.
#include <algorithm>
#include <map>

#include <gtest/gtest.h>

#include "tests/BoardRig.h"

namespace {

using boardtest::BoardRig;
using boardtest::RigOptions;
using eng::Vec3;
using game::FoodManager;
using game::SnakeColor;
using game::SnakeManager;

// Each axis is compared separately with a tolerance of 1e-5, for positions that a tween or float
// arithmetic reaches with a little rounding.
void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-5);
  EXPECT_NEAR(a.y, b.y, 1e-5);
  EXPECT_NEAR(a.z, b.z, 1e-5);
}

// --- Laying the belt -----------------------------------------------------------------------------

TEST(FoodBelt, LayingPutsEveryPlannedFoodBehindTheFrontOneWithTheFrontDrawnOnTop) {
  // Snakes of 4 and 6 units plan 10 foods, which is where the n below comes from.
  BoardRig rig;
  SnakeManager* red = rig.Snake(SnakeColor::Red, 4);
  SnakeManager* blue = rig.Snake(SnakeColor::Blue, 6);
  rig.Content({red, blue});
  rig.lm->LoadLevel(0);
  EXPECT_EQ(rig.counter->text, "0");

  // Loading the level leaves the counter at 0. The foods, the count and the running belt appear
  // with this call.
  rig.lm->LoadDataFoodStart();

  const int n = 10;
  ASSERT_EQ(rig.lm->listFood.size(), static_cast<size_t>(n));
  EXPECT_EQ(rig.lm->sumFood, n);
  EXPECT_EQ(rig.counter->text, "10");
  std::map<SnakeColor, int> colours;
  for (int k = 0; k < n; ++k) {
    FoodManager* f = rig.lm->listFood[static_cast<size_t>(k)];
    SCOPED_TRACE(k);
    // The foods form a straight line from the spawn point: food 0 sits on it and food 9 lies nine
    // spacings behind.
    EXPECT_EQ(f->gameObject()->Position(),
              rig.posInsFood->Position() + rig.tuning.deltaDis * static_cast<float>(k));
    EXPECT_EQ(f->gameObject()->Parent(), rig.lm->parentFood.Get());
    // Draw order runs opposite to belt order: the front food gets 10 and the last gets 1, so
    // overlapping pictures show the nearer food on top.
    EXPECT_EQ(f->imgIcon->sortingOrder, n - k);
    EXPECT_EQ(f->foodColor, rig.planner->Lst_FoodManager_GamePlay[static_cast<size_t>(k)].foodColor);
    EXPECT_EQ(f->imgIcon->sprite, rig.FoodSprite(game::ColorIndexOf(f->foodColor)));
    // Comparing addresses shows that the foods share the level manager's own path. Changing
    // posMove therefore affects the foods already on the belt.
    EXPECT_EQ(f->posFl, &rig.lm->posMove);
    EXPECT_EQ(f->indexPos, 0);
    EXPECT_FALSE(f->doneMove || f->moveSnake);
    EXPECT_EQ(f->levelManager, rig.lm);
    EXPECT_EQ(f->gameManager, rig.gm);
    ++colours[f->foodColor];
  }
  // Totals per colour are checked against the snakes because the plan shuffles the foods; the
  // order itself was compared with the plan in the loop.
  EXPECT_EQ(colours[SnakeColor::Red], 4);
  EXPECT_EQ(colours[SnakeColor::Blue], 6);
  EXPECT_TRUE(rig.lm->onMoveBangChuyen_Food);
  EXPECT_TRUE(rig.beltAnim->Enabled());
  EXPECT_FALSE(rig.lm->doneMoveFood);
}

// The front food arrives before the pool takes everything back, so its doneMove was set. If that
// mark or the path index survived the reuse, the next level's food would count as arrived without
// riding.
TEST(FoodBelt, FoodsReturnedToThePoolComeBackCleanForTheNextLevel) {
  BoardRig rig;
  rig.LayBelt({rig.Snake(SnakeColor::Red, 4)});
  rig.ArriveBelt();
  rig.engine.Pool().DespawnAll();
  rig.LayBelt({rig.Snake(SnakeColor::Green, 4)});
  ASSERT_EQ(rig.lm->listFood.size(), 4u);
  for (FoodManager* f : rig.lm->listFood) {
    EXPECT_FALSE(f->doneMove);
    EXPECT_EQ(f->indexPos, 0);
    EXPECT_EQ(f->foodColor, SnakeColor::Green);
    EXPECT_TRUE(f->gameObject()->ActiveInHierarchy());
  }
}

TEST(FoodBelt, FoodLookFollowsItsColour) {
  BoardRig rig;
  rig.LayBelt({rig.Snake(SnakeColor::Red, 4)});
  FoodManager* f = rig.lm->listFood[0];
  for (int v = 0; v <= 10; ++v) {
    auto c = static_cast<SnakeColor>(v);
    // The second argument is the draw order and goes through unchanged: colour 10 with order 50
    // must give picture 0 drawn at 50.
    f->LoadDataColor(c, 40 + v);
    const int expected = (v >= 1 && v <= 9) ? v : 0;  // Red and NoColor: picture 0
    EXPECT_EQ(f->foodColor, c);
    ASSERT_NE(rig.FoodSprite(expected), nullptr);
    EXPECT_EQ(f->imgIcon->sprite, rig.FoodSprite(expected)) << v;
    EXPECT_EQ(f->imgIcon->sortingOrder, 40 + v);
  }
}

// --- Riding the belt -----------------------------------------------------------------------------

TEST(FoodBelt, OneStepEitherReachesThePointOrMovesTowardsIt) {
  // Offsets are measured from the path point that the food is heading for before the step, even
  // when the step advances the index. From 1.0 a full step leaves 0.84 and a half-speed step
  // leaves 0.92. From 0.02 the food lands on the point instead of overshooting, but the index
  // stays until a later step finds it within 0.01.
  struct Case {
    const char* name;
    int indexPos;
    float offset;  // distance before the point (along +x)
    float pause;
    int indexAfter;
    float offsetAfter;
    bool arrives;
  };
  // Speed 8 and a 0.02 s step: 0.16 a step.
  const Case cases[] = {
      {"within 0.01: counts as there and does not move", 0, 0.005f, 1, 1, 0.005f, false},
      {"just outside 0.01: moves and lands on the point", 0, 0.02f, 1, 0, 0, false},
      {"far: moves one step", 1, 1.0f, 1, 1, 0.84f, false},
      {"paused half: half a step", 1, 1.0f, 0.5f, 1, 0.92f, false},
      {"paused: holds", 1, 1.0f, 0, 1, 1.0f, false},
      {"within 0.01 of the end: put on the end, belt stops", 2, 0.005f, 1, 3, 0, true},
  };
  for (const Case& c : cases) {
    // The shipped belt with two more path points before its end, so a food can pass a point.
    BoardRig rig(RigOptions{.tune = [](game::Tuning& t) {
      // The end is copied before the list is replaced. The new path runs towards smaller x through
      // end + 2 and end + 1, so index 2 is the last point and reaching it gives index 3.
      const eng::Vec3 end = t.posFoodMove.back();
      t.posFoodMove = {end + eng::Vec3{2, 0, 0}, end + eng::Vec3{1, 0, 0}, end};
    }});
    rig.tuning.foodSpeed = 8;
    rig.LayBelt({rig.Snake(SnakeColor::Red, 4)});
    // With the game not started and the lock on, the stop of the belt is also visible as the lock
    // being lifted. These values go in after the belt is laid, so that laying it cannot change
    // them.
    rig.gm->startGame = false;
    rig.gm->lockAllSnake = true;
    rig.gm->speedPauseGame = c.pause;
    FoodManager* f = rig.lm->listFood[0];
    // A copy of the point is taken before the step, because afterwards indexPos may already name
    // the next one.
    Vec3 point = rig.lm->posMove[static_cast<size_t>(c.indexPos)];
    f->indexPos = c.indexPos;
    f->gameObject()->SetPosition(point + Vec3{c.offset, 0, 0});

    // The step is called directly, without running a frame, so exactly one step of this one food
    // is measured.
    f->StepOnBelt(eng::Engine::kFixedStep);

    SCOPED_TRACE(c.name);
    EXPECT_EQ(f->indexPos, c.indexAfter);
    EXPECT_NEAR(f->gameObject()->Position().x, point.x + c.offsetAfter, 1e-5);
    EXPECT_EQ(f->gameObject()->Position().y, point.y);
    EXPECT_EQ(f->doneMove, c.arrives);
    EXPECT_EQ(rig.lm->onMoveBangChuyen_Food, !c.arrives);
    EXPECT_EQ(rig.lm->doneMoveFood, c.arrives);
    // Arrival goes through the same belt stop as OnOffFoodMove(false): the running flag drops,
    // doneMoveFood rises and the lock lifts, all within the step.
    EXPECT_EQ(rig.gm->lockAllSnake, !c.arrives);
    if (c.arrives) {
      EXPECT_EQ(f->gameObject()->Position(), rig.lm->posMove.back());  // exactly on the end
    }
  }
}

TEST(FoodBelt, TheBeltStopsTheMomentTheFrontFoodArrivesAndTheOthersWait) {
  BoardRig rig;
  rig.LayBelt({rig.Snake(SnakeColor::Red, 4), rig.Snake(SnakeColor::Blue, 6)});
  // This is a reference to the live list. The indexes stay comparable between frames because no
  // food is sent in this test.
  const auto& foods = rig.lm->listFood;

  std::vector<Vec3> before;
  bool stopped = false;
  for (int frame = 0; frame < 600 && !stopped; ++frame) {
    // The positions are taken again ahead of each frame, so when the loop ends they are those from
    // just before the stopping frame.
    before.clear();
    for (FoodManager* f : foods) before.push_back(f->gameObject()->Position());
    rig.Frames(1);
    stopped = !rig.lm->onMoveBangChuyen_Food;
    // The two 0.16 deviations add up to 0.32, which is why the tolerance on the 0.5 spacing is
    // 0.33.
    if (!stopped) {
      // While it runs, the foods keep their spacing, give or take the short step that lands on a
      // path point and the one-step halt there (0.16 each).
      for (size_t k = 1; k < foods.size(); ++k)
        ASSERT_NEAR(foods[k]->gameObject()->Position().x - foods[k - 1]->gameObject()->Position().x, 0.5f,
                    0.33f)
            << "frame " << frame;
    }
  }
  // The loop gives up after 600 frames, about 10 seconds, so a belt that does not stop fails here
  // instead of hanging the test.
  ASSERT_TRUE(stopped);
  EXPECT_EQ(foods[0]->gameObject()->Position(), rig.lm->posMove.back());
  EXPECT_TRUE(foods[0]->doneMove);
  // A frame of about 0.0167 s is shorter than a 0.02 s step, so the stopping frame holds a single
  // step. Equal positions then show that the foods behind were not moved after the front one had
  // stopped the belt.
  for (size_t k = 1; k < foods.size(); ++k) {
    EXPECT_EQ(foods[k]->gameObject()->Position(), before[k]) << k;  // nobody moved in the stopping step
    EXPECT_FALSE(foods[k]->doneMove);
  }
  EXPECT_TRUE(rig.lm->doneMoveFood);
  EXPECT_FALSE(rig.beltAnim->Enabled());

  std::vector<Vec3> atStop;
  for (FoodManager* f : foods) atStop.push_back(f->gameObject()->Position());
  // Half a second covers about 25 fixed steps, in which a food that ignored the stopped belt would
  // visibly drift.
  rig.Frames(30);
  for (size_t k = 0; k < foods.size(); ++k) EXPECT_EQ(foods[k]->gameObject()->Position(), atStop[k]);
}

TEST(FoodBelt, PausingFreezesTheFoodsButKeepsTheBeltRunning) {
  BoardRig rig;
  rig.LayBelt({rig.Snake(SnakeColor::Red, 4)});
  rig.Frames(10);
  const Vec3 at = rig.lm->listFood[0]->gameObject()->Position();
  // The pause value scales the distance of a step, so 0 gives steps of no length. It is separate
  // from the belt's running flag and animation, which stay on and need no restart when the value
  // returns to 1.
  rig.gm->speedPauseGame = 0;
  rig.Frames(60);
  EXPECT_EQ(rig.lm->listFood[0]->gameObject()->Position(), at);
  EXPECT_TRUE(rig.lm->onMoveBangChuyen_Food);
  EXPECT_TRUE(rig.beltAnim->Enabled());
  rig.gm->speedPauseGame = 1;
  rig.ArriveBelt();
  EXPECT_EQ(rig.lm->listFood[0]->gameObject()->Position(), rig.lm->posMove.back());
}

// --- Starting and stopping -----------------------------------------------------------------------

TEST(FoodBelt, StartingAndStoppingTheBelt) {
  // In these rows doneMoveFood ends up as the opposite of move, while the lock depends on
  // startGame alone: before the game has started either call leaves it off, and afterwards either
  // call leaves it on.
  struct Case {
    const char* name;
    bool move, startGame;
    bool doneAfter, lockAfter;
  };
  const Case cases[] = {
      {"start before the game started", true, false, false, false},
      {"first stop before the game started lifts the lock", false, false, true, false},
      {"stop once the game started keeps the lock as it is", false, true, true, true},
      {"start once the game started", true, true, false, true},
  };
  for (const Case& c : cases) {
    BoardRig rig;
    rig.lm->LoadLevel(0);
    rig.gm->startGame = c.startGame;
    rig.gm->lockAllSnake = true;
    rig.lm->OnOffFoodMove(c.move);
    SCOPED_TRACE(c.name);
    EXPECT_EQ(rig.lm->onMoveBangChuyen_Food, c.move);
    EXPECT_EQ(rig.beltAnim->Enabled(), c.move);
    EXPECT_EQ(rig.lm->doneMoveFood, c.doneAfter);
    EXPECT_EQ(rig.gm->lockAllSnake, c.lockAfter);
  }
}

TEST(FoodBelt, AStopPointsTheTutorialHandUnlessAutoPlayRuns) {
  // The effect of the hand is read from the second snake. Without Auto-play it loses its tap, so
  // canClick is false; with Auto-play the hand is not pointed and canClick stays true.
  for (bool autoPlay : {false, true}) {
    BoardRig rig;
    rig.gm->levelNow = 1;  // the tutorial level
    SnakeManager* first = rig.Snake(SnakeColor::Red);
    SnakeManager* second = rig.Snake(SnakeColor::Blue);
    rig.Content({first, second});
    rig.lm->LoadLevel(0);
    // The flag has to be set before the stop, since the stop is where the choice about the hand is
    // made.
    rig.lm->on_UseBooster_AutoPlay = autoPlay;
    rig.lm->OnOffFoodMove(false);
    // The hand points at the first snake of the level and only that one takes a tap.
    EXPECT_EQ(second->canClick, autoPlay) << "autoPlay " << autoPlay;
  }
}

// --- A food's flight -----------------------------------------------------------------------------

TEST(FoodBelt, ASentFoodFliesIntoTheSnakeAndGoesBackToThePoolAtOnce) {
  BoardRig rig;
  rig.LayBelt({rig.Snake(SnakeColor::Red, 4)});
  FoodManager* f = rig.lm->listFood[0];
  eng::GameObject* obj = f->gameObject();
  // The reference turns false once the object goes back to the pool, whereas the plain pointer can
  // still be used to read the object's final state.
  eng::ObjectRef ref(obj);
  // This tween would run for 5 seconds, far longer than the flight. If the send did not kill it,
  // it would go on scaling an object already back in the pool.
  rig.engine.Tweens().Scale(obj, {2, 2, 2}, 5);  // a tween of its own: killed by the send
  const size_t out = rig.engine.Pool().ActiveCount();

  // The food aims 2 below the given z, so a target of {1, 2, 3} lands it at {1, 2, 1}.
  f->MoveToSnake({1, 2, 3});
  EXPECT_TRUE(f->moveSnake);
  // One tween remains on the object, the flight itself, so the scale tween is gone as soon as the
  // send returns.
  EXPECT_EQ(rig.engine.Tweens().CountFor(obj), 1u);
  rig.Frames(4);  // 0.067 s: still flying
  EXPECT_TRUE(ref);
  EXPECT_GT(obj->Position().z, 0);  // from z 0 on its way to z 1
  EXPECT_LT(obj->Position().z, 1);
  rig.Frames(3);  // 0.117 s: landed, returned
  EXPECT_FALSE(ref);
  EXPECT_FALSE(obj->ActiveSelf());
  EXPECT_EQ(rig.engine.Pool().ActiveCount(), out - 1);
  ExpectNear(obj->Position(), {1, 2, 1});
  EXPECT_EQ(obj->LocalScale(), (Vec3{1, 1, 1}));
}

// --- Dispatch -------------------------------------------------------------------------------------

// Belt laid and arrived, every food Red; the slots hold what the test parks.
struct Dispatch {
  // The rig is built with its UI because several dispatch tests check whether the lose panel is
  // shown.
  BoardRig rig{RigOptions{.withUi = true}};
  explicit Dispatch(int foods = 4) {
    // This snake just decides how many foods are planned. It is not parked, so the foods have no
    // eater until a test parks one.
    rig.LayBelt({rig.Snake(SnakeColor::Red, foods)});
    rig.PaintFoods(std::vector<SnakeColor>(static_cast<size_t>(foods), SnakeColor::Red));
    rig.ArriveBelt();
  }
  // Where a food sent to `s` lands.
  static Vec3 Landing(const SnakeManager* s) { return s->gameObject()->Position() - Vec3{0, 0, 2}; }
};

TEST(FoodDispatch, TheFrontFoodGoesToTheFirstSlotSnakeThatCanTakeIt) {
  Dispatch d;
  BoardRig& rig = d.rig;
  // The candidates ahead of the eater each fail for a different reason: wrong colour, full, gone,
  // or still travelling. The travelling one is pushed into listSnake by hand because it holds no
  // slot yet, and it must come before the eater to show that it is skipped.
  rig.ParkedSnake(SnakeColor::Blue, 1);
  rig.ParkedSnake(SnakeColor::Red, 2)->stage.Put(game::Stage::Full);
  rig.ParkedSnake(SnakeColor::Red, 3)->stage.Put(game::Stage::Gone);
  SnakeManager* onItsWay = rig.Snake(SnakeColor::Red, 4, {9, 9, 0});
  onItsWay->stage.Put(game::Stage::Travelling);  // sent, not arrived
  rig.lm->listSnake.push_back(onItsWay);
  SnakeManager* eater = rig.ParkedSnake(SnakeColor::Red, 4);
  FoodManager* front = rig.lm->listFood[0];
  eng::GameObject* frontObj = front->gameObject();

  rig.lm->EatFood();

  // The food leaves the list and the counter drops from 4 to 3 inside the call, while the flight
  // is still ahead.
  EXPECT_TRUE(front->moveSnake);
  ASSERT_EQ(rig.lm->listFood.size(), 3u);
  EXPECT_NE(rig.lm->listFood[0], front);
  EXPECT_EQ(rig.lm->sumFood, 3);
  EXPECT_EQ(rig.counter->text, "3");
  EXPECT_TRUE(rig.lm->onMoveBangChuyen_Food);  // the belt brings the next food up
  EXPECT_TRUE(rig.beltAnim->Enabled());
  // Eight frames are about 0.133 s, enough for the flight to land. The landing point tells which
  // snake was chosen.
  rig.Frames(8);
  ExpectNear(frontObj->Position(), Dispatch::Landing(eater));
  EXPECT_FALSE(rig.lm->onDone);
}

TEST(FoodDispatch, WhenTheFirstMatchingSnakeIsFullTheNextOneGetsTheFood) {
  Dispatch d;
  BoardRig& rig = d.rig;
  SnakeManager* full = rig.ParkedSnake(SnakeColor::Red, 1);
  SnakeManager* next = rig.ParkedSnake(SnakeColor::Red, 2);
  eng::GameObject* frontObj = rig.lm->listFood[0]->gameObject();

  full->stage.Put(game::Stage::Full);
  rig.lm->EatFood();
  rig.Frames(8);
  ExpectNear(frontObj->Position(), Dispatch::Landing(next));
}

// onMove has a different effect from the Travelling stage: a travelling snake is passed over and
// the search goes on, but a matching snake with onMove set ends the pass, even with an able eater
// behind it.
TEST(FoodDispatch, AMatchingSnakeStillMovingBlocksThePass) {
  Dispatch d;
  BoardRig& rig = d.rig;
  rig.lm->on_UseBooster_Sort = true;
  SnakeManager* moving = rig.ParkedSnake(SnakeColor::Red, 1);
  moving->onMove = true;
  rig.ParkedSnake(SnakeColor::Red, 2);  // could eat, but comes after the moving one
  rig.ParkedSnake(SnakeColor::Blue, 3);
  rig.ParkedSnake(SnakeColor::Blue, 4);  // no slot free: a pass finding nobody would lose

  rig.lm->EatFood();
  // Two seconds are well past the delay of the lose panel, so a loss started by this pass would
  // show by now.
  rig.Frames(120);

  EXPECT_EQ(rig.lm->listFood.size(), 4u);
  EXPECT_EQ(rig.lm->sumFood, 4);
  // The blocked pass has finished and cleared the sort flag, so it is not left waiting for the
  // snake to stop.
  EXPECT_FALSE(rig.lm->on_UseBooster_Sort);
  EXPECT_FALSE(rig.lm->onDone);
  EXPECT_FALSE(rig.PanelShown("lose"));
}

TEST(FoodDispatch, AfterSendingThePassWaitsForTheBeltAndFeedsAgain) {
  Dispatch d(4);
  BoardRig& rig = d.rig;
  rig.lm->on_UseBooster_Sort = true;
  // Room for 10 is more than the 4 foods on the belt, so the snake does not fill up and end the
  // feeding early.
  rig.ParkedSnake(SnakeColor::Red, 1, 10);

  rig.lm->EatFood();
  EXPECT_EQ(rig.lm->listFood.size(), 3u);
  rig.Frames(2);
  EXPECT_EQ(rig.lm->listFood.size(), 3u);  // the next one is still on its way to the end
  // The sort flag stays set while the pass waits for the next food, and clears once the list is
  // empty.
  EXPECT_TRUE(rig.lm->on_UseBooster_Sort);

  ASSERT_TRUE(rig.RunUntil([&] { return rig.lm->listFood.empty(); }, 600));
  EXPECT_EQ(rig.counter->text, "0");
  EXPECT_FALSE(rig.lm->on_UseBooster_Sort);
  // The last food was sent: the belt is left running with nothing on it.
  rig.Frames(60);
  EXPECT_TRUE(rig.lm->onMoveBangChuyen_Food);
  EXPECT_FALSE(rig.lm->onDone);
}

// Sending happens inside the call, so two calls with no frame between them take two foods, from 4
// to 2. The second food leaves although it has not reached the end of the belt.
TEST(FoodDispatch, PassesStartedTogetherEachSendOneFood) {
  Dispatch d(4);
  BoardRig& rig = d.rig;
  rig.ParkedSnake(SnakeColor::Red, 1, 10);
  rig.lm->EatFood();
  rig.lm->EatFood();  // the front food now is the one behind, wherever it is on the belt
  EXPECT_EQ(rig.lm->listFood.size(), 2u);
  EXPECT_EQ(rig.counter->text, "2");
}

// A loss needs all three conditions at once: the four normal slots are taken, their snakes have
// arrived, and none can take the front food. The rows that do not lose break one of these each.
TEST(FoodDispatch, LossOnlyWhenEveryUsableSlotHoldsAnArrivedSnakeThatCannotTakeTheFrontFood) {
  struct Case {
    const char* name;
    std::vector<SnakeColor> parked;  // slots 1.. in order
    int notArrived;                  // index into parked, or -1
    int fullRed;                     // index into parked, or -1
    bool reserveRest;                // reserve the normal slots not used by a snake
    bool loses;
    int sent;  // foods sent by the pass
  };
  const Case cases[] = {
      {"a slot is still free",
       {SnakeColor::Blue, SnakeColor::Blue, SnakeColor::Blue},
       -1,
       -1,
       false,
       false,
       0},
      {"a snake still on its way in",
       {SnakeColor::Blue, SnakeColor::Blue, SnakeColor::Blue, SnakeColor::Blue},
       2,
       -1,
       false,
       false,
       0},
      {"nobody of the colour",
       {SnakeColor::Blue, SnakeColor::Green, SnakeColor::Blue, SnakeColor::Yellow},
       -1,
       -1,
       false,
       true,
       0},
      {"the only one of the colour is full",
       {SnakeColor::Blue, SnakeColor::Red, SnakeColor::Blue, SnakeColor::Blue},
       -1,
       1,
       false,
       true,
       0},
      {"no snake at all and no slot", {}, -1, -1, true, true, 0},
      {"one of the colour can eat",
       {SnakeColor::Blue, SnakeColor::Red, SnakeColor::Blue, SnakeColor::Blue},
       -1,
       -1,
       false,
       false,
       1},
  };
  for (const Case& c : cases) {
    Dispatch d;
    BoardRig& rig = d.rig;
    SCOPED_TRACE(c.name);
    for (size_t i = 0; i < c.parked.size(); ++i) {
      SnakeManager* s = rig.ParkedSnake(c.parked[i], static_cast<int>(i) + 1);
      // An index of -1 matches no snake, so rows with -1 leave the parked snakes as they are.
      if (static_cast<int>(i) == c.notArrived) s->stage.Put(game::Stage::Travelling);
      if (static_cast<int>(i) == c.fullRed) s->stage.Put(game::Stage::Full);
    }
    // The row without snakes reserves slots 1 to 4 here, so the board counts as full although
    // nobody is parked.
    if (c.reserveRest)
      for (int slot = static_cast<int>(c.parked.size()) + 1; slot <= 4; ++slot) rig.lm->ParkUsed(slot);

    rig.lm->EatFood();
    // The loss is decided inside the call, but the panel follows about a second later: it is
    // absent after 57 frames (0.95 s) and present after 62 (1.03 s).
    EXPECT_EQ(rig.lm->onDone, c.loses);
    EXPECT_EQ(rig.lm->listFood.size(), 4u - static_cast<size_t>(c.sent));
    rig.Frames(57);  // 0.95 s
    EXPECT_FALSE(rig.PanelShown("lose"));
    rig.Frames(5);
    EXPECT_EQ(rig.PanelShown("lose"), c.loses);
    if (c.loses) {
      // A later pass finds the level decided: no second lose display.
      rig.lm->EatFood();
      // The first display has run its course by now, so a count above zero would mean that the
      // later pass had queued another one.
      EXPECT_EQ(rig.engine.Sequences().CountOwnedBy(rig.lm), 0u);
    }
  }
}

TEST(FoodDispatch, APassOnAnEmptyBeltDoesNothing) {
  BoardRig rig(RigOptions{.withUi = true});
  rig.Content({});
  rig.lm->LoadLevel(0);
  // With the slots taken and nobody to eat, the board would otherwise count as lost. The empty
  // belt has to end the pass before that check.
  for (int slot = 1; slot <= 4; ++slot) rig.lm->ParkUsed(slot);
  rig.lm->EatFood();
  rig.Frames(90);
  EXPECT_FALSE(rig.lm->onDone);
  EXPECT_FALSE(rig.PanelShown("lose"));
}

// --- Appending foods -------------------------------------------------------------------------------

TEST(FoodBelt, AppendingTakesTheNextPlannedFoodBehindTheLastOne) {
  BoardRig rig;
  rig.LayBelt({rig.Snake(SnakeColor::Red, 4), rig.Snake(SnakeColor::Blue, 4)});
  const auto& plan = rig.planner->Lst_FoodManager_GamePlay;
  // The belt already holds all 8 planned foods. Lowering foodStart afterwards makes appending read
  // the plan from entry 6, so entries 6 and 7 are laid a second time and the list grows to 10.
  rig.tuning.foodStart = 6;

  for (int i = 6; i < 8; ++i) {
    // The expected place is worked out before the call, because back() is the new food afterwards.
    const Vec3 behind = rig.lm->listFood.back()->gameObject()->Position() + rig.tuning.deltaDis;
    rig.lm->LoadDataFoodNew();
    FoodManager* added = rig.lm->listFood.back();
    SCOPED_TRACE(i);
    EXPECT_EQ(added->gameObject()->Position(), behind);
    EXPECT_EQ(rig.lm->posInsFoodNew, behind);
    EXPECT_EQ(added->foodColor, plan[static_cast<size_t>(i)].foodColor);
    // The draw order comes from the place in the plan of 8: entry 6 gets 2 and entry 7 gets 1.
    EXPECT_EQ(added->imgIcon->sortingOrder, 8 - i);
    EXPECT_EQ(added->posFl, &rig.lm->posMove);
  }
  EXPECT_EQ(rig.lm->countFoodNew, 2);
  EXPECT_EQ(rig.lm->listFood.size(), 10u);

  // The next entry would be 6 + 2 = 8, one past the last, so neither the count nor the list
  // changes.
  rig.lm->LoadDataFoodNew();  // past the end of the plan: nothing
  EXPECT_EQ(rig.lm->countFoodNew, 2);
  EXPECT_EQ(rig.lm->listFood.size(), 10u);
}

}  // namespace
