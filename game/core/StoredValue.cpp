/*
 * Brings stored integers and sums into a given range by clamping; both functions need lo to be no
 * greater than hi, as std::clamp requires.
 */
#include "game/core/StoredValue.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/Store.h"

namespace game {

int ReadStored(eng::Store& store, std::string_view key, int defaultValue, int lo, int hi, eng::Log* log) {
  const int value = store.GetInt(key, defaultValue);
  if (value >= lo && value <= hi) return value;
  const int sound = std::clamp(value, lo, hi);
  if (log)
    log->Warn("stored \"" + std::string(key) + "\" is " + std::to_string(value) +
              ", which the game never writes (" + std::to_string(lo) + " to " + std::to_string(hi) +
              "); reading it as " + std::to_string(sound));
  store.SetInt(key, sound);
  return sound;
}

int SaturatingAdd(int a, int b, int lo, int hi) {
  // Widening first keeps the sum exact: INT_MAX + 1 is 2147483648 in 64 bits and then clamps to
  // hi, where an int sum would overflow.
  const int64_t sum = static_cast<int64_t>(a) + b;
  return static_cast<int>(std::clamp<int64_t>(sum, lo, hi));
}

}  // namespace game
