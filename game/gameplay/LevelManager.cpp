#include "game/gameplay/LevelManager.h"

#include "game/gameplay/DataLevel.h"
#include "game/gameplay/GameManager.h"

namespace game {

void LevelManager::ChangeSizeCam(float) {}
void LevelManager::LoadLevel(float) {}
int LevelManager::Get_IndexPark_Use() const {
  return -1;
}
void LevelManager::ParkUsed(int) {}
void LevelManager::Unlock_Park_Normal(int) {}
int LevelManager::Get_IndexPark_Unlock() {
  return -1;
}
void LevelManager::Unlock_Park_Continue() {}
void LevelManager::CheckWin() {}
void LevelManager::OnWin() {}
void LevelManager::OnLose() {}
eng::Sequence LevelManager::Delay_Show_Win() {
  co_return;
}
eng::Sequence LevelManager::Delay_Lose() {
  co_return;
}
void LevelManager::LoadPosFoodMove(float) {}
void LevelManager::LoadDataFoodStart() {}
void LevelManager::OnOffFoodMove(bool) {}
eng::Sequence LevelManager::Check_EatFood() {
  co_return;
}
void LevelManager::EatFood() {}
void LevelManager::LoadDataFoodNew() {}
void LevelManager::UseBooster_Sort() {}
void LevelManager::Get_Snake_BoosterSort() {}
void LevelManager::SortFoodColorSnake(bool, int) {}
void LevelManager::UseBooster_VipSlot() {}
void LevelManager::UseBooster_AutoPlay() {}
void LevelManager::Pause_Booster_AutoPlay() {}
void LevelManager::Count_Slot_CanUse() {}
void LevelManager::Awake() {
  instance = this;
}
void LevelManager::FixedUpdate() {}
LevelManager::~LevelManager() {
  if (instance == this) instance = nullptr;
}
DataLevel* LevelManager::Content() const {
  return gameManager ? gameManager->dataLevel : nullptr;
}

}  // namespace game
