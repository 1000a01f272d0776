#include "app/Invariants.h"

#include <algorithm>
#include <map>

#include "engine/core/Engine.h"
#include "engine/render/CameraComponent.h"
#include "game/gameplay/DataLevel.h"
#include "game/gameplay/FoodManager.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelManager.h"
#include "game/gameplay/SnakeManager.h"
#include "game/planner/RefreshDataLoadlevel.h"

namespace app {

namespace {

bool Holds(const std::vector<game::SnakeManager*>& list, const game::SnakeManager* s) {
  return std::find(list.begin(), list.end(), s) != list.end();
}

std::string Num(long long n) {
  return std::to_string(n);
}

}  // namespace

std::optional<std::string> InvariantChecker::Check(eng::Engine& engine) {
  game::GameManager* gm = game::GameManager::Of(engine);
  game::LevelManager* lm = game::LevelManager::Of(engine);
  if (!gm) return std::nullopt;
  if (gm->valueCoin < 0) return "coins >= 0 (coins " + Num(gm->valueCoin) + ")";
  if (!lm || !gm->dataLevel || !lm->refresData) return std::nullopt;

  // Foods: each planned food is on the belt, flying to a snake, or counted by the snake it fed.
  const long long planned = static_cast<long long>(lm->refresData->Lst_FoodManager_GamePlay.size());
  if (planned > 0) {
    long long belt = 0, flying = 0, sent = 0;
    for (game::FoodManager* f : lm->listFood) belt += f != nullptr;
    for (game::FoodManager* f : engine.All<game::FoodManager>())
      flying += f->moveSnake && f->gameObject()->ActiveSelf();
    std::map<const void*, long long> now;
    for (game::SnakeManager* s : engine.All<game::SnakeManager>()) {
      sent += s->countFood;
      now[s] = s->countFood;
    }
    // Between levels the belt and the snakes are cleared before the next plan is dealt. A new
    // level's content registers itself a frame before its level start clears the board, so until
    // the board has been seen empty the belt and the plan are still the previous level's.
    const bool dealt = belt + flying + sent > 0;
    if (level_ && level_ != gm->dataLevel) startPending_ = true;
    if (!dealt || level_ != gm->dataLevel) {
      goneEaten_ = 0;
      lastEaten_.clear();
      level_ = gm->dataLevel;
    }
    if (!dealt) startPending_ = false;
    for (const auto& [snake, count] : lastEaten_)
      if (!now.count(snake)) goneEaten_ += count;
    lastEaten_ = std::move(now);
    sent += goneEaten_;
    const long long eaten = sent - flying;
    if (!startPending_ && ((dealt && planned != belt + flying + eaten) || eaten < 0))
      return "foods conserved (planned " + Num(planned) + " != on belt " + Num(belt) + " + in flight " +
             Num(flying) + " + eaten " + Num(eaten) + "; the belt counts " + Num(lm->sumFood) + ")";
  }

  // Slots: one snake that still waits to eat per slot.
  std::map<int, const game::SnakeManager*> bySlot;
  for (game::SnakeManager* s : engine.All<game::SnakeManager>()) {
    if (s->stage.Done() || s->indexParkUse < 0) continue;
    auto [it, fresh] = bySlot.emplace(s->indexParkUse, s);
    if (!fresh)
      return "at most one snake per slot (snakes " + Num(it->second->id) + " and " + Num(s->id) +
             " in slot " + Num(s->indexParkUse) + ")";
  }

  // Parked snakes have left the board list.
  for (game::SnakeManager* s : engine.All<game::SnakeManager>())
    if (s->stage.Parked() && Holds(lm->listSnake, s) && Holds(gm->dataLevel->listSnake, s))
      return "no snake both parked and on the board list (snake " + Num(s->id) + ")";

  // Snakes lie on the board, or are on their way (to a slot, out of the level).
  if (eng::Camera* cam = eng::Camera::Main(engine)) {
    const float w = static_cast<float>(engine.ScreenWidth());
    const float h = static_cast<float>(engine.ScreenHeight());
    for (game::SnakeManager* s : engine.All<game::SnakeManager>()) {
      if (s->onMove || s->colWallMove || !s->stage.OnBoard()) continue;
      if (!s->gameObject()->ActiveInHierarchy()) continue;
      eng::Vec2 px = cam->WorldToScreen(s->gameObject()->Position());
      // A ringed snake rides its conveyor's loop, most of which lies off the screen to the side;
      // only its height must stay on the board.
      const bool ringed = s->snakeType == game::SnakeType::DayChuyen;
      const bool across = ringed || (px.x >= -0.1f * w && px.x <= 1.1f * w);
      if (!(across && px.y >= -0.1f * h && px.y <= 1.1f * h))
        return "every snake inside the board or on a route (snake " + Num(s->id) + " at pixel " +
               Num(static_cast<long long>(px.x)) + "," + Num(static_cast<long long>(px.y)) + ")";
    }
  }

  // A won level is empty.
  if (lm->onDone && lm->levelWon) {
    long long left = 0;
    for (game::SnakeManager* s : engine.All<game::SnakeManager>()) left += !s->stage.Done();
    long long foods = 0;
    for (game::FoodManager* f : lm->listFood) foods += f != nullptr;
    if (left > 0 || foods > 0)
      return "a won level has no snake and no food left (" + Num(left) + " snakes, " + Num(foods) + " foods)";
  }
  return std::nullopt;
}

}  // namespace app
