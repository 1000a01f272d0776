/*
 * Looks up the interface manager once, when the panel wakes.
 */
#include "game/ui/PannelHome.h"

#include "game/ui/UIManager.h"

namespace game {

void PannelHome::Awake() {
  uiManager = UIManager::Of(GetEngine());
}

}  // namespace game
