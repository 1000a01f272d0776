// Animators: timed events (once at their time, once per loop), Play restarting a state, speed 0
// freezing it, enabling playing the default state; then the game's own states on a whole game:
// the tongue starting after its random delay, the swell running down a body, the transition
// covering the screen at the moment it pauses, and the belt running only while it moves.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/Harness.h"
#include "engine/core/Animator.h"
#include "engine/core/Engine.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/Sprite.h"
#include "game/gameplay/BodySnakeManager.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelManager.h"
#include "game/gameplay/SnakeManager.h"
#include "game/gameplay/TrasitionManager.h"
#include "tests/Placements.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// The three-snake fixture with the tutorial done, so nothing but the game's own states runs.
app::HarnessOptions ThreeSnakes() {
  app::HarnessOptions o;
  o.levelFile = app::FixturePath("three_snakes.json");
  o.stored = {{"done_Tut", 1}};
  return o;
}

// One object with an animator, and a log of what its states did.
struct Rig {
  // The callbacks made in AddClip capture this, so a Rig has to stay where it was built and must
  // not be copied or moved.
  eng::Engine engine;
  eng::GameObject* obj = nullptr;
  eng::Animator* anim = nullptr;
  std::vector<float> fired;  // clip time when each event fired
  std::vector<float> posed;  // clip times the pose was applied at

  Rig() {
    obj = engine.CreateObject("Animated");
    anim = obj->AddComponent<eng::Animator>();
  }
  // A clip with one event at `at`.
  void AddClip(const std::string& name, float length, bool loop, float at) {
    eng::AnimClip c;
    c.length = length;
    c.loop = loop;
    c.apply = [this](eng::GameObject&, float t) { posed.push_back(t); };
    // Records the clip time as seen from inside the event, so a test can count firings by the
    // length of the list.
    c.events.push_back({at, [this] { fired.push_back(anim->StateTime()); }});
    anim->AddState(name, std::move(c));
  }
};

