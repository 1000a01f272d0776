#include "game/planner/RefreshDataLoadlevel.h"

namespace game {

void RefreshDataLoadlevel::LoadData(std::vector<SnakeManager*>& CoilRushs_Succes) {
  Lst_CoilRushs_Succes = &CoilRushs_Succes;
}
void RefreshDataLoadlevel::RefreshData() {}
void RefreshDataLoadlevel::AiAutoPlay() {}
std::vector<PlannedFood> RefreshDataLoadlevel::Shuffled(const std::vector<PlannedFood>& group) {
  return group;
}

}  // namespace game
