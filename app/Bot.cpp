#include "app/Bot.h"

#include "engine/render/CameraComponent.h"
#include "game/gameplay/DataLevel.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelManager.h"
#include "game/gameplay/SnakeManager.h"

namespace app {

game::SnakeManager* Bot::NextSnake() const {
  game::GameManager* gm = game::GameManager::instance;
  if (!gm || !gm->dataLevel) return nullptr;
  for (game::SnakeManager* s : gm->dataLevel->Lst_CoilRushs_Succes)
    if (s && !s->goPark && !s->onDone) return s;
  return nullptr;
}

void Bot::BeforeFrame() {
  game::GameManager* gm = game::GameManager::instance;
  game::LevelManager* lm = game::LevelManager::instance;
  eng::Camera* cam = eng::Camera::Main();
  if (!gm || !lm || !cam || !gm->dataLevel) return;
  if (lm->onDone || !lm->doneMoveFood || gm->lockAllSnake || lm->on_UseBooster_AutoPlay) return;
  // One tap at a time: give the last one a few frames to land.
  if (lastTap_ >= 0 && engine_.Time() - lastTap_ < 0.1) return;
  // A careful player lets a sliding snake clear the board before sending the next one.
  for (game::SnakeManager* other : engine_.All<game::SnakeManager>())
    if (other->onMove && !other->colWallMove) return;
  game::SnakeManager* s = NextSnake();
  if (!s || !s->canClick || s->onMove) return;
  if (s->snakeType == game::SnakeType::Gara || s->snakeType == game::SnakeType::Question) return;
  if (lm->Get_IndexPark_Use() == -1) return;
  if (s->Check_Obstacle()) return;
  eng::Vec2 px = cam->WorldToScreen(s->gameObject()->Position());
  engine_.Script().TapAt(px, engine_.Time());
  lastTap_ = engine_.Time();
  ++taps_;
}

}  // namespace app
