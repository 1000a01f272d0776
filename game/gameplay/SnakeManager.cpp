// SnakeManager: one snake from creation to departure.
//
// Index
//   1. Helpers ............ singletons, haptics and sounds, layout points, slots
//   2. Assembly ........... Awake, Start, CreateSnake, LoadPosBody, AddBodypart*, ChangeSkin,
//                           GetRandomSkinID, Delay_AnimLuoi, ExportPos, ExportAngle
//   3. Tap test ........... Check_Snake_Move, Check_Obstacle, RayCastPastSelf, SnakeStartMove,
//                           VipSlotMove, SnakeCol
//   4. Travel ............. Update, MoveBot, OnOffMove, OnTriggerEnter/Exit, StartMove,
//                           SnakeMoveReset, ReleaseTapLock
//   5. Eating ............. Check_EatFood, EatFood, SnakeFullFood, SnakeOutDone
//   6. Garage release ..... SnakeOutGara
#include "game/gameplay/SnakeManager.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/core/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/render/Sprite.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameServices.h"
#include "game/core/Tuning.h"
#include "game/gameplay/BodySnakeManager.h"
#include "game/gameplay/DataLevel.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelManager.h"
#include "game/gameplay/ParkManager.h"
#include "game/gameplay/WallController.h"
#include "game/ui/UIManager.h"

