// Hooks that act on objects while they are being destroyed: a component added to a dying or dead
// object never runs and goes with it, and a child moved by a hook during its parent's destruction
// ends up either alive under its new parent or dead and attached to nobody, never both.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace {

using eng::Component;
using eng::Engine;
using eng::GameObject;
using eng::ObjectRef;

constexpr float kFrame = 1.0f / 60.0f;

// Counts every hook it gets (Awake, OnEnable, Start, Update) and whether its memory went.
struct Counted : Component {
  struct Tally {
    int hooks = 0;
    bool freed = false;
  };
  explicit Counted(Tally* tally) : tally_(tally) {}
  ~Counted() override { tally_->freed = true; }
  void Awake() override { ++tally_->hooks; }
  void OnEnable() override { ++tally_->hooks; }
  void Start() override { ++tally_->hooks; }
  void Update() override { ++tally_->hooks; }
  Tally* tally_;
};

// Runs a callback once, from OnDisable (which a destruction runs).
struct WhenDisabled : Component {
  explicit WhenDisabled(std::function<void()> hook) : hook_(std::move(hook)) {}
  void OnDisable() override {
    if (hook_) std::exchange(hook_, {})();
  }
  std::function<void()> hook_;
};

// Counts its Updates (an object that should go on living).
struct Alive : Component {
  void Update() override { ++updates; }
  int updates = 0;
};

