// Tweens: targets reached exactly at the duration, OutQuad by default, shortest-way rotation, delay,
// completion once, kill, pause/play, paths (length, constant speed, facing), destroyed targets and
// chaining from a completion.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace {

using eng::Ease;
using eng::Engine;
using eng::GameObject;
using eng::PathMode;
using eng::Tween;
using eng::Vec3;

// Runs tweens on an engine stepped in fixed frames of 1/60 s and checks positions, rotations and
// completions against frame numbers worked out by hand. Each case builds its own Engine, starts
// tweens through engine.Tweens(), advances with Frames and reads the object back, so nothing
// carries over from one case to the next. Durations are whole numbers of frames, which lets a
// completion be pinned to one FrameCount value. The completion callbacks write into locals
// captured by reference, so those locals must stay in scope while frames run.
constexpr float kFrame = 1.0f / 60.0f;

// Angles as angles: 350 and -10 are the same.
float AngleGap(float a, float b) {
  // The remainder drops full turns, then the smaller of the two arcs is taken: 350 and 10 differ
  // by 340, so the gap is 20. Results lie between 0 and 180.
  float d = std::fmod(std::fabs(a - b), 360.0f);
  return std::min(d, 360.0f - d);
}

// Steps frame by frame instead of in one long jump, so callbacks fire on the frame they belong to.
// A count of zero or less runs nothing.
void Frames(Engine& engine, int n) {
  for (int i = 0; i < n; ++i) engine.Frame(kFrame);
}

// --- Reaching the target ---------------------------------------------------------------------------

enum class Kind { Move, LocalMove, Rotate, Scale };

// Both vectors are in the space that Read uses for the kind: world units for Move, parent units
// for LocalMove, degrees for Rotate.
struct KindCase {
  const char* name;
  Kind kind;
  Vec3 start;
  Vec3 target;
};

// Must read the same property that Launch animates for that kind. A new Kind needs a case here, in
// Launch and in the switch that sets the start.
Vec3 Read(const GameObject* o, Kind k) {
  switch (k) {
    case Kind::Move:
      return o->Position();
    case Kind::LocalMove:
      return o->LocalPosition();
    case Kind::Rotate:
      return o->EulerAngles();
    case Kind::Scale:
      return o->LocalScale();
  }
  return {};
}

Tween* Launch(Engine& e, GameObject* o, Kind k, Vec3 to, float seconds) {
  switch (k) {
    case Kind::Move:
      return e.Tweens().Move(o, to, seconds);
    case Kind::LocalMove:
      return e.Tweens().LocalMove(o, to, seconds);
    case Kind::Rotate:
      return e.Tweens().Rotate(o, to, seconds);
    case Kind::Scale:
      return e.Tweens().Scale(o, to, seconds);
  }
  // Reached only with a value outside the enumerators; the caller chains OnComplete straight onto
  // the result, so every real kind has to return above.
  return nullptr;
}

