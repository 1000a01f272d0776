#include "game/gameplay/FoodManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Pool.h"
#include "engine/render/Sprite.h"
#include "game/core/GameServices.h"
#include "game/core/Tuning.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelManager.h"

namespace game {

namespace {
// A food this close to its next path point counts as there.
constexpr float kArriveDistance = 0.01f;
// A food flies this much nearer to the camera than the snake it goes into, so it is drawn over it.
constexpr float kFlightLift = 2.0f;
constexpr float kFlightSeconds = 0.1f;
}  // namespace

void FoodManager::LoadDataColor(SnakeColor color, int ly) {
  foodColor = color;
  ShowColor();
  if (imgIcon) imgIcon->sortingOrder = ly;
}

void FoodManager::ShowColor() {
  int v = ToInt(foodColor);
  size_t index = (v >= 1 && v <= 9) ? static_cast<size_t>(v) : 0;
  GameManager* gm = gameManager ? gameManager : GameManager::Of(GetEngine());
  const bool marked = gm && gm->colorBlindMode && index < spritesMarked.size();
  const std::vector<const eng::Sprite*>& pictures = marked ? spritesMarked : sprites;
  if (imgIcon && index < pictures.size()) imgIcon->sprite = pictures[index];
}

void FoodManager::MoveToSnake(eng::Vec3 position) {
  moveSnake = true;
  eng::Engine& engine = GetEngine();
  engine.Tweens().Kill(gameObject());
  eng::ObjectRef self(gameObject());
  engine.Tweens()
      .Move(gameObject(), {position.x, position.y, position.z - kFlightLift}, kFlightSeconds)
      ->OnComplete([self, &engine] {
        if (eng::GameObject* obj = self.Get()) engine.Pool().Despawn(obj);
      });
}

void FoodManager::LoadPosFl(const std::vector<eng::Vec3>* path) {
  posFl = path;
  doneMove = false;
  moveSnake = false;
  indexPos = 0;
}

namespace {

// One food's step on the belt, written out in the belt's loop: a call for each food kept one food's
// sums from overlapping the next one's.
[[gnu::always_inline]] inline void StepFood(FoodManager& f, float fixedDt) {
  if (!f.posFl || f.posFl->empty()) return;
  const std::vector<eng::Vec3>& path = *f.posFl;
  if (f.indexPos < 0) f.indexPos = 0;
  if (static_cast<size_t>(f.indexPos) >= path.size()) f.indexPos = static_cast<int>(path.size()) - 1;

  eng::GameObject* obj = f.gameObject();
  const eng::Vec3 pos = obj->Position();
  const eng::Vec3 target = path[static_cast<size_t>(f.indexPos)];
  // The way to the next point and its length, worked out once for the arrival test and the step
  // (the same sums as eng::Distance and eng::MoveTowards: a negated difference squares alike).
  const eng::Vec3 way = target - pos;
  const float left = way.Length();
  if (left <= kArriveDistance) {
    ++f.indexPos;
    if (static_cast<size_t>(f.indexPos) >= path.size()) {
      // The end of the belt: this food waits here, and the whole belt stops with it.
      obj->SetPosition(path.back());
      if (LevelManager* lm = f.levelManager ? f.levelManager : LevelManager::Of(f.GetEngine()))
        lm->OnOffFoodMove(false);
      f.doneMove = true;
    }
    return;
  }
  GameManager* gm = f.gameManager ? f.gameManager : GameManager::Of(f.GetEngine());
  float pause = gm ? gm->speedPauseGame : 1.0f;
  const Tuning& tune = f.tuning ? *f.tuning : TuningOf(f.GetEngine());
  const float step = tune.foodSpeed * fixedDt * pause;
  obj->SetPosition(left <= step || left == 0.0f ? target : pos + way / left * step);
}

}  // namespace

void FoodManager::StepOnBelt(float fixedDt) {
  StepFood(*this, fixedDt);
}

void FoodManager::StepBelt(const std::vector<FoodManager*>& foods, const bool& moving, float fixedDt) {
  for (size_t i = 0; i < foods.size() && moving; ++i) {
    FoodManager* food = foods[i];
    if (!food || food->moveSnake || food->doneMove) continue;
    StepFood(*food, fixedDt);
  }
}

}  // namespace game
