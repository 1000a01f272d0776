// The booster shop: offers one booster (the one whose button was pressed with none owned) for
// coins (its price is the tuning's coinBuyBooster), or free. While it is shown snake taps are refused and the
// conveyors stand still.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace eng {
class UiLabel;
}

namespace game {

class UIManager;

/// Writes a price on its label, in red while the player has fewer coins than that.
void ShowPrice(eng::UiLabel* label, int price);

class PannelBuyBooster : public eng::Component {
 public:
  // --- Set in the template --------------------------------------------------------------------
  std::vector<eng::GameObject*> typeBoosterBuy;  ///< the shop's face of each booster, by index
  eng::UiLabel* txtValueCoinBuy = nullptr;

  // --- Run time -------------------------------------------------------------------------------
  int indexBooster = 0;
  UIManager* uiManager = nullptr;

  /// Puts booster `index` on offer: its face and its price (drawn red while coins are short).
  void LoadTypeBoosterBuy(int index);
  /// `ads` true is the free variant: granted at once (the game has no advert service). Otherwise
  /// the price is paid, or the coin counter shakes and nothing happens. A bought Auto-play starts.
  void BuyBooster(bool ads);
  void Close();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace game
