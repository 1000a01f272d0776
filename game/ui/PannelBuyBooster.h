// The booster shop: offers one booster (the one whose button was pressed with none owned) for
// coins (its price is the tuning's coinBuyBooster), or free once per level (one free booster of any
// kind; the Auto-play offer shares the Auto-play panel's free start). Once the free offer is spent
// its button is hidden and the coin button takes the middle. While it is shown snake taps are
// refused and the conveyors stand still.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "game/core/FreeOffers.h"

namespace eng {
class UiLabel;
}

namespace game {

class UIManager;

/// Writes a price on its label, in red while the player has fewer coins than that.
void ShowPrice(eng::UiLabel* label, int price);

/// Shows a panel's free button while `freeLeft`; once it is spent the button hides and the coin
/// button moves to the middle (back to `coinHomeX`, its place beside the free one, when it returns).
void ShowFreeOffer(eng::GameObject* btnFree, eng::GameObject* btnCoin, float& coinHomeX, bool& coinHomeKnown,
                   bool freeLeft);

/// The free offer that pays for booster `index` in the shop: Auto-play (3) shares the Auto-play
/// panel's free start, the other boosters share one free booster.
FreeOffer FreeOfferOfBooster(int index);

class PannelBuyBooster : public eng::Component {
 public:
  // --- Set in the template --------------------------------------------------------------------
  std::vector<eng::GameObject*> typeBoosterBuy;  ///< the shop's face of each booster, by index
  eng::UiLabel* txtValueCoinBuy = nullptr;
  eng::GameObject* btnBuyCoin = nullptr;
  eng::GameObject* btnBuyFree = nullptr;

  // --- Run time -------------------------------------------------------------------------------
  int indexBooster = 0;
  UIManager* uiManager = nullptr;

  /// Puts booster `index` on offer: its face and its price (drawn red while coins are short).
  void LoadTypeBoosterBuy(int index);
  /// `ads` true is the free variant: granted at once (the game has no advert service), once per
  /// level; a second free press in the level grants nothing. Otherwise the price is paid, or the
  /// coin counter shakes and nothing happens. A bought Auto-play starts.
  void BuyBooster(bool ads);
  void Close();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ShowFree();
  float coinHomeX_ = 0;
  bool coinHomeKnown_ = false;
};

}  // namespace game
