// The physics module as components see it: trigger contacts reach both objects' components, a
// collider switched off while touching ends the contact silently, ray casts report the nearest
// collider with its tag, and presses on colliders become press, release and click hooks. A game's
// contacts are the same whether only the pairs that changed are tested again or every pair.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Harness.h"
#include "app/Runtime.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/render/CameraComponent.h"
#include "tests/Placements.h"

namespace {

using eng::Collider;
using eng::GameObject;

class Recorder : public eng::Component {
 public:
  std::vector<std::string> events;
  void OnTriggerEnter(Collider* other) override { events.push_back("enter:" + other->gameObject()->Name()); }
  void OnTriggerExit(Collider* other) override { events.push_back("exit:" + other->gameObject()->Name()); }
  void OnPointerDown() override { events.push_back("down"); }
  void OnPointerUp() override { events.push_back("up"); }
  void OnPointerClick() override { events.push_back("click"); }
};

struct World {
  // The module is declared first so it outlives the engine's teardown of the objects.
  std::unique_ptr<eng::Engine> engine = std::make_unique<eng::Engine>(1, true);
  std::unique_ptr<eng::Physics> physics = std::make_unique<eng::Physics>(*engine);
  ~World() {
    engine->Shutdown();
    physics.reset();
  }
  GameObject* Body(const std::string& name, eng::Vec3 pos, bool trigger, float radius = 0.5f,
                   const std::string& tag = "Untagged", int layer = 0) {
    GameObject* o = engine->CreateObject(name);
    o->SetPosition(pos);
    o->SetTag(tag);
    o->SetLayer(layer);
    eng::ShapeDef circle;
    circle.radius = radius;
    o->AddComponent<Collider>(circle, trigger);
    o->AddComponent<Recorder>();
    return o;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Frame(1.0f / 60.0f);
  }
};

std::vector<std::string>& Events(GameObject* o) {
  return o->GetComponent<Recorder>()->events;
}

TEST(PhysicsModule, TriggerContactsReachBothSidesOnceAndEndWhenApart) {
  World w;
  GameObject* mover = w.Body("mover", {-3, 0, 0}, true);
  GameObject* wall = w.Body("wall", {0, 0, 0}, false);
  w.Frames(2);
  EXPECT_TRUE(Events(mover).empty());
  mover->SetPosition({-0.5f, 0, 0});
  w.Frames(3);
  EXPECT_EQ(Events(mover), std::vector<std::string>{"enter:wall"});
  EXPECT_EQ(Events(wall), std::vector<std::string>{"enter:mover"});
  mover->SetPosition({3, 0, 0});
  w.Frames(3);
  EXPECT_EQ(Events(mover), (std::vector<std::string>{"enter:wall", "exit:wall"}));
  EXPECT_EQ(Events(wall), (std::vector<std::string>{"enter:mover", "exit:mover"}));
}

TEST(PhysicsModule, SwitchingAColliderOffWhileTouchingEndsTheContactWithoutAnExit) {
  World w;
  GameObject* mover = w.Body("mover", {0.4f, 0, 0}, true);
  w.Body("wall", {0, 0, 0}, false);
  w.Frames(3);
  ASSERT_EQ(Events(mover).size(), 1u);
  mover->GetComponent<Collider>()->SetEnabled(false);
  w.Frames(3);
  EXPECT_EQ(Events(mover).size(), 1u) << "no exit event for a collider that was switched off";
  // Switched on again while still overlapping: the contact begins anew.
  mover->GetComponent<Collider>()->SetEnabled(true);
  w.Frames(3);
  EXPECT_EQ(Events(mover), (std::vector<std::string>{"enter:wall", "enter:wall"}));
}

TEST(PhysicsModule, RayCastReportsTheNearestColliderOnTheMaskOnly) {
  World w;
  w.Body("near-untagged", {2, 0, 0}, false, 0.3f, "Untagged", 3);
  w.Body("far-tagged", {5, 0, 0}, false, 0.3f, "BotHead", 3);
  w.Body("masked-out", {1, 0, 0}, false, 0.3f, "BotHead", 4);
  auto hit = w.physics->RayCast({0, 0, 0}, {1, 0, 0}, 100, 1u << 3);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->gameObject()->Name(), "near-untagged")
      << "a nearer untagged hit hides the tagged one";
  EXPECT_NEAR(hit->distance, 1.7f, 1e-3);
  auto none = w.physics->RayCast({0, 0, 0}, {0, 1, 0}, 100, 1u << 3);
  EXPECT_FALSE(none);
}

