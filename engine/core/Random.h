// The engine's one random source: unseeded for players, seedable (--seed) for tests and replays.
#pragma once

#include <cstdint>
#include <random>

namespace eng {

class Random {
 public:
  Random() : rng_(std::random_device{}()) {}
  explicit Random(uint64_t seed) : rng_(seed) {}
  void Seed(uint64_t seed) { rng_.seed(seed); }
  /// Integer uniform in [a, b); returns a when the range is empty.
  int Range(int a, int b) {
    if (b <= a) return a;
    return std::uniform_int_distribution<int>(a, b - 1)(rng_);
  }
  /// Float uniform in [a, b] (both ends included).
  float Range(float a, float b) { return a + (b - a) * Value(); }
  /// Float uniform in [0, 1] (both ends included).
  float Value() {
    // 2^24 + 1 equally likely steps, so 1.0 itself can come up.
    constexpr uint32_t kSteps = 1u << 24;
    return static_cast<float>(std::uniform_int_distribution<uint32_t>(0, kSteps)(rng_)) / kSteps;
  }

 private:
  std::mt19937_64 rng_;
};

}  // namespace eng
