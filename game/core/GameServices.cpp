/*
 * Gives components their shared services and treats absence in two ways: a missing sprite library
 * yields null, while a missing module or tuning record stops the run.
 */
#include "game/core/GameServices.h"

#include <cassert>
#include <cstdlib>

#include "engine/render/Sprite.h"

namespace game {

const eng::Sprite* GameServices::Sprite(const std::string& name) const {
  return sprites ? sprites->Find(name) : nullptr;
}

GameServices& GameServices::Of(eng::Engine& engine) {
  GameServices* s = engine.FindModule<GameServices>();
  assert(s && "GameServices must be plugged into the engine before the game runs");
  // Still stops the run where NDEBUG removes the assert.
  if (!s) std::abort();
  return *s;
}

const Tuning& TuningOf(eng::Engine& engine) {
  const Tuning* t = GameServices::Of(engine).tuning;
  assert(t && "the game's services hold no tuning");
  if (!t) std::abort();
  return *t;
}

}  // namespace game
