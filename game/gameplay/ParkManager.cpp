#include "game/gameplay/ParkManager.h"

namespace game {

void ParkManager::LoadData(bool) {}
void ParkManager::UnlockPark() {}
void ParkManager::Awake() {}
void ParkManager::OnPointerClick() {}

}  // namespace game
