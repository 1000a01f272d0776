// The boot scene's values (data/boot.json): the level sequence, the tap cast, the snake tuning,
// the board's layout, the food belt and the interface's prices. Loading checks every value and
// names the key of each problem; the game does not start half-configured.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Vec.h"
#include "game/gameplay/Types.h"

namespace content {

enum class SlotKind { Vip, Normal, Buy };

struct SlotDef {
  float x = 0;
  SlotKind kind = SlotKind::Normal;
};

struct BootConfig {
  // Level sequence and taps.
  int sumLevel = 1;
  int levelStartLoop = 1;
  bool exportLevel = false;
  std::vector<game::SnakeColor> listAllColor;
  float r_SphereCast = 0.25f, dis_SphereCast = 100;
  uint32_t layer_SphereCast = 0;
  float timeLoading = 3;
  // Snakes.
  float speedSnakeMove = 14, speedSnakeRotate = 12, speedSnakeMoveExport = 6, speedSnakeRotateExport = 6;
  float speedSnakeDayChuyen = 1.5f, timeBodyFl = 0.045f, speedMovePark = 16, timeSnakeMove = 1.2f;
  eng::Vec3 angle_SnakeMoveDone{0, 0, 90};
  float x_BodyStart_4 = -0.5f, delta_X_Body_4 = -0.5f, x_BodyStart_6 = -0.46f, delta_X_Body_6 = -0.46f;
  float x_BodyStart_10 = -0.42f, delta_X_Body_10 = -0.42f;
  uint32_t snakeLayer = 0;
  float colliderRadius = 0.3f;
  float timeBaseGetPos = 0.05f;
  // Board.
  bool levelEatFood = true;
  float minSizeCam = 10, maxSizeCam = 13.5f;
  eng::Color backGroundColor{};
  float topWallY = 2.65f, wallThickness = 2, parkY = 8.05f, routeY = 2.95f, exitY = 16;
  float slotWidth = 1.45f, slotTop = 8.6f, slotBottom = 3.75f;
  std::vector<SlotDef> slots;
  int maxFoodSort = 12;
  // Belt.
  float beltY = 3.2f;
  std::vector<eng::Vec3> posFoodMove;
  eng::Vec3 posInsFood{}, deltaDis{};
  float foodSpeed = 9;
  int foodStart = 0;
  // Interface.
  float timeBaseChangeTextCoin = 0.03f;
  int coinContinue = 100, coinClaim = 20;

  /// Body spacing for a snake size (4, 6, 10), as (first offset, step).
  std::pair<float, float> BodySpacing(int size) const;
};

/// Reads data/boot.json. `levelFiles` is how many level files ship: sumLevel must match it.
std::optional<BootConfig> LoadBootConfig(const std::filesystem::path& file, int levelFiles,
                                         std::string* error);

}  // namespace content
