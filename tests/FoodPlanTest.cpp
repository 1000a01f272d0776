// The food plan: the solution order cut into turns of three, one food per unit each snake can eat,
// foods shuffled within a turn only (a stable sort by one random key per entry), the two debug
// lines, and the re-shuffle that appends.
#include <algorithm>
#include <map>

#include <gtest/gtest.h>

#include "tests/BoardRig.h"

namespace {

using boardtest::BoardRig;
using game::PlannedFood;
using game::SnakeColor;
using game::SnakeManager;

// Counts the half-open range from `from` up to but excluding `to`, which must not exceed the
// list's size. A colour without foods gets no entry, so comparing whole maps also catches a stray
// colour.
std::map<SnakeColor, int> CountColours(const std::vector<PlannedFood>& foods, size_t from, size_t to) {
  std::map<SnakeColor, int> out;
  for (size_t i = from; i < to; ++i) ++out[foods[i].foodColor];
  return out;
}

// rfind with position 0 matches at the start of a line only, so this keeps the two plan lines in
// logged order and drops other output.
std::vector<std::string> PlanLines(const eng::Log& log) {
  std::vector<std::string> out;
  for (const std::string& l : log.Lines())
    if (l.rfind("Lst_Lst_FoodManager.Count: ", 0) == 0 || l.rfind("Tong fruit: ", 0) == 0) out.push_back(l);
  return out;
}

// Seven snakes give two full turns and a short one. Their sizes add up to 4 + 6 + 10, then 4 + 6 +
// 0, then 10, which makes 40 foods. The plan keeps the address of `order`, so the list lives
// beside the rig.
struct SevenSnakes {
  BoardRig rig;
  std::vector<SnakeManager*> order;
  SevenSnakes() {
    const std::pair<SnakeColor, int> snakes[] = {
        {SnakeColor::Red, 4},    {SnakeColor::Yellow, 6}, {SnakeColor::Green, 10}, {SnakeColor::Blue, 4},
        {SnakeColor::Violet, 6}, {SnakeColor::Gray, 0},   {SnakeColor::Pink, 10},
    };
    for (auto [colour, size] : snakes) order.push_back(rig.Snake(colour, size));
  }
};

TEST(FoodPlan, SevenSnakesMakeThreeTurnsWithTheirFoodsShuffledWithinEachTurn) {
  SevenSnakes s;
  game::RefreshDataLoadlevel* plan = s.rig.planner;
  // Lines logged while the rig was set up are dropped, so the check at the end sees those of this
  // one plan.
  s.rig.engine.GetLog().ClearLines();

  plan->LoadData(s.order);

  EXPECT_EQ(plan->Lst_CoilRushs_Succes, &s.order);  // the very list, not a copy
  ASSERT_EQ(plan->Lst_Lst_Turn.size(), 3u);
  EXPECT_EQ(plan->Lst_Lst_Turn[0], (std::vector<SnakeManager*>{s.order[0], s.order[1], s.order[2]}));
  EXPECT_EQ(plan->Lst_Lst_Turn[1], (std::vector<SnakeManager*>{s.order[3], s.order[4], s.order[5]}));
  EXPECT_EQ(plan->Lst_Lst_Turn[2], (std::vector<SnakeManager*>{s.order[6]}));

  // The size-0 snake keeps its place in its turn but brings no food.
  ASSERT_EQ(plan->Lst_Lst_FoodManager.size(), 3u);
  EXPECT_EQ(plan->Lst_Lst_FoodManager[0].size(), 20u);
  EXPECT_EQ(plan->Lst_Lst_FoodManager[1].size(), 10u);
  EXPECT_EQ(plan->Lst_Lst_FoodManager[2].size(), 10u);

  const auto& seq = plan->Lst_FoodManager_GamePlay;
  ASSERT_EQ(seq.size(), 40u);
  using Counts = std::map<SnakeColor, int>;
  // Fixed ranges of 20, 10 and 10 show that the shuffle moves no food across a turn boundary. The
  // order inside a range is left open.
  EXPECT_EQ(CountColours(seq, 0, 20),
            (Counts{{SnakeColor::Red, 4}, {SnakeColor::Yellow, 6}, {SnakeColor::Green, 10}}));
  // Gray is absent from the expected map because a snake of size 0 contributes no entry at all.
  EXPECT_EQ(CountColours(seq, 20, 30), (Counts{{SnakeColor::Blue, 4}, {SnakeColor::Violet, 6}}));
  EXPECT_EQ(CountColours(seq, 30, 40), (Counts{{SnakeColor::Pink, 10}}));
  // The sequence is the groups joined in turn order.
  std::vector<PlannedFood> joined;
  for (const auto& g : plan->Lst_Lst_FoodManager) joined.insert(joined.end(), g.begin(), g.end());
  ASSERT_EQ(joined.size(), seq.size());
  for (size_t i = 0; i < seq.size(); ++i) EXPECT_EQ(joined[i].foodColor, seq[i].foodColor) << i;

  EXPECT_EQ(PlanLines(s.rig.engine.GetLog()),
            (std::vector<std::string>{"Lst_Lst_FoodManager.Count: 3", "Tong fruit: 40"}));
}

TEST(FoodPlan, ShuffleIsAStableSortByOneRandomKeyPerEntryInEntryOrder) {
  SevenSnakes s;
  // The seed is set after the rig and snakes are built, so the first number drawn by the plan is
  // also the first one the replay draws.
  s.rig.engine.Rng().Seed(99);
  s.rig.planner->LoadData(s.order);

  // Replay the same draws: one key per entry, group after group, entries in snake order.
  eng::Random replay(99);
  std::vector<SnakeColor> expected;
  for (const auto& turn : s.rig.planner->Lst_Lst_Turn) {
    std::vector<std::pair<float, SnakeColor>> keyed;
    // The number and order of draws must match the plan's: one for each food, in snake order, and
    // none for the size-0 snake. One draw more or less would shift the keys that follow.
    for (const SnakeManager* snake : turn)
      for (int i = 0; i < snake->sumFood; ++i) keyed.emplace_back(replay.Value(), snake->snakeColor);
    // Only the key is compared, so foods with equal keys keep their entry order, as a stable sort
    // promises.
    std::stable_sort(keyed.begin(), keyed.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& k : keyed) expected.push_back(k.second);
  }
  std::vector<SnakeColor> got;
  for (const PlannedFood& f : s.rig.planner->Lst_FoodManager_GamePlay) got.push_back(f.foodColor);
  EXPECT_EQ(got, expected);

  // And it really reorders: with 20 foods of three colours the unshuffled order is very unlikely.
  std::vector<SnakeColor> unshuffled(got.begin(), got.begin() + 20);
  // Sorting the first turn by Red, Yellow, Green rebuilds the order in which its snakes were
  // entered, which is the order without a shuffle.
  std::stable_sort(unshuffled.begin(), unshuffled.end(), [&](SnakeColor a, SnakeColor b) {
    auto rank = [](SnakeColor c) { return c == SnakeColor::Red ? 0 : c == SnakeColor::Yellow ? 1 : 2; };
    return rank(a) < rank(b);
  });
  EXPECT_NE(std::vector<SnakeColor>(got.begin(), got.begin() + 20), unshuffled);
}

TEST(FoodPlan, TheTotalIsTheSumOfWhatTheSnakesCanEat) {
  const std::vector<std::vector<int>> orders = {{}, {4}, {6, 10}, {4, 4, 4}, {10, 0, 0, 6}, {0, 0}};
  for (const auto& sizes : orders) {
    BoardRig rig;
    std::vector<SnakeManager*> order;
    int total = 0;
    for (int size : sizes) {
      order.push_back(rig.Snake(SnakeColor::Blue, size));
      total += size;
    }
    rig.engine.GetLog().ClearLines();
    rig.planner->LoadData(order);
    // Division rounded up: 4 snakes make (4 + 2) / 3 = 2 turns, and an empty order makes none.
    // Snakes of size 0 still count here, so {0, 0} gives one turn with no foods.
    const size_t turns = (sizes.size() + 2) / 3;
    EXPECT_EQ(rig.planner->Lst_Lst_Turn.size(), turns);
    EXPECT_EQ(rig.planner->Lst_FoodManager_GamePlay.size(), static_cast<size_t>(total));
    EXPECT_EQ(PlanLines(rig.engine.GetLog()),
              (std::vector<std::string>{"Lst_Lst_FoodManager.Count: " + std::to_string(turns),
                                        "Tong fruit: " + std::to_string(total)}));
  }
}

TEST(FoodPlan, ANewPlanReplacesTheLastOne) {
  SevenSnakes s;
  s.rig.planner->LoadData(s.order);
  std::vector<SnakeManager*> shorter = {s.order[0]};
  s.rig.planner->LoadData(shorter);
  // One snake of size 4 leaves one turn and 4 foods. Anything left from the earlier 40 would show
  // in these sizes.
  EXPECT_EQ(s.rig.planner->Lst_Lst_Turn.size(), 1u);
  EXPECT_EQ(s.rig.planner->Lst_Lst_FoodManager.size(), 1u);
  EXPECT_EQ(s.rig.planner->Lst_FoodManager_GamePlay.size(), 4u);
  EXPECT_EQ(s.rig.planner->Lst_CoilRushs_Succes, &shorter);
}

TEST(FoodPlan, PlanningClearsTheAutoPlayMark) {
  SevenSnakes s;
  s.rig.planner->AiAutoPlay();
  // Checking that the mark is set first keeps the last line from passing on a mark that was off
  // all along.
  ASSERT_TRUE(s.rig.planner->AutoPlaying());
  s.rig.planner->LoadData(s.order);
  EXPECT_FALSE(s.rig.planner->AutoPlaying());
}

TEST(FoodPlan, RefreshAppendsEveryGroupAgainReshuffled) {
  SevenSnakes s;
  s.rig.planner->LoadData(s.order);
  // A copy is needed because RefreshData appends to this same list.
  const auto first = s.rig.planner->Lst_FoodManager_GamePlay;
  s.rig.planner->RefreshData();
  const auto& seq = s.rig.planner->Lst_FoodManager_GamePlay;
  ASSERT_EQ(seq.size(), 80u);
  for (size_t i = 0; i < 40; ++i) EXPECT_EQ(seq[i].foodColor, first[i].foodColor);  // kept
  // The appended groups keep their turn order and colour counts, each 40 places further on. Just
  // the counts are compared, since the foods are shuffled anew.
  EXPECT_EQ(CountColours(seq, 40, 60), CountColours(first, 0, 20));
  EXPECT_EQ(CountColours(seq, 60, 70), CountColours(first, 20, 30));
  EXPECT_EQ(CountColours(seq, 70, 80), CountColours(first, 30, 40));
}

TEST(FoodPlan, TheBoardPlansFromTheLevelsOwnSolutionOrder) {
  BoardRig rig;
  game::DataLevel* content = rig.Content({rig.Snake(SnakeColor::Red, 4), rig.Snake(SnakeColor::Sky, 6)});
  rig.lm->LoadLevel(0);
  rig.lm->LoadDataFoodStart();
  // Equal addresses show that the plan reads the level's own list, so the level content must stay
  // alive as long as the plan uses it.
  EXPECT_EQ(rig.planner->Lst_CoilRushs_Succes, &content->Lst_CoilRushs_Succes);
  EXPECT_EQ(rig.lm->listFood.size(), 10u);
}

}  // namespace
