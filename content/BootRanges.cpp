/*
 * Checks a loaded boot configuration section by section and reports what is wrong through the JSON
 * reader. A small helper turns a failed comparison into a message with the key and the numbers
 * involved, and the reader collects it. Nothing is returned and no check stops the ones after it,
 * so one pass can report several problems and the caller has to ask the reader for the outcome.
 * Some limits are built from other loaded values, such as the camera size and the slot width, so
 * one wrong value can bring problems under other keys too.
 */
#include "content/BootRanges.h"

#include <cstdio>

#include "content/LevelFile.h"

namespace content {

namespace {

// %g keeps six significant digits, which is enough for a message but not exact: 1000000 prints as
// 1e+06, and 1000.0001 prints as 1000. The longest such text fits well inside 32 bytes.
std::string Num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

class Checker {
 public:
  explicit Checker(JsonReader& r) : r_(r) {}

  /// `value` of `section`.`key` must lie in `range`.
  void In(const char* section, const char* key, double value, const Range& range) {
    if (!range.Holds(value))
      r_.Problem(section,
                 std::string("\"") + key + "\": " + Num(value) + " is out of range (" + range.Text() + ")");
  }
  /// `low` (named `lowKey`) must lie below `high` (named `highKey`).
  void Below(const char* section, const char* lowKey, double low, const char* highKey, double high) {
    // Written as a negated "less than" so that equal values are refused, and NaN as well, since a
    // comparison with NaN is false.
    if (!(low < high))
      r_.Problem(section, std::string("\"") + lowKey + "\": " + Num(low) + " must lie below \"" + highKey +
                              "\": " + Num(high));
  }

