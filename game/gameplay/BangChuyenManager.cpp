#include "game/gameplay/BangChuyenManager.h"

#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"
#include "game/gameplay/GameManager.h"

namespace game {

void BangChuyenManager::Awake() {
  if (road) road->tiled = true;
}

void BangChuyenManager::Update() {
  // The road scrolls while the conveyors run; it picks up where it stopped.
  GameManager* gm = GameManager::instance;
  if (!gm || !gm->onMoveBangChuyen || !road) return;
  road->offset.x += speedRoad * GetEngine().DeltaTime();
}

}  // namespace game
