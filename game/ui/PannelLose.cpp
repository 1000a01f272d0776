#include "game/ui/PannelLose.h"

#include "engine/core/Engine.h"
#include "engine/ui/Ui.h"
#include "game/core/GameServices.h"
#include "game/core/Tuning.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelManager.h"
#include "game/planner/RefreshDataLoadlevel.h"
#include "game/ui/PannelBuyBooster.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {
UIManager* Ui(eng::Engine& e, UIManager* mine) {
  return mine ? mine : UIManager::Of(e);
}
}  // namespace

void PannelLose::Awake() {
  uiManager = UIManager::Of(GetEngine());
  if (txtCoin_Unlock) txtCoin_Unlock->text = GameManager::Convert_Coin(TuningOf(GetEngine()).coinContinue);
  if (txtCoin_Sort) txtCoin_Sort->text = GameManager::Convert_Coin(TuningOf(GetEngine()).coinContinue);
}

void PannelLose::OnEnable() {
  // The price reads red while the coins fall short, as on the buying panels.
  ShowPrice(txtCoin_Unlock, TuningOf(GetEngine()).coinContinue);
  ShowPrice(txtCoin_Sort, TuningOf(GetEngine()).coinContinue);
  if (objLose) objLose->SetActive(false);
  LevelManager* lm = LevelManager::Of(GetEngine());
  const bool slot = lm && lm->Get_IndexPark_Unlock() != -1;
  if (objContinue_Unlock) objContinue_Unlock->SetActive(slot);
  if (objContinue_Sort) objContinue_Sort->SetActive(!slot);
  const GameServices* services = GameServices::Find(GetEngine());
  const bool freeLeft = services && services->freeOffers.Left(FreeOffer::Continue);
  for (eng::GameObject* b : btnContinueFree)
    if (b) b->SetActive(freeLeft);
  for (size_t i = 0; i < btnContinueCoin.size(); ++i) {
    auto* rt = btnContinueCoin[i] ? btnContinueCoin[i]->GetComponent<eng::RectTransform>() : nullptr;
    if (!rt) continue;
    if (coinHomeX_.size() <= i) coinHomeX_.resize(i + 1, rt->anchoredPosition.x);
    rt->anchoredPosition.x = freeLeft ? coinHomeX_[i] : 0;
  }
  if (GameManager* gm = GameManager::Of(GetEngine())) {
    gm->lockAllSnake = true;
    gm->onMoveBangChuyen = false;
  }
}

void PannelLose::OnDisable() {
  if (GameManager* gm = GameManager::Of(GetEngine())) {
    gm->lockAllSnake = false;
    gm->onMoveBangChuyen = true;
  }
}

void PannelLose::Btn_Continue(bool ads) {
  if (ads) {
    GameServices* services = GameServices::Find(GetEngine());
    // Spent for this level: its button is hidden.
    if (!services || !services->freeOffers.Take(FreeOffer::Continue)) return;
    Continue();
    return;
  }
  GameManager* gm = GameManager::Of(GetEngine());
  if (!gm) return;
  if (gm->valueCoin < TuningOf(GetEngine()).coinContinue) {
    if (UIManager* ui = Ui(GetEngine(), uiManager)) ui->LoseCoin();
    return;
  }
  Continue();
  if (UIManager* ui = Ui(GetEngine(), uiManager))
    ui->Change_Value_Coin(-TuningOf(GetEngine()).coinContinue, false, {});
  gameObject()->SetActive(false);
}

void PannelLose::Continue() {
  if (LevelManager* lm = LevelManager::Of(GetEngine())) {
    // The level is playable again before the sort: the sort's feeding pass must be able to find
    // the board stuck once more and declare the loss again, and the slot it opens must count.
    lm->onDone = false;
    lm->Unlock_Park_Continue();
    lm->UseBooster_Sort();
    // A sort with nothing to arrange starts no pass; one runs anyway, so a board that is still
    // stuck is lost again at once rather than left dead.
    if (!lm->on_UseBooster_Sort) lm->EatFood();
  }
  gameObject()->SetActive(false);
}

void PannelLose::Btn_Close() {
  if (objContinue_Unlock) objContinue_Unlock->SetActive(false);
  if (objContinue_Sort) objContinue_Sort->SetActive(false);
  if (objLose) objLose->SetActive(true);
  LevelManager* lm = LevelManager::Of(GetEngine());
  if (txtLoseMessage && lm && lm->refresData)
    txtLoseMessage->text = LoseMessage(lm->listFood.size(), lm->refresData->Lst_FoodManager_GamePlay.size());
}

std::string PannelLose::LoseMessage(size_t foodsLeft, size_t foodsPlanned) {
  if (foodsLeft > 0 && foodsPlanned > 0 && foodsLeft * 4 <= foodsPlanned)
    return "So close!\nGive it another go.";
  return "Out of room!\nPark the snakes that can\neat the front food first.";
}

void PannelLose::Btn_Replay() {
  if (UIManager* ui = Ui(GetEngine(), uiManager)) ui->Replay(false);
  gameObject()->SetActive(false);
}

}  // namespace game
