// One snake from head to tail on the game's board: assembly and skins, the tap test and the
// obstacle rays, the slide and the route to a slot, the bounce-back, the VIP-slot flight, and
// eating and departure.
#include <gtest/gtest.h>

#include <memory>

#include "SnakeRig.h"
#include "game/gameplay/BangChuyenManager.h"

namespace {

using game::SnakeManager;
using game::SnakeType;
using snaketest::kFrame;
using snaketest::SnakeDef;
using snaketest::SnakeRig;

// Default tolerance for positions and directions. Checks on angles or on bodies that have just
// trailed into place pass a looser one of their own.
constexpr float kEps = 1e-4f;

// All three axes count here, so a snake or segment left at the wrong depth fails too.
void ExpectNear(eng::Vec3 a, eng::Vec3 b, float eps = kEps) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Facing of an object in the board plane (its local +x in world space).
eng::Vec3 FacingOf(const eng::GameObject* o) {
  return o->Right();
}

// Where a parked snake faces: the tuning's angle_SnakeMoveDone, a turn about z.
eng::Vec3 ParkedFacing(const SnakeRig& rig) {
  // Turns the z angle into a unit vector, which can be compared with Right() without caring
  // whether an angle reads as -90 or 270. An angle of 90 gives (0, 1, 0).
  const float z = rig.tuning.angle_SnakeMoveDone.z * eng::kDeg2Rad;
  return {std::cos(z), std::sin(z), 0};
}

// Reads the layout point in its parent's space, so the result does not depend on where the snake
// stands or which way it faces.
float LocalX(const SnakeManager* s, int k) {
  return s->parentBody->Child(k)->LocalPosition().x;
}

// Point k must lie at x_BodyStart + k * delta_X_Body. A coiled body fails at the first stacked
// point: with bodyStart 3, point 3 sits at two spacings instead of three.
bool LaidOutInLine(const SnakeManager* s) {
  for (int k = 0; k < s->parentBody->ChildCount(); ++k)
    if (std::fabs(LocalX(s, k) - (s->x_BodyStart + s->delta_X_Body * static_cast<float>(k))) > kEps)
      return false;
  return true;
}

// =================================================================================================
// Assembly and skins
// =================================================================================================

TEST(SnakeAssembly, LayoutPointsStackBeyondBodyStartUntilLaidOut) {
  SnakeRig rig;
  SnakeDef d;
  d.sumFood = 6;  // 7 layout points
  d.bodyStart = 3;
  SnakeManager* s = rig.AddSnake(d);
  ASSERT_EQ(s->parentBody->ChildCount(), 7);
  // Size 6 takes the _6 spacing.
  EXPECT_FLOAT_EQ(s->x_BodyStart, rig.tuning.x_BodyStart_6);
  EXPECT_FLOAT_EQ(s->delta_X_Body, rig.tuning.delta_X_Body_6);
  EXPECT_FALSE(s->parentBody->ActiveSelf()) << "layout points are never drawn";

  // With bodyStart 3 the points 0, 1 and 2 are spread out, so the stack lies on point bodyStart -
  // 1 = 2, two spacings behind the start value.
  const float x2 = s->x_BodyStart + 2 * s->delta_X_Body;
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(LocalX(s, k), s->x_BodyStart + k * s->delta_X_Body, kEps) << k;
  for (int k = 3; k < 7; ++k) EXPECT_NEAR(LocalX(s, k), x2, kEps) << "point " << k << " stacks on point 2";

  // Laying out moves the stacked points to their own places along local x and leaves y and z at 0,
  // so the body runs straight along the snake's axis.
  s->LoadPosBody(true, SnakeType::Normal);
  EXPECT_TRUE(LaidOutInLine(s));
  for (int k = 0; k < 7; ++k) {
    EXPECT_FLOAT_EQ(s->parentBody->Child(k)->LocalPosition().y, 0);
    EXPECT_FLOAT_EQ(s->parentBody->Child(k)->LocalPosition().z, 0);
  }
}

// The points gather on the parent's origin itself, not on point bodyStart - 1 as in a coiled
// Normal snake. The checks come after one frame, when the snake has had its first update.
TEST(SnakeAssembly, GaraSnakeGathersItsBodyHidesItsArrowAndWaitsOnItsLayer) {
  SnakeRig rig;
  SnakeDef d;
  d.type = SnakeType::Gara;
  SnakeManager* s = rig.AddSnake(d);
  rig.Step();
  for (int k = 0; k < s->parentBody->ChildCount(); ++k)
    ExpectNear(s->parentBody->Child(k)->LocalPosition(), {0, 0, 0});
  EXPECT_FALSE(s->objArrow->ActiveSelf());
  EXPECT_FALSE(s->objQuestion->ActiveSelf());
  EXPECT_EQ(s->gameObject()->Layer(), game::layers::kInGarage);
}

// A question snake hides its arrow as a garage snake does, but it stays on the ordinary snake
// layer and shows its mark.
TEST(SnakeAssembly, QuestionSnakeShowsItsQuestionMark) {
  SnakeRig rig;
  SnakeDef d;
  d.type = SnakeType::Question;
  SnakeManager* s = rig.AddSnake(d);
  rig.Step();
  EXPECT_FALSE(s->objArrow->ActiveSelf());
  EXPECT_TRUE(s->objQuestion->ActiveSelf());
  EXPECT_EQ(s->gameObject()->Layer(), game::layers::kSnake);
}

// Checks two moments. The flags, the slot index and the holder must be right as soon as the snake
// is added; the speeds are read after the first frame has run.
TEST(SnakeAssembly, CreationSetsTheRestingStateAndABodyHolderAtTheTop) {
  SnakeRig rig;
  SnakeDef d;
  d.id = 7;
  d.position = {1, 2, 0};
  SnakeManager* s = rig.AddSnake(d);
  // -1 stands for no slot. Index 0 cannot serve for that, because it is the VIP slot.
  EXPECT_EQ(s->indexParkUse, -1);
  EXPECT_TRUE(s->canClick);
  EXPECT_FALSE(s->onMove || s->goPark() || s->onDone() || s->fullFood() || s->doneMovePark());
  EXPECT_EQ(s->gameManager, rig.gm);
  ASSERT_NE(s->bodyPartsHolder, nullptr);
  EXPECT_EQ(s->bodyPartsHolder->Name(), "Snake_7-BodyPartsHolder");
  // With no parent, the holder does not inherit the head's movement or turn. The segments trail
  // behind by following their targets, and whatever shifts the whole snake has to move head and
  // holder both.
  EXPECT_EQ(s->bodyPartsHolder->Parent(), nullptr);
  ExpectNear(s->bodyPartsHolder->Position(), {1, 2, 0});

  rig.Step();  // first frame
  EXPECT_FLOAT_EQ(s->speedMove, rig.tuning.speedSnakeMove);
  EXPECT_FLOAT_EQ(s->speedRotate, rig.tuning.speedSnakeRotate);
  EXPECT_FLOAT_EQ(s->speedDayChuyen, rig.tuning.speedSnakeDayChuyen);
  EXPECT_FALSE(s->exportData);
}

// Export mode swaps the move and rotate speeds for their export values and sets the conveyor speed
// to 0, so a conveyor would not carry the snake.
TEST(SnakeAssembly, ExportModeTakesTheExportSpeeds) {
  SnakeRig rig;
  rig.tuning.exportLevel = true;
  SnakeManager* s = rig.AddSnake({});
  rig.Step();
  EXPECT_TRUE(s->exportData);
  EXPECT_FLOAT_EQ(s->speedMove, rig.tuning.speedSnakeMoveExport);
  EXPECT_FLOAT_EQ(s->speedRotate, rig.tuning.speedSnakeRotateExport);
  EXPECT_FLOAT_EQ(s->speedDayChuyen, 0);
}

TEST(SnakeAssembly, SegmentsAreAddedOnePerFrameWithTheirTargetsAndFollowTimes) {
  SnakeRig rig;
  rig.tuning.timeBodyFl = 0.1f;
  SnakeDef d;
  d.sumFood = 6;
  d.position = {0.5f, -1, 0};
  d.angle = 30;
  SnakeManager* s = rig.AddSnake(d);
  EXPECT_TRUE(s->listBody.empty()) << "nothing is built before the first frame";
  for (int frame = 1; frame <= 8; ++frame) {
    rig.Step();
    // The first frame yields two segments and each later one adds one more, up to the 7 layout
    // points: frame 1 gives 2, frame 6 gives 7, and frames 7 and 8 must add nothing.
    EXPECT_EQ(s->listBody.size(), static_cast<size_t>(std::min(frame + 1, 7))) << "after frame " << frame;
  }
  ASSERT_EQ(s->listBody.size(), 7u);
  for (int i = 0; i < 7; ++i) {
    game::BodySnakeManager* b = s->listBody[static_cast<size_t>(i)];
    EXPECT_EQ(b->bodyIndex, i);
    EXPECT_EQ(b->snakeParent, s);
    EXPECT_EQ(b->gameObject()->Parent(), s->bodyPartsHolder);
    // The base follow time of 0.1 is scaled by place: 1.4 for the first segment, 1.1 for the last
    // and 1 for those between, giving 0.14, 0.11 and 0.1.
    float want = i == 0 ? 0.14f : (i == 6 ? 0.11f : 0.1f);
    EXPECT_NEAR(b->timeFollow, want, 1e-6) << "segment " << i;
    // The segments form a chain: the first follows the head part and each other one follows the
    // segment before it, so their order in listBody matters.
    eng::GameObject* target = i == 0 ? s->headPart : s->listBody[static_cast<size_t>(i - 1)]->gameObject();
    EXPECT_EQ(b->target, target) << "segment " << i;
    // Placed on its layout point, turned like its target.
    ExpectNear(b->gameObject()->Position(), s->parentBody->Child(i)->Position());
    ExpectNear(FacingOf(b->gameObject()), FacingOf(target));
    ExpectNear(b->body2D->gameObject()->LocalEulerAngles(), {0, 0, 90}, 1e-3f);
  }
}

TEST(SnakeAssembly, ASingleLayoutPointMakesOneTailSegmentFollowingTheHead) {
  SnakeRig rig;
  rig.tuning.timeBodyFl = 0.1f;
  SnakeDef d;
  d.bodyStart = 1;
  SnakeManager* s = rig.AddSnake(d);
  // Keep only one layout point.
  while (s->parentBody->ChildCount() > 1) rig.engine->Destroy(s->parentBody->Child(1));
  // The surplus layout points are destroyed before this first frame, because the segments are
  // built from the points that exist once frames run.
  rig.Step(3);
  ASSERT_EQ(s->listBody.size(), 1u);
  EXPECT_EQ(s->listBody[0]->target, s->headPart);
  // Segment 0 is both first and last here. The tail factor wins over the first segment's 1.4, so
  // the result is 0.11 and not 0.14.
  EXPECT_NEAR(s->listBody[0]->timeFollow, 0.11f, 1e-6) << "the last point takes the tail's 1.1 factor";
}

struct SkinSet {
  std::vector<std::unique_ptr<eng::Sprite>> owned;
  // The returned pointer stays valid while `owned` grows, since the vector moves the unique_ptrs
  // and not the sprites. The skin records hold plain pointers, so this set remains the owner.
  const eng::Sprite* Make(const std::string& name) {
    owned.push_back(std::make_unique<eng::Sprite>());
    owned.back()->name = name;
    return owned.back().get();
  }
  // Replaces every family of the game flow's skin records with named sprites.
  void Fill(game::GameManager* gm) {
    // Each name spells out its lookup: "body6_3_2" is size 6, colour index 3, piece 2. A wrong
    // choice of size, colour or piece therefore shows up directly in the failed comparison.
    for (auto [size, head, body] :
         {std::tuple{4, &gm->skinHead_4, &gm->skinBody_4}, std::tuple{6, &gm->skinHead_6, &gm->skinBody_6},
          std::tuple{10, &gm->skinHead_10, &gm->skinBody_10}}) {
      // assign leaves exactly one fresh skin record, so nothing loaded before survives and index 0
      // is the one skin to choose from.
      head->listSkin.assign(1, {});
      body->listSkin.assign(1, {});
      body->listSkin[0].colorSkin.resize(game::kColorCount);
      for (int c = 0; c < game::kColorCount; ++c) {
        head->listSkin[0].sprSkin.push_back(Make("head" + std::to_string(size) + "_" + std::to_string(c)));
        for (int piece = 0; piece < 3; ++piece)
          body->listSkin[0].colorSkin[static_cast<size_t>(c)].sprSkin.push_back(
              Make("body" + std::to_string(size) + "_" + std::to_string(c) + "_" + std::to_string(piece)));
      }
    }
    gm->headQuestion_4 = Make("q4");
    gm->headQuestion_6 = Make("q6");
    gm->headQuestion_10 = Make("q10");
    for (auto [size, body] : {std::pair{4, &gm->bodyQuestion_4}, std::pair{6, &gm->bodyQuestion_6},
                              std::pair{10, &gm->bodyQuestion_10}}) {
      // The old sprites must go first, because push_back would otherwise put the named ones after
      // them and pieces 0 to 2 would still be the former pictures.
      body->sprSkin.clear();
      for (int piece = 0; piece < 3; ++piece)
        body->sprSkin.push_back(Make("qbody" + std::to_string(size) + "_" + std::to_string(piece)));
    }
  }
};

std::string NameOf(const eng::Sprite* s) {
  return s ? s->name : "<none>";
}

// The first segment takes piece 0 and the last takes piece 2. Question snakes get the question set
// of their size whatever their colour, yet skinID still holds the real colour index.
TEST(SnakeAssembly, SkinsFollowColourSizeAndKind) {
  struct Case {
    game::SnakeColor color;
    int sumFood;
    SnakeType type;
    std::string head, firstBody, tail;
  };
  const Case cases[] = {
      {game::SnakeColor::Blue, 6, SnakeType::Normal, "head6_3", "body6_3_0", "body6_3_2"},
      {game::SnakeColor::Sky, 4, SnakeType::Normal, "head4_9", "body4_9_0", "body4_9_2"},
      {game::SnakeColor::NoColor, 10, SnakeType::Normal, "head10_0", "body10_0_0", "body10_0_2"},
      {game::SnakeColor::Green, 10, SnakeType::Question, "q10", "qbody10_0", "qbody10_2"},
      {game::SnakeColor::Pink, 6, SnakeType::Question, "q6", "qbody6_0", "qbody6_2"},
  };
  for (const Case& c : cases) {
    SnakeRig rig;
    SkinSet skins;
    // The named sprites are in place before the snake is added, so they are what it finds whether
    // it picks its skin on creation or in a later frame.
    skins.Fill(rig.gm);
    SnakeDef d;
    d.color = c.color;
    d.sumFood = c.sumFood;
    d.type = c.type;
    SnakeManager* s = rig.AddSnake(d);
    rig.Settle({s});
    SCOPED_TRACE(std::string(game::SnakeColorName(c.color)) + " size " + std::to_string(c.sumFood));
    EXPECT_EQ(s->skinID, game::ColorIndexOf(c.color));
    EXPECT_EQ(NameOf(s->head2D->sprite), c.head);
    EXPECT_EQ(s->head2D->sortingOrder, 1);
    EXPECT_EQ(NameOf(s->listBody.front()->body2D->sprite), c.firstBody);
    EXPECT_EQ(NameOf(s->listBody.back()->body2D->sprite), c.tail);
    // The tail's outline must use the same sprite as the tail itself, or the two shapes would not
    // match.
    EXPECT_EQ(s->listBody.back()->OutLineBody2D->sprite, s->listBody.back()->body2D->sprite);
  }
}

TEST(SnakeAssembly, TongueStartsAfterARandomDelayOfAtMostFiveSeconds) {
  SnakeRig rig;
  std::vector<SnakeManager*> snakes;
  for (int i = 0; i < 8; ++i) {
    SnakeDef d;
    d.position = {-4.0f + static_cast<float>(i), 0, 0};
    d.id = i + 1;
    d.angle = 90;
    snakes.push_back(rig.AddSnake(d));
  }
  // -1 marks a tongue not yet seen running. Time in the rig does not go below 0, so the sign alone
  // tells the two cases apart.
  std::vector<double> startedAt(snakes.size(), -1);
  rig.StepUntil(
      [&] {
        bool all = true;
        for (size_t i = 0; i < snakes.size(); ++i) {
          // The sign test keeps the first time an enabled tongue is seen. Without it every later
          // frame would overwrite the start time.
          if (startedAt[i] < 0 && snakes[i]->animLuoi->Enabled()) startedAt[i] = rig.engine->Time();
          all = all && startedAt[i] >= 0;
        }
        return all;
      },
      6);
  // The starting values lie outside what can be recorded: the wait lasts 6 seconds, so any start
  // time is below 10 and the first one replaces it.
  double first = 10, last = 0;
  for (double t : startedAt) {
    ASSERT_GE(t, 0) << "every tongue starts";
    // Three frames of slack cover the frames that pass before a delay begins and the rounding of
    // its end to a whole frame.
    EXPECT_LE(t, 5.0 + 3 * kFrame);
    first = std::min(first, t);
    last = std::max(last, t);
  }
  // Eight equal delays would give a difference of 0, so this fails if the delay is fixed or shared
  // between the snakes.
  EXPECT_GT(last - first, 0.1) << "the tongues are out of step";
}

TEST(SnakeAssembly, ExportListsTheHeadThenEverySegment) {
  SnakeRig rig;
  SnakeDef d;
  d.position = {1, 1, 0};
  d.angle = 45;
  SnakeManager* s = rig.AddSnake(d);
  rig.Settle({s});
  // Positions and angles are two parallel lists: entry 0 of both is the head and entry j + 1 is
  // listBody[j].
  auto pos = s->ExportPos();
  auto ang = s->ExportAngle();
  ASSERT_EQ(pos.size(), 5u);
  ASSERT_EQ(ang.size(), 5u);
  ExpectNear(pos[0], {1, 1, 0});
  EXPECT_NEAR(ang[0].z, 45, 1e-3);
  for (size_t j = 0; j < 4; ++j) {
    ExpectNear(pos[j + 1], s->listBody[j]->gameObject()->Position());
    ExpectNear(ang[j + 1], s->listBody[j]->gameObject()->EulerAngles(), 1e-3f);
  }
}

// =================================================================================================
// Tap test and obstacle rays
// =================================================================================================

// A snake lying across another's way: vertical, over `at`.
SnakeDef Crossing(eng::Vec3 at, int id = 2) {
  SnakeDef d;
  d.id = id;
  // The head is raised because the body trails down from it. For `at` = (3, 0, 0) the head is at
  // (3, 0.75) and the capsule covers y = 0, where a snake sliding along the x axis meets it.
  d.position = at + eng::Vec3{0, 0.75f, 0};  // its capsule spans y from about at.y - 0.9 to at.y + 1.1
  d.angle = 90;
  return d;
}

// `arrange` spoils one condition on a snake that could otherwise be tapped. It is null where the
// snake's type alone is the reason for the refusal.
struct RefusalCase {
  const char* name;
  std::function<void(SnakeRig&, SnakeManager*)> arrange;
  SnakeType type = SnakeType::Normal;
};

TEST(SnakeTap, RefusedTapsChangeNothing) {
  const RefusalCase cases[] = {
      {"a garage snake", nullptr, SnakeType::Gara},
      {"a question snake", nullptr, SnakeType::Question},
      {"the pointer is over the interface", [](SnakeRig& rig, SnakeManager*) { rig.PointerOverInterface(); }},
      {"taps are locked", [](SnakeRig& rig, SnakeManager*) { rig.gm->lockAllSnake = true; }},
      {"the Shuffle booster is running",
       [](SnakeRig& rig, SnakeManager*) { rig.dataLevel->on_UseBooster_Shuffle = true; }},
      {"the belt has not settled", [](SnakeRig& rig, SnakeManager*) { rig.lm->doneMoveFood = false; }},
      {"auto-play is running", [](SnakeRig& rig, SnakeManager*) { rig.lm->on_UseBooster_AutoPlay = true; }},
      {"the snake is moving", [](SnakeRig&, SnakeManager* s) { s->onMove = true; }},
      {"the snake is done", [](SnakeRig&, SnakeManager* s) { s->stage.Put(game::Stage::Gone); }},
      {"the snake holds a slot", [](SnakeRig&, SnakeManager* s) { s->stage.Put(game::Stage::Sliding); }},
      {"the snake refuses taps", [](SnakeRig&, SnakeManager* s) { s->canClick = false; }},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    SnakeRig rig;
    SnakeDef d;
    d.type = c.type;
    d.angle = 90;
    SnakeManager* s = rig.AddLevel({d})[0];
    rig.Settle({s});
    rig.Ready();
    // Runs after Ready, so the condition it breaks is not put right again before the tap.
    if (c.arrange) c.arrange(rig, s);
    // Taken after arrange, since some cases set these flags themselves: "the snake is moving" has
    // onMove true, and the Sliding stage makes goPark true. The tap must leave them as they were
    // found.
    const bool wasMoving = s->onMove, wasGoPark = s->goPark();
    const eng::Vec3 pos = s->gameObject()->Position();
    SnakeRig::Tap(s);
    rig.Step(5);
    EXPECT_FALSE(rig.gm->startGame) << "a refused tap does not start the level";
    EXPECT_EQ(s->indexParkUse, -1);
    EXPECT_EQ(s->onMove, wasMoving);
    EXPECT_EQ(s->goPark(), wasGoPark);
    // In a coiled body layout points 2 and 4 share one place. An accepted tap would spread them
    // two spacings apart.
    EXPECT_NEAR(LocalX(s, 4), LocalX(s, 2), kEps) << "the body stays coiled";
    for (int i = 1; i <= 4; ++i) EXPECT_TRUE(rig.parks[static_cast<size_t>(i)]->canUse);
    EXPECT_EQ(rig.Pulses(eng::HapticKind::LightImpact), 0);
    // The case that sets onMove by hand may carry the snake along during the five frames, so its
    // position is not compared.
    if (!wasMoving) ExpectNear(s->gameObject()->Position(), pos);
  }
}

// The tested snake stands at the origin facing +x. Each case puts something in or near that line
// before the rays are cast.
TEST(SnakeTap, ObstacleRaysSeeOnlyTheNearestTaggedColliderAndNotTheSnakeItself) {
  struct Case {
    const char* name;
    std::function<void(SnakeRig&)> arrange;
    bool blocked;
  };
  const Case cases[] = {
      {"nothing ahead", [](SnakeRig&) {}, false},
      {"a snake ahead",
       [](SnakeRig& rig) {
         rig.AddSnake(Crossing({3, 0, 0}));
       },
       true},
      {"a garage ahead",
       [](SnakeRig& rig) {
         // The garage counts through its tag. The same kind of block without a tag appears further
         // down and does not block.
         rig.AddBlock({3, 0, 0}, {0.5f, 0.5f}, "Gara");
       },
       true},
      {"a snake beyond 100 units",
       [](SnakeRig& rig) {
         rig.AddSnake(Crossing({101, 0, 0}));
       },
       false},
      {"a snake behind",
       [](SnakeRig& rig) {
         rig.AddSnake(Crossing({-4, 0, 0}));
       },
       false},
      {"an untagged collider hides a snake behind it",
       [](SnakeRig& rig) {
         // The block at x = 2 is met before the snake at x = 3.5. The nearest hit decides, and as
         // it carries no tag that blocks, the way counts as clear.
         rig.AddBlock({2, 0, 0}, {0.2f, 2});
         rig.AddSnake(Crossing({3.5f, 0, 0}));
       },
       false},
      {"a snake on a layer the rays do not see",
       [](SnakeRig& rig) {
         SnakeManager* o = rig.AddSnake(Crossing({3, 0, 0}));
         // The snake stands exactly where it blocks in the earlier case. The layer is the one
         // difference, so this shows that snakes on their way to a slot do not block others.
         o->gameObject()->SetLayer(game::layers::kOnRoute);
       },
       false},
      // Only the side ray at +0.28 (0.92 of the radius) meets this one: a thin snake lying along the
      // way, just off the centre line.
      {"only one side ray meets a snake",
       [](SnakeRig& rig) {
         SnakeDef d;
         d.id = 2;
         d.position = {4, 0.45f, 0};
         d.angle = 0;
         SnakeManager* o = rig.AddSnake(d);
         // Works on a copy of the shape, so the collider changes only when SetShape hands it back.
         eng::ShapeDef thin = o->boxBody->Shape();
         thin.radius = 0.25f;  // spans y 0.2 to 0.7: the centre ray passes below it
         o->boxBody->SetShape(thin);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SnakeRig rig;
    SnakeManager* s = rig.AddSnake({});
    c.arrange(rig);
    rig.Settle({s});
    EXPECT_EQ(s->Check_Obstacle(), c.blocked);
  }
}

// The ray must pass over its own snake's capsule and go on to the next hit. Stopping there would
// either report the snake as its own obstacle or hide what lies ahead.
TEST(SnakeTap, ARayStartingBehindTheSnakeLooksPastItsOwnCapsule) {
  SnakeRig rig;
  SnakeManager* s = rig.AddSnake({});
  // An origin behind the tail: the ray crosses the snake's own capsule first.
  s->posRaycast1->SetLocalPosition({-3, 0, 0});
  rig.Settle({s});
  EXPECT_FALSE(s->Check_Obstacle());
  // No frame runs between adding this snake and casting the rays, so a new collider has to be
  // visible to them at once.
  rig.AddSnake(Crossing({3, 0, 0}));
  EXPECT_TRUE(s->Check_Obstacle()) << "what lies beyond its own capsule is still seen";
}

// An accepted tap starts the level and lays the body out before it is known whether a slot is
// free. With none, the snake stays put and can be tapped again.
TEST(SnakeTap, FirstAcceptedTapWithNoFreeSlotLeavesTheSnakeRestingButStartsTheLevel) {
  for (bool blocked : {false, true}) {
    SCOPED_TRACE(blocked ? "blocked" : "free");
    SnakeRig rig;
    SnakeManager* s = rig.AddSnake({});
    if (blocked) rig.AddSnake(Crossing({3, 0, 0}));
    rig.Settle({s});
    rig.Ready();
    // Takes the four ordinary slots. Get_IndexPark_Use then returns -1, the same value
    // indexParkUse has on a snake without a slot.
    for (int i = 1; i <= 4; ++i) rig.lm->ParkUsed(i);
    ASSERT_EQ(rig.lm->Get_IndexPark_Use(), -1);
    const eng::Vec3 pos = s->gameObject()->Position();
    SnakeRig::Tap(s);
    rig.Step(10);
    EXPECT_TRUE(rig.gm->startGame);
    EXPECT_TRUE(LaidOutInLine(s));
    EXPECT_FALSE(s->onMove);
    EXPECT_FALSE(s->goPark());
    EXPECT_TRUE(s->canClick);
    EXPECT_EQ(s->indexParkUse, -1);
    // A blocked snake normally locks all taps until it has bounced back. Without a slot there is
    // no trip to end the lock, so taking it here would leave the whole board locked.
    EXPECT_FALSE(rig.gm->lockAllSnake) << "no tap lock without a slot";
    EXPECT_TRUE(rig.lm->listSnake.empty());
    ExpectNear(s->gameObject()->Position(), pos);
  }
}

// The snake slides with onMove set but goPark false, which tells a slide without a slot from a
// trip to one. No haptic pulse is sent and every slot stays free.
TEST(SnakeTap, ExportModeSlidesWithoutASlot) {
  SnakeRig rig;
  rig.tuning.exportLevel = true;
  SnakeManager* s = rig.AddSnake({});
  rig.Settle({s});
  rig.Ready();
  SnakeRig::Tap(s);
  EXPECT_TRUE(s->onMove);
  EXPECT_FALSE(s->goPark());
  EXPECT_EQ(s->indexParkUse, -1);
  EXPECT_EQ(rig.Pulses(eng::HapticKind::LightImpact), 0);
  for (int i = 1; i <= 4; ++i) EXPECT_TRUE(rig.parks[static_cast<size_t>(i)]->canUse);
}

// Like export mode this slides without reserving a slot, but the tap still gives its light pulse.
TEST(SnakeTap, ABoardWithoutFoodsSlidesWithoutASlot) {
  SnakeRig rig;
  rig.tuning.levelEatFood = false;
  SnakeManager* s = rig.AddSnake({});
  rig.Settle({s});
  rig.Ready();
  SnakeRig::Tap(s);
  EXPECT_TRUE(s->onMove);
  EXPECT_FALSE(s->goPark());
  EXPECT_EQ(s->indexParkUse, -1);
  EXPECT_EQ(rig.Pulses(eng::HapticKind::LightImpact), 1);
}

TEST(SnakeTap, AFreeSnakeBreaksItsStoneTakesTheFirstSlotAndSlides) {
  SnakeRig rig;
  SnakeDef d;
  d.position = {0, -2, 0};
  d.angle = 90;
  d.bodyStart = 2;
  SnakeManager* s = rig.AddSnake(d);
  rig.Settle({s});
  rig.Ready();
  SnakeRig::Tap(s);
  EXPECT_TRUE(rig.gm->startGame);
  EXPECT_TRUE(rig.ui->on_Hidden_AutoPlay) << "the auto-play offer is hidden";
  rig.Step();  // effects record where they were placed
  ASSERT_EQ(rig.effects.stoneBreak.size(), 1u);
  // Layout point bodyStart - 1 = 1, laid out: x_BodyStart + delta, along the snake's +x (world +y).
  ExpectNear(rig.effects.stoneBreak[0], {0, -2 + rig.tuning.x_BodyStart_4 + rig.tuning.delta_X_Body_4, 0});
  EXPECT_EQ(s->indexParkUse, 1);
  EXPECT_FALSE(rig.parks[1]->canUse);
  // The board manager's listSnake holds snakes that have a slot. It is a different list from the
  // level data's listSnake, which holds those still to be sent off.
  ASSERT_EQ(rig.lm->listSnake.size(), 1u);
  EXPECT_EQ(rig.lm->listSnake[0], s);
  EXPECT_TRUE(s->onMove && s->goPark() && !s->canClick);
  EXPECT_FALSE(s->objArrow->ActiveSelf());
  // The trigger setting and the moving layer belong to the trip. When a snake bounces, the capsule
  // stops being a trigger and the layer changes again.
  EXPECT_TRUE(s->boxBody->IsTrigger());
  EXPECT_EQ(s->gameObject()->Layer(), game::layers::kMoving);
  EXPECT_TRUE(s->animHead->Enabled());
  EXPECT_EQ(s->animHead->CurrentState(), "HeadMove");
  EXPECT_FALSE(rig.gm->lockAllSnake);
  // The place and angle at the tap are recorded before the slide changes them; a bounced snake has
  // to end up in that same pose.
  ExpectNear(s->posOld, {0, -2, 0});
  EXPECT_NEAR(s->angleOld.z, 90, 1e-3);
  EXPECT_EQ(rig.Pulses(eng::HapticKind::LightImpact), 1);
  for (auto* b : s->listBody) EXPECT_TRUE(b->onMove() && b->onGetPos);
}

// A conveyor snake takes slot 1 like any other but skips the stone effect and leaves the offer
// showing. Its type turns to Normal for the trip, while typeOld keeps what it was.
TEST(SnakeTap, AFreeConveyorSnakeNeitherBreaksAStoneNorHidesTheAutoPlayOffer) {
  SnakeRig rig;
  SnakeDef d;
  d.type = SnakeType::DayChuyen;
  d.angle = 90;
  SnakeManager* s = rig.AddSnake(d);
  rig.Settle({s});
  rig.Ready();
  SnakeRig::Tap(s);
  rig.Step();
  EXPECT_TRUE(rig.effects.stoneBreak.empty());
  EXPECT_FALSE(rig.ui->on_Hidden_AutoPlay);
  EXPECT_EQ(s->indexParkUse, 1);
  EXPECT_EQ(s->snakeType, SnakeType::Normal) << "a moving snake is Normal";
  EXPECT_EQ(s->typeOld, SnakeType::DayChuyen);
}

TEST(SnakeTap, ABlockedConveyorSnakeStopsTheConveyorAndLocksTaps) {
  SnakeRig rig;
  SnakeDef d;
  d.type = SnakeType::DayChuyen;
  SnakeManager* s = rig.AddSnake(d);
  rig.AddSnake(Crossing({3, 0, 0}));
  rig.Settle({s});
  rig.Ready();
  // Set by hand so that the tap has a running conveyor to stop. Otherwise the flag could already
  // be false and the check would prove nothing.
  rig.gm->onMoveBangChuyen = true;
  SnakeRig::Tap(s);
  EXPECT_TRUE(rig.gm->lockAllSnake);
  EXPECT_FALSE(rig.gm->onMoveBangChuyen);
  // Even a blocked snake reserves its slot first and gives it back at the hit.
  EXPECT_EQ(s->indexParkUse, 1);
}

// =================================================================================================
// The slide, the route to a slot, the trip time
// =================================================================================================

// The corner points of the top and bottom walls.
enum class Corner { TopLeft, TopRight, BottomLeft, BottomRight };

// The angle picks the wall that the snake runs into: 180 left, 0 right, 270 bottom and 90 top. For
// the bottom wall, the sign of x then picks the side to go round.
struct RouteCase {
  const char* name;
  eng::Vec3 at;
  float angle;
  // Route points after the contact point, before the slot's approach points.
  std::vector<Corner> corners;
};

TEST(SnakeRoute, AFreeSnakeReachesItsSlotByTheRouteOfTheWallItTouches) {
  using enum Corner;
  const RouteCase cases[] = {
      {"left wall", {0, 0, 0}, 180, {TopLeft}},
      {"right wall", {0, 0, 0}, 0, {TopRight}},
      {"bottom wall left of x = 0", {-2, 0, 0}, 270, {BottomLeft, TopLeft}},
      {"bottom wall right of x = 0", {2, 0, 0}, 270, {BottomRight, TopRight}},
      {"top wall", {0, 0, 0}, 90, {}},
  };
  for (const RouteCase& c : cases) {
    SCOPED_TRACE(c.name);
    SnakeRig rig;
    SnakeDef d;
    d.position = c.at;
    d.angle = c.angle;
    SnakeManager* s = rig.AddLevel({d})[0];
    rig.Settle({s});
    rig.Ready();
    SnakeRig::Tap(s);
    // colWallMove turns true at the wall, when the route has been stored but the snake is not yet
    // parked, so the route and the state on the way can be checked here.
    ASSERT_TRUE(rig.StepUntil([&] { return s->colWallMove; }, 3)) << "reaches a wall";
    EXPECT_FALSE(s->onMove);
    EXPECT_FALSE(s->boxBody->Enabled());
    EXPECT_EQ(s->gameObject()->Layer(), game::layers::kOnRoute);

    // Both walls keep their left corner in posMove[0] and their right one in posMove[1].
    // BottomRight, for example, is posMove[1] of the bottom wall.
    auto corner = [&](Corner k) {
      game::WallController* wall = k == TopLeft || k == TopRight ? rig.wallTop : rig.wallBottom;
      return wall->posMove[k == TopLeft || k == BottomLeft ? 0 : 1]->Position();
    };
    // Corners come first, then the point above or below the slot at routeY, then the slot at
    // parkY. Starting at the bottom wall that makes four points, and five with the contact point.
    std::vector<eng::Vec3> want;
    for (Corner k : c.corners) want.push_back(corner(k));
    want.push_back({rig.SlotX(1), rig.tuning.routeY, 0});
    want.push_back({rig.SlotX(1), rig.tuning.parkY, 0});
    ASSERT_EQ(s->listPosMove.size(), want.size() + 1);
    // The route starts where the snake touched the wall, on its line of travel.
    const eng::Vec3 start = s->listPosMove[0];
    // The unit vector from the start to the contact point must equal the heading, so the snake
    // slid straight. At 270 degrees that is (0, -1).
    const eng::Vec3 dir = (start - c.at).Normalized();
    ExpectNear(dir, {std::cos(c.angle * eng::kDeg2Rad), std::sin(c.angle * eng::kDeg2Rad), 0}, 1e-3f);
    const float left = rig.wallLeft->gameObject()->Position().x,
                right = rig.wallRight->gameObject()->Position().x;
    const float top = rig.wallTop->gameObject()->Position().y,
                bottom = rig.wallBottom->gameObject()->Position().y;
    // The head stops short of the wall's centre because the capsule touches first, hence the
    // margin of 0.6. Being near one wall is enough, and the direction check above already fixes
    // which.
    EXPECT_TRUE(start.x <= left + 0.6f || start.x >= right - 0.6f || start.y >= top - 0.6f ||
                start.y <= bottom + 0.6f)
        << "at a wall";
    for (size_t i = 0; i < want.size(); ++i) ExpectNear(s->listPosMove[i + 1], want[i]);

    ASSERT_TRUE(rig.StepUntil([&] { return s->doneMovePark(); }, 3)) << "arrives";
    ExpectNear(s->gameObject()->Position(), rig.SlotSpot(1));
    ExpectNear(FacingOf(s->gameObject()), ParkedFacing(rig), 1e-4f);  // angle_SnakeMoveDone
    EXPECT_FALSE(s->onMove);
    // goPark stays true in the slot: it covers the trip and the time parked. doneMovePark tells
    // the two apart.
    EXPECT_TRUE(s->goPark());
    EXPECT_EQ(s->gameObject()->Layer(), game::layers::kMoving);
    EXPECT_EQ(s->animHead->CurrentState(), "Head_Idle");
    EXPECT_FALSE(rig.parks[1]->canUse);
    EXPECT_TRUE(rig.dataLevel->listSnake.empty()) << "off the board's list on arrival (level 2)";
    // On arrival each segment must sit on its layout point and stop following. The trailing leaves
    // it close by at best, so it has to be placed there.
    for (size_t i = 0; i < s->listBody.size(); ++i) {
      eng::GameObject* p = s->parentBody->Child(static_cast<int>(i));
      ExpectNear(s->listBody[i]->gameObject()->Position(), p->Position());
      ExpectNear(FacingOf(s->listBody[i]->gameObject()), FacingOf(p));
      EXPECT_FALSE(s->listBody[i]->onMove());
    }
  }
}

// On level 1 the snake leaves the level's list on the tap itself, with no frame in between. On
// level 2, as in the route test above, the list is checked empty on arrival.
TEST(SnakeRoute, LevelOneTakesTheSnakeOffTheBoardListWhenItStarts) {
  SnakeRig rig;
  rig.gm->levelNow = 1;
  rig.store.SetInt("done_Tut", 1);
  SnakeDef d;
  d.angle = 90;
  SnakeManager* s = rig.AddLevel({d})[0];
  rig.Settle({s});
  rig.Ready();
  SnakeRig::Tap(s);
  EXPECT_TRUE(rig.dataLevel->listSnake.empty());
}

// A snake near a corner may touch a second wall. The second StartMove must leave the stored route
// alone, or the snake would be sent round from the wrong side halfway through its trip.
TEST(SnakeRoute, OnlyTheFirstWallCounts) {
  SnakeRig rig;
  SnakeManager* s = rig.AddSnake({});
  rig.Settle({s});
  // Stands in for the tap, which would normally choose the slot. StartMove needs the index to know
  // which approach points end the route.
  s->indexParkUse = 2;
  s->StartMove(rig.wallLeft);
  // A copy, not a reference, so it still holds the first route if the second call changes the
  // snake's own list.
  const auto route = s->listPosMove;
  s->StartMove(rig.wallRight);
  ASSERT_EQ(s->listPosMove.size(), route.size());
  for (size_t i = 0; i < route.size(); ++i) ExpectNear(s->listPosMove[i], route[i]);
}

// The route of 12 units at speedMovePark 6 takes 2 seconds, and timeSnakeMove is the upper limit:
// 1.5 cuts the trip to 1.5 s, while 3.0 leaves it at 2. The scale is the trip divided by 2, so
// 0.75 and 1.
TEST(SnakeRoute, TripTimeIsCappedAndTheBodyKeepsUp) {
  struct Case {
    float timeSnakeMove, trip, scale;
  };
  for (const Case c : {Case{1.5f, 1.5f, 0.75f}, Case{3.0f, 2.0f, 1.0f}}) {
    SCOPED_TRACE("timeSnakeMove " + std::to_string(c.timeSnakeMove));
    SnakeRig rig;
    rig.tuning.speedMovePark = 6;
    rig.tuning.speedSnakeMove = 12;
    rig.tuning.timeBodyFl = 0.05f;
    rig.tuning.timeSnakeMove = c.timeSnakeMove;
    SnakeManager* s = rig.AddSnake({});
    rig.Settle({s});
    // Route of length 12 in the board plane: (0, 0) -> (0, 6) -> (0, 12); depth does not count.
    game::ParkManager* park = rig.parks[3];
    park->posMovePark[0]->SetPosition({0, 6, 0});
    // The z of 5 would stretch the second leg from 6 to about 7.8 units if depth counted, and the
    // trip would last longer than expected. The snake also ends at z = 0, so the point's depth is
    // not taken over.
    park->posMovePark[1]->SetPosition({0, 12, 5});
    s->indexParkUse = 3;
    const double t0 = rig.engine->Time();
    s->StartMove(rig.wallTop);
    // The follow times shrink with the trip so the body does not fall behind. For the capped case
    // the first segment gets 0.05 * 2 * 0.7 * 0.75 = 0.0525 and the others 0.05 * 2 * 1.1 * 0.75 =
    // 0.0825.
    EXPECT_NEAR(s->listBody[0]->timeFollow, 0.05f * 2 * 0.7f * c.scale, 1e-6);
    for (size_t i = 1; i < s->listBody.size(); ++i)
      EXPECT_NEAR(s->listBody[i]->timeFollow, 0.05f * 2 * 1.1f * c.scale, 1e-6);
    ASSERT_TRUE(rig.StepUntil([&] { return s->doneMovePark(); }, 4));
    EXPECT_NEAR(rig.engine->Time() - t0, c.trip, 1.5 * kFrame);
    ExpectNear(s->gameObject()->Position(), {0, 12, 0});
  }
}

TEST(SnakeRoute, SlidingTurnsTowardTheSteeringPointAndAdvancesByAFixedStride) {
  SnakeRig rig;
  SnakeManager* s = rig.AddSnake({});
  rig.Settle({s});
  s->posStart->SetLocalPosition({1, 1, 0});  // 45 degrees off the head's axis
  const eng::Vec3 before = s->gameObject()->Position();
  // One direct call is one stride of 0.02 seconds, whatever the frame length is, so turn and
  // distance can be worked out exactly.
  s->MoveBot();
  // t = 0.02 x speedSnakeRotate (12 shipped) = 0.24 of the 45 degree difference.
  const float t = 0.02f * rig.tuning.speedSnakeRotate;
  // With the shipped rotate speed, 0.24 of 45 degrees is 10.8. The head closes in on the steering
  // point by a share of the remaining angle and does not snap to it.
  EXPECT_NEAR(s->gameObject()->EulerAngles().z, 45 * t, 1e-3);
  EXPECT_NEAR(eng::Distance(before, s->gameObject()->Position()), rig.tuning.speedSnakeMove * 0.02f, 1e-4);
  // myDirection is the full direction to the steering point, not the heading after the partial
  // turn.
  ExpectNear(s->myDirection, eng::Vec3{1, 1, 0}.Normalized());

  // The shorter way round: from 0 degrees toward -135 is clockwise.
  s->gameObject()->SetEulerAngles({0, 0, 0});
  s->posStart->SetLocalPosition({-1, -1, 0});
  s->MoveBot();
  // The turn goes 0.24 * 135 = 32.4 degrees clockwise and reads as 327.6. The long way round would
  // have given 0.24 * 225 = 54.
  EXPECT_NEAR(s->gameObject()->EulerAngles().z, 360 - 135 * t, 1e-3);
}

TEST(SnakeRoute, PauseFreezesTheSlideAndTheBody) {
  SnakeRig rig;
  SnakeDef d;
  d.position = {0, -5, 0};  // its tail clear of the bottom wall
  d.angle = 90;
  SnakeManager* s = rig.AddSnake(d);
  rig.Settle({s});
  rig.Ready();
  SnakeRig::Tap(s);
  rig.Step(6);
  ASSERT_TRUE(s->onMove);
  rig.gm->PauseLevel();
  const eng::Vec3 head = s->gameObject()->Position();
  std::vector<eng::Vec3> body;
  std::vector<size_t> trail;
  std::vector<float> vel;
  // Keeps three things for each segment: its place, the length of its trail and its speed. A pause
  // that froze only the place could still let the trail grow, and the body would jump on resuming.
  for (auto* b : s->listBody) {
    body.push_back(b->gameObject()->Position());
    trail.push_back(b->listPos.size());
    vel.push_back(b->velY);
  }
  rig.Step(30);
  ExpectNear(s->gameObject()->Position(), head);
  for (size_t i = 0; i < body.size(); ++i) {
    ExpectNear(s->listBody[i]->gameObject()->Position(), body[i]);
    EXPECT_EQ(s->listBody[i]->listPos.size(), trail[i]);
    EXPECT_FLOAT_EQ(s->listBody[i]->velY, vel[i]) << "velocities kept for the resume";
  }
  rig.gm->ContinueLevel();
  // A single frame must move both head and body again, so nothing has to build up after the pause.
  rig.Step();
  EXPECT_GT(s->gameObject()->Position().y, head.y);
  EXPECT_GT(s->listBody[0]->gameObject()->Position().y, body[0].y);
}

TEST(SnakeRoute, ConveyorSnakesRideWrapAndAcceptTapsOnlyInTheirZone) {
  SnakeRig rig;
  rig.tuning.speedSnakeDayChuyen = 1.5f;
  SnakeDef d;
  d.type = SnakeType::DayChuyen;
  d.position = {-3, -6, 0};
  d.angle = 0;
  SnakeManager* s = rig.AddSnake(d);
  eng::GameObject* loop = rig.engine->CreateObject("PosLoop");
  // Its x is where the wrap sends the snake. It lies to the left of the start at x = -3, so a wrap
  // shows as x dropping.
  loop->SetPosition({-4.5f, -6, 0});
  s->posLoopBangChuyen = loop;
  rig.AddBlock({-1, -6, 0}, {0.5f, 1}, std::string(game::tags::kDontClick), game::layers::kBoard, true);
  // The conveyor carries the snake and owns the wrap trigger; nothing else of a belt is needed.
  eng::GameObject* wrap = rig.AddBlock({3.5f, -6, 0}, {0.2f, 1}, std::string(game::tags::kWallBangChuyen),
                                       game::layers::kBoard, true);
  auto* conveyor = wrap->AddComponent<game::BangChuyenManager>();
  conveyor->listSnake = {s};
  conveyor->posLoopMove = loop;
  rig.Settle({s});
  // Cleared by hand, so the later change to true can only come from entering the zone. In spite of
  // its tag, that block is where the conveyor snake accepts taps.
  s->canClick = false;
  rig.gm->onMoveBangChuyen = true;
  rig.gm->startGame = true;

  const eng::Vec3 head0 = s->gameObject()->Position(), holder0 = s->bodyPartsHolder->Position();
  rig.StepSeconds(0.5);
  // 1.5 units per second for half a second is 0.75. The margin of 0.03 allows for about one frame
  // of travel.
  EXPECT_NEAR(s->gameObject()->Position().x - head0.x, 0.75f, 0.03f);
  // The holder is not a child of the head, so the conveyor has to move both by the same amount or
  // the body would be left behind.
  EXPECT_NEAR(s->bodyPartsHolder->Position().x - holder0.x, s->gameObject()->Position().x - head0.x, 1e-4);
  EXPECT_FLOAT_EQ(s->gameObject()->Position().y, head0.y);

  rig.gm->onMoveBangChuyen = false;
  const float stopped = s->gameObject()->Position().x;
  rig.Step(10);
  EXPECT_FLOAT_EQ(s->gameObject()->Position().x, stopped) << "the conveyor is stopped";
  rig.gm->onMoveBangChuyen = true;

  // Into the tap zone (its capsule's front reaches x = -1.5 at head x = -1.86) and out again.
  ASSERT_TRUE(rig.StepUntil([&] { return s->canClick; }, 3));
  EXPECT_GT(s->gameObject()->Position().x, -1.9f);
  ASSERT_TRUE(rig.StepUntil([&] { return !s->canClick; }, 3));
  EXPECT_GT(s->gameObject()->Position().x, -0.6f);

  // The wrap zone sends head and body holder back to the loop point's x.
  float lastX = s->gameObject()->Position().x;
  // The conveyor carries the snake to the right, so the first frame in which x is smaller than
  // before is the wrap. lastX is renewed every frame to keep the comparison between neighbouring
  // frames.
  bool wrapped = rig.StepUntil(
      [&] {
        const float x = s->gameObject()->Position().x;
        const bool back = x < lastX;
        lastX = x;
        return back;
      },
      6);
  ASSERT_TRUE(wrapped);
  // The tolerance leaves room for the ride to go on in the same frame: at 1.5 units per second one
  // frame adds about 0.025.
  EXPECT_NEAR(s->gameObject()->Position().x, -4.5f, 0.05f);
  EXPECT_NEAR(s->bodyPartsHolder->Position().x, -4.5f, 0.05f);
}

// =================================================================================================
// Bounce-back and the struck snake's nudge
// =================================================================================================

TEST(SnakeBounce, ABlockedSnakeTakesASlotBouncesFreesItAndReturnsExactly) {
  SnakeRig rig;
  SnakeDef d;
  d.id = 1;
  // An uneven place and a slight turn make the return test strict, since a snake put back on round
  // values or at angle 0 would be noticed.
  d.position = {-1, 0.3f, 0};
  d.angle = 10;
  auto snakes = rig.AddLevel({d, Crossing({3, 1, 0})});
  SnakeManager* s = snakes[0];
  SnakeManager* hit = snakes[1];
  rig.Settle(snakes);
  rig.Ready();
  const eng::Vec3 tapPos = s->gameObject()->Position();
  const eng::Vec3 tapFacing = FacingOf(s->gameObject());
  // The segments are recorded before the tap because it lays the coiled body out, and after the
  // bounce they must be coiled up again.
  std::vector<eng::Vec3> segmentsAtTap;
  for (auto* b : s->listBody) segmentsAtTap.push_back(b->gameObject()->Position());
  const eng::Vec3 hitPos = hit->gameObject()->Position();

  SnakeRig::Tap(s);
  EXPECT_TRUE(rig.gm->lockAllSnake) << "a blocked move locks every tap";
  EXPECT_EQ(s->indexParkUse, 1);
  EXPECT_FALSE(rig.parks[1]->canUse);
  rig.Step();
  EXPECT_TRUE(rig.effects.stoneBreak.empty()) << "no stone breaks for a blocked snake";
  SnakeRig::Tap(hit);
  EXPECT_FALSE(hit->goPark()) << "taps are locked meanwhile";

  ASSERT_TRUE(rig.StepUntil([&] { return !s->goPark(); }, 2)) << "hits the other snake";
  // timeColObstacle is read at the hit and then sets the limit for the way back: sliding home may
  // take about as long as sliding out, plus half a second.
  const float slid = s->timeColObstacle;
  EXPECT_GT(slid, 0.1f);
  EXPECT_FALSE(s->onMove);
  EXPECT_EQ(s->indexParkUse, -1);
  EXPECT_TRUE(rig.parks[1]->canUse) << "the slot is free at once";
  EXPECT_TRUE(rig.lm->listSnake.empty());
  EXPECT_EQ(s->gameObject()->Layer(), game::layers::kBounced);
  EXPECT_FALSE(s->boxBody->IsTrigger());
  EXPECT_EQ(s->animHead->CurrentState(), "Head_Punch");
  EXPECT_EQ(rig.Pulses(eng::HapticKind::Warning), 1);
  EXPECT_EQ(rig.services.bounces, 1);
  // The push handed to the struck snake has length 0.1 along the slide. At 10 degrees that is
  // about (0.098, 0.017).
  ExpectNear(s->direcCol, tapFacing * 0.1f);
  EXPECT_FALSE(hit->canClick) << "the struck snake is nudged";
  ExpectNear(FacingOf(s->gameObject()), tapFacing);
  rig.Step();
  ASSERT_EQ(rig.effects.snakeHit.size(), 1u);
  const eng::Vec3 spark = rig.effects.snakeHit[0];
  EXPECT_NEAR(spark.z, -1, 1e-4) << "in front of the snakes";
  // The struck snake stands upright, so its near side is its x less the collider radius. The
  // effect belongs there and not at either snake's centre.
  EXPECT_NEAR(spark.x, hitPos.x - rig.tuning.colliderRadius, 0.05f) << "on the struck snake's near side";

  ASSERT_TRUE(rig.StepUntil([&] { return s->canClick; }, slid + 0.5));
  // Compared without a tolerance, so the tapped position has to be restored as it was. Small
  // errors would otherwise add up over repeated bounces.
  EXPECT_EQ(s->gameObject()->Position(), tapPos) << "exactly where it was tapped";
  ExpectNear(FacingOf(s->gameObject()), tapFacing);
  EXPECT_FALSE(rig.gm->lockAllSnake);
  // The bounce sets the conveyor running again, undoing the stop that a blocked tap causes.
  EXPECT_TRUE(rig.gm->onMoveBangChuyen);
  EXPECT_TRUE(s->objArrow->ActiveSelf());
  EXPECT_FALSE(s->colWallMove);
  EXPECT_FALSE(s->animHead->Enabled());
  EXPECT_EQ(s->snakeType, SnakeType::Normal);
  // The head is home and can be tapped a little before the body is, so the segments get a tenth of
  // a second more to reach their places.
  rig.StepSeconds(0.1);
  for (size_t i = 0; i < segmentsAtTap.size(); ++i)
    ExpectNear(s->listBody[i]->gameObject()->Position(), segmentsAtTap[i], 1e-3f);
  ExpectNear(hit->gameObject()->Position(), hitPos);
  EXPECT_TRUE(hit->canClick);

  // Every tap is allowed again: the snake can be tapped once more, and bounces again.
  SnakeRig::Tap(s);
  EXPECT_TRUE(s->goPark());
}

TEST(SnakeBounce, TheStruckSnakeIsNudgedAlongTheImpactAndRefusesTapsMeanwhile) {
  SnakeRig rig;
  SnakeManager* s = rig.AddLevel({Crossing({0, 0, 0})})[0];
  rig.Settle({s});
  rig.Ready();
  const eng::Vec3 p1 = s->gameObject()->Position(), p2 = s->bodyPartsHolder->Position();
  const eng::Vec3 dir{0.1f, 0, 0};
  s->SnakeCol(dir, 0.05f);
  EXPECT_FALSE(s->canClick);
  // Three frames are the 0.05 seconds of the outward half, so the snake is caught at its farthest
  // point, 0.1 from where it stood.
  rig.Step(3);  // 0.05 s
  ExpectNear(s->gameObject()->Position(), p1 + dir, 0.01f);
  ExpectNear(s->bodyPartsHolder->Position(), p2 + dir, 0.01f);
  SnakeRig::Tap(s);
  EXPECT_FALSE(s->goPark()) << "no taps while nudged";
  ASSERT_TRUE(rig.StepUntil([&] { return s->canClick; }, 0.2));
  EXPECT_EQ(s->gameObject()->Position(), p1);
  // The holder moves back separately from the head and may end a frame or so later, so it is
  // checked after a few more frames.
  rig.Step(3);
  ExpectNear(s->bodyPartsHolder->Position(), p2);
  SnakeRig::Tap(s);
  EXPECT_TRUE(s->goPark());
}

// The time passed in covers one direction. 0.05 out and 0.05 back make the 0.1 seconds expected
// here.
TEST(SnakeBounce, NudgeLastsATenthOfASecond) {
  SnakeRig rig;
  SnakeManager* s = rig.AddSnake(Crossing({0, 0, 0}));
  rig.Settle({s});
  const double t0 = rig.engine->Time();
  s->SnakeCol({0, 0.1f, 0}, 0.05f);
  ASSERT_TRUE(rig.StepUntil([&] { return s->canClick; }, 0.5));
  EXPECT_NEAR(rig.engine->Time() - t0, 0.1, 2.5 * kFrame);
}

// The rays and the contact disagree on purpose: a garage snake makes the tap count as blocked and
// locks the taps, yet touching it does not cause a bounce. The lock must then be released at the
// wall, as no bounce will do it.
TEST(SnakeBounce, AGarageSnakeDoesNotStopASlidingSnakeButItsGarageDoes) {
  {
    SCOPED_TRACE("garage snake");
    SnakeRig rig;
    SnakeDef g = Crossing({3, 0, 0});
    g.type = SnakeType::Gara;
    auto snakes = rig.AddLevel({SnakeDef{}, g});
    SnakeManager* s = snakes[0];
    rig.Settle(snakes);
    rig.Ready();
    SnakeRig::Tap(s);
    EXPECT_TRUE(rig.gm->lockAllSnake) << "the rays see the garage snake";
    ASSERT_TRUE(rig.StepUntil([&] { return s->doneMovePark(); }, 4)) << "slides through and parks";
    EXPECT_EQ(rig.services.bounces, 0);
    EXPECT_FALSE(rig.gm->lockAllSnake) << "a blocked move that reached a wall gives the tap lock back";
  }
  {
    SCOPED_TRACE("garage");
    SnakeRig rig;
    SnakeManager* s = rig.AddLevel({SnakeDef{}})[0];
    rig.AddBlock({3, 0, 0}, {0.5f, 0.5f}, std::string(game::tags::kGara), game::layers::kGarage);
    rig.Settle({s});
    rig.Ready();
    SnakeRig::Tap(s);
    ASSERT_TRUE(rig.StepUntil([&] { return s->canClick; }, 3));
    EXPECT_EQ(rig.services.bounces, 1);
    EXPECT_FALSE(s->doneMovePark());
  }
}

TEST(SnakeBounce, TwoSlidingSnakesThatMeetBothComeBackWhole) {
  // Both ways are clear when they are tapped: each runs into the other while sliding, both bounce,
  // and each one's nudge of the other must not cut the other's way back short.
  SnakeRig rig;
  SnakeDef across;
  across.id = 1;
  // Both heads are 2.5 units from (0, -2), one coming from the left and one from below, so at
  // equal speed they arrive together.
  across.position = {-2.5f, -2, 0};
  across.angle = 0;
  SnakeDef up;
  up.id = 2;
  up.position = {0, -4.5f, 0};
  up.angle = 90;
  auto snakes = rig.AddLevel({across, up});
  rig.Settle(snakes);
  rig.Ready();
  std::vector<eng::Vec3> heads;
  std::vector<std::vector<eng::Vec3>> bodies;
  for (SnakeManager* s : snakes) {
    ASSERT_FALSE(s->Check_Obstacle()) << s->gameObject()->Name();
    heads.push_back(s->gameObject()->Position());
    bodies.emplace_back();
    for (auto* b : s->listBody) bodies.back().push_back(b->gameObject()->Position());
  }
  // The second tap is accepted because a snake with a clear way does not lock the others. Both are
  // tapped in the same frame, so neither gets a lead.
  for (SnakeManager* s : snakes) SnakeRig::Tap(s);
  ASSERT_TRUE(rig.StepUntil([&] { return !snakes[0]->goPark() && !snakes[1]->goPark(); }, 2)) << "they meet";
  // Both snakes count a bounce, so one meeting gives 2. A 1 would mean that one of them was only
  // nudged and went on sliding.
  EXPECT_EQ(rig.services.bounces, 2);
  ASSERT_TRUE(rig.StepUntil([&] { return snakes[0]->canClick && snakes[1]->canClick; }, 2));
  rig.StepSeconds(0.2);
  for (size_t k = 0; k < snakes.size(); ++k) {
    SnakeManager* s = snakes[k];
    SCOPED_TRACE(s->gameObject()->Name());
    ExpectNear(s->gameObject()->Position(), heads[k]);
    EXPECT_TRUE(s->objArrow->ActiveSelf());
    EXPECT_FALSE(s->animHead->Enabled());
    for (size_t i = 0; i < bodies[k].size(); ++i)
      ExpectNear(s->listBody[i]->gameObject()->Position(), bodies[k][i], 1e-3f);
  }
  for (int i = 1; i <= 4; ++i) EXPECT_TRUE(rig.parks[static_cast<size_t>(i)]->canUse);
}

// =================================================================================================
// VIP-slot flight
// =================================================================================================

TEST(SnakeVip, FliesIntoTheVipSlotOnItsTimeline) {
  SnakeRig rig;
  // The second snake lies across the way. An ordinary tap would be blocked and lock all taps, so
  // the missing lock further down shows that the flight skips the obstacle test.
  auto snakes = rig.AddLevel({SnakeDef{}, Crossing({3, 0, 0})});
  SnakeManager* s = snakes[0];
  rig.Settle(snakes);
  rig.Ready();
  rig.lm->Unlock_Park_Normal(0);  // the booster opens the VIP slot
  rig.lm->useVipPark = true;
  // The sorting orders are read before the tap, because the flight adds 20 to each of them right
  // away to lift the snake above its surroundings.
  const int headOrder = s->head2D->sortingOrder;
  std::vector<int> bodyOrder, foodOrder;
  for (auto* b : s->listBody) {
    bodyOrder.push_back(b->body2D->sortingOrder);
    foodOrder.push_back(b->objFood->GetComponent<eng::SpriteRenderer>()->sortingOrder);
  }
  const eng::Vec3 start = s->gameObject()->Position();
  const eng::Vec3 spot = rig.SlotSpot(0);

  SnakeRig::Tap(s);
  const double t0 = rig.engine->Time();
  // Steps to a time counted from the tap, not by a fixed amount, so the rounding of one step to
  // whole frames does not add to the next.
  auto at = [&](double t) { rig.StepSeconds(t0 + t - rig.engine->Time()); };
  EXPECT_FALSE(rig.lm->useVipPark) << "the booster is spent";
  EXPECT_EQ(s->indexParkUse, 0);
  EXPECT_FALSE(rig.parks[0]->canUse);
  EXPECT_FALSE(rig.gm->lockAllSnake) << "no obstacle test, no lock";
  EXPECT_TRUE(s->goPark() && !s->canClick && !s->onMove);
  EXPECT_TRUE(s->boxBody->IsTrigger());
  EXPECT_EQ(s->gameObject()->Layer(), game::layers::kOnRoute);
  // The holder hangs on the head during the flight, so the body moves, turns and grows with it. It
  // is detached again on parking, since segments follow on their own afterwards.
  EXPECT_EQ(s->bodyPartsHolder->Parent(), s->gameObject());
  EXPECT_FALSE(rig.parks[0]->namePark->Child(0)->ActiveSelf());
  EXPECT_EQ(s->head2D->sortingOrder, headOrder + 20);
  for (size_t i = 0; i < s->listBody.size(); ++i) {
    EXPECT_EQ(s->listBody[i]->body2D->sortingOrder, bodyOrder[i] + 20);
    EXPECT_EQ(s->listBody[i]->objFood->GetComponent<eng::SpriteRenderer>()->sortingOrder, foodOrder[i] + 20);
  }
  // No frame has run since the tap, so the snake object already faces its parked way before it
  // starts to fly.
  ExpectNear(FacingOf(s->gameObject()), ParkedFacing(rig));

  // The timeline is probed two frames before and after each change: growing until 0.2 s, flying
  // until 0.7 s, shrinking until 0.9 s. The gap keeps frame rounding from deciding the result.
  at(0.2 - 2 * kFrame);
  ExpectNear(s->gameObject()->Position(), start);  // turning and growing first
  at(0.2 + 2 * kFrame);
  EXPECT_NEAR(s->gameObject()->LocalScale().x, 1.2f, 1e-4);
  EXPECT_NE(s->gameObject()->Position(), start) << "flying";
  at(0.7 - 2 * kFrame);
  EXPECT_GT(eng::Distance(s->gameObject()->Position(), spot), 0.01f);
  EXPECT_NEAR(s->gameObject()->LocalScale().x, 1.2f, 1e-4) << "still grown";
  at(0.7 + 2 * kFrame);
  ExpectNear(s->gameObject()->Position(), spot);
  for (size_t i = 0; i < s->listBody.size(); ++i) {
    eng::GameObject* p = s->parentBody->Child(static_cast<int>(i));
    ExpectNear(s->listBody[i]->gameObject()->Position(), p->Position());
    ExpectNear(s->listBody[i]->body2D->gameObject()->LocalEulerAngles(), {0, 0, 90}, 1e-3f);
  }
  // Reaching the spot is not yet parking. The snake counts as parked only after it has shrunk
  // back, so it cannot be fed at the larger size.
  EXPECT_FALSE(s->doneMovePark());
  at(0.9 - 2 * kFrame);
  EXPECT_FALSE(s->doneMovePark());
  EXPECT_LT(s->gameObject()->LocalScale().x, 1.2f) << "shrinking";
  at(0.9 + 3 * kFrame);
  EXPECT_TRUE(s->doneMovePark()) << "parked at 0.9 s";
  EXPECT_NEAR(s->gameObject()->LocalScale().x, 1, 1e-5);
  EXPECT_EQ(s->bodyPartsHolder->Parent(), nullptr);
  for (size_t i = 0; i < s->listBody.size(); ++i)
    ExpectNear(s->listBody[i]->gameObject()->Position(),
               s->parentBody->Child(static_cast<int>(i))->Position());
}

// If the VIP snake stayed on the level's list, the win test would still see a snake to send off
// and the level could not end. Both moments of removal are covered, level 1 and later.
TEST(SnakeVip, TheVipSnakeLeavesTheBoardListLikeAnyOtherSoTheLastOneWinsTheLevel) {
  for (int level : {1, 2}) {
    SCOPED_TRACE("level " + std::to_string(level));
    SnakeRig rig;
    rig.gm->levelNow = level;
    rig.store.SetInt("done_Tut", 1);
    SnakeManager* s = rig.AddLevel({SnakeDef{}})[0];
    rig.Settle({s});
    rig.Ready();
    rig.lm->Unlock_Park_Normal(0);
    rig.lm->useVipPark = true;
    SnakeRig::Tap(s);
    // As on the way in through the walls: level 1 at the start, later levels once parked.
    EXPECT_EQ(rig.dataLevel->listSnake.empty(), level == 1);
    ASSERT_TRUE(rig.StepUntil([&] { return s->doneMovePark(); }, 2));
    EXPECT_TRUE(rig.dataLevel->listSnake.empty());
    for (int i = 0; i < 4; ++i) s->EatFood();
    // True right after the fourth food with no frame in between, while the snake itself still has
    // to swallow and leave.
    EXPECT_TRUE(rig.lm->onDone) << "the last snake's last food wins the level";
    ASSERT_TRUE(rig.StepUntil([&] { return s->onDone(); }, 2));
  }
}

// =================================================================================================
// Eating and departure
// =================================================================================================

// A size-4 snake parked in slot 1.
struct ParkedSnake {
  SnakeRig rig;
  SnakeManager* s = nullptr;
  ParkedSnake() {
    SnakeDef d;
    d.angle = 90;
    s = rig.AddLevel({d})[0];
    rig.Settle({s});
    rig.Ready();
    SnakeRig::Tap(s);
    // The result is not asserted here, because a fatal googletest assertion cannot be used in a
    // constructor. doneMovePark tells a test whether the snake really got to its slot.
    rig.StepUntil([&] { return s->doneMovePark(); }, 3);
  }
};

// Follows two counters. countFood rises the moment a food is given and decides when the snake is
// full; countFoodMove rises 0.1 seconds later, when the food is swallowed and the segment is
// marked done.
TEST(SnakeEat, SizeFourTimeline) {
  ParkedSnake p;
  SnakeRig& rig = p.rig;
  SnakeManager* s = p.s;
  ASSERT_TRUE(s->doneMovePark());
  rig.lm->onMoveBangChuyen_Food = true;  // the belt runs; the win display stops it
  const int coins0 = rig.gm->valueCoin;
  const int level0 = rig.gm->levelNow;

  for (int food = 0; food < 3; ++food) {
    s->EatFood();
    EXPECT_EQ(s->countFood, food + 1) << "counted at once";
    EXPECT_EQ(s->countFoodMove, food);
    EXPECT_FALSE(s->listBody[static_cast<size_t>(food)]->done);
    rig.StepSeconds(0.1 + kFrame);
    EXPECT_EQ(s->countFoodMove, food + 1) << "swallowed 0.1 s later";
    EXPECT_TRUE(s->listBody[static_cast<size_t>(food)]->done);
    EXPECT_EQ(s->animHead->CurrentState(), "Head_Eat");
    // A pause longer than the swallow time, so each food is finished before the next and the
    // counters can be checked one food at a time.
    rig.StepSeconds(0.4);
  }
  EXPECT_EQ(rig.Pulses(eng::HapticKind::Success), 3);
  for (size_t i = 0; i < s->listBody.size(); ++i)
    EXPECT_EQ(s->listBody[i]->objFood->ActiveSelf(), i < 3) << "food icon on segment " << i;
  EXPECT_FALSE(s->fullFood());
  // Size 4 less the 3 foods counted so far leaves 1.
  EXPECT_EQ(s->Get_FoodLoss(), 1);
  EXPECT_FALSE(rig.parks[1]->canUse);

  s->EatFood();
  EXPECT_TRUE(s->fullFood()) << "full at once";
  // The slot is freed on the last food and not on departure, so another snake could be given it
  // while this one is still swallowing.
  EXPECT_TRUE(rig.parks[1]->canUse) << "its slot is free at once";
  EXPECT_TRUE(rig.lm->listSnake.empty());
  EXPECT_TRUE(rig.lm->onDone) << "the win test ran and the level is won";
  EXPECT_EQ(rig.gm->levelNow, level0 + 1);
  EXPECT_EQ(rig.gm->valueCoin, coins0) << "pays only once it has swallowed";
  // The snake still needs the index after giving the slot up: its way out runs along the x of slot
  // 1.
  EXPECT_EQ(s->indexParkUse, 1) << "keeps the index of the freed slot";

  const eng::Vec3 parkedAt = s->gameObject()->Position();
  rig.StepSeconds(0.1 + kFrame);
  EXPECT_TRUE(s->listBody[3]->done);
  EXPECT_EQ(rig.gm->valueCoin, coins0 + 4) << "4 coins";
  EXPECT_FALSE(s->onMove);
  // The segments follow again although the head's onMove stays false, because leaving runs along a
  // stored route and is not a slide.
  for (auto* b : s->listBody) EXPECT_TRUE(b->onMove()) << "the body follows the head out";
  ASSERT_EQ(rig.effects.coin.size(), 1u);
  ExpectNear(rig.effects.coin[0], parkedAt + eng::Vec3{0, 0, -2});
  // The way out has two points, a start and the exit straight beyond the slot at exitY.
  ASSERT_EQ(s->listPosMove.size(), 2u);
  ExpectNear(s->listPosMove[1], {rig.SlotX(1), rig.tuning.exitY, 0});

  // Another food for a full snake does nothing.
  s->EatFood();
  // The count stays at 4, so a late food cannot run past the segments or pay the coins twice.
  EXPECT_EQ(s->countFood, 4);

  rig.Step(2);
  EXPECT_GT(s->gameObject()->Position().y, parkedAt.y) << "leaving";
  // exitY - parkY (8) units at speedMovePark.
  ASSERT_TRUE(rig.StepUntil([&] { return s->onDone(); }, 1));
  EXPECT_FALSE(s->gameObject()->ActiveSelf());
  EXPECT_FALSE(s->bodyPartsHolder->ActiveSelf());
  EXPECT_FALSE(s->animHead->Enabled());
  EXPECT_FALSE(rig.lm->onMoveBangChuyen_Food) << "the win display has started";
}

TEST(SnakeEat, FoodsArrivingCloseTogetherAreEachSwallowedATenthLater) {
  ParkedSnake p;
  SnakeManager* s = p.s;
  for (int i = 0; i < 4; ++i) {
    s->EatFood();
    p.rig.Step();
  }
  EXPECT_TRUE(s->fullFood());
  // Four foods one frame apart take about 0.07 seconds, less than the 0.1 a swallow needs, so the
  // snake is full while foods are still on their way down.
  EXPECT_LT(s->countFoodMove, 4);
  EXPECT_EQ(p.rig.gm->valueCoin, 0);
  p.rig.StepSeconds(0.1 + kFrame);
  EXPECT_EQ(s->countFoodMove, 4);
  // Full is reached by counting and payment by swallowing. The coins come once, with the fourth
  // swallow, and not once per food.
  EXPECT_EQ(p.rig.gm->valueCoin, 4) << "only the last swallow pays";
  // Segments 0 to 3 took a food each. Any segment after them is the tail end and must stay
  // unmarked.
  for (auto* b : s->listBody) EXPECT_EQ(b->done, b->bodyIndex < 4);
}

TEST(SnakeEat, TheVipSnakeHidesTheSlotLabelWhenItLeaves) {
  SnakeRig rig;
  SnakeManager* s = rig.AddLevel({SnakeDef{}})[0];
  rig.Settle({s});
  rig.Ready();
  rig.lm->Unlock_Park_Normal(0);
  rig.lm->useVipPark = true;
  SnakeRig::Tap(s);
  ASSERT_TRUE(rig.StepUntil([&] { return s->doneMovePark(); }, 2));
  // Checked first, because a label that was already hidden would make the final check pass without
  // the snake having done anything.
  ASSERT_TRUE(rig.parks[0]->namePark->ActiveSelf());
  for (int i = 0; i < 4; ++i) s->EatFood();
  rig.StepSeconds(0.1 + kFrame);
  EXPECT_FALSE(rig.parks[0]->namePark->ActiveSelf());
}

TEST(SnakeEat, SentOutWithoutATapItSlidesAsAfterOne) {
  for (SnakeType type : {SnakeType::Normal, SnakeType::DayChuyen}) {
    SCOPED_TRACE(std::string(game::SnakeTypeName(type)));
    SnakeRig rig;
    SnakeDef d;
    d.type = type;
    d.angle = 90;
    SnakeManager* s = rig.AddLevel({d})[0];
    rig.Settle({s});
    rig.Ready();
    rig.gm->StartGame();  // the auto-play marks the level started before it sends a snake out
    // The caller picks the slot here. Slot 1 is free, so ending up in 2 shows that the given index
    // is used and not looked up again.
    s->SnakeOutDone(2);
    rig.Step();
    // The stone follows the same rule as after a tap: a Normal snake breaks it and a conveyor
    // snake does not, even though both slide as Normal.
    EXPECT_EQ(rig.effects.stoneBreak.size(), type == SnakeType::DayChuyen ? 0u : 1u);
    EXPECT_EQ(s->indexParkUse, 2);
    EXPECT_FALSE(rig.parks[2]->canUse);
    EXPECT_EQ(rig.lm->listSnake.size(), 1u);
    EXPECT_TRUE(LaidOutInLine(s));
    EXPECT_EQ(s->typeOld, type);
    ASSERT_TRUE(rig.StepUntil([&] { return s->doneMovePark(); }, 3));
    ExpectNear(s->gameObject()->Position(), rig.SlotSpot(2));
  }
}

}  // namespace
