/*
 * Holds no state of its own: the switch is a flag on the game manager, which Set changes and saves
 * before Apply redraws the board.
 */
#include "game/gameplay/ColorBlindMode.h"

#include "engine/core/Engine.h"
#include "engine/store/Store.h"
#include "game/core/GameServices.h"
#include "game/gameplay/BodySnakeManager.h"
#include "game/gameplay/FoodManager.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/GaraManager.h"
#include "game/gameplay/KeySave.h"
#include "game/gameplay/SnakeManager.h"

namespace game {

bool ColorBlindMode::IsOn(eng::Engine& engine) {
  GameManager* gm = GameManager::Of(engine);
  return gm && gm->colorBlindMode;
}

void ColorBlindMode::Set(eng::Engine& engine, bool on) {
  GameManager* gm = GameManager::Of(engine);
  if (!gm) return;
  gm->colorBlindMode = on;
  // Without services or a store only the saving is skipped; the mode still changes and the board
  // is redrawn.
  if (GameServices* services = GameServices::Find(engine))
    if (services->store) services->store->SetInt(KeySave::colorBlindMode, on ? 1 : 0);
  // Apply is not passed the mode, so the flag must be set before this call.
  Apply(engine);
}

void ColorBlindMode::Apply(eng::Engine& engine) {
  for (SnakeManager* snake : engine.FindAll<SnakeManager>()) {
    snake->ChangeSkin();
    // Segments of a Question snake ignore this id and keep their question sprite.
    for (BodySnakeManager* body : snake->listBody)
      if (body) body->ChangeSkin(snake->skinID);
  }
  for (FoodManager* food : engine.FindAll<FoodManager>()) food->ShowColor();
  for (GaraManager* garage : engine.FindAll<GaraManager>()) garage->ShowSign();
}

}  // namespace game
