// LevelManager: the Sort booster (UseBooster_Sort, SortFoodColorSnake) and the head colour the
// Shuffle booster deals for (Get_Color_BoosterShuffle). The other board boosters are in
// LevelManager.cpp.
#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"
#include "game/core/GameServices.h"
#include "game/core/Tuning.h"
#include "game/gameplay/DataLevel.h"
#include "game/gameplay/FoodManager.h"
#include "game/gameplay/LevelManager.h"
#include "game/gameplay/SnakeManager.h"

namespace game {

namespace {

// Exchanges the colours (and pictures) of two foods; each keeps its place and its draw order.
void SwapColors(FoodManager* a, FoodManager* b) {
  const SnakeColor ca = a->foodColor, cb = b->foodColor;
  const int oa = a->imgIcon ? a->imgIcon->sortingOrder : 0;
  const int ob = b->imgIcon ? b->imgIcon->sortingOrder : 0;
  a->LoadDataColor(cb, oa);
  b->LoadDataColor(ca, ob);
}

}  // namespace

void LevelManager::UseBooster_Sort() {
  const int maxFoodSort = TuningOf(GetEngine()).maxFoodSort;
  Get_Snake_BoosterSort();
  const int n = static_cast<int>(snakeSort.size());
  if (n == 0) {
    SortFoodColorSnake(false, maxFoodSort);
    return;
  }
  // The board snakes are asked for the budget less the number of slot snakes (not their foods).
  const int k = std::min(n, std::max(1, maxFoodSort));
  SortFoodColorSnake(true, std::max(0, maxFoodSort - k));
}

void LevelManager::SortFoodColorSnake(bool canEat, int foodSort) {
  const int maxFoodSort = TuningOf(GetEngine()).maxFoodSort;
  const SnakeColor start = snakeSort.empty() ? SnakeColor::NoColor : snakeSort.back()->snakeColor;
  if (foodSort >= 1)
    if (DataLevel* content = Content()) {
      std::vector<SnakeManager*> picks = content->GetSnake_BoosterSort_NoSnaske(foodSort, start);
      snakeSort.insert(snakeSort.end(), picks.begin(), picks.end());
    }
  if (snakeSort.empty()) return;

  // One block per snake, front first: matching foods are pulled forward in belt order, and the
  // colour each one displaces goes back to where it came from.
  int total = 0;
  size_t p = 0;
  for (SnakeManager* s : snakeSort) {
    if (!s) continue;
    const int need = s->sumFood - s->countFood;
    const int share = total + need <= maxFoodSort ? need : maxFoodSort - total;
    size_t found = 0;
    for (size_t i = p; i < listFood.size() && share > 0; ++i) {
      FoodManager* food = listFood[i];
      if (food && food->foodColor == s->snakeColor) {
        if (i != p + found && listFood[p + found]) SwapColors(food, listFood[p + found]);
        ++found;
      }
      if (static_cast<int>(found) >= share) {
        p += static_cast<size_t>(share);
        break;
      }
    }
    total += share;
    if (total >= maxFoodSort) break;
  }

  if (canEat) {
    StartSequence(Check_EatFood());
    on_UseBooster_Sort = true;
  }
}

SnakeColor LevelManager::Get_Color_BoosterShuffle() const {
  if (listFood.empty() || !listFood.front()) return SnakeColor::NoColor;
  return listFood.front()->foodColor;
}

}  // namespace game
