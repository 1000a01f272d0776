/*
 * Opening the panel pauses the level, locks the snakes and picks the buy or the pause view from
 * the level's on_UseBooster_AutoPlay flag. Buy and BuyFree both end in UseBooster(3), while Pause
 * goes to the level manager. The handlers close the panel by deactivating its object, which leaves
 * resuming the level and unlocking the snakes to OnDisable alone.
 */
#include "game/ui/PannelAutoPlay.h"

#include "engine/core/Engine.h"
#include "engine/ui/Ui.h"
#include "game/core/GameServices.h"
#include "game/core/Tuning.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelManager.h"
#include "game/ui/PannelBuyBooster.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {
bool Running(eng::Engine& e) {
  LevelManager* lm = LevelManager::Of(e);
  return lm && lm->on_UseBooster_AutoPlay;
}
}  // namespace

void PannelAutoPlay::Start() {
  ShowPrice(txtCoinBuy, TuningOf(GetEngine()).coinBuy);
}

void PannelAutoPlay::OnEnable() {
  GameManager* gm = GameManager::Of(GetEngine());
  if (gm) gm->PauseLevel();
  const bool running = Running(GetEngine());
  if (objBuy) objBuy->SetActive(!running);
  if (objPause) objPause->SetActive(running);
  // Written again at each opening, because the price's colour depends on the coins held at that
  // moment.
  if (txtCoinBuy) ShowPrice(txtCoinBuy, TuningOf(GetEngine()).coinBuy);
  const GameServices* services = GameServices::Find(GetEngine());
  ShowFreeOffer(btnBuyFree, btnBuyCoin, coinHomeX_, coinHomeKnown_,
                !services || services->freeOffers.Left(FreeOffer::AutoPlay));
  if (gm) {
    gm->lockAllSnake = true;
    gm->onMoveBangChuyen = false;
  }
}

void PannelAutoPlay::OnDisable() {
  if (GameManager* gm = GameManager::Of(GetEngine())) {
    gm->ContinueLevel();
    gm->lockAllSnake = false;
    gm->onMoveBangChuyen = true;
  }
}

void PannelAutoPlay::Buy() {
  GameManager* gm = GameManager::Of(GetEngine());
  UIManager* ui = UIManager::Of(GetEngine());
  LevelManager* lm = LevelManager::Of(GetEngine());
  if (!gm || !ui || !lm) return;
  // Nothing is sold for a level that has ended or an Auto-play that already runs.
  if (lm->onDone || lm->on_UseBooster_AutoPlay) {
    gameObject()->SetActive(false);
    return;
  }
  const int price = TuningOf(GetEngine()).coinBuy;
  // A balance equal to the price is enough: at a price of 100, 99 coins are refused with the panel
  // left open, and 100 buy.
  if (gm->valueCoin < price) {
    ui->LoseCoin();
    return;
  }
  ui->Change_Value_Coin(-price, false, {});
  ui->UseBooster(3);
  gameObject()->SetActive(false);
}

void PannelAutoPlay::BuyFree() {
  UIManager* ui = UIManager::Of(GetEngine());
  LevelManager* lm = LevelManager::Of(GetEngine());
  if (!ui || !lm) return;
  if (lm->onDone || lm->on_UseBooster_AutoPlay) {
    gameObject()->SetActive(false);
    return;
  }
  // One free Auto-play per level: once it is spent its button is hidden and a press does nothing.
  GameServices* services = GameServices::Find(GetEngine());
  // Take comes after the checks above, so a press on an ended level or a running Auto-play does
  // not use up the offer. With no GameServices the start is granted without any count.
  if (services && !services->freeOffers.Take(FreeOffer::AutoPlay)) return;
  ui->UseBooster(3);
  gameObject()->SetActive(false);
}

void PannelAutoPlay::Pause() {
  if (LevelManager* lm = LevelManager::Of(GetEngine())) lm->Pause_Booster_AutoPlay();
  gameObject()->SetActive(false);
}

void PannelAutoPlay::Close() {
  gameObject()->SetActive(false);
}

}  // namespace game
