#include "game/gameplay/SnakeManager.h"

#include "engine/core/Engine.h"

namespace game {

void SnakeManager::CreateSnake() {}
void SnakeManager::LoadPosBody(bool, SnakeType) {}
void SnakeManager::AddBodypart(int) {}
eng::Sequence SnakeManager::AddBodypartCo(int) {
  co_return;
}
void SnakeManager::AddBodypartMain(int) {}
void SnakeManager::ChangeSkin() {}
int SnakeManager::GetRandomSkinID() const {
  return ColorIndexOf(snakeColor);
}
eng::Sequence SnakeManager::Delay_AnimLuoi() {
  co_return;
}
std::vector<eng::Vec3> SnakeManager::ExportPos() const {
  return {};
}
std::vector<eng::Vec3> SnakeManager::ExportAngle() const {
  return {};
}
void SnakeManager::Check_Snake_Move() {}
bool SnakeManager::Check_Obstacle() {
  return false;
}
void SnakeManager::SnakeStartMove(bool) {}
void SnakeManager::SnakeCol(eng::Vec3, float) {}
void SnakeManager::MoveBot() {}
void SnakeManager::OnOffMove(bool) {}
void SnakeManager::StartMove(WallController*) {}
void SnakeManager::SnakeMoveReset(eng::Collider*) {}
eng::Sequence SnakeManager::Check_EatFood() {
  co_return;
}
void SnakeManager::EatFood() {}
void SnakeManager::SnakeFullFood() {}
void SnakeManager::SnakeOutDone(int) {}
void SnakeManager::Awake() {}
void SnakeManager::Start() {}
void SnakeManager::Update() {}
void SnakeManager::OnTriggerEnter(eng::Collider*) {}
void SnakeManager::OnTriggerExit(eng::Collider*) {}
SnakeManager::~SnakeManager() = default;
void SnakeManager::VipSlotMove() {}

}  // namespace game
