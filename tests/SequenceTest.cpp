// Timed sequences: the timing rules the game relies on (first step inside StartSequence, Seconds(0) is
// next frame, Seconds(t) on the first frame at or after t, end-of-frame after the render), the order of
// the frame, and the lifetime rules (stop, stop from inside, owner destroyed, nested starts).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace {

using eng::Component;
using eng::EndOfFrame;
using eng::Engine;
using eng::GameObject;
using eng::NextFrame;
using eng::Seconds;
using eng::Sequence;

// At this step 0.05 s is three frames and 0.1 s is six; the expected frame numbers below follow
// from that.
constexpr float kFrame = 1.0f / 60.0f;
using Log = std::vector<std::string>;

// An empty component that serves as an owner, since sequences are started, counted and stopped
// through a component.
struct Host : Component {};

// Lives in a coroutine frame; raises its flag when the frame is destroyed.
struct Alive {
  // The flag is written from the destructor, so it must still exist when the coroutine frame is
  // freed.
  explicit Alive(bool* gone) : gone_(gone) {}
  ~Alive() { *gone_ = true; }
  bool* gone_;
};

class RenderLog : public eng::EngineModule {
 public:
  explicit RenderLog(Log* log) : log_(log) {}
  void Render() override { log_->push_back("render"); }

 private:
  Log* log_;
};

struct UpdateLog : Component {
  explicit UpdateLog(Log* log) : log_(log) {}
  void Update() override { log_->push_back("update"); }
  Log* log_;
};

Host* MakeHost(Engine& engine, const std::string& name = "Host") {
  return engine.CreateObject(name)->AddComponent<Host>();
}

// --- Timing --------------------------------------------------------------------------------------

Sequence FirstStep(Log* log) {
  log->push_back("first");
  co_await NextFrame();
  log->push_back("second");
}

TEST(SequenceTiming, FirstStepRunsInsideStartSequence) {
  Engine engine;
  Host* host = MakeHost(engine);
  Log log;
  host->StartSequence(FirstStep(&log));
  // No frame has run yet: StartSequence itself carried the body up to its first wait.
  EXPECT_EQ(log, (Log{"first"}));
  EXPECT_EQ(engine.Sequences().CountOwnedBy(host), 1u);
  engine.Frame(kFrame);
  EXPECT_EQ(log, (Log{"first", "second"}));
  EXPECT_EQ(engine.Sequences().Count(), 0u) << "a finished sequence is freed";
}

struct Wait {
  const char* name;
  bool nextFrame;
  double seconds;
  uint64_t framesLater;  // resumes this many frames after the start frame (1/60 s frames)
};

// The wait is taken by value, so the coroutine frame holds its own copy while suspended. The
// result is written after the wait, so 0 in it means "not resumed yet".
Sequence WaitOnce(Engine* engine, Wait w, uint64_t* resumedAt) {
  if (w.nextFrame)
    co_await NextFrame();
  else
    co_await Seconds(w.seconds);
  *resumedAt = engine->FrameCount();
}

// Started from Update of the current frame (as game code does).
struct StartInUpdate : Component {
  StartInUpdate(Wait w, uint64_t* startFrame, uint64_t* resumedAt)
      : w_(w), start_(startFrame), at_(resumedAt) {}
  void Update() override {
    // Zero marks "not started". That works because the frame count is already 1 during the first
    // frame's Update.
    if (*start_ != 0) return;
    *start_ = GetEngine().FrameCount();
    // Sequences get their turn after Update in this same frame, so a one-frame wait begun here
    // must let that turn pass and resume a frame later.
    StartSequence(WaitOnce(&GetEngine(), w_, at_));
  }
  Wait w_;
  uint64_t *start_, *at_;
};

