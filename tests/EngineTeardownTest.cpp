// Taking objects down: the engine's shutdown reaches every object once even when hooks move objects
// about meanwhile, leaves its lists empty (or holding only what hooks made and what lives on),
// frees each root's objects as it goes without any list keeping a freed one, and destroying some
// objects stops exactly their tweens and sequences while the survivors' go on.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace {

using eng::Component;
using eng::Engine;
using eng::GameObject;
using eng::Sequence;
using Log = std::vector<std::string>;

constexpr float kFrame = 1.0f / 60.0f;

struct Disabling : Component {
  Disabling(Log* log, std::function<void()> hook = {}) : log_(log), hook_(std::move(hook)) {}
  void OnDisable() override {
    log_->push_back(gameObject()->Name());
    if (hook_) std::exchange(hook_, {})();
  }
  Log* log_;
  std::function<void()> hook_;
};

GameObject* Make(Engine& engine, const std::string& name, Log* log, GameObject* parent = nullptr,
                 std::function<void()> hook = {}) {
  GameObject* o = engine.CreateObject(name, parent);
  o->AddComponent<Disabling>(log, std::move(hook));
  return o;
}

TEST(EngineTeardown, ShutdownReachesEveryObjectOnceEvenWhenHooksMoveThem) {
  Log log;
  Engine engine;
  GameObject* loose = nullptr;
  GameObject* wanderer = nullptr;
  // The first root's hook lets a child of a later root go (a root of its own now) and moves a
  // later root under another one.
  Make(engine, "first", &log, nullptr, [&] {
    loose->SetParent(nullptr);
    wanderer->SetParent(engine.FindObject("last"));
  });
  GameObject* holder = Make(engine, "holder", &log);
  loose = Make(engine, "loose", &log, holder);
  Make(engine, "loose-child", &log, loose);
  wanderer = Make(engine, "wanderer", &log);
  Make(engine, "last", &log);
  engine.Frame(kFrame);

  engine.Shutdown();
  std::vector<std::string> sorted = log;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (Log{"first", "holder", "last", "loose", "loose-child", "wanderer"}))
      << "each object's hooks ran exactly once";
  EXPECT_EQ(engine.ComponentCount(), 0u);
  EXPECT_EQ(engine.Objects().LiveCount(), 0u);
  EXPECT_TRUE(engine.All<Disabling>().empty());
  EXPECT_TRUE(engine.Roots().empty());

  // The engine goes on after a shutdown: new objects are listed as usual.
  GameObject* again = Make(engine, "again", &log);
  engine.Frame(kFrame);
  ASSERT_EQ(engine.FindAll<Disabling>().size(), 1u);
  EXPECT_EQ(engine.FindAll<Disabling>()[0]->gameObject(), again);
}

TEST(EngineTeardown, AnObjectMadeByAHookDuringShutdownStaysListedUntilTheEngineGoes) {
  Log log;
  {
    Engine engine;
    Make(engine, "maker", &log, nullptr, [&] { Make(engine, "late", &log); });
    Make(engine, "other", &log);
    engine.Frame(kFrame);
    engine.Shutdown();
    EXPECT_EQ(log, (Log{"maker", "other"}));
    EXPECT_EQ(engine.ComponentCount(), 1u);
    ASSERT_EQ(engine.FindAll<Disabling>().size(), 1u);
    EXPECT_EQ(engine.FindAll<Disabling>()[0]->gameObject()->Name(), "late");
  }
  EXPECT_EQ(log, (Log{"maker", "other", "late"})) << "the engine's destructor takes the late one down";
}

struct Ticking : Component {
  explicit Ticking(int* ticks) : ticks_(ticks) {}
  Sequence Run() {
    for (;;) {
      ++*ticks_;
      co_await eng::NextFrame();
    }
  }
  int* ticks_;
};

