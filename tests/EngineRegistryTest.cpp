// The engine's bookkeeping that keeps frames cheap: per-type lists of live components, the update
// lists (only components with frame hooks), the cached active-in-hierarchy flag, and the start
// queue (Starts in creation order, hidden components never visited). Each list must say exactly
// what a walk over the whole world would say.
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace {

using eng::Component;
using eng::Engine;
using eng::GameObject;

constexpr float kFrame = 1.0f / 60.0f;

struct Base : Component {
  int tag = 0;
};
struct Derived : Base {};
struct Other : Component {};

template <class T>
std::vector<int> Tags(Engine& engine) {
  std::vector<int> out;
  for (T* c : engine.All<T>()) out.push_back(c->tag);
  return out;
}

TEST(EngineRegistry, TypeListsFollowCreationHidingAndDestruction) {
  Engine engine;
  auto add = [&](int tag, bool derived, GameObject* parent = nullptr) {
    GameObject* o = engine.CreateObject("o" + std::to_string(tag), parent);
    Base* b = derived ? o->AddComponent<Derived>() : o->AddComponent<Base>();
    b->tag = tag;
    o->AddComponent<Other>();
    return o;
  };
  GameObject* one = add(1, false);
  add(2, true, one);
  GameObject* three = add(3, false);
  // Asked for after the fact: the list is made from what exists, in creation order.
  EXPECT_EQ(Tags<Base>(engine), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(Tags<Derived>(engine), (std::vector<int>{2}));
  // Kept from then on: new ones join at the end, hidden ones stay listed.
  GameObject* four = add(4, true);
  three->SetActive(false);
  EXPECT_EQ(Tags<Base>(engine), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(Tags<Derived>(engine), (std::vector<int>{2, 4}));
  // Destroyed ones leave at once (children with them), before the end of the frame frees them.
  engine.Destroy(one);
  EXPECT_EQ(Tags<Base>(engine), (std::vector<int>{3, 4}));
  EXPECT_EQ(Tags<Derived>(engine), (std::vector<int>{4}));
  engine.Frame(kFrame);
  add(5, false);
  engine.Destroy(four);
  engine.Frame(kFrame);
  EXPECT_EQ(Tags<Base>(engine), (std::vector<int>{3, 5}));
  EXPECT_TRUE(engine.All<Derived>().empty());
  EXPECT_EQ(engine.FindAll<Other>().size(), 2u);
  EXPECT_EQ(engine.ComponentCount(), 4u);
}

// Counts its Update calls (and FixedUpdate calls).
struct Ticker : Component {
  explicit Ticker(std::vector<int>* log, int id) : log_(log), id_(id) {}
  void Update() override { log_->push_back(id_); }
  void FixedUpdate() override { log_->push_back(-id_); }
  std::vector<int>* log_;
  int id_;
};
struct Idle : Component {};

TEST(EngineRegistry, OnlyComponentsWithFrameHooksAreVisitedAndInCreationOrder) {
  std::vector<int> log;
  Engine engine;
  GameObject* hidden = engine.CreateObject("hidden");
  for (int i = 1; i <= 3; ++i) {
    GameObject* o = engine.CreateObject("t" + std::to_string(i), i == 2 ? hidden : nullptr);
    for (int k = 0; k < 50; ++k) o->AddComponent<Idle>();
    o->AddComponent<Ticker>(&log, i);
  }
  EXPECT_EQ(engine.ComponentCount(), 153u);
  EXPECT_EQ(engine.UpdateListSize(), 6u) << "three Updates and three FixedUpdates, no idle component";
  hidden->SetActive(false);
  engine.Frame(Engine::kFixedStep);
  EXPECT_EQ(log, (std::vector<int>{-1, -3, 1, 3}));
  log.clear();
  hidden->SetActive(true);
  engine.Frame(Engine::kFixedStep);
  EXPECT_EQ(log, (std::vector<int>{-1, -2, -3, 1, 2, 3}));
}

// The cached flag against a walk up the parents, after every one of a long random run of changes.
TEST(EngineRegistry, CachedActiveInHierarchyMatchesAWalkAfterEveryChange) {
  Engine engine;
  engine.GetLog().SetEcho(false);  // refused re-parentings are logged
  std::mt19937 rng(11);
  std::vector<eng::ObjectRef> objects;
  auto pick = [&]() -> GameObject* {
    for (int tries = 0; tries < 8; ++tries) {
      if (GameObject* o = objects[rng() % objects.size()].Get()) return o;
    }
    return nullptr;
  };
  auto walked = [](const GameObject* o) {
    for (; o; o = o->Parent())
      if (!o->ActiveSelf() || o->IsDestroyed()) return false;
    return true;
  };
  for (int i = 0; i < 40; ++i) objects.push_back(engine.CreateObject("o" + std::to_string(i)));
  for (int step = 0; step < 3000; ++step) {
    GameObject* a = pick();
    GameObject* b = pick();
    if (!a) continue;
    switch (rng() % 8) {
      case 0:
      case 1:
      case 2:
        a->SetActive(!a->ActiveSelf());
        break;
      case 3:
      case 4:
        a->SetParent(b, rng() % 2 == 0);  // a cycle is refused and logged
        break;
      case 5:
        a->SetParent(nullptr);
        break;
      case 6:
        if (rng() % 4 == 0) {
          engine.Destroy(a);
          objects.push_back(engine.CreateObject("n" + std::to_string(step), b));
        }
        break;
      default:
        engine.Frame(kFrame);
        break;
    }
    for (const eng::ObjectRef& r : objects)
      if (GameObject* o = r.Get()) ASSERT_EQ(o->ActiveInHierarchy(), walked(o)) << "step " << step;
  }
}

// Notes its Start; optionally shows another object from it.
struct Starter : Component {
  Starter(std::vector<std::string>* log, GameObject* show) : log_(log), show_(show) {}
  void Start() override {
    log_->push_back(gameObject()->Name());
    if (show_) show_->SetActive(true);
  }
  std::vector<std::string>* log_;
  GameObject* show_;
};

TEST(EngineRegistry, StartsRunInCreationOrderAndAStartCanOnlyPullInLaterComponents) {
  std::vector<std::string> log;
  Engine engine;
  engine.BeginBatch();
  GameObject* early = engine.CreateObject("early");
  GameObject* middle = engine.CreateObject("middle");
  GameObject* late = engine.CreateObject("late");
  GameObject* never = engine.CreateObject("never");
  early->SetActive(false);
  late->SetActive(false);
  never->SetActive(false);
  early->AddComponent<Starter>(&log, nullptr);
  // middle, starting, shows one made before it (it waits a frame) and one made after (same pass).
  middle->AddComponent<Starter>(&log, early);
  late->AddComponent<Starter>(&log, nullptr);
  never->AddComponent<Starter>(&log, nullptr);
  engine.EndBatch();
  engine.Frame(kFrame);
  EXPECT_EQ(log, (std::vector<std::string>{"middle"}));
  engine.Frame(kFrame);
  EXPECT_EQ(log, (std::vector<std::string>{"middle", "early"}));
  // A later one shown by an earlier Start in the same pass starts in that pass.
  log.clear();
  GameObject* a = engine.CreateObject("a");
  GameObject* b = engine.CreateObject("b");
  b->SetActive(false);
  a->AddComponent<Starter>(&log, b);
  b->AddComponent<Starter>(&log, nullptr);
  engine.Frame(kFrame);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
  // Shown late, started once; hidden ones never start.
  log.clear();
  late->SetActive(true);
  engine.Frame(kFrame);
  late->SetActive(false);
  late->SetActive(true);
  engine.Frame(kFrame);
  EXPECT_EQ(log, (std::vector<std::string>{"late"}));
}

// Switches other components and objects from its Update, to show what a frame then visits.
struct Switcher : Component {
  std::vector<int>* log = nullptr;
  int id = 0;
  std::function<void()> act;
  void Update() override {
    log->push_back(id);
    if (act) act();
  }
};

// The hooked components a frame visits are looked up from marks kept as components are enabled and
// objects shown: a change made by an earlier Update counts for the components after it in the same
// frame, whichever way it goes.
TEST(EngineRegistry, ChangesMadeDuringTheUpdatesCountForTheComponentsStillToCome) {
  struct Case {
    const char* what;
    void (*act)(GameObject* later, Switcher* laterHook, GameObject* earlier);
    std::vector<int> firstFrame;  // the first frame after the change: 1 switches, 2 is later, 0 earlier
    std::vector<int> nextFrame;
  };
  const Case cases[] = {
      {"hide later", [](GameObject* l, Switcher*, GameObject*) { l->SetActive(false); }, {0, 1}, {0, 1}},
      {"disable later", [](GameObject*, Switcher* h, GameObject*) { h->SetEnabled(false); }, {0, 1}, {0, 1}},
      {"destroy later",
       [](GameObject* l, Switcher*, GameObject*) { l->GetEngine().Destroy(l); },
       {0, 1},
       {0, 1}},
      {"hide earlier", [](GameObject*, Switcher*, GameObject* e) { e->SetActive(false); }, {0, 1, 2}, {1, 2}},
      {"hide and show later",
       [](GameObject* l, Switcher*, GameObject*) {
         l->SetActive(false);
         l->SetActive(true);
       },
       {0, 1, 2},
       {0, 1, 2}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    std::vector<int> log;
    Engine engine;
    auto make = [&](int id) {
      GameObject* o = engine.CreateObject("s" + std::to_string(id));
      for (int i = 0; i < 70; ++i) o->AddComponent<Idle>();  // the marks span more than one word
      auto* s = o->AddComponent<Switcher>();
      s->log = &log;
      s->id = id;
      return std::pair{o, s};
    };
    auto [earlier, earlierHook] = make(0);
    auto [switcher, switchHook] = make(1);
    auto [later, laterHook] = make(2);
    (void)earlierHook;
    engine.Frame(kFrame);
    ASSERT_EQ(log, (std::vector<int>{0, 1, 2}));
    log.clear();
    bool once = true;
    switchHook->act = [&, later = later, laterHook = laterHook, earlier = earlier] {
      if (once) k.act(later, laterHook, earlier);
      once = false;
    };
    engine.Frame(kFrame);
    EXPECT_EQ(log, k.firstFrame);
    log.clear();
    engine.Frame(kFrame);
    EXPECT_EQ(log, k.nextFrame);
  }
}

// A component shown or enabled during the Updates (already started) is visited in the same frame
// when it comes after the one that switched it on, from the next frame when it comes before.
TEST(EngineRegistry, ComponentsSwitchedOnDuringTheUpdatesAreVisitedWhenTheirTurnComes) {
  std::vector<int> log;
  Engine engine;
  std::vector<GameObject*> objects;
  std::vector<Switcher*> hooks;
  for (int id = 0; id < 4; ++id) {
    objects.push_back(engine.CreateObject("s" + std::to_string(id)));
    hooks.push_back(objects.back()->AddComponent<Switcher>());
    hooks.back()->log = &log;
    hooks.back()->id = id;
  }
  engine.Frame(kFrame);  // every one starts
  objects[0]->SetActive(false);
  // The last one is switched off by its own flag alone: its object is hidden, then shown again.
  objects[3]->SetActive(false);
  hooks[3]->SetEnabled(false);
  objects[3]->SetActive(true);
  bool once = true;
  hooks[2]->act = [&] {
    if (!once) return;
    once = false;
    objects[0]->SetActive(true);
    hooks[3]->SetEnabled(true);
  };
  log.clear();
  engine.Frame(kFrame);
  EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
  log.clear();
  engine.Frame(kFrame);
  EXPECT_EQ(log, (std::vector<int>{0, 1, 2, 3}));
}

// Over a long random run of showing, hiding, enabling, disabling, re-parenting, destroying and
// making components, each frame visits exactly the started, enabled components on active objects,
// in creation order, as a walk over every hooked component would.
TEST(EngineRegistry, EachFrameVisitsWhatAWalkOverEveryHookedComponentWould) {
  std::vector<int> log;
  Engine engine;
  engine.GetLog().SetEcho(false);  // refused re-parentings are logged
  std::mt19937 rng(5);
  struct Made {
    eng::ObjectRef object;
    Ticker* ticker;
    int id;
  };
  std::vector<Made> made;
  int nextId = 1;
  auto make = [&](GameObject* parent) {
    GameObject* o = engine.CreateObject("o", parent);
    if (rng() % 3 == 0) o->AddComponent<Idle>();
    made.push_back({o, o->AddComponent<Ticker>(&log, nextId), nextId});
    ++nextId;
  };
  auto pick = [&]() -> Made* {
    for (int tries = 0; tries < 8; ++tries) {
      Made& m = made[rng() % made.size()];
      if (m.object.Get()) return &m;
    }
    return nullptr;
  };
  for (int i = 0; i < 150; ++i) make(nullptr);
  for (int step = 0; step < 400; ++step) {
    for (int change = 0; change < 6; ++change) {
      Made* a = pick();
      Made* b = pick();
      if (!a) continue;
      GameObject* ao = a->object.Get();
      switch (rng() % 6) {
        case 0:
          ao->SetActive(!ao->ActiveSelf());
          break;
        case 1:
          a->ticker->SetEnabled(!a->ticker->Enabled());
          break;
        case 2:
          ao->SetParent(b ? b->object.Get() : nullptr, rng() % 2 == 0);
          break;
        case 3:
          ao->SetParent(nullptr);
          break;
        case 4:
          engine.Destroy(ao);
          break;
        default:
          make(b ? b->object.Get() : nullptr);
          break;
      }
    }
    // Nothing changes during this frame's hooks, so a walk before it says what it visits: every
    // one enabled on an active object starts in the frame, before the hooks run.
    std::vector<int> walk;
    for (const Made& m : made)
      if (m.object.Get() && m.ticker->IsActiveAndEnabled()) walk.push_back(m.id);
    std::vector<int> expected;
    for (int id : walk) expected.push_back(-id);
    expected.insert(expected.end(), walk.begin(), walk.end());
    log.clear();
    engine.Frame(Engine::kFixedStep);
    ASSERT_EQ(log, expected) << "step " << step;
  }
}

// A module looked up once is remembered, but never past its leaving or another's coming.
TEST(EngineRegistry, ModuleLookUpsFollowModulesComingAndGoing) {
  struct First : eng::EngineModule {};
  struct Second : eng::EngineModule {};
  Engine engine, otherEngine;
  First first, firstAgain;
  Second second;
  EXPECT_EQ(engine.FindModule<First>(), nullptr);
  engine.AddModule(&first);
  EXPECT_EQ(engine.FindModule<First>(), &first);
  EXPECT_EQ(engine.FindModule<Second>(), nullptr);
  EXPECT_EQ(otherEngine.FindModule<First>(), nullptr) << "each engine has its own modules";
  engine.AddModule(&second);
  EXPECT_EQ(engine.FindModule<Second>(), &second);
  engine.AddModule(&firstAgain);
  EXPECT_EQ(engine.FindModule<First>(), &first) << "the first one added answers";
  engine.RemoveModule(&first);
  EXPECT_EQ(engine.FindModule<First>(), &firstAgain);
  engine.RemoveModule(&firstAgain);
  EXPECT_EQ(engine.FindModule<First>(), nullptr);
  EXPECT_EQ(engine.FindModule<eng::EngineModule>(), &second);
  engine.RemoveModule(&second);
}

}  // namespace