TEST(SequenceTiming, WaitsResumeOnTheFirstFrameAtOrAfterTheirTime) {
  // The last number is the wait divided by 1/60 s, rounded up, and at least 1: 0.11 s is 6.6
  // frames and resumes on the 7th, 0.1 s is exactly 6, and zero, negative or tiny waits still take
  // one frame.
  const Wait waits[] = {
      {"NextFrame", true, 0, 1},         {"Seconds(0)", false, 0, 1},
      {"Seconds(-1)", false, -1, 1},     {"Seconds(0.001)", false, 0.001, 1},
      {"Seconds(0.05)", false, 0.05, 3}, {"Seconds(0.1)", false, 0.1, 6},
      {"Seconds(0.11)", false, 0.11, 7}, {"Seconds(0.5)", false, 0.5, 30},
      {"Seconds(1.0)", false, 1.0, 60},
  };
  // The start frame matters: frame times are sums of 1/60 s steps and must not drift past a boundary.
  for (int warmup : {0, 1, 17, 600}) {
    // Each case gets a fresh engine, so its frame count and clock depend on the warmup alone.
    for (const Wait& w : waits) {
      SCOPED_TRACE(std::string(w.name) + " after " + std::to_string(warmup) + " frames");
      // From outside the frame (between frames, like a scene build) ...
      Engine engine;
      Host* host = MakeHost(engine);
      for (int i = 0; i < warmup; ++i) engine.Frame(kFrame);
      const uint64_t start = engine.FrameCount();
      uint64_t resumedAt = 0;
      host->StartSequence(WaitOnce(&engine, w, &resumedAt));
      // ... and from inside Update of the next frame.
      uint64_t startInUpdate = 0, resumedInUpdate = 0;
      engine.CreateObject("Starter")->AddComponent<StartInUpdate>(w, &startInUpdate, &resumedInUpdate);
      // The longest wait needs 60 frames, plus one for the start inside Update, so 70 is enough.
      // The limit also turns a sequence that never resumes into a failed comparison instead of an
      // endless loop.
      for (int i = 0; i < 70 && (resumedAt == 0 || resumedInUpdate == 0); ++i) engine.Frame(kFrame);
      EXPECT_EQ(resumedAt, start + w.framesLater);
      EXPECT_EQ(resumedInUpdate, startInUpdate + w.framesLater);
    }
  }
}

Sequence OrderProbe(Log* log) {
  co_await NextFrame();
  log->push_back("seq");
  co_await EndOfFrame();
  log->push_back("end-of-frame");
  co_await EndOfFrame();  // a second end-of-frame wait is the next frame's end
  log->push_back("end-of-frame 2");
  // Waiting from the end of frame 2, this resumes in the sequence turn of frame 3, after Update
  // and before the render.
  co_await Seconds(0);
  log->push_back("seq 2");
}

TEST(SequenceTiming, SequencesRunAfterUpdateAndEndOfFrameAfterTheRender) {
  Log log;
  RenderLog render(&log);  // modules outlive the engine: it tells them about its teardown
  Engine engine;
  engine.AddModule(&render);
  Host* host = MakeHost(engine);
  engine.CreateObject("Updater")->AddComponent<UpdateLog>(&log);
  host->StartSequence(OrderProbe(&log));
  // The fourth frame shows that nothing is resumed once the probe has finished.
  for (int i = 0; i < 4; ++i) {
    engine.Frame(kFrame);
    log.push_back("--");
  }
  EXPECT_EQ(log, (Log{"update", "seq", "render", "end-of-frame", "--",  //
                      "update", "render", "end-of-frame 2", "--",       //
                      "update", "seq 2", "render", "--",                //
                      "update", "render", "--"}));
}

Sequence EndOfThisFrame(Log* log) {
  co_await EndOfFrame();
  log->push_back("end-of-frame");
}

TEST(SequenceTiming, EndOfFrameWaitStartedDuringTheFrameResumesAfterThatFramesRender) {
  Log log;
  RenderLog render(&log);  // modules outlive the engine: it tells them about its teardown
  Engine engine;
  engine.AddModule(&render);
  struct Starter : Component {
    explicit Starter(Log* log) : log_(log) {}
    void Update() override {
      // Starts in the second frame, after the first one's render entry has been cleared from the
      // log.
      if (GetEngine().FrameCount() != 2) return;
      log_->push_back("start");
      StartSequence(EndOfThisFrame(log_));
    }
    Log* log_;
  };
  engine.CreateObject("S")->AddComponent<Starter>(&log);
  engine.Frame(kFrame);
  log.clear();
  engine.Frame(kFrame);
  EXPECT_EQ(log, (Log{"start", "render", "end-of-frame"}));
}

// --- Order and nesting ----------------------------------------------------------------------------

Sequence Ticker(Log* log, std::string id, int times) {
  for (int i = 0; i < times; ++i) {
    co_await NextFrame();
    log->push_back(id);
  }
}

