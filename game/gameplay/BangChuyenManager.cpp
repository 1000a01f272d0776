#include "game/gameplay/BangChuyenManager.h"

namespace game {

void BangChuyenManager::Awake() {}
void BangChuyenManager::Update() {}

}  // namespace game
