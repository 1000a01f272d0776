/*
 * Keeps settings in an ordered map that is searched by string_view directly; SetInt builds a
 * std::string only when it adds a new key.
 */
#include "engine/store/MemoryStore.h"

namespace eng {

int MemoryStore::GetInt(std::string_view key, int defaultValue) {
  const auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

void MemoryStore::SetInt(std::string_view key, int value) {
  const auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), value);
  } else {
    it->second = value;
  }
}

bool MemoryStore::HasKey(std::string_view key) {
  return values_.find(key) != values_.end();
}

}  // namespace eng
