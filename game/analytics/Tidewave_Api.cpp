/*
 * Turns level numbers into analytics events. Awake publishes the first instance in the engine's
 * GameServices, where Of finds it, and the three level methods all go through Send, which looks
 * the services up again on each call and quietly drops the event when no sink is set.
 */
#include "game/analytics/Tidewave_Api.h"

#include "engine/analytics/Analytics.h"
#include "engine/core/Engine.h"
#include "game/core/GameServices.h"

namespace game {

Tidewave_Api* Tidewave_Api::Of(eng::Engine& engine) {
  GameServices* services = GameServices::Find(engine);
  return services ? services->tidewave : nullptr;
}

std::string Tidewave_Api::MissionName(int level) {
  return "Level_" + std::to_string(level);
}

void Tidewave_Api::Awake() {
  GameServices* services = GameServices::Find(GetEngine());
  if (services && !services->tidewave) {
    services->tidewave = this;
    GetEngine().DontDestroyOnLoad(gameObject());
  } else {
    // A second bridge (the boot scene built again): the first one stays.
    GetEngine().Destroy(gameObject());
  }
  // The service's one set-up call; sinks ignore it after the first time.
  if (services && services->analytics) services->analytics->Setup();
}

Tidewave_Api::~Tidewave_Api() {
  // A duplicate that Awake turned away also ends here, so only the published instance may clear
  // the pointer; otherwise Of would return null while the first bridge lives on.
  if (GameServices* services = GameServices::Find(GetEngine()); services && services->tidewave == this)
    services->tidewave = nullptr;
}

void Tidewave_Api::Send(const char* kind, int level) {
  GameServices* services = GameServices::Find(GetEngine());
  if (!services || !services->analytics) return;
  services->analytics->Event(kind, {{kMissionName, MissionName(level)}});
}

void Tidewave_Api::LevelStart(int level) {
  Send(kLevelStart, level);
}
void Tidewave_Api::LevelFail(int level) {
  Send(kLevelFail, level);
}
void Tidewave_Api::LevelComplete(int level) {
  Send(kLevelComplete, level);
}

}  // namespace game
