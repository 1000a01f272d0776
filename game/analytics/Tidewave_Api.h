// The bridge to the analytics service: set up once, three level progress events, each with the
// one parameter "missionName" = "Level_" + the level number. The events go to the analytics sink
// of the run's GameServices (none plugged in: they go nowhere).
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace game {

class Tidewave_Api : public eng::Component {
 public:
  /// The bridge of the game `engine` runs (the first one created there), or null.
  static Tidewave_Api* Of(eng::Engine& engine);

  // The event kinds as the analytics lines carry them.
  static constexpr const char* kLevelStart = "level_start";
  static constexpr const char* kLevelFail = "level_fail";
  static constexpr const char* kLevelComplete = "level_complete";
  static constexpr const char* kMissionName = "missionName";

  /// "Level_" + level in plain decimal (12 gives "Level_12").
  static std::string MissionName(int level);

  /// The level load reports every level it starts (not a replay through the transition).
  void LevelStart(int level);
  /// The lose panel, when shown.
  void LevelFail(int level);
  /// The win panel, when shown, with the level just won.
  void LevelComplete(int level);

  void Awake() override;
  ~Tidewave_Api() override;

 private:
  void Send(const char* kind, int level);
};

}  // namespace game