TEST(EngineTeardown, DestroyingSomeObjectsStopsOnlyTheirTweensAndSequences) {
  Engine engine;
  struct Body {
    GameObject* obj;
    Ticking* ticking;
    int ticks = 0;
    bool completed = false;
  };
  // Even bodies move, bodies 0, 3 and 4 tick; 0, 1 and 3 are destroyed (a mix of movers, tickers
  // and plain ones, each kind on both sides).
  std::vector<Body> bodies(6);
  for (size_t i = 0; i < bodies.size(); ++i) {
    Body& b = bodies[i];
    b.obj = engine.CreateObject("b" + std::to_string(i));
    b.ticking = b.obj->AddComponent<Ticking>(&b.ticks);
    if (i % 2 == 0) engine.Tweens().Move(b.obj, {1, 0, 0}, 0.2f)->OnComplete([&b] { b.completed = true; });
    if (i == 0 || i == 3 || i == 4) b.ticking->StartSequence(b.ticking->Run());
  }
  engine.Frame(kFrame);
  for (size_t i : {0u, 1u, 3u}) engine.Destroy(bodies[i].obj);
  std::vector<int> ticksAtDestroy;
  for (const Body& b : bodies) ticksAtDestroy.push_back(b.ticks);
  for (int f = 0; f < 30; ++f) engine.Frame(kFrame);

  EXPECT_FALSE(bodies[0].completed);
  EXPECT_TRUE(bodies[2].completed);
  EXPECT_TRUE(bodies[4].completed);
  EXPECT_EQ(bodies[2].obj->Position().x, 1.0f);
  EXPECT_EQ(bodies[0].ticks, ticksAtDestroy[0]);
  EXPECT_EQ(bodies[3].ticks, ticksAtDestroy[3]);
  EXPECT_EQ(bodies[4].ticks, ticksAtDestroy[4] + 30);
  EXPECT_EQ(engine.Sequences().Count(), 1u);
  EXPECT_EQ(engine.Tweens().Count(), 0u);
}

// Shutdown frees each root's objects as soon as their hooks ran. Whatever the hooks do meanwhile,
// no list is left holding a freed component (the sanitizer build would catch a read of one), the
// components of objects that live on are listed again, and those made during it are listed as usual.
struct Counting : Component {
  explicit Counting(int* updates = nullptr) : updates_(updates) {}
  void Update() override {
    if (updates_) ++*updates_;
  }
  int* updates_;
};

struct ShutdownCase {
  const char* what;
  // Builds the world; hooks may note into `seen` what they found on the engine's lists.
  std::function<void(Engine&, std::vector<size_t>* seen, int* updates)> build;
  std::vector<size_t> seen;  // what the hooks found listed, in the order they looked
  size_t listedAfter;        // Counting components listed after the shutdown
  int updatesAfter;          // their Updates in one frame after it
};

GameObject* WithHook(Engine& engine, const std::string& name, std::function<void()> hook,
                     GameObject* parent = nullptr) {
  static Log ignored;
  GameObject* o = engine.CreateObject(name, parent);
  o->AddComponent<Disabling>(&ignored, std::move(hook));
  return o;
}

