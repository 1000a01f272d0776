// The object pool: reuse of returned instances (same object, new generation), delayed and bulk
// returns, instances that die with their scene, persistence of unparented instances, unknown templates.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Pool.h"

namespace {

using eng::Component;
using eng::Engine;
using eng::GameObject;
using eng::NextFrame;
using eng::ObjectRef;
using eng::Ref;
using eng::Sequence;
using eng::Vec3;

// A sixtieth of a second per step turns delays into frame counts: 0.1 s is 6 frames and 0.5 s is
// 30.
constexpr float kFrame = 1.0f / 60.0f;

// Tallies kept outside the component, so a test can read them after the instance went back or
// died. Every Bead of one engine writes to the same Counts, so the numbers add up over instances.
struct Counts {
  int awake = 0, enable = 0, disable = 0, ticks = 0;
  bool sequenceGone = false;
};

// Lives as a local inside the sequence, so its destructor reports the moment the coroutine's frame
// is destroyed. The flag it points to must outlive the sequence.
struct Alive {
  explicit Alive(bool* gone) : gone_(gone) {}
  ~Alive() { *gone_ = true; }
  bool* gone_;
};

// The pooled thing: counts its hooks and runs a sequence that ticks every frame while it is out.
class Bead : public Component {
 public:
  explicit Bead(Counts* c) : c_(c) {}
  void Awake() override { ++c_->awake; }
  // Runs on each spawn, not once per instance. The flag is cleared first because the end of the
  // previous life's sequence left it true; then a new sequence starts for this life.
  void OnEnable() override {
    ++c_->enable;
    c_->sequenceGone = false;
    StartSequence(Tick());
  }
  void OnDisable() override { ++c_->disable; }

 private:
  Sequence Tick() {
    Alive alive(&c_->sequenceGone);
    // The loop has no exit, so the sequence ends only when it is destroyed from outside. Counting
    // after the wait means n frames give n ticks and the spawn itself gives none.
    for (;;) {
      co_await NextFrame();
      ++c_->ticks;
    }
  }
  Counts* c_;
};

// The lambda holds the pointer, not a copy of the tallies, so counts must last as long as the
// engine can still build or tear down Beads. The Shine child is there to show what happens to
// references below the root.
void RegisterBead(Engine& engine, Counts* counts) {
  engine.RegisterTemplate("Bead", [counts](Engine& e) {
    GameObject* root = e.CreateObject("Bead");
    root->AddComponent<Bead>(counts);
    e.CreateObject("Shine", root);
    return root;
  });
}

void Frames(Engine& engine, int n) {
  for (int i = 0; i < n; ++i) engine.Frame(kFrame);
}

TEST(PoolReuse, SpawnReusesAReturnedInstanceAsTheSameObjectWithANewGeneration) {
  Counts counts;  // outlives the engine, whose shutdown still counts
  Engine engine;
  RegisterBead(engine, &counts);
  eng::ObjectPool& pool = engine.Pool();

  GameObject* first = pool.Spawn("Bead", {1, 2, 0}, eng::Quat::Euler({0, 0, 45}));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Position(), Vec3(1, 2, 0));
  EXPECT_NEAR(first->EulerAngles().z, 45, 1e-3);
  // References to the root, its child and its component are all taken in the first life, so the
  // checks after the return can tell which of them are tied to that life.
  ObjectRef oldRef = first;
  ObjectRef oldChild = first->Find("Shine");
  Ref<Bead> oldBead = first->GetComponent<Bead>();
  bool tweenDone = false;
  // The tween needs 30 frames and gets only 3 before the return. The 40 frames run afterwards
  // would finish it if it were still alive.
  engine.Tweens().Move(first, {9, 9, 0}, 0.5f)->OnComplete([&] { tweenDone = true; });
  Frames(engine, 3);
  EXPECT_EQ(counts.ticks, 3);
  EXPECT_EQ(pool.ActiveCount(), 1u);

  // Without a delay the return happens inside the call: the checks that follow run no frame in
  // between.
  pool.Despawn(first);
  EXPECT_FALSE(oldRef);
  EXPECT_FALSE(oldBead);
  EXPECT_TRUE(oldChild) << "children keep their own slots";
  EXPECT_FALSE(first->ActiveSelf());
  EXPECT_EQ(counts.disable, 1);
  EXPECT_TRUE(counts.sequenceGone) << "a returned instance's sequences end with it";
  EXPECT_EQ(pool.ActiveCount(), 0u);
  EXPECT_EQ(pool.FreeCount("Bead"), 1u);
  Frames(engine, 40);
  EXPECT_FALSE(tweenDone) << "a returned instance loses its tweens";
  EXPECT_EQ(counts.ticks, 3);

