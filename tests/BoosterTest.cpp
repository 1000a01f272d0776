// The boosters in the whole game, on small fixture levels: the Sort's blocks on the belt (with
// the worked example), the Shuffle's deal within sizes and its final swap, the deferred reveal of
// question snakes, and the Sort continue of the lose panel. The belt's colours and the snakes'
// colours are set by hand where a case needs them (the level deals colours at random).
#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Harness.h"
#include "engine/render/Sprite.h"
#include "engine/store/Store.h"
#include "game/core/GameServices.h"
#include "game/core/Tuning.h"
#include "game/gameplay/DataLevel.h"
#include "game/gameplay/FoodManager.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/KeySave.h"
#include "game/gameplay/LevelManager.h"
#include "game/gameplay/ParkManager.h"
#include "game/gameplay/SnakeManager.h"
#include "game/ui/PannelLose.h"
#include "game/ui/UIManager.h"

namespace {

using game::KeySave;
using game::SnakeColor;
using C = game::SnakeColor;

app::HarnessOptions On(const std::string& fixture, std::vector<std::pair<std::string, int>> stored = {}) {
  app::HarnessOptions o;
  o.level = 2;  // past the tutorial: the booster bar is there
  o.levelFile = app::FixturePath(fixture);
  o.stored = std::move(stored);
  return o;
}

// Colours every food on the belt: `front` from the head, then `rest`.
void PaintBelt(app::Harness& h, const std::vector<SnakeColor>& front, SnakeColor rest) {
  auto& foods = h.Board().listFood;
  for (size_t i = 0; i < foods.size(); ++i) {
    const int order = foods[i]->imgIcon ? foods[i]->imgIcon->sortingOrder : 0;
    foods[i]->LoadDataColor(i < front.size() ? front[i] : rest, order);
  }
}

std::vector<SnakeColor> Colours(const std::vector<game::FoodManager*>& foods, size_t n) {
  std::vector<SnakeColor> out;
  for (size_t i = 0; i < n && i < foods.size(); ++i) out.push_back(foods[i]->foodColor);
  return out;
}

// The shipped tuning with another Sort budget, for as long as it lives (the worked example and
// the budget cases need small budgets).
class SortBudget {
 public:
  SortBudget(app::Harness& h, int maxFoodSort) : services_(game::GameServices::Of(h.Engine())) {
    shipped_ = services_.tuning;
    tuning_ = *shipped_;
    tuning_.maxFoodSort = maxFoodSort;
    services_.tuning = &tuning_;
  }
  ~SortBudget() { services_.tuning = shipped_; }

