// The lose panel: shown a second after a level is lost. It offers one continue (which sorts the
// belt and opens an extra slot), paid in coins or free, and otherwise a restart. The offer shown
// says which effect will matter: a slot to open, or only the sort. While it is shown the board is
// frozen for the player.
#pragma once

#include <string>
#include <vector>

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
  /// The free continue buttons of the two offers, and the coin buttons beside them (the coin
  /// button takes the middle once the free one is spent).
  std::vector<eng::GameObject*> btnContinueFree;
  std::vector<eng::GameObject*> btnContinueCoin;
  /// The final view's message; its words follow how close the player came.
  eng::UiLabel* txtLoseMessage = nullptr;

  // --- Run time -------------------------------------------------------------------------------
  UIManager* uiManager = nullptr;

  /// The continue button of either offer: `ads` true is the free variant, false the coin variant.
  /// With no advert service to stand before it, the free variant is granted once per level
  /// (the level's free offers); after that only coins continue, and a free press does nothing.
  void Btn_Continue(bool ads);
  /// The final view's words for a loss with `foodsLeft` of `foodsPlanned` foods still to send:
  /// "So close!" only when at most a quarter (and at least one) was left.
  static std::string LoseMessage(size_t foodsLeft, size_t foodsPlanned);
  void Continue();
  /// Declines the continue: only the final lose view stays.
  void Btn_Close();
  /// Restarts the level at once, finished or not.
  void Btn_Replay();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<float> coinHomeX_;  // the coin buttons' places beside the free ones
};

}  // namespace game
