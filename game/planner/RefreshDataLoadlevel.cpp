#include "game/planner/RefreshDataLoadlevel.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "game/gameplay/SnakeManager.h"

namespace game {

void RefreshDataLoadlevel::LoadData(std::vector<SnakeManager*>& CoilRushs_Succes) {
  Lst_CoilRushs_Succes = &CoilRushs_Succes;
  // A new level: an auto-play still running for the last one ends here.
  StopAllSequences();
  autoPlay = false;

  const size_t count = CoilRushs_Succes.size();
  const size_t n = (count + count_slot_free - 1) / count_slot_free;

  // Turns: consecutive runs of three snakes of the solution order, the last one possibly shorter.
  Lst_Lst_Turn.assign(n, {});
  for (size_t t = 0; t < n; ++t) {
    size_t end = std::min(count, (t + 1) * count_slot_free);
    Lst_Lst_Turn[t].assign(CoilRushs_Succes.begin() + static_cast<std::ptrdiff_t>(t * count_slot_free),
                           CoilRushs_Succes.begin() + static_cast<std::ptrdiff_t>(end));
  }

  Lst_Lst_FoodManager.assign(n, {});
  GetEngine().GetLog().Debug("Lst_Lst_FoodManager.Count: " + std::to_string(n));

  for (size_t t = 0; t < n; ++t)
    for (const SnakeManager* snake : Lst_Lst_Turn[t])
      if (snake && snake->sumFood >= 1)
        Lst_Lst_FoodManager[t].insert(Lst_Lst_FoodManager[t].end(), static_cast<size_t>(snake->sumFood),
                                      PlannedFood{snake->snakeColor});

  // Foods are shuffled within a turn only; the turns keep the solution order.
  Lst_FoodManager_GamePlay.clear();
  for (auto& group : Lst_Lst_FoodManager) {
    group = Shuffled(group);
    Lst_FoodManager_GamePlay.insert(Lst_FoodManager_GamePlay.end(), group.begin(), group.end());
  }
  GetEngine().GetLog().Debug("Tong fruit: " + std::to_string(Lst_FoodManager_GamePlay.size()));
}

void RefreshDataLoadlevel::RefreshData() {
  for (auto& group : Lst_Lst_FoodManager) {
    group = Shuffled(group);
    Lst_FoodManager_GamePlay.insert(Lst_FoodManager_GamePlay.end(), group.begin(), group.end());
  }
}

// AiAutoPlay and its sequence: AutoPlay.cpp.

std::vector<PlannedFood> RefreshDataLoadlevel::Shuffled(const std::vector<PlannedFood>& group) {
  // A stable sort by one random key per entry, drawn in entry order: equal keys keep their order.
  std::vector<std::pair<float, PlannedFood>> keyed;
  keyed.reserve(group.size());
  for (const PlannedFood& f : group) keyed.emplace_back(GetEngine().Rng().Value(), f);
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<PlannedFood> out;
  out.reserve(keyed.size());
  for (const auto& k : keyed) out.push_back(k.second);
  return out;
}

}  // namespace game