 private:
  game::GameServices& services_;
  const game::Tuning* shipped_ = nullptr;
  game::Tuning tuning_;
};

// Taps a snake and waits until it has parked.
::testing::AssertionResult Park(app::Harness& h, int id) {
  h.TapSnake(id);
  if (h.StepUntil([&] { return h.Snake(id)->doneMovePark(); }, 300)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "snake " << id << " did not park";
}

// --- Sort ----------------------------------------------------------------------------------------

TEST(SortBooster, TheWorkedExample) {
  // maxFoodSort 6; a Red slot snake still to take 2; belt Blue, Green, Red, Yellow, Red, Blue; the
  // board pick is one Blue 6-food snake.
  app::Harness h(On("sort_two.json"));
  ASSERT_TRUE(h.WaitUntilPlayable());
  game::SnakeManager* red = h.Snake(1);
  game::SnakeManager* blue = h.Snake(2);
  red->snakeColor = C::Red;
  blue->snakeColor = C::Blue;
  PaintBelt(h, {}, C::Sky);  // nobody eats while the red snake parks
  ASSERT_TRUE(Park(h, 1));
  red->countFood = 2;
  SortBudget budget(h, 6);
  PaintBelt(h, {C::Blue, C::Green, C::Red, C::Yellow, C::Red, C::Blue}, C::Violet);
  const std::vector<game::FoodManager*> belt = h.Board().listFood;
  std::vector<int> orders;
  for (auto* f : belt) orders.push_back(f->imgIcon->sortingOrder);

  h.Board().UseBooster_Sort();

  EXPECT_EQ(h.Board().snakeSort, (std::vector<game::SnakeManager*>{red, blue}));
  EXPECT_EQ(Colours(belt, 6),
            (std::vector<SnakeColor>{C::Red, C::Red, C::Blue, C::Blue, C::Green, C::Yellow}));
  for (size_t i = 6; i < belt.size(); ++i) EXPECT_EQ(belt[i]->foodColor, C::Violet) << "food " << i;
  for (size_t i = 0; i < belt.size(); ++i)
    EXPECT_EQ(belt[i]->imgIcon->sortingOrder, orders[i]) << "food " << i << " keeps its draw order";
  EXPECT_TRUE(belt[0]->moveSnake) << "a feeding pass sends the front food to the red snake";
  EXPECT_TRUE(h.Board().on_UseBooster_Sort);
}

TEST(SortBooster, BlocksForTheSlotsAndTheBoard) {
  // chain_two: snake 1 (4 foods) is free, snake 2 (4 foods) waits behind it.
  struct Case {
    const char* name;
    bool park1;
    bool full1;  // the parked snake is already full
    int maxFoodSort;
    std::vector<SnakeColor> belt;  // then Sky
    std::vector<SnakeColor> expected;
    bool pass;  // a feeding pass starts
  };
  const Case cases[] = {
      {"no snake in a slot: the board snake gets the budget, nothing is fed",
       false,
       false,
       6,
       {C::Blue, C::Green, C::Red, C::Green, C::Yellow, C::Green, C::Green},
       {C::Green, C::Green, C::Green, C::Green, C::Yellow, C::Red, C::Blue},
       false},
      {"only full snakes in the slots: as with none",
       true,
       true,
       6,
       {C::Green, C::Blue, C::Red, C::Blue, C::Blue, C::Blue},
       {C::Blue, C::Blue, C::Blue, C::Blue, C::Red, C::Green},
       false},
      {"the first slot snake needs more than the budget: exactly the budget of its colour",
       true,
       false,
       3,
       {C::Blue, C::Green, C::Green, C::Blue, C::Green, C::Green},
       {C::Green, C::Green, C::Green, C::Blue, C::Blue, C::Green},
       true},
      {"foods already in their block's place are not moved",
       true,
       false,
       4,
       {C::Green, C::Green, C::Blue, C::Green, C::Green, C::Blue},
       {C::Green, C::Green, C::Green, C::Green, C::Blue, C::Blue},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app::Harness h(On("chain_two.json"));
    ASSERT_TRUE(h.WaitUntilPlayable());
    h.Snake(1)->snakeColor = C::Green;
    h.Snake(2)->snakeColor = C::Blue;
    PaintBelt(h, {}, C::Sky);
    if (c.park1) {
      ASSERT_TRUE(Park(h, 1));
    }
    if (c.full1) h.Snake(1)->stage.Put(game::Stage::Full);
    SortBudget budget(h, c.maxFoodSort);
    PaintBelt(h, c.belt, C::Sky);
    const std::vector<game::FoodManager*> belt = h.Board().listFood;
    h.Board().UseBooster_Sort();
    EXPECT_EQ(Colours(belt, c.expected.size()), c.expected);
    EXPECT_EQ(belt[0]->moveSnake, c.pass);
    EXPECT_EQ(h.Board().on_UseBooster_Sort, c.pass);
  }
}

TEST(SortBooster, TheBoardPickAvoidsTheStartColourAndReachesItsCount) {
  // sort_two: a free 4-food snake (1) and a free 6-food snake (2) of different colours.
  int both = 0, sixOnly = 0;
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    app::HarnessOptions o = On("sort_two.json");
    o.seed = seed;
    app::Harness h(o);
    ASSERT_TRUE(h.WaitUntilPlayable());
    game::SnakeManager* four = h.Snake(1);
    game::SnakeManager* six = h.Snake(2);
    four->snakeColor = C::Red;
    six->snakeColor = C::Blue;
    game::DataLevel* level = h.Level();
    EXPECT_TRUE(level->GetSnake_BoosterSort_NoSnaske(0, C::NoColor).empty());
    // A first pick differs from the start colour while some candidate does.
    EXPECT_EQ(level->GetSnake_BoosterSort_NoSnaske(1, C::Red), std::vector<game::SnakeManager*>{six});
    EXPECT_EQ(level->GetSnake_BoosterSort_NoSnaske(1, C::Blue), std::vector<game::SnakeManager*>{four});
    // Five foods: the 4-food snake alone is not enough, the 6-food one is.
    auto picks = level->GetSnake_BoosterSort_NoSnaske(5, C::NoColor);
    if (picks == std::vector<game::SnakeManager*>{four, six})
      ++both;
    else if (picks == std::vector<game::SnakeManager*>{six})
      ++sixOnly;
    else
      ADD_FAILURE() << "seed " << seed << ": " << picks.size() << " picks";
  }
  EXPECT_GT(both, 0);
  EXPECT_GT(sixOnly, 0);
}

// --- Deferred checks and question snakes -----------------------------------------------------------

TEST(QuestionSnake, RevealedAtTheFirstCheckAfterItsWayOpensNeverBefore) {
  // question_three: snake 2 is a question snake waiting behind snake 1.
  app::Harness h(On("question_three.json"));
  ASSERT_TRUE(h.WaitUntilPlayable());
  game::SnakeManager* hidden = h.Snake(2);
  const SnakeColor drawn = hidden->snakeColor;
  ASSERT_EQ(hidden->snakeType, game::SnakeType::Question);
  EXPECT_TRUE(hidden->objQuestion->ActiveSelf());
  EXPECT_FALSE(hidden->objArrow->ActiveSelf());

  h.TapSnake(2);  // refused until revealed
  h.Step(10);
  EXPECT_FALSE(hidden->goPark());
  h.Level()->CheckSnakeQuestionDone();  // a check while its way is still blocked
  h.Step(10);
  EXPECT_EQ(hidden->snakeType, game::SnakeType::Question);

  h.TapSnake(1);
  ASSERT_TRUE(h.StepUntil([&] { return h.Snake(1)->goPark(); }, 30));
  const double left = h.Time();
  EXPECT_EQ(hidden->snakeType, game::SnakeType::Question) << "not in the frame its blocker starts to leave";
  ASSERT_TRUE(h.StepUntil([&] { return hidden->snakeType == game::SnakeType::Normal; }, 30));
  EXPECT_GE(h.Time() - left, 0.01 - 1e-9);
  EXPECT_LE(h.Time() - left, 0.1);
  EXPECT_FALSE(hidden->objQuestion->ActiveSelf());
  EXPECT_TRUE(hidden->objArrow->ActiveSelf());
  EXPECT_EQ(hidden->snakeColor, drawn) << "it shows the colour it had all along";
  EXPECT_EQ(hidden->skinID, game::SkinIndexOf(drawn));
  // Once revealed it is a snake like the others.
  ASSERT_TRUE(h.StepUntil([&] { return !h.Snake(1)->onMove && h.Snake(1)->colWallMove; }, 120));
  h.Step(30);
  h.TapSnake(2);
  EXPECT_TRUE(h.StepUntil([&] { return hidden->goPark(); }, 30));
}

TEST(QuestionSnake, AQuestionLevelIsWonByTheBot) {
  app::HarnessOptions o = On("question_three.json");
  o.bot = true;
  app::Harness h(o);
  ASSERT_TRUE(h.Ok()) << h.Error();
  EXPECT_TRUE(h.StepUntil([&] { return h.Run().CurrentOutcome() != app::Outcome::Running; }, 60 * 90));
  EXPECT_EQ(h.Run().CurrentOutcome(), app::Outcome::Won);
}

// --- Shuffle -------------------------------------------------------------------------------------

std::multiset<SnakeColor> ColoursOf(app::Harness& h, const std::vector<int>& ids) {
  std::multiset<SnakeColor> out;
  for (int id : ids) out.insert(h.Snake(id)->snakeColor);
  return out;
}

TEST(ShuffleBooster, DealsWithinEachSizeRefusesWhileItRunsAndLeavesParkedSnakesAlone) {
  // shuffle_row: snakes 1-4 of 4 foods, 5-6 of 6, all free.
  app::Harness h(On("shuffle_row.json", {{KeySave::number_BoosterShuffle, 1},
                                         {KeySave::number_BoosterSort, 1},
                                         {KeySave::number_BoosterVipSlot, 1}}));
  ASSERT_TRUE(h.WaitUntilPlayable());
  const std::map<int, SnakeColor> given = {{1, C::Red},   {2, C::Red},    {3, C::Blue},
                                           {4, C::Green}, {5, C::Yellow}, {6, C::Violet}};
  for (auto [id, c] : given) h.Snake(id)->LoadNewColor(c);
  PaintBelt(h, {}, C::Sky);  // the head's colour is nobody's: no final swap
  ASSERT_TRUE(Park(h, 1));
  const auto fours = ColoursOf(h, {2, 3, 4}), sixes = ColoursOf(h, {5, 6});

  h.Ui()->UseBooster(1);
  EXPECT_TRUE(h.Level()->on_UseBooster_Shuffle);
  EXPECT_EQ(h.Ui()->numberBooster[1], 0);
  bool flickered = false;
  while (h.Level()->on_UseBooster_Shuffle && h.Time() < 100) {
    for (int id : {2, 3, 4, 5, 6}) flickered |= h.Snake(id)->snakeColor != given.at(id);
    EXPECT_EQ(h.Snake(1)->snakeColor, C::Red) << "a parked snake keeps its colour";
    h.Step();
  }
  EXPECT_TRUE(flickered);
  EXPECT_EQ(ColoursOf(h, {2, 3, 4}), fours) << "the 4-food snakes share out their own colours";
  EXPECT_EQ(ColoursOf(h, {5, 6}), sixes);
  for (int id : {2, 3, 4, 5, 6})
    EXPECT_EQ(h.Snake(id)->skinID, game::SkinIndexOf(h.Snake(id)->snakeColor)) << "snake " << id;
}

TEST(ShuffleBooster, TheRunningShuffleRefusesTapsAndBoostersForItsOneAndAHalfSeconds) {
  app::Harness h(On("shuffle_row.json", {{KeySave::number_BoosterShuffle, 2},
                                         {KeySave::number_BoosterSort, 1},
                                         {KeySave::number_BoosterVipSlot, 1}}));
  ASSERT_TRUE(h.WaitUntilPlayable());
  const double start = h.Time();
  h.Ui()->UseBooster(1);
  h.TapSnake(2);
  h.Step(5);
  EXPECT_FALSE(h.Snake(2)->goPark()) << "a tap during the shuffle does nothing";
  for (int booster : {0, 1, 2}) h.Ui()->UseBooster(booster);
  EXPECT_EQ(h.Ui()->numberBooster, (std::array<int, 4>{1, 1, 1, 0})) << "the boosters refuse meanwhile";
  EXPECT_FALSE(h.Board().useVipPark);
  ASSERT_TRUE(h.StepUntil([&] { return !h.Level()->on_UseBooster_Shuffle; }, 200));
  EXPECT_NEAR(h.Time() - start, 1.5, 1.0 / 60 + 1e-6);
  h.TapSnake(2);
  EXPECT_TRUE(h.StepUntil([&] { return h.Snake(2)->goPark(); }, 30));
}

TEST(ShuffleBooster, AFreeSnakeEndsWithTheHeadFoodsColour) {
  // chain_two: snake 1 is free, snake 2 waits behind it; the head food is snake 2's colour.
  for (uint64_t seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(seed);
    app::HarnessOptions o = On("chain_two.json", {{KeySave::number_BoosterShuffle, 1}});
    o.seed = seed;
    app::Harness h(o);
    ASSERT_TRUE(h.WaitUntilPlayable());
    h.Snake(1)->LoadNewColor(C::Red);
    h.Snake(2)->LoadNewColor(C::Blue);
    PaintBelt(h, {C::Blue}, C::Sky);
    h.Ui()->UseBooster(1);
    ASSERT_TRUE(h.StepUntil([&] { return !h.Level()->on_UseBooster_Shuffle; }, 200));
    EXPECT_EQ(h.Snake(1)->snakeColor, C::Blue);
    EXPECT_EQ(h.Snake(2)->snakeColor, C::Red);
  }
}

TEST(ShuffleBooster, ASnakeThatLeavesMidShuffleKeepsItsColourAndTheOthersShareTheRest) {
  app::Harness h(On("shuffle_row.json", {{KeySave::number_BoosterShuffle, 1}}));
  ASSERT_TRUE(h.WaitUntilPlayable());
  const std::map<int, SnakeColor> given = {{1, C::Red},  {2, C::Blue},   {3, C::Green},
                                           {4, C::Pink}, {5, C::Yellow}, {6, C::Violet}};
  for (auto [id, c] : given) h.Snake(id)->LoadNewColor(c);
  PaintBelt(h, {}, C::Sky);
  h.Ui()->UseBooster(1);
  h.Step(40);                   // mid-flicker
  h.Snake(1)->SnakeOutDone(1);  // sent off the board (as the auto-play sends)
  ASSERT_TRUE(h.StepUntil([&] { return !h.Level()->on_UseBooster_Shuffle; }, 200));
  EXPECT_EQ(h.Snake(1)->snakeColor, C::Red) << "its own colour, not a flicker colour";
  EXPECT_EQ(ColoursOf(h, {2, 3, 4}), (std::multiset<SnakeColor>{C::Blue, C::Green, C::Pink}));
  EXPECT_EQ(ColoursOf(h, {5, 6}), (std::multiset<SnakeColor>{C::Yellow, C::Violet}));
}

TEST(ShuffleBooster, TheHeadColourHeldOnlyByAParkedSnakeSwapsNothing) {
  app::Harness h(On("shuffle_row.json", {{KeySave::number_BoosterShuffle, 1}}));
  ASSERT_TRUE(h.WaitUntilPlayable());
  const std::map<int, SnakeColor> given = {{1, C::Red},  {2, C::Blue},   {3, C::Green},
                                           {4, C::Pink}, {5, C::Yellow}, {6, C::Violet}};
  for (auto [id, c] : given) h.Snake(id)->LoadNewColor(c);
  PaintBelt(h, {}, C::Sky);
  ASSERT_TRUE(Park(h, 4));
  PaintBelt(h, {C::Pink}, C::Sky);  // the parked snake's colour at the head
  h.Ui()->UseBooster(1);
  ASSERT_TRUE(h.StepUntil([&] { return !h.Level()->on_UseBooster_Shuffle; }, 200));
  EXPECT_EQ(h.Snake(4)->snakeColor, C::Pink) << "a parked snake is never recoloured";
  EXPECT_EQ(ColoursOf(h, {1, 2, 3}), (std::multiset<SnakeColor>{C::Red, C::Blue, C::Green}));
  for (int id : {1, 2, 3, 5, 6}) EXPECT_NE(h.Snake(id)->snakeColor, C::NoColor);
}

TEST(ShuffleBooster, TheFlickerShowsItsFourStepsFromAColourListShorterThanThat) {
  app::Harness h(On("shuffle_row.json", {{KeySave::number_BoosterShuffle, 1}}));
  ASSERT_TRUE(h.WaitUntilPlayable());
  game::GameServices& services = game::GameServices::Of(h.Engine());
  const game::Tuning* shipped = services.tuning;
  game::Tuning two = *shipped;
  two.listAllColor = {C::Orange, C::Black};
  services.tuning = &two;
  h.Ui()->UseBooster(1);
  const double start = h.Time();
  std::set<SnakeColor> seen;
  while (h.Time() - start < 1.2 - 1e-6) {
    seen.insert(h.Snake(2)->snakeColor);
    h.Step();
  }
  EXPECT_EQ(seen, (std::set<SnakeColor>{C::Orange, C::Black}))
      << "only the listed colours, none read past the list";
  ASSERT_TRUE(h.StepUntil([&] { return !h.Level()->on_UseBooster_Shuffle; }, 200));
  services.tuning = shipped;
}

// --- The lose panel's sort continue -----------------------------------------------------------------

TEST(LosePanelSortContinue, PlayGoesOnAndALaterLossIsDeclaredAgain) {
  // panel_lose_row: seven snakes. With the two slots for sale open, six wrong snakes fill the slots.
  app::Harness h(On("panel_lose_row.json"));
  ASSERT_TRUE(h.WaitUntilPlayable());
  h.Board().Unlock_Park_Normal(5);
  h.Board().Unlock_Park_Normal(6);
  const SnakeColor front = h.Board().listFood.front()->foodColor;
  std::vector<int> wrong, right;
  for (int id = 1; id <= 7; ++id) (h.Snake(id)->snakeColor == front ? right : wrong).push_back(id);
  ASSERT_EQ(wrong.size(), 6u);
  for (int id : wrong) ASSERT_TRUE(Park(h, id));
  game::UIManager* ui = h.Ui();
  ASSERT_TRUE(h.StepUntil([&] { return ui->pannelLose && ui->pannelLose->ActiveSelf(); }, 200));
  auto* lose = ui->pannelLose->GetComponent<game::PannelLose>();
  EXPECT_TRUE(lose->objContinue_Sort->ActiveSelf()) << "no slot left to open: the sort offer";

  lose->Btn_Continue(true);
  EXPECT_FALSE(h.Board().onDone);
  EXPECT_FALSE(ui->pannelLose->ActiveSelf());
  // The first slot snake is fed from the sorted head and leaves.
  game::SnakeManager* first = h.Snake(wrong[0]);
  ASSERT_TRUE(h.StepUntil([&] { return first->fullFood(); }, 300))
      << "the sorted belt feeds the first slot snake";
  // Paint the rest of the belt a colour no snake has, and send the last snake into the freed slot:
  // nobody can eat, no slot is free, so the level is lost again.
  std::set<SnakeColor> used;
  for (int id = 1; id <= 7; ++id) used.insert(h.Snake(id)->snakeColor);
  SnakeColor nobody = C::Red;
  for (int c = 0; c < game::kColorCount; ++c)
    if (!used.count(static_cast<SnakeColor>(c))) nobody = static_cast<SnakeColor>(c);
  PaintBelt(h, {}, nobody);
  ASSERT_TRUE(
      h.StepUntil([&] { return h.Board().Get_IndexPark_Use() != -1 && !h.Game().lockAllSnake; }, 300));
  ASSERT_TRUE(Park(h, right[0]));
  EXPECT_TRUE(h.StepUntil([&] { return h.Board().onDone; }, 120)) << "the second loss is declared";
  EXPECT_TRUE(h.StepUntil([&] { return ui->pannelLose->ActiveSelf(); }, 120));
}

TEST(LosePanelSortContinue, ASortThatCannotHelpIsLostAgainRatherThanLeftDead) {
  app::Harness h(On("panel_lose_row.json"));
  ASSERT_TRUE(h.WaitUntilPlayable());
  h.Board().Unlock_Park_Normal(5);
  h.Board().Unlock_Park_Normal(6);
  const SnakeColor front = h.Board().listFood.front()->foodColor;
  for (int id = 1; id <= 7; ++id) {
    if (h.Snake(id)->snakeColor != front) {
      ASSERT_TRUE(Park(h, id));
    }
  }
  game::UIManager* ui = h.Ui();
  ASSERT_TRUE(h.StepUntil([&] { return ui->pannelLose && ui->pannelLose->ActiveSelf(); }, 200));
  // Nothing on the belt is for a parked snake: the sort has nothing to pull forward.
  PaintBelt(h, {}, front);
  ui->pannelLose->GetComponent<game::PannelLose>()->Btn_Continue(true);
  EXPECT_TRUE(h.Board().onDone) << "still stuck: lost again at once";
  EXPECT_TRUE(h.StepUntil([&] { return ui->pannelLose->ActiveSelf(); }, 120))
      << "and the lose panel comes back";
}

TEST(LosePanelSortContinue, ThePlayerContinuesWithTheSortOfferAndWins) {
  app::Harness h(On("panel_lose_row.json"));
  ASSERT_TRUE(h.WaitUntilPlayable());
  h.Board().Unlock_Park_Normal(5);
  h.Board().Unlock_Park_Normal(6);
  const SnakeColor front = h.Board().listFood.front()->foodColor;
  std::vector<int> wrong, right;
  for (int id = 1; id <= 7; ++id) (h.Snake(id)->snakeColor == front ? right : wrong).push_back(id);
  for (int id : wrong) ASSERT_TRUE(Park(h, id));
  game::UIManager* ui = h.Ui();
  ASSERT_TRUE(h.StepUntil([&] { return ui->pannelLose && ui->pannelLose->ActiveSelf(); }, 200));
  auto* lose = ui->pannelLose->GetComponent<game::PannelLose>();
  ASSERT_TRUE(lose->objContinue_Sort->ActiveSelf());
  lose->Btn_Continue(true);
  // The player sends the last snake as soon as a slot is free again, and the belt does the rest.
  ASSERT_TRUE(
      h.StepUntil([&] { return h.Board().Get_IndexPark_Use() != -1 && !h.Game().lockAllSnake; }, 600));
  ASSERT_TRUE(Park(h, right[0]));
  EXPECT_TRUE(h.StepUntil([&] { return h.Run().CurrentOutcome() != app::Outcome::Running; }, 60 * 60));
  EXPECT_EQ(h.Run().CurrentOutcome(), app::Outcome::Won);
}

}  // namespace