namespace game {

// =================================================================================================
// 1. Helpers
// =================================================================================================

namespace {

constexpr float kRayLength = 100;
// How far past its own collider's edge a ray restarts (world units).
constexpr float kPastSelf = 1e-4f;

// The managers of the snake's own game.
GameManager* Gm(eng::Engine& e) {
  return GameManager::Of(e);
}
LevelManager* Lm(eng::Engine& e) {
  return LevelManager::Of(e);
}
DataLevel* Dl(eng::Engine& e) {
  GameManager* gm = GameManager::Of(e);
  return gm ? gm->dataLevel : nullptr;
}

void Rung(eng::Engine& e, eng::HapticKind kind) {
  if (AudioManager* am = AudioManager::Of(e)) am->UseRung(kind);
}

// Plays one of the sound manager's clips, given as a pointer to its member.
void Sound(eng::Engine& e, const eng::AudioClip* AudioManager::*clip) {
  if (AudioManager* am = AudioManager::Of(e)) am->PlaySound_Effect(am->*clip);
}

template <class T>
void Erase(std::vector<T*>& list, T* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

void PlayAnim(eng::Animator* anim, const char* state) {
  if (anim) anim->Play(state);
}

// Sum of the distances between consecutive route points in the board plane.
float RouteLength(const std::vector<eng::Vec3>& route) {
  float length = 0;
  for (size_t i = 1; i < route.size(); ++i) length += eng::Distance2D(route[i - 1], route[i]);
  return length;
}

}  // namespace

eng::Vec3 SnakeManager::Facing() const {
  return gameObject()->Right().Normalized();
}

void SnakeManager::FitBodyToSlot() {
  LevelManager* lm = Lm(GetEngine());
  if (!parentBody || !lm || parentBody->ChildCount() == 0) return;
  parentBody->SetLocalScale({1, 1, 1});
  const int last = parentBody->ChildCount() - 1;
  const float headY = gameObject()->Position().y;
  const float reach = headY - parentBody->Child(last)->Position().y;
  if (reach <= 0) return;
  // Half the size of the last piece: its picture where there is one, else the body's radius.
  float half = TuningOf(GetEngine()).colliderRadius;
  // Measured from the picture's own size: the piece may be turned out of the board's plane while
  // it still moves, and its on-screen bounds would read short then.
  if (!listBody.empty() && listBody.back() && listBody.back()->body2D && listBody.back()->body2D->sprite) {
    const eng::SpriteRenderer* r = listBody.back()->body2D;
    const eng::Sprite* sp = r->sprite;
    eng::Vec2 size = r->size;
    if (size.x <= 0 || size.y <= 0)
      size = {static_cast<float>(sp->pixelWidth) / sp->pixelsPerUnit,
              static_cast<float>(sp->pixelHeight) / sp->pixelsPerUnit};
    const eng::Vec3 scale = r->gameObject()->LossyScale();
    half = std::max(size.x * std::abs(scale.x), size.y * std::abs(scale.y)) / 2;
  }
  const float room = headY - lm->parkFloorY - half;
  if (room >= reach) return;
  // Closed up, the pieces overlap more; never by more than half, which still reads as a body.
  parentBody->SetLocalScale({std::max(0.5f, room / reach), 1, 1});
}

eng::GameObject* SnakeManager::LayoutPoint(int i) const {
  if (!parentBody || i < 0 || i >= parentBody->ChildCount()) return nullptr;
  return parentBody->Child(i);
}

ParkManager* SnakeManager::Park(int index) const {
  LevelManager* lm = Lm(GetEngine());
  if (!lm || index < 0 || static_cast<size_t>(index) >= lm->listPark.size()) return nullptr;
  return lm->listPark[static_cast<size_t>(index)];
}

// =================================================================================================
// 2. Assembly
// =================================================================================================

void SnakeManager::Awake() {
  indexParkUse = -1;
  canClick = true;
  doneMovePark = false;
  myDirection = {};
  onMove = goPark = onDone = fullFood = false;

  if (parentBody) {
    parentBody->SetLocalRotation(eng::Quat::Identity());
    parentBody->SetActive(false);  // the layout points are never drawn
  }
  gameManager = Gm(GetEngine());

  std::tie(x_BodyStart, delta_X_Body) = TuningOf(GetEngine()).BodySpacing(sumFood);

  // The segments live under a top-level holder of their own so that they can trail the head.
  bodyPartsHolder = GetEngine().CreateObject(gameObject()->Name() + "-BodyPartsHolder");
  bodyPartsHolder->SetPosition(gameObject()->Position());

  LoadPosBody(false, snakeType);
}

void SnakeManager::Start() {
  if (!gameManager) gameManager = Gm(GetEngine());
  const Tuning& tune = TuningOf(GetEngine());
  exportData = tune.exportLevel;
  if (exportData) {
    speedMove = tune.speedSnakeMoveExport;
    speedRotate = tune.speedSnakeRotateExport;
  } else {
    speedMove = tune.speedSnakeMove;
    speedDayChuyen = tune.speedSnakeDayChuyen;
    speedRotate = tune.speedSnakeRotate;
  }
  skinID = GetRandomSkinID();
  CreateSnake();
  listPosMove.clear();
  if (snakeType == SnakeType::Gara || snakeType == SnakeType::Question)
    if (objArrow) objArrow->SetActive(false);
  if (snakeType == SnakeType::Question && objQuestion) objQuestion->SetActive(true);
  if (snakeType == SnakeType::Gara) gameObject()->SetLayer(layers::kInGarage);
  if (animLuoi) StartSequence(Delay_AnimLuoi());
}

SnakeManager::~SnakeManager() {
  // The board keeps plain pointers to the snakes it has sent to slots.
  if (LevelManager* lm = Lm(GetEngine())) Erase(lm->listSnake, this);
}

void SnakeManager::CreateSnake() {
  fullFood = false;
  countFood = 0;
  countFoodMove = 0;
  goPark = false;
  onDone = false;
  if (boxBody) boxBody->SetEnabled(true);
  onOutGara = false;
  ChangeSkin();
  AddBodypart(parentBody ? parentBody->ChildCount() : 0);
}

void SnakeManager::LoadPosBody(bool done, SnakeType typeCheck) {
  if (!parentBody) return;
  float x = x_BodyStart;
  for (int k = 0; k < parentBody->ChildCount(); ++k) {
    eng::GameObject* point = parentBody->Child(k);
    if (typeCheck == SnakeType::Gara) {
      point->SetLocalPosition({0, 0, 0});  // gathered at the head, inside the garage
      continue;
    }
    // Points from bodyStart on are stacked on point bodyStart - 1 unless the body is laid out.
    if (done || k < bodyStart) x = x_BodyStart + delta_X_Body * static_cast<float>(k);
    point->SetLocalPosition({x, 0, 0});
  }
}

void SnakeManager::AddBodypart(int amount) {
  StartSequence(AddBodypartCo(amount));
}

eng::Sequence SnakeManager::AddBodypartCo(int amount) {
  for (int i = 0; i < amount; ++i) {
    AddBodypartMain(i);
    co_await eng::EndOfFrame();
  }
}

void SnakeManager::AddBodypartMain(int i) {
  eng::GameObject* point = LayoutPoint(i);
  if (!point || !gameManager) return;
  eng::GameObject* seg = GetEngine().Instantiate(gameManager->bodySnakeIns, point->Position(),
                                                 eng::Quat::AxisAngle({1, 0, 0}, 90));
  BodySnakeManager* body = seg ? seg->GetComponent<BodySnakeManager>() : nullptr;
  if (!body) return;
  listBody.push_back(body);

  const int last = parentBody->ChildCount() - 1;
  const float base = TuningOf(GetEngine()).timeBodyFl;
  float follow = base;
  eng::GameObject* target = nullptr;
  auto ahead = [&]() -> eng::GameObject* {
    // listBody already holds this segment at the back.
    return i == 0 ? headPart : listBody[listBody.size() - 2]->gameObject();
  };
  if (i == last) {
    follow = base * 1.1f;
    target = ahead();
  } else if (i > 0) {
    follow = base;
    target = ahead();
  } else {
    follow = base * 1.4f;
    target = headPart;
  }
  body->LoadData(target, i, this, follow, skinID, point, bodyPartsHolder);
}

void SnakeManager::ChangeSkin() {
  if (!head2D) return;
  const eng::Sprite* spr = nullptr;
  if (gameManager) {
    if (snakeType == SnakeType::Question) {
      spr = sumFood == 6   ? gameManager->headQuestion_6
            : sumFood == 4 ? gameManager->headQuestion_4
                           : gameManager->headQuestion_10;
    } else {
      spr = gameManager->Get_Spr_Skin(true, skinID, 0, sumFood);
    }
  }
  head2D->sprite = spr;
  head2D->sortingOrder = 1;
}

int SnakeManager::GetRandomSkinID() const {
  return ColorIndexOf(snakeColor);
}

eng::Sequence SnakeManager::Delay_AnimLuoi() {
  // A random delay puts the tongues of the snakes out of step.
  co_await eng::Seconds(GetEngine().Rng().Range(0.f, 5.f));
  if (animLuoi) animLuoi->SetEnabled(true);
}

std::vector<eng::Vec3> SnakeManager::ExportWith(eng::Vec3 (*read)(const eng::GameObject&)) const {
  std::vector<eng::Vec3> out;
  out.reserve(static_cast<size_t>(std::max(0, sumFood)) + 1);
  out.push_back(read(*gameObject()));
  for (int j = 0; j < sumFood; ++j) {
    // A segment not yet built is exported at its layout point.
    if (static_cast<size_t>(j) < listBody.size() && listBody[static_cast<size_t>(j)])
      out.push_back(read(*listBody[static_cast<size_t>(j)]->gameObject()));
    else if (eng::GameObject* p = LayoutPoint(j))
      out.push_back(read(*p));
    else
      out.push_back(read(*gameObject()));
  }
  return out;
}

std::vector<eng::Vec3> SnakeManager::ExportPos() const {
  return ExportWith([](const eng::GameObject& o) { return o.Position(); });
}

std::vector<eng::Vec3> SnakeManager::ExportAngle() const {
  return ExportWith([](const eng::GameObject& o) { return o.EulerAngles(); });
}

// =================================================================================================
// 3. Tap test
// =================================================================================================

void SnakeManager::Check_Snake_Move() {
  GameManager* gm = Gm(GetEngine());
  LevelManager* lm = Lm(GetEngine());
  DataLevel* dl = Dl(GetEngine());
  // Refusals, in this order; a refused tap changes nothing.
  if (snakeType == SnakeType::Gara || snakeType == SnakeType::Question) return;
  if (gm && gm->IsOverUI()) return;
  if (gm && gm->lockAllSnake) return;
  if (dl && dl->on_UseBooster_Shuffle) return;
  if (lm && !lm->doneMoveFood) return;
  if (lm && lm->on_UseBooster_AutoPlay) return;
  if (onMove || onDone || goPark || !canClick) return;

  if (gm && !gm->startGame) gm->startGame = true;  // the first accepted tap starts the level
  LoadPosBody(true, SnakeType::Normal);
  if (TuningOf(GetEngine()).exportLevel) {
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
  OnOffMove(true);  // a board without foods: slide with no slot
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

void SnakeManager::SnakeStartMove(bool colObstacle) {
  GameManager* gm = Gm(GetEngine());
  LevelManager* lm = Lm(GetEngine());
  indexParkUse = lm ? lm->Get_IndexPark_Use() : -1;
  if (indexParkUse == -1) return;  // no free slot: the snake stays where it is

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
  goPark = true;
  canClick = false;
  DataLevel* dl = Dl(GetEngine());
  if (gm && gm->levelNow == 1 && dl) Erase(dl->listSnake, this);
  if (gm) gm->Show_Tut();
  typeOld = snakeType;
  posOld = gameObject()->Position();
  angleOld = gameObject()->EulerAngles();
  lm->ParkUsed(indexParkUse);
  lm->listSnake.push_back(this);
  OnOffMove(true);
  if ((dl = Dl(GetEngine()))) {
    dl->CheckSnakeOutGara();
    dl->CheckSnakeQuestionDone();
  }
}

void SnakeManager::VipSlotMove() {
  GameManager* gm = Gm(GetEngine());
  LevelManager* lm = Lm(GetEngine());
  eng::GameObject* self = gameObject();
  auto& tweens = GetEngine().Tweens();

  indexParkUse = 0;
  snakeType = SnakeType::Normal;
  lm->ParkUsed(0);
  lm->listSnake.push_back(this);
  goPark = true;
  canClick = false;
  if (boxBody) boxBody->SetTrigger(true);
  self->SetLayer(layers::kOnRoute);
  // The flight leaves the board list when the wall route would (level 1 now, later levels once
  // parked): a snake still listed when it is full keeps the win test from passing, and when it is
  // the last snake of the level nothing would ever win it.
  if (DataLevel* dl = Dl(GetEngine()); gm && dl && gm->levelNow == 1) Erase(dl->listSnake, this);

  if (bodyPartsHolder) bodyPartsHolder->SetParent(self, true);  // the segments fly with the head

  const eng::Vec3 angleDone = TuningOf(GetEngine()).angle_SnakeMoveDone;
  self->SetEulerAngles(angleDone);
  tweens.Kill(self);

  // Over everything while it flies.
  if (head2D) head2D->sortingOrder += 20;
  for (BodySnakeManager* b : listBody) {
    if (!b) continue;
    if (b->body2D) b->body2D->sortingOrder += 20;
    if (b->objFood)
      if (auto* food = b->objFood->GetComponent<eng::SpriteRenderer>()) food->sortingOrder += 20;
  }

  // Grow in 0.2 s, hold 0.5 s, shrink back in 0.2 s: parked at 0.9 s.
  const float s = self->LocalScale().x;
  tweens.Scale(self, eng::Vec3{s, s, s} * 1.2f, 0.2f)->OnComplete([this, s] {
    GetEngine().Tweens().Scale(gameObject(), {s, s, s}, 0.2f)->SetDelay(0.5f)->OnComplete([this] {
      doneMovePark = true;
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
    });
  });

  // Turn in 0.2 s, fly to the slot in 0.5 s, then lay the body on its layout points.
  eng::Vec3 slotPos = self->Position();
  if (ParkManager* park = Park(0); park && !park->posMovePark.empty() && park->posMovePark.back())
    slotPos = park->posMovePark.back()->Position();
  tweens.Rotate(self, angleDone, 0.2f)->OnComplete([this, slotPos] {
    GetEngine().Tweens().Move(gameObject(), slotPos, 0.5f)->SetEase(eng::Ease::Linear)->OnComplete([this] {
      FitBodyToSlot();
      for (size_t i = 0; i < listBody.size(); ++i) {
        BodySnakeManager* b = listBody[i];
        eng::GameObject* p = LayoutPoint(static_cast<int>(i));
        if (!b || !p) continue;
        b->gameObject()->SetRotation(p->Rotation());
        b->gameObject()->SetPosition(p->Position());
        if (b->body2D) b->body2D->gameObject()->SetLocalEulerAngles({0, 0, 90});
      }
    });
  });

  if (ParkManager* park = Park(0); park && park->namePark && park->namePark->ChildCount() > 0)
    park->namePark->Child(0)->SetActive(false);
  lm->useVipPark = false;  // the booster is spent
}

void SnakeManager::SnakeCol(eng::Vec3 direc, float time) {
  // Two sliding snakes that meet both bounce, each nudging the other; the one that bounced first
  // is already on its way back, and killing that tween would strand its head.
  if (onMoveReset) return;
  canClick = false;
  eng::GameObject* self = gameObject();
  const eng::Vec3 p1 = self->Position();
  auto& tweens = GetEngine().Tweens();
  tweens.Kill(self);
  tweens.Move(self, p1 + direc, time)->SetEase(eng::Ease::Linear)->OnComplete([this, p1, time] {
    GetEngine().Tweens().Move(gameObject(), p1, time)->SetEase(eng::Ease::Linear)->OnComplete([this] {
      canClick = true;
    });
  });
  if (eng::GameObject* holder = bodyPartsHolder) {
    const eng::Vec3 p2 = holder->Position();
    eng::ObjectRef ref(holder);
    tweens.Move(holder, p2 + direc, time)->SetEase(eng::Ease::Linear)->OnComplete([ref, p2, time] {
      if (eng::GameObject* h = ref.Get())
        h->GetEngine().Tweens().Move(h, p2, time)->SetEase(eng::Ease::Linear);
    });
  }
}

// =================================================================================================
// 4. Travel
// =================================================================================================

void SnakeManager::Update() {
  const float dt = GetEngine().DeltaTime();
  // A conveyor snake rides with its conveyor (BangChuyenManager moves it); nothing else moves it.
  if (snakeType != SnakeType::DayChuyen && onMove) {
    if (!exportData && !fullFood && !colWallMove && !canClick) timeColObstacle += dt;
    if (!colWallMove) MoveBot();
  }
  for (BodySnakeManager* b : listBody)
    if (b && b->onMove) b->UpdateMove();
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
  if (gm && gm->startGame && !onDone && !exportData && !fullFood && lm &&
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
  if (gm && gm->startGame && !onDone && !exportData && !fullFood && lm &&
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

  auto& tweens = GetEngine().Tweens();
  tweens.Kill(self);
  tweens.Path(self, listPosMove, duration, eng::PathMode::TopDown2D)
      ->SetLookAhead(0.01f)
      ->SetEase(eng::Ease::Linear)
      ->OnComplete([this] {
        eng::GameObject* me = gameObject();
        OnOffMove(false);
        me->SetEulerAngles(TuningOf(GetEngine()).angle_SnakeMoveDone);
        FitBodyToSlot();
        for (size_t i = 0; i < listBody.size(); ++i) {
          eng::GameObject* p = LayoutPoint(static_cast<int>(i));
          if (!listBody[i] || !p) continue;
          listBody[i]->gameObject()->SetRotation(p->Rotation());
          listBody[i]->gameObject()->SetPosition(p->Position());
        }
        PlayAnim(animHead, "Head_Idle");
        doneMovePark = true;
        // A blocked move whose obstacle went away still ends here: give the lock back.
        ReleaseTapLock();
        GameManager* g = Gm(GetEngine());
        if (DataLevel* d = Dl(GetEngine()); g && d && g->levelNow > 1) Erase(d->listSnake, this);
        if (LevelManager* l = Lm(GetEngine())) {
          l->Count_Slot_CanUse();
          l->StartSequence(l->Check_EatFood());
        }
      });
}

void SnakeManager::ReleaseTapLock() {
  if (!holdsTapLock) return;
  holdsTapLock = false;
  if (GameManager* gm = Gm(GetEngine())) {
    gm->lockAllSnake = false;
    gm->onMoveBangChuyen = true;
  }
}

void SnakeManager::SnakeMoveReset(eng::Collider* other) {
  if (!(goPark && onMove && !canClick)) return;  // only while sliding toward a wall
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
  goPark = false;
  onMoveReset = true;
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
  auto& tweens = GetEngine().Tweens();
  tweens.Kill(self);
  tweens.Move(self, posOld, timeColObstacle)->SetEase(eng::Ease::Linear)->OnComplete([this] {
    eng::GameObject* me = gameObject();
    me->SetPosition(posOld);
    me->SetEulerAngles(angleOld);
    snakeType = typeOld;
    onMoveReset = false;
    holdsTapLock = false;
    if (GameManager* g = Gm(GetEngine())) {
      g->lockAllSnake = false;
      g->onMoveBangChuyen = true;
    }
    canClick = true;
    if (objArrow) objArrow->SetActive(true);
    colWallMove = false;
    if (animHead) animHead->SetEnabled(false);
  });
}

// =================================================================================================
// 5. Eating
// =================================================================================================

eng::Sequence SnakeManager::Check_EatFood() {
  if (fullFood) co_return;
  ++countFood;
  if (countFood >= sumFood) {
    // Full: the slot is free at once, while the snake still sits in it.
    fullFood = true;
    if (LevelManager* lm = Lm(GetEngine())) {
      Erase(lm->listSnake, this);
      if (indexParkUse >= 0) lm->Unlock_Park_Normal(indexParkUse);
      lm->CheckWin();
    }
  }
  co_await eng::Seconds(0.1);

  const int k = countFoodMove;
  countFoodMove = k + 1;
  if (k + 1 <= sumFood && static_cast<size_t>(k) < listBody.size() && listBody[static_cast<size_t>(k)])
    listBody[static_cast<size_t>(k)]->done = true;
  Rung(GetEngine(), eng::HapticKind::Success);
  Sound(GetEngine(), &AudioManager::sound_Snake_EatFood);
  SnakeFullFood();
  PlayAnim(animHead, "Head_Eat");
  if (!listBody.empty() && listBody[0]) listBody[0]->BodyScaleEatFood();
}

void SnakeManager::EatFood() {
  StartSequence(Check_EatFood());
}

void SnakeManager::SnakeFullFood() {
  if (countFood < sumFood || countFoodMove < sumFood) return;  // the last food is not swallowed yet
  eng::GameObject* self = gameObject();
  countFood = countFoodMove = sumFood;
  OnOffMove(true);  // the segments follow the head out
  onMove = false;   // the head does not steer itself

  listPosMove.clear();
  listPosMove.push_back(self->Position());
  ParkManager* park = Park(indexParkUse);
  if (park)
    for (eng::GameObject* p : park->posDonePark)
      if (p) listPosMove.push_back(p->Position());
  const float length = RouteLength(listPosMove);

  if (UIManager::Of(GetEngine()))
    UIManager::Of(GetEngine())->Change_Value_Coin(sumFood, true, self->Position() + eng::Vec3{0, 0, -2});
  Sound(GetEngine(), &AudioManager::sound_Eff_Coin);
  if (indexParkUse == 0 && park && park->namePark) park->namePark->SetActive(false);

  const float speedMovePark = TuningOf(GetEngine()).speedMovePark;
  auto& tweens = GetEngine().Tweens();
  tweens.Kill(self);
  tweens.Path(self, listPosMove, length / speedMovePark, eng::PathMode::TopDown2D)
      ->SetLookAhead(0.01f)
      ->SetEase(eng::Ease::Linear)
      ->OnComplete([this] {
        if (!fullFood) return;
        if (animHead) animHead->SetEnabled(false);
        onMove = false;
        onDone = true;
        if (bodyPartsHolder) bodyPartsHolder->SetActive(false);
        if (LevelManager* l = Lm(GetEngine())) l->StartSequence(l->Delay_Show_Win());
        gameObject()->SetActive(false);
      });
}

void SnakeManager::SnakeOutDone(int index) {
  GameManager* gm = Gm(GetEngine());
  LevelManager* lm = Lm(GetEngine());
  DataLevel* dl = Dl(GetEngine());
  eng::GameObject* self = gameObject();
  if (gm && gm->levelNow == 1 && dl) Erase(dl->listSnake, this);
  Sound(GetEngine(), &AudioManager::sound_Snake_DoneMove);
  if (animHead) {
    animHead->SetEnabled(true);
    animHead->Play("HeadMove");
  }
  if (gm) gm->Show_Tut();
  indexParkUse = index;
  canClick = false;
  goPark = true;
  if (snakeType != SnakeType::DayChuyen && gm)
    if (eng::GameObject* p = LayoutPoint(bodyStart - 1)) gm->Play_Eff_StoneBreak(p->Position());
  typeOld = snakeType;
  posOld = self->Position();
  angleOld = self->EulerAngles();
  LoadPosBody(true, SnakeType::Normal);
  if (lm) {
    lm->ParkUsed(indexParkUse);
    lm->listSnake.push_back(this);
  }
  OnOffMove(true);
  if ((dl = Dl(GetEngine()))) {
    dl->CheckSnakeOutGara();
    dl->CheckSnakeQuestionDone();
  }
}

// =================================================================================================
// 6. Garage release
// =================================================================================================

void SnakeManager::SnakeOutGara() {
  if (onOutGara || doneOutGara) return;
  constexpr float kGrowDelay = 0.125f, kGrowTime = 0.1f;
  constexpr float kGrown = kGrowDelay + kGrowTime;  // 0.225 s
  const float t = static_cast<float>(bodyStart) * 0.125f;
  eng::GameObject* self = gameObject();
  self->SetLayer(layers::kBounced);
  LoadPosBody(false, SnakeType::Normal);

  // Segments are snapped onto their laid-out points once both the slide and the growth are over.
  auto snapBody = [this] {
    for (size_t i = 0; i < listBody.size(); ++i) {
      BodySnakeManager* b = listBody[i];
      eng::GameObject* p = LayoutPoint(static_cast<int>(i));
      if (!b || !p) continue;
      if (b->anim) b->anim->SetEnabled(true);
      b->gameObject()->SetEulerAngles(p->EulerAngles());
      b->gameObject()->SetPosition(p->Position());
    }
  };

  auto& tweens = GetEngine().Tweens();
  tweens.Kill(self);
  tweens.Move(self, posOutGara, t)->SetEase(eng::Ease::Linear)->OnComplete([this, t, snapBody] {
    for (BodySnakeManager* b : listBody)
      if (b) b->onMove = false;
    if (t > kGrown) snapBody();
    snakeType = SnakeType::Normal;
    doneOutGara = true;
  });
  if (animHead) animHead->SetEnabled(false);
  self->SetLocalScale(eng::Vec3{1, 1, 1} * 0.1f);
  tweens.Scale(self, eng::Vec3{1, 1, 1} * 0.98f, kGrowTime)
      ->SetDelay(kGrowDelay)
      ->SetEase(eng::Ease::Linear)
      ->OnComplete([t, snapBody] {
        if (t < kGrown) snapBody();
      });
  for (BodySnakeManager* b : listBody) {
    if (!b) continue;
    if (b->anim) b->anim->SetEnabled(false);
    b->onMove = true;
    b->gameObject()->SetLocalScale(eng::Vec3{1, 1, 1} * 0.1f);
    tweens.Scale(b->gameObject(), {1, 1, 1}, kGrowTime)->SetDelay(kGrowDelay)->SetEase(eng::Ease::Linear);
  }
  onOutGara = true;
  if (objArrow) objArrow->SetActive(true);
}

}  // namespace game
