// The board in the whole game: the shipped boot scene and a fixture level, set up by the level's
// own start sequence, played by the solution bot through the real input path.
#include <map>

#include <gtest/gtest.h>

#include "app/Harness.h"
#include "engine/analytics/Analytics.h"
#include "engine/core/Engine.h"
#include "engine/render/TextRenderer.h"
#include "game/analytics/Tidewave_Api.h"
#include "game/core/GameServices.h"
#include "game/gameplay/DataLevel.h"
#include "game/gameplay/FoodManager.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/KeySave.h"
#include "game/gameplay/LevelManager.h"
#include "game/gameplay/SnakeManager.h"
#include "game/gameplay/WallController.h"
#include "game/ui/PannelWin.h"
#include "game/ui/UIManager.h"

namespace {

using game::SnakeColor;

app::HarnessOptions Fixture(const std::string& name, bool bot = false) {
  app::HarnessOptions o;
  o.levelFile = app::FixturePath(name);
  o.stored = {{game::KeySave::done_Tut, 1}};
  o.bot = bot;
  return o;
}

TEST(BoardScenario, TheLevelStartLaysOneFoodForEveryUnitTheSnakesCanEat) {
  app::Harness h(Fixture("three_snakes.json"));
  ASSERT_TRUE(h.Ok()) << h.Error();
  ASSERT_TRUE(h.WaitUntilPlayable());
  game::LevelManager& board = h.Board();
  game::DataLevel* level = h.Level();
  ASSERT_NE(level, nullptr);

  std::map<SnakeColor, int> want, got;
  for (const game::SnakeManager* s : level->Lst_CoilRushs_Succes) want[s->snakeColor] += s->sumFood;
  for (const game::FoodManager* f : board.listFood) ++got[f->foodColor];
  EXPECT_EQ(got, want);
  EXPECT_EQ(board.sumFood, 20);
  ASSERT_NE(board.txtSumFood, nullptr);
  EXPECT_EQ(board.txtSumFood->text, "20");
  EXPECT_TRUE(board.doneMoveFood);
  EXPECT_FALSE(board.onMoveBangChuyen_Food);
  EXPECT_FALSE(h.Game().lockAllSnake);
  ASSERT_FALSE(board.listFood.empty());
  EXPECT_EQ(board.listFood.front()->gameObject()->Position(), board.posMove.back());
  EXPECT_TRUE(board.wallBottom->gameObject()->ActiveSelf());  // no conveyor in this level
  EXPECT_EQ(board.Get_IndexPark_Use(), 1);
}

TEST(BoardScenario, TheBotFeedsEverySnakeAndTheWinPanelFollows) {
  app::Harness h(Fixture("three_snakes.json", /*bot=*/true));
  ASSERT_TRUE(h.Ok()) << h.Error();
  const int levelBefore = h.Game().levelNow;
  // The panel's own content comes with the result panels; a plain object stands in for it.
  if (!h.Engine().HasTemplate(game::KeySave::path_PannelWin))
    h.Engine().RegisterTemplate(game::KeySave::path_PannelWin,
                                [](eng::Engine& e) { return e.CreateObject("Win"); });
  auto winShown = [&] {
    if (!h.Ui()) return false;
    for (const std::string& p : h.Ui()->ShownPanels())
      if (p == "win") return true;
    return false;
  };
  ASSERT_TRUE(h.StepUntil([&] { return h.Board().onDone; }, 60 * 90)) << "won";
  EXPECT_EQ(h.Game().levelNow, levelBefore + 1);  // advanced at the win, before any panel
  EXPECT_FALSE(winShown());
  ASSERT_TRUE(h.StepUntil(winShown, 60 * 5));
  game::LevelManager& board = h.Board();
  EXPECT_TRUE(board.onDone);
  EXPECT_TRUE(board.listFood.empty());
  EXPECT_EQ(board.sumFood, 0);
  EXPECT_EQ(board.txtSumFood->text, "0");
  EXPECT_FALSE(board.onMoveBangChuyen_Food);  // the win display stopped the belt
}

// Every snake that leaves after the win shows the win panel again a second later. A player who
// claims at once, while the other snakes are still leaving, must find the next level without the
// old level's panel over it, and the won level is not reported complete again.
TEST(BoardScenario, ClaimingAtOnceLeavesNoWinPanelOverTheNextLevel) {
  app::Harness h(Fixture("three_snakes.json", /*bot=*/true));
  ASSERT_TRUE(h.Ok()) << h.Error();
  auto winShown = [&] {
    for (const std::string& p : h.Ui()->ShownPanels())
      if (p == "win") return true;
    return false;
  };
  ASSERT_TRUE(h.StepUntil(winShown, 60 * 90));
  std::vector<game::PannelWin*> panels = h.Engine().FindAll<game::PannelWin>();
  ASSERT_EQ(panels.size(), 1u);
  eng::MemoryAnalyticsSink events;
  game::GameServices::Of(h.Engine()).analytics = &events;
  game::DataLevel* won = h.Level();

  panels[0]->Btn_Claim();
  EXPECT_FALSE(winShown());
  ASSERT_TRUE(h.StepUntil([&] { return h.Level() && h.Level() != won; }, 60 * 3)) << "the next level loads";
  ASSERT_TRUE(h.WaitUntilPlayable());
  h.Step(60);
  EXPECT_FALSE(winShown()) << "the next level starts without the old win panel";
  EXPECT_FALSE(h.Board().onDone);
  EXPECT_EQ(events.Count(game::Tidewave_Api::kLevelComplete), 0);
  EXPECT_EQ(events.Count(game::Tidewave_Api::kLevelStart), 1);
  game::GameServices::Of(h.Engine()).analytics = nullptr;
}

}  // namespace
