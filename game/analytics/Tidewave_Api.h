// The bridge to the analytics service: set up once, three level progress events, each with the
// one parameter "missionName" = "Level_" + the level number.
#pragma once

#include "engine/core/Component.h"

namespace game {

class Tidewave_Api : public eng::Component {
 public:
  static inline Tidewave_Api* Ins = nullptr;

  void LevelStart(int level);
  void LevelFail(int level);
  void LevelComplete(int level);

  void Awake() override;
  ~Tidewave_Api() override;
};

}  // namespace game