TEST(PhysicsModule, CollidersTakenOutInAnyOrderLeaveTheOthersFollowingTheirObjects) {
  // Each case takes some of six bodies out (in that order), moves the rest and adds two: a ray
  // straight at each body's new place must find it, and nothing is found where a gone one stood.
  const std::vector<std::vector<int>> cases = {{0, 1, 2, 3}, {5, 4, 3, 2},    {1, 3, 5},
                                               {2},          {0, 5, 2, 3, 1}, {3, 0, 4, 1, 5, 2}};
  for (const auto& gone : cases) {
    World w;
    std::vector<GameObject*> bodies;
    for (int i = 0; i < 6; ++i)
      bodies.push_back(w.Body("b" + std::to_string(i), {2.0f * static_cast<float>(i), 0, 0}, false, 0.3f));
    w.Frames(1);
    for (int i : gone) {
      w.engine->Destroy(bodies[static_cast<size_t>(i)]);
      bodies[static_cast<size_t>(i)] = nullptr;
      w.Frames(1);
    }
    bodies.push_back(w.Body("new1", {100, 100, 0}, false, 0.3f));
    bodies.push_back(w.Body("new2", {100, 100, 0}, false, 0.3f));
    w.Frames(1);
    for (size_t i = 0; i < bodies.size(); ++i) {
      const float x = 2.0f * static_cast<float>(i);
      if (!bodies[i]) {
        EXPECT_FALSE(w.physics->RayCast({x, -10, 0}, {0, 1, 0}, 20, ~0u)) << "gone b" << i;
        continue;
      }
      bodies[i]->SetPosition({x, 5, 0});  // every live body moves up
    }
    for (size_t i = 0; i < bodies.size(); ++i) {
      if (!bodies[i]) continue;
      const float x = 2.0f * static_cast<float>(i);
      auto hit = w.physics->RayCast({x, -10, 0}, {0, 1, 0}, 30, ~0u);
      ASSERT_TRUE(hit) << bodies[i]->Name();
      EXPECT_EQ(hit->collider->gameObject(), bodies[i]);
      EXPECT_NEAR(hit->distance, 14.7f, 1e-3) << bodies[i]->Name() << " is where its object is";
    }
  }
}

TEST(PhysicsModule, PressAndReleaseOverAColliderClickIt) {
  World w;
  GameObject* camObj = w.engine->CreateObject("cam");
  camObj->SetPosition({0, 0, -10});
  auto* cam = camObj->AddComponent<eng::Camera>();
  eng::Camera::SetMain(cam);
  eng::Camera::SetScreenSize(*w.engine, 540, 960);
  GameObject* slot = w.Body("slot", {0, 0, 0}, true, 1.0f);
  w.Frames(1);
  w.engine->Script().TapAt({270, 480}, w.engine->Time());
  w.Frames(3);
  EXPECT_EQ(Events(slot), (std::vector<std::string>{"down", "up", "click"}));
  w.engine->Script().TapAt({10, 10}, w.engine->Time());
  w.Frames(3);
  EXPECT_EQ(Events(slot).size(), 3u) << "a tap elsewhere does not reach the collider";
  eng::Camera::SetMain(nullptr);
}

// The three-snake level played through, in solution order and in a hasty order that bumps: the
// placements frame by frame and the outcome are the same whether the contacts test again only the
// pairs with a changed collider or every pair.
TEST(PhysicsModule, TestingOnlyChangedPairsPlaysAGameAsTestingEveryPairDoes) {
  for (bool hasty : {false, true}) {
    SCOPED_TRACE(hasty ? "hasty bot" : "careful bot");
    std::vector<uint64_t> runs[2];
    app::Outcome outcomes[2] = {};
    for (int every = 0; every < 2; ++every) {
      eng::CollisionWorld::retestsEveryPair = every == 1;
      app::HarnessOptions o;
      o.levelFile = app::FixturePath("three_snakes.json");
      o.stored = {{"done_Tut", 1}};
      o.bot = true;
      o.randomBot = hasty;
      app::Harness h(o);
      ASSERT_TRUE(h.Ok()) << h.Error();
      while (h.Run().CurrentOutcome() == app::Outcome::Running && runs[every].size() < 60 * 60) {
        h.Step(1);
        runs[every].push_back(testing_support::Placements(h.Engine()));
      }
      outcomes[every] = h.Run().CurrentOutcome();
    }
    eng::CollisionWorld::retestsEveryPair = false;
    EXPECT_EQ(outcomes[0], app::Outcome::Won);
    EXPECT_EQ(outcomes[1], outcomes[0]);
    ASSERT_EQ(runs[0].size(), runs[1].size());
    for (size_t i = 0; i < runs[0].size(); ++i) ASSERT_EQ(runs[0][i], runs[1][i]) << "frame " << i + 1;
  }
}

}  // namespace