TEST(SequenceOrder, ManySequencesInOneFrameResumeInStartOrder) {
  Engine engine;
  Host* a = MakeHost(engine, "A");
  Host* b = MakeHost(engine, "B");
  Log log;
  // Interleaved owners: the order is the start order, not the owner's.
  a->StartSequence(Ticker(&log, "a1", 3));
  b->StartSequence(Ticker(&log, "b1", 3));
  a->StartSequence(Ticker(&log, "a2", 3));
  b->StartSequence(Ticker(&log, "b2", 3));
  engine.Frame(kFrame);
  EXPECT_EQ(log, (Log{"a1", "b1", "a2", "b2"}));
  log.clear();
  // Removing b's two sequences from between a's must leave a1 and a2 in their order.
  b->StopAllSequences();
  engine.Frame(kFrame);
  EXPECT_EQ(log, (Log{"a1", "a2"}));
}

Sequence Inner(Log* log, Engine* engine) {
  log->push_back("inner first @" + std::to_string(engine->FrameCount()));
  co_await NextFrame();
  log->push_back("inner resumed @" + std::to_string(engine->FrameCount()));
}

Sequence Outer(Host* host, Log* log, Engine* engine) {
  co_await Seconds(0.05);
  log->push_back("outer @" + std::to_string(engine->FrameCount()));
  // Returns once Inner reaches its first wait, so Inner's first line lands between the two lines
  // logged here.
  host->StartSequence(Inner(log, engine));
  log->push_back("outer after start");
  co_await NextFrame();
  log->push_back("outer resumed @" + std::to_string(engine->FrameCount()));
}

TEST(SequenceOrder, SequenceStartedInsideASequenceRunsItsFirstStepAtOnceAndWaitsItsOwnWait) {
  Engine engine;
  Host* host = MakeHost(engine);
  Log log;
  host->StartSequence(Outer(host, &log, &engine));
  // Outer wakes on frame 3, as 0.05 s is three frames. On frame 4 both are due, and Outer goes
  // first because it was started first, although Inner began its wait earlier.
  for (int i = 0; i < 6; ++i) engine.Frame(kFrame);
  EXPECT_EQ(log,
            (Log{"outer @3", "inner first @3", "outer after start", "outer resumed @4", "inner resumed @4"}));
  EXPECT_EQ(engine.Sequences().Count(), 0u);
}

// --- Lifetime ------------------------------------------------------------------------------------

Sequence Forever(Log* log, bool* gone, std::string id) {
  // The loop has no exit, so this local is destroyed only when the engine frees the suspended
  // coroutine, which is what the flag reports.
  Alive alive(gone);
  for (;;) {
    co_await NextFrame();
    log->push_back(id);
  }
}

TEST(SequenceLifetime, StopAllSequencesEndsThemAndFreesTheirLocals) {
  Log log;
  bool gone1 = false, gone2 = false, goneOther = false;  // outlive the engine's shutdown
  Engine engine;
  Host* host = MakeHost(engine);
  Host* other = MakeHost(engine, "Other");
  host->StartSequence(Forever(&log, &gone1, "1"));
  host->StartSequence(Forever(&log, &gone2, "2"));
  other->StartSequence(Forever(&log, &goneOther, "other"));
  for (int i = 0; i < 3; ++i) engine.Frame(kFrame);
  ASSERT_FALSE(log.empty());
  host->StopAllSequences();
  // Checked before another frame runs: suspended sequences are freed inside the stop call, not at
  // their next turn.
  EXPECT_TRUE(gone1);
  EXPECT_TRUE(gone2);
  EXPECT_FALSE(goneOther);
  EXPECT_EQ(engine.Sequences().CountOwnedBy(host), 0u);
  log.clear();
  for (int i = 0; i < 3; ++i) engine.Frame(kFrame);
  EXPECT_EQ(log, (Log{"other", "other", "other"}));
  host->StartSequence(FirstStep(&log));  // the owner can start again afterwards
  EXPECT_EQ(log.back(), "first");
}

Sequence StopsItself(Host* host, Log* log, bool* gone) {
  Alive alive(gone);
  co_await NextFrame();
  log->push_back("stopping");
  // This coroutine is executing, so its frame can't be freed here. It keeps running with its
  // locals and parameters intact, and the next co_await is where it ends.
  host->StopAllSequences();
  log->push_back("runs on to its next wait");
  co_await NextFrame();
  log->push_back("never");
}

