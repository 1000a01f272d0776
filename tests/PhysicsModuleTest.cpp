// The physics module as components see it: trigger contacts reach both objects' components, a
// collider switched off while touching ends the contact silently, ray casts report the nearest
// collider with its tag, and presses on colliders become press, release and click hooks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/render/CameraComponent.h"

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

}  // namespace
