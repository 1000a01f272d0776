// Garages in the whole game (the shipped boot scene, fixture levels built by the level builder):
// the sign and count through the queue, the release only when both door rays are clear of snakes,
// the release timeline, the done sign of an empty garage, and the bot winning a garage level.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/Harness.h"
#include "content/JsonReader.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextRenderer.h"
#include "game/gameplay/BodySnakeManager.h"
#include "game/gameplay/DataLevel.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/GaraManager.h"
#include "game/gameplay/KeySave.h"
#include "game/gameplay/SnakeManager.h"
#include "game/gameplay/Types.h"

namespace {

using game::GaraManager;
using game::SnakeManager;
using game::SnakeType;

app::HarnessOptions Fixture(const std::string& name, uint64_t seed = 1) {
  app::HarnessOptions o;
  o.levelFile = app::FixturePath(name);
  o.level = 2;
  o.seed = seed;
  o.stored = {{game::KeySave::done_Tut, 1}};
  return o;
}

GaraManager* FirstGarage(app::Harness& h) {
  game::DataLevel* level = h.Level();
  return level && !level->listGara.empty() ? level->listGara[0] : nullptr;
}

const eng::Sprite* SignOf(GaraManager& g, const SnakeManager& s) {
  return g.color[static_cast<size_t>(game::ToInt(s.snakeColor))];
}

// garage_three.json: snake 1 lies across the door of a garage (facing up) that holds 2, 3, 4.
TEST(Garage, SignAndCountFollowTheQueueToTheDoneSign) {
  app::Harness h(Fixture("garage_three.json"));
  ASSERT_TRUE(h.Ok()) << h.Error();
  ASSERT_TRUE(h.WaitUntilPlayable());
  GaraManager* g = FirstGarage(h);
  ASSERT_NE(g, nullptr);
  ASSERT_TRUE(g->sprColor && g->txtSum);
  EXPECT_TRUE(g->sprColor->gameObject()->ActiveSelf());
  // The sign shows the colour dealt at load, not the level's own colour.
  EXPECT_EQ(g->sprColor->sprite, SignOf(*g, *h.Snake(2)));
  EXPECT_EQ(g->txtSum->text, "3");
  struct Step {
    int next;  // the snake whose colour shows after the release, 0: none
    const char* count;
  };
  for (Step step : {Step{3, "2"}, Step{4, "1"}, Step{0, "0"}}) {
    g->SnakeOutGara();
    EXPECT_EQ(g->txtSum->text, step.count);
    if (step.next)
      EXPECT_EQ(g->sprColor->sprite, SignOf(*g, *h.Snake(step.next))) << "next " << step.next;
    else
      EXPECT_EQ(g->sprColor->sprite, g->colorDone);
  }
  // An empty garage stays done, never blocks and lets nobody out.
  g->SnakeOutGara();
  EXPECT_EQ(g->indexShow, 3);
  EXPECT_EQ(g->txtSum->text, "0");
  EXPECT_FALSE(g->Check_Obstacle());
}

TEST(Garage, OnlyASnakeOnEitherDoorRayKeepsTheDoorShut) {
  app::Harness h(Fixture("garage_three.json"));
  ASSERT_TRUE(h.Ok()) << h.Error();
  ASSERT_TRUE(h.WaitUntilPlayable());
  GaraManager* g = FirstGarage(h);
  ASSERT_NE(g, nullptr);
  eng::GameObject* blocker = h.Snake(1)->gameObject();
  const eng::Vec3 door = g->gameObject()->Position();
  // Snake 1 turned to stand upright above the door, its capsule (radius 0.3) shifted sideways:
  // the rays run at 0.276 either side of the door's middle.
  blocker->SetEulerAngles({0, 0, 90});
  struct Case {
    float dx;
    bool blocked;
  };
  for (Case c :
       {Case{0, true}, Case{0.45f, true}, Case{-0.45f, true}, Case{0.7f, false}, Case{-0.7f, false}}) {
    blocker->SetPosition({door.x + c.dx, -1, 0});
    EXPECT_EQ(g->Check_Obstacle(), c.blocked) << "snake " << c.dx << " off the middle";
  }
  // Something that is not a snake meets the rays first: the door is clear, and what lies behind it
  // is hidden.
  blocker->SetPosition({door.x, -1, 0});
  g->snakeLayer |= game::layers::Bit(game::layers::kBoard);
  eng::GameObject* wall = h.Engine().CreateObject("Crate");
  wall->SetLayer(game::layers::kBoard);
  eng::ShapeDef box;
  box.kind = eng::ShapeKind::Box;
  box.halfExtents = {2, 0.2f};
  wall->AddComponent<eng::Collider>(box, false);
  wall->SetPosition({door.x, -4.5f, 0});
  h.Step();
  EXPECT_FALSE(g->Check_Obstacle());
}

TEST(Garage, TheFirstDepartureLetsOneSnakeOutWhichGrowsAndBecomesNormal) {
  app::Harness h(Fixture("garage_three.json"));
  ASSERT_TRUE(h.Ok()) << h.Error();
  ASSERT_TRUE(h.WaitUntilPlayable());
  GaraManager* g = FirstGarage(h);
  SnakeManager* out = h.Snake(2);  // bodyStart 4: slides for 0.5 s
  ASSERT_TRUE(g && out);
  EXPECT_EQ(out->gameObject()->Layer(), game::layers::kInGarage);
  EXPECT_TRUE(g->Check_Obstacle()) << "snake 1 lies across the door";
  h.TapSnake(1);
  ASSERT_TRUE(h.StepUntil([&] { return out->onOutGara; }, 30)) << "released by the deferred check";
  const double t0 = h.Time();
  EXPECT_EQ(g->indexShow, 1);
  EXPECT_EQ(out->gameObject()->Layer(), game::layers::kBounced);
  EXPECT_TRUE(out->objArrow->ActiveSelf());
  EXPECT_NEAR(out->gameObject()->LocalScale().x, 0.1f, 1e-4);
  EXPECT_EQ(out->snakeType, SnakeType::Gara) << "still coming out";
  EXPECT_TRUE(g->Check_Obstacle()) << "the next one waits until this one is out";
  for (game::BodySnakeManager* b : out->listBody) {
    EXPECT_TRUE(b->onMove());
    EXPECT_NEAR(b->gameObject()->LocalScale().x, 0.1f, 1e-4);
  }
  // 0.125 s: the growth starts; 0.225 s: the head is at 0.98 and the segments at 1.
  h.StepUntil([&] { return h.Time() - t0 >= 0.17; }, 30);
  const float mid = out->gameObject()->LocalScale().x;
  EXPECT_GT(mid, 0.1f);
  EXPECT_LT(mid, 0.98f);
  h.StepUntil([&] { return h.Time() - t0 >= 0.25; }, 30);
  EXPECT_NEAR(out->gameObject()->LocalScale().x, 0.98f, 1e-4);
  for (game::BodySnakeManager* b : out->listBody) EXPECT_NEAR(b->gameObject()->LocalScale().x, 1, 1e-4);
  EXPECT_FALSE(out->doneOutGara) << "a four-point body slides for 0.5 s";
  // bodyStart x 0.125 s = 0.5 s: at the exit, Normal, its segments on their laid-out points.
  ASSERT_TRUE(h.StepUntil([&] { return out->doneOutGara; }, 60));
  EXPECT_NEAR(h.Time() - t0, 0.5, 0.034);
  EXPECT_EQ(out->snakeType, SnakeType::Normal);
  const eng::Vec3 exit = g->posSnakeOut[0]->Position();
  EXPECT_NEAR(out->gameObject()->Position().x, exit.x, 1e-4);
  EXPECT_NEAR(out->gameObject()->Position().y, exit.y, 1e-4);
  for (size_t i = 0; i < out->listBody.size(); ++i) {
    EXPECT_FALSE(out->listBody[i]->onMove());
    eng::Vec3 p = out->parentBody->Child(static_cast<int>(i))->Position();
    EXPECT_NEAR(out->listBody[i]->gameObject()->Position().y, p.y, 1e-4) << "segment " << i;
  }
  EXPECT_TRUE(g->Check_Obstacle()) << "the snake at the exit shuts the door";
  // A second release of a snake already out does nothing.
  out->SnakeOutGara();
  EXPECT_NEAR(out->gameObject()->LocalScale().x, 0.98f, 1e-4);
}

TEST(Garage, TwoClearGaragesEachLetOneSnakeOutInTheSameCheck) {
  // The fixture with snake 4 moved into a second garage to the right, whose door nothing blocks.
  std::string error;
  auto json = content::ParseJsonFile(app::FixturePath("garage_three.json"), &error);
  ASSERT_TRUE(json) << error;
  (*json)["garages"][0]["snakes"] = {2, 3};
  (*json)["garages"].push_back({{"id", 2}, {"pos", {3.5, -6.2}}, {"angle", 90}, {"snakes", {4}}});
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("sb_two_garages_" + std::to_string(::getpid()) + ".json");
  std::ofstream(file) << json->dump(2);
  app::HarnessOptions o = Fixture("garage_three.json");
  o.levelFile = file;
  app::Harness h(o);
  struct Remove {
    std::filesystem::path file;
    ~Remove() { std::filesystem::remove(file); }
  } removeLater{file};
  ASSERT_TRUE(h.Ok()) << h.Error();
  ASSERT_TRUE(h.WaitUntilPlayable());
  ASSERT_EQ(h.Level()->listGara.size(), 2u);
  GaraManager* left = h.Level()->listGara[0];
  GaraManager* right = h.Level()->listGara[1];
  EXPECT_TRUE(left->Check_Obstacle());
  EXPECT_FALSE(right->Check_Obstacle());
  EXPECT_FALSE(h.Snake(4)->onOutGara) << "nothing has left yet: no check has run";
  h.TapSnake(1);
  ASSERT_TRUE(h.StepUntil([&] { return h.Snake(2)->onOutGara || h.Snake(4)->onOutGara; }, 30));
  EXPECT_TRUE(h.Snake(2)->onOutGara);
  EXPECT_TRUE(h.Snake(4)->onOutGara);
  EXPECT_FALSE(h.Snake(3)->onOutGara) << "one snake per garage per check";
  EXPECT_EQ(right->sprColor->sprite, right->colorDone);
}

TEST(Garage, AOnePointBodySnapsWhenTheGrowthEnds) {
  app::Harness h(Fixture("garage_three.json"));
  ASSERT_TRUE(h.Ok()) << h.Error();
  ASSERT_TRUE(h.WaitUntilPlayable());
  SnakeManager* s = h.Snake(3);  // bodyStart 1: slides for 0.125 s, snaps at 0.225 s
  ASSERT_NE(s, nullptr);
  s->SnakeOutGara();
  const double t0 = h.Time();
  ASSERT_TRUE(h.StepUntil([&] { return s->doneOutGara; }, 30));
  EXPECT_NEAR(h.Time() - t0, 0.125, 0.034);
  EXPECT_TRUE(s->listBody.empty() || !s->listBody[0]->onMove());
  h.StepUntil([&] { return h.Time() - t0 >= 0.24; }, 30);
  for (size_t i = 0; i < s->listBody.size(); ++i) {
    eng::Vec3 p = s->parentBody->Child(static_cast<int>(i))->Position();
    EXPECT_NEAR(s->listBody[i]->gameObject()->Position().x, p.x, 1e-4) << "segment " << i;
    EXPECT_NEAR(s->listBody[i]->gameObject()->Position().y, p.y, 1e-4) << "segment " << i;
  }
}

TEST(Garage, AGarageWithNothingQueuedShowsDone) {
  app::Harness h(Fixture("garage_three.json"));
  ASSERT_TRUE(h.Ok()) << h.Error();
  ASSERT_TRUE(h.WaitUntilPlayable());
  GaraManager* built = FirstGarage(h);
  ASSERT_NE(built, nullptr);
  // A second garage made at run time with an empty queue (the loader refuses one in a file).
  eng::GameObject* obj = h.Engine().CreateObject("EmptyGara");
  auto* g = obj->AddComponent<GaraManager>();
  eng::GameObject* sign = h.Engine().CreateObject("Sign", obj);
  g->sprColor = sign->AddComponent<eng::SpriteRenderer>();
  g->txtSum = sign->AddComponent<eng::TextRenderer>();
  g->color = built->color;
  g->colorDone = built->colorDone;
  h.Step(2);
  EXPECT_EQ(g->sprColor->sprite, g->colorDone);
  EXPECT_EQ(g->txtSum->text, "0");
  EXPECT_FALSE(g->Check_Obstacle());
  g->SnakeOutGara();
  EXPECT_EQ(g->indexShow, 0);
}

TEST(Garage, AGarageBlocksTheRaysOfASnakeFacingItAndBouncesItBack) {
  app::Harness h(Fixture("garage_three.json"));
  ASSERT_TRUE(h.Ok()) << h.Error();
  ASSERT_TRUE(h.WaitUntilPlayable());
  SnakeManager* s = h.Snake(1);
  ASSERT_NE(s, nullptr);
  // Snake 1 turned to face the garage's roof from above.
  s->gameObject()->SetPosition({0, -1.8f, 0});
  s->gameObject()->SetEulerAngles({0, 0, 270});
  h.Step();
  EXPECT_TRUE(s->Check_Obstacle());
  const eng::Vec3 start = s->gameObject()->Position();
  h.TapSnake(1);
  ASSERT_TRUE(h.StepUntil([&] { return s->onMoveReset(); }, 120)) << "bounces off the garage";
  ASSERT_TRUE(h.StepUntil([&] { return !s->onMoveReset(); }, 120)) << "and comes back";
  EXPECT_NEAR(s->gameObject()->Position().x, start.x, 1e-3);
  EXPECT_NEAR(s->gameObject()->Position().y, start.y, 1e-3);
  EXPECT_EQ(s->indexParkUse, -1);
  EXPECT_FALSE(h.Game().lockAllSnake);
}

TEST(Garage, TheBotWinsAGarageLevel) {
  for (uint64_t seed : {1u, 2u}) {
    app::HarnessOptions o = Fixture("garage_three.json", seed);
    o.bot = true;
    app::Harness h(o);
    ASSERT_TRUE(h.Ok()) << h.Error();
    ASSERT_TRUE(h.StepUntil([&] { return h.Run().CurrentOutcome() != app::Outcome::Running; }, 60 * 60))
        << "seed " << seed;
    EXPECT_EQ(h.Run().CurrentOutcome(), app::Outcome::Won) << "seed " << seed;
  }
}

}  // namespace
