// Special snakes added to a generated layout. Question snakes hide their colour until their way
// out is clear and refuse taps until then, so only snakes that are blocked when the level starts
// may become one (a free question snake would wait for the first deferred check, and a board
// whose free snakes are all question snakes could not be started); later snakes of the solution
// order are taken first, so the player meets them as the board opens up.
#pragma once

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "tools/levels/LevelCheck.h"

namespace tools {

/// Makes `count` snakes of `level` question snakes, drawn by `seed` among those blocked at the
/// start. False (with why) when there are not that many.
inline bool AddQuestionSnakes(content::LevelData& level, int count, uint64_t seed, int levelNumber,
                              const ToolSettings& settings, std::string* why) {
  if (count <= 0) return true;
  std::vector<int> blocked;
  {
    ScratchLevel scratch(level);
    GameBoard game(scratch.Path(), levelNumber, settings);
    if (!game.Ok()) {
      if (why) *why = game.Error();
      return false;
    }
    // In solution order, so that the pick below can lean to the later ones.
    for (int id : level.solution)
      if (game.Blocked(id)) blocked.push_back(id);
  }
  if (static_cast<int>(blocked.size()) < count) {
    if (why)
      *why = "only " + std::to_string(blocked.size()) + " snakes are blocked at the start; " +
             std::to_string(count) + " question snakes wanted";
    return false;
  }
  // Draw from the later half of the blocked snakes when it is big enough.
  std::mt19937_64 rng(seed * 31337 + 7);
  size_t from = blocked.size() >= static_cast<size_t>(2 * count) ? blocked.size() / 2 : 0;
  std::vector<int> pool(blocked.begin() + static_cast<std::ptrdiff_t>(from), blocked.end());
  std::shuffle(pool.begin(), pool.end(), rng);
  pool.resize(static_cast<size_t>(count));
  std::sort(pool.begin(), pool.end());
  for (auto& s : level.snakes)
    if (std::binary_search(pool.begin(), pool.end(), s.id)) s.kind = game::SnakeType::Question;
  level.questions = pool;
  return true;
}

}  // namespace tools
