// The win panel: shown a second after a level is won. It shows the reward figure, plays the
// fireworks, and its claim loads the next level (which the win has already stored).
//
// A claim pays the figure it shows: Btn_Claim credits the tuning's coinClaim. The x3 claim would triple it
// after an advert; the game has no advert service, so the template keeps that button hidden and
// Btn_ClaimX3 (if something ever calls it) pays three times the figure.
#pragma once

#include "engine/core/Component.h"

namespace eng {
class UiLabel;
}

namespace game {

class UIManager;

class PannelWin : public eng::Component {
 public:
  // --- Set in the template --------------------------------------------------------------------
  eng::UiLabel* txtCoinClaim = nullptr;
  eng::GameObject* btnClaimX3 = nullptr;  // hidden while there is no advert service

  // --- Run time -------------------------------------------------------------------------------
  UIManager* uiManager = nullptr;

  void Btn_Claim();
  void Btn_ClaimX3();
  /// Pays `gt` times coinClaim, loads the next level behind the transition and closes the panel.
  void ClaimCoinWin(int gt);

  void Awake() override;
  void OnEnable() override;
};

}  // namespace game
