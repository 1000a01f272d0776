// Sequences that wait for tweens and for other sequences: where they resume (inside the tween's
// completion, where the awaited sequence ends), that pausing and held time hold them, and that a
// killed tween, a stopped owner or a destroyed owner ends them without ever resuming them again.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace {

using eng::Component;
using eng::Ease;
using eng::Engine;
using eng::GameObject;
using eng::NextFrame;
using eng::Seconds;
using eng::Sequence;
using eng::Vec3;

constexpr float kFrame = 1.0f / 60.0f;
using Log = std::vector<std::string>;

struct Host : Component {};

// Lives in a coroutine frame; raises its flag when the frame is destroyed.
struct Alive {
  // As a local of a coroutine, this is destroyed both when the body runs to its end and when a
  // suspended frame is thrown away. The flag alone therefore doesn't tell the two apart; tests
  // read it together with the log.
  explicit Alive(bool* gone) : gone_(gone) {}
  ~Alive() { *gone_ = true; }
  bool* gone_;
};

void Frames(Engine& engine, int n) {
  for (int i = 0; i < n; ++i) engine.Frame(kFrame);
}

// Stamps the entry with the engine's frame count, which is 0 until the first Frame call, so
// comparing logs checks timing as well as order.
std::string At(const std::string& what, Engine& engine) {
  return what + " @" + std::to_string(engine.FrameCount());
}

// --- Waiting for a tween ----------------------------------------------------------------------------

// Two moves one after the other, then a delay: as straight-line code ...
Sequence TwoMoves(Engine* engine, GameObject* obj, Log* log) {
  // The coroutine suspends until the tween completes. The position logged next shows where the
  // object stood at the moment of resuming, not just that the wait ended.
  co_await engine->Tweens().Move(obj, {1, 0, 0}, 0.1f)->SetEase(Ease::Linear);
  log->push_back(At("first " + std::to_string(obj->Position().x), *engine));
  co_await engine->Tweens().Move(obj, {1, 2, 0}, 0.2f)->SetDelay(0.05f);
  log->push_back(At("second " + std::to_string(obj->Position().y), *engine));
  co_await Seconds(0.1);
  log->push_back(At("after", *engine));
}

// ... and as the nested completions it replaces.
void TwoMovesByCallbacks(Engine* engine, GameObject* obj, Log* log, Host* host) {
  // The captures are copies of the pointers, because the callback runs in a later frame, long
  // after this function has returned.
  engine->Tweens().Move(obj, {1, 0, 0}, 0.1f)->SetEase(Ease::Linear)->OnComplete([=] {
    log->push_back(At("first " + std::to_string(obj->Position().x), *engine));
    engine->Tweens().Move(obj, {1, 2, 0}, 0.2f)->SetDelay(0.05f)->OnComplete([=] {
      log->push_back(At("second " + std::to_string(obj->Position().y), *engine));
      // The engine and log go in as parameters, not captures. Parameters are copied into the
      // coroutine frame, while captures would live in this temporary lambda, which is gone by the
      // time the delay ends.
      host->StartSequence([](Engine* e, Log* l) -> Sequence {
        co_await Seconds(0.1);
        l->push_back(At("after", *e));
      }(engine, log));
    });
  });
}

TEST(SequenceWaitTween, ResumesInsideTheCompletionExactlyAsNestedCallbacksWould) {
  Log byWait, byCallback;
  // The second round starts at frame 7, so the two forms must agree from a later starting frame
  // too, not just from a fresh engine.
  for (int warmup : {0, 7}) {
    SCOPED_TRACE("after " + std::to_string(warmup) + " frames");
    {
      Engine engine;
      Host* host = engine.CreateObject("H")->AddComponent<Host>();
      GameObject* obj = engine.CreateObject("O");
      Frames(engine, warmup);
      host->StartSequence(TwoMoves(&engine, obj, &byWait));
      // Enough for the whole chain: about 6 frames for the first move, 15 for the delayed second
      // one and 6 for the last wait, 27 in all.
      Frames(engine, 40);
    }
    {
      Engine engine;
      Host* host = engine.CreateObject("H")->AddComponent<Host>();
      GameObject* obj = engine.CreateObject("O");
      Frames(engine, warmup);
      TwoMovesByCallbacks(&engine, obj, &byCallback, host);
      Frames(engine, 40);
    }
    // Without this check, two empty logs would compare equal and the test would pass with nothing
    // having run.
    ASSERT_EQ(byWait.size(), 3u);
    EXPECT_EQ(byWait, byCallback);
    byWait.clear();
    byCallback.clear();
  }
}

