// What the game's components need beyond the engine itself: the game's tuning record, the stored
// settings, sprites, audio, haptics and the analytics sink. The app (or a test) makes one per run
// and plugs it into the engine; components reach it with GameServices::Of(engine).
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Engine.h"
#include "game/core/FreeOffers.h"

namespace eng {
class Store;
class SpriteLibrary;
class AudioDevice;
class Haptics;
class AnalyticsSink;
struct Sprite;
}  // namespace eng

namespace game {

struct Tuning;
class GameManager;
class LevelManager;
class UIManager;
class AudioManager;
class Tidewave_Api;

class GameServices : public eng::EngineModule {
 public:
  const Tuning* tuning = nullptr;  // the boot values; must be set before any scene is built
  eng::Store* store = nullptr;
  eng::SpriteLibrary* sprites = nullptr;  // may be null in logic-only tests
  eng::AudioDevice* audio = nullptr;
  eng::Haptics* haptics = nullptr;
  eng::AnalyticsSink* analytics = nullptr;

  /// The run's random seed, when one was given (--seed); the makers' debug read-out shows it.
  uint64_t seed = 0;
  bool seeded = false;

  /// The game's run-wide managers, published here by each one when it is created (and cleared
  /// when it goes): a component reaches them through its own game, never through a global.
  GameManager* gameManager = nullptr;
  LevelManager* levelManager = nullptr;
  UIManager* uiManager = nullptr;
  AudioManager* audioManager = nullptr;
  Tidewave_Api* tidewave = nullptr;

  /// Counters for the run report.
  int bounces = 0;
  int coinsSpent = 0;    // coins paid for boosters, slots, Auto-play and continues
  int autoPlaySent = 0;  // snakes the auto-play sent to a slot

  /// The free offers taken in the level being played (one of each kind per level).
  FreeOffers freeOffers;

  /// The sprite of that name, or null (headless tests may run without pictures).
  const eng::Sprite* Sprite(const std::string& name) const;

  static GameServices& Of(eng::Engine& engine);
  static GameServices* Find(eng::Engine& engine) { return engine.FindModule<GameServices>(); }
};

/// The tuning of the game `engine` runs (its services must hold one).
const Tuning& TuningOf(eng::Engine& engine);

}  // namespace game
