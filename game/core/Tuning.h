// The game's tuning: every value of the boot scene (data/boot.json): the level sequence, the tap
// cast, the snake speeds and spacing, the board's layout, the food belt and the interface's
// prices. One record per game, filled by the boot loader and reached through the game's services;
// no component keeps a copy of these numbers, so a test plays with exactly what the game plays.
// Members carry no defaults of their own: a record that was never loaded reads as zeros.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Vec.h"
#include "game/gameplay/Types.h"

namespace game {

enum class SlotKind { Vip, Normal, Buy };

/// One parking slot of the board: its x (world units) and what kind of slot it is.
struct SlotDef {
  float x = 0;
  SlotKind kind = SlotKind::Normal;
};

struct Tuning {
  // Level sequence and taps.
  int sumLevel = 0;          // level scenes shipped (1..sumLevel)
  int levelStartLoop = 0;    // after the last level, play on from this one
  bool exportLevel = false;  // makers' export mode: no level is loaded by itself
  std::vector<SnakeColor> listAllColor;
  float r_SphereCast = 0, dis_SphereCast = 0;  // tap cast radius and reach (world units)
  uint32_t layer_SphereCast = 0;               // layers the tap cast sees (bit mask)
  float timeLoading = 0;                       // seconds the loading bar fills for
  // Snakes (speeds in world units or degrees-rate per second, times in seconds).
  float speedSnakeMove = 0, speedSnakeRotate = 0, speedSnakeMoveExport = 0, speedSnakeRotateExport = 0;
  float speedSnakeDayChuyen = 0, timeBodyFl = 0, speedMovePark = 0, timeSnakeMove = 0;
  eng::Vec3 angle_SnakeMoveDone{};  // Euler degrees of a snake parked in its slot
  float x_BodyStart_4 = 0, delta_X_Body_4 = 0, x_BodyStart_6 = 0, delta_X_Body_6 = 0;
  float x_BodyStart_10 = 0, delta_X_Body_10 = 0;
  uint32_t snakeLayer = 0;  // layers a snake's obstacle rays see (bit mask)
  float colliderRadius = 0;
  float timeBaseGetPos = 0;  // seconds between a body segment's looks at its target
  // Board.
  bool levelEatFood = false;
  float minSizeCam = 0, maxSizeCam = 0;  // camera half-heights (world units)
  eng::Color backGroundColor{};
  float topWallY = 0, wallThickness = 0, parkY = 0, routeY = 0, exitY = 0;
  float slotWidth = 0, slotTop = 0, slotBottom = 0;
  std::vector<SlotDef> slots;
  int maxFoodSort = 0;
  // Belt.
  float beltY = 0;
  std::vector<eng::Vec3> posFoodMove;
  eng::Vec3 posInsFood{}, deltaDis{};
  float foodSpeed = 0;  // world units per second
  int foodStart = 0;
  // Interface.
  float timeBaseChangeTextCoin = 0;  // seconds per coin of the count-up
  int coinContinue = 0, coinClaim = 0;
  std::array<int, 4> coinBuyBooster{};  // the shop's price of one booster, by booster index
  int coinBuy = 0;                      // one Auto-play, on its own panel
  int coinUnlock = 0;                   // opening a slot that is for sale
  // The makers' cheat pass code. Never written to a log, a report or a message.
  std::string passCheat;

  /// Body spacing for a snake size (4, 6, 10), as (first offset, step); (0, 0) for other sizes.
  std::pair<float, float> BodySpacing(int size) const {
    if (size == 10) return {x_BodyStart_10, delta_X_Body_10};
    if (size == 6) return {x_BodyStart_6, delta_X_Body_6};
    if (size == 4) return {x_BodyStart_4, delta_X_Body_4};
    return {0, 0};
  }
};

}  // namespace game
