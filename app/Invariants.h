// The rules a level in play keeps every frame, checked through the engine's per-type component
// lists (no walk over the world): foods are neither made nor lost, coins never go negative, a
// slot holds one snake, a parked snake is off the board list, every snake is on the board or on
// its way, and a won level is empty. Soak runs turn it on with --check-invariants.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace eng {
class Engine;
}

namespace app {

/// Checks one run frame after frame: it remembers what each snake has eaten, so the foods of a
/// snake that has left the level still count.
class InvariantChecker {
 public:
  /// The first rule broken in the engine's current state, named with its figures; nothing when all hold.
  std::optional<std::string> Check(eng::Engine& engine);

 private:
  const void* level_ = nullptr;                 // the level content the tallies belong to
  std::map<const void*, long long> lastEaten_;  // each live snake's count at the last check
  long long goneEaten_ = 0;                     // counted by snakes that have since gone
  bool startPending_ = false;                   // new content whose level start has not cleared the board
};

}  // namespace app
