/*
 * Sells one locked slot: it checks the wallet against the tuning's price, takes the coins and
 * tells LevelManager which slot to open, as named beforehand in GameManager's indexSlotUnlock.
 */
#include "game/ui/PannelUnlockSlot.h"

#include "engine/core/Engine.h"
#include "engine/ui/Ui.h"
#include "game/core/GameServices.h"
#include "game/core/Tuning.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelManager.h"
#include "game/ui/PannelBuyBooster.h"
#include "game/ui/UIManager.h"

namespace game {

void PannelUnlockSlot::Awake() {
  ShowPrice(txtCoin, TuningOf(GetEngine()).coinUnlock);
}

void PannelUnlockSlot::OnEnable() {
  ShowPrice(txtCoin, TuningOf(GetEngine()).coinUnlock);
}

void PannelUnlockSlot::UnlockSlot() {
  GameManager* gm = GameManager::Of(GetEngine());
  UIManager* ui = UIManager::Of(GetEngine());
  LevelManager* lm = LevelManager::Of(GetEngine());
  if (!gm || !ui || !lm) return;
  const int price = TuningOf(GetEngine()).coinUnlock;
  // Having exactly the price is enough: at a price of 100, 100 coins buy and 99 do not. A refusal
  // leaves the panel open.
  if (gm->valueCoin < price) {
    ui->LoseCoin();
    return;
  }
  ui->Change_Value_Coin(-price, false, {});
  lm->Unlock_Park_Normal(gm->indexSlotUnlock);
  gameObject()->SetActive(false);
}

void PannelUnlockSlot::Continue() {
  gameObject()->SetActive(false);
}

}  // namespace game
