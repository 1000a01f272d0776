// The lose panel: shown a second after a level is lost. It offers one continue (which sorts the
// belt and opens an extra slot), paid in coins or free, and otherwise a restart. The offer shown
// says which effect will matter: a slot to open, or only the sort. While it is shown the board is
// frozen for the player.
#pragma once

#include "engine/core/Component.h"

namespace eng {
class UiLabel;
}

namespace game {

class UIManager;

class PannelLose : public eng::Component {
 public:
  // --- Set in the template --------------------------------------------------------------------
  eng::UiLabel* txtCoin_Unlock = nullptr;
  eng::UiLabel* txtCoin_Sort = nullptr;
  eng::GameObject* objContinue_Unlock = nullptr;
  eng::GameObject* objContinue_Sort = nullptr;
  eng::GameObject* objLose = nullptr;

  // --- Run time -------------------------------------------------------------------------------
  UIManager* uiManager = nullptr;

  /// The continue button of either offer: `ads` true is the free variant (granted at once; the
  /// game has no advert service), false the coin variant.
  void Btn_Continue(bool ads);
  void Continue();
  /// Declines the continue: only the final lose view stays.
  void Btn_Close();
  /// Restarts the level at once, finished or not.
  void Btn_Replay();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace game