TEST(Animator, AnEventFiresOnceAtItsTime) {
  struct Case {
    const char* name;
    std::vector<float> steps;
  };
  const Case cases[] = {
      {"frames of 1/60 s", std::vector<float>(90, kFrame)},
      {"steps landing exactly on the event", {0.25f, 0.25f, 0.25f, 0.25f, 0.25f, 0.25f}},
      {"one step past the end", {2.0f}},
      {"uneven steps", {0.1f, 0.35f, 0.001f, 0.3f, 0.9f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    rig.AddClip("Clip", 1.0f, false, 0.5f);
    rig.anim->Play("Clip");
    float before = 0;
    int firedAtStep = -1;
    for (size_t i = 0; i < c.steps.size(); ++i) {
      // A longer list after the step means the event fired within it; the time before and after
      // that step then shows whether it came early or late.
      size_t was = rig.fired.size();
      rig.anim->Step(c.steps[i]);
      if (rig.fired.size() != was) {
        firedAtStep = static_cast<int>(i);
        EXPECT_LT(before, 0.5f) << "fired late";
        EXPECT_GE(rig.anim->StateTime(), 0.5f) << "fired early";
      }
      before = rig.anim->StateTime();
    }
    EXPECT_EQ(rig.fired.size(), 1u);
    EXPECT_GE(firedAtStep, 0);
    EXPECT_TRUE(rig.anim->Finished());
    // The single step of 2.0 s has to fire the event and still stop at 1.0, not at 2.0.
    EXPECT_FLOAT_EQ(rig.anim->StateTime(), 1.0f) << "a clip that does not loop stops at its end";
  }
}

// The clip lasts 0.5 s. One step of 1.3 s passes 0.2, 0.7 and 1.2, so it fires three times. The
// event at the very end fires at 0.5 and 1.0; its 61st frame leaves room for rounding in the
// summed frame times.
TEST(Animator, ALoopingStateFiresOncePerLoop) {
  struct Case {
    const char* name;
    float at;
    std::vector<float> steps;
    size_t fires;
  };
  const Case cases[] = {
      {"two loops in frames", 0.2f, std::vector<float>(60, kFrame), 2},
      {"one step over three loops", 0.2f, {1.3f}, 3},
      {"an event at the very end of the loop", 0.5f, std::vector<float>(61, kFrame), 2},
      // Start-of-clip events fire on Play and again at every wrap.
      {"an event at the start", 0.0f, std::vector<float>(60, kFrame), 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    rig.AddClip("Loop", 0.5f, true, c.at);
    rig.anim->Play("Loop");
    for (float dt : c.steps) rig.anim->Step(dt);
    EXPECT_EQ(rig.fired.size(), c.fires);
    EXPECT_FALSE(rig.anim->Finished());
    // Strictly below the length: an event at the end of the loop still fires, though the time seen
    // after a step is never 0.5 itself.
    EXPECT_LT(rig.anim->StateTime(), 0.5f) << "time wraps inside the loop";
  }
}

TEST(Animator, PlayRestartsTheStateAndItsEvents) {
  Rig rig;
  rig.AddClip("Clip", 1.0f, false, 0.3f);
  rig.AddClip("Other", 1.0f, false, 0.9f);
  rig.anim->Play("Clip");
  rig.anim->Step(0.6f);
  ASSERT_EQ(rig.fired.size(), 1u);
  // Cleared so that the pose found below can only come from the second Play, before any further
  // step.
  rig.posed.clear();
  rig.anim->Play("Clip");
  EXPECT_EQ(rig.anim->StateTime(), 0);
  ASSERT_FALSE(rig.posed.empty());
  EXPECT_EQ(rig.posed.back(), 0) << "Play poses the start at once";
  rig.anim->Step(0.6f);
  EXPECT_EQ(rig.fired.size(), 2u) << "the event fires again after a restart";
  EXPECT_EQ(rig.anim->PlayCount("Clip"), 2);
  // An unknown name leaves the playing state alone.
  rig.anim->Play("NoSuchState");
  EXPECT_EQ(rig.anim->CurrentState(), "Clip");
  // The failed Play neither restarts the clip nor moves its time from 0.6.
  EXPECT_FLOAT_EQ(rig.anim->StateTime(), 0.6f);
}

TEST(Animator, AnEventThatSwitchesStateEndsTheOldClip) {
  Rig rig;
  int lateFired = 0;
  eng::AnimClip first;
  first.length = 1;
  // Switches state from inside an event, while the step is still working through First's events,
  // so the animator must cope with its current clip changing under it.
  first.events.push_back({0.2f, [&] { rig.anim->Play("Second"); }});
  first.events.push_back({0.4f, [&] { ++lateFired; }});
  rig.anim->AddState("First", std::move(first));
  rig.AddClip("Second", 1.0f, false, 0.9f);
  rig.anim->Play("First");
  rig.anim->Step(0.5f);  // crosses both of First's events in one step
  EXPECT_EQ(rig.anim->CurrentState(), "Second");
  // The event at 0.4 lies within the same step but belongs to a clip that has already been left.
  EXPECT_EQ(lateFired, 0);
  // The 0.3 s remaining after the switch at 0.2 is not carried over into Second.
  EXPECT_EQ(rig.anim->StateTime(), 0) << "the new state starts from its beginning";
}

TEST(Animator, SpeedZeroFreezesAndSpeedOneGoesOn) {
  Rig rig;
  rig.AddClip("Clip", 1.0f, false, 0.5f);
  rig.anim->Play("Clip");
  // Twelve frames are 0.2 s, well short of the event at 0.5.
  for (int i = 0; i < 12; ++i) rig.engine.Frame(kFrame);
  const float at = rig.anim->StateTime();
  EXPECT_NEAR(at, 0.2f, 1e-4);
  rig.anim->speed = 0;
  rig.posed.clear();
  for (int i = 0; i < 120; ++i) rig.engine.Frame(kFrame);
  // Exact equality: two seconds of frames at speed 0 must not add even a rounding error.
  EXPECT_EQ(rig.anim->StateTime(), at);
  EXPECT_TRUE(rig.posed.empty()) << "a frozen clip does not pose";
  EXPECT_TRUE(rig.fired.empty());
  rig.anim->speed = 1;
  for (int i = 0; i < 24; ++i) rig.engine.Frame(kFrame);
  // Twenty-four more frames bring the time from 0.2 to 0.6, past the event, which therefore fires
  // once and without having been lost in the freeze.
  EXPECT_NEAR(rig.anim->StateTime(), at + 0.4f, 1e-4);
  EXPECT_EQ(rig.fired.size(), 1u);
  // Double speed runs the clip twice as fast.
  rig.anim->Play("Clip");
  rig.anim->speed = 2;
  for (int i = 0; i < 6; ++i) rig.engine.Frame(kFrame);
  // Six frames are 0.1 s of real time and 0.2 s of clip time at speed 2.
  EXPECT_NEAR(rig.anim->StateTime(), 0.2f, 1e-4);
}

TEST(Animator, EnablingPlaysTheDefaultStateFromItsStart) {
  Rig rig;
  rig.AddClip("Idle", 1.0f, true, 0.5f);
  rig.AddClip("Other", 1.0f, false, 0.5f);
  rig.anim->defaultState = "Idle";
  rig.anim->SetEnabled(false);
  // The default state was named after the animator had been created, so nothing has been played
  // yet.
  EXPECT_EQ(rig.anim->CurrentState(), "");
  for (int i = 0; i < 30; ++i) rig.engine.Frame(kFrame);
  EXPECT_EQ(rig.anim->StateTime(), 0) << "a disabled animator does not run";
  rig.anim->SetEnabled(true);
  EXPECT_EQ(rig.anim->CurrentState(), "Idle");
  EXPECT_EQ(rig.anim->StateTime(), 0);
  for (int i = 0; i < 30; ++i) rig.engine.Frame(kFrame);
  rig.anim->Play("Other");
  rig.anim->SetEnabled(false);
  rig.anim->SetEnabled(true);
  EXPECT_EQ(rig.anim->CurrentState(), "Idle") << "re-enabling goes back to the default";
  EXPECT_EQ(rig.anim->PlayCount("Idle"), 2);
  // Showing a hidden object enables it too.
  rig.obj->SetActive(false);
  rig.obj->SetActive(true);
  // The count rises once per enabling: the first SetEnabled(true), the off and on after Other, and
  // now the object being shown again.
  EXPECT_EQ(rig.anim->PlayCount("Idle"), 3);
}

// A looping clip whose pose rests from half-way: it grows the object to 1 + t, then holds it at
// zero width until the loop ends, as the tongue does.
struct RestRig {
  eng::Engine engine;
  eng::GameObject* parent = nullptr;
  eng::GameObject* obj = nullptr;
  eng::Animator* anim = nullptr;
  std::vector<float> posed;
  int fired = 0;

  // Both states get the same clip, so a change of state can be told apart from a change of pose.
  // Play applies the pose at time 0, so posed already holds one entry when the constructor ends.
  explicit RestRig(bool withEvent = true) {
    parent = engine.CreateObject("Parent");
    obj = engine.CreateObject("Animated", parent);
    anim = obj->AddComponent<eng::Animator>();
    for (const char* name : {"Flick", "Other"}) {
      eng::AnimClip c;
      c.length = 1;
      c.loop = true;
      // Declares that the pose is the same from 0.5 to the end. The animator may then skip apply
      // there, so apply has to give one fixed result for that whole stretch, as the zero width
      // below does.
      c.restsFrom = 0.5f;
      c.apply = [this](eng::GameObject& o, float t) {
        posed.push_back(t);
        o.SetLocalScale({t < 0.5f ? 1 + t : 0, 1, 1});
      };
      // Lies inside the rest, where skipping the pose must not skip the event.
      if (withEvent) c.events.push_back({0.8f, [this] { ++fired; }});
      anim->AddState(name, std::move(c));
    }
    anim->Play("Flick");
  }
};

// The clip is brought to 0.6, inside the rest, then changed and stepped by 0.1. Changing the
// object's own position, turn or scale makes the animator pose it again, bringing the width back
// to 0. Played anew, the clip is at 0.1 and the width is 1.1. After the extra 0.35 the time goes
// from 0.95 over the end to 0.05, for a width of 1.05.
TEST(Animator, ARestPoseStandsUntilSomethingMovesIt) {
  struct Case {
    const char* name;
    std::function<void(RestRig&)> change;  // done once the rest pose is set
    bool posesAgain;
    float widthAfter;  // the object's x scale after the next step
  };
  const Case cases[] = {
      {"nothing moves", [](RestRig&) {}, false, 0},
      {"a parent turns (the pose is the object's own)",
       [](RestRig& r) {
         // Alters the object's place in the world but not its local values, which are what the
         // pose writes.
         r.parent->SetLocalEulerAngles({0, 0, 30});
       },
       false, 0},
      {"the very same scale is set again",
       [](RestRig& r) {
         // The values equal those the rest pose left, so there is nothing to put right.
         r.obj->SetLocalScale({0, 1, 1});
       },
       false, 0},
      {"its scale is changed",
       [](RestRig& r) {
         r.obj->SetLocalScale({2, 2, 2});
       },
       true, 0},
      {"it is moved",
       [](RestRig& r) {
         r.obj->SetLocalPosition({1, 0, 0});
       },
       true, 0},
      {"it is turned",
       [](RestRig& r) {
         r.obj->SetLocalEulerAngles({0, 0, 10});
       },
       true, 0},
      {"the same turn in other bits",
       [](RestRig& r) {
         // Negating a quaternion leaves the rotation the same, yet the pose is applied again: the
         // comparison is on the stored values, not on the turn they stand for.
         r.obj->SetLocalRotation({0, 0, 0, -1});
       },
       true, 0},
      {"the state is played again", [](RestRig& r) { r.anim->Play("Flick"); }, true, 1 + 0.1f},
      {"another resting state is played", [](RestRig& r) { r.anim->Play("Other"); }, true, 1 + 0.1f},
      {"the loop wraps to where it moves", [](RestRig& r) { r.anim->Step(0.35f); }, true, 1 + 0.05f},
  };
  for (const Case& c : cases) {
    for (bool withEvent : {true, false}) {  // (a clip without events rests on a shorter path)
      SCOPED_TRACE(std::string(c.name) + (withEvent ? ", with an event" : ", without events"));
      RestRig r(withEvent);
      r.anim->Step(0.55f);  // into the rest: posed there once
      // One entry from Play at 0 and one from the first step into the rest at 0.55.
      ASSERT_EQ(r.posed.size(), 2u);
      r.anim->Step(0.05f);
      EXPECT_EQ(r.posed.size(), 2u) << "the rest pose stands";
      c.change(r);
      // Counted after the change, so a pose applied by Play inside the change is not mistaken for
      // one made by the next step.
      const size_t before = r.posed.size();
      r.anim->Step(0.1f);
      EXPECT_EQ(r.posed.size() > before, c.posesAgain);
      EXPECT_NEAR(r.obj->LocalScale().x, c.widthAfter, 1e-5);
    }
  }
}

// Steps of uneven lengths over many loops: a resting clip's time and pose are bit for bit those of
// a clip applied at every step.
TEST(Animator, ARestingClipKeepsTheTimeOfOneAppliedAtEveryStep) {
  for (bool withEvent : {true, false}) {
    SCOPED_TRACE(withEvent ? "with an event" : "without events");
    RestRig resting(withEvent), applied(withEvent);
    uint32_t seed = 7;
    for (int i = 0; i < 2000; ++i) {
      // Unsigned arithmetic wraps around, so the same sequence of steps comes out on every run and
      // a failing step number can be reproduced.
      seed = seed * 1664525u + 1013904223u;
      // The top 12 bits give 0 to 4095. The first seed gives 978, so the step is 978 / 4096 / 20,
      // about 0.0119 s.
      const float dt = static_cast<float>(seed >> 20) / 4096.0f / 20;  // 0 to 0.05 s
      resting.anim->Step(dt);
      // The switch is static and so shared by both animators. It is off just for the second one's
      // step and on again before the assertions, which may leave the test early.
      eng::Animator::leavesRestPoses = false;
      applied.anim->Step(dt);
      eng::Animator::leavesRestPoses = true;
      // Compared as bits, because a tolerance would hide a small drift between the two ways of
      // adding up time.
      ASSERT_EQ(std::bit_cast<uint32_t>(resting.anim->StateTime()),
                std::bit_cast<uint32_t>(applied.anim->StateTime()))
          << "step " << i;
      ASSERT_EQ(resting.obj->LocalScale().x, applied.obj->LocalScale().x) << "step " << i;
    }
    // Fewer than two thirds of the poses. The rest fills half of the loop, so about half are
    // expected, plus one at the start of each rest.
    EXPECT_LT(resting.posed.size() * 3, applied.posed.size() * 2) << "the rest was left standing";
    EXPECT_EQ(resting.fired, applied.fired);
  }
}

TEST(Animator, ARestingClipStillFiresItsEventsAndMovesOnAtTheWrap) {
  RestRig r;
  // 63 frames are 1.05 s, so the clip has wrapped to about 0.05 and the width is about 1.05.
  for (int i = 0; i < 63; ++i) r.engine.Frame(kFrame);  // one whole loop and a little
  EXPECT_EQ(r.fired, 1) << "the event inside the rest fires";
  EXPECT_LT(r.anim->StateTime(), 0.1f);
  EXPECT_GT(r.obj->LocalScale().x, 1) << "after the wrap the pose moves again";
  // Every frame before the rest was posed, and only the first frame of the rest.
  size_t resting = 0;
  // Each comparison adds 1 when the pose was applied at 0.5 or later.
  for (float t : r.posed) resting += t >= 0.5f;
  EXPECT_EQ(resting, 1u);
}

// ---- The game's states on a whole game --------------------------------------------------------

TEST(GameAnimations, LeavingRestPosesStandingChangesNothingInAGame) {
  struct Case {
    const char* name;
    bool bot;
    int frames;
  };
  const Case cases[] = {{"standing, the tongues flicking", false, 600},
                        {"played through by the bot", true, 1500}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint64_t> runs[2];
    uint64_t applies[2] = {0, 0};
    // Plays the same game twice from the same options: first with rest poses left standing, then
    // with the pose applied at every step. The switch is set before the harness is built, so it
    // holds for the game's start as well.
    for (int forced = 0; forced < 2; ++forced) {
      eng::Animator::leavesRestPoses = forced == 0;
      app::HarnessOptions o = ThreeSnakes();
      o.bot = c.bot;
      app::Harness h(o);
      ASSERT_TRUE(h.Ok()) << h.Error();
      for (int i = 0; i < c.frames; ++i) {
        h.Step(1);
        runs[forced].push_back(testing_support::Placements(h.Engine()));
      }
      // Adds up the poses applied by the animators present at the end of the run, as a measure of
      // the work saved.
      for (eng::Animator* a : h.Engine().All<eng::Animator>()) applies[forced] += a->Applies();
    }
    eng::Animator::leavesRestPoses = true;
    ASSERT_EQ(runs[0].size(), runs[1].size());
    // Compared frame by frame, so a failure names the first frame where the two games part.
    for (size_t i = 0; i < runs[0].size(); ++i) ASSERT_EQ(runs[0][i], runs[1][i]) << "frame " << i + 1;
    // Checked just for the standing game, where the tongues' rests are expected to cut the poses
    // to less than half.
    if (!c.bot) EXPECT_LT(applies[0] * 2, applies[1]) << "resting tongues were left alone";
  }
}

TEST(GameAnimations, EachTongueStartsAfterItsOwnRandomDelayOfAtMostFiveSeconds) {
  app::Harness h(ThreeSnakes());
  ASSERT_TRUE(h.Ok()) << h.Error();
  ASSERT_TRUE(h.StepUntil([&] { return h.Snake(3) != nullptr; }, 600));
  h.Step(1);  // the snakes' first frame: their delays start now
  const double start = h.Time();
  std::map<int, double> enabledAt;
  for (int id : {1, 2, 3}) {
    ASSERT_TRUE(h.Snake(id)->animLuoi);
    EXPECT_FALSE(h.Snake(id)->animLuoi->Enabled()) << "snake " << id << " starts with its tongue still";
  }
  h.StepUntil(
      [&] {
        // Keeps the first time each tongue is seen enabled; ids already noted are skipped.
        for (int id : {1, 2, 3})
          if (!enabledAt.count(id) && h.Snake(id)->animLuoi->Enabled()) enabledAt[id] = h.Time();
        return enabledAt.size() == 3;
      },
      6 * 60);
  ASSERT_EQ(enabledAt.size(), 3u) << "every tongue is flicking within five seconds";
  for (auto [id, at] : enabledAt) {
    EXPECT_GE(at - start, 0) << "snake " << id;
    // Two frames of slack, since an enabling is noticed only after a whole frame has been stepped.
    EXPECT_LE(at - start, 5.0 + 2 * kFrame) << "snake " << id;
  }
  // Fails only if all three times are equal; two tongues may start in the same frame by chance.
  EXPECT_FALSE(enabledAt[1] == enabledAt[2] && enabledAt[2] == enabledAt[3]) << "the tongues are out of step";
  // Once enabled the tongue plays its flick: it pokes out and draws back in.
  eng::Animator* tongue = h.Snake(1)->animLuoi;
  EXPECT_EQ(tongue->CurrentState(), "Tongue");
  // Restarted so that the 40 frames measured below begin at the start of the flick, wherever the
  // clip had got to.
  tongue->Play("Tongue");
  float widest = 0;
  for (int i = 0; i < 40; ++i) {
    h.Step(1);
    widest = std::max(widest, tongue->gameObject()->LocalScale().x);
  }
  EXPECT_GT(widest, 0.9f);
  EXPECT_NEAR(tongue->gameObject()->LocalScale().x, 0, 1e-3) << "still between flicks";
}

TEST(GameAnimations, ASwellRunsDownTheBodyAndShowsTheFilledSegmentsIcons) {
  app::Harness h(ThreeSnakes());
  ASSERT_TRUE(h.Ok()) << h.Error();
  ASSERT_TRUE(h.WaitUntilPlayable());
  game::SnakeManager* s = h.Snake(1);  // size 4: five segments
  ASSERT_EQ(s->listBody.size(), 5u);
  // The first two segments are marked as filled directly, without feeding the snake, so the icons
  // expected at the end are known.
  s->listBody[0]->done = true;
  s->listBody[1]->done = true;
  // Minus one means that the segment has not started its swell yet.
  std::vector<double> startedAt(5, -1);
  // Starts the swell at the head alone; the other segments must be set off by the one before them.
  s->listBody[0]->BodyScaleEatFood();
  const double t0 = h.Time();
  h.StepUntil(
      [&] {
        for (size_t i = 0; i < 5; ++i) {
          eng::Animator* a = s->listBody[i]->anim;
          // Either state counts as a start, since the head plays Scale_Body_0 and the others
          // Scale_Body_1.
          if (startedAt[i] < 0 && (a->PlayCount("Scale_Body_0") + a->PlayCount("Scale_Body_1")) > 0)
            startedAt[i] = h.Time();
        }
        return startedAt[4] >= 0;
      },
      120);
  // Half a second more, so that the last swell and the icons' pop have ended before sizes are
  // compared.
  h.Step(30);
  EXPECT_EQ(s->listBody[0]->anim->PlayCount("Scale_Body_0"), 1);
  EXPECT_EQ(s->listBody[0]->anim->PlayCount("Scale_Body_1"), 0);
  for (size_t i = 1; i < 5; ++i) {
    SCOPED_TRACE("segment " + std::to_string(i));
    EXPECT_EQ(s->listBody[i]->anim->PlayCount("Scale_Body_1"), 1);
    EXPECT_GT(startedAt[i], startedAt[i - 1]) << "the swell travels from the head to the tail";
    EXPECT_LT(startedAt[i] - startedAt[i - 1], 0.12) << "and hands over part-way through each swell";
  }
  // Four hand-overs of less than 0.12 s make at most 0.48 s, which leaves a little for the head's
  // own start.
  EXPECT_LT(startedAt[4] - t0, 0.6);
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE("segment " + std::to_string(i));
    eng::GameObject* body = s->listBody[i]->body2D->gameObject();
    EXPECT_NEAR(body->LocalScale().x, 1, 1e-3) << "back to its size";
    EXPECT_EQ(s->listBody[i]->objFood->ActiveSelf(), i < 2) << "icons show in the filled segments only";
  }
  // A shown icon stands upright on the screen whatever the body's turn.
  eng::GameObject* icon = s->listBody[0]->objFood;
  // Turns the x axis by the icon's world rotation. Its x part is the cosine of a turn on the
  // screen, so 1 means upright; an icon that followed the body by 40 degrees would give about
  // 0.77.
  eng::Vec3 right = icon->Rotation().Rotate({1, 0, 0});
  EXPECT_NEAR(right.x, 1, 1e-3);
  EXPECT_NEAR(icon->LocalScale().x, 1, 1e-3) << "the pop has settled";
  // Settled icons are left alone until something under which they hang turns.
  for (float turn : {40.0f, -75.0f}) {
    SCOPED_TRACE(turn);
    s->listBody[0]->gameObject()->SetLocalEulerAngles({0, 0, turn});
    // One frame has to be enough for the icon to be set upright again.
    h.Step(1);
    right = icon->Rotation().Rotate({1, 0, 0});
    EXPECT_NEAR(right.x, 1, 1e-3) << "upright again after the body turned";
    EXPECT_NEAR(icon->LocalScale().x, 1, 1e-3);
  }
}

TEST(GameAnimations, TheTransitionCoversTheScreenWhenItPausesAndUncoversItAfter) {
  app::Harness h(ThreeSnakes());
  ASSERT_TRUE(h.Ok()) << h.Error();
  ASSERT_TRUE(h.WaitUntilPlayable());
  game::GameManager& gm = h.Game();
  eng::Animator* anim = gm.animTransition;
  ASSERT_TRUE(anim);
  auto* tm = anim->gameObject()->GetComponent<game::TrasitionManager>();
  ASSERT_TRUE(tm && tm->Bg && tm->BgCamera);
  auto* bg = tm->Bg->GetComponent<eng::SpriteRenderer>();
  ASSERT_TRUE(bg);
  // How much of the overlay camera's view height the overlay covers, 0..1.
  auto covered = [&] {
    // An overlay that misses either side edge counts as covering nothing. Otherwise the result is
    // its vertical overlap with the view over the view's height: with a view from -5 to 5 and an
    // overlay from 0 to 12, the overlap is 5 and the result 0.5. No overlap gives a negative
    // difference, which is raised to 0.
    eng::Vec3 c = bg->BoundsCenter();
    eng::Vec2 e = bg->BoundsExtents();
    eng::Vec3 cam = tm->BgCamera->gameObject()->Position();
    float half = tm->BgCamera->orthographicSize, halfW = tm->BgCamera->ViewWidth() / 2;
    if (c.x - e.x > cam.x - halfW + 1e-3f || c.x + e.x < cam.x + halfW - 1e-3f) return 0.0f;
    float top = std::min(c.y + e.y, cam.y + half), bottom = std::max(c.y - e.y, cam.y - half);
    return std::max(0.0f, top - bottom) / (2 * half);
  };
  EXPECT_EQ(covered(), 0) << "parked out of view between transitions";
  gm.Show_Transition(false, 0.3f);
  float lastCover = 0;
  bool risingBeforePause = true;
  double pausedAt = -1;
  float coverAtPause = 0;
  const double t0 = h.Time();
  // Ends at the first paused frame, or after 120 frames if no pause comes, which the assertion
  // after the loop reports.
  for (int i = 0; i < 120 && pausedAt < 0; ++i) {
    h.Step(1);
    float c = covered();
    // A speed of 0 is how the pause shows from outside; the cover is taken in that very frame.
    if (anim->speed == 0) {
      pausedAt = h.Time();
      coverAtPause = c;
    } else {
      // Allows for rounding, but one real step back makes the flag false for good.
      risingBeforePause = risingBeforePause && c >= lastCover - 1e-4f;
      EXPECT_LT(c, 1) << "the screen is not covered before the pause";
      lastCover = c;
    }
  }
  ASSERT_GE(pausedAt, 0) << "transitions1 paused";
  EXPECT_TRUE(risingBeforePause) << "the overlay slides in steadily";
  EXPECT_NEAR(coverAtPause, 1, 1e-3) << "and covers the whole screen when it pauses";
  EXPECT_LT(pausedAt - t0, 0.5) << "a quick cover";
  // Held while covered, then it slides away and parks out of view.
  h.Step(12);
  EXPECT_NEAR(covered(), 1, 1e-3);
  // Both conditions are needed: the speed is back at 1 as soon as the pause is over, while the
  // overlay is still sliding away.
  ASSERT_TRUE(h.StepUntil([&] { return anim->Finished() && anim->speed == 1; }, 120));
  EXPECT_EQ(covered(), 0);
}

TEST(GameAnimations, TheBeltRunsWhileItsFoodsMoveAndStandsStillOtherwise) {
  app::Harness h(ThreeSnakes());
  ASSERT_TRUE(h.Ok()) << h.Error();
  // Waits just until the board and its level exist, not until play can begin, so that the belt's
  // first run can still be watched.
  ASSERT_TRUE(h.StepUntil([&] { return game::LevelManager::Of(h.Engine()) && h.Level(); }, 600));
  game::LevelManager& lm = h.Board();
  eng::GameObject* track = lm.animBangChuyen->gameObject()->Find("Track");
  ASSERT_TRUE(track);
  auto* r = track->GetComponent<eng::SpriteRenderer>();
  // The renderer has to be tiled, since the scroll is read from its offset while the track itself
  // stays in place.
  ASSERT_TRUE(r && r->tiled);
  ASSERT_TRUE(h.StepUntil([&] { return lm.onMoveBangChuyen_Food; }, 120)) << "the belt is laid";
  float before = r->offset.x;
  h.Step(3);
  EXPECT_TRUE(lm.animBangChuyen->Enabled());
  EXPECT_NE(r->offset.x, before) << "the track scrolls while the foods ride";
  ASSERT_TRUE(h.StepUntil([&] { return !lm.onMoveBangChuyen_Food; }, 600)) << "the front food arrives";
  // A new starting value, taken once the foods have stopped; the earlier one dates from the middle
  // of the ride.
  before = r->offset.x;
  h.Step(30);
  // Exact equality over half a second: the belt may not creep at all.
  EXPECT_EQ(r->offset.x, before) << "a stopped belt stands still";
}

}  // namespace