TEST(SequenceLifetime, StopAllSequencesFromInsideTheOwnersSequenceStopsAtItsNextWait) {
  Engine engine;
  Host* host = MakeHost(engine);
  Log log;
  bool gone = false, siblingGone = false;
  host->StartSequence(StopsItself(host, &log, &gone));
  // Started second, so its turn in the coming frame would follow the stop; its text must never
  // reach the log.
  host->StartSequence(Forever(&log, &siblingGone, "sibling"));
  engine.Frame(kFrame);
  EXPECT_TRUE(gone);
  EXPECT_TRUE(siblingGone);
  for (int i = 0; i < 3; ++i) engine.Frame(kFrame);
  EXPECT_EQ(log, (Log{"stopping", "runs on to its next wait"}));
  EXPECT_EQ(engine.Sequences().Count(), 0u);
}

Sequence Stopper(Host* target, Log* log) {
  co_await NextFrame();
  log->push_back("stop other");
  target->StopAllSequences();
}

TEST(SequenceLifetime, StoppingAnotherOwnerBeforeItsTurnInTheSameFrameSkipsIt) {
  Engine engine;
  Host* a = MakeHost(engine, "A");
  Host* b = MakeHost(engine, "B");
  Log log;
  // Started before b's ticker, so it resumes first. Both are due in the same frame, yet b is
  // stopped before its turn and logs nothing, not even once.
  a->StartSequence(Stopper(b, &log));
  b->StartSequence(Ticker(&log, "b", 5));
  engine.Frame(kFrame);
  engine.Frame(kFrame);
  EXPECT_EQ(log, (Log{"stop other"}));
}

TEST(SequenceLifetime, DestroyingTheOwnerEndsItsSequences) {
  Engine engine;
  Host* host = MakeHost(engine);
  engine.CreateObject("Child", host->gameObject());
  Host* childHost = host->gameObject()->Child(0)->AddComponent<Host>();
  Log log;
  bool gone = false, childGone = false;
  host->StartSequence(Forever(&log, &gone, "host"));
  childHost->StartSequence(Forever(&log, &childGone, "child"));
  engine.Frame(kFrame);
  engine.Frame(kFrame);
  // Takes the child object along, so the child's own sequence must be freed as well, again before
  // the next frame.
  engine.Destroy(host->gameObject());
  EXPECT_TRUE(gone) << "the coroutine frame goes with the owner";
  EXPECT_TRUE(childGone);
  log.clear();
  for (int i = 0; i < 5; ++i) engine.Frame(kFrame);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(engine.Sequences().Count(), 0u);
}

struct SelfDestructing : Component {
  SelfDestructing(Log* log, bool* gone) : log_(log), gone_(gone) {}
  // Run is a member coroutine and reaches its fields through the component, so the component has
  // to stay in memory for as long as the body is executing.
  void Start() override { StartSequence(Run()); }
  Sequence Run() {
    Alive alive(gone_);
    co_await Seconds(0.05);
    log_->push_back("destroying " + gameObject()->Name());
    // Destroys the owner of the running sequence. The lines after it still use the component's
    // log, and the wait below is where the sequence ends and its locals are released.
    GetEngine().Destroy(gameObject());
    // The object is gone for everybody, but this component is still whole until the next wait.
    log_->push_back(IsActiveAndEnabled() ? "still active?" : "inactive now");
    co_await NextFrame();
    log_->push_back("never");
  }
  Log* log_;
  bool* gone_;
};

TEST(SequenceLifetime, OwnerDestroyedFromInsideItsOwnSequence) {
  Engine engine;
  Log log;
  bool gone = false;
  eng::ObjectRef obj = engine.CreateObject("Bomb");
  obj->AddComponent<SelfDestructing>(&log, &gone);
  // Start runs in the first frame and the wait takes three more, so ten frames leave several in
  // which a wrongly surviving sequence would log "never".
  for (int i = 0; i < 10; ++i) engine.Frame(kFrame);
  EXPECT_TRUE(gone);
  // The reference tests false once its object has been destroyed, without being cleared by hand.
  EXPECT_FALSE(obj);
  EXPECT_EQ(log, (Log{"destroying Bomb", "inactive now"}));
  EXPECT_EQ(engine.Sequences().Count(), 0u);
}

TEST(SequenceLifetime, EngineTeardownWithSequencesStillWaiting) {
  bool gone = false;
  Log log;
  {
    // The inner scope ends the engine while the sequence is suspended. The flag and the log are
    // declared outside it, so they are still there when teardown frees the coroutine frame.
    Engine engine;
    MakeHost(engine)->StartSequence(Forever(&log, &gone, "x"));
    engine.Frame(kFrame);
  }
  EXPECT_TRUE(gone);
}

}  // namespace
