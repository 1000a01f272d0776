// Snakes in the whole game: the shipped boot scene, a fixture level, taps through the real input
// path. The hand-built rig of SnakeTest looks at the same behaviour up close.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/Harness.h"
#include "engine/core/Engine.h"
#include "game/core/GameServices.h"
#include "game/gameplay/BodySnakeManager.h"
#include "game/gameplay/DataLevel.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/KeySave.h"
#include "game/gameplay/LevelManager.h"
#include "game/gameplay/ParkManager.h"
#include "game/gameplay/SnakeManager.h"
#include "game/gameplay/WallController.h"
#include "game/ui/UIManager.h"

namespace {

using game::SnakeManager;

// Depth is left out, so two points that differ in z alone still match. The helper of the same name
// in SnakeTest compares z as well.
void ExpectNear(eng::Vec3 a, eng::Vec3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
}

app::HarnessOptions Fixture(const std::string& name) {
  app::HarnessOptions o;
  o.levelFile = app::FixturePath(name);
  o.stored = {{game::KeySave::done_Tut, 1}};
  return o;
}

// One snake per fixture is sent off alone, and the route it stored is compared with the points of
// the wall it meets. A side wall adds one top corner, the bottom wall adds a bottom and then a top
// corner on the same side, and the top wall adds none.
TEST(SnakeScenario, EachWallLeadsItsOwnWayIntoTheFirstSlot) {
  struct Case {
    const char* fixture;
    // Corner points between the wall and the slot, as (wall, point index); null wall: none.
    std::vector<std::pair<bool, size_t>> corners;  // first: bottom wall (true) or top wall (false)
  };
  const Case cases[] = {
      {"wall_left.json", {{false, 0}}},
      {"wall_right.json", {{false, 1}}},
      {"wall_bottom_left.json", {{true, 0}, {false, 0}}},
      {"wall_bottom_right.json", {{true, 1}, {false, 1}}},
      {"wall_top.json", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    app::Harness h(Fixture(c.fixture));
    ASSERT_TRUE(h.Ok()) << h.Error();
    ASSERT_TRUE(h.WaitUntilPlayable());
    SnakeManager* s = h.Snake(1);
    ASSERT_NE(s, nullptr);
    h.TapSnake(1);
    ASSERT_TRUE(h.StepUntil([&] { return s->doneMovePark(); }, 300)) << "parks";
    game::LevelManager& board = h.Board();
    ASSERT_EQ(s->indexParkUse, 1);
    // Holds the route without its first point. For wall_bottom_left that is posMove[0] of the
    // bottom wall, posMove[0] of the top wall, then the approach points of slot 1.
    std::vector<eng::Vec3> want;
    for (auto [bottom, i] : c.corners)
      want.push_back((bottom ? board.wallBottom : board.wallTop)->posMove[i]->Position());
    for (eng::GameObject* p : board.listPark[1]->posMovePark) want.push_back(p->Position());
    // The extra entry is element 0, the spot where the route began, which is why the loop compares
    // element i + 1 with want[i]. Asserting the size first keeps that index in range.
    ASSERT_EQ(s->listPosMove.size(), want.size() + 1);
    for (size_t i = 0; i < want.size(); ++i) ExpectNear(s->listPosMove[i + 1], want[i]);
    ExpectNear(s->gameObject()->Position(), want.back());
    EXPECT_FALSE(board.listPark[1]->canUse);
    EXPECT_EQ(board.listSnake.size(), 1u);
  }
}

TEST(SnakeScenario, ABlockedSnakeBouncesBackAndTheLevelGoesOn) {
  // Snake 2 heads up the board across the head of snake 1, which points away to the right.
  app::Harness h(Fixture("blocked_snake.json"));
  ASSERT_TRUE(h.Ok()) << h.Error();
  ASSERT_TRUE(h.WaitUntilPlayable());
  SnakeManager* s = h.Snake(2);
  SnakeManager* obstacle = h.Snake(1);
  ASSERT_TRUE(s && obstacle);
  ASSERT_TRUE(s->Check_Obstacle());
  // Checked before either tap: snake 1 has a clear way out, so removing it later is enough to free
  // snake 2.
  ASSERT_FALSE(obstacle->Check_Obstacle());
  const eng::Vec3 pos = s->gameObject()->Position();
  const eng::Vec3 facing = s->gameObject()->Right();
  h.TapSnake(2);
  // The slot is taken as soon as the snake sets off, before it has hit anything, so slot 1 reads
  // as used until the bounce hands it back.
  ASSERT_TRUE(h.StepUntil([&] { return s->goPark(); }, 5));
  EXPECT_TRUE(h.Game().lockAllSnake);
  EXPECT_FALSE(h.Board().listPark[1]->canUse);
  // Two waits are needed because goPark drops at the hit, while canClick returns only after the
  // snake has slid back.
  ASSERT_TRUE(h.StepUntil([&] { return !s->goPark(); }, 120)) << "bounces";
  EXPECT_TRUE(h.Board().listPark[1]->canUse);
  ASSERT_TRUE(h.StepUntil([&] { return s->canClick; }, 120)) << "comes back";
  // The place is compared exactly and the facing within a tolerance, so even a tiny drift in
  // position left by the way back fails here.
  EXPECT_EQ(s->gameObject()->Position(), pos);
  ExpectNear(s->gameObject()->Right(), facing, 1e-4f);
  EXPECT_FALSE(h.Game().lockAllSnake);
  EXPECT_EQ(game::GameServices::Of(h.Engine()).bounces, 1);
  EXPECT_TRUE(h.Board().listSnake.empty());

  // The obstacle leaves first; then the way is clear.
  h.Step(10);
  h.TapSnake(1);
  ASSERT_TRUE(h.StepUntil([&] { return obstacle->doneMovePark(); }, 300));
  EXPECT_EQ(obstacle->indexParkUse, 1);
  EXPECT_FALSE(s->Check_Obstacle());
  h.TapSnake(2);
  ASSERT_TRUE(h.StepUntil([&] { return s->doneMovePark(); }, 300));
  // Snake 1 still holds slot 1, so the next free one is 2. The bounce count staying at 1 shows
  // that this second trip met nothing.
  EXPECT_EQ(s->indexParkUse, 2);
  EXPECT_EQ(game::GameServices::Of(h.Engine()).bounces, 1);
}

TEST(SnakeScenario, ALevelWhoseLastSnakeFliesToTheVipSlotIsWon) {
  app::Harness h(Fixture("free_snake.json"));
  ASSERT_TRUE(h.Ok()) << h.Error();
  ASSERT_TRUE(h.WaitUntilPlayable());
  SnakeManager* s = h.Snake(1);
  ASSERT_NE(s, nullptr);
  // The booster has to be used before the tap, since it is what turns the next tap into a flight
  // to slot 0 instead of a slide.
  h.Board().UseBooster_VipSlot();
  h.TapSnake(1);
  ASSERT_TRUE(h.StepUntil([&] { return s->doneMovePark(); }, 120)) << "flies into the VIP slot";
  EXPECT_EQ(s->indexParkUse, 0);
  ASSERT_TRUE(h.StepUntil([&] { return s->onDone(); }, 900)) << "eats its fill and leaves";
  EXPECT_TRUE(h.Board().onDone) << "the level is won";
  ASSERT_TRUE(h.StepUntil(
      [&] {
        auto shown = h.Ui()->ShownPanels();
        return std::find(shown.begin(), shown.end(), "win") != shown.end();
      },
      180))
      << "the win panel follows";
}

}  // namespace