  // Held by reference, so the reader must outlive the checker.
  JsonReader& r_;
};

}  // namespace

void CheckBootRanges(const BootConfig& c, JsonReader& r) {
  Checker k(r);
  const Range speed{0.1, 1000};         // units (or turns) a second: visible motion, not a teleport
  const Range duration = Positive(60);  // seconds
  const Range shortTime = Positive(1);  // per-step delays, seconds
  const Range bodyStep{-2, -0.05};      // body pieces lie behind the head, apart
  const double half = kBoardHalfWidth;

  // Level sequence and taps.
  k.In("flow", "sumLevel", c.sumLevel, Range{1, 100000});
  k.In("flow", "r_SphereCast", c.r_SphereCast, Positive(2));
  k.In("flow", "dis_SphereCast", c.dis_SphereCast, Positive(1000));
  k.In("flow", "timeLoading", c.timeLoading, duration);

  // Snakes.
  k.In("snake", "speedSnakeMove", c.speedSnakeMove, speed);
  k.In("snake", "speedSnakeRotate", c.speedSnakeRotate, speed);
  k.In("snake", "speedSnakeMoveExport", c.speedSnakeMoveExport, speed);
  k.In("snake", "speedSnakeRotateExport", c.speedSnakeRotateExport, speed);
  k.In("snake", "speedSnakeDayChuyen", c.speedSnakeDayChuyen, speed);
  k.In("snake", "speedMovePark", c.speedMovePark, speed);
  k.In("snake", "timeBodyFl", c.timeBodyFl, shortTime);
  k.In("snake", "timeSnakeMove", c.timeSnakeMove, duration);
  k.In("snake", "timeBaseGetPos", c.timeBaseGetPos, shortTime);
  k.In("snake", "colliderRadius", c.colliderRadius, Range{0.05, 1});
  // The three components share one key, so the printed value is what tells them apart.
  for (float a : {c.angle_SnakeMoveDone.x, c.angle_SnakeMoveDone.y, c.angle_SnakeMoveDone.z})
    k.In("snake", "angle_SnakeMoveDone", a, Range{-360, 360});
  k.In("snake", "x_BodyStart_4", c.x_BodyStart_4, bodyStep);
  k.In("snake", "delta_X_Body_4", c.delta_X_Body_4, bodyStep);
  k.In("snake", "x_BodyStart_6", c.x_BodyStart_6, bodyStep);
  k.In("snake", "delta_X_Body_6", c.delta_X_Body_6, bodyStep);
  k.In("snake", "x_BodyStart_10", c.x_BodyStart_10, bodyStep);
  k.In("snake", "delta_X_Body_10", c.delta_X_Body_10, bodyStep);

  // Board: from the bottom wall up, the top wall, the route, the belt and the slots, all on the
  // screen (the camera's half height is minSizeCam); the exit lies above the slots, off screen.
  k.In("board", "minSizeCam", c.minSizeCam, Range{1, 100});
  // The lower limit is the loaded minSizeCam: with 12 there, maxSizeCam is checked against 12 to
  // 100.
  k.In("board", "maxSizeCam", c.maxSizeCam, Range{c.minSizeCam, 100});
  const Range onScreenY{-c.minSizeCam, c.minSizeCam};
  k.In("board", "topWallY", c.topWallY, Range{kBoardBottomY + 2, c.minSizeCam});
  k.In("board", "wallThickness", c.wallThickness, Positive(10));
  k.In("board", "slotWidth", c.slotWidth, Range{0.2, 3});
  k.In("board", "slotTop", c.slotTop, onScreenY);
  k.In("board", "slotBottom", c.slotBottom, onScreenY);
  // Each link is strict, so together they fix the whole order, and routeY and parkY need no range
  // of their own: their neighbours bound them.
  k.Below("board", "topWallY", c.topWallY, "routeY", c.routeY);
  k.Below("board", "routeY", c.routeY, "slotBottom", c.slotBottom);
  k.Below("board", "slotBottom", c.slotBottom, "parkY", c.parkY);
  k.Below("board", "parkY", c.parkY, "slotTop", c.slotTop);
  k.Below("board", "slotTop", c.slotTop, "exitY", c.exitY);
  k.In("board", "exitY", c.exitY, Range{-1000, 1000});
  k.In("board", "maxFoodSort", c.maxFoodSort, Range{1, 1000});
  for (size_t i = 0; i < c.slots.size(); ++i) {
    std::string where = "board.slots[" + std::to_string(i) + "]";
    // x is the slot's centre, so half a slot is kept free at each side. With a half width of 5 and
    // slotWidth 1.2, the edge is 4.4 and the outermost slot ends exactly at 5.
    const double edge = half - c.slotWidth / 2;
    if (!Range{-edge, edge}.Holds(c.slots[i].x))
      r.Problem(where, "\"x\": " + Num(c.slots[i].x) + " is out of range (" + Range{-edge, edge}.Text() +
                           ": the slot must lie on the board)");
    // The difference is signed, so this enforces left-to-right order as well as spacing. With
    // slotWidth 1.5 and a slot at -1, the next may stand at 0.5 but not at 0.4 or at -3. Given
    // that order, comparing direct neighbours is enough.
    if (i > 0 && c.slots[i].x - c.slots[i - 1].x < c.slotWidth)
      r.Problem(where, "\"x\": " + Num(c.slots[i].x) + " must lie at least slotWidth (" + Num(c.slotWidth) +
                           ") right of the slot before it (" + Num(c.slots[i - 1].x) + ")");
  }

  // Belt: between the top wall and the slots, on the board.
  k.Below("belt", "board.topWallY", c.topWallY, "y", c.beltY);
  // The belt is not compared with routeY, so either may be the higher one.
  k.Below("belt", "y", c.beltY, "board.slotBottom", c.slotBottom);
  const Range across{-half, half};
  // The message gives the coordinate but not the point's index, and an empty list passes.
  for (const auto& p : c.posFoodMove) {
    k.In("belt", "posFoodMove x", p.x, across);
    k.In("belt", "posFoodMove y", p.y, onScreenY);
  }
  k.In("belt", "posInsFood x", c.posInsFood.x, across);
  k.In("belt", "posInsFood y", c.posInsFood.y, onScreenY);
  k.In("belt", "deltaDis x", c.deltaDis.x, Range{0.1, 5});
  k.In("belt", "speedMove", c.foodSpeed, speed);
  k.In("belt", "foodStart", c.foodStart, Range{0, 1000});

  // Interface.
  k.In("ui", "timeBaseChangeTextCoin", c.timeBaseChangeTextCoin, shortTime);
  k.In("ui", "coinContinue", c.coinContinue, Range{0, 1000000});
  k.In("ui", "coinClaim", c.coinClaim, Range{0, 1000000});
}

}  // namespace content