TEST(TweenMotion, EachKindReachesItsTargetExactlyAtTheDuration) {
  // Values such as 0.7 and -2.3 have no exact float form, so start + (target - start) can round to
  // a neighbour of the target. The exact comparison below therefore asks the last frame to land on
  // the target itself. The rotation from 10 to 250 goes the short way, down 120 degrees.
  const KindCase kinds[] = {
      {"Move", Kind::Move, {0.1f, -0.3f, 2}, {0.7f, 1.9f, 2}},
      {"LocalMove", Kind::LocalMove, {1, 1, 0}, {-2.3f, 0.35f, 0.1f}},
      {"Rotate", Kind::Rotate, {0, 0, 10}, {0, 0, 250}},
      {"Scale", Kind::Scale, {1, 1, 1}, {0.3f, 1.7f, 1}},
  };
  for (const KindCase& k : kinds) {
    // These are 3, 6, 30 and 60 frames.
    for (float seconds : {0.05f, 0.1f, 0.5f, 1.0f}) {
      SCOPED_TRACE(std::string(k.name) + " over " + std::to_string(seconds) + " s");
      Engine engine;
      // The offset tells local from world: the LocalMove target (-2.3, 0.35) is (2.7, -0.65) in
      // the world, so mixing up the two spaces fails.
      GameObject* parent = engine.CreateObject("Parent");  // LocalMove runs under a moved parent
      parent->SetLocalPosition({5, -1, 0});
      GameObject* obj = engine.CreateObject("O", k.kind == Kind::LocalMove ? parent : nullptr);
      switch (k.kind) {
        case Kind::Move:
          obj->SetPosition(k.start);
          break;
        case Kind::LocalMove:
          obj->SetLocalPosition(k.start);
          break;
        case Kind::Rotate:
          obj->SetEulerAngles(k.start);
          break;
        case Kind::Scale:
          obj->SetLocalScale(k.start);
          break;
      }
      int completions = 0;
      uint64_t completedAt = 0;
      Launch(engine, obj, k.kind, k.target, seconds)->OnComplete([&] {
        ++completions;
        completedAt = engine.FrameCount();
      });
      // Rounded, not truncated, since a product that falls just under a whole number would lose a
      // frame.
      const int frames = static_cast<int>(std::lround(seconds * 60));
      Frames(engine, frames - 1);
      EXPECT_EQ(completions, 0);
      // OutQuad is nearly flat at the end, but one frame early it is still short of the target:
      // after 59 of 60 frames it has covered 1 - (1/60)^2, about 0.9997 of the way.
      Vec3 before = Read(obj, k.kind);
      EXPECT_FALSE(before == k.target) << "arrived a frame early";
      engine.Frame(kFrame);
      EXPECT_EQ(completions, 1);
      EXPECT_EQ(completedAt, static_cast<uint64_t>(frames));
      Vec3 v = Read(obj, k.kind);
      if (k.kind == Kind::Rotate) {
        // Compared as angles with a tolerance, because the same rotation may read back as 250 or
        // -110.
        EXPECT_LT(AngleGap(v.z, k.target.z), 1e-3f);
        EXPECT_LT(AngleGap(v.x, k.target.x) + AngleGap(v.y, k.target.y), 1e-3f);
      } else {
        EXPECT_EQ(v, k.target) << v.x << ", " << v.y << ", " << v.z;
      }
      // Extra frames give a finished tween the chance to fire again; a count of zero shows that it
      // has also left the system.
      Frames(engine, 10);
      EXPECT_EQ(completions, 1) << "completion runs once";
      EXPECT_EQ(engine.Tweens().Count(), 0u);
    }
  }
}