  GameObject* parent = engine.CreateObject("Tray");
  parent->SetPosition({10, 0, 0});
  // The spawn position is in world space: x 12 under a parent at x 10 leaves a local x of 2. The
  // default rotation must also replace the 45 degrees left from the first life.
  GameObject* second = pool.Spawn("Bead", {12, 1, 0}, {}, parent);
  EXPECT_EQ(second, first) << "the same object comes back";
  EXPECT_FALSE(oldRef) << "old refs stay null after reuse";
  EXPECT_FALSE(oldBead);
  EXPECT_TRUE(ObjectRef(second));
  EXPECT_EQ(second->Parent(), parent);
  EXPECT_NEAR(second->Position().x, 12, 1e-5);
  EXPECT_NEAR(second->LocalPosition().x, 2, 1e-5);
  EXPECT_NEAR(second->EulerAngles().z, 0, 1e-3);
  EXPECT_TRUE(second->ActiveInHierarchy());
  EXPECT_EQ(counts.awake, 1) << "Awake once per instance, OnEnable per spawn";
  EXPECT_EQ(counts.enable, 2);
  Frames(engine, 2);
  // Three ticks from the first life plus two from this one; a leftover first sequence would push
  // the count higher.
  EXPECT_EQ(counts.ticks, 5);
  EXPECT_EQ(pool.FreeCount("Bead"), 0u);

  // Two out at once: the second is a new instance.
  GameObject* third = pool.Spawn("Bead", {}, {});
  // The only instance is still out as second, so the pool has nothing free and must build another.
  EXPECT_NE(third, second);
  EXPECT_EQ(pool.ActiveCount(), 2u);
  pool.Despawn(third);
  pool.Despawn(third);  // twice is harmless
  // One entry, not two: a doubled entry would let two later spawns hand out the same object.
  EXPECT_EQ(pool.FreeCount("Bead"), 1u);
}

TEST(PoolReuse, DelayedDespawnReturnsOnTheFirstFrameAtOrAfterTheDelay) {
  struct Case {
    float delay;
    int frames;
  };
  // Frames are the delay times 60, so 0.05 s gives 3. A zero delay returns the instance within the
  // call.
  const Case cases[] = {{0.0f, 0}, {0.05f, 3}, {0.1f, 6}, {0.5f, 30}, {1.0f, 60}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.delay);
    Counts counts;  // outlives the engine, whose shutdown still counts
    Engine engine;
    RegisterBead(engine, &counts);
    // Moves the clock off zero, so the delay must count from the Despawn call. After 7 frames
    // about 0.117 s have passed, already more than the 0.05 s case.
    Frames(engine, 7);
    GameObject* obj = engine.Pool().Spawn("Bead", {}, {});
    ObjectRef ref = obj;
    engine.Pool().Despawn(obj, c.delay);
    if (c.frames == 0) {
      EXPECT_FALSE(ref);
      continue;
    }
    // Stopping one frame short and then stepping once pins the exact frame: with 0.1 s the
    // instance is out after 5 frames and back after 6.
    Frames(engine, c.frames - 1);
    EXPECT_TRUE(ref);
    engine.Frame(kFrame);
    EXPECT_FALSE(ref);
    EXPECT_EQ(engine.Pool().FreeCount("Bead"), 1u);
  }
}

TEST(PoolReuse, DelayedReturnOfAnEarlierLifeLeavesTheReusedInstanceAlone) {
  Counts counts;  // outlives the engine, whose shutdown still counts
  Engine engine;
  RegisterBead(engine, &counts);
  GameObject* obj = engine.Pool().Spawn("Bead", {}, {});
  engine.Pool().Despawn(obj, 0.1f);
  engine.Pool().Despawn(obj);  // returned early by someone else
  // The new life has the same address as the old, so a pending return that compared pointers alone
  // would take it. The return was due at frame 6, and the 10 frames below go past that.
  GameObject* again = engine.Pool().Spawn("Bead", {}, {});
  ASSERT_EQ(again, obj);
  ObjectRef ref = again;
  Frames(engine, 10);
  EXPECT_TRUE(ref) << "the old delayed return must not take the new life";
}

