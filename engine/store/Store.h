// The player's stored settings: a flat set of 32-bit integers by string key. The game reads and writes
// its progress through this interface only; SqliteStore keeps it on disk, MemoryStore in tests.
#pragma once

#include <string_view>

namespace eng {

/// Integer key-value store. Reads see every SetInt at once. A file-backed store makes a change
/// durable before SetInt returns (SqliteStore) or within a few milliseconds on its own writer thread
/// (StoreWriter, the game's). Main thread only, like the rest of the engine.
class Store {
 public:
  virtual ~Store() = default;

  /// The value stored under key, or defaultValue when the key has never been set.
  virtual int GetInt(std::string_view key, int defaultValue) = 0;
  /// Stores value under key at once (no batching, no flush to call).
  virtual void SetInt(std::string_view key, int value) = 0;
  /// True once the key has been set.
  virtual bool HasKey(std::string_view key) = 0;
};

}  // namespace eng
