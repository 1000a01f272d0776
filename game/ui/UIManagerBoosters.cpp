// UIManager: using a booster (UseBooster, with its refusals) and crediting boosters
// (ClaimBooster). The bar's display (LoadDataBooster, StateBooster, OnOffBtnBooster) is in
// UIManager.cpp.
#include "engine/core/Engine.h"
#include "engine/store/Store.h"
#include "engine/ui/Ui.h"
#include "game/core/GameServices.h"
#include "game/gameplay/DataLevel.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/KeySave.h"
#include "game/gameplay/LevelManager.h"
#include "game/gameplay/SnakeManager.h"
#include "game/planner/RefreshDataLoadlevel.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

// Title messages past the two slot warnings: a booster press that would change nothing.
constexpr int kTitleNothingToSort = 2;
constexpr int kTitleNothingToShuffle = 3;

const std::string& CountKey(int index) {
  static const std::string* keys[4] = {&KeySave::number_BoosterSort, &KeySave::number_BoosterShuffle,
                                       &KeySave::number_BoosterVipSlot, &KeySave::number_BoosterAutoPlay};
  return *keys[index];
}

}  // namespace

bool UIManager::BoosterCanAct(int index) const {
  LevelManager* lm = LM();
  DataLevel* dl = GameManager::Of(GetEngine()) ? GameManager::Of(GetEngine())->dataLevel : nullptr;
  if (!lm || !dl) return false;
  if (index == 0) {
    if (lm->listFood.empty()) return false;
    for (SnakeManager* s : lm->listSnake)
      if (s && !s->stage.Done()) return true;  // a slot snake to sort for
    for (SnakeManager* s : dl->listSnake)
      if (s && s->SnakeCanUseBooster() && !s->Check_Obstacle()) return true;  // a board snake free to leave
    return false;
  }
  if (index == 1) {
    int eligible = 0;
    for (SnakeManager* s : dl->listSnake)
      if (s && s->SnakeCanUseBooster() && (s->sumFood == 4 || s->sumFood == 6 || s->sumFood == 10))
        ++eligible;
    return eligible >= 2;
  }
  return true;
}

void UIManager::UseBooster(int index) {
  LevelManager* lm = LM();
  GameManager* gm = GameManager::Of(GetEngine());
  DataLevel* dl = gm ? gm->dataLevel : nullptr;
  if (!lm || index < 0 || index > 3) return;
  if (lm->onDone) return;

  if (index == 3) {
    if (lm->on_UseBooster_AutoPlay) return;
    // Stopped from its panel, Auto-play stays spent for the level: starting the planner again
    // would do nothing, and the board would refuse taps with nobody playing.
    if (lm->refresData && lm->refresData->AutoPlaying()) return;
    if (btn_AutoPlay && btn_AutoPlay->ChildCount() >= 3) {
      btn_AutoPlay->Child(0)->SetActive(false);
      btn_AutoPlay->Child(1)->SetActive(false);
      btn_AutoPlay->Child(2)->SetActive(true);
    }
    if (parentBooster) parentBooster->SetActive(false);
    if (titleAutoPlay) titleAutoPlay->SetActive(true);
    if (pannelCheat) pannelCheat->SetActive(false);
    lm->UseBooster_AutoPlay();
    return;
  }

  // Refusals, in this order; a refused press changes nothing and says nothing.
  if (!dl || dl->on_UseBooster_Shuffle) return;
  if (dl->listSnake.empty()) return;
  if (lm->on_UseBooster_AutoPlay) return;
  if (lm->useVipPark) return;
  if (!lm->doneMoveFood) return;
  if (index == 2 && onUseVipSlot) return;

  const auto i = static_cast<size_t>(index);
  if (numberBooster[i] < 1) {
    ShowBuyBooster(index);
    return;
  }
  // A Sort or Shuffle that would change nothing keeps its count, and the player is told why.
  if (!BoosterCanAct(index)) {
    Show_ObjTitle(index == 0 ? kTitleNothingToSort : kTitleNothingToShuffle);
    return;
  }

  Hidden_AutoPlay();
  if (index == 0) {
    lm->UseBooster_Sort();
  } else if (index == 1) {
    dl->UseBooster_Shuffle();
  } else {
    OnOffBtnBooster(false);
    lm->UseBooster_VipSlot();
  }
  numberBooster[i] -= 1;
  if (index == 2) {
    onUseVipSlot = true;
    if (btnBooster.size() > 2 && btnBooster[2])
      if (auto* img = btnBooster[2]->GetComponent<eng::UiImage>()) img->sprite = sprBtnBooster[1];
  }
  if (GameServices* services = GameServices::Find(GetEngine()); services && services->store)
    services->store->SetInt(CountKey(index), numberBooster[i]);
  StateBooster(index);
}

void UIManager::ClaimBooster(int value, int index, int coin) {
  if (index >= 0 && index <= 3) {
    const auto i = static_cast<size_t>(index);
    numberBooster[i] += value;
    if (GameServices* services = GameServices::Find(GetEngine()); services && services->store)
      services->store->SetInt(CountKey(index), numberBooster[i]);
    StateBooster(index);
  }
  Change_Value_Coin(coin, false, {});
}

}  // namespace game