TEST(EngineDestroy, AComponentAddedToADyingOrDeadObjectNeverRunsAndGoesWithIt) {
  enum class When { AfterDestroy, InItsOwnOnDisable, InAChildsOnDisable };
  struct Case {
    const char* name;
    When when;
  };
  const Case cases[] = {
      {"added after Destroy, in the same frame", When::AfterDestroy},
      {"added by one of its own hooks while it is destroyed", When::InItsOwnOnDisable},
      {"added by a child's hook while the parent is destroyed", When::InAChildsOnDisable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Counted::Tally tally;
    Engine engine;
    GameObject* bystander = engine.CreateObject("Bystander");
    Alive* alive = bystander->AddComponent<Alive>();
    engine.All<Counted>();  // the type's list exists, so a new Counted would be put on it
    GameObject* victim = engine.CreateObject("Victim");
    Counted* added = nullptr;
    auto add = [&] { added = victim->AddComponent<Counted>(&tally); };
    if (c.when == When::InItsOwnOnDisable) {
      // More than one hook on the object, so the destruction walks a list that grows under it.
      for (int i = 0; i < 4; ++i) victim->AddComponent<WhenDisabled>(i == 0 ? add : std::function<void()>{});
    }
    if (c.when == When::InAChildsOnDisable)
      engine.CreateObject("Child", victim)->AddComponent<WhenDisabled>(add);
    engine.Frame(kFrame);
    const size_t updaters = engine.UpdateListSize();
    const int updates = alive->updates;

    engine.Destroy(victim);
    if (c.when == When::AfterDestroy) add();
    ASSERT_NE(added, nullptr);
    EXPECT_TRUE(added->Destroyed());
    EXPECT_EQ(added->gameObject(), victim);
    EXPECT_EQ(victim->GetComponent<Counted>(), added) << "it belongs to the object like the others";
    EXPECT_EQ(engine.ComponentCount(), 1u) << "only the bystander's is listed";
    EXPECT_EQ(engine.UpdateListSize(), updaters);
    EXPECT_TRUE(engine.All<Counted>().empty());

    for (int i = 0; i < 3; ++i) engine.Frame(kFrame);  // walks every list after the memory went
    EXPECT_TRUE(tally.freed);
    EXPECT_EQ(tally.hooks, 0);
    EXPECT_EQ(engine.ComponentCount(), 1u);
    EXPECT_EQ(alive->updates, updates + 3) << "the bystander's frames go on";
    EXPECT_TRUE(engine.All<Counted>().empty());
  }
}

// A parent with three children; the middle one, "Moved", is the one hooks move about.
struct Family {
  explicit Family(Engine& engine) {
    parent = engine.CreateObject("Parent");
    first = engine.CreateObject("First", parent);
    moved = engine.CreateObject("Moved", parent);
    engine.CreateObject("Grandchild", moved);
    engine.CreateObject("Last", parent);
    elsewhere = engine.CreateObject("Elsewhere");
    movedAlive = moved->AddComponent<Alive>();
  }
  GameObject* parent;
  GameObject* first;
  GameObject* moved;
  GameObject* elsewhere;
  Alive* movedAlive;
};

TEST(EngineDestroy, AChildMovedAwayBeforeTheWalkReachesItSurvivesUnderItsNewParent) {
  struct Case {
    const char* name;
    bool toElsewhere;  // else it becomes a root
  };
  const Case cases[] = {{"under another object", true}, {"as a root", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    Family f(engine);
    GameObject* target = c.toElsewhere ? f.elsewhere : nullptr;
    // The earlier sibling's hook runs before the walk gets to "Moved".
    f.first->AddComponent<WhenDisabled>([&] { f.moved->SetParent(target); });
    engine.Frame(kFrame);
    ObjectRef movedRef = f.moved;

    engine.Destroy(f.parent);
    engine.Frame(kFrame);
    engine.Frame(kFrame);
    ASSERT_EQ(movedRef.Get(), f.moved);
    EXPECT_FALSE(f.moved->IsDestroyed());
    EXPECT_TRUE(f.moved->ActiveInHierarchy());
    EXPECT_EQ(f.moved->Parent(), target);
    EXPECT_NE(f.moved->Find("Grandchild"), nullptr) << "its own children go with it";
    EXPECT_GE(f.movedAlive->updates, 1);
    if (target) {
      ASSERT_EQ(f.elsewhere->ChildCount(), 1);
      EXPECT_EQ(f.elsewhere->Child(0)->Name(), "Moved");
    }
    // Parent, First and Last are gone; Elsewhere, Moved and Grandchild are left.
    EXPECT_EQ(engine.Objects().LiveCount(), 3u);
    EXPECT_EQ(engine.FindObject("Last"), nullptr);
  }
}

TEST(EngineDestroy, AnObjectAHookDestroysDuringTheWalkGoesOnce) {
  struct Case {
    const char* name;
    bool theParent;  // else the sibling the walk has not reached yet
  };
  const Case cases[] = {{"a hook destroys a sibling not reached yet", false},
                        {"a child's hook destroys its dying parent", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    Family f(engine);
    f.first->AddComponent<WhenDisabled>([&] { engine.Destroy(c.theParent ? f.parent : f.moved); });
    engine.Frame(kFrame);
    engine.Destroy(f.parent);
    engine.Frame(kFrame);
    EXPECT_EQ(engine.Objects().LiveCount(), 1u);
    EXPECT_EQ(engine.ComponentCount(), 0u);
    EXPECT_EQ(engine.Roots(), (std::vector<GameObject*>{f.elsewhere}));
    // Two new objects take two distinct slots (each dead one's slot was given back once).
    GameObject* a = engine.CreateObject("A");
    GameObject* b = engine.CreateObject("B");
    EXPECT_NE(a->SlotIndex(), b->SlotIndex());
    EXPECT_EQ(ObjectRef(a).Get(), a);
    EXPECT_EQ(ObjectRef(b).Get(), b);
  }
}

TEST(EngineDestroy, AnObjectTheWalkHasReachedStaysDyingAndAttachedToNobody) {
  // Each hook runs once the walk has reached "Moved": it stays where the walk put it, and nothing
  // is put under a dying object.
  enum class Move { DeadChildOut, DyingObjectOut, LiveObjectIn, NewObjectIn };
  struct Case {
    const char* name;
    Move move;
  };
  const Case cases[] = {
      {"the parent's own hook moves a destroyed child out", Move::DeadChildOut},
      {"a grandchild's hook moves its dying parent out", Move::DyingObjectOut},
      {"a grandchild's hook moves a live object under its dying parent", Move::LiveObjectIn},
      {"a grandchild's hook makes an object under its dying parent", Move::NewObjectIn},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    engine.GetLog().SetEcho(false);
    Family f(engine);
    GameObject* grandchild = f.moved->Find("Grandchild");
    GameObject* made = nullptr;
    switch (c.move) {
      case Move::DeadChildOut:
        f.parent->AddComponent<WhenDisabled>([&] { f.moved->SetParent(f.elsewhere); });
        break;
      case Move::DyingObjectOut:
        grandchild->AddComponent<WhenDisabled>([&] { f.moved->SetParent(f.elsewhere); });
        break;
      case Move::LiveObjectIn:
        grandchild->AddComponent<WhenDisabled>([&] { f.elsewhere->SetParent(f.moved); });
        break;
      case Move::NewObjectIn:
        grandchild->AddComponent<WhenDisabled>([&] { made = engine.CreateObject("Made", f.moved); });
        break;
    }
    engine.Frame(kFrame);

    engine.Destroy(f.parent);
    EXPECT_TRUE(f.moved->IsDestroyed());
    EXPECT_EQ(f.moved->Parent(), nullptr);
    EXPECT_EQ(f.moved->ChildCount(), 0);
    engine.Frame(kFrame);
    engine.Frame(kFrame);
    ASSERT_EQ(engine.FindObject("Elsewhere"), f.elsewhere);
    EXPECT_EQ(f.elsewhere->ChildCount(), 0);
    EXPECT_EQ(f.elsewhere->Parent(), nullptr);
    EXPECT_TRUE(f.elsewhere->ActiveInHierarchy());
    if (made) {
      EXPECT_EQ(ObjectRef(made).Get(), made);
      EXPECT_EQ(made->Parent(), nullptr);
    }
    EXPECT_EQ(engine.FindObject("Moved"), nullptr);
    EXPECT_EQ(engine.Roots().size(), made ? 2u : 1u);
  }
}

}  // namespace
