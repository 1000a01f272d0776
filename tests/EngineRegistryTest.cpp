// The engine's bookkeeping that keeps frames cheap: per-type lists of live components, the update
// lists (only components with frame hooks), the cached active-in-hierarchy flag, and the start
// queue (Starts in creation order, hidden components never visited). Each list must say exactly
// what a walk over the whole world would say.
#include <random>
#include <string>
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

}  // namespace
