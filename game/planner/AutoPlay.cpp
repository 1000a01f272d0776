// RefreshDataLoadlevel: the auto-play, which plays the level in its solution order.
#include "engine/core/Engine.h"
#include "game/core/GameServices.h"
#include "game/gameplay/DataLevel.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelManager.h"
#include "game/gameplay/SnakeManager.h"
#include "game/planner/RefreshDataLoadlevel.h"

namespace game {

namespace {

constexpr double kAutoPlayStepSeconds = 2;

// A snake the auto-play no longer has to send: on its way, parked, full or gone.
bool AlreadySent(const SnakeManager* s) {
  return !s || s->stage.Sent();
}

}  // namespace

void RefreshDataLoadlevel::AiAutoPlay() {
  if (autoPlay) return;
  autoPlay = true;
  StartSequence(Delay_AutoPlay());
}

eng::Sequence RefreshDataLoadlevel::Delay_AutoPlay() {
  GameManager* gm = gameManager ? gameManager : GameManager::Of(GetEngine());
  LevelManager* lm = levelManager ? levelManager : LevelManager::Of(GetEngine());
  while (Lst_CoilRushs_Succes && !Lst_CoilRushs_Succes->empty()) {
    co_await eng::Seconds(kAutoPlayStepSeconds);
    if (!gm || !lm || gm->speedPauseGame != 1) continue;
    std::vector<SnakeManager*>& order = *Lst_CoilRushs_Succes;
    while (!order.empty() && AlreadySent(order.front())) order.erase(order.begin());
    if (order.empty()) break;
    // The same test as a tap: a slot to go to, a snake that takes a tap now, a clear way.
    const int slot = lm->Get_IndexPark_Use();
    SnakeManager* s = order.front();
    if (slot == -1 || !s->TakesTap()) continue;
    if (DataLevel* dl = gm->dataLevel; dl && dl->on_UseBooster_Shuffle) continue;
    if (s->Check_Obstacle()) continue;
    gm->StartGame();
    s->SnakeOutDone(slot);
    order.erase(order.begin());
    if (GameServices* services = GameServices::Find(GetEngine())) ++services->autoPlaySent;
  }
}

}  // namespace game
