#include "app/Bot.h"

#include <algorithm>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/render/CameraComponent.h"
#include "game/gameplay/DataLevel.h"
#include "game/gameplay/FoodManager.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/GaraManager.h"
#include "game/gameplay/LevelManager.h"
#include "game/gameplay/SnakeManager.h"

namespace app {

game::SnakeManager* Bot::NextSnake() const {
  game::GameManager* gm = game::GameManager::Of(engine_);
  if (!gm || !gm->dataLevel) return nullptr;
  for (game::SnakeManager* s : gm->dataLevel->Lst_CoilRushs_Succes)
    if (s && !s->stage.Sent()) return s;
  return nullptr;
}

game::SnakeManager* Bot::RandomFreeSnake(game::SnakeColor wanted) {
  std::vector<game::SnakeManager*> free;
  for (game::SnakeManager* s : engine_.FindAll<game::SnakeManager>()) {
    if (!s->TakesTap()) continue;
    if (!s->Check_Obstacle()) free.push_back(s);
  }
  // FindAll's order is the engine's; sort by id so a seed names one run.
  std::sort(free.begin(), free.end(), [](auto* a, auto* b) { return a->id < b->id; });
  std::vector<game::SnakeManager*> matching;
  for (game::SnakeManager* s : free)
    if (s->snakeColor == wanted) matching.push_back(s);
  // None of that colour free, but a garage's sign shows it: the snakes whose leaving would clear
  // that garage's exit, as a player reading the sign would pick.
  if (matching.empty()) matching = OpeningGarageOf(wanted, free);
  const std::vector<game::SnakeManager*>& from = matching.empty() ? free : matching;
  if (from.empty()) return nullptr;
  return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(rng_)];
}

std::vector<game::SnakeManager*> Bot::OpeningGarageOf(game::SnakeColor wanted,
                                                      const std::vector<game::SnakeManager*>& free) {
  std::vector<game::SnakeManager*> out;
  game::GameManager* gm = game::GameManager::Of(engine_);
  if (!gm || !gm->dataLevel) return out;
  for (game::GaraManager* g : gm->dataLevel->listGara) {
    if (!g || g->Empty() || !g->listSnake[static_cast<size_t>(g->indexShow)]) continue;
    if (g->listSnake[static_cast<size_t>(g->indexShow)]->snakeColor != wanted || !g->Check_Obstacle())
      continue;
    for (game::SnakeManager* s : free) {
      if (!s->boxBody) continue;
      // Looked at with the snake taken off the board for a moment; nothing moves meanwhile.
      s->boxBody->SetEnabled(false);
      const bool clears = !g->Check_Obstacle();
      s->boxBody->SetEnabled(true);
      if (clears && std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
    }
  }
  return out;
}

void Bot::BeforeFrame() {
  game::GameManager* gm = game::GameManager::Of(engine_);
  game::LevelManager* lm = game::LevelManager::Of(engine_);
  eng::Camera* cam = eng::Camera::Main(engine_);
  if (!gm || !lm || !cam || !gm->dataLevel) return;
  if (lm->onDone || !lm->doneMoveFood || gm->lockAllSnake || lm->on_UseBooster_AutoPlay) return;
  // One tap at a time: give the last one a few frames to land.
  if (lastTap_ >= 0 && engine_.Time() - lastTap_ < 0.1) return;
  // A careful player lets a sliding snake clear the board before sending the next one.
  for (game::SnakeManager* other : engine_.All<game::SnakeManager>())
    if (other->onMove && !other->colWallMove) return;
  game::SnakeManager* s = nullptr;
  if (policy_ == Policy::RandomFree) {
    if (lm->Get_IndexPark_Use() == -1 || lm->listFood.empty()) return;
    // It waits while a snake in a slot can still take the front food, as anyone would.
    const game::SnakeColor front = lm->listFood.front()->foodColor;
    for (game::SnakeManager* held : lm->listSnake)
      if (held && !held->stage.Done() && held->snakeColor == front) return;
    // A garage snake of that colour on its way out is waited for, as its sign was read.
    for (game::GaraManager* g : gm->dataLevel->listGara) {
      if (!g || g->indexShow < 1 || g->indexShow > static_cast<int>(g->listSnake.size())) continue;
      game::SnakeManager* out = g->listSnake[static_cast<size_t>(g->indexShow - 1)];
      if (out && out->snakeColor == front && !out->stage.Sent() &&
          (!out->canClick || out->snakeType == game::SnakeType::Gara))
        return;
    }
    s = RandomFreeSnake(front);
    if (!s) return;
  } else {
    s = NextSnake();
    if (!s || !s->TakesTap()) return;
    if (lm->Get_IndexPark_Use() == -1) return;
    if (s->Check_Obstacle()) return;
  }
  eng::Vec2 px = cam->WorldToScreen(s->gameObject()->Position());
  engine_.Script().TapAt(px, engine_.Time());
  lastTap_ = engine_.Time();
  ++taps_;
}

}  // namespace app
