// A store that lives only as long as the object: for tests, tools and headless runs that must not
// touch the player's save folder.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/store/Store.h"

namespace eng {

class MemoryStore final : public Store {
 public:
  int GetInt(std::string_view key, int defaultValue) override;
  void SetInt(std::string_view key, int value) override;
  bool HasKey(std::string_view key) override;

  /// Every entry set so far, by key (for tests that check what the game stored).
  const std::map<std::string, int, std::less<>>& Entries() const { return values_; }

 private:
  std::map<std::string, int, std::less<>> values_;
};

}  // namespace eng
