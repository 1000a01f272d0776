/*
 * Sells the booster held in indexBooster, and supplies the price and free-button helpers that
 * other panels share. LoadTypeBoosterBuy chooses the booster first, since BuyBooster reads that
 * index to find both the price and the free offer. ClaimBooster then gets the coin change along
 * with the booster, and that change is zero for a free one.
 */
#include "game/ui/PannelBuyBooster.h"

#include "engine/core/Engine.h"
#include "engine/ui/Ui.h"
#include "game/core/GameServices.h"
#include "game/core/Tuning.h"
#include "game/gameplay/GameManager.h"
#include "game/ui/UIManager.h"

namespace game {

void ShowPrice(eng::UiLabel* label, int price) {
  if (!label) return;
  label->text = GameManager::Convert_Coin(price);
  GameManager* gm = GameManager::Of(label->GetEngine());
  // Red needs strictly fewer coins than the price, the same test BuyBooster makes: at 50, a player
  // with 49 sees red and one with 50 sees white.
  label->color = gm && gm->valueCoin < price ? eng::Color::Rgb(0xff6a5a) : eng::Color{1, 1, 1, 1};
}

void ShowFreeOffer(eng::GameObject* btnFree, eng::GameObject* btnCoin, float& coinHomeX, bool& coinHomeKnown,
                   bool freeLeft) {
  if (btnFree) btnFree->SetActive(freeLeft);
  auto* rt = btnCoin ? btnCoin->GetComponent<eng::RectTransform>() : nullptr;
  if (!rt) return;
  // The home x is read once, before the button is first moved. Reading it again after a move to 0
  // would store 0 and lose the place beside the free button.
  if (!coinHomeKnown) {
    coinHomeX = rt->anchoredPosition.x;
    coinHomeKnown = true;
  }
  rt->anchoredPosition.x = freeLeft ? coinHomeX : 0;
}

FreeOffer FreeOfferOfBooster(int index) {
  return index == 3 ? FreeOffer::AutoPlay : FreeOffer::Booster;
}

void PannelBuyBooster::ShowFree() {
  const GameServices* services = GameServices::Find(GetEngine());
  const bool left = !services || services->freeOffers.Left(FreeOfferOfBooster(indexBooster));
  ShowFreeOffer(btnBuyFree, btnBuyCoin, coinHomeX_, coinHomeKnown_, left);
}

void PannelBuyBooster::Awake() {
  uiManager = UIManager::Of(GetEngine());
}

void PannelBuyBooster::OnEnable() {
  if (GameManager* gm = GameManager::Of(GetEngine())) {
    gm->lockAllSnake = true;
    gm->onMoveBangChuyen = false;
  }
  ShowFree();
}

void PannelBuyBooster::OnDisable() {
  if (GameManager* gm = GameManager::Of(GetEngine())) {
    gm->lockAllSnake = false;
    gm->onMoveBangChuyen = true;
  }
}

void PannelBuyBooster::LoadTypeBoosterBuy(int index) {
  indexBooster = index;
  for (size_t i = 0; i < typeBoosterBuy.size(); ++i)
    if (typeBoosterBuy[i]) typeBoosterBuy[i]->SetActive(static_cast<int>(i) == index);
  // An index outside 0 to 3 shows a price of 0, but BuyBooster refuses such an index, so nothing
  // is given away.
  const int price =
      index >= 0 && index < 4 ? TuningOf(GetEngine()).coinBuyBooster[static_cast<size_t>(index)] : 0;
  ShowPrice(txtValueCoinBuy, price);
  // The free offer depends on the index, so what OnEnable showed for the earlier booster may no
  // longer hold.
  ShowFree();
}

void PannelBuyBooster::BuyBooster(bool ads) {
  UIManager* ui = uiManager ? uiManager : UIManager::Of(GetEngine());
  GameManager* gm = GameManager::Of(GetEngine());
  if (!ui || !gm || indexBooster < 0 || indexBooster > 3) return;
  if (ads) {
    // One free booster per level: a press after it is spent grants nothing (its button is hidden).
    GameServices* services = GameServices::Find(GetEngine());
    if (services && !services->freeOffers.Take(FreeOfferOfBooster(indexBooster))) return;
    ui->ClaimBooster(1, indexBooster, 0);
  } else {
    const int price = TuningOf(GetEngine()).coinBuyBooster[static_cast<size_t>(indexBooster)];
    if (gm->valueCoin < price) {
      ui->LoseCoin();
      return;
    }
    ui->ClaimBooster(1, indexBooster, -price);
  }
  gameObject()->SetActive(false);
  // A bought Auto-play starts at once, the way its own panel starts it (button faces, bar, title).
  if (indexBooster == 3) ui->UseBooster(3);
}

void PannelBuyBooster::Close() {
  gameObject()->SetActive(false);
}

}  // namespace game
