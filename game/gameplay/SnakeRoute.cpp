// SnakeManager: the tap test, taking a slot, the slide to a wall and the route into the slot, the
// VIP flight, and the bounce-back off an obstacle.
//
// Index
//   1. Tap test ........... Check_Snake_Move, RayCastPastSelf, Check_Obstacle
//   2. Taking a slot ...... SnakeStartMove, SnakeOutDone, GoToSlot, TakeSlot
//   3. The VIP flight ..... VipSlotMove, VipPulse, VipFlight
//   4. Travel ............. Update, MoveBot, OnOffMove, OnRoute, OnTriggerEnter/Exit, StartMove,
//                           RouteToSlot, LayBodyInSlot, ReleaseTapLock
//   5. Bounces ............ SnakeMoveReset, SlideBack, SnakeCol, Nudge
#include <algorithm>
#include <cmath>

#include "engine/physics/Physics.h"
#include "engine/render/Sprite.h"
#include "game/core/GameServices.h"
#include "game/core/Tuning.h"
#include "game/gameplay/BodySnakeManager.h"
#include "game/gameplay/ParkManager.h"
#include "game/gameplay/SnakeCommon.h"
#include "game/gameplay/SnakeManager.h"
#include "game/gameplay/WallController.h"
#include "game/ui/UIManager.h"

