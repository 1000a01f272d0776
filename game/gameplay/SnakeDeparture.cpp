// SnakeManager: eating in its slot, the departure of a full snake, and the way out of a garage.
#include "game/core/GameServices.h"
#include "game/core/Tuning.h"
#include "game/gameplay/BodySnakeManager.h"
#include "game/gameplay/ParkManager.h"
#include "game/gameplay/SnakeCommon.h"
#include "game/gameplay/SnakeManager.h"
#include "game/ui/UIManager.h"

namespace game {

using namespace snake;

namespace {
// A snake let out of its garage grows from a tenth of its size after this delay, in this time.
constexpr float kGrowDelay = 0.125f, kGrowTime = 0.1f;
constexpr float kGrown = kGrowDelay + kGrowTime;  // 0.225 s
}  // namespace

// --- Eating ----------------------------------------------------------------------------------------

eng::Sequence SnakeManager::Check_EatFood() {
  if (fullFood()) co_return;
  ++countFood;
  if (countFood >= sumFood) {
    // Full: the slot is free at once, while the snake still sits in it.
    stage.To(Stage::Full);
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

// --- Departure -------------------------------------------------------------------------------------

void SnakeManager::SnakeFullFood() {
  if (countFood < sumFood || countFoodMove < sumFood) return;  // the last food is not swallowed yet
  eng::GameObject* self = gameObject();
  stage.To(Stage::Leaving);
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

  GetEngine().Tweens().Kill(self);
  StartSequence(LeaveBoard(length / TuningOf(GetEngine()).speedMovePark));
}

eng::Sequence SnakeManager::LeaveBoard(float duration) {
  co_await GetEngine()
      .Tweens()
      .Path(gameObject(), listPosMove, duration, eng::PathMode::TopDown2D)
      ->SetLookAhead(0.01f)
      ->SetEase(eng::Ease::Linear);
  if (!fullFood()) co_return;
  if (animHead) animHead->SetEnabled(false);
  onMove = false;
  stage.To(Stage::Gone);
  if (bodyPartsHolder) bodyPartsHolder->SetActive(false);
  if (LevelManager* l = Lm(GetEngine())) l->StartSequence(l->Delay_Show_Win());
  gameObject()->SetActive(false);
}

// --- Garage release --------------------------------------------------------------------------------

void SnakeManager::SnakeOutGara() {
  if (onOutGara || doneOutGara) return;
  stage.To(Stage::LeavingGarage);
  const float t = static_cast<float>(bodyStart) * 0.125f;
  eng::GameObject* self = gameObject();
  self->SetLayer(layers::kBounced);
  LoadPosBody(false, SnakeType::Normal);

  GetEngine().Tweens().Kill(self);
  StartSequence(SlideOutOfGara(t));
  if (animHead) animHead->SetEnabled(false);
  self->SetLocalScale(eng::Vec3{1, 1, 1} * 0.1f);
  StartSequence(GrowOutOfGara(t));
  for (BodySnakeManager* b : listBody) {
    if (!b) continue;
    if (b->anim) b->anim->SetEnabled(false);
    b->SetOnMove(true);
    b->gameObject()->SetLocalScale(eng::Vec3{1, 1, 1} * 0.1f);
    GetEngine()
        .Tweens()
        .Scale(b->gameObject(), {1, 1, 1}, kGrowTime)
        ->SetDelay(kGrowDelay)
        ->SetEase(eng::Ease::Linear);
  }
  onOutGara = true;
  if (objArrow) objArrow->SetActive(true);
}

// The segments are snapped onto their laid-out points once both the slide (SlideOutOfGara) and
// the growth (GrowOutOfGara) are over: by whichever of the two ends last.
eng::Sequence SnakeManager::SlideOutOfGara(float t) {
  co_await GetEngine().Tweens().Move(gameObject(), posOutGara, t)->SetEase(eng::Ease::Linear);
  for (BodySnakeManager* b : listBody)
    if (b) b->SetOnMove(false);
  if (t > kGrown) SnapBodyOutOfGara();
  snakeType = SnakeType::Normal;
  stage.To(Stage::Resting);
  doneOutGara = true;
}

eng::Sequence SnakeManager::GrowOutOfGara(float t) {
  co_await GetEngine()
      .Tweens()
      .Scale(gameObject(), eng::Vec3{1, 1, 1} * 0.98f, kGrowTime)
      ->SetDelay(kGrowDelay)
      ->SetEase(eng::Ease::Linear);
  if (t < kGrown) SnapBodyOutOfGara();
}

void SnakeManager::SnapBodyOutOfGara() {
  for (size_t i = 0; i < listBody.size(); ++i) {
    BodySnakeManager* b = listBody[i];
    eng::GameObject* p = LayoutPoint(static_cast<int>(i));
    if (!b || !p) continue;
    if (b->anim) b->anim->SetEnabled(true);
    b->gameObject()->SetEulerAngles(p->EulerAngles());
    b->gameObject()->SetPosition(p->Position());
  }
}

}  // namespace game
