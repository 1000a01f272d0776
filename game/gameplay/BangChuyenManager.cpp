// BangChuyenManager: set-up and placement, the re-entry point, the belt scroll, the ride and the
// wrap.
#include "game/gameplay/BangChuyenManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/render/Sprite.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/SnakeManager.h"
#include "game/gameplay/Types.h"

namespace game {

namespace {

// Sets the x of an object, keeping its y and z.
void SetX(eng::GameObject* o, float x) {
  if (!o) return;
  eng::Vec3 p = o->Position();
  o->SetPosition({x, p.y, p.z});
}

}  // namespace

void BangChuyenManager::Start() {
  gameManager = GameManager::Of(GetEngine());
  eng::GameObject* self = gameObject();
  eng::Vec3 p = self->Position();
  self->SetPosition({p.x, p.y, 0});
  for (SnakeManager* s : listSnake)
    if (s) s->posLoopBangChuyen = posLoopMove;
  StartSequence(Delay_PlaceSnakes());
}

eng::Sequence BangChuyenManager::Delay_PlaceSnakes() {
  co_await eng::Seconds(0);  // every snake has built itself by the next frame
  PlaceSnakes();
}

void BangChuyenManager::PlaceSnakes() {
  if (!posStartMove || !posDoneMove || countSnakeShow == 0) return;
  const float startX = posStartMove->Position().x;
  const float endX = posDoneMove->Position().x;
  deltaPos = (startX - endX) / countSnakeShow;
  const int n = static_cast<int>(listSnake.size());
  for (int i = 0; i < n; ++i) {
    SnakeManager* s = listSnake[static_cast<size_t>(i)];
    if (!s) continue;
    const float x = startX + deltaPos * (countSnakeDis + static_cast<float>(i));
    eng::Vec3 p = s->gameObject()->Position();
    s->gameObject()->SetPosition({x, p.y, p.z});
    if (s->bodyPartsHolder) s->bodyPartsHolder->SetPosition({x, p.y, p.z});
    // A ringed snake can be tapped only inside a "DontClick" zone; entering one allows it.
    s->canClick = false;
  }
  // The re-entry point: one spacing behind the last snake of the ring as it reaches the end, but
  // never past the start on the side where the ring waits (for a belt that runs either way).
  float loopX = endX + deltaPos * static_cast<float>(n);
  if ((deltaPos < 0 && loopX > startX) || (deltaPos > 0 && loopX < startX)) loopX = startX;
  const float inward = deltaPos > 0 ? -0.001f : 0.001f;
  if (posLoopMove) posLoopMove->SetPosition({loopX + inward, 0, 0});
  if (matRoad) matRoad->offset = {0, 0};
}

void BangChuyenManager::MoveSnakes(float dt) {
  for (SnakeManager* s : listSnake) {
    if (!s || s->snakeType != SnakeType::DayChuyen) continue;
    const float dx = s->speedDayChuyen * dt;
    SetX(s->gameObject(), s->gameObject()->Position().x + dx);
    if (s->bodyPartsHolder) SetX(s->bodyPartsHolder, s->bodyPartsHolder->Position().x + dx);
  }
}

void BangChuyenManager::Wrap(SnakeManager& snake) {
  if (!snake.posLoopBangChuyen) return;
  const float x = snake.posLoopBangChuyen->Position().x;
  SetX(snake.gameObject(), x);
  SetX(snake.bodyPartsHolder, x);
}

void BangChuyenManager::Update() {
  if (!gameManager) gameManager = GameManager::Of(GetEngine());
  if (!gameManager || !gameManager->onMoveBangChuyen) return;
  const float dt = GetEngine().DeltaTime();
  // The belt picks up where it stopped.
  offsetMat.x += dt * speedOffset;
  if (matRoad) matRoad->offset = offsetMat;
  MoveSnakes(dt);
}

void BangChuyenManager::OnTriggerEnter(eng::Collider* other) {
  if (!other) return;
  auto* snake = other->gameObject()->GetComponent<SnakeManager>();
  if (!snake || snake->snakeType != SnakeType::DayChuyen) return;
  if (std::find(listSnake.begin(), listSnake.end(), snake) == listSnake.end()) return;
  Wrap(*snake);
}

}  // namespace game
