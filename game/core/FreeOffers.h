// The free offers of the level being played. The game has no advert service to stand before a free
// offer, so each kind is granted once per level and then only coins buy it: the booster shop's free
// booster (all boosters together), the free Auto-play start, and the lose panel's free continue.
// The record lives in the game's services and is cleared when a level is set up.
#pragma once

#include <array>
#include <cstddef>

namespace game {

enum class FreeOffer { Booster, AutoPlay, Continue };

struct FreeOffers {
  /// The offer of that kind has not been taken in this level.
  bool Left(FreeOffer kind) const { return !used[Index(kind)]; }
  /// Takes the offer: true when it was still left (it is now spent), false when already spent.
  bool Take(FreeOffer kind) {
    if (!Left(kind)) return false;
    used[Index(kind)] = true;
    return true;
  }
  /// A new level: every free offer is back.
  void Reset() { used = {}; }

  std::array<bool, 3> used{};

 private:
  static size_t Index(FreeOffer kind) { return static_cast<size_t>(kind); }
};

}  // namespace game