// The log gets its entry only if the wait ends in a resume. The frame holds plain pointers, so the
// engine, log and flag must outlive the sequence.
Sequence WaitFor(eng::Tween* tween, Engine* engine, Log* log, bool* gone) {
  Alive alive(gone);
  co_await tween;
  log->push_back(At("resumed", *engine));
}

TEST(SequenceWaitTween, ItsOwnCompletionRunsFirstAndANullTweenDoesNotWait) {
  Engine engine;
  Host* host = engine.CreateObject("H")->AddComponent<Host>();
  GameObject* obj = engine.CreateObject("O");
  Log log;
  bool gone = false;
  eng::Tween* t = engine.Tweens().Move(obj, {1, 0, 0}, 0.05f)->OnComplete([&] {
    log.push_back(At("completion", engine));
  });
  // The tween already has a completion callback. Waiting for it must leave that callback in place
  // and resume after it, within the same frame.
  host->StartSequence(WaitFor(t, &engine, &log, &gone));
  EXPECT_TRUE(log.empty());
  Frames(engine, 5);
  EXPECT_EQ(log, (Log{"completion @3", "resumed @3"}));
  EXPECT_TRUE(gone);
  EXPECT_EQ(engine.Sequences().Count(), 0u);

  log.clear();
  gone = false;
  // No frame is run after this call, so the entry carries the count left by the 5 frames above,
  // and the sequence has already ended when StartSequence returns.
  host->StartSequence(WaitFor(nullptr, &engine, &log, &gone));
  EXPECT_EQ(log, (Log{"resumed @5"})) << "nothing to wait for: straight on, inside StartSequence";
  EXPECT_TRUE(gone);
}

