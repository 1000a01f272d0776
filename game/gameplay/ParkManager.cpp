/*
 * Keeps a parking slot's open or closed state and turns a tap on a closed slot for sale into a
 * request to unlock it. LoadData sets the starting state, and UnlockPark later opens the slot and
 * switches off its click area.
 */
#include "game/gameplay/ParkManager.h"

#include "engine/physics/Physics.h"
#include "engine/render/Sprite.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelManager.h"
#include "game/ui/UIManager.h"

namespace game {

void ParkManager::Awake() {
  box = gameObject()->GetComponent<eng::Collider>();
  if (!levelManager) levelManager = LevelManager::Of(GetEngine());
}

void ParkManager::LoadData(bool use) {
  canUse = use;
  unlocked = true;
  if (parkVideo) {
    // A slot for sale: closed, its lock label shown while it cannot be used.
    unlocked = false;
    if (namePark) namePark->SetActive(!use);
  }
  if (parkVip) {
    // The VIP slot stays out of sight until its booster opens it.
    unlocked = false;
    if (sprite) sprite->SetEnabled(false);
    if (namePark) namePark->SetActive(false);
  }
  if (box) box->SetEnabled(true);
}

void ParkManager::UnlockPark() {
  canUse = true;
  if (sprite) sprite->SetEnabled(true);
  // The label changes on the first unlock only; a repeated call just sets canUse, the picture and
  // the click area again.
  if (parkVideo && !unlocked) {
    unlocked = true;
    if (namePark) namePark->SetActive(false);
  }
  if (parkVip && !unlocked) {
    unlocked = true;
    if (namePark) namePark->SetActive(true);
  }
  if (box) box->SetEnabled(false);
}

void ParkManager::OnPointerClick() {
  GameManager* gm = GameManager::Of(GetEngine());
  // Looked up again because the lookup in Awake may have returned null.
  LevelManager* lm = levelManager ? levelManager : LevelManager::Of(GetEngine());
  if (gm && gm->IsOverUI()) return;
  if (lm && lm->onMoveBangChuyen_Food) return;
  if (!parkVideo) return;
  if (canUse) return;
  if (lm && lm->useVipPark) return;
  // Stored before the window opens, so GameManager already holds this slot's index when
  // ShowUnlockSlot runs.
  if (gm) gm->indexSlotUnlock = indexPark;
  if (UIManager::Of(GetEngine())) UIManager::Of(GetEngine())->ShowUnlockSlot();
}

}  // namespace game
