// The level generator: lays snakes out at random (optionally mirrored or turned about the board's
// centre, on a grid, in four or eight directions) so that no two pictures touch, keeps only
// layouts whose snakes can all leave and whose blocking chains are deep enough, and gives the
// snakes colour groups along the solution order. A maker then looks at the result and polishes it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "content/BootConfig.h"
#include "content/LevelFile.h"
#include "tools/levels/BoardGeometry.h"

namespace tools {

enum class Symmetry { None, Mirror, Turn };  // Mirror: about x = 0; Turn: half a turn about the centre

struct GenerateSettings {
  int snakes = 12;
  uint64_t seed = 1;
  std::vector<int> sizes{4, 6, 10};  ///< drawn uniformly; repeat an entry to weight it
  int bodyMin = 2;                   ///< fewest laid-out points (bodyStart) of a coiled snake
  int bodyMax = 0;                   ///< most; 0: the whole body (size + 1)
  Symmetry symmetry = Symmetry::None;
  int directions = 4;   ///< 4: along the axes; 8: diagonals too
  int minDepth = 1;     ///< rounds of freeing every free snake at once, at least
  int maxDepth = 0;     ///< at most (0: no bound); deep but not a single file
  int colours = 0;      ///< colour groups; 0: about one for every three snakes, 3 to 10
  float grid = 0.5f;    ///< head positions snap to this step (world units)
  float gap = 0.08f;    ///< clearance between snake pictures (world units)
  int candidates = 16;  ///< placements tried for each snake; the one giving the deepest chain wins
  int restarts = 300;   ///< fresh layouts tried before giving up
  BoardRect area;       ///< where heads and bodies may lie (at the board's own camera)
  /// The level's own camera size (the side and bottom walls move out with it, and the area with
  /// them); 0: the board's own, or as much larger as more snakes than it holds need.
  float camera = 0;
  std::string name;
  /// Snakes queued in a garage at the bottom of the board, its door facing up through the board
  /// (the board snakes keep above its exit); 0: no garage.
  int garageSnakes = 0;
  /// Snakes ringed on a conveyor along the bottom of the board (no board snake then faces down,
  /// for there is no bottom wall); 0: no conveyor.
  int conveyorSnakes = 0;
};

/// Returns the order the game finds for a candidate level (by snake id), or nullopt (with why) to
/// reject it.
using SolveFn = std::function<std::optional<std::vector<int>>(const content::LevelData&, std::string* why)>;

struct Generated {
  content::LevelData level;
  int depth = 0;
  int attempts = 0;  ///< layouts made
};

/// The most snakes the board at its own camera holds with room to spare; past it the generator
/// widens the camera and packs the snakes coiled.
inline constexpr int kBoardHolds = 24;

/// The camera a level of `snakes` snakes is laid out for (`requested` when it is given).
float CameraFor(int snakes, float requested, const content::BootConfig& config);

/// A level of `settings.snakes` snakes, or nullopt (with why) when no layout met the settings.
std::optional<Generated> Generate(const GenerateSettings& settings, const content::BootConfig& config,
                                  const SolveFn& solve, std::string* why);

/// Gives the snakes `groups` colour groups along `order` (snake ids): each snake takes the least
/// used colour that none of the three snakes before it has (the ones that may share the slots with
/// it), so one colour is rarely wanted by two parked snakes at once. A snake listed in `partners`
/// (its mirror image) takes its partner's colour, so a symmetric layout is symmetric in colour too.
void AssignColours(content::LevelData& level, const std::vector<int>& order, int groups, uint64_t seed,
                   const std::map<int, int>& partners = {});

}  // namespace tools
