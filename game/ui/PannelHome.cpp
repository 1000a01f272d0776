#include "game/ui/PannelHome.h"

#include "game/ui/UIManager.h"

namespace game {

void PannelHome::Awake() {
  uiManager = UIManager::instance;
}

}  // namespace game
