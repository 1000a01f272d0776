// Objects, components and scenes: the creation-batch rule (all Awakes before any Start, Start at the
// start of the next frame), OnEnable/OnDisable through the hierarchy, late Awake of hidden objects,
// destruction (refs go null, hooks stop, memory freed at the end of the frame), slot reuse, and scenes
// by build index (replace, persistent roots, background loads, bad indices, reload).
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Pool.h"
#include "engine/platform/Platform.h"

namespace {

using eng::Component;
using eng::Engine;
using eng::GameObject;
using eng::ObjectRef;
using eng::Ref;

constexpr float kFrame = 1.0f / 60.0f;

using HookLog = std::vector<std::string>;

// Writes "<object>.<Hook>" for every hook it gets. Optionally raises a flag when its memory goes.
class Probe : public Component {
 public:
  explicit Probe(HookLog* log, bool* freed = nullptr) : log_(log), freed_(freed) {}
  ~Probe() override {
    if (freed_) *freed_ = true;
  }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void OnDisable() override { Note("OnDisable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }

 private:
  void Note(const char* hook) {
    if (log_) log_->push_back(gameObject()->Name() + "." + hook);
  }
  HookLog* log_;
  bool* freed_;
};

// Records "render" when the engine renders, and lets a test look at the world from there.
class RenderProbe : public eng::EngineModule {
 public:
  explicit RenderProbe(HookLog* log) : log_(log) {}
  void Render() override {
    log_->push_back("render");
    if (onRender) onRender();
  }
  std::function<void()> onRender;

 private:
  HookLog* log_;
};

// Runs a callback from Update (a stand-in for game code that acts during the frame).
class OnUpdate : public Component {
 public:
  explicit OnUpdate(std::function<void(OnUpdate&)> fn) : fn_(std::move(fn)) {}
  void Update() override {
    if (fn_) fn_(*this);
  }

 private:
  std::function<void(OnUpdate&)> fn_;
};

bool Contains(const HookLog& log, const std::string& line) {
  return std::find(log.begin(), log.end(), line) != log.end();
}

// Lines of `log` that start with `prefix` (one object's hooks).
HookLog Only(const HookLog& log, const std::string& prefix) {
  HookLog out;
  for (const auto& l : log)
    if (l.rfind(prefix, 0) == 0) out.push_back(l);
  return out;
}

// --- Creation batches -----------------------------------------------------------------------------

TEST(EngineCoreObjects, BatchAwakesEveryObjectBeforeAnyStartAndStartsNextFrame) {
  HookLog log;  // outlives the engine: teardown still writes OnDisable lines
  Engine engine;
  // Awake of A looks for C, made after A in the same batch: every object exists by then.
  bool sawC = false;
  struct Finder : Component {
    explicit Finder(bool* saw) : saw_(saw) {}
    void Awake() override {
      *saw_ = GetEngine().FindObject("C") && GetEngine().FindObject("C")->GetComponent<Probe>();
    }
    bool* saw_;
  };
  engine.BeginBatch();
  GameObject* a = engine.CreateObject("A");
  a->AddComponent<Probe>(&log);
  a->AddComponent<Finder>(&sawC);
  engine.CreateObject("B", a)->AddComponent<Probe>(&log);
  engine.CreateObject("C")->AddComponent<Probe>(&log);
  EXPECT_TRUE(log.empty()) << "no hook may run before the batch ends";
  engine.EndBatch();
  EXPECT_TRUE(sawC);
  EXPECT_EQ(log, (HookLog{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "C.Awake", "C.OnEnable"}));

  log.clear();
  engine.Frame(kFrame);
  EXPECT_EQ(log, (HookLog{"A.Start", "B.Start", "C.Start", "A.Update", "B.Update", "C.Update"}));
  log.clear();
  engine.Frame(kFrame);
  EXPECT_EQ(log, (HookLog{"A.Update", "B.Update", "C.Update"}));
}

TEST(EngineCoreObjects, InstantiateIsABatchOfItsOwn) {
  HookLog log;  // outlives the engine: teardown still writes OnDisable lines
  Engine engine;
  engine.GetLog().SetEcho(false);
  engine.RegisterTemplate("Pair", [&log](Engine& e) {
    GameObject* root = e.CreateObject("Root");
    root->AddComponent<Probe>(&log);
    e.CreateObject("Leaf", root)->AddComponent<Probe>(&log);
    EXPECT_TRUE(log.empty()) << "Awake ran while the template was still being built";
    return root;
  });
  GameObject* obj = engine.Instantiate("Pair", {3, 4, 0}, eng::Quat::Euler({0, 0, 90}));
  ASSERT_NE(obj, nullptr);
  EXPECT_EQ(log, (HookLog{"Root.Awake", "Root.OnEnable", "Leaf.Awake", "Leaf.OnEnable"}));
  EXPECT_FLOAT_EQ(obj->Position().x, 3);
  EXPECT_FLOAT_EQ(obj->Position().y, 4);
  EXPECT_NEAR(obj->EulerAngles().z, 90, 1e-3);

  EXPECT_EQ(engine.Instantiate("Nope", {}, {}), nullptr);
  EXPECT_TRUE(Contains(engine.GetLog().Lines(), "no template named \"Nope\""));
}

TEST(EngineCoreObjects, ObjectMadeDuringUpdateAwakesAtOnceAndStartsNextFrameBeforeItsUpdate) {
  HookLog log;  // outlives the engine: teardown still writes OnDisable lines
  Engine engine;
  GameObject* spawner = engine.CreateObject("Spawner");
  spawner->AddComponent<OnUpdate>([&log](OnUpdate& self) {
    if (self.GetEngine().FindObject("Late")) return;
    self.GetEngine().CreateObject("Late")->AddComponent<Probe>(&log);
    log.push_back("spawned");
  });
  engine.Frame(kFrame);
  EXPECT_EQ(log, (HookLog{"Late.Awake", "Late.OnEnable", "spawned"}));
  log.clear();
  engine.Frame(kFrame);
  EXPECT_EQ(log, (HookLog{"Late.Start", "Late.Update"}));
}

// --- Active state --------------------------------------------------------------------------------

TEST(EngineCoreObjects, SetActiveOfAParentNotifiesTheActiveDescendantsOnly) {
  HookLog log;  // outlives the engine: teardown still writes OnDisable lines
  Engine engine;
  engine.BeginBatch();
  GameObject* parent = engine.CreateObject("P");
  parent->AddComponent<Probe>(&log);
  GameObject* child = engine.CreateObject("C", parent);
  child->AddComponent<Probe>(&log);
  GameObject* hidden = engine.CreateObject("H", child);
  hidden->AddComponent<Probe>(&log);
  hidden->SetActive(false);
  engine.EndBatch();
  EXPECT_FALSE(Contains(log, "H.Awake"));
  engine.Frame(kFrame);

  struct Step {
    GameObject* object;
    bool active;
    HookLog expected;
  };
  const Step steps[] = {
      {parent, false, {"P.OnDisable", "C.OnDisable"}},
      {parent, false, {}},             // no change, no hooks
      {child, false, {}},              // already hidden by its parent
      {parent, true, {"P.OnEnable"}},  // C is still hidden by itself
      {child, true, {"C.OnEnable"}},
      {hidden, true, {"H.Awake", "H.OnEnable"}},  // first shown: Awake now
      {parent, false, {"P.OnDisable", "C.OnDisable", "H.OnDisable"}},
      {parent, true, {"P.OnEnable", "C.OnEnable", "H.OnEnable"}},  // no second Awake
  };
  for (const Step& s : steps) {
    log.clear();
    s.object->SetActive(s.active);
    EXPECT_EQ(log, s.expected) << s.object->Name() << " SetActive(" << s.active << ")";
    EXPECT_EQ(s.object->ActiveSelf(), s.active);
  }
  EXPECT_TRUE(hidden->ActiveInHierarchy());
}

TEST(EngineCoreObjects, HiddenObjectAwakesOnlyWhenFirstShownThenStartsNextFrame) {
  HookLog log;  // outlives the engine: teardown still writes OnDisable lines
  Engine engine;
  engine.BeginBatch();
  GameObject* panel = engine.CreateObject("Panel");
  panel->AddComponent<Probe>(&log);
  panel->SetActive(false);
  GameObject* folder = engine.CreateObject("Folder");
  folder->SetActive(false);
  engine.CreateObject("Inner", folder)->AddComponent<Probe>(&log);  // active itself, hidden by parent
  engine.EndBatch();
  for (int i = 0; i < 3; ++i) engine.Frame(kFrame);
  EXPECT_TRUE(log.empty()) << log.front();

  panel->SetActive(true);
  folder->SetActive(true);
  EXPECT_EQ(log, (HookLog{"Panel.Awake", "Panel.OnEnable", "Inner.Awake", "Inner.OnEnable"}));
  log.clear();
  engine.Frame(kFrame);
  EXPECT_EQ(log, (HookLog{"Panel.Start", "Inner.Start", "Panel.Update", "Inner.Update"}));
}

TEST(EngineCoreObjects, HiddenObjectShownDuringABatchAwakesWhenTheBatchEnds) {
  HookLog log;  // outlives the engine: teardown still writes OnDisable lines
  Engine engine;
  GameObject* panel = engine.CreateObject("Panel");
  panel->SetActive(false);
  panel->AddComponent<Probe>(&log);
  ASSERT_TRUE(log.empty());
  // A scene build (or a template) shows an object that was made earlier and never shown.
  engine.BeginBatch();
  panel->SetActive(true);
  engine.CreateObject("New")->AddComponent<Probe>(&log);
  EXPECT_TRUE(log.empty());
  engine.EndBatch();
  EXPECT_EQ(log, (HookLog{"Panel.Awake", "Panel.OnEnable", "New.Awake", "New.OnEnable"}));
  log.clear();
  engine.Frame(kFrame);
  EXPECT_EQ(log, (HookLog{"Panel.Start", "New.Start", "Panel.Update", "New.Update"}));
}

TEST(EngineCoreObjects, DisabledComponentStillAwakesButNeitherEnablesNorStarts) {
  HookLog log;  // outlives the engine: teardown still writes OnDisable lines
  Engine engine;
  engine.BeginBatch();
  GameObject* obj = engine.CreateObject("O");
  Probe* p = obj->AddComponent<Probe>(&log);
  p->SetEnabled(false);
  engine.EndBatch();
  engine.Frame(kFrame);
  EXPECT_EQ(log, (HookLog{"O.Awake"}));
  log.clear();
  p->SetEnabled(true);
  engine.Frame(kFrame);
  EXPECT_EQ(log, (HookLog{"O.OnEnable", "O.Start", "O.Update"}));
}

TEST(EngineCoreObjects, ComponentAddedInAwakeOfAHiddenObjectIsSafe) {
  HookLog log;  // outlives the engine: teardown still writes OnDisable lines
  Engine engine;
  struct Adder : Component {
    explicit Adder(HookLog* log) : log_(log) {}
    void Awake() override {
      // Enough new components to make the object's list grow while it is being walked.
      for (int i = 0; i < 8; ++i) gameObject()->AddComponent<Probe>(log_);
    }
    HookLog* log_;
  };
  GameObject* obj = engine.CreateObject("O");
  obj->SetActive(false);
  obj->AddComponent<Adder>(&log);
  obj->AddComponent<Probe>(&log);  // walked after the Adder's Awake has grown the list
  obj->SetActive(true);
  EXPECT_EQ(obj->Components().size(), 10u);
  EXPECT_EQ(std::count(log.begin(), log.end(), "O.Awake"), 9);
  EXPECT_EQ(std::count(log.begin(), log.end(), "O.OnEnable"), 9);
}

TEST(EngineCoreObjects, ChildrenThatDestroyThemselvesWhenHiddenAreAllNotified) {
  HookLog log;  // outlives the engine: teardown still writes OnDisable lines
  Engine engine;
  struct DieWhenHidden : Component {
    explicit DieWhenHidden(HookLog* log) : log_(log) {}
    void OnDisable() override {
      log_->push_back(gameObject()->Name() + ".OnDisable");
      GetEngine().Destroy(gameObject());
    }
    HookLog* log_;
  };
  GameObject* parent = engine.CreateObject("P");
  for (const char* name : {"A", "B", "C"})
    engine.CreateObject(name, parent)->AddComponent<DieWhenHidden>(&log);
  parent->SetActive(false);
  EXPECT_EQ(log, (HookLog{"A.OnDisable", "B.OnDisable", "C.OnDisable"}));
  EXPECT_EQ(parent->ChildCount(), 0);
  engine.Frame(kFrame);
}

// --- Destruction and references ----------------------------------------------------------------

TEST(EngineCoreObjects, DestroyedObjectReadsNullStopsHooksAndIsFreedAtTheEndOfTheFrame) {
  HookLog log;               // outlives the engine: teardown still writes OnDisable lines
  RenderProbe render(&log);  // modules outlive the engine too: it tells them about its teardown
  Engine engine;
  engine.AddModule(&render);
  bool parentFreed = false, childFreed = false;
  GameObject* victim = engine.CreateObject("V");
  victim->AddComponent<Probe>(&log, &parentFreed);
  GameObject* child = engine.CreateObject("K", victim);
  child->AddComponent<Probe>(&log, &childFreed);
  ObjectRef victimRef = victim;
  ObjectRef childRef = child;
  Ref<Probe> probeRef = child->GetComponent<Probe>();
  engine.Frame(kFrame);
  ASSERT_TRUE(victimRef && childRef && probeRef);

  GameObject* killer = engine.CreateObject("Killer");
  killer->AddComponent<OnUpdate>([&](OnUpdate&) {
    if (GameObject* v = victimRef.Get()) {
      log.push_back("destroy");
      engine.Destroy(v);
    }
  });
  render.onRender = [&] {
    // Gone for everybody, but the memory is still there until the frame ends.
    EXPECT_FALSE(victimRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(probeRef);
    EXPECT_FALSE(childFreed);
    EXPECT_FALSE(parentFreed);
  };
  log.clear();
  engine.Frame(kFrame);  // Killer starts this frame and destroys V in its Update
  EXPECT_TRUE(parentFreed);
  EXPECT_TRUE(childFreed);
  // V updates before Killer this frame (creation order); after "destroy" nothing of V or K runs.
  auto at = std::find(log.begin(), log.end(), "destroy");
  ASSERT_NE(at, log.end());
  HookLog after(at + 1, log.end());
  EXPECT_EQ(after, (HookLog{"K.OnDisable", "V.OnDisable", "render"}));
  EXPECT_EQ(engine.FindObject("V"), nullptr);
  EXPECT_EQ(engine.FindObject("K"), nullptr);

  render.onRender = nullptr;
  log.clear();
  engine.Frame(kFrame);
  EXPECT_EQ(log, (HookLog{"render"}));
  EXPECT_EQ(engine.Objects().LiveCount(), 1u);  // the killer
}

TEST(EngineCoreObjects, ObjectDestroyedBeforeItsTurnGetsNoLaterHooks) {
  // Killer's hook (Awake in the batch, or Start in the first frame) destroys Victim, made after it.
  struct Killer : Component {
    Killer(bool inAwake, HookLog* log) : inAwake_(inAwake), log_(log) {}
    void Awake() override {
      if (inAwake_) Kill();
    }
    void Start() override {
      if (!inAwake_) Kill();
    }
    void Kill() {
      log_->push_back("kill");
      GetEngine().Destroy(GetEngine().FindObject("Victim"));
    }
    bool inAwake_;
    HookLog* log_;
  };
  struct Case {
    bool inAwake;
    HookLog expected;
  };
  const Case cases[] = {
      {true, {"kill"}},
      {false, {"Victim.Awake", "Victim.OnEnable", "kill", "Victim.OnDisable"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inAwake ? "in Awake" : "in Start");
    HookLog log;
    Engine engine;
    engine.BeginBatch();
    engine.CreateObject("Killer")->AddComponent<Killer>(c.inAwake, &log);
    engine.CreateObject("Victim")->AddComponent<Probe>(&log);
    engine.EndBatch();
    engine.Frame(kFrame);
    engine.Frame(kFrame);
    EXPECT_EQ(log, c.expected);
  }
}

TEST(EngineCoreObjects, DestroyingAChildDetachesItFromItsParent) {
  Engine engine;
  GameObject* parent = engine.CreateObject("P");
  GameObject* a = engine.CreateObject("A", parent);
  engine.CreateObject("B", parent);
  engine.Destroy(a);
  engine.Destroy(a);  // twice is harmless
  ASSERT_EQ(parent->ChildCount(), 1);
  EXPECT_EQ(parent->Child(0)->Name(), "B");
  EXPECT_EQ(parent->Find("A"), nullptr);
  engine.Frame(kFrame);
  EXPECT_EQ(engine.Roots().size(), 1u);
}

TEST(EngineCoreObjects, NewObjectInARecycledSlotDoesNotSatisfyAnOldRef) {
  Engine engine;
  GameObject* old = engine.CreateObject("Old");
  const uint32_t slot = old->SlotIndex();
  ObjectRef oldRef = old;
  Ref<Probe> oldProbe = old->AddComponent<Probe>(nullptr);
  engine.Destroy(old);

  GameObject* fresh = engine.CreateObject("Fresh");
  ASSERT_EQ(fresh->SlotIndex(), slot) << "the test needs the slot to be reused";
  fresh->AddComponent<Probe>(nullptr);
  EXPECT_EQ(oldRef.Get(), nullptr);
  EXPECT_EQ(oldProbe.Get(), nullptr);
  EXPECT_FALSE(oldRef == ObjectRef(fresh));
  EXPECT_EQ(ObjectRef(fresh).Get(), fresh);

  // A ref taken from the dead object's pointer (before its memory goes) must not find the new one,
  // and killing the dead object's tweens must leave the new object's alone.
  EXPECT_EQ(ObjectRef(old).Get(), nullptr);
  engine.Tweens().Move(fresh, {1, 0, 0}, 1);
  EXPECT_EQ(engine.Tweens().Kill(old), 0);
  EXPECT_EQ(engine.Tweens().CountFor(fresh), 1u);
  engine.Frame(kFrame);
  EXPECT_EQ(oldRef.Get(), nullptr);
}

TEST(EngineCoreObjects, EngineTeardownDisablesAndFreesEverything) {
  bool freed = false;
  HookLog log;
  {
    Engine engine;
    GameObject* obj = engine.CreateObject("O");
    obj->AddComponent<Probe>(&log, &freed);
    engine.CreateObject("Child", obj)->AddComponent<Probe>(&log);
    engine.Frame(kFrame);
    log.clear();
  }
  EXPECT_TRUE(freed);
  EXPECT_EQ(log, (HookLog{"Child.OnDisable", "O.OnDisable"}));
}

// --- The frame ----------------------------------------------------------------------------------

// Logs every phase a module sees.
class PhaseModule : public eng::EngineModule {
 public:
  explicit PhaseModule(HookLog* log) : log_(log) {}
  void AfterFixedStep() override { log_->push_back("triggers"); }
  void HandleInput(eng::Input&) override { log_->push_back("input"); }
  void Animate(float) override { log_->push_back("animate"); }
  void Render() override { log_->push_back("render"); }

 private:
  HookLog* log_;
};

struct Stepper : Component {
  explicit Stepper(HookLog* log) : log_(log) {}
  void Start() override {
    log_->push_back("Start");
    StartSequence(Waits());
    GetEngine().Tweens().Float(gameObject(), 0, 1, 1, [this](float) { log_->push_back("tween"); });
  }
  void FixedUpdate() override { log_->push_back("FixedUpdate"); }
  void Update() override { log_->push_back("Update"); }
  eng::Sequence Waits() {
    co_await eng::NextFrame();
    log_->push_back("sequence");
    co_await eng::EndOfFrame();
    log_->push_back("end-of-frame");
  }
  HookLog* log_;
};

TEST(EngineCoreFrame, PhasesRunInTheDocumentedOrder) {
  HookLog log;
  PhaseModule module(&log);
  Engine engine;
  engine.AddModule(&module);
  engine.CreateObject("S")->AddComponent<Stepper>(&log);
  engine.Frame(0.02f);  // exactly one fixed step
  EXPECT_EQ(log,
            (HookLog{"Start", "FixedUpdate", "triggers", "input", "Update", "tween", "animate", "render"}));
  log.clear();
  engine.Frame(0.045f);  // two fixed steps, 0.005 s carried over
  EXPECT_EQ(log, (HookLog{"FixedUpdate", "triggers", "FixedUpdate", "triggers", "input", "Update", "sequence",
                          "tween", "animate", "render", "end-of-frame"}));
}

TEST(EngineCoreFrame, FixedStepsKeepPaceWithFrameTime) {
  struct Case {
    float dt;
    int frames;
    int steps;
  };
  const Case cases[] = {{1.0f / 60, 60, 50}, {1.0f / 60, 600, 500}, {1.0f / 30, 30, 50}, {0.1f, 10, 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.frames << " frames of " << c.dt << " s");
    int steps = 0;
    Engine engine;
    struct Count : Component {
      explicit Count(int* n) : n_(n) {}
      void FixedUpdate() override { ++*n_; }
      int* n_;
    };
    engine.CreateObject("C")->AddComponent<Count>(&steps);
    for (int i = 0; i < c.frames; ++i) engine.Frame(c.dt);
    EXPECT_EQ(steps, c.steps);
    EXPECT_NEAR(engine.Time(), c.dt * c.frames, 1e-5);
  }
}

// --- Scenes --------------------------------------------------------------------------------------

// Three scenes: each makes a root "Scene<i>" with a child "Item<i>", both with probes.
class TinyScenes : public eng::SceneFactory {
 public:
  explicit TinyScenes(HookLog* log) : log_(log) {}
  int SceneCount() const override { return 3; }
  bool Prepare(int index, std::string* error) override {
    if (index == failing) {
      *error = "level_00" + std::to_string(index) + ".json: field \"snakes\": missing";
      return false;
    }
    return true;
  }
  void Build(Engine& engine, int index) override {
    ++builds[index];
    std::string n = std::to_string(index);
    GameObject* root = engine.CreateObject("Scene" + n);
    root->AddComponent<Probe>(log_);
    engine.CreateObject("Item" + n, root)->AddComponent<Probe>(log_);
  }
  int builds[3] = {0, 0, 0};
  int failing = -1;

 private:
  HookLog* log_;
};

std::vector<std::string> RootNames(const Engine& engine) {
  std::vector<std::string> names;
  for (GameObject* r : engine.Roots()) names.push_back(r->Name());
  return names;
}

TEST(EngineCoreScenes, LoadSceneReplacesSceneRootsAndKeepsPersistentOnesWithChildren) {
  HookLog log;  // outlives the engine: teardown still writes OnDisable lines
  Engine engine;
  TinyScenes scenes(&log);
  engine.SetSceneFactory(&scenes);
  int activated = -1;
  engine.onSceneActivated = [&](int i) { activated = i; };

  ASSERT_TRUE(engine.LoadScene(0));
  EXPECT_EQ(activated, 0);
  EXPECT_EQ(engine.ActiveScene(), 0);
  GameObject* keeper = engine.CreateObject("Keeper");
  GameObject* keeperChild = engine.CreateObject("KeeperChild", keeper);
  engine.DontDestroyOnLoad(keeperChild);  // marks its root
  ObjectRef keeperRef = keeper, keeperChildRef = keeperChild;
  ObjectRef scene0 = engine.FindObject("Scene0"), item0 = engine.FindObject("Item0");
  engine.Frame(kFrame);

  log.clear();
  ASSERT_TRUE(engine.LoadScene(1));
  EXPECT_EQ(activated, 1);
  EXPECT_FALSE(scene0);
  EXPECT_FALSE(item0);
  EXPECT_TRUE(keeperRef);
  EXPECT_TRUE(keeperChildRef);
  EXPECT_EQ(keeperChild->Parent(), keeper);
  EXPECT_EQ(RootNames(engine), (std::vector<std::string>{"Keeper", "Scene1"}));
  EXPECT_EQ(log, (HookLog{"Item0.OnDisable", "Scene0.OnDisable", "Scene1.Awake", "Scene1.OnEnable",
                          "Item1.Awake", "Item1.OnEnable"}));
  engine.Frame(kFrame);
  EXPECT_EQ(engine.FindObject("Scene0"), nullptr);
}

TEST(EngineCoreScenes, AsyncLoadWaitsForActivationThenActivatesAtTheStartOfTheNextFrame) {
  HookLog log;  // outlives the engine: teardown still writes OnDisable lines
  Engine engine;
  TinyScenes scenes(&log);
  engine.SetSceneFactory(&scenes);
  ASSERT_TRUE(engine.LoadScene(0));
  engine.Frame(kFrame);

  auto load = engine.LoadSceneAsync(2);
  ASSERT_FALSE(load->failed);
  for (int i = 0; i < 5; ++i) engine.Frame(kFrame);
  EXPECT_EQ(scenes.builds[2], 0);
  EXPECT_FALSE(load->isDone);
  EXPECT_FLOAT_EQ(load->progress, 0.9f);
  EXPECT_EQ(engine.ActiveScene(), 0);
  EXPECT_NE(engine.FindObject("Scene0"), nullptr);

  load->allowSceneActivation = true;
  EXPECT_EQ(scenes.builds[2], 0) << "activation belongs to the frame, not to the flag";
  log.clear();
  engine.Frame(kFrame);
  EXPECT_TRUE(load->isDone);
  EXPECT_FLOAT_EQ(load->progress, 1.0f);
  EXPECT_EQ(engine.ActiveScene(), 2);
  EXPECT_EQ(scenes.builds[2], 1);
  EXPECT_EQ(engine.FindObject("Scene0"), nullptr);
  // Built, started and updated in the frame it activated.
  EXPECT_EQ(Only(log, "Scene2"),
            (HookLog{"Scene2.Awake", "Scene2.OnEnable", "Scene2.Start", "Scene2.Update"}));
  engine.Frame(kFrame);
  EXPECT_EQ(scenes.builds[2], 1);
}

TEST(EngineCoreScenes, BadSceneFailsCleanlyWithAMessage) {
  HookLog log;
  TinyScenes scenes(&log);
  Engine engine;
  engine.GetLog().SetEcho(false);
  scenes.failing = 2;
  struct Case {
    int index;
    std::string message;
  };
  const Case cases[] = {
      {3, "there is no scene with build index 3"},
      {-1, "there is no scene with build index -1"},
      {2, "level_002.json: field \"snakes\": missing"},
  };
  Engine noFactory;
  noFactory.GetLog().SetEcho(false);
  std::string error;
  EXPECT_FALSE(noFactory.LoadScene(0, &error));
  EXPECT_EQ(error, "there is no scene with build index 0");

  engine.SetSceneFactory(&scenes);
  ASSERT_TRUE(engine.LoadScene(1));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    error.clear();
    EXPECT_FALSE(engine.LoadScene(c.index, &error));
    EXPECT_EQ(error, c.message);
    EXPECT_TRUE(Contains(engine.GetLog().Lines(), c.message));
    auto load = engine.LoadSceneAsync(c.index);
    EXPECT_TRUE(load->failed);
    EXPECT_TRUE(load->isDone);
    EXPECT_EQ(load->error, c.message);
    load->allowSceneActivation = true;
    engine.Frame(kFrame);
    // The scene that was there is untouched.
    EXPECT_EQ(engine.ActiveScene(), 1);
    EXPECT_NE(engine.FindObject("Scene1"), nullptr);
  }
}

TEST(EngineCoreScenes, ReloadRebuildsTheActiveSceneAtOnce) {
  HookLog log;  // outlives the engine: teardown still writes OnDisable lines
  Engine engine;
  TinyScenes scenes(&log);
  engine.SetSceneFactory(&scenes);
  EXPECT_FALSE(engine.ReloadActiveScene()) << "nothing loaded yet";
  ASSERT_TRUE(engine.LoadScene(1));
  engine.Frame(kFrame);
  ObjectRef before = engine.FindObject("Scene1");
  ASSERT_TRUE(engine.ReloadActiveScene());
  EXPECT_EQ(scenes.builds[1], 2);
  EXPECT_FALSE(before);
  GameObject* after = engine.FindObject("Scene1");
  ASSERT_NE(after, nullptr);
  EXPECT_NE(after->Find("Item1"), nullptr);
  EXPECT_EQ(engine.Roots().size(), 1u);
}

}  // namespace

TEST(InputActions, AKeyBoundToAnActionReportsItInTheFrameItWentDown) {
  eng::Input in;
  in.BindAction(eng::Key::Escape, "back");
  in.BindAction(eng::Key::Space, "hand");
  EXPECT_FALSE(in.ActionWentDown("back"));
  in.KeyPressed(eng::Key::Escape);
  EXPECT_TRUE(in.ActionWentDown("back"));
  EXPECT_FALSE(in.ActionWentDown("hand"));
  EXPECT_FALSE(in.ActionWentDown("nothing"));
  in.BeginFrame();
  EXPECT_FALSE(in.ActionWentDown("back")) << "only in the frame it went down";
  // Binding a key again moves it to the new action.
  in.BindAction(eng::Key::Escape, "hand");
  in.KeyPressed(eng::Key::Escape);
  EXPECT_TRUE(in.ActionWentDown("hand"));
  EXPECT_FALSE(in.ActionWentDown("back"));
  in.ConsumeAction("hand");
  EXPECT_FALSE(in.ActionWentDown("hand")) << "handled: later readers this frame do not see it";
  EXPECT_TRUE(in.TypedText().empty());
}

TEST(NullPlatform, FixedFramesNoEventsNoWaiting) {
  auto platform = eng::Platform::CreateNull();
  ASSERT_TRUE(platform->IsNull());
  eng::Input in;
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(platform->BeginFrame(), 1.0f / 60.0f);
    eng::PlatformEvents ev = platform->PumpEvents(in);
    EXPECT_FALSE(ev.quit);
    EXPECT_FALSE(ev.resized.has_value());
    platform->ApplyFrameState(in, false);
    platform->EndFrame(60);
  }
  EXPECT_FALSE(in.PointerWentDown());
}
