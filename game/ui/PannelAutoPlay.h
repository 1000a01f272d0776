// The Auto-play panel, opened from the HUD's Auto-play button: while Auto-play is off it sells one
// Auto-play for coins (or free, once per level), while it runs it offers to pause it for the rest of the
// level. While it is shown the level is paused and snake taps are refused.
#pragma once

#include "engine/core/Component.h"

namespace eng {
class UiLabel;
}

namespace game {

class PannelAutoPlay : public eng::Component {
 public:
  // --- Set in the template --------------------------------------------------------------------
  eng::GameObject* objBuy = nullptr;    ///< the buy view: price, buy and free buttons
  eng::GameObject* objPause = nullptr;  ///< the pause view, while Auto-play runs
  eng::UiLabel* txtCoinBuy = nullptr;
  eng::GameObject* btnBuyCoin = nullptr;
  eng::GameObject* btnBuyFree = nullptr;  ///< hidden once this level's free Auto-play is taken

  /// Pays the tuning's coinBuy and starts Auto-play, or shakes the coin counter when coins are short.
  void Buy();
  /// The free variant: starts Auto-play without coins (the game has no advert service), once per
  /// level (shared with the shop's free Auto-play); after that only coins start it.
  void BuyFree();
  /// Stops Auto-play for the rest of the level and closes.
  void Pause();
  void Close();

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  float coinHomeX_ = 0;
  bool coinHomeKnown_ = false;
};

}  // namespace game
