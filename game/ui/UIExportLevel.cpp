/*
 * Turns the typed text into GameManager's levelNow, raised to at least 1, and only then asks for
 * the load, which is given no level number itself.
 */
#include "game/ui/UIExportLevel.h"

#include <algorithm>

#include "engine/ui/Ui.h"
#include "game/gameplay/GameManager.h"
#include "game/ui/UIManager.h"

namespace game {

void UIExportLevel::LoadLevel() {
  GameManager* gm = gameManager ? gameManager : GameManager::Of(GetEngine());
  std::optional<int> value = txtInput ? UIManager::ParseInt32(txtInput->text) : std::nullopt;
  if (!gm || !value) return;
  gm->levelNow = std::max(1, *value);
  gm->LoadLevel(1.2f);
  gameObject()->SetActive(false);
}

}  // namespace game
