// The makers' level export tool panel: jumps to a typed level number behind a 1.2 s transition.
// Its save action is kept as a stub with no button (levels are written by the level tool).
#pragma once

#include "engine/core/Component.h"

namespace eng {
class UiInputField;
}

namespace game {

class GameManager;

class UIExportLevel : public eng::Component {
 public:
  // --- Set in the template ---------------------------------------------------------------------
  GameManager* gameManager = nullptr;  // null: GameManager::Of(GetEngine())
  eng::UiInputField* txtInput = nullptr;

  /// Sets the level to the typed number (not stored) and loads it in 1.2 s. A text that is not a
  /// whole 32-bit number changes nothing and leaves the panel open; a number below 1 plays level 1.
  void LoadLevel();
  /// Does nothing.
  void SaveLevel() {}
};

}  // namespace game
