// Body segments: the critically damped follower, trails and retracing, the resting and moving
// poses, the skin pieces and draw orders, and the swell that runs down the body.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "SnakeRig.h"

namespace {

using game::BodySnakeManager;
using game::SmoothDamp;
using game::SnakeManager;
using snaketest::SnakeDef;
using snaketest::SnakeRig;

// Each axis is compared on its own, so eps is a limit per component and not a distance. The same
// helper checks positions, scales, directions and angles in degrees.
void ExpectNear(eng::Vec3 a, eng::Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// The spring written out in double precision, straight from its definition.
double ReferenceDamp(double current, double target, double& velocity, double smoothTime, double dt) {
  // The floor keeps omega finite for a zero or negative time. At 0.0001 omega is 20000, so a step
  // of 0.02 gives x = 400 and leaves a gap of only about 0.00003 out of 1.
  smoothTime = std::max(0.0001, smoothTime);
  const double omega = 2 / smoothTime;
  const double x = omega * dt;
  // The polynomial stands in for e^x, so decay is close to e^-x and stays between 0 and 1 for any
  // step that isn't negative.
  const double decay = 1 / (1 + x + 0.48 * x * x + 0.235 * x * x * x);
  const double change = current - target;
  const double temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  double out = target + (change + temp) * decay;
  // True when the result has passed the target in the direction of travel. From 0 to 1 at velocity
  // 100 the raw result is about 1.76, so it becomes 1 and the velocity is dropped. With current
  // equal to target the left side is false, so only a result above the target is let through.
  if ((target - current > 0) == (out > target)) {
    out = target;
    velocity = 0;
  }
  return out;
}

TEST(BodySegmentSmoothDamp, MatchesTheSpringAndNeverOvershoots) {
  struct Case {
    float current, target, velocity, smoothTime, dt;
  };
  const Case cases[] = {
      {0, 1, 0, 0.3f, 0.02f},        // at rest, pulled toward the target
      {0, 1, 2, 0.3f, 0.02f},        // already moving toward it
      {0, 1, -3, 0.3f, 1 / 60.0f},   // moving away from it
      {5, -2, 0, 0.05f, 1 / 60.0f},  // downward
      {0, 1, 0, 0, 0.02f},           // smoothing time raised to 0.0001: lands on the target
      {0, 1, 0, -1, 0.02f},          // likewise for a negative time
      {0, 1, 100, 0.3f, 0.02f},      // so fast it would pass the target: clamped, at rest
      {1, 1, 0, 0.3f, 0.02f},        // on the target
      {0.2f, 0.2f, 5, 0.1f, 0.02f},  // on the target but moving: the step may leave it
      {0, 1, 0, 0.3f, 0},            // no time passes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("from " + std::to_string(c.current) + " to " + std::to_string(c.target) + " v " +
                 std::to_string(c.velocity) + " T " + std::to_string(c.smoothTime) + " dt " +
                 std::to_string(c.dt));
    // Both functions rewrite the velocity they are handed, so each needs its own copy of the
    // starting value.
    float v = c.velocity;
    double rv = c.velocity;
    const float out = SmoothDamp(c.current, c.target, v, c.smoothTime, c.dt);
    const double ref = ReferenceDamp(c.current, c.target, rv, c.smoothTime, c.dt);
    EXPECT_NEAR(out, ref, 1e-5);
    // The velocity is checked too because a follower feeds it into its next step, where a wrong
    // value would show up only later.
    EXPECT_NEAR(v, rv, 1e-4);
    EXPECT_TRUE(std::isfinite(out) && std::isfinite(v));
  }
  // One step worked by hand: 0 -> 1, at rest, smoothing 0.3 s, step 0.02 s.
  float v = 0;
  // Here omega = 6.6667, x = 0.13333 and decay = 0.87533. The result is 1 - 1.13333 * 0.87533 =
  // 0.00796, and the velocity left is 6.6667 * 0.13333 * 0.87533 = 0.778.
  EXPECT_NEAR(SmoothDamp(0, 1, v, 0.3f, 0.02f), 0.0079571f, 1e-6);
  EXPECT_NEAR(v, 0.7780729f, 1e-5);
}

TEST(BodySegmentSmoothDamp, ApproachesMonotonicallyAndSettlesOnTheTarget) {
  for (float smoothTime : {0.01f, 0.05f, 0.3f, 1.0f}) {
    // The velocity lives outside the step loop because the motion is smooth only if each step
    // continues from the last one. It starts again at zero for each smoothing time.
    float x = -3, v = 0, last = x;
    // 2000 steps of 1/60 s are about 33 s, many times the longest smoothing time of 1 s, so even
    // the slowest follower has time to settle.
    for (int i = 0; i < 2000; ++i) {
      x = SmoothDamp(x, 4, v, smoothTime, 1 / 60.0f);
      // No tolerance is needed, since a step that would pass the target returns the target itself.
      ASSERT_LE(x, 4) << "overshoot at step " << i << " with smoothing " << smoothTime;
      ASSERT_GE(x, last) << "turned back at step " << i;
      last = x;
    }
    EXPECT_NEAR(x, 4, 1e-3) << smoothTime;
  }
}

// A rig with one settled snake of size 4 (5 segments).
struct SegmentRig {
  SnakeRig rig;
  SnakeManager* s = nullptr;
  explicit SegmentRig(SnakeDef d = {}) {
    s = rig.AddSnake(d);
    rig.Settle({s});
  }
  // A size of 4 gives five segments, so valid indices run from 0 to 4. The index isn't checked
  // here.
  BodySnakeManager* Seg(int i) const { return s->listBody[static_cast<size_t>(i)]; }
};

TEST(BodySegment, LoadDataPlacesTheSegmentOnItsPointTurnedLikeItsTarget) {
  SnakeDef d;
  d.position = {1, -2, 0};
  d.angle = 120;
  SegmentRig r(d);
  eng::GameObject* point = r.s->parentBody->Child(2);
  // A scale other than 1 shows that the segment takes its size from the point, because an
  // untouched scale would fail the check below.
  point->SetLocalScale({0.8f, 0.8f, 1});
  // A freshly created segment is used so that the value set at creation can be read before
  // LoadData runs.
  eng::GameObject* seg = r.rig.engine->Instantiate("BodySnake", {}, {});
  auto* b = seg->GetComponent<BodySnakeManager>();
  EXPECT_FLOAT_EQ(b->timeGetPos, r.rig.tuning.timeBaseGetPos) << "set at creation";
  b->LoadData(r.s->headPart, 2, r.s, 0.2f, 0, point, r.s->bodyPartsHolder);
  EXPECT_EQ(b->target, r.s->headPart);
  EXPECT_EQ(b->bodyIndex, 2);
  EXPECT_EQ(b->snakeParent, r.s);
  EXPECT_FLOAT_EQ(b->timeFollow, 0.2f);
  EXPECT_EQ(seg->Parent(), r.s->bodyPartsHolder);
  ExpectNear(seg->Position(), point->Position());
  ExpectNear(seg->LossyScale(), {0.8f, 0.8f, 1});
  ExpectNear(seg->Right(), r.s->headPart->Right());
  // This is the local turn of the resting pose, the same one that OnOffMove(false) restores.
  ExpectNear(b->body2D->gameObject()->LocalEulerAngles(), {0, 0, 90}, 1e-3f);
}

TEST(BodySegment, PiecesAndDrawOrdersOfASizeFourBody) {
  SegmentRig r;
  // Name the three pieces of the Red skin so they can be told apart.
  eng::Sprite first, middle, tail;
  first.name = "first", middle.name = "middle", tail.name = "tail";
  auto& body = r.rig.gm->skinBody_4;
  body.listSkin.resize(1);
  // One entry per colour keeps every colour index valid, though only colour 0 is given pictures
  // here.
  body.listSkin[0].colorSkin.resize(game::kColorCount);
  body.listSkin[0].colorSkin[0].sprSkin = {&first, &middle, &tail};
  const char* want[] = {"first", "middle", "middle", "middle", "tail"};
  ASSERT_EQ(r.s->listBody.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    BodySnakeManager* b = r.Seg(i);
    // The snake was built before the skin table was changed, so each segment has to pick its
    // picture again.
    b->ChangeSkin(0);
    ASSERT_NE(b->body2D->sprite, nullptr);
    EXPECT_EQ(b->body2D->sprite->name, want[i]) << i;
    EXPECT_EQ(b->OutLineBody2D->sprite, b->body2D->sprite);
    // Steps of two leave a free order for the food. Segment 1 has its body at -2 and its food at
    // -1, between its own body and the body of segment 0 at 0.
    EXPECT_EQ(b->body2D->sortingOrder, -2 * i);
    EXPECT_EQ(b->objFood->GetComponent<eng::SpriteRenderer>()->sortingOrder, 1 - 2 * i);
  }
  EXPECT_EQ(r.Seg(3)->body2D->sortingOrder, -6);
  EXPECT_EQ(r.Seg(3)->objFood->GetComponent<eng::SpriteRenderer>()->sortingOrder, -5);
}

TEST(BodySegment, TrailSamplesEveryThirdFixedFrameStartingWhereItBegan) {
  SegmentRig r;
  BodySnakeManager* b = r.Seg(0);
  r.rig.tuning.timeBaseGetPos = 0.05f;
  r.s->headPart->SetLocalPosition({2, 0, 0});  // something to chase
  const eng::Vec3 start = b->gameObject()->Position();
  // Starting to move also starts the trail, with the current position as its first sample.
  b->OnOffMove(true, 10);
  ASSERT_EQ(b->listPos.size(), 1u);
  ExpectNear(b->listPos[0], start);
  // The segment took its interval when it was created, before the tuning was changed above, so the
  // new value has to be set on it as well.
  b->timeGetPos = r.rig.tuning.timeBaseGetPos;
  std::vector<size_t> sizes;
  for (int frame = 1; frame <= 9; ++frame) {
    r.rig.engine->Frame(0.02f);
    sizes.push_back(b->listPos.size());
  }
  // With an interval of 0.05 s and frames of 0.02 s, the third frame is the first to pass it, at
  // 0.06 s. The wait then starts afresh without carrying over the extra 0.01 s, which puts the
  // next samples at frames 6 and 9.
  EXPECT_EQ(sizes, (std::vector<size_t>{1, 1, 2, 2, 2, 3, 3, 3, 4}));
  EXPECT_GT(b->gameObject()->Position().x, start.x) << "follows its target";
}

TEST(BodySegment, PausedFollowersNeitherMoveNorSampleAndResumeWithTheirVelocity) {
  SegmentRig r;
  BodySnakeManager* b = r.Seg(0);
  r.s->headPart->SetLocalPosition({2, 1, 0});
  b->OnOffMove(true, 10);
  // A few steps give the segment some velocity, so the checks below can tell a kept velocity from
  // one reset to zero.
  r.rig.Step(4);
  const eng::Vec3 p = b->gameObject()->Position();
  const float vx = b->velX, vy = b->velY;
  const size_t n = b->listPos.size();
  r.rig.gm->speedPauseGame = 0;
  r.rig.Step(30);
  ExpectNear(b->gameObject()->Position(), p);
  EXPECT_EQ(b->listPos.size(), n);
  EXPECT_FLOAT_EQ(b->velX, vx);
  EXPECT_FLOAT_EQ(b->velY, vy);
  r.rig.gm->speedPauseGame = 0.5f;  // anything but exactly 1 holds them
  r.rig.Step(5);
  ExpectNear(b->gameObject()->Position(), p);
  r.rig.gm->speedPauseGame = 1;
  float expectX = p.x;
  // The prediction works on a copy because SmoothDamp writes to its velocity argument, and the
  // segment's own value must stay as it is until the real step runs.
  float v = vx;
  expectX = SmoothDamp(expectX, r.s->headPart->Position().x, v, b->timeFollow, r.rig.engine->DeltaTime());
  r.rig.Step();
  EXPECT_NEAR(b->gameObject()->Position().x, expectX, 1e-5) << "the kept velocity carries on";
}

TEST(BodySegment, FollowingFacesTheTargetInTheBoardPlane) {
  SegmentRig r;
  BodySnakeManager* b = r.Seg(0);
  r.s->headPart->SetLocalPosition({1, 3, 0});
  b->OnOffMove(true, 10);
  r.rig.Step();
  // The direction is measured after the step, from where the segment now stands.
  const eng::Vec3 toTarget = (r.s->headPart->Position() - b->gameObject()->Position()).Normalized();
  ExpectNear(b->gameObject()->Forward(), toTarget, 1e-4f);
  EXPECT_FLOAT_EQ(b->gameObject()->Position().z, 0) << "depth is kept";
  // The body picture lies in the board plane while moving.
  EXPECT_NEAR(std::fabs(b->body2D->gameObject()->Forward().z), 1, 1e-4) << "picture faces the camera";
}

TEST(BodySegment, StartingToMoveFacesTheTargetAtOnceSoTheBodyNeverShowsEdgeOn) {
  SegmentRig r;
  BodySnakeManager* b = r.Seg(0);
  r.s->headPart->SetLocalPosition({1, 3, 0});
  b->OnOffMove(true, 10);  // no frame has run yet
  // The pose has to come from OnOffMove itself, because no follow step has run that could have
  // turned the segment.
  const eng::Vec3 toTarget = (r.s->headPart->Position() - b->gameObject()->Position()).Normalized();
  ExpectNear(b->gameObject()->Forward(), toTarget, 1e-4f);
  // The absolute value accepts a picture facing along the depth axis either way. Edge-on, it would
  // be near 0.
  EXPECT_NEAR(std::fabs(b->body2D->gameObject()->Forward().z), 1, 1e-4) << "picture faces the camera";
}

TEST(BodySegment, MovingAndRestingPoses) {
  SegmentRig r;
  BodySnakeManager* b = r.Seg(1);
  auto same = [](eng::Quat a, eng::Quat q) {
    // A quaternion and its negative are the same rotation, so a dot product of 1 or -1 counts as
    // equal.
    return std::fabs(std::fabs(a.x * q.x + a.y * q.y + a.z * q.z + a.w * q.w) - 1) < 1e-5f;
  };
  b->OnOffMove(true, 7);
  EXPECT_TRUE(b->onMove() && b->onGetPos);
  EXPECT_FLOAT_EQ(b->speedRotate, 7);
  // A moving segment points its forward axis at the target, within the board plane. The extra -90
  // degrees about y turn the picture back to face the camera.
  EXPECT_TRUE(same(b->body2D->gameObject()->LocalRotation(), eng::Quat::Euler({0, -90, 90})));
  b->OnOffMove(false, 3);
  EXPECT_FALSE(b->onMove());
  EXPECT_FLOAT_EQ(b->speedRotate, 3);
  EXPECT_TRUE(same(b->body2D->gameObject()->LocalRotation(), eng::Quat::Euler({0, 0, 90})));
}

TEST(BodySegment, RetracingRunsTheTrailBackwardsInTheGivenTime) {
  SegmentRig r;
  BodySnakeManager* b = r.Seg(0);
  eng::GameObject* o = b->gameObject();
  o->SetPosition({0, 0, 0});
  // This starts the trail at the origin. The two points pushed next complete a path with two legs
  // of 2 units each.
  b->Start_GetPos();
  b->listPos.push_back({0, 2, 0});
  b->listPos.push_back({2, 2, 0});
  o->SetPosition({2, 2, 0});
  b->FollowPos(0.4f);
  EXPECT_FALSE(b->onMove());
  EXPECT_FALSE(b->onGetPos);
  ASSERT_EQ(b->listPos.size(), 3u);
  // The trail is turned round in place, so its newest sample comes first and its size stays at 3.
  ExpectNear(b->listPos.front(), {2, 2, 0});
  // The whole way is 4 units in 0.4 s, so half the time reaches the corner. At that speed a frame
  // covers about 0.17 units, more than the tolerance, so even one frame of error would fail.
  r.rig.StepSeconds(0.2);
  ExpectNear(o->Position(), {0, 2, 0}, 0.05f);  // half way along (2, 2) -> (0, 2) -> (0, 0)
  // One frame more than the remaining time makes sure the end is reached, and the tight default
  // tolerance then asks for the first sample itself.
  r.rig.StepSeconds(0.2 + 1.0 / 60);
  ExpectNear(o->Position(), {0, 0, 0});
}

TEST(BodySegment, ASingleSampleTrailIsAStraightWayBack) {
  SegmentRig r;
  BodySnakeManager* b = r.Seg(0);
  eng::GameObject* o = b->gameObject();
  o->SetPosition({1, 1, 0});
  b->Start_GetPos();
  o->SetPosition({3, 1, 0});
  // With only one sample the way leads from the current position to it: 2 units in 0.5 s, so x is
  // 2 after half the time.
  b->FollowPos(0.5f);
  r.rig.StepSeconds(0.25);
  ExpectNear(o->Position(), {2, 1, 0}, 0.05f);
  r.rig.StepSeconds(0.25 + 1.0 / 60);
  ExpectNear(o->Position(), {1, 1, 0});
}

TEST(BodySegment, ASwellRunsDownTheBodyShowingTheFilledSegmentsFood) {
  SegmentRig r;
  ASSERT_EQ(r.s->listBody.size(), 5u);
  // Both flags must be set before the swell starts, because it shows food only on the segments
  // that are done as it passes them.
  r.Seg(0)->done = true;
  r.Seg(1)->done = true;
  r.Seg(0)->BodyScaleEatFood();
  EXPECT_TRUE(r.Seg(0)->anim->Enabled());
  r.rig.StepSeconds(0.6);
  EXPECT_EQ(r.Seg(0)->anim->PlayCount("Scale_Body_0"), 1);
  EXPECT_EQ(r.Seg(0)->anim->PlayCount("Scale_Body_1"), 0);
  int middle = 0;
  for (int i = 1; i < 5; ++i) {
    EXPECT_EQ(r.Seg(i)->anim->PlayCount("Scale_Body_0"), 0);
    // The first segment plays a clip of its own and the four behind it share the other one, so
    // their plays add up to 4.
    middle += r.Seg(i)->anim->PlayCount("Scale_Body_1");
  }
  EXPECT_EQ(middle, 4);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(r.Seg(i)->objFood->ActiveSelf(), i < 2) << i;
}

// A snake skips its segments' follow step while none of them moves, so its count of moving segments
// must follow every way a segment starts or stops, and a segment moving on a resting snake must
// still follow.
TEST(BodySegment, ItsSnakeCountsTheMovingSegmentsThroughEveryStartAndStop) {
  SegmentRig r;
  SnakeManager* s = r.s;
  // Counts afresh from the segments themselves, to be compared with the number the snake keeps up
  // to date.
  auto moving = [&] {
    int n = 0;
    for (BodySnakeManager* b : s->listBody) n += b->onMove() ? 1 : 0;
    return n;
  };
  struct Step {
    const char* what;
    std::function<void()> act;
    int want;
  };
  // The steps share one snake and run in order, so each expected count builds on the state left by
  // the one before. The repeats show that a start or stop counts once only. When the snake stops,
  // two segments are already at rest, and the count must go from 3 to 0 and not below.
  const std::vector<Step> steps = {
      {"at rest", [] {}, 0},
      {"the snake sets off", [&] { s->OnOffMove(true); }, 5},
      {"and again", [&] { s->OnOffMove(true); }, 5},
      {"one segment retraces its trail", [&] { r.Seg(0)->FollowPos(0.2f); }, 4},
      {"the same segment again", [&] { r.Seg(0)->FollowPos(0.2f); }, 4},
      {"one segment stopped", [&] { r.Seg(1)->OnOffMove(false, 1); }, 3},
      {"the snake stops", [&] { s->OnOffMove(false); }, 0},
      {"one segment starts its trail", [&] { r.Seg(3)->Start_GetPos(); }, 1},
      {"and again", [&] { r.Seg(3)->Start_GetPos(); }, 1},
  };
  for (const Step& step : steps) {
    step.act();
    EXPECT_EQ(s->movingBodies, step.want) << step.what;
    EXPECT_EQ(moving(), step.want) << step.what;
  }

  // The one moving segment of a resting snake still chases its target.
  eng::GameObject* seg = r.Seg(3)->gameObject();
  const eng::Vec3 goal = r.Seg(3)->target->Position();
  // The segment starts 1.5 units from its target and must close to within 1 in 30 frames, which it
  // can't do if the snake skips its follow step.
  seg->SetPosition(goal + eng::Vec3{1.5f, 0, 0});
  r.rig.Step(30);
  EXPECT_LT(std::fabs(seg->Position().x - goal.x), 1.0f) << "it followed";

  // Loaded into another snake while moving, it counts there and no longer here.
  snaketest::SnakeDef other;
  other.id = 2;
  other.position = {0, 4, 0};
  SnakeManager* t = r.rig.AddSnake(other);
  r.rig.Settle({t});
  // The segment is still moving during the load, so one is taken from the old snake's count and
  // one added to the new snake's.
  r.Seg(3)->LoadData(t->headPart, 3, t, 0.2f, 0, nullptr, t->bodyPartsHolder);
  EXPECT_EQ(s->movingBodies, 0);
  EXPECT_EQ(t->movingBodies, 1);
}

}  // namespace
