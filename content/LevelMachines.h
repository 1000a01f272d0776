// The level's machines as an editor would lay them out: a garage (its house, door rays, exit
// points, next-colour sign and count) and a snake conveyor (its belt, wrap trigger and tap zones).
// The level builder calls these; the level tool reads the same geometry.
#pragma once

#include <map>

#include "content/BootConfig.h"
#include "content/LevelFile.h"
#include "engine/core/Engine.h"

namespace game {
class BangChuyenManager;
class GaraManager;
class SnakeManager;
}  // namespace game

namespace content {

/// A garage's shape, in its own frame (the door faces local +x).
struct GarageGeometry {
  static constexpr float kHalf = 0.62f;      ///< half the side of its square collider
  static constexpr float kPicture = 1.5f;    ///< side of its picture
  static constexpr float kRayAhead = 0.05f;  ///< the door rays start this far outside the wall
  /// Distance from the garage's centre to a released snake's head when the level gives no exits:
  /// a body laid out over three points clears the door.
  static float DefaultExit(int size, const BootConfig& config);
  /// Where a released snake of `size` rests (world), from the level or by default.
  static eng::Vec3 ExitPoint(const GarageDef& def, int size, const BootConfig& config);
};

/// A conveyor's belt, around the height its snakes' heads ride at.
struct ConveyorGeometry {
  static constexpr float kAbove = 0.62f;  ///< the belt's top edge above the heads
  static constexpr float kBelow = 1.9f;   ///< its bottom edge below them (bodies of bodyStart 2)
  static constexpr float kZoneHalfHeight = 0.6f;
  /// The belt texture scroll that keeps pace with snakes riding at `rideSpeed` units a second.
  static float MatchingScroll(float rideSpeed);
  static constexpr float kTile = 1.45f;  ///< world units of one repeat of the belt picture
};

/// Where a snake waits before the level starts: inside its garage, or on its conveyor's line.
/// Other snakes keep their own place.
SnakeDef PlacedSnake(const SnakeDef& def, const LevelData& level);

game::GaraManager* BuildGarage(eng::Engine& e, const GarageDef& def, const BootConfig& config,
                               const std::map<int, game::SnakeManager*>& snakes);
game::BangChuyenManager* BuildConveyor(eng::Engine& e, const ConveyorDef& def, const BootConfig& config,
                                       const std::map<int, game::SnakeManager*>& snakes);

}  // namespace content