TEST(PoolReuse, DespawnAllReturnsEverythingAndCancelsDelayedReturns) {
  Counts counts;  // outlives the engine, whose shutdown still counts
  Engine engine;
  RegisterBead(engine, &counts);
  std::vector<GameObject*> out;
  for (int i = 0; i < 3; ++i) out.push_back(engine.Pool().Spawn("Bead", {float(i), 0, 0}, {}));
  engine.Pool().Despawn(out[0], 0.2f);
  engine.Pool().DespawnAll();
  EXPECT_EQ(engine.Pool().ActiveCount(), 0u);
  EXPECT_EQ(engine.Pool().FreeCount("Bead"), 3u);
  for (GameObject* o : out) EXPECT_FALSE(o->ActiveSelf());
  std::vector<ObjectRef> back;
  // Three spawns empty the free list, so the instance with the pending return is out again. That
  // return was due at frame 12, within the 20 frames run next.
  for (int i = 0; i < 3; ++i) back.push_back(engine.Pool().Spawn("Bead", {}, {}));
  Frames(engine, 20);
  for (const ObjectRef& r : back) EXPECT_TRUE(r);
  EXPECT_EQ(engine.Pool().ActiveCount(), 3u);
}

// One scene: a root "Board" to spawn under.
class BoardScenes : public eng::SceneFactory {
 public:
  int SceneCount() const override { return 2; }
  bool Prepare(int, std::string*) override { return true; }
  // The scene number is ignored, so scenes 0 and 1 both get a fresh Board.
  void Build(Engine& engine, int) override { engine.CreateObject("Board"); }
};

TEST(PoolScenes, InstanceThatDiesWithItsSceneParentIsForgotten) {
  Counts counts;  // outlives the engine, whose shutdown still counts
  Engine engine;
  RegisterBead(engine, &counts);
  BoardScenes scenes;
  engine.SetSceneFactory(&scenes);
  ASSERT_TRUE(engine.LoadScene(1));
  GameObject* board = engine.FindObject("Board");
  GameObject* onBoard = engine.Pool().Spawn("Bead", {}, {}, board);
  ObjectRef ref = onBoard;
  GameObject* delayed = engine.Pool().Spawn("Bead", {}, {}, board);
  engine.Pool().Despawn(delayed, 0.1f);
  Frames(engine, 2);

  // Loading the same scene again destroys the old Board and the two instances under it. They must
  // count neither as active nor as free, or the pool could hand out a dead object.
  ASSERT_TRUE(engine.LoadScene(1));
  EXPECT_FALSE(ref);
  EXPECT_EQ(engine.Pool().ActiveCount(), 0u);
  EXPECT_EQ(engine.Pool().FreeCount("Bead"), 0u);
  Frames(engine, 10);  // the delayed return comes due for an object that is gone
  engine.Pool().DespawnAll();
  GameObject* fresh = engine.Pool().Spawn("Bead", {}, {}, engine.FindObject("Board"));
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(engine.Pool().ActiveCount(), 1u);
}

TEST(PoolScenes, UnparentedInstancesSurviveSceneLoadsFreshOrReused) {
  Counts counts;  // outlives the engine, whose shutdown still counts
  Engine engine;
  RegisterBead(engine, &counts);
  BoardScenes scenes;
  engine.SetSceneFactory(&scenes);
  ASSERT_TRUE(engine.LoadScene(1));
  // First life under the board, back to the pool, then out again at the top level.
  GameObject* reused = engine.Pool().Spawn("Bead", {}, {}, engine.FindObject("Board"));
  engine.Pool().Despawn(reused);
  // The instance once belonged under the Board; spawned without a parent, it must no longer share
  // the Board's fate when the scene changes.
  ASSERT_EQ(engine.Pool().Spawn("Bead", {}, {}), reused);
  ObjectRef reusedRef = reused;
  ObjectRef freshRef = engine.Pool().Spawn("Bead", {}, {});
  // Free instances wait in the pool's own holder, which survives too.
  GameObject* spare = engine.Pool().Spawn("Bead", {}, {}, engine.FindObject("Board"));
  // Both earlier instances are out, so spare is a third one, and it is the single free instance
  // expected after the load.
  engine.Pool().Despawn(spare);

  ASSERT_TRUE(engine.LoadScene(0));
  EXPECT_TRUE(freshRef);
  EXPECT_TRUE(reusedRef);
  EXPECT_EQ(engine.Pool().FreeCount("Bead"), 1u);
  EXPECT_EQ(engine.Pool().ActiveCount(), 2u);
}

TEST(PoolReuse, UnknownTemplateGivesNull) {
  Engine engine;
  // Echo is off, but lines are still recorded: the checks below look for the unknown name in the
  // last one.
  engine.GetLog().SetEcho(false);
  EXPECT_EQ(engine.Pool().Spawn("Ghost", {}, {}), nullptr);
  EXPECT_EQ(engine.Pool().ActiveCount(), 0u);
  ASSERT_FALSE(engine.GetLog().Lines().empty());
  EXPECT_NE(engine.GetLog().Lines().back().find("Ghost"), std::string::npos);
  // A null instance and an empty pool are both accepted; these calls pass simply by returning.
  engine.Pool().Despawn(nullptr);
  engine.Pool().DespawnAll();
}

}  // namespace