TEST(EngineTeardown, ShutdownFreesAsItGoesAndNoListKeepsAFreedComponent) {
  const std::vector<ShutdownCase> cases = {
      {"a later root's hook walks the lists while earlier roots are freed",
       [](Engine& e, std::vector<size_t>* seen, int* updates) {
         for (int i = 0; i < 3; ++i)
           e.CreateObject("early" + std::to_string(i))->AddComponent<Counting>(updates);
         WithHook(e, "walker", [&e, seen] {
           seen->push_back(e.FindAll<Counting>().size());
           seen->push_back(e.ComponentCount());
         });
         e.CreateObject("late")->AddComponent<Counting>(updates);
       },
       {0, 0},
       0,
       0},
      {"a hook makes an object that a later hook destroys",
       [](Engine& e, std::vector<size_t>* seen, int* updates) {
         e.CreateObject("early")->AddComponent<Counting>(updates);
         auto made = std::make_shared<GameObject*>(nullptr);  // outlives this builder
         WithHook(e, "maker", [&e, made, updates] {
           *made = e.CreateObject("made");
           (*made)->AddComponent<Counting>(updates);
           e.CreateObject("stays")->AddComponent<Counting>(updates);
         });
         WithHook(e, "breaker", [&e, made, seen] {
           seen->push_back(e.FindAll<Counting>().size());
           e.Destroy(*made);
           seen->push_back(e.FindAll<Counting>().size());
         });
       },
       {2, 1},
       1,
       1},
      {"a hook makes an object that outlives the shutdown",
       [](Engine& e, std::vector<size_t>* seen, int* updates) {
         e.CreateObject("early")->AddComponent<Counting>(updates);
         WithHook(e, "maker", [&e, seen, updates] {
           e.CreateObject("made")->AddComponent<Counting>(updates);
           seen->push_back(e.FindAll<Counting>().size());
         });
         e.CreateObject("late")->AddComponent<Counting>(updates);
       },
       {1},
       1,
       1},
      {"a hook lets go of a child made before it, behind the walk",
       [](Engine& e, std::vector<size_t>* seen, int* updates) {
         GameObject* kept = e.CreateObject("kept");  // first in creation order
         kept->AddComponent<Counting>(updates);
         kept->AddComponent<Counting>(updates);
         WithHook(e, "mover", [kept, &e, seen] {
           kept->SetParent(nullptr);
           seen->push_back(e.FindAll<Counting>().size());
         });
         GameObject* holder = e.CreateObject("holder");
         holder->AddComponent<Counting>(updates);
         kept->SetParent(holder);
       },
       {0},
       2,
       2},
  };
  for (const ShutdownCase& c : cases) {
    SCOPED_TRACE(c.what);
    int updates = 0;
    std::vector<size_t> seen;
    {
      Engine engine;
      c.build(engine, &seen, &updates);
      engine.Frame(kFrame);
      EXPECT_FALSE(engine.All<Counting>().empty()) << "the list of the type is there before";
      updates = 0;
      engine.Shutdown();
      EXPECT_EQ(seen, c.seen);
      EXPECT_EQ(engine.FindAll<Counting>().size(), c.listedAfter);
      EXPECT_EQ(engine.ComponentCount(), c.listedAfter);
      engine.Frame(kFrame);
      EXPECT_EQ(updates, c.updatesAfter) << "what is listed again runs again";
      updates = 0;
    }
    EXPECT_EQ(updates, 0);
  }
}

TEST(EngineTeardown, AShutdownInsideACreationBatchFreesEverythingAtTheEnd) {
  Log log;
  Engine engine;
  Make(engine, "before", &log);
  engine.Frame(kFrame);
  engine.BeginBatch();
  Make(engine, "in batch", &log);  // waiting for its Awake
  engine.Shutdown();
  engine.EndBatch();
  EXPECT_EQ(log, (Log{"before"})) << "the one in the batch was never enabled";
  EXPECT_EQ(engine.ComponentCount(), 0u);
  EXPECT_TRUE(engine.All<Disabling>().empty());
  engine.Frame(kFrame);
}

// A component whose going takes another object with it (from its destructor).
struct TakesAlong : Component {
  explicit TakesAlong(GameObject* other) : other_(other) {}
  ~TakesAlong() override {
    if (GameObject* o = other_.Get()) o->GetEngine().Destroy(o);
  }
  eng::ObjectRef other_;
};

TEST(EngineTeardown, WhatADestructorDestroysIsFreedInTheSameGo) {
  for (bool shutdown : {false, true}) {
    SCOPED_TRACE(shutdown ? "at shutdown" : "at the end of a frame");
    Log log;
    Engine engine;
    GameObject* taker = Make(engine, "taker", &log);  // first: freed while the other still lives
    GameObject* other = Make(engine, "other", &log);
    taker->AddComponent<TakesAlong>(other);
    engine.Frame(kFrame);
    if (shutdown) {
      engine.Shutdown();
    } else {
      engine.Destroy(taker);
      engine.Frame(kFrame);
    }
    EXPECT_EQ(log, (Log{"taker", "other"})) << "the other's hooks ran as the taker was freed";
    EXPECT_EQ(engine.Objects().LiveCount(), 0u);
    EXPECT_EQ(engine.ComponentCount(), 0u);
    EXPECT_TRUE(engine.All<Disabling>().empty());
  }
}

}  // namespace
