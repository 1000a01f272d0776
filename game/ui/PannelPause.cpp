/*
 * Losing focus freezes the level and then game time; a tap or key press undoes both through
 * Continue(), which refuses until focus is back.
 */
#include "game/ui/PannelPause.h"

#include "engine/core/Engine.h"
#include "engine/ui/Ui.h"
#include "game/core/Actions.h"
#include "game/gameplay/GameManager.h"

namespace game {

void PannelPause::OnFocusLost() {
  away = true;
  if (paused) return;
  paused = true;
  GameManager* gm = GameManager::Of(GetEngine());
  // Read before PauseLevel() runs, so it records the state from before this pause: a level already
  // at 0 stays paused when Continue() releases game time.
  levelPaused = gm && gm->speedPauseGame == 0;
  if (gm) gm->PauseLevel();
  GetEngine().HoldTime(true);
  if (txtMessage) txtMessage->text = "PAUSED";
  if (objOverlay) objOverlay->SetActive(true);
}

void PannelPause::OnFocusGained() {
  away = false;
  if (paused && txtMessage) txtMessage->text = "Tap to continue";
}

bool PannelPause::Continue() {
  if (!paused || away) return false;
  paused = false;
  if (objOverlay) objOverlay->SetActive(false);
  GetEngine().HoldTime(false);
  GameManager* gm = GameManager::Of(GetEngine());
  if (gm && !levelPaused) gm->ContinueLevel();
  return true;
}

void PannelPause::Update() {
  if (!paused || away) return;
  const eng::Input& in = GetEngine().GetInput();
  if (in.ActionWentDown(actions::kSelect) || in.ActionWentDown(actions::kBack)) Continue();
}

}  // namespace game
