#include "game/gameplay/BodySnakeManager.h"

#include <algorithm>

#include "engine/core/Animator.h"
#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"
#include "game/core/GameServices.h"
#include "game/core/Tuning.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/SnakeManager.h"

namespace game {

namespace {
// Local rotation of the body sprite's object: turned to lie in the board plane while the segment
// faces its target (forward axis along the direction of travel), flat on a layout point otherwise.
constexpr eng::Vec3 kBodyMoving{0, -90, 90};
constexpr eng::Vec3 kBodyResting{0, 0, 90};
}  // namespace

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float originalTo = target;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // Never overshoot: once past the target, sit on it at rest.
  if ((originalTo - current > 0.0f) == (output > originalTo)) {
    output = originalTo;
    velocity = 0;
  }
  return output;
}

void BodySnakeManager::Awake() {
  timeGetPos = TuningOf(GetEngine()).timeBaseGetPos;
  gameManager = GameManager::Of(GetEngine());
}

void BodySnakeManager::LoadData(eng::GameObject* tg, int index, SnakeManager* snake, float timeFl, int skinId,
                                eng::GameObject* posScale, eng::GameObject* pr) {
  target = tg;
  bodyIndex = index;
  if (onMove_ && snakeParent != snake) {
    if (snakeParent) --snakeParent->movingBodies;
    if (snake) ++snake->movingBodies;
  }
  snakeParent = snake;
  timeFollow = timeFl;
  eng::GameObject* self = gameObject();
  if (posScale) {
    self->SetPosition(posScale->Position());
    self->SetLocalScale(posScale->LocalScale());
  }
  if (target) self->SetRotation(target->Rotation());
  if (pr) self->SetParent(pr, true);
  ChangeSkin(skinId);
  if (body2D) body2D->gameObject()->SetLocalEulerAngles(kBodyResting);
}

void BodySnakeManager::ChangeSkin(int idColor) {
  // Segments drawn with 3D renderers and materials have no counterpart in this engine: every
  // segment template is a sprite segment, so only that look is set here.
  if (!snake2D || !snakeParent) return;
  const int sumFood = snakeParent->sumFood;
  const int piece = bodyIndex == sumFood ? 2 : (bodyIndex > 0 ? 1 : 0);
  const eng::Sprite* spr = nullptr;
  if (GameManager* gm = gameManager ? gameManager : GameManager::Of(GetEngine())) {
    spr = snakeParent->snakeType == SnakeType::Question ? gm->Get_Spr_Question(false, piece, sumFood)
                                                        : gm->Get_Spr_Skin(false, idColor, piece, sumFood);
  }
  if (body2D) {
    body2D->sprite = spr;
    body2D->sortingOrder = -2 * bodyIndex;
  }
  if (OutLineBody2D) OutLineBody2D->sprite = spr;
  if (objFood)
    if (auto* food = objFood->GetComponent<eng::SpriteRenderer>()) food->sortingOrder = 1 - 2 * bodyIndex;
}

void BodySnakeManager::SetOnMove(bool move) {
  if (move == onMove_) return;
  onMove_ = move;
  if (snakeParent) snakeParent->movingBodies += move ? 1 : -1;
}

void BodySnakeManager::UpdateMove() {
  if (!onMove_) return;
  GameManager* gm = gameManager ? gameManager : GameManager::Of(GetEngine());
  if (gm && gm->speedPauseGame != 1) return;  // paused: followers and trails hold still
  SmoothFollow();
  if (onGetPos) {
    timeGetPos -= GetEngine().DeltaTime();
    if (timeGetPos <= 0) {
      listPos.push_back(gameObject()->Position());
      timeGetPos = TuningOf(GetEngine()).timeBaseGetPos;
    }
  }
}

void BodySnakeManager::SmoothFollow() {
  if (!target) return;
  eng::GameObject* self = gameObject();
  const float dt = GetEngine().DeltaTime();
  const eng::Vec3 pos = self->Position();
  const eng::Vec3 goal = target->Position();
  const float x = SmoothDamp(pos.x, goal.x, velX, timeFollow, dt);
  const float y = SmoothDamp(pos.y, goal.y, velY, timeFollow, dt);
  const eng::Vec3 now{x, y, pos.z};
  self->SetPosition(now);
  const eng::Vec3 toTarget = goal - now;
  if (toTarget.Normalized().SqrLength() > 0) self->SetRotation(eng::Quat::LookRotation(toTarget, {1, 0, 0}));
}

void BodySnakeManager::Start_GetPos() {
  onGetPos = true;
  listPos.clear();
  listPos.push_back(gameObject()->Position());
  SetOnMove(true);
}

void BodySnakeManager::FollowPos(float time) {
  onGetPos = false;
  SetOnMove(false);
  std::reverse(listPos.begin(), listPos.end());
  eng::GameObject* self = gameObject();
  auto& tweens = GetEngine().Tweens();
  tweens.Kill(self);
  // A path tween runs from where the object stands through the waypoints, so a single sample is a
  // straight way back to it.
  std::vector<eng::Vec3> path;
  path.reserve(listPos.size() + 1);
  path.push_back(self->Position());
  path.insert(path.end(), listPos.begin(), listPos.end());
  tweens.Path(self, std::move(path), time, eng::PathMode::Full3D)->SetEase(eng::Ease::Linear);
}

void BodySnakeManager::OnOffMove(bool move, float speedRo) {
  SetOnMove(move);
  speedRotate = speedRo;
  if (move) Start_GetPos();
  if (body2D) body2D->gameObject()->SetLocalEulerAngles(move ? kBodyMoving : kBodyResting);
  // The moving pose of the picture assumes the segment already faces its target; turn it now so
  // the body does not vanish edge-on for the frame before its first follow step.
  if (move && target) {
    eng::Vec3 toTarget = target->Position() - gameObject()->Position();
    toTarget.z = 0;
    if (toTarget.Normalized().SqrLength() > 0)
      gameObject()->SetRotation(eng::Quat::LookRotation(toTarget, {1, 0, 0}));
  }
}

void BodySnakeManager::BodyScaleEatFood() {
  if (!anim) return;
  if (!anim->Enabled()) anim->SetEnabled(true);
  anim->Play(bodyIndex == 0 ? "Scale_Body_0" : "Scale_Body_1");
}

void BodySnakeManager::ScaleBodyNext() {
  if (objFood) objFood->SetActive(done);
  if (!snakeParent) return;
  const auto& body = snakeParent->listBody;
  if (bodyIndex >= 0 && static_cast<size_t>(bodyIndex) + 1 < body.size() && body[bodyIndex + 1])
    body[bodyIndex + 1]->BodyScaleEatFood();
}

}  // namespace game