TEST(SequenceWaitTween, PausedTweensAndHeldTimeHoldTheSequence) {
  struct Case {
    const char* name;
    void (*hold)(Engine&, bool);
  };
  const Case cases[] = {
      {"PauseAll", [](Engine& e, bool on) { on ? e.Tweens().PauseAll() : e.Tweens().PlayAll(); }},
      {"HoldTime", [](Engine& e, bool on) { e.HoldTime(on); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    Host* host = engine.CreateObject("H")->AddComponent<Host>();
    GameObject* obj = engine.CreateObject("O");
    Log log;
    bool gone = false;
    host->StartSequence(WaitFor(engine.Tweens().Move(obj, {1, 0, 0}, 0.5f), &engine, &log, &gone));
    Frames(engine, 10);
    c.hold(engine, true);
    Frames(engine, 100);
    EXPECT_TRUE(log.empty()) << "held while its tween stands still";
    c.hold(engine, false);
    // The tween needs 30 frames for its 0.5 s. It had 10 before the hold, so these 19 leave it one
    // short. Held frames still count, so it resumes at 10 + 100 + 20 = 130.
    Frames(engine, 19);
    EXPECT_TRUE(log.empty());
    Frames(engine, 1);
    EXPECT_EQ(log, (Log{"resumed @130"})) << "30 frames of tween time in all";
  }
}

TEST(SequenceWaitTween, AKilledOrOrphanedTweenEndsTheSequenceWithoutResumingIt) {
  struct Case {
    const char* name;
    void (*end)(Engine&, GameObject*);
  };
  const Case cases[] = {
      {"Kill", [](Engine& e, GameObject* target) { e.Tweens().Kill(target); }},
      {"KillAll", [](Engine& e, GameObject*) { e.Tweens().KillAll(); }},
      {"target destroyed", [](Engine& e, GameObject* target) { e.Destroy(target); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    Host* host = engine.CreateObject("H")->AddComponent<Host>();
    GameObject* obj = engine.CreateObject("O");
    Log log;
    bool gone = false;
    host->StartSequence(WaitFor(engine.Tweens().Move(obj, {1, 0, 0}, 0.2f), &engine, &log, &gone));
    Frames(engine, 3);
    c.end(engine, obj);
    // The tween would have finished at frame 12, so running to frame 33 gives a wrongly surviving
    // wait ample time to resume and log.
    Frames(engine, 30);
    EXPECT_TRUE(gone) << "the coroutine frame is freed";
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(engine.Sequences().Count(), 0u);
  }
}

TEST(SequenceWaitTween, OwnerDestroyedWhileWaitingIsNeverResumed) {
  // The tween moves another object and outlives the owner; its completion must not touch the
  // freed coroutine (ASan reports it if it does).
  Engine engine;
  GameObject* ownerObj = engine.CreateObject("Owner");
  Host* host = ownerObj->AddComponent<Host>();
  GameObject* obj = engine.CreateObject("O");
  Log log;
  bool gone = false;
  int completions = 0;
  eng::Tween* t = engine.Tweens().Move(obj, {1, 0, 0}, 0.2f)->OnComplete([&] { ++completions; });
  host->StartSequence(WaitFor(t, &engine, &log, &gone));
  Frames(engine, 3);
  engine.Destroy(ownerObj);
  // Checked before another frame runs: destroying the owner must free the coroutine at once, while
  // the tween still has 9 of its 12 frames to go.
  EXPECT_TRUE(gone);
  Frames(engine, 30);
  EXPECT_EQ(completions, 1) << "the tween itself still completes";
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(obj->Position().x, 1.0f);
}

// Both waits hang on the same tween, so the second must not displace the first. The kill comes
// after 2 of the tween's 6 frames, while both are still suspended.
TEST(SequenceWaitTween, TwoSequencesWaitingForOneTweenBothResumeOrBothEnd) {
  for (bool kill : {false, true}) {
    SCOPED_TRACE(kill ? "killed" : "completed");
    Engine engine;
    Host* host = engine.CreateObject("H")->AddComponent<Host>();
    GameObject* obj = engine.CreateObject("O");
    Log log;
    bool gone1 = false, gone2 = false;
    eng::Tween* t = engine.Tweens().Move(obj, {1, 0, 0}, 0.1f);
    host->StartSequence(WaitFor(t, &engine, &log, &gone1));
    host->StartSequence(WaitFor(t, &engine, &log, &gone2));
    Frames(engine, 2);
    if (kill) engine.Tweens().Kill(obj);
    Frames(engine, 10);
    EXPECT_TRUE(gone1);
    EXPECT_TRUE(gone2);
    EXPECT_EQ(log, kill ? Log{} : (Log{"resumed @6", "resumed @6"}));
  }
}

// --- Waiting for another sequence ------------------------------------------------------------------

Sequence Child(Engine* engine, Log* log, int frames, bool* gone) {
  Alive alive(gone);
  log->push_back(At("child first", *engine));
  // With 0 frames the loop never suspends, so the child finishes within the parent's co_await.
  // That is the first case of the test below.
  for (int i = 0; i < frames; ++i) co_await NextFrame();
  log->push_back(At("child end", *engine));
}

Sequence Parent(Engine* engine, Log* log, int childFrames, bool* childGone) {
  log->push_back(At("parent first", *engine));
  co_await Child(engine, log, childFrames, childGone);
  log->push_back(At("parent on", *engine));
  co_await NextFrame();
  log->push_back(At("parent end", *engine));
}

TEST(SequenceWaitSequence, TheParentGoesOnWhereTheChildEnds) {
  struct Case {
    int childFrames;
    Log expected;
  };
  // The parent continues in the very frame in which the child ends, with no extra frame for the
  // handover. With 2 child frames both log @2, and the parent's own NextFrame then brings it to
  // @3.
  const Case cases[] = {
      {0, {"parent first @0", "child first @0", "child end @0", "parent on @0", "parent end @1"}},
      {2, {"parent first @0", "child first @0", "child end @2", "parent on @2", "parent end @3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.childFrames);
    Engine engine;
    Host* host = engine.CreateObject("H")->AddComponent<Host>();
    Log log;
    bool childGone = false;
    host->StartSequence(Parent(&engine, &log, c.childFrames, &childGone));
    Frames(engine, 6);
    EXPECT_EQ(log, c.expected);
    EXPECT_TRUE(childGone);
    EXPECT_EQ(engine.Sequences().Count(), 0u);
  }
}

Sequence Grandparent(Engine* engine, GameObject* obj, Log* log) {
  // Three deep, the innermost waiting for a tween.
  co_await [](Engine* e, GameObject* o, Log* l) -> Sequence {
    co_await [](Engine* e2, GameObject* o2, Log* l2) -> Sequence {
      co_await e2->Tweens().Move(o2, {2, 0, 0}, 0.05f);
      l2->push_back(At("innermost", *e2));
    }(e, o, l);
    l->push_back(At("middle", *e));
  }(engine, obj, log);
  log->push_back(At("outer", *engine));
}

TEST(SequenceWaitSequence, NestedWaitsUnwindInOrderInsideTheTweensCompletion) {
  Engine engine;
  Host* host = engine.CreateObject("H")->AddComponent<Host>();
  GameObject* obj = engine.CreateObject("O");
  Log log;
  host->StartSequence(Grandparent(&engine, obj, &log));
  // Each nested sequence counts separately. All three exist as soon as StartSequence returns, so
  // the chain has already run down to the tween wait.
  EXPECT_EQ(engine.Sequences().Count(), 3u);
  Frames(engine, 5);
  EXPECT_EQ(log, (Log{"innermost @3", "middle @3", "outer @3"}));
  EXPECT_EQ(engine.Sequences().Count(), 0u);
}

// The child writes to the same log, so an empty log rules out a resume of either one.
Sequence ParentOfTweenWait(Engine* engine, GameObject* obj, Log* log, bool* childGone, bool* parentGone) {
  Alive alive(parentGone);
  co_await WaitFor(engine->Tweens().Move(obj, {1, 0, 0}, 0.2f), engine, log, childGone);
  log->push_back("parent resumed");
}

TEST(SequenceWaitSequence, EndingTheChildOrTheOwnerEndsTheParentToo) {
  struct Case {
    const char* name;
    void (*end)(Engine&, Host*, GameObject*);
  };
  // The first case ends the child from below, through its tween, and the end must travel up to the
  // parent. The other two act on the host and leave the tween alone, since it moves a different
  // object.
  const Case cases[] = {
      {"child's tween killed", [](Engine& e, Host*, GameObject* obj) { e.Tweens().Kill(obj); }},
      {"owner stopped", [](Engine&, Host* h, GameObject*) { h->StopAllSequences(); }},
      {"owner destroyed", [](Engine& e, Host* h, GameObject*) { e.Destroy(h->gameObject()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    Host* host = engine.CreateObject("H")->AddComponent<Host>();
    GameObject* obj = engine.CreateObject("O");
    Log log;
    bool childGone = false, parentGone = false;
    host->StartSequence(ParentOfTweenWait(&engine, obj, &log, &childGone, &parentGone));
    Frames(engine, 2);
    c.end(engine, host, obj);
    // Both flags are checked before the next frame, so child and parent must be gone by the time
    // the ending call returns. The 30 frames that follow take the clock past the tween's 12, to
    // show that nothing resumes later.
    EXPECT_TRUE(childGone);
    EXPECT_TRUE(parentGone);
    Frames(engine, 30);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(engine.Sequences().Count(), 0u);
  }
}

}  // namespace
