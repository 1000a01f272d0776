/*
 * Builds the cheat-mode read-out afresh from the live game state on each update and writes it to
 * the label, if there is one. The counts come from the level's snake list and from the level
 * manager's slots and foods, and the last line from a walk along the solution order. Text and the
 * search are static and take the engine, so they can be used without a component.
 */
#include "game/ui/DebugLevel.h"

#include "engine/core/Engine.h"
#include "engine/ui/Ui.h"
#include "game/core/GameServices.h"
#include "game/gameplay/DataLevel.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelManager.h"
#include "game/gameplay/ParkManager.h"
#include "game/gameplay/SnakeManager.h"

namespace game {

SnakeManager* DebugLevel::NextFreeSnake(eng::Engine& engine) {
  GameManager* gm = GameManager::Of(engine);
  if (!gm || !gm->dataLevel) return nullptr;
  for (SnakeManager* s : gm->dataLevel->Lst_CoilRushs_Succes) {
    // A bouncing snake is not Sent(), so it keeps its place here and decides the answer for those
    // behind it.
    if (!s || s->stage.Sent()) continue;
    // The first one still to send decides: the order is the plan, a later snake is not "next".
    if (s->snakeType == SnakeType::Gara || !s->canClick) return nullptr;
    return s->Check_Obstacle() ? nullptr : s;
  }
  return nullptr;
}

std::string DebugLevel::Text(eng::Engine& engine) {
  GameManager* gm = GameManager::Of(engine);
  LevelManager* lm = LevelManager::Of(engine);
  if (!gm || !gm->dataLevel) return "no level on the board";
  const DataLevel& level = *gm->dataLevel;
  std::string out = (level.levelFileName.empty() ? "level" : level.levelFileName) + "  scene " +
                    std::to_string(gm->levelLoad) + "  level " + std::to_string(gm->levelNow);
  const GameServices* services = GameServices::Find(engine);
  out += services && services->seeded ? "  seed " + std::to_string(services->seed) : "  seed random";

  int snakes = 0;
  // Done() begins at Full: a parked snake that is still eating counts, one that has had its fill
  // does not.
  for (const SnakeManager* s : level.listSnake)
    if (s && !s->stage.Done()) ++snakes;
  int freeSlots = 0;
  if (lm)
    for (const ParkManager* p : lm->listPark)
      if (p && p->canUse) ++freeSlots;
  const size_t foods = lm ? lm->listFood.size() : 0;
  out += "\nsnakes " + std::to_string(snakes) + "  foods " + std::to_string(foods) + "  free slots " +
         std::to_string(freeSlots);

  const SnakeManager* next = NextFreeSnake(engine);
  out += next ? "\nnext: snake " + std::to_string(next->id) : "\nnext: none free";
  return out;
}

void DebugLevel::Update() {
  if (label) label->text = Text(GetEngine());
}

}  // namespace game