TEST(TweenMotion, DefaultEaseIsOutQuad) {
  struct Case {
    const char* name;
    bool setLinear;
    float midpoint;  // x after half the time, moving 0 -> 10
  };
  // OutQuad is 1 - (1 - t)^2, so half the time gives 0.75 of the distance, 7.5 of 10. Linear gives
  // 5.
  const Case cases[] = {{"default", false, 7.5f}, {"Linear", true, 5.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    GameObject* obj = engine.CreateObject("O");
    Tween* t = engine.Tweens().Move(obj, {10, 0, 0}, 1.0f);
    if (c.setLinear) t->SetEase(Ease::Linear);
    Frames(engine, 30);
    EXPECT_NEAR(obj->Position().x, c.midpoint, 1e-3);
    Frames(engine, 30);
    EXPECT_EQ(obj->Position().x, 10.0f);
  }
  EXPECT_EQ(eng::kDefaultEase, Ease::OutQuad);
  EXPECT_FLOAT_EQ(eng::Evaluate(Ease::OutQuad, 0.5f), 0.75f);
  // Curves may overshoot in between, as OutBack and OutElastic do, but each must start at 0 and
  // finish at 1 or a tween would jump at its ends.
  for (Ease e : {Ease::Linear, Ease::OutQuad, Ease::InOutQuad, Ease::OutCubic, Ease::OutBack, Ease::OutBounce,
                 Ease::OutElastic, Ease::InOutSine}) {
    EXPECT_NEAR(eng::Evaluate(e, 0), 0, 1e-6) << static_cast<int>(e);
    EXPECT_NEAR(eng::Evaluate(e, 1), 1, 1e-6) << static_cast<int>(e);
  }
}

TEST(TweenMotion, RotateTakesTheShorterWayRoundOnEachAxis) {
  struct Case {
    float from, to, midpoint;
  };
  // 10 to 350 is +340 the long way and -20 the short way, so halfway is 0. 0 to 270 becomes -90
  // and passes -45, which is 315. 100 to 200 is already the shorter way and stays as it is.
  const Case cases[] = {
      {10, 350, 0}, {350, 10, 0}, {0, 270, 315}, {0, 90, 45}, {270, 0, 315}, {100, 200, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
    Engine engine;
    GameObject* obj = engine.CreateObject("O");
    obj->SetEulerAngles({0, 0, c.from});
    // Linear makes half the time half the angle, which the midpoints rely on.
    engine.Tweens().Rotate(obj, {0, 0, c.to}, 1.0f)->SetEase(Ease::Linear);
    Frames(engine, 30);
    EXPECT_LT(AngleGap(obj->EulerAngles().z, c.midpoint), 1e-2f) << obj->EulerAngles().z;
    Frames(engine, 30);
    EXPECT_LT(AngleGap(obj->EulerAngles().z, c.to), 1e-3f);
  }
}

TEST(TweenMotion, DelayHoldsTheStartAndTakesTheStartingPointWhenItEnds) {
  Engine engine;
  GameObject* obj = engine.CreateObject("O");
  bool done = false;
  // Six frames of delay and six of movement, so completion falls on frame 12.
  engine.Tweens().Move(obj, {10, 0, 0}, 0.1f)->SetDelay(0.1f)->SetEase(Ease::Linear)->OnComplete([&] {
    done = true;
  });
  Frames(engine, 3);
  obj->SetPosition({4, 0, 0});  // moved by someone else during the delay
  Frames(engine, 2);
  EXPECT_EQ(obj->Position().x, 4.0f);
  Frames(engine, 1);  // 0.1 s: the delay is over, progress 0
  EXPECT_NEAR(obj->Position().x, 4.0f, 1e-4);
  Frames(engine, 3);
  // Halfway from 4 to 10 is 7. A starting point taken when the tween was made would give 5.
  EXPECT_NEAR(obj->Position().x, 7.0f, 1e-3);
  Frames(engine, 2);
  EXPECT_FALSE(done);
  Frames(engine, 1);
  EXPECT_TRUE(done);
  EXPECT_EQ(engine.FrameCount(), 12u);
  EXPECT_EQ(obj->Position().x, 10.0f);
}

TEST(TweenControl, KilledTweenNeverCompletes) {
  Engine engine;
  GameObject* obj = engine.CreateObject("O");
  GameObject* other = engine.CreateObject("Other");
  int completions = 0;
  engine.Tweens().Move(obj, {10, 0, 0}, 0.5f)->OnComplete([&] { ++completions; });
  // Still waiting out its delay when Kill runs, so the count of 2 below shows that delayed tweens
  // are killed too.
  engine.Tweens().Scale(obj, {2, 2, 2}, 0.5f)->SetDelay(1)->OnComplete([&] { ++completions; });
  engine.Tweens().Move(other, {1, 0, 0}, 0.5f);
  Frames(engine, 10);
  Vec3 where = obj->Position();
  EXPECT_EQ(engine.Tweens().Kill(obj), 2);
  EXPECT_EQ(engine.Tweens().Kill(obj), 0);
  EXPECT_EQ(engine.Tweens().Kill(nullptr), 0);
  // Two seconds, past the 1.5 s at which the delayed Scale would have ended.
  Frames(engine, 120);
  EXPECT_EQ(completions, 0);
  // A killed tween leaves the object where it was, neither finishing the move nor undoing it.
  EXPECT_EQ(obj->Position(), where);
  EXPECT_EQ(obj->LocalScale(), Vec3::One());
  EXPECT_EQ(other->Position().x, 1.0f) << "other objects' tweens are untouched";
}

TEST(TweenControl, KillFromAnotherCompletionInTheSameFrame) {
  Engine engine;
  GameObject* a = engine.CreateObject("A");
  GameObject* b = engine.CreateObject("B");
  std::vector<std::string> log;
  // Both tweens are due on frame 6. The first one made completes first and kills the other, whose
  // completion must then be dropped although its time is up.
  engine.Tweens().Move(a, {1, 0, 0}, 0.1f)->OnComplete([&] {
    log.push_back("a");
    engine.Tweens().Kill(b);
  });
  engine.Tweens().Move(b, {1, 0, 0}, 0.1f)->OnComplete([&] { log.push_back("b"); });
  Frames(engine, 10);
  EXPECT_EQ(log, (std::vector<std::string>{"a"}));
}

TEST(TweenControl, PauseAllFreezesAndPlayAllResumesWhereItWas) {
  Engine engine;
  GameObject* obj = engine.CreateObject("O");
  uint64_t completedAt = 0;
  // One unit a frame, so 30 frames, a pause of 20 and the remaining 30 put the completion on frame
  // 80.
  engine.Tweens().Move(obj, {60, 0, 0}, 1.0f)->SetEase(Ease::Linear)->OnComplete([&] {
    completedAt = engine.FrameCount();
  });
  Frames(engine, 30);
  EXPECT_NEAR(obj->Position().x, 30, 1e-3);
  engine.Tweens().PauseAll();
  Frames(engine, 20);
  EXPECT_NEAR(obj->Position().x, 30, 1e-3);
  engine.Tweens().PlayAll();
  Frames(engine, 15);
  EXPECT_NEAR(obj->Position().x, 45, 1e-3);
  Frames(engine, 15);
  EXPECT_EQ(completedAt, 80u);
  EXPECT_EQ(obj->Position().x, 60.0f);
}

// --- Paths -----------------------------------------------------------------------------------------

TEST(TweenPath, LengthIsTheSumOfSegmentsAndTopDownIgnoresDepth) {
  const std::vector<Vec3> points{{0, 0, 0}, {3, 0, 5}, {3, 4, -2}};
  struct Case {
    PathMode mode;
    float length;
  };
  // Seen from above the legs are 3 and 4 long. With depth they are (3, 0, 5) and (0, 4, -7),
  // giving the roots of 9 + 25 and 16 + 49.
  const Case cases[] = {{PathMode::TopDown2D, 7.0f}, {PathMode::Full3D, std::sqrt(34.0f) + std::sqrt(65.0f)}};
  for (const Case& c : cases) {
    Engine engine;
    GameObject* obj = engine.CreateObject("O");
    Tween* t = engine.Tweens().Path(obj, points, 1.0f, c.mode);
    EXPECT_NEAR(t->PathLength(), c.length, 1e-4) << "known as soon as the tween is made";
    engine.Frame(kFrame);
    EXPECT_NEAR(t->PathLength(), c.length, 1e-4);
  }
}

TEST(TweenPath, ConstantSpeedAlongTheSegmentsKeepingDepthAndEndingOnTime) {
  Engine engine;
  GameObject* obj = engine.CreateObject("O");
  // A depth that no path point has, so any depth copied from the path shows up.
  obj->SetPosition({0, 0, -1});
  // 7 units (3 right, then 4 up) in 0.7 s at 10 units a second: 1/6 unit a frame.
  int completions = 0;
  engine.Tweens()
      .Path(obj, {{0, 0, 0}, {3, 0, 0}, {3, 4, 9}}, 0.7f, PathMode::TopDown2D)
      ->SetEase(Ease::Linear)
      ->OnComplete([&] { ++completions; });
  struct Sample {
    int frame;
    Vec3 at;
  };
  // Frame 18 is exactly the corner, 3 units in. If each leg took an equal share of the time, x
  // would only be about 2.57 there. Frame numbers are absolute and must rise, as the loop steps by
  // their difference.
  const Sample samples[] = {
      {6, {1, 0, -1}}, {12, {2, 0, -1}}, {18, {3, 0, -1}}, {24, {3, 1, -1}}, {36, {3, 3, -1}}};
  int frame = 0;
  for (const Sample& s : samples) {
    Frames(engine, s.frame - frame);
    frame = s.frame;
    Vec3 p = obj->Position();
    EXPECT_NEAR(p.x, s.at.x, 1e-3) << "frame " << s.frame;
    EXPECT_NEAR(p.y, s.at.y, 1e-3) << "frame " << s.frame;
    EXPECT_EQ(p.z, -1.0f) << "frame " << s.frame;
  }
  Frames(engine, 41 - frame);
  EXPECT_EQ(completions, 0);
  engine.Frame(kFrame);  // frame 42 = 0.7 s
  EXPECT_EQ(completions, 1);
  EXPECT_NEAR(obj->Position().x, 3, 1e-5);
  EXPECT_NEAR(obj->Position().y, 4, 1e-5);
}

TEST(TweenPath, LookAheadTurnsLocalXTowardTheDirectionOfTravel) {
  Engine engine;
  GameObject* obj = engine.CreateObject("O");
  engine.Tweens()
      .Path(obj, {{0, 0, 0}, {3, 0, 0}, {3, 4, 0}}, 0.7f, PathMode::TopDown2D)
      ->SetEase(Ease::Linear)
      ->SetLookAhead(0.01f);
  Frames(engine, 6);  // on the first leg, going right
  EXPECT_LT(AngleGap(obj->EulerAngles().z, 0), 1e-3f);
  EXPECT_NEAR(obj->Right().x, 1, 1e-4);
  // Frame 30 is 5 units along: 3 right and 2 up.
  Frames(engine, 24);  // on the second leg, going up
  EXPECT_LT(AngleGap(obj->EulerAngles().z, 90), 1e-3f) << obj->EulerAngles().z;
  // The move ended on frame 42 with no path left ahead, so the last heading has to stay.
  Frames(engine, 20);  // finished
  EXPECT_LT(AngleGap(obj->EulerAngles().z, 90), 1e-3f) << obj->EulerAngles().z;
  EXPECT_NEAR(obj->Right().y, 1, 1e-4);
}

// --- Lifetime and chaining -----------------------------------------------------------------------

TEST(TweenLifetime, TweenOfADestroyedTargetDiesQuietly) {
  Engine engine;
  GameObject* obj = engine.CreateObject("O");
  int completions = 0;
  engine.Tweens().Move(obj, {1, 0, 0}, 0.2f)->OnComplete([&] { ++completions; });
  // The callback ignores the object; obj is passed only to tie the tween to its lifetime.
  engine.Tweens().Float(obj, 0, 1, 0.2f, [](float) {})->OnComplete([&] { ++completions; });
  Frames(engine, 3);
  engine.Destroy(obj);
  // A tween made for an object already destroyed this frame (memory not yet freed).
  engine.Tweens().Rotate(obj, {0, 0, 90}, 0.1f)->OnComplete([&] { ++completions; });
  Frames(engine, 30);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(engine.Tweens().Count(), 0u);

  // A float tween without a target runs to its end.
  float value = 0;
  engine.Tweens().Float(nullptr, 2, 4, 0.1f, [&](float v) { value = v; })->OnComplete([&] { ++completions; });
  Frames(engine, 6);
  EXPECT_EQ(value, 4.0f);
  // Exactly one, because the three tweens of the destroyed object added nothing.
  EXPECT_EQ(completions, 1);
}

TEST(TweenLifetime, CompletionThatStartsATweenChainsFromTheNextFrame) {
  Engine engine;
  GameObject* obj = engine.CreateObject("O");
  std::vector<uint64_t> completedAt;
  // Refers to itself through the capture, so the variable must outlive the frames that call it.
  // The size is tested after the push: 1 and 2 start another tween, 3 stops the chain.
  std::function<void()> again = [&] {
    completedAt.push_back(engine.FrameCount());
    if (completedAt.size() < 3)
      engine.Tweens()
          .Move(obj, obj->Position() + Vec3{1, 0, 0}, 0.1f)
          ->SetEase(Ease::Linear)
          ->OnComplete(again);
  };
  engine.Tweens().Move(obj, {1, 0, 0}, 0.1f)->SetEase(Ease::Linear)->OnComplete(again);
  Frames(engine, 6);
  ASSERT_EQ(completedAt.size(), 1u);
  EXPECT_EQ(obj->Position().x, 1.0f) << "the chained tween must not move in the completing frame";
  engine.Frame(kFrame);
  // The chained tween's first step is on frame 7, a sixth of its one unit. Six frames each then
  // give completions on 6, 12 and 18.
  EXPECT_NEAR(obj->Position().x, 1 + 1.0f / 6, 1e-4);
  Frames(engine, 20);
  EXPECT_EQ(completedAt, (std::vector<uint64_t>{6, 12, 18}));
  EXPECT_EQ(obj->Position().x, 3.0f);
  EXPECT_EQ(engine.Tweens().Count(), 0u);
}

}  // namespace
