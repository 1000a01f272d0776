#include "game/gameplay/BodySnakeManager.h"

namespace game {

float SmoothDamp(float current, float, float&, float, float) {
  return current;
}

void BodySnakeManager::LoadData(eng::GameObject*, int, SnakeManager*, float, int, eng::GameObject*,
                                eng::GameObject*) {}
void BodySnakeManager::ChangeSkin(int) {}
void BodySnakeManager::UpdateMove() {}
void BodySnakeManager::SmoothFollow() {}
void BodySnakeManager::Start_GetPos() {}
void BodySnakeManager::FollowPos(float) {}
void BodySnakeManager::OnOffMove(bool, float) {}
void BodySnakeManager::BodyScaleEatFood() {}
void BodySnakeManager::ScaleBodyNext() {}
void BodySnakeManager::Awake() {}

}  // namespace game