// Poses are pushed only for colliders whose placement changed: a collider moved through any
// object above it (a parent's move, turn or scale, a new parent, or its own move) must be found
// where it is now by queries and contacts, after a stretch of frames in which nothing moved.
TEST(PhysicsModule, ACollidersPoseFollowsEveryChangeOnItsChainAfterStillFrames) {
  using Change = void (*)(GameObject * top, GameObject * mid, GameObject * body, GameObject * other);
  struct Case {
    const char* what;
    Change change;
    eng::Vec3 lands;  // where the body is afterwards
  };
  const Case cases[] = {
      {"top moves",
       [](GameObject* top, GameObject*, GameObject*, GameObject*) {
         top->SetLocalPosition({5, 0, 0});
       },
       {4, 0, 0}},
      {"mid turns",
       [](GameObject*, GameObject* mid, GameObject*, GameObject*) {
         mid->SetLocalEulerAngles({0, 0, 180});
       },
       {0, 0, 0}},
      {"top scales",
       [](GameObject* top, GameObject*, GameObject*, GameObject*) {
         top->SetLocalScale({3, 1, 1});
       },
       {-4, 0, 0}},
      {"body moves",
       [](GameObject*, GameObject*, GameObject* body, GameObject*) {
         body->SetPosition({4, 0, 0});
       },
       {4, 0, 0}},
      {"new parent",
       [](GameObject*, GameObject*, GameObject* body, GameObject* other) { body->SetParent(other, false); },
       {2, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World w;
    // top at (-1, 0), mid at top's origin, the body at (-1, 0) in mid: (-2, 0) in the world.
    GameObject* top = w.engine->CreateObject("top");
    top->SetLocalPosition({-1, 0, 0});
    GameObject* mid = w.engine->CreateObject("mid", top);
    GameObject* body = w.Body("body", {0, 0, 0}, true, 0.3f);
    body->SetParent(mid, false);
    body->SetLocalPosition({-1, 0, 0});
    GameObject* other = w.engine->CreateObject("other");
    other->SetLocalPosition({3, 0, 0});
    GameObject* wall = w.Body("wall", c.lands, false, 0.3f);
    w.Frames(1);
    const eng::Vec3 before = body->Position();
    auto first = w.physics->RayCast({before.x, 3, 0}, {0, -1, 0}, 10, ~0u);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->collider->gameObject(), body);
    w.Frames(10);  // nothing moves
    ASSERT_TRUE(Events(body).empty());
    c.change(top, mid, body, other);
    ASSERT_NEAR(body->Position().x, c.lands.x, 1e-4);
    // The body and the wall now have the same circle; the ray's tie goes to the older collider.
    auto at = w.physics->RayCast({c.lands.x, 3, 0}, {0, -1, 0}, 10, ~0u);
    ASSERT_TRUE(at);
    EXPECT_EQ(at->collider->gameObject(), body);
    EXPECT_FALSE(w.physics->RayCast({before.x, 3, 0}, {0, -1, 0}, 10, ~0u)) << "nothing is left where it was";
    w.Frames(2);
    EXPECT_EQ(Events(body), std::vector<std::string>{"enter:wall"});
    EXPECT_EQ(Events(wall), std::vector<std::string>{"enter:body"});
  }
}

// Layers and tags are the objects' own: a change made after still frames reaches the world's
// queries, and so does a change back.
TEST(PhysicsModule, LayerAndTagChangesReachTheWorldAfterStillFrames) {
  World w;
  GameObject* body = w.Body("body", {2, 0, 0}, false, 0.3f, "Untagged", 3);
  const auto cast = [&](int layer) { return w.physics->RayCast({0, 0, 0}, {1, 0, 0}, 10, 1u << layer); };
  const auto tag = [&] { return w.physics->World().Find(body->GetComponent<Collider>()->Id())->tag; };
  w.Frames(5);
  EXPECT_TRUE(cast(3));
  EXPECT_FALSE(cast(4));
  body->SetLayer(4);
  EXPECT_FALSE(cast(3));
  EXPECT_TRUE(cast(4));
  w.Frames(5);
  body->SetTag("BotHead");
  w.Frames(1);
  EXPECT_EQ(tag(), "BotHead");
  body->SetLayer(3);
  body->SetTag("Untagged");
  EXPECT_TRUE(cast(3));
  EXPECT_EQ(tag(), "Untagged");
}
