#include "game/gameplay/FoodManager.h"

namespace game {

void FoodManager::LoadDataColor(SnakeColor, int) {}
void FoodManager::MoveToSnake(eng::Vec3) {}
void FoodManager::LoadPosFl(const std::vector<eng::Vec3>*) {}
void FoodManager::StepOnBelt(float) {}

}  // namespace game
