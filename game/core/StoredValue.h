// Reading the player's stored integers as values the game could have written. A store edited by
// hand, damaged, or written by a newer build may hold anything: a negative coin count, a level of
// zero, a switch of 7. Such a value reads as the nearest sound one, with one warning in the log,
// and is written back so the warning does not repeat. Arithmetic on coins and levels saturates.
#pragma once

#include <climits>
#include <string_view>

namespace eng {
class Log;
class Store;
}  // namespace eng

namespace game {

/// The most coins a wallet holds; gains stop there.
inline constexpr int kMaxCoins = INT_MAX;
/// The most boosters of one kind a player holds.
inline constexpr int kMaxBoosters = 9999;
/// The highest skin index read (the skin look-ups fall back to skin 0 past the shipped sets).
inline constexpr int kMaxSkin = 99;
/// The highest level number; winning it keeps the player there.
inline constexpr int kMaxLevel = INT_MAX;

/// The value under `key` (or `defaultValue` when absent), brought into lo..hi. A value outside
/// is logged once as a warning and stored back as the nearest bound.
int ReadStored(eng::Store& store, std::string_view key, int defaultValue, int lo, int hi, eng::Log* log);

/// a + b, kept within lo..hi (no overflow for any int inputs).
int SaturatingAdd(int a, int b, int lo, int hi);

}  // namespace game
