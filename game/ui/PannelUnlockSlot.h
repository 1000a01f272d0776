// The slot-unlock panel, opened by a tap on a locked slot that can be bought: opens that slot for
// the rest of the level for coins. It neither locks the snakes nor stops the conveyors.
#pragma once

#include "engine/core/Component.h"

namespace eng {
class UiLabel;
}

namespace game {

class PannelUnlockSlot : public eng::Component {
 public:
  // --- Set in the template --------------------------------------------------------------------
  eng::UiLabel* txtCoin = nullptr;

  /// Pays the tuning's coinUnlock and opens the slot whose index GameManager::indexSlotUnlock holds, or
  /// shakes the coin counter when coins are short.
  void UnlockSlot();
  /// Closes without buying.
  void Continue();

  void Awake() override;
  void OnEnable() override;
};

}  // namespace game