namespace game {

using namespace snake;

namespace {
constexpr float kRayLength = 100;
// How far past its own collider's edge a ray restarts (world units).
constexpr float kPastSelf = 1e-4f;
}  // namespace

// =================================================================================================
// 1. Tap test
// =================================================================================================

void SnakeManager::Check_Snake_Move() {
  GameManager* gm = Gm(GetEngine());
  LevelManager* lm = Lm(GetEngine());
  DataLevel* dl = Dl(GetEngine());
  // Refusals, in this order; a refused tap changes nothing.
  if (stage.Held()) return;  // in a garage, or a question not shown yet
  if (gm && gm->IsOverUI()) return;
  if (gm && gm->lockAllSnake) return;
  if (dl && dl->on_UseBooster_Shuffle) return;
  if (lm && !lm->doneMoveFood) return;
  if (lm && lm->on_UseBooster_AutoPlay) return;
  if (!TakesTap()) return;  // sent, bouncing, moving or locked

  if (gm && !gm->startGame) gm->startGame = true;  // the first accepted tap starts the level
  LoadPosBody(true, SnakeType::Normal);
  if (TuningOf(GetEngine()).exportLevel) {
    stage.To(Stage::Drifting);
    OnOffMove(true);
    return;
  }
  Rung(GetEngine(), eng::HapticKind::LightImpact);
  if (lm && lm->useVipPark) {
    VipSlotMove();
    return;
  }
  if (lm && TuningOf(GetEngine()).levelEatFood) {
    const bool blocked = Check_Obstacle();
    if (snakeType != SnakeType::DayChuyen && !blocked) {
      if (UIManager::Of(GetEngine())) UIManager::Of(GetEngine())->Hidden_AutoPlay();
      if (gm)
        if (eng::GameObject* p = LayoutPoint(bodyStart - 1)) gm->Play_Eff_StoneBreak(p->Position());
    }
    SnakeStartMove(blocked);
    return;
  }
  stage.To(Stage::Drifting);  // a board without foods: slide with no slot
  OnOffMove(true);
}

eng::Collider* SnakeManager::RayCastPastSelf(eng::Vec3 origin, eng::Vec3 dir) const {
  eng::Physics* physics = eng::Physics::Of(GetEngine());
  if (!physics) return nullptr;
  float left = kRayLength;
  // The rays start inside (or on the edge of) the snake's own capsule. A ray that reports it is
  // cast again from just past the point where it met the capsule, for what is left of its length;
  // the world never reports a collider that contains the ray's origin, so the second cast looks
  // beyond it. A convex capsule can be met at most once, the loop bound is only a guard.
  for (int tries = 0; tries < 4 && left > 0; ++tries) {
    auto hit = physics->RayCast(origin, dir, left, TuningOf(GetEngine()).snakeLayer);
    if (!hit) return nullptr;
    if (hit->collider != boxBody) return hit->collider;
    origin = hit->point + dir * kPastSelf;
    left -= hit->distance + kPastSelf;
  }
  return nullptr;
}

bool SnakeManager::Check_Obstacle() {
  const eng::Vec3 dir = Facing();
  if (dir.SqrLength() == 0) return false;
  const eng::GameObject* origins[3] = {gameObject(), posRaycast1, posRaycast2};
  for (const eng::GameObject* o : origins) {
    if (!o) continue;
    // Only the nearest collider of each ray counts: an untagged one hides what lies behind it.
    eng::Collider* c = RayCastPastSelf(o->Position(), dir);
    if (!c) continue;
    const eng::GameObject* hitObj = c->gameObject();
    if (hitObj->CompareTag(tags::kBotHead) || hitObj->CompareTag(tags::kGara)) return true;
  }
  return false;
}

// =================================================================================================
// 2. Taking a slot
// =================================================================================================

void SnakeManager::SnakeStartMove(bool colObstacle) {
  GameManager* gm = Gm(GetEngine());
  LevelManager* lm = Lm(GetEngine());
  const int index = lm ? lm->Get_IndexPark_Use() : -1;
  indexParkUse = index;
  if (index == -1) return;  // no free slot: the snake stays where it is

  if (colObstacle) {
    // Every tap is refused until the bounce-back ends (and a conveyor snake stops its conveyor).
    if (gm) {
      gm->lockAllSnake = true;
      if (snakeType == SnakeType::DayChuyen) gm->onMoveBangChuyen = false;
    }
    holdsTapLock = true;
  } else {
    Sound(GetEngine(), &AudioManager::sound_Snake_DoneMove);
  }
  if (animHead) {
    animHead->SetEnabled(true);
    animHead->Play("HeadMove");
  }
  GoToSlot(index);
}

void SnakeManager::SnakeOutDone(int index) {
  Sound(GetEngine(), &AudioManager::sound_Snake_DoneMove);
  if (animHead) {
    animHead->SetEnabled(true);
    animHead->Play("HeadMove");
  }
  if (GameManager* gm = Gm(GetEngine()); gm && snakeType != SnakeType::DayChuyen)
    if (eng::GameObject* p = LayoutPoint(bodyStart - 1)) gm->Play_Eff_StoneBreak(p->Position());
  LoadPosBody(true, SnakeType::Normal);
  GoToSlot(index);
}

void SnakeManager::GoToSlot(int index) {
  GameManager* gm = Gm(GetEngine());
  // The tutorial points at the next snake of the list, which this one leaves now.
  if (DataLevel* dl = Dl(GetEngine()); gm && gm->levelNow == 1 && dl) Erase(dl->listSnake, this);
  if (gm) gm->Show_Tut();
  TakeSlot(index, Stage::Sliding);
  // Where a bounce brings it back to.
  typeOld = snakeType;
  posOld = gameObject()->Position();
  angleOld = gameObject()->EulerAngles();
  OnOffMove(true);
  // The way it leaves may be a garage's door or a question snake's view.
  if (DataLevel* dl = Dl(GetEngine())) {
    dl->CheckSnakeOutGara();
    dl->CheckSnakeQuestionDone();
  }
}

void SnakeManager::TakeSlot(int index, Stage next) {
  indexParkUse = index;
  stage.To(next);
  canClick = false;
  if (LevelManager* lm = Lm(GetEngine())) {
    lm->ParkUsed(index);
    lm->listSnake.push_back(this);
  }
}

// =================================================================================================
// 3. The VIP flight
// =================================================================================================

void SnakeManager::VipSlotMove() {
  GameManager* gm = Gm(GetEngine());
  LevelManager* lm = Lm(GetEngine());
  eng::GameObject* self = gameObject();

  snakeType = SnakeType::Normal;
  TakeSlot(0, Stage::Travelling);
  if (boxBody) boxBody->SetTrigger(true);
  self->SetLayer(layers::kOnRoute);
  // The flight leaves the board list when the wall route would (level 1 now, later levels once
  // parked): a snake still listed when it is full keeps the win test from passing, and when it is
  // the last snake of the level nothing would ever win it.
  if (DataLevel* dl = Dl(GetEngine()); gm && dl && gm->levelNow == 1) Erase(dl->listSnake, this);

  if (bodyPartsHolder) bodyPartsHolder->SetParent(self, true);  // the segments fly with the head

  const eng::Vec3 angleDone = TuningOf(GetEngine()).angle_SnakeMoveDone;
  self->SetEulerAngles(angleDone);
  GetEngine().Tweens().Kill(self);

  // Over everything while it flies.
  if (head2D) head2D->sortingOrder += 20;
  for (BodySnakeManager* b : listBody) {
    if (!b) continue;
    if (b->body2D) b->body2D->sortingOrder += 20;
    if (b->objFood)
      if (auto* food = b->objFood->GetComponent<eng::SpriteRenderer>()) food->sortingOrder += 20;
  }

  StartSequence(VipPulse(self->LocalScale().x));
  eng::Vec3 slotPos = self->Position();
  if (ParkManager* park = Park(0); park && !park->posMovePark.empty() && park->posMovePark.back())
    slotPos = park->posMovePark.back()->Position();
  StartSequence(VipFlight(angleDone, slotPos));

  if (ParkManager* park = Park(0); park && park->namePark && park->namePark->ChildCount() > 0)
    park->namePark->Child(0)->SetActive(false);
  lm->useVipPark = false;  // the booster is spent
}

eng::Sequence SnakeManager::VipPulse(float s) {
  // Grow in 0.2 s, hold 0.5 s, shrink back in 0.2 s: parked at 0.9 s.
  auto& tweens = GetEngine().Tweens();
  co_await tweens.Scale(gameObject(), eng::Vec3{s, s, s} * 1.2f, 0.2f);
  co_await tweens.Scale(gameObject(), {s, s, s}, 0.2f)->SetDelay(0.5f);
  stage.To(Stage::Parked);
  if (GameManager* g = Gm(GetEngine()); g && g->dataLevel && g->levelNow > 1)
    Erase(g->dataLevel->listSnake, this);
  if (bodyPartsHolder) bodyPartsHolder->SetParent(nullptr, true);
  if (UIManager::Of(GetEngine())) UIManager::Of(GetEngine())->OnOffBtnBooster(true);
  if (LevelManager* l = Lm(GetEngine())) {
    l->StartSequence(l->Check_EatFood());
    l->Count_Slot_CanUse();
  }
  if (DataLevel* d = Dl(GetEngine())) {
    d->CheckSnakeOutGara();
    d->CheckSnakeQuestionDone();
  }
}

eng::Sequence SnakeManager::VipFlight(eng::Vec3 angleDone, eng::Vec3 slotPos) {
  // Turn in 0.2 s, fly to the slot in 0.5 s, then lay the body on its layout points.
  auto& tweens = GetEngine().Tweens();
  co_await tweens.Rotate(gameObject(), angleDone, 0.2f);
  co_await tweens.Move(gameObject(), slotPos, 0.5f)->SetEase(eng::Ease::Linear);
  LayBodyInSlot(true);
}

// =================================================================================================
// 4. Travel
// =================================================================================================

void SnakeManager::Update() {
  const float dt = GetEngine().DeltaTime();
  // A conveyor snake rides with its conveyor (BangChuyenManager moves it); nothing else moves it.
  if (snakeType != SnakeType::DayChuyen && onMove) {
    if (!exportData && !fullFood() && !colWallMove && !canClick) timeColObstacle += dt;
    if (!colWallMove) MoveBot();
  }
  // Resting segments do nothing here; on a big board most snakes rest, and reading every segment
  // of each of them every frame would cost more than all the moving ones.
  if (movingBodies <= 0) return;
  for (BodySnakeManager* b : listBody)
    if (b && b->onMove()) b->UpdateMove();
}

void SnakeManager::MoveBot() {
  if (!posStart) return;
  GameManager* gm = Gm(GetEngine());
  eng::GameObject* self = gameObject();
  myDirection = (posStart->Position() - self->Position()).Normalized();

  // Turn toward the steering point the shorter way, by a fixed-step fraction of the difference.
  const float h = std::atan2(myDirection.y, myDirection.x) * eng::kRad2Deg;
  const float a = self->EulerAngles().z;
  float delta = std::fmod(h - a, 360.0f);
  if (delta < 0) delta += 360.0f;
  if (delta > 180.0f) delta -= 360.0f;
  const float t = std::clamp(eng::Engine::kFixedStep * speedRotate, 0.0f, 1.0f);
  self->SetEulerAngles({0, 0, a + delta * t});

  // Advance once per frame by a fixed-step-sized stride; a paused game does not advance.
  const float pause = gm ? gm->speedPauseGame : 1.0f;
  const float step = speedMove * eng::Engine::kFixedStep * pause;
  self->SetPosition(eng::MoveTowards(self->Position(), posStart->Position(), step));
}

void SnakeManager::OnOffMove(bool onOff) {
  timeColObstacle = 0;
  snakeType = SnakeType::Normal;
  if (objArrow) objArrow->SetActive(false);
  canClick = false;
  if (boxBody) boxBody->SetTrigger(true);
  gameObject()->SetLayer(layers::kMoving);
  for (BodySnakeManager* b : listBody)
    if (b) b->OnOffMove(onOff, speedRotate);
  onMove = onOff;
}

bool SnakeManager::OnRoute(const eng::Collider* other) const {
  // Layer 12 is the layer of a snake on its way into a slot: it touches nothing and nothing
  // touches it. A routed snake has its collider off anyway; the VIP flight keeps it on, and would
  // otherwise start a wall route (or stop a sliding snake) as it crosses the board to its slot.
  return gameObject()->Layer() == layers::kOnRoute || other->gameObject()->Layer() == layers::kOnRoute;
}

void SnakeManager::OnTriggerEnter(eng::Collider* other) {
  if (!other) return;
  // Contacts of one fixed step are delivered together: once an earlier one has switched this
  // snake's collider off (route begun) or made it solid (bounced), later ones no longer exist.
  if (boxBody && (!boxBody->IsActiveAndEnabled() || (!boxBody->IsTrigger() && !other->IsTrigger()))) return;
  if (OnRoute(other)) return;
  eng::GameObject* otherObj = other->gameObject();
  GameManager* gm = Gm(GetEngine());
  LevelManager* lm = Lm(GetEngine());
  if (gm && gm->startGame && !onDone() && !exportData && !fullFood() && lm &&
      TuningOf(GetEngine()).levelEatFood) {
    if (snakeType == SnakeType::Normal && otherObj->CompareTag(tags::kWall)) {
      if (auto* wall = otherObj->GetComponent<WallController>()) StartMove(wall);
    }
    if (otherObj->CompareTag(tags::kGara)) {
      SnakeMoveReset(other);
    }
    if (otherObj->CompareTag(tags::kBotHead)) {
      // A snake waiting in a garage does not stop anybody; its garage does.
      if (auto* snake = otherObj->GetComponent<SnakeManager>(); snake && snake->snakeType != SnakeType::Gara)
        SnakeMoveReset(other);
    }
  }
  // A conveyor snake can be tapped while it is inside a "DontClick" zone. Its wrap at the end of
  // the belt is the conveyor's (BangChuyenManager::OnTriggerEnter).
  if (snakeType == SnakeType::DayChuyen && otherObj->CompareTag(tags::kDontClick)) canClick = true;
}

void SnakeManager::OnTriggerExit(eng::Collider* other) {
  if (!other || OnRoute(other)) return;
  eng::GameObject* otherObj = other->gameObject();
  if (snakeType == SnakeType::DayChuyen && otherObj->CompareTag(tags::kDontClick)) canClick = false;
  GameManager* gm = Gm(GetEngine());
  LevelManager* lm = Lm(GetEngine());
  if (gm && gm->startGame && !onDone() && !exportData && !fullFood() && lm &&
      TuningOf(GetEngine()).levelEatFood && snakeType == SnakeType::Normal &&
      otherObj->CompareTag(tags::kWall)) {
    if (auto* wall = otherObj->GetComponent<WallController>()) StartMove(wall);
  }
}

void SnakeManager::StartMove(WallController* wallCol) {
  if (colWallMove || !wallCol) return;  // only the first wall counts
  LevelManager* lm = Lm(GetEngine());
  eng::GameObject* self = gameObject();

  if (boxBody) boxBody->SetEnabled(false);
  onMove = false;
  colWallMove = true;
  stage.To(Stage::Travelling);
  self->SetLayer(layers::kOnRoute);

  // The route: up the side walls to a corner of the top wall, then the slot's approach points.
  listPosMove.clear();
  listPosMove.push_back(self->Position());
  WallController* top = lm ? lm->wallTop : nullptr;
  auto point = [](WallController* w, size_t i) -> eng::GameObject* {
    return (w && i < w->posMove.size()) ? w->posMove[i] : nullptr;
  };
  auto add = [this](eng::GameObject* p) {
    if (p) listPosMove.push_back(p->Position());
  };
  if (wallCol->wallTop) {
    // straight to the slot
  } else if (wallCol->wallLeft) {
    add(point(top, 0));
  } else if (wallCol->wallRight) {
    add(point(top, 1));
  } else if (wallCol->wallBottom) {
    const size_t side = self->Position().x < 0 ? 0 : 1;
    add(point(wallCol, side));
    add(point(top, side));
  }
  if (ParkManager* park = Park(indexParkUse))
    for (eng::GameObject* p : park->posMovePark) add(p);

  const float length = RouteLength(listPosMove);

  // The body's follow times for the trip, scaled when the trip is cut short so it keeps up.
  const Tuning& tune = TuningOf(GetEngine());
  const float timeBodyFl = tune.timeBodyFl, speedSnakeMove = tune.speedSnakeMove;
  const float speedMovePark = tune.speedMovePark, timeSnakeMove = tune.timeSnakeMove;
  for (size_t i = 0; i < listBody.size(); ++i)
    if (listBody[i])
      listBody[i]->timeFollow = timeBodyFl * (speedSnakeMove / speedMovePark) * (i == 0 ? 0.7f : 1.1f);
  const float trip = length / speedMovePark;
  float duration = trip;
  if (trip >= timeSnakeMove) {
    duration = timeSnakeMove;
    const float scale = timeSnakeMove / trip;
    for (BodySnakeManager* b : listBody)
      if (b) b->timeFollow *= scale;
  }

  GetEngine().Tweens().Kill(self);
  StartSequence(RouteToSlot(duration));
}

eng::Sequence SnakeManager::RouteToSlot(float duration) {
  co_await GetEngine()
      .Tweens()
      .Path(gameObject(), listPosMove, duration, eng::PathMode::TopDown2D)
      ->SetLookAhead(0.01f)
      ->SetEase(eng::Ease::Linear);
  OnOffMove(false);
  gameObject()->SetEulerAngles(TuningOf(GetEngine()).angle_SnakeMoveDone);
  LayBodyInSlot(false);
  PlayAnim(animHead, "Head_Idle");
  stage.To(Stage::Parked);
  // A blocked move whose obstacle went away still ends here: give the lock back.
  ReleaseTapLock();
  GameManager* g = Gm(GetEngine());
  if (DataLevel* d = Dl(GetEngine()); g && d && g->levelNow > 1) Erase(d->listSnake, this);
  if (LevelManager* l = Lm(GetEngine())) {
    l->Count_Slot_CanUse();
    l->StartSequence(l->Check_EatFood());
  }
}

void SnakeManager::LayBodyInSlot(bool turnPictures) {
  FitBodyToSlot();
  for (size_t i = 0; i < listBody.size(); ++i) {
    BodySnakeManager* b = listBody[i];
    eng::GameObject* p = LayoutPoint(static_cast<int>(i));
    if (!b || !p) continue;
    b->gameObject()->SetRotation(p->Rotation());
    b->gameObject()->SetPosition(p->Position());
    if (turnPictures && b->body2D) b->body2D->gameObject()->SetLocalEulerAngles({0, 0, 90});
  }
}

void SnakeManager::ReleaseTapLock() {
  if (!holdsTapLock) return;
  holdsTapLock = false;
  if (GameManager* gm = Gm(GetEngine())) {
    gm->lockAllSnake = false;
    gm->onMoveBangChuyen = true;
  }
}

// =================================================================================================
// 5. Bounces
// =================================================================================================

void SnakeManager::SnakeMoveReset(eng::Collider* other) {
  if (!(goPark() && onMove && !canClick)) return;  // only while sliding toward a wall
  GameManager* gm = Gm(GetEngine());
  LevelManager* lm = Lm(GetEngine());
  eng::GameObject* self = gameObject();

  PlayAnim(animHead, "Head_Punch");
  Rung(GetEngine(), eng::HapticKind::Warning);
  if (GameServices* services = GameServices::Find(GetEngine())) ++services->bounces;
  if (gm && other) gm->Play_Eff_SnakeHit(other->ClosestPoint(self->Position()));
  if (boxBody) boxBody->SetTrigger(false);
  self->SetLayer(layers::kBounced);
  onMove = false;
  stage.To(Stage::Bouncing);
  if (lm) {
    Erase(lm->listSnake, this);
    if (indexParkUse != -1) {
      lm->Unlock_Park_Normal(indexParkUse);
      indexParkUse = -1;
    }
  }

  direcCol = Facing() * 0.1f;
  if (other)
    if (auto* struck = other->gameObject()->GetComponent<SnakeManager>()) struck->SnakeCol(direcCol, 0.05f);

  // The body retraces its trail and the head slides straight back, both in the time it slid out.
  for (BodySnakeManager* b : listBody)
    if (b) b->FollowPos(timeColObstacle);
  self->SetEulerAngles(angleOld);
  GetEngine().Tweens().Kill(self);
  StartSequence(SlideBack());
}

eng::Sequence SnakeManager::SlideBack() {
  co_await GetEngine().Tweens().Move(gameObject(), posOld, timeColObstacle)->SetEase(eng::Ease::Linear);
  gameObject()->SetPosition(posOld);
  gameObject()->SetEulerAngles(angleOld);
  snakeType = typeOld;
  stage.To(SnakeStage::HomeOf(typeOld));
  holdsTapLock = false;
  if (GameManager* g = Gm(GetEngine())) {
    g->lockAllSnake = false;
    g->onMoveBangChuyen = true;
  }
  canClick = true;
  if (objArrow) objArrow->SetActive(true);
  colWallMove = false;
  if (animHead) animHead->SetEnabled(false);
}

void SnakeManager::SnakeCol(eng::Vec3 direc, float time) {
  // Two sliding snakes that meet both bounce, each nudging the other; the one that bounced first
  // is already on its way back, and killing that tween would strand its head.
  if (onMoveReset()) return;
  canClick = false;
  GetEngine().Tweens().Kill(gameObject());
  StartSequence(Nudge(gameObject(), direc, time, true));
  if (bodyPartsHolder) StartSequence(Nudge(bodyPartsHolder, direc, time, false));
}

eng::Sequence SnakeManager::Nudge(eng::GameObject* obj, eng::Vec3 direc, float time, bool head) {
  // Out by `direc` and back, `time` each way. A killed tween (the object gone) ends it.
  auto& tweens = GetEngine().Tweens();
  const eng::Vec3 from = obj->Position();
  co_await tweens.Move(obj, from + direc, time)->SetEase(eng::Ease::Linear);
  co_await tweens.Move(obj, from, time)->SetEase(eng::Ease::Linear);
  if (head) canClick = true;  // the head is back where it was struck
}

}  // namespace game
